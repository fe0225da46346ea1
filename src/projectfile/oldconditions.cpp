#include "projectfile/oldconditions.h"

namespace projectfile {

void CopyOldGlobals1(Design& d, const QByteArray& oldPlate)
{
    StoredConditions<PlateConditions> p(d.PlateConditions);
    p.copy(oldPlate, 0, 0, 82);
    p.set<int16_t>(82, 0);
    p.into(d.PlateConditions);
}

void CopyOldGlobals2(Design& d, const QByteArray& oldFrame, const QByteArray& oldContinuous)
{
    // Frames: positions 0 to 27 kept; 28 to 123 move to 38 to 133; the new Integer at 28 and
    // Double at 30 keep their values.
    StoredConditions<FrameConditions> fr(d.FrameConditions);
    fr.copy(oldFrame, 0, 0, 28);
    fr.copy(oldFrame, 28, 38, kOldFrameBytes - 28);
    if (fr.get<int16_t>(18) == 1)
        fr.set<int16_t>(28, 0);
    fr.into(d.FrameConditions);

    // Continuous plates: 0 and 4 to 15 kept (the old Integer at 2 dropped); 16 to 91 move to 26
    // to 101; the new Integer at 16 and Double at 18, and the Integer at 2, keep their values.
    StoredConditions<ContinuousConditions> c(d.ContinuousConditions);
    c.copy(oldContinuous, 0, 0, 2);
    c.copy(oldContinuous, 4, 4, 12);
    c.copy(oldContinuous, 16, 26, kOldContinuousBytes - 16);
    if (c.get<int16_t>(6) == 1)
        c.set<int16_t>(16, 0);
    c.into(d.ContinuousConditions);
}

void RepairOldRatios(Design& d)
{
    // Up to 1 inclusive, and below 1.
    auto upToOne = [](double v) { return v > 1 || v < 0.01; };
    auto belowOne = [](double v) { return v >= 1 || v < 0.01; };
    auto repair = [](auto& stored, int32_t position, auto outside) {
        if (outside(stored.template get<double>(position)))
            stored.set(position, 0.5);
    };
    StoredConditions<PlateConditions> p(d.PlateConditions);
    StoredConditions<CrossConditions> c(d.CrossConditions);
    repair(p, 16, upToOne);
    repair(p, 34, upToOne);
    repair(c, 12, upToOne);
    repair(c, 30, upToOne);
    repair(p, 52, belowOne);
    repair(p, 70, belowOne);
    repair(c, 48, belowOne);
    repair(c, 66, belowOne);
    p.into(d.PlateConditions);
    c.into(d.CrossConditions);
}

} // namespace projectfile
