// One pattern costs the same wherever it is shown: a search of the realistic cut slope (four
// anchor rows, cast-in-place frames, maintenance costs included) through our engines and the
// bridge library, and for every pattern the amounts of the result list equal those of the
// reaction-body range window (its total row, and the sum of its printed range rows), of the
// printed cost list and of the comparison workbook; and Td is the result row's Td in each.
#include "../layout/layout_support.h"

#include "design/hanrept.h"
#include "design/hanreportstr.h"
#include "engines/cost/costdata.h"
#include "engines/cost/gaisantable.h"
#include "engines/reaction/hanreportinfo.h"
#include "fakes/recordingreport.h"
#include "scriptedkekkahost.h"
#include "layout/search.h"
#include "platform/appfolder.h"
#include "platform/vbnum.h"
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
};

TEST_F(Reconciliation, EveryPatternCostsTheSameInTheListTheRangeWindowTheCostListAndTheWorkbook)
{
    Design d;
    layouttest::buildRealistic(d);
    d.AutoRangeRows = {4, 4, 1};
    d.AutoRangeA = {2.0, 3.0, 0.5};
    d.AutoRangeAlpha = {30, 35, 5};
    d.CostSettings.setMaintenanceOn(-1);
    d.HanReportData = std::make_shared<Pavek16::HanReportInfo>(); // as the program's engines have it
    layout::Calc_AllCases(d);
    ASSERT_GT(d.Results.KekkaCount, 0);
    d.GaisanFlags[1] = 1; // the list prices every pattern as it opens after a search

    KekkaForm form;
    form.Load(d, true);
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
        if (form.FindCheckedRow() != row)
            form.ClickCheckBox(row);
        hanrept::DetailSource source;
        testsupport::ScriptedKekkaHost hooks;
        int16_t pattern = 0;
        hooks.showHanRept = [&](int16_t p, hanrept::DetailSource& s) {
            pattern = p;
            source = s;
        };
        Hanryokutai(form, d, hooks);
        ASSERT_EQ(pattern, idx + 1);
        hanrept::Detail window(d, source);
        window.Load(pattern);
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
        // The printed range list: its range rows add up to its total row in every column.
        hanrept::HanReptReportText printed;
        window.FillReportStrings(printed);
        std::array<double, 4> sums{};
        for (const hanrept::HanReptRangeText& r : printed.RangeText) {
            const QString cells[] = {r.AncKingaku, r.HanKingaku, r.IjiKingaku, r.Goukei};
            for (size_t i = 0; i < 4; ++i)
                if (!std::isnan(numberOf(cells[i])))
                    sums[i] += numberOf(cells[i]);
        }
        EXPECT_EQ(sums[0], numberOf(printed.TotalAncKingaku));
        EXPECT_EQ(sums[2], numberOf(printed.TotalIjiKingaku));
        if (body >= 0) {
            EXPECT_EQ(sums[1], numberOf(printed.TotalHanKingaku));
            EXPECT_EQ(sums[3], numberOf(printed.TotalGoukei));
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
    d.AutoRangeRows = {4, 4, 1};
    d.AutoRangeA = {2.0, 3.0, 1.0};
    d.AutoRangeAlpha = {35, 35, 5};
    d.CostSettings.setMaintenanceOn(-1);
    d.HanReportData = std::make_shared<Pavek16::HanReportInfo>();
    layout::Calc_AllCases(d);
    ASSERT_GT(d.Results.KekkaCount, 0);
    d.GaisanFlags[1] = 1;
    KekkaForm form;
    form.Load(d, true);
    for (int row = 1; row <= form.SpreadBaseList.maxRows(); ++row) {
        const int idx = ReadResultIndex(form.SpreadBaseList.text(col::ResultIndex, row), d.Results.KekkaCount);
        const KekkaRecord& k = d.Results.KekkaList[static_cast<size_t>(idx)];
        if (k.td() == 0 || k.status() != 0)
            continue;
        const KekkaCostRecord& c = d.Results.KekkaCostList[static_cast<size_t>(idx)];
        if (form.FindCheckedRow() != row)
            form.ClickCheckBox(row);
        hanrept::DetailSource source;
        testsupport::ScriptedKekkaHost hooks;
        int16_t pattern = 0;
        hooks.showHanRept = [&](int16_t p, hanrept::DetailSource& s) {
            pattern = p;
            source = s;
        };
        Hanryokutai(form, d, hooks);
        hanrept::Detail window(d, source);
        window.Load(pattern);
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
