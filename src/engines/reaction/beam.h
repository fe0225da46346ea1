#pragma once
// Straight beams of the reaction-body engine, solved by the stiffness method.
//
// One model serves two kinds of beam:
// - a beam on an elastic (Winkler) foundation: the ground pushes back with p = k·B·y per
//   metre, y being the deflection into the ground; the frame beams and the strips of the
//   continuous plate;
// - a continuous beam on rigid supports without foundation: the steel wale.
//
// The beam is cut into Euler-Bernoulli elements (cubic deflection), each carrying its
// bending stiffness, the consistent stiffness of the foundation under it and the consistent
// nodal loads of a uniform load. Nodes lie at both ends, at every point load and every
// support; each stretch between them is divided into at least two elements, none longer
// than 0.5/β (β = (k·B / (4·E·I))^¼). Moments and shears are taken from the element end
// forces; inside an element the moment is taken as the parabola of M'' = −(w − k·B·ȳ) with
// ȳ the mean deflection of its ends (exact without foundation). Units: m, kN, kN·m.
#include <cstdint>
#include <vector>

namespace Pavek16 {

struct PointLoad {
    double x = 0; // m from the left end
    double p = 0; // kN, positive into the ground (the direction of the anchor force)
};

struct BeamModel {
    double length = 0;          // m
    double EI = 0;              // kN·m²
    double kB = 0;              // kN/m² (subgrade modulus × width); 0 = no foundation
    double uniform = 0;         // kN/m along the whole length, same sense as the point loads
    std::vector<PointLoad> loads;
    std::vector<double> supports; // positions of rigid supports (deflection 0), m
};

struct BeamResult {
    bool ok = false;            // false when the model cannot be solved (no length, no stiffness, unstable)
    double maxMoment = 0;       // largest |M|, kN·m
    double maxSagging = 0;      // largest M ≥ 0 (tension on the ground side), kN·m
    double maxHogging = 0;      // largest −M ≥ 0 (tension on the face side), kN·m
    double maxShear = 0;        // largest |V|, kN
    double maxDeflection = 0;   // largest y into the ground, m
    double maxPressure = 0;     // largest ground reaction per metre k·B·y, kN/m
    std::vector<double> loadDeflections; // y under each point load, in the order of the loads
    std::vector<double> supportReactions; // kN at each support, in the order of the supports
};

// The characteristic value β = (k·B / (4·E·I))^¼ in 1/m; 0 without foundation.
double characteristicValue(double kB, double EI);

// Solves the beam. The result is not ok when the beam has no length or no bending
// stiffness, or when it floats (no foundation and fewer than two supports).
BeamResult solveBeam(const BeamModel& model);

} // namespace Pavek16
