#pragma once
// The data-exchange command of the section screen ("データ互換") and its two imports through
// the bridge library. The functions take the design and the screen's operations as hooks, so
// that they run and are tested without the screen; the section screen connects its button to
// DataExchangeCommand.
//
// Every import is read whole into a temporary object first; the user is asked, and the
// section is changed, only when the source was read completely and passes the limits. The
// common terrain file and the CAD drawing replace only what their file gives (ImportParts):
// a line the file does not give, the site texts it leaves empty, the slope ranges still on the
// ground, the settings of the others (whose ends alone go) and the layout conditions stay as
// they were, and the question names them.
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
// The name the save dialog of the common terrain file proposes: the project's name with
// ".xml" (as the CAD drawing's dialog proposes it with ".dxf"); empty for a design not saved yet.
QString ProposedTikeiFileName(const QString& projectPath);
// The kind of file a save of the common terrain file names in its notice.
inline QString tikeiFileKind() { return QStringLiteral("琉鷺共通地形XMLファイル"); }

// The parts of the design an import replaces: those its file gives.
struct ImportParts {
    bool ground = false;   // 地表面 (line 0)
    bool slide = false;    // すべり面 (line 1) with its shape codes
    bool teityaku = false; // 定着地盤 (line 2) with its shape codes
    bool strata = false;   // 地層線 (lines 3 to 22, as a whole)
    bool layers = false;   // 地質 (soil, name and colour of every layer) taken from the file
    bool layersCleared = false; // 地質 emptied: the stratum lines it described are replaced
    bool siteName = false; // 地区名
    bool lineName = false; // 測線名
    bool note = false;     // 備考
    // True when a line or the layer table is replaced: the results of the search, made on
    // the section before, then go.
    bool section() const { return ground || slide || teityaku || strata || layers || layersCleared; }
};

// What a common terrain file replaces (ConectXML::TikeiFileData::gives…).
ImportParts TikeiImportParts(const ConectXML::TikeiFileData& data);
// What a CAD drawing replaces: each of the ground, the slip surface and the stratum lines (as a
// whole) that brings a point the section can take; the layer table goes with the stratum
// lines. The drawing gives no anchorage ground and no site texts.
ImportParts CadImportParts(const BridgeImport& imp);

// Where an import's display range comes from.
enum class ImportRange { FromFile, FittedToSection };

// The question before an import: "置き換えるもの" (what the file gives, and the display range),
// "消去するもの" (the results of the search when lines are replaced, the ends of the slope ranges
// SlopeRangesOnGround drops against the new ground `newGround`, the single circle of a replaced
// slip surface, the layer table of replaced stratum lines) and "そのまま残るもの" (every other
// line, site text, slope range, the settings of the ranges whose ends go, and the layout
// conditions), each named; the slope ranges by their numbers.
QString ImportQuestion(const Design& d, const ImportParts& parts, const std::vector<ZahyouPoint>& newGround,
                       ImportRange range);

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
    // The screen's clearing operations: the result pane and the results of the search
    // emptied (before a terrain file or a CAD drawing replaces lines they were made on); the
    // layer tables reset; all lines emptied.
    std::function<void()> clearResults;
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
    // Records the layers of the lines a common terrain file gave, recognised at `bottom`, with
    // no message (strata::RecordLayers); the layers the file wrote are then placed on them.
    std::function<void(Design& d, double bottom)> recordLayers;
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
// The same for the parts given alone: each line given replaces the old one whole (its points,
// the slots behind them, its shape codes); stratum lines given replace lines 3 to 22 and empty
// the layer table. Lines not given stay as they are.
void TransferPoints(const BridgeImport& imp, const ImportParts& parts, Design& d);
// The ground line of the import as TransferPoints stores it.
std::vector<ZahyouPoint> ImportedGround(const BridgeImport& imp);

// The slope ranges 1 to 10 of `ranges` against a new ground line. A range with an end is kept
// when each of its ends (a point of `groundBefore`) lies on `ground` (both coordinates within
// 0.0005 m of a point of it): it then names those points of `ground`. Of any other range with an
// end both ends are cleared and every other setting (memo, 連続線, the layout rule, the
// restriction and its fixed length, the exclusions, the most rows) stays in its slot, for the
// engineer to pick its ends again. No range changes its slot. Slots from 0.
constexpr int kSlopeRangeCount = 10;
struct SlopeRangeOutcome {
    std::vector<size_t> kept;    // slots whose ends lie on the new ground
    std::vector<size_t> dropped; // slots whose ends are cleared
    NorimenRangeSet ranges;      // the ranges after the import
};
SlopeRangeOutcome SlopeRangesOnGround(const NorimenRangeSet& ranges, const std::vector<ZahyouPoint>& groundBefore,
                                      const std::vector<ZahyouPoint>& ground);
// After an import replaced the ground line: slots 0 to 9 become the ranges SlopeRangesOnGround
// gives, slot 10 has no ends. The working copy of slots 0 to 9 then equals the committed one,
// so the kept ranges are drawn and searched at once.
void KeepSlopeRanges(const NorimenRangeSet& before, const std::vector<ZahyouPoint>& groundBefore, Design& d);
// Smallest and largest X and Y over all section lines; false when the store holds no point.
bool SectionExtent(const Design& d, double& xmin, double& xmax, double& ymin, double& ymax);

} // namespace links
