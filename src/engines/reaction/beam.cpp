#include "engines/reaction/beam.h"

#include <algorithm>
#include <cmath>

namespace Pavek16 {

namespace {

constexpr int kBand = 4; // half-bandwidth + 1 of two DOFs per node

size_t at(int i) { return static_cast<size_t>(i); }

} // namespace

void BeamExtremes::merge(const BeamExtremes& o)
{
    maxSagging = std::max(maxSagging, o.maxSagging);
    maxHogging = std::max(maxHogging, o.maxHogging);
    maxShear = std::max(maxShear, o.maxShear);
    maxDeflection = std::max(maxDeflection, o.maxDeflection);
}

double characteristicValue(double kB, double EI)
{
    if (!(kB > 0) || !(EI > 0))
        return 0;
    return std::pow(kB / (4 * EI), 0.25);
}

// ---------------------------------------------------------------------------------------------
// BeamMesh

bool BeamMesh::build(double length, double EI, double kB, double uniform, const std::vector<double>& keys)
{
    x_.clear();
    fixed_.clear();
    if (!(length > 0) || !(EI > 0) || !std::isfinite(length) || !std::isfinite(EI) || !(kB >= 0))
        return false;
    length_ = length;
    EI_ = EI;
    kB_ = kB;
    uniform_ = uniform;

    // Key points: ends and the given points inside the beam, each stretch between two of
    // them cut into at least two equal elements of at most 0.5/β.
    const double tol = 1e-9 * std::max(1.0, length);
    const double beta = characteristicValue(kB, EI);
    const double hMax = beta > 0 ? 0.5 / beta : length;
    std::vector<double>& k = x_; // built in place: keys first, then refined
    k.reserve(4 * (keys.size() + 2));
    k.push_back(0.0);
    k.push_back(length);
    for (double p : keys)
        if (std::isfinite(p)) // a point that is not a number is no node (the callers check their inputs)
            k.push_back(std::clamp(p, 0.0, length));
    std::sort(k.begin(), k.end());
    k.erase(std::unique(k.begin(), k.end(), [tol](double a, double b) { return b - a < tol; }), k.end());
    const size_t keyCount = k.size();
    size_t total = 1;
    for (size_t i = 1; i < keyCount; ++i)
        total += static_cast<size_t>(std::max(2, static_cast<int>(std::ceil((k[i] - k[i - 1]) / hMax - 1e-9))));
    k.resize(total);
    // Spread from the back so that the keys not yet used stay in place.
    size_t out = total - 1;
    for (size_t i = keyCount - 1; i >= 1; --i) {
        const double a = k[i - 1], b = k[i];
        const int parts = std::max(2, static_cast<int>(std::ceil((b - a) / hMax - 1e-9)));
        for (int p = parts; p >= 1; --p)
            k[out--] = p == parts ? b : a + (b - a) * p / parts;
    }
    k[0] = 0.0;
    assemble();
    return true;
}

void BeamMesh::assemble()
{
    const int nodes = nodeCount();
    matrices_.clear();
    kind_.resize(at(std::max(0, nodes - 1)));
    double hLast = -1;
    for (int e = 0; e + 1 < nodes; ++e) {
        const double h = x_[at(e + 1)] - x_[at(e)];
        if (std::fabs(h - hLast) > 1e-12) { // the stretches are cut into equal elements
            matrices_.emplace_back();
            elementMatrix(h, matrices_.back().k);
            elementLoad(h, matrices_.back().f);
            hLast = h;
        }
        kind_[at(e)] = static_cast<int>(matrices_.size()) - 1;
    }
    stiffness_.assign(at(2 * nodes), std::array<double, kBand>{});
    for (int e = 0; e + 1 < nodes; ++e) {
        const double(&ke)[4][4] = stiffnessOf(e);
        for (int r = 0; r < 4; ++r)
            for (int c = r; c < 4; ++c)
                stiffness_[at(2 * e + r)][at(c - r)] += ke[r][c];
    }
}

int BeamMesh::nodeAt(double x) const
{
    const double c = std::clamp(x, 0.0, length_);
    const double tol = 1e-9 * std::max(1.0, length_);
    const auto it = std::lower_bound(x_.begin(), x_.end(), c - tol);
    return static_cast<int>(std::min<std::ptrdiff_t>(it - x_.begin(), static_cast<std::ptrdiff_t>(x_.size()) - 1));
}

void BeamMesh::elementMatrix(double h, double k[4][4]) const
{
    const double b = EI_ / (h * h * h);
    const double kb[4][4] = {{12, 6 * h, -12, 6 * h},
                             {6 * h, 4 * h * h, -6 * h, 2 * h * h},
                             {-12, -6 * h, 12, -6 * h},
                             {6 * h, 2 * h * h, -6 * h, 4 * h * h}};
    const double f = kB_ * h / 420.0;
    const double kf[4][4] = {{156, 22 * h, 54, -13 * h},
                             {22 * h, 4 * h * h, 13 * h, -3 * h * h},
                             {54, 13 * h, 156, -22 * h},
                             {-13 * h, -3 * h * h, -22 * h, 4 * h * h}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            k[r][c] = b * kb[r][c] + f * kf[r][c];
}

void BeamMesh::elementLoad(double h, double f[4]) const
{
    const double w = uniform_;
    f[0] = w * h / 2;
    f[1] = w * h * h / 12;
    f[2] = w * h / 2;
    f[3] = -w * h * h / 12;
}

bool BeamMesh::factor(const std::vector<int>& springNodes, double spring, const std::vector<int>& fixedNodes)
{
    const int nodes = nodeCount();
    const int n = 2 * nodes;
    if (nodes < 2)
        return false;
    band_ = stiffness_;
    inverse_.resize(at(n));
    auto A = [this](int i, int j) -> double& { return band_[at(i)][at(j - i)]; }; // j ≥ i, j − i < kBand
    for (int node : springNodes)
        A(2 * node, 2 * node) += spring;
    fixed_.clear();
    for (int node : fixedNodes) {
        const int d = 2 * node;
        for (int j = std::max(0, d - (kBand - 1)); j < d; ++j)
            A(j, d) = 0;
        for (int j = d + 1; j < std::min(n, d + kBand); ++j)
            A(d, j) = 0;
        A(d, d) = 1;
        fixed_.push_back(d);
    }

    // In-place Cholesky factor: l(i, k) for k in [i − 3, i] is stored at a(k, i).
    for (int i = 0; i < n; ++i) {
        const int first = std::max(0, i - (kBand - 1));
        for (int j = first; j <= i; ++j) {
            double s = A(j, i);
            for (int k = std::max(first, j - (kBand - 1)); k < j; ++k)
                s -= A(k, i) * A(k, j);
            if (j == i) {
                if (!(s > 0))
                    return false;
                A(i, i) = std::sqrt(s);
                inverse_[at(i)] = 1 / A(i, i);
            } else {
                A(j, i) = s * inverse_[at(j)];
            }
        }
    }
    return true;
}

void BeamMesh::solveMany(double* f, int count) const
{
    const int n = dofCount();
    auto F = [f, n](int c, int i) -> double& { return f[static_cast<ptrdiff_t>(c) * n + i]; };
    for (int c = 0; c < count; ++c)
        for (int d : fixed_)
            F(c, d) = 0;
    for (int i = 0; i < n; ++i) { // L y = b, every load case along
        const int first = std::max(0, i - (kBand - 1));
        const double inv = inverse_[at(i)];
        for (int c = 0; c < count; ++c) {
            double s = F(c, i);
            for (int k = first; k < i; ++k)
                s -= band_[at(k)][at(i - k)] * F(c, k);
            F(c, i) = s * inv;
        }
    }
    for (int i = n - 1; i >= 0; --i) { // Lᵀ x = y
        const int last = std::min(n, i + kBand);
        const double inv = inverse_[at(i)];
        const std::array<double, kBand>& row = band_[at(i)];
        for (int c = 0; c < count; ++c) {
            double s = F(c, i);
            for (int k = i + 1; k < last; ++k)
                s -= row[at(k - i)] * F(c, k);
            F(c, i) = s * inv;
        }
    }
}

void BeamMesh::addUniformLoad(double* f) const
{
    if (uniform_ == 0)
        return;
    for (int e = 0; e + 1 < nodeCount(); ++e) {
        const double(&fe)[4] = loadOf(e);
        for (int r = 0; r < 4; ++r)
            f[2 * e + r] += fe[r];
    }
}

BeamExtremes BeamMesh::extremes(const double* u) const
{
    BeamExtremes r;
    for (int e = 0; e + 1 < nodeCount(); ++e) {
        const double h = x_[at(e + 1)] - x_[at(e)];
        const double(&ke)[4][4] = stiffnessOf(e);
        const double(&fe)[4] = loadOf(e);
        const double* ue = u + 2 * e;
        double end[4];
        for (int i = 0; i < 4; ++i) {
            double s = -fe[i];
            for (int c = 0; c < 4; ++c)
                s += ke[i][c] * ue[c];
            end[i] = s;
        }
        // Sagging moment positive: tension on the side away from the loads (the ground side).
        const double m1 = end[1];
        const double m2 = -end[3];
        double mMax = std::max(m1, m2);
        double mMin = std::min(m1, m2);
        // Inside the element M'' = −(w − k·B·y); with y taken as the mean of the end
        // deflections M is a parabola (exact without foundation).
        const double w = uniform_ - kB_ * (ue[0] + ue[2]) / 2;
        if (std::fabs(w) > 1e-12) {
            const double v0 = (m2 - m1) / h + w * h / 2;
            const double xs = v0 / w;
            if (xs > 0 && xs < h) {
                const double mx = m1 + v0 * xs - w * xs * xs / 2;
                mMax = std::max(mMax, mx);
                mMin = std::min(mMin, mx);
            }
        }
        r.maxSagging = std::max(r.maxSagging, mMax);
        r.maxHogging = std::max(r.maxHogging, -mMin);
        r.maxShear = std::max({r.maxShear, std::fabs(end[0]), std::fabs(end[2])});
    }
    for (int i = 0; i < nodeCount(); ++i)
        r.maxDeflection = std::max(r.maxDeflection, u[2 * i]);
    return r;
}

void BeamMesh::nodalForces(const double* u, std::vector<double>& out) const
{
    out.assign(at(nodeCount()), 0.0);
    for (int e = 0; e + 1 < nodeCount(); ++e) {
        const double(&ke)[4][4] = stiffnessOf(e);
        const double(&fe)[4] = loadOf(e);
        const double* ue = u + 2 * e;
        for (int i = 0; i < 4; i += 2) {
            double s = -fe[i];
            for (int c = 0; c < 4; ++c)
                s += ke[i][c] * ue[c];
            out[at(e + i / 2)] += s;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// One beam under its loads

BeamResult solveBeam(const BeamModel& model)
{
    BeamResult result;
    const bool foundation = model.kB > 0;
    if (!foundation && model.supports.size() < 2)
        return result;
    std::vector<double> keys;
    keys.reserve(model.loads.size() + model.supports.size());
    for (const PointLoad& p : model.loads)
        keys.push_back(p.x);
    for (double s : model.supports)
        keys.push_back(s);
    BeamMesh mesh;
    if (!mesh.build(model.length, model.EI, foundation ? model.kB : 0.0, model.uniform, keys))
        return result;
    std::vector<int> supportNodes;
    supportNodes.reserve(model.supports.size());
    for (double s : model.supports)
        supportNodes.push_back(mesh.nodeAt(s));
    if (!mesh.factor({}, 0, supportNodes))
        return result;

    std::vector<double> u(at(mesh.dofCount()), 0.0);
    std::vector<double> pointAtNode(at(mesh.nodeCount()), 0.0);
    mesh.addUniformLoad(u.data());
    for (const PointLoad& p : model.loads) {
        const int node = mesh.nodeAt(p.x);
        u[at(2 * node)] += p.p;
        pointAtNode[at(node)] += p.p;
    }
    mesh.solve(u.data());

    const BeamExtremes e = mesh.extremes(u.data());
    result.ok = true;
    result.maxSagging = e.maxSagging;
    result.maxHogging = e.maxHogging;
    result.maxMoment = e.maxMoment();
    result.maxShear = e.maxShear;
    result.maxDeflection = e.maxDeflection;
    result.maxPressure = model.kB * e.maxDeflection;
    result.loadDeflections.reserve(model.loads.size());
    for (const PointLoad& p : model.loads)
        result.loadDeflections.push_back(u[at(2 * mesh.nodeAt(p.x))]);
    if (!supportNodes.empty()) {
        std::vector<double> nodal;
        mesh.nodalForces(u.data(), nodal);
        result.supportReactions.reserve(supportNodes.size());
        for (int node : supportNodes)
            result.supportReactions.push_back(pointAtNode[at(node)] - nodal[at(node)]);
    }
    return result;
}

} // namespace Pavek16
