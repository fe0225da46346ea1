#pragma once
// The automatic design of the section screen joined to the layers above the section: the
// layout search runs on the screen (its pane, its progress bar, its view, "中断"), and a
// chosen result is drawn on the screen's view with its boxes and grids.
class Design;

namespace sectionui {
class AutoDesignParts;
class coordinate_INPUT;
} // namespace sectionui

namespace shellui {

// Fills the search and case-drawing hooks of the screen's flow.
void JoinSearchAndDrawing(sectionui::coordinate_INPUT& screen, sectionui::AutoDesignParts& parts, Design& d);

} // namespace shellui
