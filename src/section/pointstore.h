#pragma once
// The editing operations of the section point store: a finished cell entry, a paste of rows,
// a point appended at the end, the insertion and deletion of points, and the duplicate check.
//
// Invariants every operation keeps: a line's points are contiguous from index 0 and never
// more than kMaxLinePoints; a shape code moves with its point; inserting or deleting a ground
// point keeps the end indexes of the working and of the committed slope ranges on the same
// physical points, each copy shifted from its own value, and a range whose two ends meet is
// cleared. Rows count from 1 (row r shows point r - 1).
#include "model/commands.h"
#include "section/zahyoucodes.h"

#include <cstdint>
#include <optional>
#include <vector>

class Design;

namespace section {

enum class EntryResult {
    Stored,  // the point is in the store
    Ignored, // nothing to store (a value missing, or a row outside the line)
    Gap,     // refused: the row lies more than one row past the line's last point
    Full,    // refused: the line already holds kMaxLinePoints points
};

// The message shown when a point is refused because its line is full.
QString FullLineMessage();

// A value as a number cell with three decimals shows it (the store receives the shown value).
double CellValue(double value);

// A finished cell entry of row `row` on line `line`, both values present. Sets the point,
// extends the line when the row is its next row, and gives a new point on line 1 or 2 shape
// code 0 (also an existing point when `resetShape`: its shape cell was empty).
EntryResult StoreZahyouEntry(Design& d, int16_t line, int row, double x, double y, bool resetShape = false);

// One pasted row: its row number and the values its X and Y cells hold afterwards.
struct PastedRow {
    int row = 0;
    std::optional<double> x;
    std::optional<double> y;
};
struct PasteResult {
    int stored = 0;
    int firstRefusedRow = 0; // 0 when none was refused
    EntryResult refusal = EntryResult::Stored;
};
// The rows of a paste, taken in row order by the cell-entry rule. A row with an empty cell is
// not stored; a row that would leave a gap before it (more than one row past the line's end
// at that moment) is refused with every row after it, so that the line never holds a point
// that nobody entered.
PasteResult PasteZahyouRows(Design& d, int16_t line, std::vector<PastedRow> rows);
// The note under the sheet when row `row` of the line holds both values but the line's next
// row (count + 1) is still empty: the row waits in the sheet as typed and follows into the line
// once the rows before it hold their points.
QString WaitingRowNote(const Design& d, int16_t line, int row);
// A row typed into a coordinate sheet past the points of its line and not taken into it: a row
// waiting for the rows before it, or a row with one of its two values.
struct UntakenRow {
    int16_t line = 0;
    int row = 0;
    bool hasX = false;
    bool hasY = false;
};
// The rows, one a line: the line's name, the row and why it is not in the line (the first
// ten; the rest counted).
QString UntakenRowsList(const Design& d, const std::vector<UntakenRow>& rows);
// The question before a road that leaves the rows out (the screen's closing, a save, the
// program's end): はい goes on without them.
QString UntakenRowsQuestion(const Design& d, commands::TypedRowsRoad road, const std::vector<UntakenRow>& rows);
// Why rows went without a question: the screen closed by the program (a hand-over), loaded
// afresh, or a terrain file read in place of the section.
enum class RowsDropped { Closed, Reloaded, FileRead };
// What is told when the rows went with a road that could not ask.
QString UntakenRowsDroppedMessage(const Design& d, const std::vector<UntakenRow>& rows, RowsDropped why);
// What is told when typed rows that the line's points pushed down would fall past the sheet's
// last row.
QString UntakenRowsPastSheetMessage(const Design& d, const std::vector<UntakenRow>& rows);
// The note after rows that waited in the sheet went into the line (the gap before them closed).
QString RowsTakenNote(int16_t line, const std::vector<int>& rows);
// The message after a paste whose rows were refused from `firstRefusedRow` on.
QString PasteRefusedMessage(const PasteResult& result);

// What is wrong with point `row` (from 1) of the ground line or a stratum line: its distance X
// is smaller than that of the point before it, or larger than that of the point after it (the
// line goes back). The message names the line, the row and both distances and says the rule;
// empty when the point is in order, and for the other lines. The point stays as entered.
QString XOrderMessage(const Design& d, int16_t line, int row);
// The first row (from 2) of the ground line or a stratum line whose point goes back behind the
// point before it; 0 when none does (and for the other lines).
int FirstXOrderFault(const Design& d, int16_t line);

// True for a stratum line of three points or more whose last point is its first (a closed
// line: the ground it encloses is a layer of its own).
bool ClosedStratumLine(const Design& d, int16_t line);
// What the sheet tells about the ground line or a stratum line after an entry in row `row`
// (0: about the line as a whole): a closed stratum line is told what it makes (the enclosed
// ground a layer of its own), else the point of that row that goes back (XOrderMessage), else
// the line's first point that goes back; empty when there is nothing to tell.
QString LineEntryNote(const Design& d, int16_t line, int row);

// A point added after the last point of the line (mouse entry, imports): Full when the line
// holds kMaxLinePoints points already. A point on line 1 or 2 gets shape code 0.
EntryResult AppendZahyouPoint(Design& d, int16_t line, double x, double y);

// Inserts a point before the point of row `row`: the mean of its neighbours (half of the
// following point for row 1), unrounded; shape code 0 for the new point and for the point
// that stood at the row. Ignored on an empty line or for a row past the last point; Full when
// the line holds kMaxLinePoints points.
EntryResult InsertZahyouPoint(Design& d, int16_t line, int row);

// Deletes the point of row `row` (1 to count); the freed slot at the end becomes (0, 0).
// Ignored outside.
EntryResult DeleteZahyouPoint(Design& d, int16_t line, int row);

// Deletes `times` points at row `row` (each time the next point moves into that row);
// deletions past the end do nothing. Returns the number deleted.
int DeleteZahyouRows(Design& d, int16_t line, int row, int times);

// -1 when no two consecutive points of the line are exactly equal; otherwise shows
// "<n>番目の点が重複しています。" for the first such pair (n = index of the second + 1) and
// returns 0.
int16_t CheckZahyouDuplicate(const Design& d, int16_t line);
// The number of the second point of the first duplicate pair, 0 when there is none.
int FirstDuplicatePoint(const Design& d, int16_t line);

// The end-index rules of one slope-range slot, applied to one copy from its own values.
void ShiftRangeOnInsert(int16_t& top, int16_t& bottom, int row);
void ShiftRangeOnDelete(int16_t& top, int16_t& bottom, int row, int countBefore);

} // namespace section
