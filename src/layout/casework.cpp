/*
 * Resets the working data around a case: ClearCase empties it before a layout, while EndCase drops
 * the placement state but leaves the head points and the free and total lengths readable.
 */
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
    // Lets the first completion after the new layout move the slip angles into height order once.
    SlipAnglesSorted = false;
    ResetGroupTable();
}

void CaseWork::EndCase()
{
    // Must precede the reset of RowsPlaced, or the kept count would be 0.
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

} // namespace layout
