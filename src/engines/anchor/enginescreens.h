#pragma once
// The screens of the anchor engine, as the engine opens them.
//
// The engines know no windows: the program installs the window layer's implementation of
// EngineScreens at start-up (setEngineScreens, through Ostrel16::ui::InstallScreens). The
// interface has no answers of its own: a screen asked for before any were installed is a
// run-time error (platform/screenhost.h). The engines call these only
// from their own screen operations (AncCalc::SettingsDialog, AncCalc::LimitDialog …),
// which add what the engine does around a screen (the next step of the settings screen, the
// master read again after a table was saved, the change flag of the automatic design).
//
// The engine's anchor design report goes up the same way (anchorReport): the window layer's
// screens hand it to the report output the program gave them when it installed them (the
// session's, AnchorReportHandler); AncCalc::PrintAnchorReport refuses a report that has no
// output in a message.
#include "platform/windowrect.h"
#include "records/designrecords.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace Ostrel16 {

class AncCalc;
class CheckSet;
class SingleRun;

// The program's output of the anchor design report (the engine, the record designed, the
// design `spec`, the rows' total lengths, the output: 0 print, 1 preview, 2 Word).
using AnchorReportHandler =
    std::function<void(const AncCalc& engine, const AncDesignRecord& record, int16_t spec,
                       const std::vector<double>& lengths, int16_t output)>;

class EngineScreens {
public:
    virtual ~EngineScreens() = default;

    // "アンカー設定" on `record` (see AncCalc::SettingsDialog); -1 confirmed, 0 cancelled (`out`
    // then is `record`). `nextStep` receives the step the user chose (2, 3, 4, or 0 for none).
    virtual int16_t ancSettings(AncCalc& engine, SingleRun& run, const AncDesignRecord& record, int16_t& checkArg2,
                                int16_t& checkArg1, CheckSet& checks, rec::RecordImage& work, const WindowRect& rect,
                                int16_t& anchorageMethod, int16_t& anchorScreenValueA, int16_t& anchorScreenValueB,
                                int16_t& modified, AncDesignRecord& out, uint8_t& nextStep) = 0;
    // "アンカー制限" group `index` on the engine's limits; -1 when new limits were taken.
    virtual int16_t limits(AncCalc& engine, int16_t index) = 0;
    // "許容値の登録" table `index`; -1 when saved.
    virtual int16_t allowable(int16_t index) = 0;
    // The drilling diameters and the tendon standards of tendon material `material`; -1 when
    // saved. `reply` (may be null) receives the description of a chosen tendon when the
    // screen offers a choice (the program runs as DDE server).
    virtual int16_t drillDiameters(int16_t material) = 0;
    virtual int16_t tendonStandards(int16_t material, QString* reply) = 0;
    // "検索条件一覧表"; -1 when saved.
    virtual int16_t searchTable() = 0;
    // The anchor design report handed to the program's report output (see
    // AnchorReportHandler); false when these screens were given none.
    virtual bool anchorReport(const AncCalc& engine, const AncDesignRecord& record, int16_t spec,
                              const std::vector<double>& lengths, int16_t output) = 0;
};

// The screens in use; a run-time error when none were installed.
EngineScreens& engineScreens();
// Installs `screens` (not owned; null: none) and returns the ones it replaces (null: none).
EngineScreens* setEngineScreens(EngineScreens* screens);

} // namespace Ostrel16
