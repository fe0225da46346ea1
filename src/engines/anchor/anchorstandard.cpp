#include "engines/anchor/anchorstandard.h"

#include "platform/angles.h"

#include <algorithm>
#include <cmath>

namespace Ostrel16::standard {
namespace {


// Allowable tendon force (JGS 4101-2012): temporary anchors 0.65 Tus / 0.80 Tys, permanent
// anchors in the normal condition 0.60 Tus / 0.75 Tys, in the earthquake condition 0.80 Tus /
// 0.90 Tys (one 15.2 mm strand: min(208.8, 199.8) = 199.8 kN).
constexpr TendonCoefficients kCoefficients[kRankCount] = {
    {0.65, 0.80}, // rank B
    {0.60, 0.75}, // rank A, normal
    {0.80, 0.90}, // rank A, earthquake
};

constexpr const char* kRankTexts[kRankCount] = {
    "ランクB",
    "ランクA（常時）",
    "ランクA（地震時）",
};

// Allowable bond stress (N/mm²) of the tendon in grout of design strength 24 N/mm²:
// temporary anchors strands 1.2, deformed bars 1.6; permanent anchors strands 0.8,
// deformed bars 1.6 (our own estimate, see docs/engineering.md). Rows by rank, columns by
// bond class (strand, deformed bar, plain bar).
constexpr double kBondStress[kRankCount][3] = {
    {1.2, 1.6, 1.2}, // rank B
    {0.8, 1.6, 0.8}, // rank A, normal
    {0.8, 1.6, 0.8}, // rank A, earthquake
};

} // namespace

const TendonCoefficients* tendonCoefficients(uint8_t rank)
{
    return rank < kRankCount ? &kCoefficients[rank] : nullptr;
}

const char* rankText(uint8_t rank)
{
    return rank < kRankCount ? kRankTexts[rank] : "";
}

double allowableBondStress(BondClass bondClass, uint8_t rank)
{
    if (rank >= kRankCount)
        return 0.0;
    const auto column = static_cast<uint8_t>(bondClass);
    return column < 3 ? kBondStress[rank][column] : 0.0;
}

double effectFactor(double alphaDeg, double thetaDeg, bool pull, bool tightening, double tanPhi, double pfs)
{
    const double beta = angles::DegToRad(alphaDeg + thetaDeg);
    double f = 0.0;
    if (pull)
        f += pfs * std::cos(beta);
    if (tightening)
        f += std::sin(beta) * tanPhi;
    return f;
}

double slopeAnchorForce(double prKNperM, double f, double spacing, double rows)
{
    return prKNperM / f * spacing / rows;
}

double retainingAnchorForce(double reactionKNperM, double spacing, double alphaDeg)
{
    return reactionKNperM * spacing / std::cos(angles::DegToRad(alphaDeg));
}

double groundBondLength(double tdKN, double fs, double drillDiameterMm, double tau)
{
    // Td · 1000 N / (mm · N/mm²) gives mm, / 1000 gives m: the two factors cancel.
    return tdKN * fs / (angles::kPi * drillDiameterMm * tau);
}

double tendonBondLength(double tdKN, double perimeterMm, double tauBond)
{
    return tdKN / (perimeterMm * tauBond);
}

double decidedBondLength(double la, double lsa, double unit, double minimum)
{
    double x = std::max(la, lsa);
    if (unit > 0.0) {
        const double q = std::floor(x / unit);
        const double down = q * unit;
        x = (x - down <= 1e-9) ? down : down + unit;
    }
    return std::max(x, minimum);
}

} // namespace Ostrel16::standard
