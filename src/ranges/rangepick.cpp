/*
 * Turns a clicked position or a typed pair into a ground point and stores it as one end of a
 * range, in the working copy and the sheet together. Clicks and typed pairs find the point by the
 * same direction-dependent scan, and both finish with the pair check, which may clear the end just
 * set or swap the two. Point indexes are 0-based in the scans and 1-based in the range, where 0
 * means no end.
 */
#include "ranges/rangepick.h"

#include "platform/messages.h"
#include "platform/vbraise.h"
#include "ranges/norimenrecords.h"
#include "ranges/rangemeasure.h"

namespace ranges {

namespace {

NorimenRange& workSlot(Design& d, int slot)
{
    if (slot < 0 || slot >= kRangeCount)
        vb::raise(vb::ErrSubscript, QStringLiteral("DRAW_Picture_Aria"));
    return d.NorimenRangesWork[static_cast<size_t>(slot)];
}

int16_t& endOf(NorimenRange& r, int row) { return row == 1 ? r.TopIndex : r.BottomIndex; }
int16_t& pickFlagOf(Design& d, int row) { return row == 1 ? d.NoriPickTop : d.NoriPickBottom; }

// Visits the ground points in scan order until `f` returns true; gives that index or -1.
template <class F> int scanGround(const Design& d, int16_t slopeFlag, F&& f)
{
    const int n = d.ZahyouCount[0];
    if (slopeFlag != 0) {
        for (int k = n - 1; k >= 0; --k)
            if (f(k))
                return k;
    } else {
        for (int k = 0; k < n; ++k)
            if (f(k))
                return k;
    }
    return -1;
}

void setEnd(Design& d, NorimenRange& r, EndSheet& sheet, int row, int k)
{
    const ZahyouPoint& p = d.ZahyouXY.at(0, k);
    sheet.cell(row, 1) = p.X;
    sheet.cell(row, 2) = p.Y;
    endOf(r, row) = static_cast<int16_t>(k + 1);
    pickFlagOf(d, row) = vb::True;
}

void info(const QString& text) { msg::MsgBox(text, msg::vbInformation); }

} // namespace

QString MsgNotOnGround() { return QStringLiteral("地表面座標にない座標が入力されました。もう一度入力して下さい。"); }
QString MsgEndsOverlap() { return QStringLiteral("上端点と下端点は重なってはいけません。"); }
QString MsgEndsSwapped() { return QStringLiteral("上端点と下端点を入替えます。"); }

int NearestGroundPoint(const Design& d, int16_t slopeFlag, double x, double y)
{
    const ZahyouPoint p{x, y};
    double best = 999999999.0;
    int found = -1;
    scanGround(d, slopeFlag, [&](int k) {
        const double len = Length2P(d.ZahyouXY.at(0, k), p);
        if (len < best) {
            best = len;
            found = k;
        }
        // Returning false keeps the scan going to its last point; the answer is in `found`, as
        // scanGround itself then gives -1.
        return false;
    });
    return found;
}

int MatchGroundPoint(const Design& d, int16_t slopeFlag, float x, float y)
{
    return scanGround(d, slopeFlag, [&](int k) {
        const ZahyouPoint& q = d.ZahyouXY.at(0, k);
        // The stored values are cut to single precision first, as a stored double 0.1 would not
        // equal a typed single 0.1.
        return static_cast<float>(q.X) == x && static_cast<float>(q.Y) == y;
    });
}

void PickClick(Design& d, int16_t slopeFlag, int slot, EndSheet& sheet, double x, double y)
{
    NorimenRange& r = workSlot(d, slot);
    // Taken before the cursor moves, because pickRow reads activeRow; the pair check below needs
    // the row just set.
    const int row = sheet.pickRow();
    const int k = NearestGroundPoint(d, slopeFlag, x, y);
    if (k >= 0) {
        setEnd(d, r, sheet, row, k);
        const int other = row == 1 ? 2 : 1;
        sheet.activeRow = other;
        sheet.activeCol = 1;
        sheet.highlightRow = other;
    }
    CheckPickedPair(d, slot, sheet, row);
}

void PickTyped(Design& d, int16_t slopeFlag, int slot, EndSheet& sheet, int row, float x, float y)
{
    NorimenRange& r = workSlot(d, slot);
    if (row != 1 && row != 2)
        return;
    const int k = MatchGroundPoint(d, slopeFlag, x, y);
    if (k >= 0) {
        setEnd(d, r, sheet, row, k);
    } else {
        // With activeCol 1 the cell in column 2 is emptied and X stays, unless the end had no
        // point, when clearRow empties both.
        const int other = sheet.activeCol == 1 ? 2 : 1;
        if (endOf(r, row) == 0) {
            info(MsgNotOnGround());
            sheet.clearRow(row);
        }
        sheet.cell(row, other).reset();
        sheet.length.reset();
        // The pick flag is left as it was; the zero index alone makes the pair check return early.
        endOf(r, row) = 0;
    }
    CheckPickedPair(d, slot, sheet, row);
}

void CheckPickedPair(Design& d, int slot, EndSheet& sheet, int row)
{
    NorimenRange& r = workSlot(d, slot);
    if (d.NoriPickTop == 0 || d.NoriPickBottom == 0 || !EndsOnStore(r))
        return;
    const ZahyouPoint u = GroundPoint(d, r.TopIndex);
    const ZahyouPoint w = GroundPoint(d, r.BottomIndex);
    // Coordinates are compared, not point numbers, so two ground points stored at the same place
    // also count as overlapping.
    if (u.X == w.X && u.Y == w.Y) {
        info(MsgEndsOverlap());
        sheet.clearRow(row);
        endOf(r, row) = 0;
        pickFlagOf(d, row) = vb::False;
        return;
    }
    // Ends at equal height stay as they are. With Y 3 for the upper end and 8 for the lower,
    // indexes and cells are exchanged and row 1 then shows 8.
    if (u.Y < w.Y) {
        info(MsgEndsSwapped());
        std::swap(r.TopIndex, r.BottomIndex);
        sheet.cell(2, 1) = u.X;
        sheet.cell(2, 2) = u.Y;
        sheet.cell(1, 1) = w.X;
        sheet.cell(1, 2) = w.Y;
    }
}

} // namespace ranges
