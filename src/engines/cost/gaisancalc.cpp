/*
 * Prices one design per call: loads the data files that the settings name, lets a CostEstimator
 * work on them and hands over what it fills in. Both pricing calls fill a local result and a new
 * table, and replace the caller's result and the stored table only at the end. GetDrillInfo uses
 * the same files and estimator but leaves the stored table alone.
 */
#include "engines/cost/gaisancalc.h"

#include "engines/cost/estimator.h"

#include <algorithm>

namespace Ostrel16 {

void GaisanCalc::Calc(const GaisanSettings& settings, const GaisanMode& mode, const GaisanInput& input, uint8_t,
                      GaisanResult& result)
{
    GaisanResult r;
    auto table = std::make_shared<GaisanTable>();
    const CostFiles files = loadCostFiles(settings);
    // The estimator keeps references to all three arguments, so files must be a named local that
    // outlives it.
    const CostEstimator e(settings, mode, files);
    r.WorkKind = mode.workKind();
    switch (mode.workKind()) {
    case 0: e.anchorWork(input, r, table.get()); break;
    case 1: e.hanWork(input, r, table.get()); break;
    case 2: e.maintenance(input, r, table.get()); break;
    // Nothing is priced here, yet the caller still gets a fresh result and the stored table
    // becomes an empty one.
    default: r.WorkKind = -1; break;
    }
    result = std::move(r);
    // The old table is replaced, not refilled, so a pointer taken earlier from GetList keeps its
    // line items.
    list_ = std::move(table);
}

void GaisanCalc::CalcMaintenance(const GaisanSettings& settings, const GaisanMode& mode, const GaisanInput& input,
                                 uint8_t, GaisanResult& result)
{
    GaisanResult r;
    auto table = std::make_shared<GaisanTable>();
    const CostFiles files = loadCostFiles(settings);
    const CostEstimator e(settings, mode, files);
    r.WorkKind = 2;
    e.maintenance(input, r, table.get());
    result = std::move(r);
    list_ = std::move(table);
}

namespace {

// The cost-table steel code of the tendons of steel kind 4 (their only method).
constexpr int16_t kSteelKind4Code = 17;

} // namespace

int16_t DrillingMethodOfRows(const GaisanSettings& settings, int rows, const GaisanInput& input)
{
    const int16_t method = settings.drillingKind() == 1 ? 1 : 0;
    // Row counts above the record's capacity are cut; with 0 or less the loop is skipped and the
    // settings' method stands.
    const int n = std::min<int>(rows, kGaisanRowCount);
    for (int i = 1; i <= n; ++i) {
        const GaisanAncRow& row = input.anc(i);
        const int limit = row.SteelCode == kSteelKind4Code ? 7 : 8;
        // A length at index 7 alone gives double tube for steel code 17 but is passed over for
        // other codes; indexes 11 and up are not looked at.
        for (int j = limit; j <= 10; ++j) {
            if (row.DrillLengths[j] != 0)
                return 1;
        }
    }
    return method;
}

QtyTables::TableListPtr GaisanCalc::GetDrillInfo(const GaisanSettings& settings, const GaisanMode& mode,
                                                 const GaisanInput& input, int16_t rsiHoleType, uint8_t)
{
    const CostFiles files = loadCostFiles(settings);
    QtyTables::TableListPtr list = CostEstimator(settings, mode, files).materialTables(input, rsiHoleType);
    list->SakukouType = DrillingMethodOfRows(settings, mode.anchorRowCount(), input);
    return list;
}

} // namespace Ostrel16
