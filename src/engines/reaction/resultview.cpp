#include "engines/reaction/resultview.h"

#include "platform/vbnum.h"

namespace Pavek16 {

namespace {

QString withUnit(double v, const char* mask, const char* unit)
{
    return vb::Format(v, QString::fromLatin1(mask)) + QLatin1Char(' ') + QString::fromUtf8(unit);
}

QString withUnit(const QString& v, const char* unit) { return v + QLatin1Char(' ') + QString::fromUtf8(unit); }

QString overallOf(const HanReportInfo& report)
{
    if (!report.Calculated)
        return QStringLiteral("計算できません");
    return report.Passed ? QStringLiteral("OK") : QStringLiteral("NG");
}

void fillChecks(ResultView& v, const HanReportInfo& report)
{
    for (const ReportItem& item : report.Items)
        v.checks.push_back({item.name, demandText(item), limitText(item), item.unit, judgementText(item),
                            item.checked && !item.ok});
    v.summary = report.Summary;
    v.passed = report.Calculated && report.Passed;
    v.reportable = report.Calculated;
    v.overall = overallOf(report);
}

} // namespace

QString demandText(const ReportItem& item) { return vb::Format(item.demand, QStringLiteral("0.000")); }

QString limitText(const ReportItem& item)
{
    return item.checked ? vb::Format(item.limit, QStringLiteral("0.000")) : QStringLiteral("－");
}

QString judgementText(const ReportItem& item)
{
    if (!item.checked)
        return QStringLiteral("－");
    return item.ok ? QStringLiteral("OK") : QStringLiteral("NG");
}

ResultView reactionResultView(const HanDesignRecord& result, const HanReportInfo& report)
{
    (void)result;
    ResultView v;
    v.title = QStringLiteral("反力体計算結果");
    v.heading = QStringLiteral("反力体の設計");
    v.settingsStep = true;
    fillChecks(v, report);
    // The figures the engine wrote into the report data, which its report prints too.
    if (report.Calculated) {
        v.values.emplace_back(QStringLiteral("設計アンカー力 Td"), withUnit(report.AncValue, "kN"));
        if (!report.MomentValue.isEmpty()) {
            v.values.emplace_back(QStringLiteral("曲げモーメント M"), withUnit(report.MomentValue, "kN·m"));
            v.values.emplace_back(QStringLiteral("せん断力 S"), withUnit(report.ShearValue, "kN"));
        }
        if (!report.PressureValue.isEmpty())
            v.values.emplace_back(QStringLiteral("地盤反力度"), withUnit(report.PressureValue, "kN/m²"));
    }
    return v;
}

ResultView waleResultView(const HanDesignRecord& result, const HanReportInfo& report)
{
    ResultView v;
    v.title = QStringLiteral("鋼製腹起こし工計算結果");
    v.heading = QStringLiteral("鋼製腹起こしの設計");
    fillChecks(v, report);
    if (report.Calculated) {
        v.values.emplace_back(QStringLiteral("構造モデル"), QStringLiteral("3 径間連続梁（1 本）"));
        v.values.emplace_back(QStringLiteral("支間 a"), withUnit(result.waleSpacing(), "0.00", "m"));
        v.values.emplace_back(QStringLiteral("荷重 q"), withUnit(result.waleLoadUsed(), "0.00", "kN/m"));
        v.values.emplace_back(QStringLiteral("曲げモーメント M"), withUnit(report.MomentValue, "kN·m"));
        v.values.emplace_back(QStringLiteral("せん断力 S"), withUnit(report.ShearValue, "kN"));
    }
    return v;
}

} // namespace Pavek16
