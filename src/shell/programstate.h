#pragma once
// The program-wide values of the shell that are not part of the open design: how the
// program was started, where it lives, the values of the settings files, the last values
// taken over from an outside anchor calculation, the autosave settings and the recent-file
// menu. A new object holds zeros and empty texts, as the program before its start-up; the
// start-up and the settings readers fill it.
#include "model/ancmres.h"
#include "shell/autosave.h"
#include "shell/recentfiles.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace shell {

// Window values kept in AncSystem.ini: the automatic-design window's state (0 normal,
// 1 minimised, 2 maximised), height and width, and the result window's height, in twips.
struct WindowSizeSet {
    int32_t AutoCalcState = 0;  // entry 1
    int32_t AutoCalcHeight = 0; // entry 2
    int32_t AutoCalcWidth = 0;  // entry 3
    int32_t KekkaHeight = 0;    // entry 4
    friend bool operator==(const WindowSizeSet&, const WindowSizeSet&) = default;
};

// Values of the open design that the main window's design steps keep beside the design: the
// two adoption flags of the automatic-design screen ([0] slope-anchor record, [1] reaction-body
// record; -1 a result was adopted).
struct StepValues {
    std::array<int16_t, 2> SaiyouFlag{};
};

// Default fill colour of a stratum by soil code 0 to 10 (blue-green-red, red lowest).
using LayerColorTable = std::array<int32_t, 11>;

// The values of the program folder's settings files as this program last read or wrote them.
// A write of the program's values changes in a file only what the program changed since, over
// what the file holds then, so that another program on the same folder keeps its own changes.
struct StoredSettings {
    LayerColorTable LayerColorDefaults{};
    WindowSizeSet WindowSizes;
    int16_t WebPageValue = 0;
    AutosaveSettings Autosave;
};

class ProgramState {
public:
    // ---- the start ----
    int16_t StartMode = 0;   // StartModeCode
    int32_t OwnerWindow = 0; // the calling program's window of a DDE start (not used here)
    QString CurrentFilePath; // the open project's file; empty for a design without one
    QString AppFolder;       // the program folder with one closing "/"; see GetAppFolder
    int16_t PrinterHasMTExtra = 0;
    int16_t PrinterHasTimes = 0;

    // ---- the settings files ----
    int16_t PrintPageNo = 0;                 // PrintSet.ini: -1 the reports print page numbers
    LayerColorTable LayerColorDefaults{};    // TelvorColor.ini
    WindowSizeSet WindowSizes;               // AncSystem.ini
    int16_t WebPageValue = 0;                // Telvorwin.ini: 1 the comparison table's page online
    AutosaveSettings Autosave;               // Telvorwin.ini and the minute counter
    // The values above as read from their files (none before the settings were read: a write
    // then writes every value).
    std::optional<StoredSettings> Stored;

    // ---- values of the outside anchor calculation (~AncMRes.tmp) ----
    mdlMain::AncMResultValues AncMResult;

    // ---- the recent-file list and the menu that shows it ----
    RecentFiles RecentFileList;

    // ---- values of the design steps ----
    StepValues Steps;
};

// The program folder with one closing "/": filled from the program's folder on first use.
const QString& GetAppFolder(ProgramState& s);

} // namespace shell
