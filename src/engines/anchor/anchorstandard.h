#pragma once
// The ground-anchor design rules of the anchor engine: the tables of the design standard
// kept as data, the unit conversions and the small formulas of one anchor design. Every
// value here is stated with its source in docs/engineering.md ("Anchor design").
//
// Units inside the engine: forces in kN, stresses in N/mm² (= MN/m²), diameters and
// perimeters in mm, lengths in m, angles in degrees at the interfaces.
#include <cstdint>

namespace Ostrel16::standard {

// ---- units -----------------------------------------------------------------------------

// Standard gravity: 1 kgf = 9.80665 N, so 1 tf = 9.80665 kN.
constexpr double kGravity = 9.80665;
// Gravitational units of the design record and their SI values:
//   force per metre   tf/m    × 9.80665        → kN/m
//   stress            kgf/cm² × 9.80665 / 100  → N/mm²
constexpr double kForcePerMetreToSI = kGravity;
constexpr double kStressToSI = kGravity / 100.0;

// ---- allowable tendon force -------------------------------------------------------------

// Anchor rank of the design record (byte 1190).
enum class AnchorRank : uint8_t {
    RankB = 0,           // "ランクB": temporary anchors
    RankANormal = 1,     // "ランクA（常時）": permanent anchors, normal condition
    RankAEarthquake = 2, // "ランクA（地震時）": permanent anchors, earthquake condition
};
constexpr int kRankCount = 3;

// Ta = min(cu · Tus, cy · Tys).
struct TendonCoefficients {
    double cu; // applied to the tensile load Tus
    double cy; // applied to the yield load Tys
};

// Table of allowable tendon forces, by rank. Null for a rank code outside the table.
const TendonCoefficients* tendonCoefficients(uint8_t rank);

// Texts of the ranks as the screens and reports show them; empty outside the table.
const char* rankText(uint8_t rank);

// ---- allowable bond stress between tendon and grout --------------------------------------

// Bond class of a tendon: what the standard's table of allowable bond stresses
// distinguishes.
enum class BondClass : uint8_t {
    Strand = 0,      // PC wires, PC strands, multiple PC strands
    DeformedBar = 1, // deformed PC bars and deformed bars
    PlainBar = 2,    // plain PC bars: taken at the strand value (no higher value is given)
};

// Allowable bond stress τba (N/mm²) of a bond class for the rank (grout of design strength
// 24 N/mm²). 0 for a rank outside the table.
double allowableBondStress(BondClass bondClass, uint8_t rank);

// ---- design anchor force ----------------------------------------------------------------

// Effect factor of a slope anchor: f = kp · pfs · cos β + kt · sin β · tan φ, with β = α + θ
// in degrees, kp and kt 1 or 0 for the pull-restraint and the tightening effect, and pfs
// the planned safety factor when the design works with one, else 1.
double effectFactor(double alphaDeg, double thetaDeg, bool pull, bool tightening, double tanPhi, double pfs);

// Design anchor force per anchor of a slope anchor: Td = Pr / f · a / m (kN).
double slopeAnchorForce(double prKNperM, double f, double spacing, double rows);

// Design anchor force of an earth-retaining anchor: Td = R · a / cos α (kN), R the support
// reaction per metre of wall.
double retainingAnchorForce(double reactionKNperM, double spacing, double alphaDeg);

// ---- bond lengths -----------------------------------------------------------------------

// Ground–grout bond length: la = Td · Fs / (π · dA · τ) (m), Td in kN, dA in mm, τ in
// N/mm². The building standard passes Fs = 1 and the allowable friction τa for τ.
double groundBondLength(double tdKN, double fs, double drillDiameterMm, double tau);

// Tendon–grout bond length: lsa = Td / (U · τba) (m), U the tendon perimeter in mm.
double tendonBondLength(double tdKN, double perimeterMm, double tauBond);

// The decided bond length: the larger of la and lsa, rounded up to a whole number of
// `unit` (a value within 1e-9 m of a multiple counts as that multiple), and not below
// `minimum`. A unit of 0 or less rounds nothing.
double decidedBondLength(double la, double lsa, double unit, double minimum);

} // namespace Ostrel16::standard
