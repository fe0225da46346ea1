#include "reports/previewlogic.h"
#include "platform/vberror.h"

#include <algorithm>
#include <cmath>

namespace reports {

const QStringList& ZoomEntries()
{
    static const QStringList entries = {
        QStringLiteral("150%"), QStringLiteral("100%"), QStringLiteral("75%"), QStringLiteral("50%"),
        QStringLiteral("25%"), QStringLiteral("ページ幅を基準に"), QStringLiteral("ページ全体を表示"),
    };
    return entries;
}

std::optional<int> FixedZoom(int index)
{
    static constexpr int zooms[] = {150, 100, 75, 50, 25};
    if (index < 0 || index > 4)
        return std::nullopt;
    return zooms[index];
}

namespace {

// 100 × (viewer / page), in single precision as the window's sizes are, halves to even.
std::optional<float> fit(double viewer, float pageTenthsMm)
{
    if (!std::isfinite(viewer) || viewer <= 0)
        return std::nullopt;
    const float pageTwips = pageTenthsMm / 254.0f * 1440.0f;
    const float f = 100.0f * (static_cast<float>(viewer) / pageTwips);
    if (!std::isfinite(f))
        return std::nullopt;
    return std::nearbyint(f); // the default rounding mode: to nearest, halves to even
}

} // namespace

std::optional<int> CalcFitZoom(double viewerWidthTwips, double viewerHeightTwips, int16_t tate, int mode)
{
    const float pageW = tate != 0 ? 2200.0f : 3080.0f;
    const float pageH = tate != 0 ? 3080.0f : 2200.0f;
    std::optional<float> z = fit(viewerWidthTwips, pageW);
    if (!z)
        return std::nullopt;
    if (mode != 0) {
        const std::optional<float> h = fit(viewerHeightTwips, pageH);
        if (!h)
            return std::nullopt;
        z = std::min(*z, *h);
    }
    return static_cast<int>(std::clamp(*z, 25.0f, 150.0f));
}

std::optional<int> ZoomForEntry(int index, double viewerWidthTwips, double viewerHeightTwips, int16_t tate)
{
    if (index == kZoomPageWidth)
        return CalcFitZoom(viewerWidthTwips, viewerHeightTwips, tate, 0);
    if (index == kZoomWholePage)
        return CalcFitZoom(viewerWidthTwips, viewerHeightTwips, tate, 1);
    return FixedZoom(index);
}

ViewerPlace ResizeViewer(int windowWidth, int windowHeight, ViewerPlace current)
{
    ViewerPlace p = current;
    p.left = 200;
    p.top = 700;
    if (windowWidth - 700 > 0)
        p.width = windowWidth - 700;
    if (windowHeight - 1250 > 0)
        p.height = windowHeight - 1250;
    return p;
}

QString PageLabel(int currentPage, int pageCount)
{
    return QStringLiteral("P.%1/%2").arg(currentPage).arg(pageCount);
}

bool NextEnabled(int currentPage, int pageCount)
{
    return currentPage < pageCount;
}

bool PrevEnabled(int currentPage)
{
    return currentPage != 1;
}

QString ReportTypeName(int reportType)
{
    switch (reportType) {
    case 0: return QStringLiteral("簡易報告書");
    case 1: return QStringLiteral("設置範囲別一覧表");
    case 2: return QStringLiteral("アンカー選定条件");
    case 3: return QStringLiteral("座標一覧表");
    case 4: return QStringLiteral("工事費一覧表");
    case 5: return QStringLiteral("数量計算書");
    case 6: return QStringLiteral("数量計算一覧表");
    default: return QStringLiteral("帳票種類 %1").arg(reportType);
    }
}

QString BuilderMissingMessage(int reportType)
{
    return QStringLiteral("%1を作成する処理が組み込まれていないため、印刷できません。").arg(ReportTypeName(reportType));
}

void BuilderTable::setBuilder(int reportType, Builder builder)
{
    if (reportType >= 0 && reportType < kReportTypeCount)
        builders_[static_cast<size_t>(reportType)] = std::move(builder);
}

bool BuilderTable::hasBuilder(int reportType) const
{
    return reportType >= 0 && reportType < kReportTypeCount && builders_[static_cast<size_t>(reportType)];
}

int16_t BuilderTable::Build(int reportType, Vireolib80::Report& report, const BuildArgs& args) const
{
    if (!hasBuilder(reportType))
        vb::raise(vb::ErrInvalidProcedureCall, QStringLiteral("frmPreview"), BuilderMissingMessage(reportType));
    return builders_[static_cast<size_t>(reportType)](report, args);
}

BuiltReport BuildReport(const BuilderTable& table, int reportType, const BuildArgs& args)
{
    BuiltReport out;
    Vireolib80::Report report;
    try {
        out.pageCount = table.Build(reportType, report, args);
    } catch (const vb::VbError& e) {
        out.error = e.description();
    } catch (const std::exception& e) {
        out.error = QStringLiteral("帳票を作成できませんでした。\n%1").arg(QString::fromLocal8Bit(e.what()));
    }
    if (out.error.isEmpty() && report.failed())
        out.error = report.failureMessage(); // a builder that caught a library error and went on
    if (out.error.isEmpty() && !report.finished())
        out.error = QStringLiteral("%1を最後まで作成できませんでした。").arg(ReportTypeName(reportType));
    if (out.ok())
        out.document = report.Document();
    return out;
}

} // namespace reports
