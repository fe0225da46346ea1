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
#include <iomanip>
#include <iostream>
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

// The fields of each printed row of the cost list, by its number ("番号").
std::map<int, std::map<QString, QString>> costListRows(const testsupport::RecordingReport& r)
{
    std::map<int, std::map<QString, QString>> rows;
    int number = 0;
    for (const QString& c : r.calls) {
        if (!c.startsWith(QStringLiteral("Field ")))
            continue;
        const qsizetype eq = c.indexOf(QLatin1Char('='));
        const QString name = c.mid(6, eq - 6);
        const QString value = c.mid(eq + 1);
        if (name == QStringLiteral("番号"))
            number = static_cast<int>(numberOf(value));
        else if (number > 0)
            rows[number][name] = value;
    }
    return rows;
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
    const auto listRows = costListRows(printedList);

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
        EXPECT_EQ(numberOf(d.HanReportData->AncValue), numberOf(tdText));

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
        if (body >= 0)
            EXPECT_EQ(slot->second.HanMoney, body);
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

// The figures of the published-style case (Pr 300 kN/m, four rows, frames) for the record:
// per pattern the result list's total per 10 m, the range window's total, and what the window
// showed when it summed one anchor per row (the engine's per-row list as it stands).
TEST_F(Reconciliation, PublishedStyleCaseFigures)
{
    Design d;
    layouttest::buildRealistic(d);
    d.AncInput.setPr(1, 300.0f);
    KekkaForm form;
    search(d, form, {2.0, 3.0, 1.0}, {35, 35, 5});
    if (HasFatalFailure())
        return;
    for (int row = 1; row <= form.SpreadBaseList.maxRows(); ++row) {
        const int idx = ReadResultIndex(form.SpreadBaseList.text(col::ResultIndex, row), d.Results.KekkaCount);
        const KekkaRecord& k = d.Results.KekkaList[static_cast<size_t>(idx)];
        if (k.td() == 0 || k.status() != 0)
            continue;
        const KekkaCostRecord& c = d.Results.KekkaCostList[static_cast<size_t>(idx)];
        const std::unique_ptr<RangeWindow> range = openRangeWindow(form, d, row);
        const hanrept::Detail& window = *range->window;
        double perRow = 0;
        for (int32_t v : d.GaisanResult0.AnchorRowCosts)
            perRow += v;
        double groups = 0;
        for (int32_t v : d.GaisanResult1.HanGroupCosts)
            groups += v;
        const double before = perRow + groups + d.GaisanResultMaint.MaintCost;
        std::cout << "a " << k.horizontalSpacing() << " m, rows " << k.rows() << ", alpha " << k.inclination()
                  << ", Td " << vb::Format(k.td(), QStringLiteral("0.0")).toStdString() << " kN, tendon "
                  << k.tendonName().toStdString() << ": list total " << std::fixed << std::setprecision(0)
                  << double(c.anchorCost()) + c.bodyCost() + c.maintenanceCost() << " yen/10 m (anchor "
                  << double(c.anchorCost()) << ", bodies " << double(c.bodyCost()) << ", maintenance "
                  << double(c.maintenanceCost()) << "); window total now "
                  << window.grid().text(hanrept::kTotalCostCol, hanrept::kTotalRow).toStdString()
                  << ", the per-row sum it showed before " << before << "; friction value "
                  << k.frictionUsed() << " N/mm2" << std::endl;
        std::cout.unsetf(std::ios::fixed);
        std::cout << std::setprecision(6);
    }
}

} // namespace
