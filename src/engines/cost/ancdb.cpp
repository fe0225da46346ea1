#include "engines/cost/ancdb.h"

#include "engines/cost/costdata.h"
#include "engines/cost/estimator.h"

#include <QDir>

namespace Ostrel16 {

namespace {
AncDB::ReportHandler& reportHandler()
{
    static AncDB::ReportHandler handler;
    return handler;
}
} // namespace

void AncDB::SetReportHandler(ReportHandler handler) { reportHandler() = std::move(handler); }

void AncDB::SetAppPath(const QString& path)
{
    appPath_ = path;
    if (!appPath_.isEmpty() && !appPath_.endsWith(QLatin1Char('/')) && !appPath_.endsWith(QLatin1Char('\\')))
        appPath_ += QLatin1Char('/');
}

QString AncDB::costFolder() const
{
    return appPath_.isEmpty() ? QString() : appPath_ + kCostFolder + QLatin1Char('/');
}

void AncDB::Init(int16_t& ready) const
{
    const QString folder = appPath_.isEmpty() ? Ostrel16::costFolder() : costFolder();
    ready = QDir(folder).exists() ? -1 : 0;
}

void AncDB::Calc(const GaisanSettings& settings, const GaisanMode& mode, const GaisanInput& input, GaisanResult& result)
{
    GaisanResult r;
    GaisanTable table;
    const CostFiles files = loadCostFiles(settings, costFolder());
    const CostEstimator e(settings, mode, files);
    const int kind = mode.workKind();
    r.WorkKind = static_cast<int16_t>(kind);
    switch (kind) {
    case 0: e.anchorWork(input, r, &table); break;
    case 1: e.hanWork(input, r, &table); break;
    case 2: e.maintenance(input, r, &table); break;
    default: r.WorkKind = -1; break;
    }
    result = std::move(r);
    if (result.WorkKind >= 0 && reportHandler())
        reportHandler()(table, result, kind);
}

GaisanTablePtr AncDB::GetList(const GaisanSettings& settings, const GaisanMode& mode, const GaisanInput& input)
{
    auto table = std::make_shared<GaisanTable>();
    const CostFiles files = loadCostFiles(settings, costFolder());
    const CostEstimator e(settings, mode, files);
    GaisanResult r;
    e.anchorWork(input, r, table.get());
    if (e.hanRowCount() > 0)
        e.hanWork(input, r, table.get());
    if (settings.maintenanceOn() == -1)
        e.maintenance(input, r, table.get());
    return table;
}

} // namespace Ostrel16
