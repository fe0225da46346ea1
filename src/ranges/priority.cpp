/*
 * Converts the 0-based slots of a priority order to 1-based places, lets edits exchange places,
 * and converts them back to slots.
 */
#include "ranges/priority.h"

namespace ranges {

PriorityPlaces::PriorityPlaces(const PriorityOrder& order)
{
    for (size_t i = 0; i < places_.size(); ++i)
        places_[i] = static_cast<int16_t>(order[i] + 1);
}

void PriorityPlaces::Edit(int row, int16_t value)
{
    if (row < 1 || row > kRangeCount || value < 1 || value > kRangeCount)
        return;
    // The old place is read before anything is written, because it goes to the row that held
    // `value`: with places 1, 2, 3 in the first rows, Edit(3, 1) gives 3, 2, 1.
    const int16_t old = place(row);
    for (int s = 1; s <= kRangeCount; ++s) {
        if (s != row && place(s) == value) {
            places_[static_cast<size_t>(s - 1)] = old;
            break;
        }
    }
    places_[static_cast<size_t>(row - 1)] = value;
}

bool PriorityPlaces::CheckPriority() const
{
    for (int16_t v = 1; v <= kRangeCount; ++v) {
        int n = 0;
        for (int16_t p : places_)
            n += p == v ? 1 : 0;
        if (n > 1)
            return false;
    }
    return true;
}

PriorityOrder PriorityPlaces::Order() const
{
    PriorityOrder out{};
    for (size_t i = 0; i < places_.size(); ++i)
        out[i] = static_cast<int16_t>(places_[i] - 1);
    return out;
}

} // namespace ranges
