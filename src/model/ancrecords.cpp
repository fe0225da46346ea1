#include "model/ancrecords.h"

#include "engines/anchor/anccalc.h"
#include "model/design.h"

#include <algorithm>

namespace ancrecords {

void ensureLists(Design& d)
{
    if (d.AncHanRecords.size() != static_cast<size_t>(kLastRunEntries)) {
        d.AncHanRecords.assign(static_cast<size_t>(kLastRunEntries), AncTendonResult());
        d.AncHanFilled = 0;
    }
    if (d.AncRecords.size() != static_cast<size_t>(kCapacity) + 1)
        d.AncRecords.assign(static_cast<size_t>(kCapacity) + 1, AncTendonResult());
}

void restart(Design& d)
{
    d.AncRecordCount = 0;
    d.AncRecordPos = 0;
}

} // namespace ancrecords

void TakeLastRunRecords(Design& d)
{
    if (!d.AncEngine)
        return;
    ancrecords::ensureLists(d);
    // The list is cleared before the engine fills it; only the entries written since the last
    // clearing can hold anything.
    const int filled = std::clamp<int>(d.AncHanFilled, 0, ancrecords::kLastRunEntries);
    for (int i = 0; i < filled; ++i)
        d.AncHanRecords[static_cast<size_t>(i)].clear();
    d.AncHanFilled = static_cast<int16_t>(ancrecords::kLastRunEntries); // until the engine has answered
    d.AncEngine->GetAncRecords(d.AncHanRecords);
    // The engine writes entries 1 to its result count.
    d.AncHanFilled = static_cast<int16_t>(std::clamp<int>(d.AncEngine->ResultCount() + 1, 1, ancrecords::kLastRunEntries));
    // The engine filled entries 1 to its result count: the records a cost request may name.
    d.AncHanRecordCount =
        static_cast<int16_t>(std::clamp<int>(d.AncEngine->ResultCount(), 0, ancrecords::kLastRunEntries - 1));
}

void AddAncRecords(Design& d)
{
    if (!d.AncEngine)
        return;
    TakeLastRunRecords(d);

    // n: the registered tendon specifications of the slope-anchor design record. A count
    // beyond what the engine's list holds, or a collection already full, keeps what fits.
    const int n = std::clamp<int>(d.AncInput.tendonCount(), 0, ancrecords::kLastRunEntries - 1);
    // The count is what the list holds: the records before them and those appended now.
    const int start = std::clamp<int>(d.AncRecordCount, 0, ancrecords::kCapacity);
    int appended = 0;
    for (int i = 1; i <= n && start + i <= ancrecords::kCapacity; ++i, ++appended)
        d.AncRecords[static_cast<size_t>(start + i)] = d.AncHanRecords[static_cast<size_t>(i)];
    if (d.AncRecordPos < INT16_MAX)
        ++d.AncRecordPos;
    d.AncRecordCount = static_cast<int16_t>(start + appended);
}
