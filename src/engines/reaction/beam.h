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
#include <array>
#include <cstddef>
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

// The largest moments, shear and deflection of one or several beams.
struct BeamExtremes {
    double maxSagging = 0;    // kN·m, tension on the ground side
    double maxHogging = 0;    // kN·m, tension on the face side
    double maxShear = 0;      // kN
    double maxDeflection = 0; // m into the ground
    double maxMoment() const { return maxSagging > maxHogging ? maxSagging : maxHogging; }
    void merge(const BeamExtremes& other);
};

// The characteristic value β = (k·B / (4·E·I))^¼ in 1/m; 0 without foundation.
double characteristicValue(double kB, double EI);

// Solves the beam. The result is not ok when the beam has no length or no bending
// stiffness, or when it floats (no foundation and fewer than two supports).
BeamResult solveBeam(const BeamModel& model);

// A beam cut into elements whose stiffness is factorised once and then solved for several
// load cases (the beams of a grid). Two degrees of freedom per node: the deflection (2i)
// and the rotation (2i + 1); loads are forces on the deflections.
class BeamMesh {
public:
    // Meshes a beam of `length` with nodes at both ends and at `keys` (m from the start,
    // clamped to the beam; loads, supports, crossings). False without length or stiffness.
    bool build(double length, double EI, double kB, double uniform, const std::vector<double>& keys);
    int nodeCount() const { return static_cast<int>(x_.size()); }
    int dofCount() const { return 2 * nodeCount(); }
    // The node at x (a key given to build).
    int nodeAt(double x) const;
    // Assembles and factorises the stiffness with an added spring `spring` (kN/m) on the
    // deflection of each node of `springNodes`, and with the deflection of each node of
    // `fixedNodes` held at 0. False when the beam is unstable.
    bool factor(const std::vector<int>& springNodes, double spring, const std::vector<int>& fixedNodes);
    // Solves the factorised system for the nodal loads `f` (dofCount values), in place.
    void solve(double* f) const { solveMany(f, 1); }
    // The same for `count` load cases stored one after the other (dofCount values each).
    void solveMany(double* f, int count) const;
    // Adds the consistent nodal loads of the uniform load to `f`.
    void addUniformLoad(double* f) const;
    // Moments, shears and deflections of the displacements `u`.
    BeamExtremes extremes(const double* u) const;
    // The element end forces of `u` summed at each node (kN; the loads the elements take).
    void nodalForces(const double* u, std::vector<double>& out) const;

private:
    void elementMatrix(double h, double k[4][4]) const;
    void elementLoad(double h, double f[4]) const;
    void assemble();
    const double (&stiffnessOf(int element) const)[4][4]
    {
        return matrices_[static_cast<std::size_t>(kind_[static_cast<std::size_t>(element)])].k;
    }
    const double (&loadOf(int element) const)[4]
    {
        return matrices_[static_cast<std::size_t>(kind_[static_cast<std::size_t>(element)])].f;
    }

    struct ElementMatrices {
        double k[4][4]; // bending and foundation stiffness
        double f[4];    // consistent loads of the uniform load
    };
    double length_ = 0, EI_ = 0, kB_ = 0, uniform_ = 0;
    std::vector<double> x_;                     // node positions, m
    std::vector<ElementMatrices> matrices_;     // one per length of element (stretches are cut equally)
    std::vector<int> kind_;                     // the matrices of each element
    std::vector<std::array<double, 4>> stiffness_; // assembled stiffness, upper band by rows
    std::vector<std::array<double, 4>> band_;   // Cholesky factor, upper band by rows
    std::vector<double> inverse_;               // reciprocals of the factor's diagonal
    std::vector<int> fixed_;                    // deflection DOFs held at 0
};

} // namespace Pavek16
