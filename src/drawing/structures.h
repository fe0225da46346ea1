#pragma once
// The reaction body or structure that runs along the slope face under the anchor rows of each
// slope range. The row of points where a range's anchors meet the face is lengthened at both
// ends along the ground by the body's overhang; frames (kinds 1, 2, 5) are drawn as a band of
// their section height over the face, raised by the back-fill course when there is one. The
// other kinds are drawn at every head (headbody.h); for them the outline only places the
// leader that names the body in a CAD export.
#include "drawing/drawprims.h"

#include <QString>

#include <array>
#include <vector>

namespace drawing {

// Number of slope-range slots (ranges 1 to 10 in slots 0 to 9; slot 10 unused).
constexpr int kRangeSlots = 11;

// What the structure drawing reads of the case besides the design.
struct StructureInputs {
    // Per range, the points where its rows meet the face (world m), from the range's lower
    // end toward its upper end. Lengthened in place.
    std::array<std::vector<PointXY>, kRangeSlots>* KouzoubutsuList = nullptr;
    // The reaction-body group records of the case.
    const std::array<HanGroupSizes, kRangeSlots>* HanGroups = nullptr;
    // The product name of the reaction-body design (without brackets).
    QString HanryokuName;
};

// "RC" + width × 10 and thickness / 10, each at least two digits: 1.2 m, 250 mm → RC1225.
QString GetRCCode(float thickness, float width);
// "BP" + size × 100 and thickness × 1000, each at least two digits: 0.3 m, 0.025 m → BP3025.
QString GetBPCode(float thickness, float size);

// Draws the bodies of ranges 1 to 10. A continuous range whose end row lies on no ground
// segment of the range (for example exactly on a ground vertex) ends the drawing there: that
// range and the later ones are left out. A range whose ends are not on the ground line is
// skipped.
void Draw_Kouzoubutsu(CaseCanvas& c, StructureInputs& in);

} // namespace drawing
