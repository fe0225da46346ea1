#include "engines/cost/ancdb.h"

#include "engines/cost/costscreenhost.h"
#include "engines/cost/costdata.h"
#include "engines/cost/estimator.h"
#include "platform/screenhost.h"
#include "platform/vbnum.h"

#include <QDir>

#include <cmath>

namespace Ostrel16 {

namespace {
QString amountText(int32_t yen)
{
    return yen == kNoAmount ? QStringLiteral("-") : vb::Format(static_cast<double>(yen), QStringLiteral("#,##0"));
}

} // namespace

std::vector<QStringList> costListRows(const GaisanTable& table)
{
    std::vector<QStringList> rows;
    const int16_t n = table.ItemCount(GaisanTable::kGroupAnchor);
    rows.reserve(static_cast<size_t>(n) + 1);
    double total = 0;
    bool missing = false;
    for (int16_t i = 1; i <= n; ++i) {
        const auto r = table.Item(GaisanTable::kGroupAnchor, i);
        if (!r)
            continue;
        if (r->Field6 == kNoAmount)
            missing = true;
        else
            total += r->Field6;
        const bool hasQuantity = r->Field4 != kNoQuantity && r->Field4 >= 0.0f;
        const QString unit = r->Field3;
        rows.push_back({r->Field1, r->Field2, unit, hasQuantity ? costQuantityText(r->Field4, unit) : QStringLiteral("-"),
                        amountText(r->Field5), amountText(r->Field6), r->Field7});
    }
    // The total of the lines, the amount the work is priced at ("-" where a line has none).
    if (!rows.empty())
        rows.push_back({QStringLiteral("合計"), QString(), QString(), QString(), QString(),
                        amountText(missing || total > kMaxAmount ? kNoAmount : static_cast<int32_t>(total)),
                        QString()});
    return rows;
}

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

namespace {

// The remark of the first anchor-work line without an amount (its item and specification
// before it), or a general text when no line says more.
QString firstMissingReason(const GaisanTable& table)
{
    for (int16_t i = 1; i <= table.ItemCount(GaisanTable::kGroupAnchor); ++i) {
        const auto row = table.Item(GaisanTable::kGroupAnchor, i);
        if (row->Field6 == kNoAmount && !row->Field7.isEmpty()) {
            const QString item = row->Field2.isEmpty() ? row->Field1 : row->Field1 + QLatin1Char(' ') + row->Field2;
            return item + QStringLiteral(": ") + row->Field7;
        }
    }
    return QStringLiteral("金額が上限を超えています");
}

} // namespace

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
    // The single anchor calculation shows the cost of the design it asked to be priced.
    if (kind == 0 && costRunListener()) {
        costRunListener()->postCurrentCost(result.AnchorCost, result.AnchorDays);
        if (result.AnchorCost == kNoAmount)
            costRunListener()->postCurrentCostReason(firstMissingReason(table));
    }
    // The sheet goes up through the cost screens; a pricing without screens only computes.
    if (result.WorkKind >= 0 && ScreenHost<CostScreens>::ready())
        ScreenHost<CostScreens>::report(
            [&](CostScreens& screens) { return screens.costReport(table, result, kind); });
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
    // The single anchor calculation shows the cost list it asked for.
    if (costRunListener())
        costRunListener()->postCurrentCostList(costListRows(*table));
    return table;
}

} // namespace Ostrel16
