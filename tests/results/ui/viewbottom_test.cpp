// A price never moves with the section view. The sample project is searched and priced with the
// view as it opens, with the view's lower edge cut above the lowest anchors, with the whole
// section and its view moved 200 m down, and with the section moved 200 m down under the view
// as it was: every pattern keeps its status, tendon, prices, free lengths and lengths by soil,
// and every designed pattern hands the same anchor types (lengths by soil class) to "数量計算の
// 条件" from the list (数量計算（アンカー工）) and through its detailed design (アンカー設定へ
// （詳細計算） → アンカー工計算 → 計算 → 数量計算). A section typed below elevation 0 under the
// default view (Y 0 to 100) is priced as the same section typed above it.
#include "../../layout/layout_support.h"
#include "../../quantity/quantitymaster_support.h"
#include "resultlist_support.h"
#include "scriptedkekkahost.h"
#include "shippedsample.h"

#include "data/suuryoujyouken.h"
#include "design/anchorcalc.h"
#include "design/singlerun.h"
#include "engines/anchor/calcrunner.h"
#include "engines/cost/ancdb.h"
#include "engines/cost/costdata.h"
#include "layout/search.h"
#include "model/ancrecords.h"
#include "model/design.h"
#include "platform/messages.h"
#include "projectfile/projectfile.h"
#include "results/handover.h"
#include "results/kekkaform.h"
#include "strata/stratabottom.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <vector>

namespace {

template <typename T> void viewBottomPut(QByteArray& out, const T& v)
{
    out.append(reinterpret_cast<const char*>(&v), static_cast<qsizetype>(sizeof(v)));
}

// Every line point and, when `view` is set, the display range moved by dy.
void viewBottomShift(Design& d, double dy, bool view)
{
    for (int line = 0; line < ZahyouTable::kLines; ++line)
        for (int i = 0; i < d.ZahyouCount[static_cast<size_t>(line)]; ++i)
            d.ZahyouXY.at(line, i).Y += dy;
    if (view) {
        d.DrawRange.Ystart += dy;
        d.DrawRange.Yend += dy;
    }
}

// The anchor types a hand-over gave "数量計算の条件": name, plate and the five class lengths each.
QByteArray viewBottomTypes(const CDataSuuryouJyouken& q)
{
    QByteArray out;
    viewBottomPut(out, q.La());
    viewBottomPut(out, q.fai());
    const CDataAncTyouList& types = *q.AnctyouList();
    viewBottomPut(out, types.count());
    for (int16_t t = 1; t <= types.count(); ++t) {
        out.append(types.item(t)->AncName().toUtf8());
        viewBottomPut(out, types.item(t)->HanPlateAtusa());
        for (int c = 1; c <= SakukouLengths::kCount; ++c)
            viewBottomPut(out, types.item(t)->SakukouList()->item(c));
    }
    return out;
}

// What one search of the sample gave, pattern by pattern.
struct ViewBottomFigures {
    std::vector<QByteArray> search;  // status, tendon, prices, lengths, lengths by soil
    std::vector<QByteArray> list;    // the types 数量計算（アンカー工） hands over (empty: refused)
    std::vector<QByteArray> design;  // the types the detailed design hands over (empty: refused)
    std::vector<int32_t> anchorCost; // the anchor price of each pattern (-1: none)
    double bottom = 0;
};

// The sample as it opens with the shipped masters and cost files, changed by `change`, searched
// over its own ranges, priced by the result list and handed over by both roads.
ViewBottomFigures viewBottomRun(const std::function<void(Design&)>& change, bool handOvers)
{
    ViewBottomFigures f;
    resultlisttest::ShippedSample sample;
    EXPECT_TRUE(sample.ok);
    Design& d = sample.d;
    change(d);
    f.bottom = strata::StrataBottom(d);

    msg::ScriptedMessages quiet;
    const layout::SearchOutcome out = layout::Calc_AllCases(d);
    EXPECT_TRUE(out.Error.isEmpty()) << out.Error.toStdString();
    results::KekkaForm form;
    form.Load(d, true);
    const CaseResults& r = d.Results;
    for (int k = 0; k < r.KekkaCount; ++k) {
        const CaseResult c = r.At(k);
        QByteArray b;
        viewBottomPut(b, c.Record.status());
        b.append(c.Record.tendonName().toUtf8());
        b.append(r.KekkaCostList[static_cast<size_t>(k)].fileImage());
        viewBottomPut(b, c.RowFreeLengths);
        viewBottomPut(b, c.StrataLengths);
        f.search.push_back(b);
        f.anchorCost.push_back(r.KekkaCostList[static_cast<size_t>(k)].anchorCost());
    }
    if (!handOvers)
        return f;

    testsupport::ScriptedKekkaHost host;
    host.soilDialog = [](int16_t&) { return static_cast<int16_t>(commands::SoilDialogAnswer::ToQuantity); };
    const AncDesignRecord ancBefore = d.AncInput;
    const HanDesignRecord hanBefore = d.HanInput;
    auto presenter = std::make_shared<resultlisttest::QuantityHandOverPresenter>();
    for (int idx = 0; idx < r.KekkaCount; ++idx) {
        // 数量計算（アンカー工）
        d.AncInput = ancBefore;
        d.HanInput = hanBefore;
        d.SuuryouJyouken.reset();
        {
            msg::ScriptedMessages messages;
            bool handed = false;
            host.toQuantityWindow = [&handed] { handed = true; };
            resultlisttest::tickResult(form, idx);
            results::AncSuuryouList(form, d, host);
            f.list.push_back(handed && d.SuuryouJyouken ? viewBottomTypes(*d.SuuryouJyouken) : QByteArray());
        }
        // アンカー設定へ（詳細計算） → アンカー工計算 → 計算 → 数量計算
        d.AncInput = ancBefore;
        d.HanInput = hanBefore;
        d.SuuryouJyouken.reset();
        {
            msg::ScriptedMessages messages;
            messages.queue(msg::vbYes);
            bool toSettings = false;
            host.toAnchorSettings = [&toSettings] { toSettings = true; };
            resultlisttest::tickResult(form, idx);
            results::SettingAnchor(form, d, host);
            QByteArray types;
            if (toSettings && resultlisttest::designToQuantities(d, presenter, idx) == singlerun::Result::QuantityMade
                && d.SuuryouJyouken)
                types = viewBottomTypes(*d.SuuryouJyouken);
            f.design.push_back(types);
        }
    }
    return f;
}

} // namespace

TEST(ViewBottom, TheSamplesPricesLengthsAndSoilsDoNotMoveWithItsView)
{
    const ViewBottomFigures shipped = viewBottomRun([](Design&) {}, true);
    ASSERT_EQ(shipped.search.size(), 48u);
    int priced = 0, handed = 0;
    for (size_t k = 0; k < shipped.search.size(); ++k) {
        priced += shipped.anchorCost[k] > 0 ? 1 : 0;
        handed += shipped.list[k].isEmpty() ? 0 : 1;
        // Both roads hand the same types on, or neither does.
        EXPECT_EQ(shipped.design[k], shipped.list[k]) << "result " << k;
    }
    EXPECT_GT(priced, 0);
    EXPECT_GT(handed, 0);

    struct Variant {
        const char* name;
        std::function<void(Design&)> change;
    };
    const Variant variants[] = {
        // The change: the view's Y start from 90 to 100, above the lowest anchors.
        {"view cut at Y 100", [](Design& d) { d.DrawRange.Ystart = 100; }},
        // The view's lower edge at the highest point of the anchorage ground: every anchor
        // reaches below it.
        {"view cut at the anchorage ground's top",
         [](Design& d) {
             double top = d.ZahyouXY.at(2, 0).Y;
             for (int i = 0; i < d.ZahyouCount[2]; ++i)
                 top = std::max(top, d.ZahyouXY.at(2, i).Y);
             d.DrawRange.Ystart = top;
         }},
        {"section and view 200 m down", [](Design& d) { viewBottomShift(d, -200, true); }},
        {"section 200 m down under the view as it was", [](Design& d) { viewBottomShift(d, -200, false); }},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        const ViewBottomFigures got = viewBottomRun(v.change, true);
        ASSERT_EQ(got.search.size(), shipped.search.size());
        for (size_t k = 0; k < got.search.size(); ++k) {
            EXPECT_EQ(got.search[k], shipped.search[k]) << "result " << k;
            EXPECT_EQ(got.anchorCost[k], shipped.anchorCost[k]) << "result " << k;
            EXPECT_EQ(got.list[k], shipped.list[k]) << "result " << k;
            EXPECT_EQ(got.design[k], shipped.design[k]) << "result " << k;
        }
    }
}

namespace {

// The realistic section moved by dy under the default view (Y 0 to 100), searched over a
// few cases and priced with the shipped cost files.
std::vector<QByteArray> viewBottomRealistic(double dy, std::vector<int32_t>& anchorCost)
{
    const resultlisttest::ShippedFolder folder;
    std::vector<QByteArray> out;
    if (!layouttest::bridge())
        return out;
    Design d;
    layouttest::buildRealistic(d);
    int16_t option = 0;
    d.CostEngine->Reset(d.CostSettings, option);
    d.AutoRangeA = {2.5, 3.0, 0.5};
    d.AutoRangeRows = {4, 5, 1};
    d.AutoRangeAlpha = {15, 25, 10};
    d.DrawRange.Ystart = 0;
    d.DrawRange.Yend = 100;
    viewBottomShift(d, dy, false);
    msg::ScriptedMessages quiet;
    const layout::SearchOutcome o = layout::Calc_AllCases(d);
    EXPECT_TRUE(o.Error.isEmpty()) << o.Error.toStdString();
    results::KekkaForm form;
    form.Load(d, true);
    for (int k = 0; k < d.Results.KekkaCount; ++k) {
        const CaseResult c = d.Results.At(k);
        QByteArray b;
        b.append(d.Results.KekkaCostList[static_cast<size_t>(k)].fileImage());
        viewBottomPut(b, c.StrataLengths);
        out.push_back(b);
        anchorCost.push_back(d.Results.KekkaCostList[static_cast<size_t>(k)].anchorCost());
    }
    return out;
}

} // namespace

TEST(ViewBottom, ASectionTypedBelowElevationZeroIsPricedUnderTheDefaultView)
{
    std::vector<int32_t> above, below, across;
    const std::vector<QByteArray> a = viewBottomRealistic(0, above);
    // The realistic section lies between Y 90 and 120: moved 200 m down it lies wholly below 0,
    // moved 105 m down across it.
    const std::vector<QByteArray> b = viewBottomRealistic(-200, below);
    const std::vector<QByteArray> c = viewBottomRealistic(-105, across);
    ASSERT_FALSE(a.empty());
    int priced = 0;
    for (int32_t v : above)
        priced += v > 0 ? 1 : 0;
    EXPECT_GT(priced, 0);
    ASSERT_EQ(b.size(), a.size());
    ASSERT_EQ(c.size(), a.size());
    for (size_t k = 0; k < a.size(); ++k) {
        EXPECT_EQ(below[k], above[k]) << "result " << k;
        EXPECT_EQ(across[k], above[k]) << "result " << k;
        EXPECT_EQ(b[k], a[k]) << "result " << k;
        EXPECT_EQ(c[k], a[k]) << "result " << k;
    }
}

// Every row every result of the sample lays out is measured whole through the soils, each soil
// as under the view it opens with: its lengths by soil and its head extra add up to its free
// length and bond length, and each soil's length is the one it has with the view's edge below
// every anchor (before the measuring bottom reached below the anchors, a row cut by the view's
// edge kept a metre of soil out of fifty, and the quantity conditions then took the pattern for
// one without lengths; a bottom closed at the view's edge counted that metre outside every layer).
TEST(ViewBottom, EveryLaidOutRowOfEveryResultIsMeasuredWholeThroughTheSoils)
{
    auto search = [](double viewBottom) {
        resultlisttest::ShippedSample sample;
        EXPECT_TRUE(sample.ok);
        std::vector<CaseResult> out;
        if (!sample.ok)
            return out;
        Design& d = sample.d;
        d.DrawRange.Ystart = viewBottom;
        msg::ScriptedMessages quiet;
        EXPECT_TRUE(layout::Calc_AllCases(d).Error.isEmpty());
        for (int k = 0; k < d.Results.KekkaCount; ++k)
            out.push_back(d.Results.At(k));
        return out;
    };
    const std::vector<CaseResult> opened = search(90);
    // The view cut above the lowest anchors, as in the case.
    const std::vector<CaseResult> cut = search(100);
    ASSERT_GT(cut.size(), 0u);
    ASSERT_EQ(cut.size(), opened.size());
    int rows = 0;
    for (size_t k = 0; k < cut.size(); ++k) {
        const CaseResult& c = cut[k];
        if (c.Record.bondLength() <= 0)
            continue;
        for (int r = 0; r < c.Record.rows(); ++r) {
            double drilled = c.StrataLengths[static_cast<size_t>(caseslots::kHeadExtraBase + r)];
            for (int s = 0; s < caseslots::kSoilCodes; ++s) {
                const auto at = static_cast<size_t>(s * caseslots::kRowSlots + r);
                drilled += c.StrataLengths[at];
                EXPECT_NEAR(c.StrataLengths[at], opened[k].StrataLengths[at], 0.0005)
                    << "result " << k << " row " << r << " soil " << s;
            }
            EXPECT_NEAR(drilled, c.RowFreeLengths[static_cast<size_t>(r)] + c.Record.bondLength(), 0.002)
                << "result " << k << " row " << r;
            ++rows;
        }
    }
    EXPECT_GT(rows, 0);
}
