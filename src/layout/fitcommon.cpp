/*
 * Shared arithmetic and engine preparation for fitting reaction bodies. Lengths are derived from
 * rules and rounded to centimetres, and the usable length a body leaves uncovered becomes a strip
 * area. Before an engine call, the design's values go into the input record and an input set is
 * taken from the cache in the fit context.
 */
#include "layout/fitters.h"

#include "layout/searchgeometry.h"

#include "model/design.h"
#include "platform/vbnum.h"

#include <algorithm>
#include <cmath>

namespace layout {

double ruleValue(const LengthRule& rule, double reference)
{
    return rule.Mode == 0 ? rule.FixedValue : rule.Factor * reference;
}

double round2(double x)
{
    return RoundText(x, "0.00");
}

double roundCentEven(double x)
{
    if (x == 0)
        return 0;
    // Halves go to the even centimetre: 1.125 gives 112.5, then 112, so 1.12.
    return static_cast<double>(vb::CLng(x * 100)) / 100;
}

double evenCentimetres(double spacing)
{
    // An odd count loses one centimetre so that half the side is still whole centimetres: 1.25
    // becomes 1.24, half 0.62.
    return vb::CLng(spacing * 100) % 2 != 0 ? spacing - 0.01 : spacing;
}

int16_t toInteger(double x)
{
    // The negated test also turns NaN into 0; 32767.5 is excluded because it would round to 32768
    // and overflow.
    if (!(x > -32768.5 && x < 32767.5))
        return 0;
    return vb::CInt(x);
}

namespace {
// The uncovered part times the 10 m strip; a body longer than the range leaves nothing
// uncovered (never a negative area).
float strip(double uncovered)
{
    return static_cast<float>(std::max(0.0, uncovered * 10));
}
} // namespace

float RemainderByOverhangs(float upper, float lower, float pitch, int16_t n, double total)
{
    // The covered length is summed in single precision, as the overhangs and the pitch are
    // held; only the difference from the usable length is taken in double.
    const float covered = (upper + lower) + static_cast<float>(n) * pitch;
    return strip(total - static_cast<double>(covered));
}

float RemainderByOffset(double total, double pitch, int16_t n, double offset)
{
    // With total 10, pitch 2.5, n 3 and offset 1.5, 9 is covered and the result is 10.
    return strip(total - (n * pitch + offset));
}

float RemainderByHalves(double total, double pitch, int16_t n, float upperHalf, float lowerHalf)
{
    return strip(total - (n * pitch + upperHalf + lowerHalf));
}

float RemainderByLength(double total, double pitch, int16_t n, float length)
{
    return strip(total - (n * pitch + length));
}

void prepareSectionFit(const Design& d, HanDesignRecord& r, bool withShapeValue, double tendonValue, float boxOut)
{
    r.setGroupFlag(0);
    if (withShapeValue)
        r.setGroupValue(0, r.allowableStress(0));
    r.setGroupValue(1, static_cast<float>(tendonValue));
    r.setGroupValue(2, boxOut);
    // An index outside the table leaves the record's previous length in place.
    const int16_t index = r.hanTypeIndex();
    if (index >= 0 && index < static_cast<int16_t>(d.TekkinLengthType.size()))
        r.setTekkinLength(d.TekkinLengthType[static_cast<size_t>(index)]);
}

// The returned reference is to the one cached set, so a call with another type or coefficient flag
// overwrites what earlier callers hold.
Pavek16::HanInputSet& inputSetFor(FitContext& c, int16_t type, bool withCoefficients)
{
    const Design& d = c.d;
    FitWork& w = c.input;
    Pavek16::HanInputSet& set = w.InputSet;
    if (w.InputSetReady && w.InputSetType == type && w.InputSetCoefficients == withCoefficients)
        return set;
    w.InputSetReady = true;
    w.InputSetType = type;
    w.InputSetCoefficients = withCoefficients;
    // Starting from the fresh set drops whatever the previous type copied in.
    set.CopyFrom(w.FreshInputSet);
    const ConstShared<Pavek16::GenbaFrameList>& frames = d.HanSectionObjects.GenbaFrameList;
    if (frames && type >= 1 && type <= frames->Count() && frames->Item(type))
        set.GenbaFrame()->CopyFrom(*frames->Item(type));
    if (withCoefficients && d.HanSectionObjects.SeinouKeisuu)
        set.SeinouKeisuu()->CopyFrom(*d.HanSectionObjects.SeinouKeisuu);
    return set;
}

} // namespace layout
