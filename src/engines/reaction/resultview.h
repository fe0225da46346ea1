#pragma once
// What the result windows of the engine's single calculations show, without a window: the
// reaction body of 「反力体計算」 and the steel wale of 「鋼製腹起こし工計算」. The texts come from
// the designed record and the report data of the calculation, so the window and the
// reaction-body report (反力体設計計算書) print the same figures.
#include "engines/reaction/hanreportinfo.h"
#include "records/designrecords.h"

#include <QString>

#include <utility>
#include <vector>

namespace Pavek16 {

// The texts of one check item, as the window and the report show it.
QString demandText(const ReportItem& item);
QString limitText(const ReportItem& item); // "－" when no limit applies
QString judgementText(const ReportItem& item); // "OK", "NG", or "－" when not checked

struct ResultCheckRow {
    QString item;
    QString demand;
    QString limit;
    QString unit; // of the demand and the limit
    QString judgement;
    bool failed = false;
};

struct ResultView {
    QString title;    // window title
    QString heading;  // what was designed
    QString summary;  // the member found, or why none
    QString overall;  // "OK", "NG" or "計算できません"
    bool passed = false;
    bool reportable = false; // the calculation ran: its report can be printed
    std::vector<std::pair<QString, QString>> values; // label, value with its unit
    std::vector<ResultCheckRow> checks;
    // The window offers 「反力体設定へ」 (the engine's next step 1).
    bool settingsStep = false;
};

// The result of HanCalc::Calculate.
ResultView reactionResultView(const HanDesignRecord& result, const HanReportInfo& report);
// The result of HanCalc::CalcDodome (its report data as the engine filled it).
ResultView waleResultView(const HanDesignRecord& result, const HanReportInfo& report);

// The next step the reaction-body result window hands to HanCalc::State.
inline constexpr int16_t kNextStepSettings = 1;

} // namespace Pavek16
