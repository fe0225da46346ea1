#pragma once
// The parts of the section screen that live beside it: the section view in the screen's
// drawing area, the slope-range dialog that picks its range ends on that view, and the strata
// recognition's drawing on it. The
// screen's hooks call them; the view's link calls the screen back.
class Design;

namespace section {
class BridgeStrataPolygons;
}

namespace sectionui {

class coordinate_INPUT;

// Builds the parts for `screen` and connects them. The screen owns them (the view widget,
// the range dialog and its host, the strata canvas) and they end with it. `strata`, the
// screen's polygons from the bridge library, gets the view's transform (may be null).
void AttachSectionParts(coordinate_INPUT& screen, Design& d, section::BridgeStrataPolygons* strata);

} // namespace sectionui
