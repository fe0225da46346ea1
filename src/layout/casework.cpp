#include "layout/casework.h"

#include "data/trelkekka.h"

namespace layout {

CaseWork::CaseWork()
{
    GroupCounts.fill(-1);
    for (auto& list : KouzoubutsuList)
        list.reserve(kRowSlots);
}

void CaseWork::ClearCase()
{
    RowsPlaced = 0;
    RowHeadPoints.fill({});
    RowHeadPointsSorted.fill({});
    RowTotalLengths.fill(0);
    RowSlipAngles.fill(0);
    RowFreeLengths.fill(0);
    HaichiWorkArrays.fill({});
    MinFreeFlags.fill(0);
    SlipCrossPoints.fill({});
    SlipCrossCount = 0;
    SlipAngleSum = 0;
    for (auto& list : KouzoubutsuList)
        list.clear();
    KouzoubutsuUsed.fill(0);
    RangeEndGaps.fill({});
    RowPositions.fill({});
    BaseFreeLengths.fill(0);
    ResetGroupTable();
}

void CaseWork::EndCase()
{
    HaichiDanCount = RowsPlaced;
    RowsPlaced = 0;
    SlipAngleSum = 0;
    SlipCrossCount = 0;
    MinFreeFlags.fill(0);
    RowHeadPointsSorted.fill({});
    RowSlipAngles.fill(0);
    HaichiWorkArrays.fill({});
    ResetGroupTable();
}

void CaseWork::ResetGroupTable()
{
    GroupCounts.fill(-1);
}

SearchTables::SearchTables()
{
    Reset(0);
}

void SearchTables::Reset(int n)
{
    const auto size = static_cast<std::size_t>(n < 0 ? 0 : n) + 1;
    CaseRowFreeLengths.assign(size, AncRowFreeLengths{});
    CaseStrataLengths.assign(size, AncStrataLengths{});
    CaseHanGroups.assign(size, Pavek16::HanGroupSet{});
    PatternSpecs.assign(kResultSlots, HanPatternSpec{});
    RangeArray<int16_t> unused;
    unused.fill(-1);
    GroupRowTable.assign(kResultSlots, unused);
}

} // namespace layout
