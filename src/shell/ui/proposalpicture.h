#pragma once
// The drawing of a proposal for the comparison workbook: result `index` drawn as the section
// screen draws a chosen result (the case drawing, on a surface of its own with the screen's
// coordinate window, so it shows the same part of the section at the same scale) and
// returned as a picture with the shortest and longest anchor length of its rows. The
// per-tendon records of the search are kept out of the drawing's design run.
#include "results/hikakusheet.h"

#include <QSize>

#include <functional>

class Design;

namespace autodesignui {
class AutoDesignParts;
}

namespace shellui {

// The picture's size in pixels (it is placed at 220 × 220 points).
inline constexpr int kProposalPicturePixels = 1100;

// Draws result `index` (from 0) of the master list on a surface of its own. A null picture
// when there is no section screen or the index names no result.
hikaku::ProposalDrawing DrawProposalPicture(Design& d, autodesignui::AutoDesignParts* screen, int index,
                                            QSize size = QSize(kProposalPicturePixels, kProposalPicturePixels));

// The provider for the comparison window: the section screen is looked up at each drawing.
hikaku::ProposalPicture ProposalPictureOf(Design& d, std::function<autodesignui::AutoDesignParts*()> screen);

} // namespace shellui
