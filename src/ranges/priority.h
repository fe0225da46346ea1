#pragma once
// The places of the priority reorder ("のり面指定範囲の並べ替え"): each of the ten ranges has
// a place 1 to 10 in the order of the ranges; a place typed for one range is exchanged with
// the range that held it, so every place is held once.
#include "ranges/norimenrecords.h"

#include <array>
#include <cstdint>

namespace ranges {

class PriorityPlaces {
public:
    // Places from slots: range i holds place order[i] + 1.
    explicit PriorityPlaces(const PriorityOrder& order);

    // The place shown in the row of range `row` (1 to 10).
    int16_t place(int row) const { return places_[static_cast<size_t>(row - 1)]; }
    // A place typed into the row of range `row`; 0 stands for an emptied cell, which puts the
    // previous place back. Another row holding that place takes this row's old place. A
    // place outside 1 to 10 is not taken.
    void Edit(int row, int16_t value);
    // False when a place stands in more than one row.
    bool CheckPriority() const;
    // The slot each range moves to (place - 1).
    PriorityOrder Order() const;

private:
    std::array<int16_t, kRangeCount> places_{};
};

} // namespace ranges
