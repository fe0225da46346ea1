/*
 * Spreads the rows of one anchor case over the slope ranges of a design and labels them on the
 * drawing. PrepareSectionLines has to fill the SectionLines first, because the layout reads its
 * ground segments and slope direction and hands it on to the anchor line trace. Layout_Norimen
 * then builds one RangeJob per range, passes it to the straight or the ground-following layout,
 * and carries the number of rows still to place from one range to the next. Both layouts share
 * countAndGaps for the row count and placeRow for the output. Results gather in CaseWork, from
 * which the label functions later read the sorted heads.
 */
#include "layout/norimenlayout.h"

#include "layout/anchorline.h"
#include "layout/searchgeometry.h"
#include "platform/drawsurface.h"

#include "data/trelkekka.h"
#include "engines/anchor/anccalc.h"
#include "links/trelinlibrary.h"
#include "model/design.h"
#include "platform/uihelpers.h"
#include "platform/vbnum.h"
#include "ranges/rangemeasure.h"
#include "strata/stratabottom.h"

#include <algorithm>
#include <cmath>

namespace layout {

namespace {

// Rows whose position along the usable line lies outside it by more than this are not placed.
constexpr double kFitTolerance = 1e-6;

PointXY pt(const ZahyouPoint& p) { return {p.X, p.Y}; }

void setErrorCode(const Design& d, int16_t code)
{
    // A design without an engine drops the code, so a layout can run without one.
    if (d.AncEngine)
        d.AncCaseRun().setErrorCode(code);
}

// The state of one range's layout handed between the steps.
struct RangeJob {
    int slot = 0;
    const NorimenRange* range = nullptr;
    PointXY top, bottom;     // T and B
    double pitch = 0;
    // Comes in as the configured start offset. For a rule outside 1 to 4, countAndGaps replaces it
    // with the computed bottom gap, and appendNoriItem stores whatever it holds then.
    double offset = 0;       // start offset (in and out)
    // Length kept free in addition to the offset when rows are counted; it does not move the rows
    // itself.
    double restriction = 0;
    double usable = 0;       // U
    // The excluded lengths at the two ends: 0 while the range's exclusions are off, also when
    // a project file holds lengths beside an unset flag (the rows then use the whole range).
    double exclTop = 0, exclBottom = 0;
    int16_t placed = 0;      // rows given to the range
    // Included in `placed`, so the rows really on the range are placed - notPlaced.
    int16_t notPlaced = 0;   // of those, rows that fell outside the usable line
};

// Count and end gaps, common to both range layouts. `upperToTop` tells where a start offset
// of rules 1 and 3 goes (TopGap when true); rules 2 and 4 go to the other end.
int16_t countAndGaps(const Design& d, CaseWork& w, RangeJob& job, int16_t remaining, bool upperToTop)
{
    // With usable 10, offset 1, restriction 1 and pitch 2, D is 8 and the quotient 4, which gives
    // 4 spacings and so 5 rows.
    const double D = job.usable - job.offset - job.restriction;
    // The quotient is narrowed to float before it is cut to a whole number. A double such as
    // 3.9999999999 becomes 4 this way and does not lose a row to rounding noise.
    const float q = static_cast<float>(D / job.pitch);
    const double F = CommonEvent::RoundDown(q, 0);
    // A range too short for one spacing still gets one row, even when D is negative.
    int n = F > 0 ? static_cast<int>(F) + 1 : 1;
    const int16_t maxAnc = job.range->MaxAnc;
    // An unset maximum means no cap. A negative one counts as 0, so the range then takes no rows.
    if (maxAnc != vb::kUnsetInt && n > maxAnc)
        n = std::max<int>(0, maxAnc);
    const double limit = d.AttachAngleLimit;
    // The angle is tested only while rows are left to give, so a steep range reached after the
    // last row raises no error. The caller must have stored AttachAngles for this slot before.
    if (remaining > 0 && d.AttachAngleLimitOn == -1 && !vb::isUnset(limit)
        && CommonEvent::Compare(std::fabs(w.AttachAngles[static_cast<size_t>(job.slot)]), CommonEvent::CompareOp::Greater,
                                limit))
        setErrorCode(d, KekkaStatus::AngleOut);
    job.placed = static_cast<int16_t>(std::min<int>(n, remaining));
    remaining = static_cast<int16_t>(remaining - job.placed);

    RangeEndGap& gap = w.RangeEndGaps[static_cast<size_t>(job.slot)];
    gap.UsableLength = job.usable;
    // Length left over beside the rows: with usable 10, pitch 2 and 5 rows it is 10 - 4 * 2 = 2,
    // to be shared between the two end gaps.
    const double S = job.usable - (job.placed - 1) * job.pitch;
    const int16_t rule = job.range->HaitiType;
    if (rule < 1 || rule > 4) {
        gap.TopGap = RoundText(S / 2, "0.000");
        // The bottom gap is taken as the rest, not as a second half, so that the two gaps add up
        // to S at 0.001 m: S = 2.0014 gives 1.001 and 1.000.
        gap.BottomGap = RoundText(S - gap.TopGap, "0.000");
        job.offset = gap.BottomGap;
    } else {
        const bool upper = rule == 1 || rule == 3;
        // The offset goes to the top gap for rules 1 and 3 with upperToTop set, and also for rules
        // 2 and 4 with it unset; otherwise it goes to the bottom gap.
        const bool toTop = upper == upperToTop;
        const double other = RoundText(S - job.offset, "0.000");
        gap.TopGap = toTop ? job.offset : other;
        gap.BottomGap = toTop ? other : job.offset;
    }
    return remaining;
}

// Places one row at `head`: its layout record, its anchor line, its structure point. Rows
// whose line cannot be traced set ErrorCode 4 and are overwritten by the next row.
void placeRow(const Design& d, CaseWork& w, const SectionLines& lines, const RangeJob& job, const PointXY& head,
              double faceDirection, double angle)
{
    // Written at the current RowsPlaced before the trace; nothing in this function advances that
    // count itself. Rows beyond kRowSlots get no record here.
    if (w.RowsPlaced < kRowSlots)
        w.HaichiWorkArrays[static_cast<size_t>(w.RowsPlaced)] = {head.X, head.Y, faceDirection,
                                                                  static_cast<int16_t>(job.slot)};
    if (Trace_AnchorLine(w, lines, w.CurAlpha, head, angle) != TraceResult::Traced)
        setErrorCode(d, KekkaStatus::NotPlaceable1);
    // The head is added whether or not the trace succeeded, so this list can hold more heads than
    // there are traced rows.
    w.KouzoubutsuList[static_cast<size_t>(job.slot)].push_back(head);
}

// The order of the points matters: swapping them turns the direction round, which is why segments
// keep a face angle for each way.
double faceAngle(const PointXY& from, const PointXY& to)
{
    return RoundText(RadToDeg(MathModule::GetAngle2P(from, to)), "0.0");
}

// The ground segment between ground points `p` and `p + 1` (1-based) when its ends are `a`
// and `b` in either order; null when the lines hold no such segment.
const SectionLines::GroundSegment* groundSegment(const SectionLines& lines, int p, const PointXY& a,
                                                 const PointXY& b)
{
    if (p < 1 || static_cast<size_t>(p) > lines.GroundSegments.size())
        return nullptr;
    const SectionLines::GroundSegment& s = lines.GroundSegments[static_cast<size_t>(p - 1)];
    // Exact comparison is intended. An end moved by the bottom exclusion no longer equals its
    // ground point, so the shortened piece finds no stored segment and is measured afresh.
    auto same = [](const PointXY& u, const PointXY& v) { return u.X == v.X && u.Y == v.Y; };
    if ((same(s.From, a) && same(s.To, b)) || (same(s.From, b) && same(s.To, a)))
        return &s;
    return nullptr;
}

// GetDistance(a, b) of the ground segment between points p and p + 1 (a and b its ends).
double groundLength(const SectionLines& lines, int p, const PointXY& a, const PointXY& b)
{
    const SectionLines::GroundSegment* s = groundSegment(lines, p, a, b);
    return s ? s->Length : GetDistance(a, b);
}

// With usable 10, a position of 10.0000005 still counts as on the line, while 10.001 does not.
bool outside(double pos, double usable) { return pos < -kFitTolerance || pos > usable + kFitTolerance; }

// Lays the rows on the straight line between the two range ends, ignoring ground points between
// them. Returns the rows left for later ranges.
int16_t layoutTansen(const Design& d, CaseWork& w, const SectionLines& lines, RangeJob& job, int16_t remaining,
                     double angle)
{
    const double slope = GetDistance(job.bottom, job.top);
    job.usable = slope - job.exclTop - job.exclBottom;
    // Both ends are moved inwards by their exclusions, so positions on the chord below count from
    // the start of the usable line, not from the range end.
    const PointXY b1 = MathModule::GetPointOnLine({job.bottom.X, job.bottom.Y, job.top.X, job.top.Y}, job.exclBottom);
    const PointXY t1 = MathModule::GetPointOnLine({job.top.X, job.top.Y, job.bottom.X, job.bottom.Y}, job.exclTop);
    // Top and bottom are only the names of the ends here: the offset of rules 1 and 3 follows the
    // end that is really higher, and the top end when both are level.
    const bool bHigher = job.bottom.Y > job.top.Y;
    remaining = countAndGaps(d, w, job, remaining, !bHigher);
    const RangeEndGap& gap = w.RangeEndGaps[static_cast<size_t>(job.slot)];
    const double face = RoundText(RadToDeg(MathModule::GetAngle2P(b1, t1)), "0.0");
    const SegmentXY chord{b1.X, b1.Y, t1.X, t1.Y};
    for (int k = 1; k <= job.placed; ++k) {
        // A bottom gap of 1 and a pitch of 2 put the rows at 1, 3, 5 and so on.
        const double pos = gap.BottomGap + (k - 1) * job.pitch;
        if (outside(pos, job.usable)) {
            ++job.notPlaced;
            continue;
        }
        placeRow(d, w, lines, job, MathModule::GetPointOnLine(chord, pos), face, angle);
    }
    return remaining;
}

// Lays the rows along the ground line itself, so the pitch is measured along the bends. Unlike the
// straight layout, the offset of rules 1 and 3 goes to the top end whatever the heights.
int16_t layoutRenzokusen(const Design& d, CaseWork& w, const SectionLines& lines, RangeJob& job, int16_t remaining,
                         double angle)
{
    const NorimenRange& r = *job.range;
    // The end numbers may run either way along the ground; the sum of lengths needs them
    // ascending.
    const int from = std::min(r.TopIndex, r.BottomIndex), to = std::max(r.TopIndex, r.BottomIndex);
    double slope = 0;
    for (int p = from; p < to; ++p)
        slope += groundLength(lines, p, pt(ranges::GroundPoint(d, p)), pt(ranges::GroundPoint(d, p + 1)));
    job.usable = slope - job.exclTop - job.exclBottom;
    remaining = countAndGaps(d, w, job, remaining, true);
    const RangeEndGap& gap = w.RangeEndGaps[static_cast<size_t>(job.slot)];

    // The ground points from the bottom end to the top end, the bottom exclusion cut off.
    const int step = r.TopIndex > r.BottomIndex ? 1 : -1;
    std::array<PointXY, ZahyouTable::kPoints> poly;
    int count = 0;
    double cut = job.exclBottom;
    bool cutting = cut > 0;
    // With BottomIndex 5 and TopIndex 2 this collects points 5, 4, 3, 2. The first piece then
    // joins points 5 and 4, and its lower point number is 4.
    for (int p = r.BottomIndex;; p += step) {
        poly[static_cast<size_t>(count++)] = pt(ranges::GroundPoint(d, p));
        if (p == r.TopIndex || count >= ZahyouTable::kPoints)
            break;
    }
    // The lower ground point of poly[j]–poly[j + 1] (1-based).
    auto lowerPoint = [&](int j) { return step > 0 ? r.BottomIndex + j : r.BottomIndex - j - 1; };
    int first = 0;
    // Whole segments are dropped until the exclusion ends inside one. An exclusion of 5 over
    // lengths 3 and 4 drops the first and starts 2 into the second. If it ends exactly on a ground
    // point, the walk starts there; if it uses up the line, no segment is left and the rows count
    // as not placed.
    while (cutting && first + 1 < count) {
        const double len = groundLength(lines, lowerPoint(first), poly[static_cast<size_t>(first)],
                                        poly[static_cast<size_t>(first + 1)]);
        if (len > cut) {
            poly[static_cast<size_t>(first)] = MathModule::GetPointOnLine(
                {poly[static_cast<size_t>(first)].X, poly[static_cast<size_t>(first)].Y,
                 poly[static_cast<size_t>(first + 1)].X, poly[static_cast<size_t>(first + 1)].Y},
                cut);
            cutting = false;
        } else {
            cut = RoundText(cut - len, "0.000");
            ++first;
            cutting = cut > 0;
        }
    }

    // The walk along the segments; `along` is the distance from the start of the usable line.
    double g = gap.BottomGap;
    bool gRounded = false; // g is a value rounded to 0.001 m below, which rounds to itself
    int left = job.placed;
    double along = 0;
    for (int j = first; j + 1 < count && left > 0; ++j) {
        const PointXY& q0 = poly[static_cast<size_t>(j)];
        const PointXY& q1 = poly[static_cast<size_t>(j + 1)];
        const SectionLines::GroundSegment* known = groundSegment(lines, lowerPoint(j), q0, q1);
        const double L = known ? known->Length : GetDistance(q0, q1);
        // FaceUp belongs to the stored direction From to To, so a walk against it takes FaceDown.
        const double face = !known ? faceAngle(q0, q1)
                                   : (known->From.X == q0.X && known->From.Y == q0.Y ? known->FaceUp : known->FaceDown);
        // The spacing carries over the bends. With g = 1, pitch 2 and L = 4, rows fall at 1 and 3;
        // the next position, 5, lies beyond the segment, so g becomes 1 on the following one. A
        // segment shorter than g gets no row and just reduces g.
        for (int k = 0; left > 0; ++k) {
            const double pos = k == 0 && gRounded && g != 0 ? g : RoundText(k * job.pitch + g, "0.000");
            if (CommonEvent::Compare(pos, CommonEvent::CompareOp::Greater, L)) {
                g = RoundedDifference(pos, L); // both rounded to 0.001 m
                gRounded = true;
                break;
            }
            // Counted down before the test below, so a row off the usable line is used up here and
            // not added again with the rows left at the end.
            --left;
            // The top exclusion was not cut from the points, so this test is what keeps rows out
            // of it.
            if (outside(along + pos, job.usable)) {
                ++job.notPlaced;
                continue;
            }
            placeRow(d, w, lines, job, MathModule::GetPointOnLine({q0.X, q0.Y, q1.X, q1.Y}, pos), face, angle);
        }
        along += L;
    }
    // Rows still left when the line ends are not placed.
    job.notPlaced = static_cast<int16_t>(job.notPlaced + left);
    return remaining;
}

void appendNoriItem(CaseWork& w, const RangeJob& job)
{
    const NorimenRange& r = *job.range;
    auto item = w.TrelNoriList->AddNew();
    item->setTate(job.pitch);
    // Reduces the rules to two kinds; rules 2 and 4 and a missing rule all become 0.
    item->setHaitiType(r.HaitiType == 1 || r.HaitiType == 3 ? 1 : 0);
    item->setAncHanare(job.offset);
    // A new item holds new points of its own: the ends go into them.
    item->TopPoint()->setXvalue(job.top.X);
    item->TopPoint()->setYvalue(job.top.Y);
    item->BottomPoint()->setXvalue(job.bottom.X);
    item->BottomPoint()->setYvalue(job.bottom.Y);
    item->setLineType(r.LineType);
    // Reads the count that Layout_Norimen stores just before this call.
    item->setAncNum(w.GroupCounts[static_cast<size_t>(job.slot)]);
    item->setJyogaiTop(r.JyogaiFlag == 1 ? r.JyogaiTop : 0);
    item->setJyogaiBottom(r.JyogaiFlag == 1 ? r.JyogaiBottom : 0);
}

} // namespace

void PrepareSectionLines(const Design& d, links::TrelInLibrary& lib, SectionLines& lines)
{
    auto read = [&](int line, const std::array<int16_t, ZahyouTable::kPoints>& shapes, links::TrelSegmentList& out) {
        const int n = std::clamp<int>(d.ZahyouCount[static_cast<size_t>(line)], 0, links::kTrelLinePoints);
        std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
        std::vector<int32_t> style(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            x[static_cast<size_t>(i)] = d.ZahyouXY.at(line, i).X;
            y[static_cast<size_t>(i)] = d.ZahyouXY.at(line, i).Y;
            style[static_cast<size_t>(i)] = shapes[static_cast<size_t>(i)];
        }
        // A line needs two points to have a segment. Clearing the list here keeps pieces of an
        // earlier section from staying in it.
        if (n < 2) {
            out.Records.fill({});
            out.Count = 0;
            return;
        }
        links::ReadSlideSegments(lib, n, x.data(), y.data(), style.data(), out, true);
    };
    read(1, d.SuberiKeijyou, lines.Suberi);
    read(2, d.TeityakuKeijyou, lines.Teityaku);
    lines.SlopeDownRight = ranges::IsSlopeDownRight(d);
    lines.TeityakuReversed = ranges::IsLineReversed(d, 2);
    lines.PolygonBottom = strata::StrataBottom(d);
    lines.YotyouType = d.YotyouType;
    const int option = vb::CInt(d.AnchorageAllowanceOption);
    // Options 0 and 1 stand for fixed allowances; any other option takes the design's own value.
    lines.Allowance = option == 0 ? 0.5 : option == 1 ? 1.0 : d.AnchorageAllowance;
    // Receives nothing but `lines`, so the fields it may read have to be filled before this call.
    PrepareAnchoragePoints(lines);
    const int ground = std::clamp<int>(d.ZahyouCount[0], 0, ZahyouTable::kPoints);
    // One segment fewer than points. Entry i joins ground points i + 1 and i + 2 in 1-based
    // numbers, which is the numbering groundSegment relies on.
    lines.GroundSegments.resize(static_cast<size_t>(std::max(0, ground - 1)));
    for (int i = 0; i + 1 < ground; ++i) {
        SectionLines::GroundSegment& s = lines.GroundSegments[static_cast<size_t>(i)];
        s.From = pt(d.ZahyouXY.at(0, i));
        s.To = pt(d.ZahyouXY.at(0, i + 1));
        s.Length = GetDistance(s.From, s.To);
        s.FaceUp = faceAngle(s.From, s.To);
        s.FaceDown = faceAngle(s.To, s.From);
    }
}

void Layout_Norimen(const Design& d, CaseWork& w, const SectionLines& lines)
{
    // A new list for each layout, so a holder of the previous list keeps it unchanged.
    w.TrelNoriList = std::make_shared<CDataTRELKekkaNoriList>();
    w.TrelNoriList->reserve(kRangeSlots);
    int16_t remaining = w.CurRows;
    int notPlaced = 0;
    const double pitch = GetVerticalPitch(d, w.CurA);
    // Written as a negation so that a NaN pitch is caught too; the pitch is a divisor in
    // countAndGaps.
    if (!(pitch > 0)) {
        // No row can be spaced: every row is left over.
        if (remaining > 0)
            setErrorCode(d, KekkaStatus::NotPlaceable2);
        w.RowsBoxColor = RowsBoxColorOf(w);
        return;
    }
    const int groundCount = d.ZahyouCount[0];
    // Only the traced direction depends on the side to which the slope falls; the attach angles
    // below use CurAlpha itself.
    const double angle = lines.SlopeDownRight == 1 ? Supplement180(w.CurAlpha) : w.CurAlpha;
    // Ranges reached after the rows run out are still processed with no rows, so they still get
    // their gaps and list item.
    for (int slot = 0; slot <= 9; ++slot) {
        const NorimenRange& r = d.NorimenRanges[static_cast<size_t>(slot)];
        if (r.TopIndex <= 0 || r.BottomIndex <= 0)
            continue;
        // End numbers that do not name a point of the ground line (a damaged file) skip the range.
        if (r.TopIndex > groundCount || r.BottomIndex > groundCount || r.TopIndex == r.BottomIndex)
            continue;
        RangeJob job;
        job.slot = slot;
        job.range = &r;
        job.top = pt(ranges::GroundPoint(d, r.TopIndex));
        job.bottom = pt(ranges::GroundPoint(d, r.BottomIndex));
        job.pitch = pitch;
        if (r.JyogaiFlag == 1) {
            job.exclTop = r.JyogaiTop;
            job.exclBottom = r.JyogaiBottom;
        }

        double face = RoundText(RadToDeg(MathModule::GetAngle2P(job.bottom, job.top)), "0.0");
        if (face > 90)
            face = 180 - face;
        w.FaceAngles[static_cast<size_t>(slot)] = face;
        // Must precede the layout call, which tests it against the limit. CurAlpha 30 and a face
        // of 45 give 15.
        w.AttachAngles[static_cast<size_t>(slot)] = 90 - (w.CurAlpha + face);

        const int16_t rule = r.HaitiType;
        const double value = rule >= 1 && rule <= 4 ? r.HaitiValue[static_cast<size_t>(rule)] : 0;
        // Rules 1 and 2 give the offset as a length, rules 3 and 4 as a multiple of the pitch:
        // value 0.5 at pitch 2 is 1.
        job.offset = rule == 1 || rule == 2 ? value : rule == 3 || rule == 4 ? pitch * value : 0;
        job.restriction = r.SeigenType == 1 ? pitch * r.SeigenKeisuu : r.SeigenType == 2 ? r.SeigenLength : job.offset;
        // Without a rule the restriction is kept free at both ends. This has to follow the line
        // above, which may itself read the offset.
        if (rule < 1 || rule > 4)
            job.offset = job.restriction;

        // placeRow only appends, so heads of an earlier layout must go first.
        w.KouzoubutsuList[static_cast<size_t>(slot)].clear();
        w.KouzoubutsuUsed[static_cast<size_t>(slot)] = 1;
        remaining = r.LineType != 0 ? layoutRenzokusen(d, w, lines, job, remaining, angle)
                                    : layoutTansen(d, w, lines, job, remaining, angle);
        notPlaced += job.notPlaced;
        const int16_t onRange = static_cast<int16_t>(job.placed - job.notPlaced);
        // Written only for a positive count; otherwise the slot keeps the value it had before the
        // layout.
        if (job.usable > 0 && onRange > 0)
            w.GroupCounts[static_cast<size_t>(slot)] = onRange;
        appendNoriItem(w, job);
    }
    if (remaining > 0 || notPlaced > 0)
        setErrorCode(d, KekkaStatus::NotPlaceable2);
    w.RowsBoxColor = RowsBoxColorOf(w);
}

std::vector<PointXY> RowLabelOrder(const CaseWork& w)
{
    const int n = std::min<int>(w.RowsPlaced, kRowSlots);
    std::vector<PointXY> pts(w.RowHeadPointsSorted.begin(), w.RowHeadPointsSorted.begin() + n);
    // The comparison includes equality, so rows of equal height change places: A, B, C at one
    // height come out as C, B, A. A standard sort could not take this comparison and would not
    // promise that order.
    for (int j = 0; j < n; ++j)
        for (int i = j + 1; i < n; ++i)
            if (pts[static_cast<size_t>(i)].Y >= pts[static_cast<size_t>(j)].Y)
                std::swap(pts[static_cast<size_t>(i)], pts[static_cast<size_t>(j)]);
    return pts;
}

void DrawRowLabels(draw::DrawSurface& s, const DrawViewRecord& view, const CaseWork& w, int16_t slopeDownRight)
{
    const std::vector<PointXY> order = RowLabelOrder(w);
    const double h = s.textSize();
    for (size_t k = 0; k < order.size(); ++k) {
        const QString digits = QString::number(k + 1);
        // Half a text height per digit: at height 2, the two digits of "10" give a shift of 2.
        const double dx = h / 2 * static_cast<double>(digits.size());
        basDrawAshiba::DrawTextOfs(s, view, order[k].X, order[k].Y, slopeDownRight == 1 ? dx : -dx, h,
                                   QLatin1Char(' ') + digits, draw::TextAlign::RightTop, view.Scale);
    }
}

} // namespace layout
