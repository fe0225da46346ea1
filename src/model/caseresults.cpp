/*
 * Keeps what an automatic design search finds, one index per result across several parallel lists.
 * A search empties them through StartSearch, Append adds each result at index KekkaCount, and
 * TakeMasterCopy then duplicates the record and cost lists; At gathers one result back into a
 * single CaseResult. Strata lengths are packed to the rows in use, and the table expands them to
 * the full layout when a result is read out.
 */
#include "model/caseresults.h"

#include <algorithm>

namespace {

// Unused groups are set to -1 because a zero-filled entry would read as a group with no anchors.
void resetFixedTables(std::vector<HanPatternSpec>& specs, std::vector<GroupRowEntry>& groups)
{
    specs.assign(caseslots::kResultSlots, HanPatternSpec{});
    GroupRowEntry unused;
    unused.fill(-1);
    groups.assign(caseslots::kResultSlots, unused);
}

} // namespace

// Widens each block from a stride of rows_ to one of 101. With 3 rows kept, block 2 row 1 moves
// from packed value 7 to element 203; rows not kept stay 0.
AncStrataLengths StrataLengthTable::View::dense() const
{
    AncStrataLengths all{};
    for (size_t block = 0; block < static_cast<size_t>(kBlocks); ++block)
        std::copy_n(values_ + block * rows_, rows_, all.begin() + static_cast<std::ptrdiff_t>(block * caseslots::kRowSlots));
    return all;
}

// Compares up to the longer of the two, where missing rows read 0, so a result with trailing zero
// rows equals one stored without them.
bool operator==(const StrataLengthTable::View& a, const StrataLengthTable::View& b)
{
    const size_t rows = std::max(a.rows_, b.rows_);
    for (size_t block = 0; block < static_cast<size_t>(StrataLengthTable::kBlocks); ++block)
        for (size_t row = 0; row < rows; ++row) {
            const size_t i = block * caseslots::kRowSlots + row;
            if (a[i] != b[i])
                return false;
        }
    return true;
}

void StrataLengthTable::clear()
{
    entries_.clear();
    values_.clear();
}

void StrataLengthTable::reserve(size_t results, size_t rows)
{
    entries_.reserve(results);
    values_.reserve(results * rows * kBlocks);
}

void StrataLengthTable::resize(size_t results)
{
    if (results >= entries_.size()) {
        entries_.resize(results, Entry{values_.size(), 0});
        return;
    }
    entries_.resize(results);
    // The last entry need not end last in values_, because set can move an earlier result to the
    // end; the cut therefore goes by the furthest end of the entries that remain.
    size_t end = 0;
    for (const Entry& e : entries_)
        end = std::max(end, e.At + e.Rows * kBlocks);
    values_.resize(end);
}

void StrataLengthTable::push_back(const AncStrataLengths& lengths, int rows)
{
    const auto n = static_cast<size_t>(std::clamp(rows, 0, caseslots::kRowSlots));
    entries_.push_back({values_.size(), n});
    for (size_t block = 0; block < static_cast<size_t>(kBlocks); ++block) {
        const auto from = lengths.begin() + static_cast<std::ptrdiff_t>(block * caseslots::kRowSlots);
        values_.insert(values_.end(), from, from + static_cast<std::ptrdiff_t>(n));
    }
}

// k must name an existing result and i must be below 1212. For a result of 2 rows, element 105 is
// block 1 row 4: the result is stored again with 5 rows (60 values) and v goes to its value 1 × 5
// + 4 = 9.
void StrataLengthTable::set(size_t k, size_t i, double v)
{
    const size_t row = i % caseslots::kRowSlots;
    // The full copy is taken first since the inserts can reallocate values_ and leave a view
    // dangling. The old values stay behind as a gap that no entry refers to.
    if (row >= entries_[k].Rows) {
        // The result keeps its rows up to this one: it moves to the end with them.
        const AncStrataLengths all = (*this)[k].dense();
        entries_[k] = {values_.size(), row + 1};
        for (size_t block = 0; block < static_cast<size_t>(kBlocks); ++block) {
            const auto from = all.begin() + static_cast<std::ptrdiff_t>(block * caseslots::kRowSlots);
            values_.insert(values_.end(), from, from + static_cast<std::ptrdiff_t>(row + 1));
        }
    }
    const Entry& e = entries_[k];
    values_[e.At + (i / caseslots::kRowSlots) * e.Rows + row] = v;
}

// Goes through the views, as equal tables can differ in gaps and order of storage after set.
bool operator==(const StrataLengthTable& a, const StrataLengthTable& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (!(a[k] == b[k]))
            return false;
    return true;
}

CaseResults::CaseResults()
{
    resetFixedTables(PatternSpecs, GroupRowTable);
}

void CaseResults::Clear()
{
    KekkaMasterList.assign(1, KekkaRecord());
    KekkaMasterCostList.assign(1, KekkaCostRecord());
    KekkaList.assign(1, KekkaRecord());
    KekkaCostList.assign(1, KekkaCostRecord());
    KekkaCount = 0;
    KekkaMasterCount = 0;
    CaseRowFreeLengths.assign(1, AncRowFreeLengths{});
    CaseStrataLengths.clear();
    // Clearing before the resize matters: resize alone would keep the old lengths of result 0.
    CaseStrataLengths.resize(1);
    CaseHanGroups.assign(1, Pavek16::HanGroupSet{});
    resetFixedTables(PatternSpecs, GroupRowTable);
}

void CaseResults::StartSearch(size_t expected)
{
    KekkaCount = 0;
    KekkaMasterCount = 0;
    KekkaList.clear();
    KekkaCostList.clear();
    KekkaMasterList.clear();
    KekkaMasterCostList.clear();
    CaseRowFreeLengths.clear();
    CaseStrataLengths.clear();
    CaseHanGroups.clear();
    KekkaList.reserve(expected);
    KekkaCostList.reserve(expected);
    CaseRowFreeLengths.reserve(expected);
    // Room for 22 rows a result is only an estimate; a result with more rows still fits, as the
    // vector grows.
    CaseStrataLengths.reserve(expected, 2 * caseslots::kRangeSlots);
    CaseHanGroups.reserve(expected);
    resetFixedTables(PatternSpecs, GroupRowTable);
    // Append only adds to this list, so it has to start empty together with KekkaCount for item k
    // + 1 to belong to result k.
    TrelKekkaList = std::make_shared<CDataTRELKekkaList>();
}

CDataTRELKekkaList& CaseResults::exchangeList()
{
    if (!TrelKekkaList)
        TrelKekkaList = std::make_shared<CDataTRELKekkaList>();
    return *TrelKekkaList;
}

int CaseResults::Append(const CaseResult& r)
{
    // Entry k of every list and side table belongs to this result, whatever the lists held.
    const auto k = static_cast<size_t>(std::max<int16_t>(KekkaCount, 0));
    // Cuts off or pads with blanks to exactly k entries. After Clear, for example, k is 0 and the
    // blank entry 0 gives way to the first result.
    KekkaList.resize(k);
    KekkaCostList.resize(k);
    CaseRowFreeLengths.resize(k);
    CaseStrataLengths.resize(k);
    CaseHanGroups.resize(k);
    KekkaList.push_back(r.Record);
    KekkaCostList.push_back(r.Cost);
    CaseRowFreeLengths.push_back(r.RowFreeLengths);
    CaseStrataLengths.push_back(r.StrataLengths, r.StrataRows);
    CaseHanGroups.push_back(r.HanGroups);
    if (k < static_cast<size_t>(caseslots::kResultSlots)) {
        if (PatternSpecs.size() < static_cast<size_t>(caseslots::kResultSlots)
            || GroupRowTable.size() < static_cast<size_t>(caseslots::kResultSlots))
            resetFixedTables(PatternSpecs, GroupRowTable);
        PatternSpecs[k] = r.PatternSpec;
        GroupRowTable[k] = r.GroupRows;
    }
    CDataTRELKekkaList& exchange = exchangeList();
    // A result without an exchange item still takes a place, otherwise later items would shift
    // against their results.
    if (r.Exchange)
        exchange.Add(r.Exchange);
    else
        exchange.AddNew();
    KekkaCount = static_cast<int16_t>(KekkaList.size());
    return static_cast<int>(k);
}

void CaseResults::TakeMasterCopy()
{
    // Tests the count, not the list size, since after Clear the list holds a blank entry that is
    // no result.
    if (KekkaCount > 0) {
        KekkaMasterList = KekkaList;
        KekkaMasterCostList = KekkaCostList;
    }
    KekkaMasterCount = KekkaCount;
}

CaseResult CaseResults::At(int k) const
{
    CaseResult r;
    // A negative k would turn into a huge index once cast to size_t.
    if (k < 0)
        return r;
    const auto i = static_cast<size_t>(k);
    // Each list is checked against its own size because they can differ: past index 500 the fixed
    // tables have no entry, and the summary and group rows keep their defaults.
    if (i < KekkaList.size())
        r.Record = KekkaList[i];
    if (i < KekkaCostList.size())
        r.Cost = KekkaCostList[i];
    if (i < CaseRowFreeLengths.size())
        r.RowFreeLengths = CaseRowFreeLengths[i];
    if (i < CaseStrataLengths.size()) {
        r.StrataLengths = CaseStrataLengths[i].dense();
        r.StrataRows = CaseStrataLengths[i].rows();
    }
    if (i < CaseHanGroups.size())
        r.HanGroups = CaseHanGroups[i];
    if (i < PatternSpecs.size())
        r.PatternSpec = PatternSpecs[i];
    if (i < GroupRowTable.size())
        r.GroupRows = GroupRowTable[i];
    if (TrelKekkaList && k < TrelKekkaList->count()) {
        // A copy: the result read out of the results is no path into their exchange list.
        r.Exchange = std::make_shared<CDataTRELKekkaItem>();
        r.Exchange->Copy(*TrelKekkaList->item(k + 1));
    }
    return r;
}

void CaseResults::ResetSortKeys()
{
    static constexpr int16_t kKeys[4] = {0, 18, 5, 6};
    for (size_t i = 1; i <= 3; ++i) {
        KekkaSortKeys.Key[i] = kKeys[i];
        KekkaSortKeys.Order[i] = 0;
    }
}
