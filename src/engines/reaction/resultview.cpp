#include "engines/reaction/resultview.h"

#include "platform/vbnum.h"

namespace Pavek16 {

namespace {

QString withUnit(double v, const char* mask, const char* unit)
{
    return vb::Format(v, QString::fromLatin1(mask)) + QLatin1Char(' ') + QString::fromUtf8(unit);
}

QString overallOf(const HanReportInfo& report)
{
    if (!report.Calculated)
        return QStringLiteral("計算できません");
    return report.Passed ? QStringLiteral("OK") : QStringLiteral("NG");
}

void fillChecks(ResultView& v, const HanReportInfo& report)
{
    for (const ReportItem& item : report.Items)
        v.checks.push_back({item.name, demandText(item), limitText(item), judgementText(item),
                            item.checked && !item.ok});
    v.summary = report.Summary;
    v.passed = report.Calculated && report.Passed;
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
    ResultView v;
    v.title = QStringLiteral("反力体計算結果");
    v.heading = QStringLiteral("反力体の設計");
    v.settingsStep = true;
    fillChecks(v, report);
    if (report.Calculated) {
        v.values.emplace_back(QStringLiteral("設計アンカー力 Td"), withUnit(result.resultTd(), "0.00", "kN"));
        if (result.resultMoment() != 0 || result.resultShear() != 0) {
            v.values.emplace_back(QStringLiteral("曲げモーメント M"), withUnit(result.resultMoment(), "0.00", "kN·m"));
            v.values.emplace_back(QStringLiteral("せん断力 S"), withUnit(result.resultShear(), "0.00", "kN"));
        }
        if (result.resultPressure() != 0)
            v.values.emplace_back(QStringLiteral("地盤反力度"), withUnit(result.resultPressure(), "0.00", "kN/m²"));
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
        v.values.emplace_back(QStringLiteral("曲げモーメント M"), withUnit(result.waleMoment(), "0.00", "kN·m"));
        v.values.emplace_back(QStringLiteral("せん断力 S"), withUnit(result.waleShear(), "0.00", "kN"));
    }
    return v;
}

} // namespace Pavek16
