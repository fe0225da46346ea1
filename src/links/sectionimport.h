#pragma once
// The data-exchange command of the section screen ("データ互換") and its two imports through
// the bridge library. The functions take the design and the screen's operations as hooks, so
// that they run and are tested without the screen; the section screen connects its button to
// DataExchangeCommand.
//
// Every import is read whole into a temporary object first; the user is asked, and the
// section is cleared and refilled, only when the source was read completely and passes the
// limits.
#include "links/bridgeimport.h"
#include "links/tikeixml.h"
#include "model/design.h"

#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace links {

// Codes of the data-exchange chooser.
namespace DataExchangeChoice {
constexpr int16_t Closed = -1;
constexpr int16_t ReadTikei = 0;
constexpr int16_t SaveTikei = 1;
constexpr int16_t ImportStability = 2;
constexpr int16_t ExportCad = 3;
constexpr int16_t ImportCad = 4;
} // namespace DataExchangeChoice

// Points a line may bring in, and the valid coordinate range of an imported point.
constexpr int kImportMaxPoints = 400;
constexpr double kImportCoordinateLimit = 9999.999;
// Stratum layers the geology dialog and the layer tables hold.
constexpr int kImportMaxLayers = 20;

// The file dialogs of the common terrain file.
inline QString tikeiFileFilter() { return QStringLiteral("琉鷺共通地形データ(XML形式) (*.xml)|*.xml|"); }
inline QString tikeiOpenTitle() { return QStringLiteral("ファイルを開く"); }
inline QString tikeiSaveTitle() { return QStringLiteral("名前を付けてファイルを保存"); }

// The folder the file dialogs of the common terrain file open in: the folder of the project
// file, or the user's documents folder for a design not saved yet.
QString TikeiDialogFolder(const QString& projectPath);
// The kind of file a save of the common terrain file names in its notice.
inline QString tikeiFileKind() { return QStringLiteral("琉鷺共通地形XMLファイル"); }

// The rows handed to the geology dialog and its answer.
struct GeologyRows {
    int16_t count = 0;                       // rows with a name
    std::array<QString, kImportMaxLayers + 1> names;     // rows 1 to 20
    std::array<QString, kImportMaxLayers + 1> soilNames; // rows 1 to 20
    std::array<int16_t, kImportMaxLayers + 1> selected{}; // chosen soil code of each row (after OK)
    std::vector<int32_t> colors;             // colour of imported polygon r - 1
};

// What the section screen does for the command.
struct SectionHooks {
    BridgeApi* bridge = nullptr;
    // The chooser "データ互換" (DlgXML.ShowForm); returns a DataExchangeChoice code.
    std::function<int16_t()> showChooser;
    // Switches the strata table's edit notifications off (false) and on again (true).
    std::function<void(bool on)> setStrataNotifications;
    // Unchecks "マウス入力".
    std::function<void()> uncheckMouseInput;
    // The open or save dialog of the common terrain file; an empty text when cancelled.
    std::function<QString()> askOpenPath;
    std::function<QString()> askSavePath;
    // What the terrain-file writer needs beyond the design (stratum polygon outlines rebuilt
    // from the section, the soil colours).
    std::function<ConectXML::TikeiWriteInput()> tikeiWriteInput;
    // The CAD export dialog.
    std::function<void()> exportCad;
    // The screen's clearing operations: the clear of the terrain alone, the layout conditions
    // kept (before a terrain file or a CAD drawing is read); the layer tables reset; all lines
    // emptied.
    std::function<void()> clearTerrain;
    std::function<void()> resetTisouTable;
    std::function<void()> clearZahyouData;
    // After a common terrain file was read: sheet, strata table, view fitted to DrawRange,
    // redraw, the site texts shown in the main window.
    std::function<void()> showReadTikei;
    // After an import: first tab, sheet of the current line, view fitted to DrawRange.
    std::function<void()> showImported;
    // The strata recognition (nonMessage -1: no message); returns the inner point of each
    // recognised layer in layer order.
    std::function<std::vector<ZahyouPoint>(int16_t nonMessage)> recogniseStrata;
    // Makes the row after the last point of the current line the active cell.
    std::function<void()> moveSheetEnd;
    // Shows the coordinate pane instead of the result pane.
    std::function<void()> showCoordinatePane;
    // The geology dialog (frmVorarIDORead.ShowForm): -1 on OK with rows.selected filled.
    std::function<int16_t(GeologyRows& rows)> showGeologyDialog;
};

// The click of "データ互換".
void DataExchangeCommand(Design& d, const SectionHooks& hooks);
// The CAD-drawing import (chooser code 4).
void Import_CadData(Design& d, const SectionHooks& hooks);
// The stability-document import (chooser code 2).
void Import_TrelData(Design& d, const SectionHooks& hooks);

// ---- steps of the imports, open for the tests ----

// The first limit message of the import (an empty text when every line fits): `source` is
// "CADデータ" or "VorarIDOデータ".
QString ImportLimitMessage(const BridgeImport& imp, bool stabilityDocument);
// Copies the import into the cleared section store: valid points only, rounded to 0.001 m,
// a ground point repeating the previous buffer point dropped; lines 0, 3 to 22 and 1.
void TransferPoints(const BridgeImport& imp, Design& d);
// After a common terrain file replaced the section: each slope range of `before` (slots 0 to
// 9) whose two end points lie on the new ground line (both coordinates within 0.0005 m of a
// point of it) comes back with its settings and the numbers of those points in the new line,
// in its order from the first slot; the slots behind them keep what the clearing left. The
// working copy of slots 0 to 9 then equals the committed one, so the kept ranges are drawn
// and searched at once.
void KeepSlopeRanges(const NorimenRangeSet& before, const std::vector<ZahyouPoint>& groundBefore, Design& d);
// Smallest and largest X and Y over all section lines; false when the store holds no point.
bool SectionExtent(const Design& d, double& xmin, double& xmax, double& ymin, double& ymax);

} // namespace links
