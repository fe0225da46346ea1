/*
 * Gathers from a Design the values that the cost list and the selection reports print.
 * MakeCostListContext takes over the grid, copies the settings, then collects the usable θ and τb
 * of the patterns and has ValueOrRangeText turn each collection into one text. MakeSenteiContext
 * copies the check flags and the tendon entries. The engines and the check set may be null; their
 * values then keep the defaults or, for the reaction-body type, come from the type code.
 */
#include "reports/reportcontexts.h"

#include "design/bas_hensu.h"
#include "engines/anchor/anccalc.h"
#include "engines/anchor/anchorstandard.h"
#include "engines/reaction/hancalc.h"
#include "model/design.h"
#include "platform/vbnum.h"
#include "records/checkset.h"

#include <algorithm>
#include <cmath>

namespace reports {

QString CostListContext::cell(int column, int row) const
{
    // The signs are tested before the casts, as -1 would become a huge size_t. The row is checked
    // against its own column, so columns may differ in length.
    if (column < 0 || row < 0 || static_cast<size_t>(column) >= Grid.size())
        return {};
    const std::vector<QString>& c = Grid[static_cast<size_t>(column)];
    return static_cast<size_t>(row) < c.size() ? c[static_cast<size_t>(row)] : QString();
}

QString ValueOrRangeText(const std::vector<double>& values, const QString& mask)
{
    // With no values minmax_element returns end iterators, which must not be dereferenced.
    if (values.empty())
        return {};
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    const QString low = vb::Format(*lo, mask);
    const QString high = vb::Format(*hi, mask);
    // The texts are compared, not the numbers: 30.001 and 30.002 both read "30.00" under "#0.00"
    // and give one value, while 30 and 35 give "30.00～35.00".
    return low == high ? low : low + QStringLiteral("～") + high;
}

namespace {

bool isValue(double v) { return std::isfinite(v) && !vb::isUnset(v) && v > -1e37; }

} // namespace

CostListContext MakeCostListContext(const Design& d, std::vector<std::vector<QString>> grid, int16_t printPageNo)
{
    CostListContext c;
    c.Grid = std::move(grid);
    c.PatternCount = d.Results.KekkaMasterCount;
    c.HanTypeCode = d.HanInput.hanTypeIndex();
    c.HanEngineType = d.HanEngine ? d.HanEngine->HanType() : hanEngineType(c.HanTypeCode);
    c.MaintenanceFlag = d.CostSettings.maintenanceOn();
    c.PrintPageNo = printPageNo;
    c.Anc = d.AncInput;
    c.UnitSystem = d.UnitSystem;
    c.ThetaMode = d.ThetaMode;
    c.ThetaValue = d.ThetaValue;
    // The patterns' own θ and τb, from their result records.
    std::vector<double> thetas;
    std::vector<double> bonds;
    const CaseResults& res = d.Results;
    // A negative KekkaCount counts as 0, and one beyond the list is cut: 5 with 3 records gives n
    // = 3.
    const size_t n = std::min(res.KekkaList.size(), static_cast<size_t>(std::max<int32_t>(res.KekkaCount, 0)));
    const bool gravitational = AncDesignRecord::unitIndex(d.UnitSystem) == 0;
    for (size_t i = 0; i < n; ++i) {
        const KekkaRecord& k = res.KekkaList[i];
        if (isValue(k.slipAngle()) && k.td() > 0)
            thetas.push_back(k.slipAngle());
        // 0: the bond of the tendon was not checked; the record holds N/mm².
        if (isValue(k.bondStress()) && k.bondStress() > 0)
            bonds.push_back(gravitational ? k.bondStress() / Ostrel16::standard::kStressToSI : k.bondStress());
    }
    c.ThetaText = ValueOrRangeText(thetas, QStringLiteral("#0.00"));
    c.TauBText = ValueOrRangeText(bonds, QStringLiteral("0.00"));
    if (d.AncEngine) {
        c.ResultCount = d.AncEngine->ResultCount();
        // TendonType stays empty unless the last run gave exactly one specification.
        if (c.ResultCount == 1) {
            int16_t first = 0;
            c.TendonType = d.AncEngine->GetReportValue(first);
        }
    }
    c.HanName = bas_hensu::GetHanryokuName(d.HanInput, c.HanEngineType, -1);
    c.NijiTypeName = bas_hensu::GetNijiTypeName(d.HanInput, d.HanAuxInput);
    return c;
}

SenteiContext MakeSenteiContext(const Design& d, int16_t printPageNo)
{
    SenteiContext c;
    if (d.AncCheckSet) {
        for (size_t g = 0; g < SenteiContext::kGroupNumbers.size(); ++g) {
            const Ostrel16::ConstFlagListPtr list = d.AncCheckSet->GroupFlags(SenteiContext::kGroupNumbers[g]);
            if (!list)
                continue;
            // Item() is read from 1 while the vector starts at 0, so flag i lands at index i - 1;
            // a group without a list stays empty.
            for (int i = 1; i <= list->Count(); ++i)
                c.Groups[g].push_back(list->Item(i) != 0);
        }
    }
    c.TendonCount = d.AncInput.tendonCount();
    for (int32_t i = 0; i < AncDesignRecord::kTendonEntries; ++i)
        c.Tendons.push_back({d.AncInput.tendonMethod(i), d.AncInput.tendonText(i, 0), d.AncInput.tendonText(i, 1)});
    c.PrintPageNo = printPageNo;
    return c;
}

} // namespace reports
