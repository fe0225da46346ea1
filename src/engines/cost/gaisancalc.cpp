#include "engines/cost/gaisancalc.h"

#include "engines/cost/estimator.h"

namespace Ostrel16 {

void GaisanCalc::Calc(const GaisanSettings& settings, const GaisanMode& mode, const GaisanInput& input, uint8_t,
                      GaisanResult& result)
{
    GaisanResult r;
    auto table = std::make_shared<GaisanTable>();
    const CostFiles files = loadCostFiles(settings);
    const CostEstimator e(settings, mode, files);
    r.WorkKind = mode.workKind();
    switch (mode.workKind()) {
    case 0: e.anchorWork(input, r, table.get()); break;
    case 1: e.hanWork(input, r, table.get()); break;
    case 2: e.maintenance(input, r, table.get()); break;
    default: r.WorkKind = -1; break;
    }
    result = std::move(r);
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

QtyTables::TableListPtr GaisanCalc::GetDrillInfo(const GaisanSettings& settings, const GaisanMode& mode,
                                                 const GaisanInput& input, int16_t, uint8_t)
{
    const CostFiles files = loadCostFiles(settings);
    return CostEstimator(settings, mode, files).materialTables(input);
}

} // namespace Ostrel16
