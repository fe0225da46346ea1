#pragma once
// Picking the ends of a slope range on the ground line while the range dialog is open: a
// click on the section view takes the nearest ground point, a coordinate pair typed into the
// dialog's point sheet is matched to a ground point, and a pair of ends is checked (the same
// point is refused, an upper end below the lower end is swapped).
//
// The pick changes only the working copy of the ranges, the two pick flags and the dialog's
// point sheet (`EndSheet`, which the dialog mirrors into its spreadsheet).
#include "model/design.h"

#include <array>
#include <cstdint>
#include <optional>

namespace ranges {

// The part of the range dialog's point sheet that a pick reads and writes: rows 1 (upper end)
// and 2 (lower end) with X in column 1 and Y in column 2, the slope length of row 3, the
// active cell and the highlighted point row (the one the next pick sets).
struct EndSheet {
    std::array<std::array<std::optional<double>, 2>, 2> point{}; // [row - 1][column - 1]
    std::optional<double> length;
    int activeRow = 1;
    int activeCol = 1;
    int highlightRow = 1;

    std::optional<double>& cell(int row, int col) { return point[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1)]; }
    const std::optional<double>& cell(int row, int col) const { return point[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1)]; }
    void clearRow(int row) { cell(row, 1).reset(); cell(row, 2).reset(); }
    // The point row a pick sets: the active row when it is a point row, otherwise the
    // highlighted one (a pick while the gradient row is active still sets the end shown).
    int pickRow() const { return activeRow == 1 || activeRow == 2 ? activeRow : highlightRow; }
};

// The messages of the pick (information icon, application title).
QString MsgNotOnGround();   // "地表面座標にない座標が入力されました。もう一度入力して下さい。"
QString MsgEndsOverlap();   // "上端点と下端点は重なってはいけません。"
QString MsgEndsSwapped();   // "上端点と下端点を入替えます。"

// The ground point (0-based) nearest to (x, y), scanned from the last point down when
// slopeFlag is not 0 and from the first up otherwise; the first one met of equal distances
// wins. -1 when the ground line has no points.
int NearestGroundPoint(const Design& d, int16_t slopeFlag, double x, double y);
// The first ground point (0-based) in the same scan order whose X and Y, each made single
// precision, equal x and y; -1 when there is none.
int MatchGroundPoint(const Design& d, int16_t slopeFlag, float x, float y);

// A click on the section view at (x, y), world metres already cut to whole millimetres, for
// range `slot` (0 to 9): the nearest ground point becomes the end of the pick row, its
// coordinates go into that row, the pick flag is set and the cursor and highlight move to the
// other end row. Then the pair check.
void PickClick(Design& d, int16_t slopeFlag, int slot, EndSheet& sheet, double x, double y);
// A pair typed into point row `row` (1 or 2) of the sheet, in single precision: a matching
// ground point becomes that end (the cursor stays); otherwise the end is cleared, with the
// message when it had no point before, and the other cell of the row and the slope length
// are emptied. Then the pair check.
void PickTyped(Design& d, int16_t slopeFlag, int slot, EndSheet& sheet, int row, float x, float y);

// The pair check of range `slot` once both pick flags are set and both ends are: two ends at
// the same point are refused (the end of `row` is cleared with its cells and pick flag), an
// upper end lower than the lower end is swapped with its coordinates.
void CheckPickedPair(Design& d, int slot, EndSheet& sheet, int row);

} // namespace ranges
