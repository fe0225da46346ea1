#pragma once
// The section screen's exchange with other programs and its lines with arcs:
// - "データ互換": the chooser and its commands (common terrain file read and save, the
//   imports of a stability document and of a CAD drawing through the bridge library with the
//   strata settings dialog), connected to the screen's operations;
// - the slip surface and the anchorage ground of the section view drawn with the arcs that
//   the bridge library fits to their shape codes.
#include "links/sectionimport.h"
#include "links/trelinbridge.h"
#include "links/trelinlink.h"
#include "geometry/viewtransform.h"

#include <functional>

namespace draw {
class DrawSurface;
}

class Design;

namespace sectionview {
class SectionView;
}

namespace sectionui {

class coordinate_INPUT;

// The slip surface (line 1) or the anchorage ground (line 2) of the design drawn with its
// arcs: its points and shape codes go into the line's transfer buffers, the library turns
// them into draw points (the line's segment list) and the line is drawn from those in the
// view's transform at `scale`. Without the library the line is drawn as straight pieces (the
// strata recognition reports a missing library; a redraw does not).
void DrawArcLine(Design& d, draw::DrawSurface& s, const DrawViewRecord& view, int line, double scale,
                 links::TrelBuffers& buf);

// What the data-exchange command does on the screen: the chooser beside the screen, the file
// dialogs, the screen's clearing, refilling and recognition, the strata settings dialog.
// `fitView` fits the section view to the display record. `bridge` is the library the imports
// use.
links::SectionHooks MakeImportHooks(coordinate_INPUT& screen, Design& d, links::BridgeApi& bridge,
                                    std::function<void()> fitView);

// The transfer buffers of the slip surface and anchorage ground that the screen's view fills
// when it draws them with their arcs (null before AttachImportHooks).
links::TrelBuffers* LineBuffers(coordinate_INPUT& screen);

// Connects the screen's "データ互換" and the view's lines with arcs. The screen owns what
// this makes.
void AttachImportHooks(coordinate_INPUT& screen, Design& d, sectionview::SectionView& view,
                       std::function<void()> fitView);

} // namespace sectionui
