#include "engines/reaction/designcommon.h"

#include "platform/messages.h"
#include "records/sectionobjects.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Pavek16 {

namespace detail {

void faceTries(const Candidate& c, const HanData& data, double width, double cover, std::vector<RebarTry>& tries)
{
    tries.clear();
    const int nMin = std::max(1, c.bars);
    const int nMax = std::max(nMin, c.barsMax);
    const int rMin = std::max(1, c.rebarMin);
    const int rMax = std::max(rMin, c.rebarMax);
    for (int r = rMin; r <= rMax; ++r) {
        const RebarSize* bar = data.rebar(r);
        if (!bar)
            continue;
        for (int n = nMin; n <= nMax; ++n) {
            if (n > 1) {
                const double clear = (width - 2 * cover - bar->diameter) / (n - 1) - bar->diameter;
                if (clear < std::max(25.0, bar->diameter))
                    continue;
            } else if (width < 2 * cover) {
                continue;
            }
            // Behind every arrangement of no larger area: the order of a stable sort by area,
            // made without the sort's temporary buffer.
            const RebarTry t{n, bar, n * bar->area};
            const auto at = std::upper_bound(tries.begin(), tries.end(), t.area,
                                             [](double area, const RebarTry& e) { return area < e.area; });
            tries.insert(at, t);
        }
    }
}

void pitchTries(const Candidate& c, const HanData& data, std::vector<RebarTry>& tries)
{
    tries.clear();
    const int rMin = std::max(1, c.rebarMin);
    const int rMax = std::max(rMin, c.rebarMax);
    for (int r = rMin; r <= rMax; ++r)
        if (const RebarSize* bar = data.rebar(r))
            tries.push_back({0, bar, bar->area});
}

void stirrupPitches(const Candidate& c, const DesignBasis& b, std::vector<double>& pitches)
{
    pitches.clear();
    if (!c.stirrups || b.stirrupsIgnored || !(c.pitchMax > 0)) {
        pitches.push_back(0);
        return;
    }
    const double lo = c.pitchMin > 0 ? std::min(c.pitchMin, c.pitchMax) : c.pitchMax;
    for (double p = c.pitchMax; p > lo + 1e-9; p -= 50)
        pitches.push_back(p);
    pitches.push_back(lo);
}

RcSection plateStrip(double b, double h, double depth, double cover, const RebarSize& bar, double pitch)
{
    RcSection s;
    s.b = b;
    s.h = h;
    s.d = depth;
    s.cover = cover;
    s.As = bar.area * b / pitch;
    s.AsC = s.As;
    s.bars = std::max(1, static_cast<int>(std::floor(b / pitch)));
    s.barDia = bar.diameter;
    s.perimeter = bar.perimeter * b / pitch;
    return s;
}

void coverAndDepth(const Candidate& c, const DesignBasis& b, double& cover, double& depth)
{
    if (b.rebarLengthMethod == 0 && c.depth > 0 && c.depth < c.height) {
        depth = c.depth;
        cover = c.height - c.depth;
    } else {
        cover = c.centreCover;
        depth = c.height - c.centreCover;
    }
}

void memberChecks(const DesignBasis& b, bool limitState, const RcSection& s, double M, double S, CheckList& out)
{
    if (!limitState) {
        checkAllowable(s, M * 1e6, S * 1e3, b.allowable, out);
        return;
    }
    // The anchor force is the one action: ultimate Md = γa·γf·M; under service loads the
    // whole force γa2·γf2·M, of which the permanent share κ is permanent.
    const double ult = b.loadFactor * b.analysisFactor;
    const double serv = b.serviceLoadFactor * b.serviceAnalysisFactor;
    LimitStateForces f;
    f.Md = ult * M * 1e6;
    f.Vd = ult * S * 1e3;
    f.Mp = serv * b.permanentShare * M * 1e6;
    f.Vp = serv * b.permanentShare * S * 1e3;
    f.Vs = serv * S * 1e3;
    checkLimitState(s, f, b.limit, out);
}

InputFault forceFault(double td)
{
    if (td == 0)
        return InputFault::TdMissing;
    return td > 0 && std::isfinite(td) ? InputFault::None : InputFault::TdInvalid;
}

InputFault bearingFault(const DesignBasis& b)
{
    return !b.bearingUsed || (b.qa > 0 && std::isfinite(b.qa)) ? InputFault::None : InputFault::BearingInvalid;
}

InputFault gridFault(const FrameGeometry& g, const DesignBasis& b)
{
    auto finite = [](double x) { return std::isfinite(x); };
    if (g.tateSpans < 0 || g.yokoSpans < 0 || g.tateSpans >= kMaxGridAnchors || g.yokoSpans >= kMaxGridAnchors)
        return InputFault::SpansInvalid;
    // A spacing between two anchors is positive; one that no span uses may be anything finite.
    if (!finite(g.vp) || !finite(g.a) || (g.tateSpans > 0 && !(g.vp > 0)) || (g.yokoSpans > 0 && !(g.a > 0)))
        return InputFault::SpacingInvalid;
    for (double o : {g.upper, g.lower, g.left, g.right})
        if (!(o >= 0) || !finite(o))
            return InputFault::OverhangInvalid;
    const double vertical = g.upper + g.tateSpans * g.vp + g.lower;
    const double horizontal = g.left + g.yokoSpans * g.a + g.right;
    if (!(vertical > 0) || !(horizontal > 0))
        return InputFault::SizeInvalid;
    if (!(b.k > 0) || !finite(b.k))
        return InputFault::SubgradeInvalid;
    if (!(b.E > 0) || !finite(b.E))
        return InputFault::ElasticityInvalid;
    return InputFault::None;
}

bool tryBeamBars(const Candidate& c, const HanData& data, const DesignBasis& basis, bool limitState,
                 SectionChoice& trial, ClosestTry& closest, DesignScratch& scratch)
{
    faceTries(c, data, c.width, trial.cover, scratch.tries);
    stirrupPitches(c, basis, scratch.pitches);
    const std::vector<RebarTry>& tries = scratch.tries;
    const std::vector<double>& pitches = scratch.pitches;
    const RebarSize* stirrupBar = c.stirrups ? data.rebar(c.stirrupBar) : nullptr;
    auto evaluate = [&](const RebarTry& t, double pitch) {
        trial.checks.clear();
        if (basis.bearingUsed)
            trial.checks.add(CheckKind::Bearing, trial.pressure, basis.qa);
        RcSection s;
        s.b = c.width;
        s.h = c.height;
        s.d = trial.depth;
        s.cover = trial.cover;
        s.As = t.area;
        s.AsC = t.area;
        s.bars = t.bars;
        s.barDia = t.bar->diameter;
        s.perimeter = t.bars * t.bar->perimeter;
        if (pitch > 0 && stirrupBar) {
            s.Aw = c.legs * stirrupBar->area;
            s.s = pitch;
        }
        memberChecks(basis, limitState, s, trial.moment, trial.shear, trial.checks);
        trial.bars = t.bars;
        trial.bar = t.bar;
        trial.stirrup = s.Aw > 0 ? stirrupBar : nullptr;
        trial.legs = s.Aw > 0 ? c.legs : 0;
        trial.pitch = s.Aw > 0 ? pitch : 0;
        return trial.checks.ok();
    };
    for (const RebarTry& t : tries) {
        // With the closest stirrups first: when that fails, no pitch helps.
        if (!evaluate(t, pitches.back())) {
            closest.offer(trial);
            continue;
        }
        for (double pitch : pitches) // the widest pitch that passes
            if (evaluate(t, pitch))
                return true;
    }
    return false;
}

bool tryPlateBars(const Candidate& c, const HanData& data, const DesignBasis& basis, const PlateLoads& loads,
                  SectionChoice& trial, ClosestTry& closest, DesignScratch& scratch)
{
    const double u = std::max(0.0, basis.plateWidth);
    pitchTries(c, data, scratch.tries);
    for (const RebarTry& t : scratch.tries) {
        trial.checks.clear();
        if (basis.bearingUsed)
            trial.checks.add(CheckKind::Bearing, trial.pressure, basis.qa);
        checkPunching(loads.punch * 1e3, u, trial.depth, basis.allowable.punching, trial.checks);
        auto strip = [&](double b, double M, double S) {
            memberChecks(basis, false, plateStrip(b, trial.height, trial.depth, trial.cover, *t.bar, c.bars), M, S,
                         trial.checks);
        };
        strip(loads.bv, loads.Mv, loads.Sv);
        strip(loads.bh, loads.Mh, loads.Sh);
        trial.bar = t.bar;
        if (trial.checks.ok())
            return true;
        closest.offer(trial);
    }
    return false;
}

} // namespace detail

QString faultText(InputFault fault)
{
    switch (fault) {
    case InputFault::None:
        return QString();
    case InputFault::TdMissing:
        return msg::NotEntered(QStringLiteral("設計アンカー力"), msg::StatementOnly);
    case InputFault::TdInvalid:
        return QStringLiteral("設計アンカー力が正しくありません。");
    case InputFault::SpacingInvalid:
        return QStringLiteral("アンカーの間隔が正しくありません。");
    case InputFault::SpansInvalid:
        return QStringLiteral("アンカーの本数が正しくありません。");
    case InputFault::OverhangInvalid:
        return QStringLiteral("張出し長が正しくありません。");
    case InputFault::SizeInvalid:
        return QStringLiteral("反力体の寸法が正しくありません。");
    case InputFault::SubgradeInvalid:
        return QStringLiteral("地盤反力係数が正しくありません。");
    case InputFault::ElasticityInvalid:
        return QStringLiteral("弾性係数が正しくありません。");
    case InputFault::BearingInvalid:
        return QStringLiteral("地盤の許容支持力が正しくありません。");
    case InputFault::LimitStateInvalid:
        return QStringLiteral("限界状態設計法の材料値または安全係数が正しくありません。");
    case InputFault::NoSection:
        return QStringLiteral("検討できる断面がありません。");
    }
    return QString();
}

QString faultPlace(InputFault fault)
{
    switch (fault) {
    case InputFault::None:
        return QString();
    case InputFault::TdMissing:
    case InputFault::TdInvalid:
        return QStringLiteral("設計アンカー力は［アンカー工計算］の計算結果の画面「アンカー工計算結果」で［OK］を押すと引き渡されます"
                              "（［数量計算］や［キャンセル］で閉じたときは引き渡されません）。"
                              "自動計算結果からは［反力体範囲別計算］の［反力体設定へ（詳細計算）］で引き渡されます。");
    case InputFault::SpacingInvalid:
        return QStringLiteral("水平間隔は［アンカー工計算］、縦間隔は［アンカー工計算］の「縦間隔を指定」または［配置条件］で入力します。");
    case InputFault::SpansInvalid:
        return QStringLiteral("施工段数は［アンカー工計算］、横梁のスパン数は［配置条件］で入力します。");
    case InputFault::OverhangInvalid:
    case InputFault::SizeInvalid:
        return QStringLiteral("張出し長と反力体の寸法は［配置条件］で入力します。");
    case InputFault::SubgradeInvalid:
    case InputFault::ElasticityInvalid:
    case InputFault::BearingInvalid:
    case InputFault::LimitStateInvalid:
        return QStringLiteral("［反力体設定］で入力します。");
    case InputFault::NoSection:
        return QStringLiteral("［反力体情報］の［標準断面］で使用する断面を選択します。");
    }
    return QString();
}

std::vector<Candidate> candidatesOf(const DanmenList& list)
{
    std::vector<Candidate> out;
    candidatesOf(list, out);
    return out;
}

void candidatesOf(const DanmenList& list, std::vector<Candidate>& out)
{
    out.clear();
    const int n = list.Count();
    out.reserve(static_cast<size_t>(std::max(n, 0)));
    for (int i = 1; i <= n; ++i) {
        const Danmen& d = *list.Item(i);
        if (d.Examined() != -1)
            continue;
        Candidate c;
        c.position = i;
        c.width = d.SectionValue1();
        c.height = d.SectionValue2();
        c.bars = d.SectionValue3();
        c.centreCover = d.SectionReal1();
        c.depth = d.SectionReal2();
        const TekkinRange& r = *d.TekkinRange();
        c.rebarMin = r.RebarValue1();
        c.rebarMax = r.RebarValue2();
        c.barsMax = r.RebarValue3();
        const StirrupRange& t = *d.StirrupRange();
        c.stirrups = t.StirrupValue1() == -1;
        c.stirrupBar = t.StirrupValue2();
        c.legs = t.StirrupValue3() > 0 ? t.StirrupValue3() : 2;
        c.pitchMin = t.StirrupValue4();
        c.pitchMax = t.StirrupValue5();
        out.push_back(c);
    }
}

double virtualWidth(int type, double u, double d, double h)
{
    switch (type) {
    case 0:
        return u + d;
    case 1:
        return u + 2 * d;
    case 2:
        return u + h;
    case 3:
        return u + 2 * h;
    case 4:
        return d;
    case 5:
        return 2 * d;
    case 6:
        return h;
    case 7:
        return 2 * h;
    default:
        return 0;
    }
}

void blockVirtualWidths(double V, double H, double u, double d, double h, int type, int limit, double& bv, double& bh)
{
    bv = virtualWidth(type, u, d, h);
    bh = bv;
    if (limit == 0) {
        const double edge = 2 * (std::min(V, H) / 2) * 1000;
        bv = std::min(bv, edge);
        bh = std::min(bh, edge);
    }
    bv = std::min(bv, H * 1000);
    bh = std::min(bh, V * 1000);
}

void plateVirtualWidths(const FrameGeometry& g, double u, double d, double h, int type, int limit, double& bv,
                        double& bh)
{
    auto edgeLimit = [](double x1, double x2) {
        double e = std::numeric_limits<double>::infinity();
        if (x1 > 0)
            e = std::min(e, 2 * x1 * 1000);
        if (x2 > 0)
            e = std::min(e, 2 * x2 * 1000);
        return e;
    };
    bv = virtualWidth(type, u, d, h);
    bh = bv;
    if (limit == 0) {
        bv = std::min({bv, g.a * 1000, edgeLimit(g.left, g.right)});
        bh = std::min({bh, g.vp * 1000, edgeLimit(g.upper, g.lower)});
    }
}

} // namespace Pavek16
