#pragma once
// Helpers of the bridge library's tests: a bracket of library calls and shapes by their points.
#include "bridge/innersession.h"
#include "bridge/trelin.h"

#include <utility>
#include <vector>

namespace bridgetest {

using Points = std::vector<std::pair<double, double>>;

// TrelIn_Init when made, TrelIn_Exit when it ends.
struct Bracket {
    Bracket() { TrelIn_Init(); }
    ~Bracket() { TrelIn_Exit(); }
    Bracket(const Bracket&) = delete;
    Bracket& operator=(const Bracket&) = delete;
};

// The program's inner session: open when made, closed when it ends.
struct InnerBracket {
    InnerBracket() { Telvor_TrelInOpenInner(); }
    ~InnerBracket() { Telvor_TrelInCloseInner(); }
    InnerBracket(const InnerBracket&) = delete;
    InnerBracket& operator=(const InnerBracket&) = delete;
};

inline int addShape(int kind, const Points& pts)
{
    std::vector<double> x, y;
    for (auto [a, b] : pts) {
        x.push_back(a);
        y.push_back(b);
    }
    return TrelIn_AddShape(kind, static_cast<int>(pts.size()), x.data(), y.data());
}

// The outline of polygon i (kind 6).
inline Points polygon(int i)
{
    std::vector<double> x(TRELIN_POLY_POINTS), y(TRELIN_POLY_POINTS);
    int style = 12345;
    const int n = TrelIn_GetCoordinats(6, i, x.data(), y.data(), &style);
    Points out;
    for (int k = 0; k < n; ++k)
        out.emplace_back(x[static_cast<std::size_t>(k)], y[static_cast<std::size_t>(k)]);
    return out;
}

inline double area(const Points& ring)
{
    double s = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const auto& a = ring[i];
        const auto& b = ring[(i + 1) % ring.size()];
        s += a.first * b.second - b.first * a.second;
    }
    return s / 2;
}

} // namespace bridgetest
