#pragma once
// The section view as the section screen sets up its own when it opens, for the screen and for
// every drawing of the section on a surface of its own (the comparison workbook's pictures):
// fitted to the design's display record, the slip surface and the anchorage ground drawn with
// their arcs through the bridge library, the slope ranges drawn over the section, which also
// measure the direction of the slip surface; and the scaffold switch as the screen sets it.
#include "geometry/viewtransform.h"
#include "links/trelinlink.h"
#include "model/displayhook.h"
#include "platform/drawsurface.h"

#include <cstdint>

class Design;

namespace sectionview {

class SectionView;

// The slip surface (line 1) or the anchorage ground (line 2) of the design drawn with its
// arcs: its points and shape codes go into the line's transfer buffers, the library turns
// them into draw points (the line's segment list) and the line is drawn from those in the
// view's transform at `scale`. Without the library, and for any other line, the line is drawn
// as straight pieces.
void DrawArcLine(const Design& d, draw::DrawSurface& s, const DrawViewRecord& view, int line, double scale,
                 links::TrelBuffers& buf);

// Sets `view` up on the design: fitted to the display record `DrawRange` (transform, view box,
// coordinate window and text size of its surface; the record normalised), its lines with arcs
// drawn through `lineBuffers`, the slope ranges drawn at the end of every whole redraw, which
// sets `slopeFlag` (the caller's display value) to the direction of the slip surface they measure (1: it
// descends toward +X). The view's hooks read the design as a const one. The view, the buffers
// and the flag must outlive the view's hooks.
void SetUpSectionView(Design& d, SectionView& view, links::TrelBuffers& lineBuffers,
                      DisplayValue<int16_t>& slopeFlag);

// The scaffold switch "足場の描画を行う" as the screen sets it when it opens: -1 (on) when the
// design's cost settings include scaffolding, else 0.
int16_t ScaffoldSwitchOnOpening(const Design& d);

} // namespace sectionview

