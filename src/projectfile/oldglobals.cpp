// The layout conditions of older project files: their older stored forms carried into the
// current records, and the ratios older versions allowed outside today's ranges.
#include "projectfile/oldversions.h"

#include "records/oldconditions.h"

namespace projectfile {

void CopyOldGlobals1(Design& d, const QByteArray& oldPlate) { oldrec::CopyOldPlate(d.PlateConditions, oldPlate); }

void CopyOldGlobals2(Design& d, const QByteArray& oldFrame, const QByteArray& oldContinuous)
{
    oldrec::CopyOldFrame(d.FrameConditions, oldFrame);
    oldrec::CopyOldContinuous(d.ContinuousConditions, oldContinuous);
}

void RepairOldRatios(Design& d)
{
    // The factors of the sizes lie in 0.01 to 1 inclusive, those of the clearances below 1.
    auto repair = [](double& v, bool belowOne) {
        if (v < 0.01 || v > 1 || (belowOne && v == 1))
            v = 0.5;
    };
    PlateConditions& p = d.PlateConditions;
    CrossConditions& c = d.CrossConditions;
    for (double* v : {&p.SizeTate.Factor, &p.SizeYoko.Factor, &c.SizeTate.Factor, &c.SizeYoko.Factor})
        repair(*v, false);
    for (double* v : {&p.AkiTate.Factor, &p.AkiYoko.Factor, &c.AkiTate.Factor, &c.AkiYoko.Factor})
        repair(*v, true);
}

} // namespace projectfile
