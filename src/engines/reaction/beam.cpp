#include "engines/reaction/beam.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Pavek16 {

namespace {

constexpr int kBand = 4; // half-bandwidth + 1 of two DOFs per node

// Symmetric banded matrix, upper band stored row by row: a(i, i + j) = band[i][j].
struct BandMatrix {
    explicit BandMatrix(int n) : n(n), band(static_cast<size_t>(n)) {}
    double& at(int i, int j) // j >= i, j - i < kBand
    {
        return band[static_cast<size_t>(i)][static_cast<size_t>(j - i)];
    }
    int n;
    std::vector<std::array<double, kBand>> band;
};

// In-place Cholesky factor (lower, stored transposed in the same band) and solve. False when
// the matrix is not positive definite.
bool choleskySolve(BandMatrix& a, std::vector<double>& rhs)
{
    const int n = a.n;
    std::vector<double> inv(static_cast<size_t>(n)); // reciprocals of the diagonal of L
    // l(i, k) for k in [i-3, i] stored at band[k][i-k] (the upper slot of a(k, i)).
    for (int i = 0; i < n; ++i) {
        const int first = std::max(0, i - (kBand - 1));
        for (int j = first; j <= i; ++j) {
            double s = a.at(j, i);
            const int kFirst = std::max(first, j - (kBand - 1));
            for (int k = kFirst; k < j; ++k)
                s -= a.at(k, i) * a.at(k, j);
            if (j == i) {
                if (!(s > 0))
                    return false;
                a.at(i, i) = std::sqrt(s);
                inv[static_cast<size_t>(i)] = 1 / a.at(i, i);
            } else {
                a.at(j, i) = s * inv[static_cast<size_t>(j)];
            }
        }
    }
    for (int i = 0; i < n; ++i) { // L y = b
        double s = rhs[static_cast<size_t>(i)];
        for (int k = std::max(0, i - (kBand - 1)); k < i; ++k)
            s -= a.at(k, i) * rhs[static_cast<size_t>(k)];
        rhs[static_cast<size_t>(i)] = s * inv[static_cast<size_t>(i)];
    }
    for (int i = n - 1; i >= 0; --i) { // Lᵀ x = y
        double s = rhs[static_cast<size_t>(i)];
        for (int k = i + 1; k < std::min(n, i + kBand); ++k)
            s -= a.at(i, k) * rhs[static_cast<size_t>(k)];
        rhs[static_cast<size_t>(i)] = s * inv[static_cast<size_t>(i)];
    }
    return true;
}

// Element matrices of length h: bending (EI) plus consistent foundation (kB).
void elementMatrix(double h, double EI, double kB, double k[4][4])
{
    const double b = EI / (h * h * h);
    const double kb[4][4] = {{12, 6 * h, -12, 6 * h},
                             {6 * h, 4 * h * h, -6 * h, 2 * h * h},
                             {-12, -6 * h, 12, -6 * h},
                             {6 * h, 2 * h * h, -6 * h, 4 * h * h}};
    const double f = kB * h / 420.0;
    const double kf[4][4] = {{156, 22 * h, 54, -13 * h},
                             {22 * h, 4 * h * h, 13 * h, -3 * h * h},
                             {54, 13 * h, 156, -22 * h},
                             {-13 * h, -3 * h * h, -22 * h, 4 * h * h}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            k[r][c] = b * kb[r][c] + f * kf[r][c];
}

void elementLoad(double h, double w, double f[4])
{
    f[0] = w * h / 2;
    f[1] = w * h * h / 12;
    f[2] = w * h / 2;
    f[3] = -w * h * h / 12;
}

} // namespace

double characteristicValue(double kB, double EI)
{
    if (!(kB > 0) || !(EI > 0))
        return 0;
    return std::pow(kB / (4 * EI), 0.25);
}

BeamResult solveBeam(const BeamModel& model)
{
    BeamResult result;
    const double L = model.length;
    if (!(L > 0) || !(model.EI > 0))
        return result;
    const bool foundation = model.kB > 0;
    if (!foundation && model.supports.size() < 2)
        return result;

    // Key points: ends, loads and supports inside the beam.
    std::vector<double> keys{0.0, L};
    keys.reserve(model.loads.size() + model.supports.size() + 2);
    for (const PointLoad& p : model.loads)
        keys.push_back(std::clamp(p.x, 0.0, L));
    for (double s : model.supports)
        keys.push_back(std::clamp(s, 0.0, L));
    std::sort(keys.begin(), keys.end());
    const double tol = 1e-9 * std::max(1.0, L);
    keys.erase(std::unique(keys.begin(), keys.end(), [tol](double a, double b) { return b - a < tol; }), keys.end());

    const double beta = characteristicValue(model.kB, model.EI);
    const double hMax = foundation ? 0.5 / beta : L;
    std::vector<double> nodes;
    nodes.reserve(keys.size() * 4);
    nodes.push_back(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        const double stretch = keys[i] - keys[i - 1];
        int parts = static_cast<int>(std::ceil(stretch / hMax - 1e-9));
        parts = std::max(parts, 2);
        for (int k = 1; k <= parts; ++k)
            nodes.push_back(k == parts ? keys[i] : keys[i - 1] + stretch * k / parts);
    }
    const int nodeCount = static_cast<int>(nodes.size());
    const int n = 2 * nodeCount;
    auto nodeAt = [&](double x) {
        const double c = std::clamp(x, 0.0, L);
        const auto it = std::lower_bound(nodes.begin(), nodes.end(), c - tol);
        return static_cast<int>(it - nodes.begin());
    };

    BandMatrix K(n);
    for (auto& row : K.band)
        row.fill(0);
    std::vector<double> F(static_cast<size_t>(n), 0.0);
    double ke[4][4];
    double fe[4];
    double hLast = -1;
    for (int e = 0; e + 1 < nodeCount; ++e) {
        const double h = nodes[static_cast<size_t>(e + 1)] - nodes[static_cast<size_t>(e)];
        if (std::fabs(h - hLast) > 1e-12) { // the stretches are cut into equal elements
            elementMatrix(h, model.EI, model.kB, ke);
            elementLoad(h, model.uniform, fe);
            hLast = h;
        }
        for (int r = 0; r < 4; ++r) {
            F[static_cast<size_t>(2 * e + r)] += fe[r];
            for (int c = r; c < 4; ++c)
                K.at(2 * e + r, 2 * e + c) += ke[r][c];
        }
    }
    std::vector<double> pointAtNode(static_cast<size_t>(nodeCount), 0.0);
    for (const PointLoad& p : model.loads) {
        const int node = nodeAt(p.x);
        F[static_cast<size_t>(2 * node)] += p.p;
        pointAtNode[static_cast<size_t>(node)] += p.p;
    }
    std::vector<int> supportNodes;
    for (double s : model.supports) {
        const int node = nodeAt(s);
        supportNodes.push_back(node);
        const int d = 2 * node;
        for (int j = std::max(0, d - (kBand - 1)); j < d; ++j)
            K.at(j, d) = 0;
        for (int j = d + 1; j < std::min(n, d + kBand); ++j)
            K.at(d, j) = 0;
        K.at(d, d) = 1;
        F[static_cast<size_t>(d)] = 0;
    }

    std::vector<double> u = F;
    if (!choleskySolve(K, u))
        return result;

    // Element end forces, moments and shears.
    std::vector<double> nodalForce(static_cast<size_t>(nodeCount), 0.0);
    double maxSag = 0, maxHog = 0, maxV = 0;
    hLast = -1;
    for (int e = 0; e + 1 < nodeCount; ++e) {
        const double h = nodes[static_cast<size_t>(e + 1)] - nodes[static_cast<size_t>(e)];
        if (std::fabs(h - hLast) > 1e-12) {
            elementMatrix(h, model.EI, model.kB, ke);
            elementLoad(h, model.uniform, fe);
            hLast = h;
        }
        double end[4];
        for (int r = 0; r < 4; ++r) {
            double s = -fe[r];
            for (int c = 0; c < 4; ++c)
                s += ke[r][c] * u[static_cast<size_t>(2 * e + c)];
            end[r] = s;
        }
        nodalForce[static_cast<size_t>(e)] += end[0];
        nodalForce[static_cast<size_t>(e + 1)] += end[2];
        // Sagging moment positive: tension on the side away from the loads (the ground side).
        const double m1 = end[1];
        const double m2 = -end[3];
        double mMax = std::max(m1, m2);
        double mMin = std::min(m1, m2);
        // Inside the element M'' = −(w − k·B·y); with y taken as the mean of the end
        // deflections M is a parabola (exact without foundation).
        const double w = model.uniform
            - model.kB * (u[static_cast<size_t>(2 * e)] + u[static_cast<size_t>(2 * e + 2)]) / 2;
        if (std::fabs(w) > 1e-12) {
            const double v0 = (m2 - m1) / h + w * h / 2;
            const double xs = v0 / w;
            if (xs > 0 && xs < h) {
                const double mx = m1 + v0 * xs - w * xs * xs / 2;
                mMax = std::max(mMax, mx);
                mMin = std::min(mMin, mx);
            }
        }
        maxSag = std::max(maxSag, mMax);
        maxHog = std::max(maxHog, -mMin);
        maxV = std::max({maxV, std::fabs(end[0]), std::fabs(end[2])});
    }
    double maxY = 0;
    for (int i = 0; i < nodeCount; ++i)
        maxY = std::max(maxY, u[static_cast<size_t>(2 * i)]);

    result.ok = true;
    result.maxSagging = maxSag;
    result.maxHogging = maxHog;
    result.maxMoment = std::max(maxSag, maxHog);
    result.maxShear = maxV;
    result.maxDeflection = maxY;
    result.maxPressure = model.kB * maxY;
    result.loadDeflections.reserve(model.loads.size());
    for (const PointLoad& p : model.loads)
        result.loadDeflections.push_back(u[static_cast<size_t>(2 * nodeAt(p.x))]);
    result.supportReactions.reserve(supportNodes.size());
    for (int node : supportNodes)
        result.supportReactions.push_back(pointAtNode[static_cast<size_t>(node)] - nodalForce[static_cast<size_t>(node)]);
    return result;
}

} // namespace Pavek16
