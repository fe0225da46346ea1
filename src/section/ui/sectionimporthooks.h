#pragma once
// The section screen's exchange with other programs, "データ互換": the chooser and its
// commands (common terrain file read and save, the imports of a stability document and of a
// CAD drawing through the bridge library with the strata settings dialog), connected to the
// screen's operations; and the transfer buffers through which the screen's view draws the slip
// surface and the anchorage ground with their arcs (section/viewsetup.h).
#include "geometry/viewtransform.h"
#include "links/sectionimport.h"
#include "links/trelinbridge.h"
#include "links/trelinlink.h"
#include "section/viewsetup.h"

#include <functional>

namespace draw {
class DrawSurface;
}

class Design;

namespace sectionui {

class coordinate_INPUT;

// The slip surface or the anchorage ground drawn with its arcs (the section view's own).
using sectionview::DrawArcLine;

// What the data-exchange command does on the screen: the chooser beside the screen, the file
// dialogs, the screen's clearing, refilling and recognition, the strata settings dialog.
// `fitView` fits the section view to the display record. `bridge` is the library the imports
// use.
links::SectionHooks MakeImportHooks(coordinate_INPUT& screen, Design& d, links::BridgeApi& bridge,
                                    std::function<void()> fitView);

// What the common terrain file is written from: the engineer's lines as typed and the polygons a
// reader of the file numbers on them, each with the soil of the ground it holds, closed at the
// view's lower edge or, where only that holds the soils, at the recognition's edge, with the
// question or the refusal to show before writing (strata::PlanTikeiLayers).
ConectXML::TikeiWriteInput TikeiWriteInputOf(const Design& d);

// The transfer buffers of the slip surface and anchorage ground that the screen's view fills
// when it draws them with their arcs (null before AttachImportHooks).
links::TrelBuffers* LineBuffers(coordinate_INPUT& screen);

// Connects the screen's "データ互換" and returns the transfer buffers that the view's lines
// with arcs are drawn through. The screen owns what this makes.
links::TrelBuffers& AttachImportHooks(coordinate_INPUT& screen, Design& d, std::function<void()> fitView);

} // namespace sectionui
