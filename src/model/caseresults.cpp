#include "model/caseresults.h"

#include <algorithm>

namespace {

void resetFixedTables(std::vector<HanPatternSpec>& specs, std::vector<GroupRowEntry>& groups)
{
    specs.assign(caseslots::kResultSlots, HanPatternSpec{});
    GroupRowEntry unused;
    unused.fill(-1);
    groups.assign(caseslots::kResultSlots, unused);
}

} // namespace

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
    CaseStrataLengths.assign(1, AncStrataLengths{});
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
    CaseStrataLengths.reserve(expected);
    CaseHanGroups.reserve(expected);
    resetFixedTables(PatternSpecs, GroupRowTable);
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
    KekkaList.resize(k);
    KekkaCostList.resize(k);
    CaseRowFreeLengths.resize(k);
    CaseStrataLengths.resize(k);
    CaseHanGroups.resize(k);
    KekkaList.push_back(r.Record);
    KekkaCostList.push_back(r.Cost);
    CaseRowFreeLengths.push_back(r.RowFreeLengths);
    CaseStrataLengths.push_back(r.StrataLengths);
    CaseHanGroups.push_back(r.HanGroups);
    if (k < static_cast<size_t>(caseslots::kResultSlots)) {
        if (PatternSpecs.size() < static_cast<size_t>(caseslots::kResultSlots)
            || GroupRowTable.size() < static_cast<size_t>(caseslots::kResultSlots))
            resetFixedTables(PatternSpecs, GroupRowTable);
        PatternSpecs[k] = r.PatternSpec;
        GroupRowTable[k] = r.GroupRows;
    }
    CDataTRELKekkaList& exchange = exchangeList();
    if (r.Exchange)
        exchange.Add(r.Exchange);
    else
        exchange.AddNew();
    KekkaCount = static_cast<int16_t>(KekkaList.size());
    return static_cast<int>(k);
}

void CaseResults::TakeMasterCopy()
{
    if (KekkaCount > 0) {
        KekkaMasterList = KekkaList;
        KekkaMasterCostList = KekkaCostList;
    }
    KekkaMasterCount = KekkaCount;
}

CaseResult CaseResults::At(int k) const
{
    CaseResult r;
    if (k < 0)
        return r;
    const auto i = static_cast<size_t>(k);
    if (i < KekkaList.size())
        r.Record = KekkaList[i];
    if (i < KekkaCostList.size())
        r.Cost = KekkaCostList[i];
    if (i < CaseRowFreeLengths.size())
        r.RowFreeLengths = CaseRowFreeLengths[i];
    if (i < CaseStrataLengths.size())
        r.StrataLengths = CaseStrataLengths[i];
    if (i < CaseHanGroups.size())
        r.HanGroups = CaseHanGroups[i];
    if (i < PatternSpecs.size())
        r.PatternSpec = PatternSpecs[i];
    if (i < GroupRowTable.size())
        r.GroupRows = GroupRowTable[i];
    if (TrelKekkaList && k < TrelKekkaList->count())
        r.Exchange = TrelKekkaList->item(k + 1);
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
