#pragma once
// The per-tendon result records of the anchor engine's runs: the records of the last run
// (`AncHanRecords`, entries 1 to n) and the records collected over the runs since the last
// restart (`AncRecords`, entries 1 to 500; run k at n(k − 1) + 1 to nk). The approximate cost
// and the result window read them. Only the case runs of the automatic design append to the
// collected list, which thereby holds the search's records and nothing else; the single anchor
// calculation and the earth-retaining run keep their own records in the last run's list
// (`TakeLastRunRecords`), so that whatever they design, a pattern of the search is priced and
// handed over from the records the search left.
#include <cstdint>

class Design;

namespace ancrecords {

// Entries of the collected list (1 to kCapacity; entry 0 is not used).
inline constexpr int kCapacity = 500;
// Entries of the last run's list (0 to kLastRunEntries - 1; the engine fills 1 to n).
inline constexpr int kLastRunEntries = 501;

// Sizes both lists of the design once (every record zero); later calls do nothing.
void ensureLists(Design& d);

// Restarts the collection: count and run counter 0 (the records stay until overwritten).
void restart(Design& d);

} // namespace ancrecords

// Fetches the records of the anchor engine's last run into `AncHanRecords` (entries 1 to its
// result count, the rest zero) and sets `AncHanRecordCount` to that count; the collected list
// and its count are not touched. No engine: nothing.
void TakeLastRunRecords(Design& d);

// A case of the search: TakeLastRunRecords, then appends the n records of the registered tendon
// specifications after the first `AncRecordCount` entries; then the run counter goes up by one
// and `AncRecordCount` counts the records appended, so that after a restart of the count alone
// it is n, not n × runs. Entries past the end of the list are not kept and the count never
// exceeds it. No engine: nothing.
void AddAncRecords(Design& d);
