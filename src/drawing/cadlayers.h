#pragma once
// CAD output mode and layers of the section drawings.
//
// The drawing routines serve two devices: the drawing surface on screen and, while a CAD
// export builds its drawing (the design's CadOutMode = -1), the CAD control. Geometry of
// layer n reaches the CAD control, and annotations of layer n are queued, only in that mode
// and only when the export flag of layer n is 1. Every exported drawing has the same sixteen
// layers.
#include "drawing/cadnotes.h"

#include <QString>

#include <array>
#include <cstdint>

class Design;

namespace drawing {

constexpr int kCadLayerCount = 16;

// Layer numbers used by the drawings.
namespace CadLayerNo {
constexpr int16_t Tikeisen = 0;
constexpr int16_t Tisousen = 1;
constexpr int16_t Suberimen = 2;
constexpr int16_t Teityakujiban = 3;
constexpr int16_t Tisoumei = 4;
constexpr int16_t Kouzoubutsu = 5;     // anchors, reaction bodies, structures
constexpr int16_t KouzoubutsuText = 6; // their dimensions, texts and leaders (queued)
constexpr int16_t Asiba = 7;
constexpr int16_t AsibaText = 8;
constexpr int16_t Norimen = 9;
constexpr int16_t Grid = 10;
constexpr int16_t Title = 11;
constexpr int16_t Pr = 12;
constexpr int16_t TisouTable = 13;
constexpr int16_t DLLine = 14;
constexpr int16_t Paper = 15;
} // namespace CadLayerNo

// CAD line types of the polylines.
namespace CadLineType {
constexpr int16_t Continuous = -1;
constexpr int16_t Dashed = 4;
} // namespace CadLineType

// One layer of the exported drawing. `colorFromFrameStyle`: the colour is the style number
// that the export made for "枠線" (the sheet frame), not a fixed number.
struct CadLayerDef {
    int16_t no = 0;
    QString name;      // Japanese name
    QString romanName;
    int16_t color = 0;
    int16_t lineType = CadLineType::Continuous;
    bool colorFromFrameStyle = false;
};

// The sixteen layers by number.
const std::array<CadLayerDef, kCadLayerCount>& CadLayerTable();
// The order in which an export defines the layers.
constexpr std::array<int16_t, kCadLayerCount> kCadLayerDefineOrder = {0, 1, 2, 3, 4, 9, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15};
// The export flags a CAD export dialog starts with: 1 for every layer but 9, 10 and 13.
std::array<int16_t, kCadLayerCount> DefaultCadLayerFlags();

// The state of the CAD output besides the mode: the export flag of every layer and the four
// annotation queues. One lives with the program; the export refreshes the flags and renews
// the queues at the start of every build.
struct CadExportState {
    std::array<int16_t, kCadLayerCount> CadLayerFlags{};
    CadNoteLists notes;
    // The flag of `layer`; 0 for a number outside the table.
    int16_t flag(int layer) const;
};

// True while a CAD export builds its drawing.
bool CadModeOn(const Design& d);
// True when geometry or annotations of `layer` go to the CAD output now: CAD mode on and the
// layer's flag 1.
bool CadLayerOut(const Design& d, const CadExportState& state, int layer);

} // namespace drawing
