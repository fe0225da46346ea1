#pragma once
// The parts of the section screen that live beside it: the section view in the screen's
// drawing area and the slope-range dialog that picks its range ends on that view. The
// screen's hooks call them; the view's link calls the screen back.
class Design;

namespace sectionui {

class coordinate_INPUT;

// Builds the parts for `screen` and connects them. The screen owns them (the view widget,
// the range dialog and its host) and they end with it.
void AttachSectionParts(coordinate_INPUT& screen, Design& d);

} // namespace sectionui
