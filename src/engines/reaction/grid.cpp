// The grid of crossing beams of frames and continuous plates on the elastic foundation.
//
// The two beam families are coupled only through the settlement of the crossings. Call X
// the family whose beams carry fewer crossings (nX each, nY beams) and Y the other (nY
// crossings each, nX beams); U (nY × nX) the settlements of the crossings, Kx and Ky the
// stiffness of one beam condensed onto its crossings. Equilibrium of every crossing under a
// unit anchor force is
//
//     Ky·U + U·Kx = 1                     (a Sylvester equation).
//
// With Kx = Q·Λ·Qᵀ (Kx = Fx⁻¹, Fx the flexibility of an X beam at its crossings) the columns
// of Ũ = U·Q are independent: (Ky + λb·I)·ũb = sb·1, sb the column sums of Q. Each is one
// solution of a Y beam with a spring λb at every crossing, so Ky never has to be formed and
// the cost grows only linearly with nY. The force an X beam takes at its crossings is
// Kx·U[i,:] = Q·Λ·Ũ[i,:]; each beam's moments and shears come from its own displacements.
#include "engines/reaction/design.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <limits>

namespace Pavek16 {

namespace {

size_t gridAt(int i) { return static_cast<size_t>(i); }

// One family of parallel beams: every beam alike, crossings from `first` at `pitch`.
struct Family {
    double length = 0;
    double first = 0;
    double pitch = 0;
    int count = 0; // crossings on one beam
    double kB = 0;
    double EI = 0;
    // The crossings lie symmetric about the middle of the beam (equal overhangs).
    bool symmetric() const
    {
        const double last = length - first - (count - 1) * pitch;
        return std::fabs(last - first) <= 1e-12 * std::max(1.0, length);
    }
};

// Eigenvalues w and eigenvectors (columns of v) of the symmetric n × n matrix a, row by row,
// by cyclic Jacobi rotations (a is destroyed): a = v·diag(w)·vᵀ.
void symmetricEigen(std::vector<double>& a, int n, std::vector<double>& v, std::vector<double>& w)
{
    v.assign(gridAt(n * n), 0.0);
    for (int i = 0; i < n; ++i)
        v[gridAt(i * n + i)] = 1;
    auto A = [&](int i, int j) -> double& { return a[gridAt(i * n + j)]; };
    for (int sweep = 0; sweep < 100; ++sweep) {
        double off = 0, all = 0;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const double x = A(i, j) * A(i, j);
                all += x;
                if (i != j)
                    off += x;
            }
        if (!(off > 1e-30 * all))
            break;
        for (int p = 0; p + 1 < n; ++p) {
            for (int q = p + 1; q < n; ++q) {
                const double apq = A(p, q);
                if (apq == 0)
                    continue;
                // The rotation J = [c s; −s c] in the plane (p, q) that zeroes a(p, q) of Jᵀ·A·J.
                const double theta = (A(q, q) - A(p, p)) / (2 * apq);
                const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
                const double c = 1 / std::sqrt(t * t + 1);
                const double s = t * c;
                for (int k = 0; k < n; ++k) {
                    const double kp = A(k, p), kq = A(k, q);
                    A(k, p) = c * kp - s * kq;
                    A(k, q) = s * kp + c * kq;
                }
                for (int k = 0; k < n; ++k) {
                    const double pk = A(p, k), qk = A(q, k);
                    A(p, k) = c * pk - s * qk;
                    A(q, k) = s * pk + c * qk;
                }
                for (int k = 0; k < n; ++k) {
                    const double kp = v[gridAt(k * n + p)], kq = v[gridAt(k * n + q)];
                    v[gridAt(k * n + p)] = c * kp - s * kq;
                    v[gridAt(k * n + q)] = s * kp + c * kq;
                }
            }
        }
    }
    w.resize(gridAt(n));
    for (int i = 0; i < n; ++i)
        w[gridAt(i)] = A(i, i);
}

// The working arrays of one grid solution, kept between calls so that a fit allocates only
// when a grid is larger than every grid before it.
struct Workspace {
    BeamMesh meshX, meshY;
    std::vector<double> keys;
    std::vector<int> nodesX, nodesY;
    std::vector<double> unitX;   // nX fields of an X beam under a unit force at one crossing
    std::vector<double> flex;    // nX × nX flexibility of an X beam at its crossings
    std::vector<double> modes;   // eigenvectors Q, column b of mode b
    std::vector<double> lambda;  // eigenvalues of Fx, then the springs 1/μ
    std::vector<double> modeY;   // nX fields of a Y beam with springs, one per mode
    std::vector<char> modeUsed;
    std::vector<double> loadX;   // nY × nX: force an X beam takes at each of its crossings
    std::vector<double> field;   // one beam's displacements
};

bool meshFamily(const Family& f, BeamMesh& mesh, std::vector<double>& keys, std::vector<int>& nodes)
{
    keys.resize(gridAt(f.count));
    for (int i = 0; i < f.count; ++i)
        keys[gridAt(i)] = f.first + i * f.pitch;
    if (!mesh.build(f.length, f.EI, f.kB, 0, keys))
        return false;
    nodes.resize(gridAt(f.count));
    for (int i = 0; i < f.count; ++i)
        nodes[gridAt(i)] = mesh.nodeAt(keys[gridAt(i)]);
    return true;
}

// An X beam under a unit force at each of its crossings, its flexibility there and the modes
// of that flexibility: the eigenvectors Q and the stiffness 1/μ of each mode.
bool xModes(const Family& X, Workspace& w)
{
    const int nX = X.count;
    if (!meshFamily(X, w.meshX, w.keys, w.nodesX) || !w.meshX.factor({}, 0, {}))
        return false;
    const int dofX = w.meshX.dofCount();
    w.unitX.assign(gridAt(nX * dofX), 0.0);
    w.flex.resize(gridAt(nX * nX));
    for (int j = 0; j < nX; ++j)
        w.unitX[gridAt(j * dofX + 2 * w.nodesX[gridAt(j)])] = 1;
    w.meshX.solveMany(w.unitX.data(), nX);
    for (int j = 0; j < nX; ++j)
        for (int k = 0; k < nX; ++k)
            w.flex[gridAt(j * nX + k)] = w.unitX[gridAt(j * dofX + 2 * w.nodesX[gridAt(k)])];
    for (int j = 0; j < nX; ++j) // symmetric by reciprocity; remove the round-off
        for (int k = j + 1; k < nX; ++k)
            w.flex[gridAt(j * nX + k)] = w.flex[gridAt(k * nX + j)]
                = (w.flex[gridAt(j * nX + k)] + w.flex[gridAt(k * nX + j)]) / 2;
    symmetricEigen(w.flex, nX, w.modes, w.lambda);
    for (double& l : w.lambda) {
        if (!(l > 0))
            return false;
        l = 1 / l;
    }
    return true;
}

// Each mode b: a Y beam with the spring λb at every crossing, loaded at every crossing by the
// column sum of Q. An antisymmetric mode (sum 0) takes no part of the uniform anchor forces.
bool yModes(const Family& Y, int nX, Workspace& w)
{
    if (!meshFamily(Y, w.meshY, w.keys, w.nodesY))
        return false;
    const int dofY = w.meshY.dofCount();
    w.modeY.assign(gridAt(nX * dofY), 0.0);
    w.modeUsed.assign(gridAt(nX), 0);
    for (int b = 0; b < nX; ++b) {
        double sum = 0, size = 0;
        for (int j = 0; j < nX; ++j) {
            sum += w.modes[gridAt(j * nX + b)];
            size += std::fabs(w.modes[gridAt(j * nX + b)]);
        }
        if (std::fabs(sum) <= 1e-12 * size)
            continue;
        if (!w.meshY.factor(w.nodesY, w.lambda[gridAt(b)], {}))
            return false;
        double* z = &w.modeY[gridAt(b * dofY)];
        for (int i = 0; i < Y.count; ++i)
            z[2 * w.nodesY[gridAt(i)]] = sum;
        w.meshY.solve(z);
        w.modeUsed[gridAt(b)] = 1;
    }
    return true;
}

// The Y beams (the modes combined by Q), the settlements of the crossings and the forces
// the X beams take; then the X beams under those forces. With equal overhangs the beams of
// a family mirror each other about the middle of the grid: each pair is worked out once.
void combine(const Family& X, const Family& Y, Workspace& w, BeamExtremes& ex, BeamExtremes& ey,
             double& minSettlement)
{
    const int nX = X.count, nY = Y.count;
    const int dofX = w.meshX.dofCount(), dofY = w.meshY.dofCount();
    const int yBeams = X.symmetric() ? (nX + 1) / 2 : nX; // Y beam j mirrors Y beam nX − 1 − j
    const int xBeams = Y.symmetric() ? (nY + 1) / 2 : nY;
    minSettlement = std::numeric_limits<double>::infinity();
    w.field.resize(gridAt(std::max(dofX, dofY)));
    w.loadX.assign(gridAt(nY * nX), 0.0);
    for (int j = 0; j < yBeams; ++j) {
        std::fill(w.field.begin(), w.field.begin() + dofY, 0.0);
        for (int b = 0; b < nX; ++b) {
            if (!w.modeUsed[gridAt(b)])
                continue;
            const double q = w.modes[gridAt(j * nX + b)];
            const double ql = q * w.lambda[gridAt(b)];
            const double* z = &w.modeY[gridAt(b * dofY)];
            for (int d = 0; d < dofY; ++d)
                w.field[gridAt(d)] += q * z[d];
            for (int i = 0; i < nY; ++i)
                w.loadX[gridAt(i * nX + j)] += ql * z[2 * w.nodesY[gridAt(i)]];
        }
        ey.merge(w.meshY.extremes(w.field.data()));
        for (int i = 0; i < nY; ++i)
            minSettlement = std::min(minSettlement, w.field[gridAt(2 * w.nodesY[gridAt(i)])]);
    }
    for (int j = yBeams; j < nX; ++j)
        for (int i = 0; i < nY; ++i)
            w.loadX[gridAt(i * nX + j)] = w.loadX[gridAt(i * nX + nX - 1 - j)];
    for (int i = 0; i < xBeams; ++i) {
        std::fill(w.field.begin(), w.field.begin() + dofX, 0.0);
        for (int j = 0; j < nX; ++j) {
            const double p = w.loadX[gridAt(i * nX + j)];
            const double* u = &w.unitX[gridAt(j * dofX)];
            for (int d = 0; d < dofX; ++d)
                w.field[gridAt(d)] += p * u[d];
        }
        ex.merge(w.meshX.extremes(w.field.data()));
    }
}

// The grids solved last, by their inputs: the fits of a search ask for the same grid many
// times (every anchor angle of a spacing and row count lays the same group out, and every fit
// tries the same sections). A grid is a function of its twelve inputs alone, so an answer kept
// is the answer the solution would give again, bit for bit. Each answer has one place by the
// hash of its inputs and takes it from the answer there; the table is allocated once.
class SolvedGrids {
public:
    static constexpr size_t kSlots = 1024;
    using Key = std::array<uint64_t, 12>;

    static Key keyOf(const FrameGeometry& g, double kBv, double EIv, double kBh, double EIh)
    {
        const double values[10] = {g.vp, g.a, g.upper, g.left, g.lower, g.right, kBv, EIv, kBh, EIh};
        Key k{};
        for (size_t i = 0; i < 10; ++i)
            std::memcpy(&k[i], &values[i], sizeof(double));
        k[10] = static_cast<uint64_t>(static_cast<uint32_t>(g.tateSpans));
        k[11] = static_cast<uint64_t>(static_cast<uint32_t>(g.yokoSpans));
        return k;
    }
    static uint64_t hashOf(const Key& k)
    {
        uint64_t h = 1469598103934665603ull;
        for (uint64_t v : k)
            h = (h ^ v) * 1099511628211ull;
        return h ^ (h >> 29);
    }
    const GridSolution* find(const Key& k, uint64_t hash) const
    {
        if (slots_.empty())
            return nullptr;
        const Slot& e = slots_[hash % kSlots];
        return e.used && e.key == k ? &e.solution : nullptr;
    }
    void add(const Key& k, uint64_t hash, const GridSolution& s)
    {
        if (slots_.empty())
            slots_.resize(kSlots);
        slots_[hash % kSlots] = {k, true, s};
    }

private:
    struct Slot {
        Key key{};
        bool used = false;
        GridSolution solution;
    };
    std::vector<Slot> slots_;
};

GridSolution solveAfresh(const FrameGeometry& g, double kBv, double EIv, double kBh, double EIh)
{
    GridSolution s;
    if (g.tateSpans < 0 || g.yokoSpans < 0 || g.tateSpans >= kMaxGridAnchors || g.yokoSpans >= kMaxGridAnchors)
        return s;
    if (!(kBv > 0) || !(kBh > 0)) // a grid without foundation floats
        return s;
    const Family vertical{g.upper + g.tateSpans * g.vp + g.lower, g.upper, g.vp, g.tateSpans + 1, kBv, EIv};
    const Family horizontal{g.left + g.yokoSpans * g.a + g.right, g.left, g.a, g.yokoSpans + 1, kBh, EIh};
    const bool xHorizontal = horizontal.count <= vertical.count;
    const Family& X = xHorizontal ? horizontal : vertical;
    const Family& Y = xHorizontal ? vertical : horizontal;

    thread_local Workspace w;
    if (!xModes(X, w) || !yModes(Y, X.count, w))
        return s;
    BeamExtremes ex, ey;
    double minSettlement = 0;
    combine(X, Y, w, ex, ey, minSettlement);

    // The central crossing: row ⌊rows/2⌋, column ⌊columns/2⌋ (rows along the vertical beams).
    const int row = vertical.count / 2, column = horizontal.count / 2;
    s.share = xHorizontal ? 1 - w.loadX[gridAt(row * X.count + column)] : w.loadX[gridAt(column * X.count + row)];
    s.vertical = xHorizontal ? ey : ex;
    s.horizontal = xHorizontal ? ex : ey;
    s.minAnchorDeflection = minSettlement;
    s.ok = std::isfinite(s.share) && std::isfinite(minSettlement);
    return s;
}

} // namespace

GridSolution solveGrid(const FrameGeometry& g, double kBv, double EIv, double kBh, double EIh)
{
    thread_local SolvedGrids solved;
    const SolvedGrids::Key key = SolvedGrids::keyOf(g, kBv, EIv, kBh, EIh);
    const uint64_t hash = SolvedGrids::hashOf(key);
    if (const GridSolution* kept = solved.find(key, hash))
        return *kept;
    const GridSolution s = solveAfresh(g, kBv, EIv, kBh, EIh);
    solved.add(key, hash, s);
    return s;
}

} // namespace Pavek16
