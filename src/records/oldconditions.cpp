#include "records/oldconditions.h"

namespace oldrec {

void CopyOldPlate(PlateConditions& plate, const QByteArray& oldPlate)
{
    StoredConditions<PlateConditions> p(plate);
    p.copy(oldPlate, 0, 0, 82);
    p.set<int16_t>(82, 0);
    p.into(plate);
}

void CopyOldFrame(FrameConditions& frame, const QByteArray& oldFrame)
{
    // Positions 0 to 27 kept; 28 to 123 move to 38 to 133; the new Integer at 28 and Double at
    // 30 keep their values.
    StoredConditions<FrameConditions> fr(frame);
    fr.copy(oldFrame, 0, 0, 28);
    fr.copy(oldFrame, 28, 38, kOldFrameBytes - 28);
    fr.into(frame);
    if (frame.HaridashiCut == 1)
        frame.Reserved3 = 0;
}

void CopyOldContinuous(ContinuousConditions& continuous, const QByteArray& oldContinuous)
{
    // 0 and 4 to 15 kept (the old Integer at 2 dropped); 16 to 91 move to 26 to 101; the new
    // Integer at 16 and Double at 18, and the Integer at 2, keep their values.
    StoredConditions<ContinuousConditions> c(continuous);
    c.copy(oldContinuous, 0, 0, 2);
    c.copy(oldContinuous, 4, 4, 12);
    c.copy(oldContinuous, 16, 26, kOldContinuousBytes - 16);
    c.into(continuous);
    if (continuous.HaridashiCut == 1)
        continuous.Reserved1 = 0;
}

} // namespace oldrec
