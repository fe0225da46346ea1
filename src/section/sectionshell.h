#pragma once
// What the section screen `coordinate_INPUT` uses of the main window and of the program-wide
// settings, as callbacks the program connects (the shell lies above this subsystem), and the
// screen's own sequences that need no widget: the caption, the close sequence with the
// keep/restore of the design records, and the data-save button.
#include "model/commands.h"
#include "platform/savefolders.h"
#include "records/designrecords.h"
#include "section/strata.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class Design;

namespace section {

// The window's saved placement: state (0 normal, 1 minimised, 2 maximised), height and width
// in twips.
struct SectionPlacement {
    int32_t State = 2;
    int32_t Height = 8895;
    int32_t Width = 12630;
};

struct SectionShell {
    // The main window's site boxes shown again from the design (after a common terrain file
    // brought new site texts).
    std::function<void()> RefreshGenbaDisplay;
    // frmMainMenu.ShowTaskbar: the main window's taskbar button and input back.
    std::function<void()> ShowTaskbar;
    // The file menu's "上書き保存(&S)": the design written into its file (a design without one
    // asks for a name).
    std::function<void()> Save;
    // frmMainMenu.cmdCommon_Click: the anchor, reaction-body or approximate-cost settings.
    std::function<void(commands::SettingsScreen)> cmdCommon_Click;
    // The current project file ("" for a new design).
    std::function<QString()> CurrentFilePath;
    // The save folders of the run, where the screen's save dialogs (the section's picture, the
    // search's movie) open (none: the documents folder, nothing remembered).
    savefolders::SaveFolders* SaveFolders = nullptr;
    // The two adoption flags of the automatic design (-1 set).
    std::array<int16_t, 2>* SaiyouFlag = nullptr;
    // The saved placement of the window.
    std::function<SectionPlacement()> placement;
    std::function<void(const SectionPlacement&)> setPlacement;
    // The default colour of each soil code, the built-in defaults, and the write of the
    // colour settings file.
    LayerColorTable* LayerColorDefaults = nullptr;
    LayerColorTable BuiltInLayerColors{0xFFFFFF, 0xC8C8C8, 0x96FAFA, 0xA0F0DC, 0xE6E6AA, 0xC0FFC0,
                                       0xF0D2AA, 0xD2AAC8, 0xD2C8FA, 0xD2FFFF, 0x8CBED2};
    std::function<void()> WriteColorIni;
};

// "自動計算の地形条件", followed by " - [name]" when the project path has a file name (the
// text after the last backslash or slash).
QString SectionCaption(const QString& currentFilePath);

// The close sequence after the window was hidden, up to the saved placement: the main
// window's taskbar back, the modified flags, the design records kept (adoption flag set:
// the flag is cleared and, for the anchor record, the two drilling values copied in) or
// restored from their snapshots, and the snapshots taken again.
void CloseSectionData(Design& d, SectionShell& shell);

// The anchor record the close leaves with the anchor's adoption flag `adopted` (-1 set): the
// record as it is with the two drilling values of the conditions, else its snapshot.
AncDesignRecord AncInputAtClose(const Design& d, int16_t adopted);

// The data-save button: records restored from their snapshots, the file menu's save, snapshots
// again.
void SaveSectionData(Design& d, SectionShell& shell);

// The smallest size of the restored window, twips.
constexpr int32_t kMinWidthTwips = 12630;
constexpr int32_t kMinHeightTwips = 8895;

} // namespace section
