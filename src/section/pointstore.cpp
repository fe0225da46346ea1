/*
 * Keeps the points of a section's lines in the design's coordinate table and words the Japanese
 * notes and questions about them. Cell entries, pasted rows and appended points meet in
 * StoreZahyouEntry, which lets a line grow by one row at a time. Insertion and deletion shift the
 * points together with their shape codes and, on the ground line, both copies of the slope ranges.
 * The text functions read the design's current counts, so they must be called while those counts
 * still describe the situation to be told.
 */
#include "section/pointstore.h"

#include "model/design.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "strata/continuations.h"
#include "strata/layercarry.h"
#include "strata/layerpoints.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace section {

namespace {

// Gives a reference, so an assignment to it changes the design's own count. Callers pass the line
// through storeEditable first.
int16_t& countOf(Design& d, int16_t line) { return d.ZahyouCount.at(static_cast<size_t>(line)); }

// Null tells the caller that the line keeps no shape codes, so each use tests the pointer before
// writing.
int16_t* storeShapeCodes(Design& d, int16_t line)
{
    if (line == SectionLine::Slip)
        return d.SuberiKeijyou.data();
    if (line == SectionLine::Anchorage)
        return d.TeityakuKeijyou.data();
    return nullptr;
}

bool storeEditable(int16_t line) { return line >= SectionLine::Ground && line <= SectionLine::LastStratum; }

} // namespace

QString FullLineMessage()
{
    return QStringLiteral("1本の線に入力できる座標は") + QString::number(kMaxLinePoints)
           + QStringLiteral("点までです。これ以上追加できません。");
}

// The value goes through its displayed text and back, so the number kept is the number seen:
// 1.23456 becomes 1.235.
double CellValue(double value) { return vb::Val(vb::Format(value, QStringLiteral("0.000"))); }

EntryResult StoreZahyouEntry(Design& d, int16_t line, int row, double x, double y, bool resetShape)
{
    // The line is checked before countOf uses it as an index.
    if (!storeEditable(line) || row < 1)
        return EntryResult::Ignored;
    int16_t& count = countOf(d, line);
    // Capacity is tested before the gap, so a row past the limit answers Full even on an empty
    // line.
    if (row > kMaxLinePoints)
        return EntryResult::Full;
    // With 4 points, row 5 is the next free row and is accepted, while row 6 would leave row 5
    // without a point.
    if (row > count + 1)
        return EntryResult::Gap;
    const int p = row - 1;
    d.ZahyouXY.at(line, p) = {x, y};
    // Decided before the count changes, because the shape code below still needs to know whether
    // the point is new.
    const bool appended = row > count;
    if (appended)
        count = static_cast<int16_t>(row);
    // Overwriting an existing point keeps its shape code unless resetShape asks otherwise.
    if (int16_t* codes = storeShapeCodes(d, line); codes && (appended || resetShape))
        codes[p] = 0;
    return EntryResult::Stored;
}

PasteResult PasteZahyouRows(Design& d, int16_t line, std::vector<PastedRow> rows)
{
    // Ascending order lets rows given as 3, 1, 2 extend the line one by one. The sort is stable,
    // so of two entries for one row the later one given is stored last and stays.
    std::stable_sort(rows.begin(), rows.end(), [](const PastedRow& a, const PastedRow& b) { return a.row < b.row; });
    PasteResult out;
    for (const PastedRow& r : rows) {
        // A half-filled row is passed over without ending the paste, but it may leave a gap. On a
        // line of 2 points, rows 3, 4 (no Y) and 5 store row 3, skip row 4 and refuse row 5, since
        // the count is then 3.
        if (!r.x || !r.y)
            continue;
        const EntryResult e = StoreZahyouEntry(d, line, r.row, *r.x, *r.y);
        if (e == EntryResult::Stored) {
            ++out.stored;
        } else if (e == EntryResult::Gap || e == EntryResult::Full) {
            // The rows are sorted, so those after the first refused one could not be taken either.
            // An Ignored row neither counts nor stops the loop.
            out.firstRefusedRow = r.row;
            out.refusal = e;
            break;
        }
    }
    return out;
}

QString WaitingRowNote(const Design& d, int16_t line, int row)
{
    // The first row without a point. The line is used as an index unchecked, so the caller must
    // pass a valid one.
    const int next = d.ZahyouCount[static_cast<size_t>(line)] + 1;
    return LineLabel(line)
           + QStringLiteral("の%1行目の座標は、%2行目に座標がないため、まだ取り込んでいません。%2行目から順に入力すると取り込みます。")
                 .arg(row)
                 .arg(next);
}

QString UntakenRowsList(const Design& d, const std::vector<UntakenRow>& rows)
{
    // Keeps the message box to a readable length; the remaining rows appear only as a number at
    // the end.
    constexpr size_t kListed = 10;
    QString out;
    for (size_t i = 0; i < rows.size() && i < kListed; ++i) {
        const UntakenRow& r = rows[i];
        QString why;
        // X is looked at first, so a row lacking both values is reported for its X. A row with
        // both values can only be waiting for the line's next free row, count + 1.
        if (!r.hasX)
            why = QStringLiteral("距離 X がありません");
        else if (!r.hasY)
            why = QStringLiteral("標高 Y がありません");
        else
            why = QStringLiteral("%1行目に座標がありません").arg(d.ZahyouCount[static_cast<size_t>(r.line)] + 1);
        if (!out.isEmpty())
            out += QLatin1Char('\n');
        out += QStringLiteral("　") + LineLabel(r.line) + QStringLiteral(" %1行目（").arg(r.row) + why
               + QStringLiteral("）");
    }
    // With 13 rows, ten are listed and this line counts the other 3.
    if (rows.size() > kListed)
        out += QLatin1Char('\n') + QStringLiteral("　ほか%1行").arg(rows.size() - kListed);
    return out;
}

QString UntakenRowsQuestion(const Design& d, commands::TypedRowsRoad road, const std::vector<UntakenRow>& rows)
{
    const QString list = UntakenRowsList(d, rows);
    switch (road) {
    // Only the text for saving leaves out that the points are lost; the texts for ending and
    // closing say so.
    case commands::TypedRowsRoad::Save:
        return QStringLiteral("次の座標は、まだ線に取り込んでいないため保存されません。\n") + list
               + QStringLiteral("\n取り込まずに保存してもよろしいですか？");
    case commands::TypedRowsRoad::End:
        return QStringLiteral("次の座標は、まだ線に取り込んでいません。\n") + list
               + QStringLiteral("\n取り込まずに終了すると、これらの座標は失われます。終了してもよろしいですか？");
    // Close leaves the switch for the return below, which also serves as the answer for a value
    // not listed.
    case commands::TypedRowsRoad::Close: break;
    }
    return QStringLiteral("次の座標は、まだ線に取り込んでいません。\n") + list
           + QStringLiteral("\n取り込まずに閉じると、これらの座標は失われます。閉じてもよろしいですか？");
}

QString UntakenRowsDroppedMessage(const Design& d, const std::vector<UntakenRow>& rows, RowsDropped why)
{
    // The text for Closed is the starting value; the two other reasons replace it.
    QString because = QStringLiteral("画面を閉じたため");
    if (why == RowsDropped::Reloaded)
        because = QStringLiteral("画面を読み込み直したため");
    else if (why == RowsDropped::FileRead)
        because = QStringLiteral("ファイルの地形データに置き換えたため");
    return QStringLiteral("まだ線に取り込んでいなかった次の座標は、") + because
           + QStringLiteral("消えました。必要なときは入力し直して下さい。\n") + UntakenRowsList(d, rows);
}

QString UntakenRowsPastSheetMessage(const Design& d, const std::vector<UntakenRow>& rows)
{
    return QStringLiteral("線の点が増えて、まだ線に取り込んでいなかった次の座標が表の最後の行（%1行目）より後になるため、消えました。必要なときは入力し直して下さい。\n")
               .arg(kMaxLinePoints)
           + UntakenRowsList(d, rows);
}

QString RowsTakenNote(int16_t line, const std::vector<int>& rows)
{
    if (rows.empty())
        return {};
    QString which = QStringLiteral("%1行目").arg(rows.front());
    // Only the first and last rows are shown, so the rows must come ascending and without holes:
    // 4, 5, 6 reads as 4～6.
    if (rows.size() > 1)
        which = QStringLiteral("%1～%2行目").arg(rows.front()).arg(rows.back());
    return LineLabel(line) + QStringLiteral("の") + which
           + QStringLiteral("の座標は、前の行に座標が入ったため、線に取り込みました。");
}

QString PasteRefusedMessage(const PasteResult& result)
{
    if (result.firstRefusedRow == 0)
        return {};
    // A full line is told its limit; what remains is a gap, told by the row where the refusal
    // began.
    if (result.refusal == EntryResult::Full)
        return FullLineMessage();
    return QString::number(result.firstRefusedRow)
           + QStringLiteral("行目の前に座標のない行があるため、") + QString::number(result.firstRefusedRow)
           + QStringLiteral("行目から後の座標は取り込みませんでした。");
}

QString XOrderMessage(const Design& d, int16_t line, int row)
{
    // The left-to-right rule holds for the ground and the strata only, so other lines get the
    // empty text.
    if (line != SectionLine::Ground && (line < SectionLine::FirstStratum || line > SectionLine::LastStratum))
        return {};
    // The count is held within the table's size, so the reads below stay inside the table.
    const int n = std::clamp<int>(d.ZahyouCount[static_cast<size_t>(line)], 0, ZahyouTable::kPoints);
    if (row < 1 || row > n)
        return {};
    const auto x = [&d, line](int r) { return d.ZahyouXY.at(line, r - 1).X; };
    const auto text = [](double v) { return vb::Format(v, QStringLiteral("0.000")); };
    QString fault;
    // Equal distances pass, so a vertical step is allowed. With X of 0, 5, 3, row 3 is told that 3
    // is smaller than the 5 before it, and row 2 that 5 is larger than the 3 after it. A point
    // wrong on both sides is told about the one before.
    if (row > 1 && x(row) < x(row - 1))
        fault = QStringLiteral("%1行目の距離 X %2 が前の点（%3行目）の %4 より小さくなっています。")
                    .arg(row)
                    .arg(text(x(row)), QString::number(row - 1), text(x(row - 1)));
    else if (row < n && x(row) > x(row + 1))
        fault = QStringLiteral("%1行目の距離 X %2 が次の点（%3行目）の %4 より大きくなっています。")
                    .arg(row)
                    .arg(text(x(row)), QString::number(row + 1), text(x(row + 1)));
    if (fault.isEmpty())
        return {};
    return LineLabel(line) + QStringLiteral("の") + fault + QLatin1Char('\n')
           + QStringLiteral("地表面と地層線は、距離 X が左から右へ大きくなる順に入力して下さい。") + QLatin1Char('\n')
           + QStringLiteral("（後戻りする点があると、地層が正しく作られません。）");
}

int FirstXOrderFault(const Design& d, int16_t line)
{
    const int n = std::clamp<int>(d.ZahyouCount[static_cast<size_t>(line)], 0, ZahyouTable::kPoints);
    // Each point is compared with its predecessor, so X of 0, 5, 3 gives row 3. The message test
    // also drops the lines without an X rule, for which XOrderMessage returns nothing.
    for (int row = 2; row <= n; ++row)
        if (d.ZahyouXY.at(line, row - 1).X < d.ZahyouXY.at(line, row - 2).X && !XOrderMessage(d, line, row).isEmpty())
            return row;
    return 0;
}

bool ClosedStratumLine(const Design& d, int16_t line)
{
    if (line < SectionLine::FirstStratum || line > SectionLine::LastStratum)
        return false;
    const int n = std::clamp<int>(d.ZahyouCount[static_cast<size_t>(line)], 0, ZahyouTable::kPoints);
    // Two equal points alone do not count as closed; at least one more point must lie between the
    // ends.
    return n >= 3 && d.ZahyouXY.at(line, 0) == d.ZahyouXY.at(line, n - 1);
}

namespace {

// Whether p lies inside the closed line `line` (even-odd).
bool insideClosedLine(const Design& d, int16_t line, const ZahyouPoint& p)
{
    const int n = std::clamp<int>(d.ZahyouCount[static_cast<size_t>(line)], 0, ZahyouTable::kPoints);
    bool in = false;
    // Follows a ray from p towards larger X and flips the answer at each edge it meets. k trails i
    // by one point and starts at the last, which joins the end to the start.
    for (int i = 0, k = n - 1; i < n; k = i++) {
        const ZahyouPoint& a = d.ZahyouXY.at(line, i);
        const ZahyouPoint& b = d.ZahyouXY.at(line, k);
        // One end must be above p.Y and the other not, so a shared corner is not counted twice and
        // a level edge is skipped before the division could meet zero. For the square (0,0) to
        // (4,4) and p (1,1), the edge at X = 4 flips the answer and the edge at X = 0 does not, so
        // p is inside.
        if ((a.Y > p.Y) != (b.Y > p.Y) && p.X < (b.X - a.X) * (p.Y - a.Y) / (b.Y - a.Y) + a.X)
            in = !in;
    }
    return in;
}

// The layers the part a closed line encloses makes, as the layers are (recognised on the lines as
// they are, else as their next recognition at its edge finds them); -1 when they cannot be built.
int layersInsideClosedLine(const Design& d, int16_t line)
{
    std::vector<ZahyouPoint> points;
    // Points of the existing recognition are used while it still holds. If it does not, or yields
    // no value, the layers are worked out from the present lines.
    if (const std::optional<std::vector<ZahyouPoint>> held = RecognisedLayersHold(d) ? strata::LayerPoints(d) : std::nullopt)
        points = *held;
    else {
        // The draw range may be stored with its ends swapped, so the smaller Y is taken as its
        // bottom.
        const double edge = strata::RecognitionEdge(d, std::min(d.DrawRange.Ystart, d.DrawRange.Yend));
        // A temporary record stands in for a stored recognition, so the design itself is not
        // changed by asking.
        RecognisedLayers at;
        at.Recorded = true;
        at.Lines = StrataLinesPrint(d);
        at.Bottom = edge;
        points = strata::LayerPointsAt(d, edge, strata::StrataContinuations(d, at));
    }
    // Without any layer points there is nothing to count; -1 keeps this apart from 0, where layers
    // exist but none lies inside.
    if (points.empty())
        return -1;
    return static_cast<int>(std::count_if(points.begin(), points.end(), [&](const ZahyouPoint& p) {
        return std::isfinite(p.X) && std::isfinite(p.Y) && insideClosedLine(d, line, p);
    }));
}

} // namespace

QString LineEntryNote(const Design& d, int16_t line, int row)
{
    // Comes before the X order tests, since a line that returns to its start normally has to go
    // back in X and would be reported as a mistake.
    if (ClosedStratumLine(d, line)) {
        const int layers = layersInsideClosedLine(d, line);
        // One layer and a failed build (-1) share the last text; only 0 and counts from 2 have
        // their own.
        const QString made = layers == 0 ? QStringLiteral("囲まれた部分（地表面より下）は地層になりません。")
                             : layers >= 2
                                 ? QStringLiteral("囲まれた部分（地表面より下）は、中を通るほかの線で分かれて%1つの地層になります。").arg(layers)
                                 : QStringLiteral("囲まれた部分（地表面より下）が一つの地層になります。");
        return LineLabel(line) + QStringLiteral("は始点と終点が同じ点の閉じた線です。") + QLatin1Char('\n')
               + made + QLatin1Char('\n')
               + QStringLiteral("地層認識の下端より下にある部分は地層にならず、そこを削孔するパターンは計算されません"
                                "（下端を下げて「地層認識」すると地層になります）。");
    }
    // The row just entered is told first; the line's first fault follows only when that row is in
    // order.
    if (row >= 1) {
        const QString fault = XOrderMessage(d, line, row);
        if (!fault.isEmpty())
            return fault;
    }
    const int first = FirstXOrderFault(d, line);
    return first != 0 ? XOrderMessage(d, line, first) : QString();
}

EntryResult AppendZahyouPoint(Design& d, int16_t line, double x, double y)
{
    if (!storeEditable(line))
        return EntryResult::Ignored;
    // On a full line this asks for row kMaxLinePoints + 1, which StoreZahyouEntry answers with
    // Full.
    return StoreZahyouEntry(d, line, countOf(d, line) + 1, x, y);
}

void ShiftRangeOnInsert(int16_t& top, int16_t& bottom, int row)
{
    // An end at or behind the new row follows its point: inserting at row 5 turns 3 to 6 into 3 to
    // 7, and inserting at row 3 gives 4 to 7. An unset end (0) stays, as rows start at 1.
    if (bottom >= row)
        ++bottom;
    if (top >= row)
        ++top;
}

void ShiftRangeOnDelete(int16_t& top, int16_t& bottom, int row, int countBefore)
{
    if (bottom == 0 && top == 0)
        return;
    // The count must be the one before the deletion, since an end on the last point is recognised
    // by it.
    const int n = countBefore;
    // Remembered before the end moves, so that a range with only its top set is not mistaken below
    // for one that lost its lower end.
    const bool bottomSet = bottom != 0;
    if (bottom == n) {
        --bottom;
        if (bottom < row) { // the lower end was the deleted last point
            top = bottom = 0;
            return;
        }
    } else if (bottom >= row) {
        --bottom;
    }
    // The top stays when its own point goes, so it then names the following point. With 8 points
    // and a range of 3 to 6, deleting row 3 gives 3 to 5; a range of 3 to 4 would shrink to 3 to 3
    // and is cleared.
    if (top == n) {
        --top;
    } else if (top > row) {
        --top;
    }
    // A range whose ends meet, or whose lower end lost its point at the start of the line,
    // is no range any more.
    if ((top != 0 && top == bottom) || (bottomSet && bottom == 0) || (top == 0 && bottom == 0))
        top = bottom = 0;
}

EntryResult InsertZahyouPoint(Design& d, int16_t line, int row)
{
    if (!storeEditable(line))
        return EntryResult::Ignored;
    int16_t& count = countOf(d, line);
    const int n = count;
    // There must be a point to insert before; adding behind the last one is the work of
    // AppendZahyouPoint.
    if (n < 1 || row < 1 || row > n)
        return EntryResult::Ignored;
    if (n >= kMaxLinePoints)
        return EntryResult::Full;
    int16_t* codes = storeShapeCodes(d, line);
    // Cleared before the shift, which copies this 0 on to the next slot; the new point and the one
    // it displaces thus both end with 0.
    if (codes)
        codes[row - 1] = 0;
    if (line == SectionLine::Ground) {
        for (size_t s = 0; s < kNorimenSlots; ++s) {
            ShiftRangeOnInsert(d.NorimenRangesWork[s].TopIndex, d.NorimenRangesWork[s].BottomIndex, row);
            ShiftRangeOnInsert(d.NorimenRanges[s].TopIndex, d.NorimenRanges[s].BottomIndex, row);
        }
    }
    count = static_cast<int16_t>(n + 1);
    // Runs from the end down so that no point is overwritten before it is copied. With 4 points
    // and row 2, slots 3, 2, 1 move to 4, 3, 2.
    for (int k = n; k >= row; --k) {
        d.ZahyouXY.at(line, k) = d.ZahyouXY.at(line, k - 1);
        if (codes)
            codes[k] = codes[k - 1];
    }
    // The midpoint to the millimetre the project file keeps (a save and an open give it back).
    const ZahyouPoint next = d.ZahyouXY.at(line, row);
    if (row == 1) {
        d.ZahyouXY.at(line, 0) = {KeptCoordinate(next.X / 2), KeptCoordinate(next.Y / 2)};
    } else {
        // After the shift the old point of the row stands at index row, and the one before it at
        // row - 2. Neighbours (2, 1) and (5, 2) give (3.5, 1.5).
        const ZahyouPoint prev = d.ZahyouXY.at(line, row - 2);
        d.ZahyouXY.at(line, row - 1) = {KeptCoordinate((prev.X + next.X) / 2), KeptCoordinate((prev.Y + next.Y) / 2)};
    }
    return EntryResult::Stored;
}

EntryResult DeleteZahyouPoint(Design& d, int16_t line, int row)
{
    if (!storeEditable(line))
        return EntryResult::Ignored;
    int16_t& count = countOf(d, line);
    const int n = count;
    if (row < 1 || row > n)
        return EntryResult::Ignored;
    // Done for both copies with n, the count before the deletion, as ShiftRangeOnDelete requires.
    if (line == SectionLine::Ground) {
        for (size_t s = 0; s < kNorimenSlots; ++s) {
            ShiftRangeOnDelete(d.NorimenRangesWork[s].TopIndex, d.NorimenRangesWork[s].BottomIndex, row, n);
            ShiftRangeOnDelete(d.NorimenRanges[s].TopIndex, d.NorimenRanges[s].BottomIndex, row, n);
        }
    }
    count = static_cast<int16_t>(n - 1);
    int16_t* codes = storeShapeCodes(d, line);
    // Runs upwards, each slot taking its successor. The last shape code is left in place, since an
    // appended point resets its own.
    for (int k = row; k <= n - 1; ++k) {
        d.ZahyouXY.at(line, k - 1) = d.ZahyouXY.at(line, k);
        if (codes)
            codes[k - 1] = codes[k];
    }
    d.ZahyouXY.at(line, n - 1) = {0, 0};
    return EntryResult::Stored;
}

int DeleteZahyouRows(Design& d, int16_t line, int row, int times)
{
    int deleted = 0;
    // The row stays the same because the following points move up into it. On a line of 5 points,
    // 3 deletions at row 4 remove 2 and the third is ignored.
    for (int i = 0; i < times; ++i)
        if (DeleteZahyouPoint(d, line, row) == EntryResult::Stored)
            ++deleted;
    return deleted;
}

int FirstDuplicatePoint(const Design& d, int16_t line)
{
    if (!storeEditable(line))
        return 0;
    const int n = d.ZahyouCount.at(static_cast<size_t>(line));
    // Only neighbours are compared, so the equal ends of a closed line are not reported. Lines of
    // 0 or 1 points skip the loop; a match at i = 0 returns 2.
    for (int i = 0; i + 1 < n; ++i)
        if (d.ZahyouXY.at(line, i) == d.ZahyouXY.at(line, i + 1))
            return i + 2;
    return 0;
}

int16_t CheckZahyouDuplicate(const Design& d, int16_t line)
{
    const int second = FirstDuplicatePoint(d, line);
    if (second == 0)
        return vb::True;
    msg::MsgBox(QString::number(second) + QStringLiteral("番目の点が重複しています。"), msg::vbInformation);
    return vb::False;
}

} // namespace section
