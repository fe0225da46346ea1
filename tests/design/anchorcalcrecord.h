#pragma once
// The design record that passes every check of the single anchor calculation window, with the
// inclination range entered and Pr given.
#include "records/designrecords.h"

inline AncDesignRecord validAnchorCalcRecord()
{
    AncDesignRecord r;
    r.setHorizontalSpacing(2.5f);
    r.setRows(3);
    r.setInclination(20.0f);
    r.setInclinationEnd(30.0f);
    r.setInclinationPitch(5.0f);
    r.setSlipGradient(25.0f);
    r.setDrillOption(0);
    r.setFixedDrillDiameter(0);
    r.setTdSiteiFlag(0);
    r.setTdSitei(0.0f);
    r.setVerticalGiven(0);
    r.setVerticalSpacing(0.0);
    r.setPr(1, 260.0f);
    return r;
}
