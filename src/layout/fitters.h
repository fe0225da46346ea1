#pragma once
// The fitters of the reaction-body types, called by Fit_Hanryokutai (layout/fitting.h).
//
// Each takes the case's fit data, the design anchor force Td and a result code, fits every
// group of the case and returns -1 when every group fitted, else 0 (the code then says why).
#include "layout/fitting.h"
#include "records/designrecords.h"
#include "records/haninputset.h"
#include "model/design.h"

#include <cstdint>
#include <vector>

namespace layout {

// What every fitter reads and writes of the case: the design (read only), the anchors and end
// gaps per slot, the row sizes, the groups, the groups' slots and the spacings (vp vertical, a
// horizontal, m); the reaction-body records handed to the engine are the fit work's
// (input.HanInput, input.HanAuxInput).
struct FitContext {
    const Design& d;
    const GroupCounts& counts;
    const RangeEndGaps& endGaps;
    RowPositionTable& rowPositions;
    Pavek16::HanGroupSet& groups;
    RangeArray<int> ranges{}; // group k lies on slope-range slot ranges[k], k < used
    int16_t used = 0;
    double vp = 0;
    double a = 0;
    // The fit work that keeps the calculation-input set handed to the engine (inputSetFor).
    FitWork& input;

    int16_t groupCount() const { return used; }
    // Anchors of group k.
    int16_t anchors(int k) const { return counts[static_cast<size_t>(ranges[static_cast<size_t>(k)])]; }
    const RangeEndGap& gaps(int k) const { return endGaps[static_cast<size_t>(ranges[static_cast<size_t>(k)])]; }
    Pavek16::HanGroupRecord& group(int k) { return groups[static_cast<size_t>(k)]; }
};

// ---- shared rules of the fitters (layout/fitcommon.cpp) ----

// A length rule: its fixed value (mode 0) or its factor times the reference spacing.
double ruleValue(const LengthRule& rule, double reference);
// x written with two decimals ("0.00", halves away from zero) and read back.
double round2(double x);
// x to 0.01 by x × 100 rounded to a whole number, halves to even, when x is not 0.
double roundCentEven(double x);
// A spacing used as a block side: 0.01 m less when the spacing in whole centimetres is odd.
double evenCentimetres(double spacing);
// The 16-bit value of a Double, halves to even; 0 for a value outside the 16-bit range.
int16_t toInteger(double x);

// Uncovered face area of a 10 m wide strip of a range (m²), never below 0: the usable length
// less the anchors' spread n × pitch and the body's extent beyond the end anchors.
float RemainderByOverhangs(float upper, float lower, float pitch, int16_t n, double total);
float RemainderByOffset(double total, double pitch, int16_t n, double offset);
float RemainderByHalves(double total, double pitch, int16_t n, float upperHalf, float lowerHalf);
float RemainderByLength(double total, double pitch, int16_t n, float length);

// The design-record fields every frame, block or continuous-plate fit needs, in the fit work's
// record `r`: group flag 0, the given shape value (blocks), the tendon value, the box-out
// diameter and the rebar-length method of the type (the design's).
void prepareSectionFit(const Design& d, HanDesignRecord& r, bool withShapeValue, double tendonValue, float boxOut);
// The calculation-input set as a new one with the project's site frame of engine type `type`
// (and the performance coefficients when asked): the fit work's set, set so at the first fit
// of a case or of another type, as it stands for the later ones.
Pavek16::HanInputSet& inputSetFor(FitContext& c, int16_t type, bool withCoefficients);
// The fitted section's common fields into a group record: rebar values of the design record
// `h` the fit was handed, after the fit, section code and values, the four specification fields.
template <class FitRecord>
void storeSection(const HanDesignRecord& h, const FitRecord& r, Pavek16::HanGroupRecord& g)
{
    g.setRebarValue1(toInteger(h.rebarTable(3, 1)));
    g.setRebarValue2(toInteger(h.rebarTable(3, 2)));
    g.setSectionCode(r.SectionCode());
    g.setSectionValues(0, r.SectionValues(0));
    g.setSectionValues(1, r.SectionValues(1));
    g.setSpec1Name(r.Spec1Name());
    g.setSpec1No(r.Spec1No());
    g.setSpec2Name(r.Spec2Name());
    g.setSpec2No(r.Spec2No());
}

// Frames (types 1 and 2).
int16_t Fit_NoriWaku(FitContext& c, double& td, int16_t& code);
// Flat block (type 3) and cross block (type 4).
int16_t Fit_HeibanBlock(FitContext& c, double& td, int16_t& code);
int16_t Fit_JyujiBlock(FitContext& c, double& td, int16_t& code);
// Continuous plate (type 5).
int16_t Fit_Renzokuban(FitContext& c, double& td, int16_t& code);
// RC pressure plate (type 6) and bought products (type 7 and above, and below 1).
int16_t Fit_NijiSeihin(FitContext& c, double& td, double& drillDiameter, int16_t& code);

} // namespace layout
