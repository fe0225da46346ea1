#pragma once
// The height order of the rows of a case: highest anchor head first, by the exchange sort
// that the search, the drawing of a case and the scaffold share. Rows at equal height are
// exchanged when compared, so the order of equal rows is the sort's own, never the layout's.
#include "geometry/mathmodule.h"

#include <cstddef>
#include <span>
#include <utility>

namespace layout {

// Sorts `heads` in place; `exchange(i, j)` is called after rows i and j changed places, for
// the caller to exchange its own per-row values with them.
template <typename Exchange>
void SortRowsByHeight(std::span<PointXY> heads, Exchange&& exchange)
{
    const size_t n = heads.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            if (heads[i].Y > heads[j].Y)
                continue;
            std::swap(heads[i], heads[j]);
            exchange(i, j);
        }
}

inline void SortRowsByHeight(std::span<PointXY> heads)
{
    SortRowsByHeight(heads, [](size_t, size_t) {});
}

} // namespace layout
