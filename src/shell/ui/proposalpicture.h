#pragma once
// The picture of a proposal for the comparison workbook: result `index` drawn from the design as
// the section screen draws a chosen result (autodesign::DrawResultOnOwnSurface: the view on the
// design's display record, the screen's set-up of a case drawing), on a surface of its own,
// rendered by the drawing surface's painter and returned as a PNG picture with the shortest and
// longest anchor length of its rows. The section screen need not be open.
#include "results/hikakusheet.h"

#include <QImage>
#include <QSize>

class Design;

namespace draw {
class DrawSurface;
}

namespace shellui {

// The picture's size in pixels (it is placed at 220 × 220 points).
inline constexpr int kProposalPicturePixels = 1100;

// Draws result `index` (from 0) of the master list. A null picture when the index names no
// result or the section cannot be drawn (no extent of the display record, no case drawn).
hikaku::ProposalDrawing DrawProposalPicture(Design& d, int index,
                                            QSize size = QSize(kProposalPicturePixels, kProposalPicturePixels));

// The provider for the comparison window.
hikaku::ProposalPicture ProposalPictureOf(Design& d);

// The largest the brief report prints its section picture, in millimetres: the form's picture
// field (IMAGE of 簡易報告書1, 168 × 111 mm) shows the square picture at its height; the Word
// report places it at 92 × 102 mm.
inline constexpr double kSurfacePictureMillimetres = 111.0;
// The picture's side in pixels: that size at 300 dpi (1311), so that the picture holds no more
// than the page prints (a picture of 1800 pixels was 1.9 times the memory for the same page).
inline constexpr int kSurfacePicturePixels = static_cast<int>(kSurfacePictureMillimetres / 25.4 * 300.0 + 0.5);

// The section drawing of `surface` as a square picture of 300 dpi, kSurfacePicturePixels on
// each side, in memory (the brief report's picture: the preview, the print and the PDF draw it
// as it is, the Word report has it written as PNG); in the format a PNG of it reads back as, so
// that every output shows the same pixels. A null picture when it could not be drawn. Its
// memory is its own, freed when the last copy of it goes.
QImage SurfacePicture(const draw::DrawSurface& surface);

} // namespace shellui
