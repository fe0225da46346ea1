#include "engines/reaction/rccheck.h"

#include <cmath>

namespace Pavek16 {

CheckUnit checkUnit(CheckKind kind, bool stress)
{
    switch (kind) {
    case CheckKind::BalancedRatio:
        return {"", 1.0};
    case CheckKind::FlexuralSafety:
        return {"kN·m", 1e-6};
    case CheckKind::DiagonalCompression:
    case CheckKind::ShearSafety:
        return {"kN", 1e-3};
    case CheckKind::ShearCrack:
        return stress ? CheckUnit{"N/mm²", 1.0} : CheckUnit{"kN", 1e-3};
    case CheckKind::FlexuralCrack:
        return {"mm", 1.0};
    case CheckKind::Bearing:
        return {"kN/m²", 1.0};
    case CheckKind::BasePlate:
        return {"kN", 1.0};
    case CheckKind::Compression:
    case CheckKind::ShearStress:
    case CheckKind::Bond:
    case CheckKind::RebarTension:
    case CheckKind::Punching:
    case CheckKind::SteelBending:
    case CheckKind::SteelShear:
    case CheckKind::ShearRebarStress:
        return {"N/mm²", 1.0};
    }
    return {"", 1.0};
}

QString checkName(CheckKind kind)
{
    switch (kind) {
    case CheckKind::BalancedRatio:
        return QStringLiteral("釣合い鉄筋比");
    case CheckKind::FlexuralSafety:
        return QStringLiteral("曲げの安全性");
    case CheckKind::DiagonalCompression:
        return QStringLiteral("斜め圧縮破壊");
    case CheckKind::ShearSafety:
        return QStringLiteral("せん断の安全性");
    case CheckKind::FlexuralCrack:
        return QStringLiteral("曲げひび割れ");
    case CheckKind::ShearCrack:
        return QStringLiteral("せん断ひび割れ");
    case CheckKind::Compression:
        return QStringLiteral("圧縮応力");
    case CheckKind::ShearStress:
        return QStringLiteral("せん断応力");
    case CheckKind::Bond:
        return QStringLiteral("付着応力");
    case CheckKind::RebarTension:
        return QStringLiteral("引張応力（鉄筋）");
    case CheckKind::Punching:
        return QStringLiteral("押抜きせん断応力");
    case CheckKind::Bearing:
        return QStringLiteral("地盤支持力");
    case CheckKind::BasePlate:
        return QStringLiteral("ベースプレート");
    case CheckKind::SteelBending:
        return QStringLiteral("曲げ応力（鋼材）");
    case CheckKind::SteelShear:
        return QStringLiteral("せん断応力（鋼材）");
    case CheckKind::ShearRebarStress:
        return QStringLiteral("引張応力（せん断補強鉄筋）");
    }
    return QString();
}

ElasticStresses crackedStresses(const RcSection& s, double M, double n)
{
    ElasticStresses r;
    const double dc = s.h - s.d; // depth of the compression bars
    const double a = s.b / 2;
    const double b = n * (s.As + s.AsC);
    const double c = n * (s.As * s.d + s.AsC * dc);
    if (!(a > 0) || !(s.As > 0) || !(s.d > 0))
        return r;
    r.x = (-b + std::sqrt(b * b + 4 * a * c)) / (2 * a);
    r.I = s.b * r.x * r.x * r.x / 3 + n * s.AsC * (r.x - dc) * (r.x - dc) + n * s.As * (s.d - r.x) * (s.d - r.x);
    r.sigmaC = M * r.x / r.I;
    r.sigmaS = n * M * (s.d - r.x) / r.I;
    r.z = r.I / (n * (s.d - r.x) * s.As);
    return r;
}

void checkAllowable(const RcSection& s, double M, double S, const AllowableValues& a, CheckList& out)
{
    const ElasticStresses e = crackedStresses(s, std::fabs(M), a.modular);
    out.add(CheckKind::Compression, e.sigmaC, a.compression);
    out.add(CheckKind::RebarTension, e.sigmaS, a.tension);

    const double V = std::fabs(S);
    const double tau = V / (s.b * s.d);
    if (s.Aw > 0 && s.s > 0 && tau > a.shear) {
        // Shear reinforcement takes what the concrete cannot: Sh = S − τa1·b·d,
        // σw = 1.15·Sh·s / (Aw·d); the mean stress stays below τa2.
        out.add(CheckKind::ShearStress, tau, a.shearMax);
        const double sh = V - a.shear * s.b * s.d;
        out.add(CheckKind::ShearRebarStress, 1.15 * sh * s.s / (s.Aw * s.d), a.tension);
    } else {
        out.add(CheckKind::ShearStress, tau, a.shear);
    }
    const double z = e.z > 0 ? e.z : 7.0 / 8.0 * s.d;
    out.add(CheckKind::Bond, s.perimeter > 0 ? V / (s.perimeter * z) : 1e9, a.bond);
}

void checkPunching(double P, double u, double d, double tpa, CheckList& out)
{
    const double perimeter = 4 * (u + d);
    out.add(CheckKind::Punching, std::max(0.0, P) / (perimeter * d), tpa);
}

double shearCrackStirrupStress(double Vp, double Vs, double Vcd, double Aw, double s, double z)
{
    constexpr double kr = 0.5; // effect of repeated variable loads, "generally 0.5"
    return (Vs - kr * Vcd) * s / (Aw * z) * (Vp + Vcd) / (Vs + Vcd);
}

void checkLimitState(const RcSection& s, const LimitStateForces& f, const LimitStateValues& v, CheckList& out)
{
    if (!v.valid || !(v.fck > 0) || !(v.Ec > 0) || !(v.fyk > 0) || !(v.Es > 0)) {
        out.add(CheckKind::FlexuralSafety, std::fabs(f.Md) + 1, 0); // cannot be verified
        return;
    }
    const double fcd = v.fck / v.gammaC;
    const double fyd = v.fyk / v.gammaS;
    const double fwyd = v.fwyk / v.gammaS;
    const double bd = s.b * s.d;

    // Balanced reinforcement ratio: p ≤ 0.75·pb, pb = 0.68·(f'cd/fyd)·ε'cu·Es/(ε'cu·Es + fyd).
    const double ecuEs = 0.0035 * v.Es;
    const double pb = 0.68 * (fcd / fyd) * ecuEs / (ecuEs + fyd);
    out.add(CheckKind::BalancedRatio, s.As / bd, 0.75 * pb);

    // Flexural capacity Mud = As·fyd·(d − a/2)/γb, a = As·fyd/(0.85·f'cd·b).
    const double a = s.As * fyd / (0.85 * fcd * s.b);
    const double Mud = s.As * fyd * (s.d - a / 2) / v.gammaBBending;
    out.add(CheckKind::FlexuralSafety, v.gammaI * std::fabs(f.Md), Mud);

    // Diagonal compression of the web: Vwcd = fwcd·b·d/γb, fwcd = 1.25·√f'cd ≤ 7.8.
    const double fwcd = std::min(1.25 * std::sqrt(fcd), 7.8);
    out.add(CheckKind::DiagonalCompression, v.gammaI * std::fabs(f.Vd), fwcd * bd / v.gammaBWeb);

    // Shear capacity Vyd = Vcd + Vsd.
    const double betaD = std::min(std::pow(1000.0 / s.d, 0.25), 1.5);
    const double betaP = std::min(std::cbrt(100.0 * s.As / bd), 1.5);
    const double fvcd = std::min(0.20 * std::cbrt(fcd), 0.72);
    const double Vcd = betaD * betaP * fvcd * bd / v.gammaBShear;
    const double z = s.d / 1.15;
    const double Vsd = (s.Aw > 0 && s.s > 0) ? s.Aw * fwyd * z / s.s / v.gammaBStirrup : 0;
    out.add(CheckKind::ShearSafety, v.gammaI * std::fabs(f.Vd), Vcd + Vsd);

    // Flexural crack width under the permanent load:
    // w = 1.1·k1·k2·k3·(4c + 0.7·(cs − φ))·(σse/Es + ε'csd) ≤ wa.
    const double n = v.Es / v.Ec;
    const ElasticStresses e = crackedStresses(s, std::fabs(f.Mp), n);
    const double c = std::max(0.0, s.cover - s.barDia / 2);
    const double cs = s.bars > 1 ? (s.b - 2 * s.cover) / (s.bars - 1) : s.b;
    const double w = 1.1 * v.k1 * v.k2 * 1.0 * (4 * c + 0.7 * (std::max(cs, s.barDia) - s.barDia))
        * (e.sigmaS / v.Es + v.shrinkage);
    out.add(CheckKind::FlexuralCrack, v.gammaIService * w, v.crackFactor * c);

    // Shear cracks: no check while the permanent shear Vp ≤ 0.7·Vcd (Vcd with γc = γb = 1);
    // otherwise the stress of the shear reinforcement σwpd ≤ σwa, and without shear
    // reinforcement the check fails.
    const double VcdS = betaD * betaP * std::min(0.20 * std::cbrt(v.fck), 0.72) * bd;
    const double vp = std::fabs(f.Vp);
    const double vs = std::max(std::fabs(f.Vs), vp);
    if (vp <= 0.7 * VcdS)
        out.add(CheckKind::ShearCrack, vp, 0.7 * VcdS);
    else if (s.Aw > 0 && s.s > 0)
        out.addStress(CheckKind::ShearCrack,
                      v.gammaIService * shearCrackStirrupStress(vp, vs, VcdS, s.Aw, s.s, z), v.stirrupLimit);
    else
        out.add(CheckKind::ShearCrack, vp, 0.7 * VcdS);
}

} // namespace Pavek16
