#include "section/circleslip.h"

#include "model/design.h"
#include "platform/messages.h"
#include "platform/vbnum.h"

#include <cmath>

namespace circleslip {

namespace {

constexpr int kGround = 0;
constexpr int kSlip = 1;
// Shape code of an arc point of the slip surface, and its name in the sheet.
constexpr int16_t kArcShapeCode = 1;
const QString kArcShapeName = QStringLiteral("円E");

// A slip surface as the section point store holds it: count, points and shape codes.
struct SlipLine {
    int16_t count = 0;
    std::array<ZahyouPoint, ZahyouTable::kPoints> points{};
    std::array<int16_t, ZahyouTable::kPoints> codes{};
};

SlipLine takeSlip(const Design& d)
{
    SlipLine s;
    s.count = d.ZahyouCount[kSlip];
    for (int i = 0; i < ZahyouTable::kPoints; ++i)
        s.points[static_cast<size_t>(i)] = d.ZahyouXY.at(kSlip, i);
    s.codes = d.SuberiKeijyou;
    return s;
}

void putSlip(Design& d, const SlipLine& s)
{
    d.ZahyouCount[kSlip] = s.count;
    for (int i = 0; i < ZahyouTable::kPoints; ++i)
        d.ZahyouXY.at(kSlip, i) = s.points[static_cast<size_t>(i)];
    d.SuberiKeijyou = s.codes;
}

// The arc's three points as the whole slip surface; every other slot to (0, 0), code 0.
void writeArc(Design& d, const std::array<PointXY, 3>& arc)
{
    SlipLine s;
    s.count = 3;
    for (size_t i = 0; i < 3; ++i) {
        s.points[i] = {arc[i].X, arc[i].Y};
        s.codes[i] = kArcShapeCode;
    }
    putSlip(d, s);
}

// Coordinates are kept to the millimetre: formatted "0.000" and read back.
double toMillimetre(double v) { return vb::Val(vb::Format(v, QStringLiteral("0.000"))); }

// The circle that found no arc: a filled red centre marker and the circle itself, both red.
void drawCircleWithoutArc(TanenkoHost& host, double X, double Y, double R)
{
    host.SetPen(0, kRed, 1);
    host.SetFill(kRed, 0);
    host.DrawMarker(X, Y, kCentreMarkerRadius);
    if (R > 0) {
        host.SetPen(0, kRed, 12);
        host.SetFill(kRed, 1);
        host.DrawMarker(X, Y, R * host.ViewScale());
    }
    host.RefreshView();
}

// The crossings marked and every arc between consecutive ones labelled "円弧k", 2 m from
// the middle of its chord towards the centre.
void markCrossings(TanenkoHost& host, const std::vector<PointXY>& cr, double X, double Y)
{
    for (const PointXY& p : cr)
        host.DrawPointMarker(p.X, p.Y);
    for (size_t k = 0; k + 1 < cr.size(); ++k) {
        const PointXY& a = cr[k];
        const PointXY& b = cr[k + 1];
        const double half = MathModule::GetLength2P(a, b) / 2;
        const PointXY mid = MathModule::GetPointOnLine({a.X, a.Y, b.X, b.Y}, half);
        const PointXY at = MathModule::GetPointOnLine({mid.X, mid.Y, X, Y}, 2.0);
        host.DrawText(at.X, at.Y, QStringLiteral("円弧") + QString::number(k + 1), 1);
    }
}

} // namespace

float TanenkoFormTop(float screenTop, float buttonTop) { return screenTop + 4800 + buttonTop; }
float TanenkoFormLeft(float screenLeft, float buttonLeft) { return screenLeft + 230 + buttonLeft; }

int16_t GetTanenkoCross(const Design& d, double X, double Y, double R, std::vector<PointXY>& crossings)
{
    crossings.clear();
    // Angles 0 to 360 in radians: every direction passes the on-arc test.
    const ArcXY circle{X, Y, R, 0, 360};
    const int n = d.ZahyouCount[kGround];
    auto add = [&](const PointXY& p) {
        if (!crossings.empty()) {
            const PointXY& last = crossings.back();
            if (std::hypot(p.X - last.X, p.Y - last.Y) < kCrossMergeTolerance)
                return;
        }
        crossings.push_back(p);
    };
    for (int i = 0; i + 1 < n && static_cast<int>(crossings.size()) < kMaxTanenkoCross; ++i) {
        const ZahyouPoint& a = d.ZahyouXY.at(kGround, i);
        const ZahyouPoint& b = d.ZahyouXY.at(kGround, i + 1);
        PointXY q1, q2;
        const int16_t found = MathModule::GetArcCrossLine(circle, {a.X, a.Y, b.X, b.Y}, q1, q2);
        if (found >= 1)
            add(q1);
        if (found == 2 && static_cast<int>(crossings.size()) < kMaxTanenkoCross)
            add(q2);
    }
    if (crossings.size() >= 3)
        return 2;
    return crossings.size() == 2 ? 1 : 0;
}

bool IsBelowGround(const Design& d, const PointXY& P)
{
    const int n = d.ZahyouCount[kGround];
    int above = 0;
    for (int i = 0; i + 1 < n; ++i) {
        const ZahyouPoint& a = d.ZahyouXY.at(kGround, i);
        const ZahyouPoint& b = d.ZahyouXY.at(kGround, i + 1);
        if (a.X == b.X)
            continue;
        // Half-open in X, so that a ray through a ground point counts it once.
        const double lo = std::min(a.X, b.X), hi = std::max(a.X, b.X);
        if (P.X < lo || P.X >= hi)
            continue;
        const double y = a.Y + (b.Y - a.Y) * (P.X - a.X) / (b.X - a.X);
        if (y > P.Y)
            ++above;
    }
    return above % 2 == 1;
}

std::array<PointXY, 3> TanenkoArcPoints(const Design& d, double X, double Y, double R, const PointXY& A,
                                        const PointXY& B)
{
    const PointXY M{(A.X + B.X) / 2, (A.Y + B.Y) / 2};
    const SegmentXY towardsM{X, Y, M.X, M.Y};
    // The circle's point in the direction of the chord's middle is the middle of the shorter
    // arc; when that one is above the ground (a centre below the ground line) the arc taken
    // is the other one, whose middle lies opposite. With M on the centre the zero direction
    // gives the lowest point of the circle.
    PointXY mid = MathModule::GetPointOnLine(towardsM, R);
    if (!IsBelowGround(d, mid)) {
        const PointXY opposite = MathModule::GetPointOnLine(towardsM, -R);
        if (IsBelowGround(d, opposite))
            mid = opposite;
    }
    return {PointXY{toMillimetre(A.X), toMillimetre(A.Y)}, PointXY{toMillimetre(mid.X), toMillimetre(mid.Y)},
            PointXY{toMillimetre(B.X), toMillimetre(B.Y)}};
}

void CmdTanenko_Click(Design& d, TanenkoHost& host, float Ftop, float FLeft)
{
    double X = d.TanenkoParam[0], Y = d.TanenkoParam[1], R = d.TanenkoParam[2];
    if (host.ShowTanenkoForm(Ftop, FLeft, X, Y, R) != -1)
        return;
    d.TanenkoParam = {X, Y, R};
    if (vb::isUnset(X) || vb::isUnset(Y) || vb::isUnset(R))
        return;

    std::vector<PointXY> cr;
    const int16_t cls = GetTanenkoCross(d, X, Y, R, cr);
    if (cls == 0) {
        drawCircleWithoutArc(host, X, Y, R);
        msg::MsgBox(QStringLiteral("半径が足りない(もしくは範囲を超えた)か、地表面との交点が2点見つからなかったため、") +
                        QStringLiteral("\r") + QStringLiteral("すべり面が決定しませんでした。") +
                        QStringLiteral("\r\r") + QStringLiteral("[単円弧の設定]を見直して下さい。"),
                    msg::vbExclamation);
        host.RedrawSection(); // the markers go; the slip surface in place stays
        return;
    }

    size_t a = 0, b = 1;
    if (cls == 2) {
        // Preview of the arc over all crossings; the slip surface in place comes back when
        // no arc is chosen.
        const SlipLine before = takeSlip(d);
        writeArc(d, TanenkoArcPoints(d, X, Y, R, cr.front(), cr.back()));
        host.RedrawSection();
        markCrossings(host, cr, X, Y);
        QList<double> xs, ys;
        for (const PointXY& p : cr) {
            xs.append(p.X);
            ys.append(p.Y);
        }
        int16_t index = 0;
        const int16_t answer = host.ShowTanenkoListForm(Ftop, FLeft, xs, ys, index);
        if (answer != -1 || index < 1 || static_cast<size_t>(index) >= cr.size()) {
            putSlip(d, before);
            host.RedrawSection();
            return;
        }
        a = static_cast<size_t>(index) - 1;
        b = a + 1;
    }

    const auto arc = TanenkoArcPoints(d, X, Y, R, cr[a], cr[b]);
    host.ClearSlipSheet();
    writeArc(d, arc);
    for (int row = 1; row <= 3; ++row)
        host.SetSlipSheetRow(row, arc[static_cast<size_t>(row) - 1].X, arc[static_cast<size_t>(row) - 1].Y,
                             kArcShapeName);
    host.RedrawSection();
}

} // namespace circleslip
