// One pattern costs the same wherever it is shown: a search of the realistic cut slope (four
// anchor rows, cast-in-place frames, maintenance costs included) through our engines and the
// bridge library, and for every pattern the amounts of the result list equal those of the
// reaction-body range window (its total row, and the sum of its printed range rows), of the
// printed cost list and of the comparison workbook; Td is the result row's Td in each; and the
// grout of the cost sheet is the grout of the quantity sheets handed over from the same pattern.
#include "../layout/layout_support.h"

#include "design/hanrept.h"
#include "design/hanreportstr.h"
#include "engines/cost/costdata.h"
#include "engines/cost/gaisantable.h"
#include "engines/reaction/hanreportinfo.h"
#include "fakes/recordingreport.h"
#include "platform/drawsurface.h"
#include "scriptedkekkahost.h"
#include "layout/search.h"
#include "platform/appfolder.h"
#include "platform/vbnum.h"
#include "quantity/suuryoubuilder.h"
#include "quantity/suuryouform.h"
#include "reports/costlist.h"
#include "reports/reportcontexts.h"
#include "results/handover.h"
#include "results/hikakusheet.h"
#include "results/kekkaform.h"
#include "results/proposals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

namespace {

using namespace results;

// The number of a shown text ("1,234" and "-" included); NAN for an empty cell.
double numberOf(const QString& text)
{
    QString t = text;
    if (t.startsWith(QLatin1Char('(')))
        t = t.mid(t.indexOf(QLatin1Char(')')) + 1); // the recording's type mark of a number
    t.remove(QLatin1Char(','));
    t = t.trimmed();
    if (t.isEmpty() || !vb::IsNumeric(t))
        return NAN;
    return vb::CDbl(t);
}

class Reconciliation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(layouttest::bridge());
        appfolder::setAppPath(QStringLiteral(TELVOR_ASSETS_DIR "/"));
        Ostrel16::CostDataCache::instance().clear();
    }
    void TearDown() override
    {
        Ostrel16::CostDataCache::instance().clear();
        appfolder::setAppPath({});
    }
    msg::ScriptedMessages messages;

    // The realistic slope with four rows and frames searched over `a` and `alpha`, maintenance
    // included; the list loaded after the search, pricing every pattern as it does then.
    static void search(Design& d, KekkaForm& form, const AutoRange& a, const AutoRange& alpha)
    {
        d.AutoRangeRows = {4, 4, 1};
        d.AutoRangeA = a;
        d.AutoRangeAlpha = alpha;
        d.CostSettings.setMaintenanceOn(-1);
        d.HanReportData = std::make_shared<Pavek16::HanReportInfo>(); // as the program's engines have it
        layout::Calc_AllCases(d);
        ASSERT_GT(d.Results.KekkaCount, 0);
        d.GaisanFlags[1] = 1;
        form.Load(d, true);
    }
};

// The range window of a row of the list, opened through the list's hand-over.
struct RangeWindow {
    hanrept::DetailSource source;
    int16_t pattern = 0;
    std::unique_ptr<hanrept::Detail> window;
};

std::unique_ptr<RangeWindow> openRangeWindow(KekkaForm& form, Design& d, int row)
{
    if (form.FindCheckedRow() != row)
        form.ClickCheckBox(row);
    auto w = std::make_unique<RangeWindow>();
    testsupport::ScriptedKekkaHost hooks;
    hooks.showHanRept = [&w](int16_t p, hanrept::DetailSource& s) {
        w->pattern = p;
        w->source = s;
    };
    Hanryokutai(form, d, hooks);
    w->window = std::make_unique<hanrept::Detail>(d, w->source);
    w->window->Load(w->pattern);
    return w;
}

// The quantity of the anchor line `name` in a cost table (per 10 m); NAN when it is not there.
double lineQuantity(const Ostrel16::GaisanTable& table, const QString& name)
{
    for (int16_t j = 1; j <= table.ItemCount(Ostrel16::GaisanTable::kGroupList); ++j) {
        const auto line = table.Item(Ostrel16::GaisanTable::kGroupList, j);
        if (line && line->Field1 == name)
            return line->Field4;
    }
    return NAN;
}

// The quantity sheets of the ticked pattern as "数量計算へ" hands it over (the soil classes
// confirmed as they stand): the grout of one anchor of each row's type times the row's anchors
// per 10 m, and the rounding that allows (each sheet shows 0.01 m³ of a length kept to 0.1 m).
struct SheetGrout {
    double per10m = 0;
    double rounding = 0;
};

SheetGrout quantitySheetGrout(KekkaForm& form, Design& d)
{
    SheetGrout g;
    testsupport::ScriptedKekkaHost hooks;
    hooks.soilDialog = [](int16_t&) { return int16_t(-1); };
    bool opened = false;
    hooks.toQuantityWindow = [&opened] { opened = true; };
    AncSuuryouList(form, d, hooks);
    EXPECT_TRUE(opened);
    if (!opened || !d.SuuryouJyouken)
        return {NAN, 0};
    CDataAncTyouList& types = *d.SuuryouJyouken->AnctyouList();
    std::vector<double> per10(static_cast<size_t>(types.count()) + 1, 0.0);
    for (int16_t o = 1; o <= types.count(); ++o) {
        types.item(o)->setAncHonsuu(1);
        per10[static_cast<size_t>(o)] = d.GaisanInput.anc(o).AnchorsPer10m;
    }
    quantity::SuuryouForm sheets;
    sheets.design = &d;
    sheets.WorkJyouken = d.SuuryouJyouken;
    EXPECT_TRUE(quantity::BuildSuuryouReport(sheets, d, {}));
    const double d2 = d.SuuryouJyouken->fai() / 1000.0 * d.SuuryouJyouken->fai() / 1000.0;
    for (int16_t o = 1; o <= types.count(); ++o) {
        const double n = per10[static_cast<size_t>(o)];
        g.per10m += types.item(o)->Grout() * n;
        g.rounding += (0.005 + 3.14159265358979 / 4.0 * d2 * 0.05 * (1.0 + d.SuuryouJyouken->LossRitu())) * n;
    }
    return g;
}

TEST_F(Reconciliation, EveryPatternCostsTheSameInTheListTheRangeWindowTheCostListAndTheWorkbook)
{
    Design d;
    layouttest::buildRealistic(d);
    KekkaForm form;
    search(d, form, {2.0, 3.0, 0.5}, {30, 35, 5});
    if (HasFatalFailure())
        return;
    form.FillGridText();
    const reports::CostListContext costList = reports::MakeCostListContext(d, form.KekkaGridText, 0);
    testsupport::RecordingReport printedList;
    int16_t scale = 100;
    int16_t withDays = 0;
    reports::PrintCostList(printedList, costList, scale, withDays);
    const auto listRows = printedList.fieldsByRow(QStringLiteral("番号"));

    // The comparison workbook of every pattern the list shows.
    BuildProposalList(d, form);
    HikakuForm hikaku;
    hikaku.Load(d);
    for (int row = 1; row <= hikaku.SpreadBaseList.maxRows() && row <= kMaxProposals; ++row)
        hikaku.SetTick(row, true);
    hikaku.CollectProposals(d);
    std::map<int, ProposalSlot> proposalSlots;
    for (int s = 0; s < hikaku.Proposals.SlotCount; ++s)
        proposalSlots[hikaku.Proposals.Slots[static_cast<size_t>(s)].Index] = hikaku.Proposals.Slots[static_cast<size_t>(s)];

    int checked = 0;
    int withBodies = 0;
    for (int row = 1; row <= form.SpreadBaseList.maxRows(); ++row) {
        const int idx = ReadResultIndex(form.SpreadBaseList.text(col::ResultIndex, row), d.Results.KekkaCount);
        ASSERT_GE(idx, 0);
        SCOPED_TRACE("result " + std::to_string(idx));
        const KekkaRecord& k = d.Results.KekkaList[static_cast<size_t>(idx)];
        if (k.td() == 0)
            continue; // no pattern to hand on
        const KekkaCostRecord& c = d.Results.KekkaCostList[static_cast<size_t>(idx)];
        const QString tdText = form.SpreadBaseList.text(col::Td, row);
        const double anchor = c.anchorCost();
        const double body = c.bodyCost();
        const double maint = c.maintenanceCost();
        ASSERT_GE(anchor, 0);
        ASSERT_GE(maint, 0);
        ++checked;

        // The result list in thousands of yen.
        EXPECT_EQ(numberOf(form.SpreadBaseList.text(col::AnchorCost, row)), std::floor(anchor / 1000));
        EXPECT_EQ(numberOf(form.SpreadBaseList.text(col::MaintCost, row)), vb::CLng(maint / 1000));

        // The range window, on the list's basis.
        const std::unique_ptr<RangeWindow> range = openRangeWindow(form, d, row);
        ASSERT_EQ(range->pattern, idx + 1);
        const hanrept::Detail& window = *range->window;
        const hanrept::DetailGrid& g = window.grid();
        auto total = [&g](int column) { return numberOf(g.text(column, hanrept::kTotalRow)); };
        EXPECT_EQ(total(hanrept::kAncCostCol), anchor);
        EXPECT_EQ(total(hanrept::kMaintCostCol), maint);
        if (body >= 0) {
            ++withBodies;
            EXPECT_EQ(total(hanrept::kHanCostCol), body);
            EXPECT_EQ(total(hanrept::kTotalCostCol), anchor + body + maint);
            EXPECT_EQ(numberOf(form.SpreadBaseList.text(col::BodyCost, row)), std::floor(body / 1000));
            EXPECT_EQ(numberOf(form.SpreadBaseList.text(col::TotalCost, row)),
                      std::floor(anchor / 1000) + std::floor(body / 1000) + vb::CLng(maint / 1000));
        } else {
            EXPECT_TRUE(g.text(hanrept::kHanCostCol, hanrept::kTotalRow).isEmpty());
        }
        // The printed range list: its range rows add up to its total row in every column (the
        // reaction-body columns when the pattern has bodies).
        hanrept::HanReptReportText printed;
        window.FillReportStrings(printed);
        using RangeCell = QString hanrept::HanReptRangeText::*;
        const struct {
            const char* what;
            RangeCell cell;
            const QString& total;
            bool withBodies;
        } columns[] = {{"anchor", &hanrept::HanReptRangeText::AncKingaku, printed.TotalAncKingaku, false},
                       {"bodies", &hanrept::HanReptRangeText::HanKingaku, printed.TotalHanKingaku, true},
                       {"maintenance", &hanrept::HanReptRangeText::IjiKingaku, printed.TotalIjiKingaku, false},
                       {"total", &hanrept::HanReptRangeText::Goukei, printed.TotalGoukei, true}};
        for (const auto& column : columns) {
            if (column.withBodies && body < 0)
                continue;
            double sum = 0;
            for (const hanrept::HanReptRangeText& r : printed.RangeText)
                if (!std::isnan(numberOf(r.*column.cell)))
                    sum += numberOf(r.*column.cell);
            EXPECT_EQ(sum, numberOf(column.total)) << column.what;
        }
        // Td of the window and of the reaction-body report's heading.
        EXPECT_EQ(numberOf(printed.Td), numberOf(tdText));
        // The report prints the force to the hundredth, the list to the tenth.
        EXPECT_NEAR(numberOf(d.HanReportData->AncValue), numberOf(tdText), 0.05 + 1e-9);

        // The printed cost list.
        ASSERT_TRUE(listRows.count(row));
        const std::map<QString, QString>& printedRow = listRows.at(row);
        auto field = [&printedRow](const char* name) {
            const auto it = printedRow.find(QString::fromUtf8(name));
            return it == printedRow.end() ? NAN : numberOf(it->second);
        };
        EXPECT_EQ(field("an_kingaku"), std::floor(anchor / 1000));
        EXPECT_EQ(field("Iji_kingaku"), vb::CLng(maint / 1000));
        EXPECT_EQ(field("Td_SI"), numberOf(tdText));
        if (body >= 0) {
            EXPECT_EQ(field("han_kingaku"), std::floor(body / 1000));
            EXPECT_EQ(field("goukei"), numberOf(form.SpreadBaseList.text(col::TotalCost, row)));
            // The reaction body's quantity (m of frame beam per 10 m): the list's and the
            // printed list's are one figure.
            EXPECT_EQ(field("han_suu"), numberOf(form.SpreadBaseList.text(col::BodyQuantity, row)));
            EXPECT_GT(field("han_suu"), 0);
        }

        // The comparison workbook: its anchor lines, its reaction-body and maintenance amounts.
        const auto table = hikaku::ProposalCostTable(d, idx);
        ASSERT_TRUE(table);
        double lines = 0;
        for (int16_t j = 1; j < table->Item(Ostrel16::GaisanTable::kGroupList, 0, 0, 0)->Count; ++j)
            lines += table->Item(Ostrel16::GaisanTable::kGroupList, j, 0, 0)->Field6;
        EXPECT_EQ(lines, anchor);
        const auto slot = proposalSlots.find(idx);
        ASSERT_NE(slot, proposalSlots.end());
        EXPECT_EQ(slot->second.Iji, maint);
        if (body >= 0) {
            EXPECT_EQ(slot->second.HanMoney, body);
        }
        EXPECT_EQ(slot->second.Td, numberOf(tdText));

        // Grout: the cost sheet's line per 10 m is the volume of the quantity sheets handed
        // over from the same pattern, one rule (π/4 · d² · drilled length · (1 + K)) for both.
        const double costGrout = lineQuantity(*table, QStringLiteral("グラウト注入"));
        ASSERT_FALSE(std::isnan(costGrout));
        ASSERT_GT(costGrout, 0);
        const SheetGrout sheets = quantitySheetGrout(form, d);
        EXPECT_NEAR(sheets.per10m, costGrout, sheets.rounding);
    }
    EXPECT_GT(checked, 0);
    EXPECT_GT(withBodies, 0);
}

} // namespace

namespace {

// Two patterns of the published-style case (Pr 300 kN/m, four rows, cast-in-place frames
// 400 × 400, α = 35°) worked by hand from the unit prices of docs/engineering.md, per 10 m.
// The search places the rows at the same heads for both spacings; per anchor, row 1 to 4, it
// drills φ115 single tube through gravel (soil codes 4 and 6: 20.353, 19.080, 17.807, 16.532 m)
// into soft rock (code 8: La + head − the gravel's part), free lengths 20.5, 20.0, 19.0, 18.5 m,
// surplus 1.0 m; drilled lengths all above 20 m; Td below 400 kN (load class 1).
//   φ115 gravel 158,000 / 20 × 1.10 = 8,690 yen/m; soft rock 158,000 / 18 × 1.10 = 9,660 (to 10 yen);
//   strand 1,350 yen/m each; assembly 109,000 / 6 × 1.3 = 23,600 (to 100 yen); grout 50,600
//   yen/m³ (V = π/4 · 0.115² · ΣD · (1 + 2.2)); wedge head 24,000; tensioning 13,100; head
//   treatment 9,500; cast-in-place frame 98,000 yen/m³; maintenance over 50 years, inspections
//   every 5 years (10) at 6,500, a lift-off test on 10 % at each (1 per anchor) at 65,000, caps
//   every 25 years (2) at 12,000. Quantities per 10 m rounded as the lines show them.
// a = 3.0 m, 3S15.2, N = 10/3 per row (13.33 anchors):
//   gravel 73.772 × 10/3 = 245.91 m × 8,690 = 2,136,958; soft rock 22.628 × 10/3 = 75.43 m ×
//   9,660 = 728,654; tendon (26.5 + 26 + 25 + 24.5) × 10/3 = 340 m × 4,050 = 1,377,000;
//   13.33 × (23,600 + 24,000 + 13,100 + 9,500) = 314,588 + 319,920 + 174,623 + 126,635; grout
//   96.4 × 10/3 = 321.33 m → 10.680 m³ × 50,600 = 540,408: anchor work 5,718,786.
//   Frames: S = 3 × 3.5 + 1.75 + 1.75 = 14 m, beams 40 + 10 × 14 / 3 = 86.67 m × 0.16 = 13.867 m³
//   × 98,000 = 1,358,966. Maintenance 133.33 × 6,500 + 13.33 × 65,000 + 26.67 × 12,000 =
//   866,645 + 866,450 + 320,040 = 2,053,135. Total 9,130,887 yen; the list: 5,718 + 1,358 +
//   2,053 = 9,129 千円.
// a = 2.0 m, 2S15.2, N = 5 per row (20 anchors), La 3.5 m (soft rock 16.628 m per 4 anchors):
//   gravel 368.86 m × 8,690 = 3,205,393; soft rock 83.14 m × 9,660 = 803,132; tendon
//   (25 + 24.5 + 23.5 + 23) × 5 = 480 m × 2,700 = 1,296,000; 20 × (23,600 + 24,000 + 13,100 +
//   9,500) = 472,000 + 480,000 + 262,000 + 190,000; grout 452 m → 15.024 m³ × 50,600 = 760,214:
//   anchor work 7,468,739. Frames 40 + 10 × 14 / 2 = 110 m × 0.16 = 17.6 m³ × 98,000 =
//   1,724,800. Maintenance 200 × 6,500 + 20 × 65,000 + 40 × 12,000 = 3,080,000. Total 12,273,539
//   yen; the list: 7,468 + 1,724 + 3,080 = 12,272 千円.
TEST_F(Reconciliation, PublishedStyleCaseFigures)
{
    Design d;
    layouttest::buildRealistic(d);
    d.AncInput.setPr(1, 300.0f);
    KekkaForm form;
    search(d, form, {2.0, 3.0, 1.0}, {35, 35, 5});
    if (HasFatalFailure())
        return;
    const struct {
        double a;
        const char* tendon;
        double anchor, body, maintenance;
        const char* frameMetres; // the list's reaction-body quantity
        const char* listTotal;   // 千円
        const char* windowTotal; // yen
    } hand[] = {
        {3.0, "3S15.2", 5718786, 1358966, 2053135, "86.67", "9,129", "9,130,887"},
        {2.0, "2S15.2", 7468739, 1724800, 3080000, "110.00", "12,272", "12,273,539"},
    };
    for (const auto& h : hand) {
        SCOPED_TRACE(h.a);
        int found = 0;
        for (int row = 1; row <= form.SpreadBaseList.maxRows(); ++row) {
            const int idx = ReadResultIndex(form.SpreadBaseList.text(col::ResultIndex, row), d.Results.KekkaCount);
            const KekkaRecord& k = d.Results.KekkaList[static_cast<size_t>(idx)];
            if (k.td() == 0 || k.status() != 0 || k.horizontalSpacing() != h.a)
                continue;
            ++found;
            EXPECT_EQ(k.rows(), 4);
            EXPECT_EQ(k.tendonName(), QString::fromUtf8(h.tendon));
            const KekkaCostRecord& c = d.Results.KekkaCostList[static_cast<size_t>(idx)];
            EXPECT_EQ(c.anchorCost(), h.anchor);
            EXPECT_EQ(c.bodyCost(), h.body);
            EXPECT_EQ(c.maintenanceCost(), h.maintenance);
            EXPECT_EQ(form.SpreadBaseList.text(col::BodyQuantity, row), QString::fromUtf8(h.frameMetres));
            EXPECT_EQ(form.SpreadBaseList.text(col::TotalCost, row), QString::fromUtf8(h.listTotal));
            const std::unique_ptr<RangeWindow> range = openRangeWindow(form, d, row);
            EXPECT_EQ(range->window->grid().text(hanrept::kTotalCostCol, hanrept::kTotalRow), QString::fromUtf8(h.windowTotal));
        }
        EXPECT_EQ(found, 1);
    }
}

} // namespace
