#pragma once
// The windows and work routines of other subsystems that the main window's commands open or
// call: the automatic-design screen `coordinate_INPUT`, the single anchor design window
// `frmAnchorCalc`, the quantity conditions window `frmSuuryouJyouken`, the soil-class dialog
// `DlgSuuryouDoshitsu`, the explanation of the required restraining force `frmHosokuDlg`, the
// program overview `DlgGaiyou`, and the cost preparation of the approximate cost (`bas_Gaisan`,
// `bas_hensu`, `msubAnchor`) with the per-row cost inputs it owns.
//
// Each is reached through its own small interface, which the subsystem that owns it
// implements. A command whose window or routine is not installed (null) does what it can
// without it: the checks and the state changes that need no window, and the main window is
// never left disabled. Where the user asked for a window that is not there, WindowMissing says
// so instead of doing nothing.
#include "autodesign/laterwindows.h"
#include "model/commands.h"
#include "records/ancrecords.h"
#include "platform/messages.h"
#include "platform/windowrect.h"

#include <cstdint>
#include <memory>

class CDataSuuryouJyouken;

namespace shell {

// The notice of a window that is not installed: the automatic design's one text for every
// such button, with the information icon and the application title.
inline void WindowMissing() { autodesign::ShowWindowMissing(); }

// The section screen `coordinate_INPUT` as the main window opens, places and unloads it (its
// automatic design is autodesign::AutoDesignScreen). Closing it by the user hides it (it stays
// loaded) and calls the main window's ShowTaskbar.
class SectionScreenWindow {
public:
    virtual ~SectionScreenWindow() = default;
    virtual bool IsLoaded() const = 0;
    virtual bool IsVisible() const = 0;
    // Shows it modeless, owned by the main window; loads it when it is not loaded.
    virtual void ShowModeless() = 0;
    // Starts the loaded screen afresh from the current design data.
    virtual void Form_Load() = 0;
    virtual void Unload() = 0;
    // Shows the search's results in its result pane, when the design holds any (the screen never
    // empties them for the main window: only a search, a read or 全削除 does).
    virtual void ShowKekkaList() = 0;
    // Shown again as it was: the pattern a hand-over or a confirmed tendon adopted since, when
    // its results hold it.
    virtual void ShowAdoptedResult() = 0;
    // 0 normal, 1 minimised, 2 maximised.
    virtual int16_t WindowState() const = 0;
    // Its place in twips (left, top, height, width) and a move of its left and top.
    virtual WindowRect Rect() const = 0;
    virtual void Move(int32_t left, int32_t top) = 0;
    // Before a save or the program's end: asks about the coordinates typed into its sheets and
    // not taken into their lines, when there are any; false when the engineer stops the road.
    virtual bool GoOnWithoutUntakenRows(commands::TypedRowsRoad road) = 0;
    // Those coordinates left behind: the program ends without them.
    virtual void DropUntakenRows() = 0;
};

// `frmAnchorCalc.ShowForm`: where the main window goes on.
class AnchorCalcWindow {
public:
    virtual ~AnchorCalcWindow() = default;
    virtual commands::AnchorCalcNext ShowForm() = 0;
};

// `frmSuuryouJyouken.ShowForm`: on OK the reference points to the window's new record.
class QuantityConditionsWindow {
public:
    virtual ~QuantityConditionsWindow() = default;
    virtual void ShowForm(std::shared_ptr<CDataSuuryouJyouken>& conditions) = 0;
};

// `DlgSuuryouDoshitsu.ShowForm` on the per-row cost inputs with the given row count.
class SoilClassDialog {
public:
    virtual ~SoilClassDialog() = default;
    virtual commands::SoilDialogAnswer ShowForm(int16_t& count) = 0;
};

// `frmHosokuDlg.ShowForm`: the explanation "必要抑止力について" at a top and left (twips).
class RequiredForceNote {
public:
    virtual ~RequiredForceNote() = default;
    virtual void ShowForm(float& top, float& left) = 0;
};

// `DlgGaiyou`: the program overview, shown modally.
class ProgramOverview {
public:
    virtual ~ProgramOverview() = default;
    virtual void Show() = 0;
};

// The cost preparation of the approximate cost and the per-row cost inputs (`GaisanInput`,
// `GaisanMode`) that it owns; the per-tendon records it collects and reads are the design's
// (model/ancrecords.h).
class CostPreparation {
public:
    virtual ~CostPreparation() = default;
    // bas_Gaisan.ClearGaisanRows: empties the 500 per-row cost inputs.
    virtual void ClearGaisanRows() = 0;
    // Row 1 of the cost inputs gets the reaction-body cost type of the engine's type number
    // (bas_Gaisan.ToGaisanHanType).
    virtual void SetHanCostType(int16_t engineType) = 0;
    // bas_Gaisan.ClearSakukouTyo on the rows with the row count of GaisanMode.
    virtual void ClearSakukouTyo() = 0;
    // The records of the engine's last step into `AncHanRecords` (TakeLastRunRecords); the
    // search's collected records are not touched.
    virtual void CollectStepRecords() = 0;
    // The Single at offset 8 of record `index` of AncHanRecords.
    virtual void SetStepRecordValue(int16_t index, float value) = 0;
    virtual void CreateGaisanDB() = 0;
    // bas_Gaisan.SetGaisanData(p, runMode, option, kind, unused): the earth-retaining run
    // prices record p of the last run with (p, 1, 0, 2) and lists it with (p, 2, 2, 2).
    virtual void SetGaisanData(int16_t p, uint8_t runMode, int16_t option, uint8_t kind, int16_t unused) = 0;
    virtual void ReleaseGaisanDB() = 0;
    // The anchor cost rows of record p of the earth-retaining run as its price took them (its
    // free length and La in the drilled ground), for the quantity hand-over of that design.
    virtual void SetHandOverRows(int16_t p) = 0;
    // msubAnchor.SetSuuryouJyouken: rebuilds the quantity conditions from a per-tendon record.
    virtual void SetSuuryouJyouken(AncTendonResult& work, int16_t count) = 0;
};

// The installed windows and routines (null: not there).
struct InstalledWindows {
    SectionScreenWindow* coordinate_INPUT = nullptr;
    AnchorCalcWindow* frmAnchorCalc = nullptr;
    QuantityConditionsWindow* frmSuuryouJyouken = nullptr;
    SoilClassDialog* DlgSuuryouDoshitsu = nullptr;
    RequiredForceNote* frmHosokuDlg = nullptr;
    ProgramOverview* DlgGaiyou = nullptr;
    CostPreparation* Gaisan = nullptr;
};

} // namespace shell
