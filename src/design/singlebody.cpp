#include "design/singlebody.h"

#include "design/hanrept.h"

#include "engines/anchor/anccalc.h"
#include "engines/anchor/calcrunner.h"
#include "engines/reaction/hanreportinfo.h"
#include "layout/fitters.h"
#include "model/design.h"
#include "platform/vbnum.h"
#include "records/hantype.h"
#include "records/kekkarecord.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace singlebody {

namespace {

// The four overhangs (upper, lower, left, right) of a frame or a continuous plate.
struct Overhangs {
    double upper = 0, lower = 0, left = 0, right = 0;
};

template <class Conditions>
Overhangs overhangsOf(const Conditions& f, bool halfPitch, double vp, double a)
{
    if (halfPitch)
        return {vp / 2, vp / 2, a / 2, a / 2};
    return {layout::ruleValue(f.HaridashiTop, vp), layout::ruleValue(f.HaridashiBottom, vp),
            layout::ruleValue(f.HaridashiLeft, a), layout::ruleValue(f.HaridashiRight, a)};
}

// The block's vertical and horizontal length: the given lengths, the spacings less the
// clearances, or (a block grown by the bearing capacity) the spacings themselves.
template <class Conditions>
void blockLengths(const Conditions& f, double vp, double a, double& v, double& h)
{
    if (f.HaichiType == 0) {
        v = layout::ruleValue(f.SizeTate, vp);
        h = layout::ruleValue(f.SizeYoko, a);
    } else if (f.HaichiType == 1) {
        v = vp - layout::ruleValue(f.AkiTate, vp);
        h = a - layout::ruleValue(f.AkiYoko, a);
    } else {
        v = layout::evenCentimetres(vp);
        h = layout::evenCentimetres(a);
    }
}

void setFrame(HanDesignRecord& han, int16_t rows, double spans, double vp, double a, const Overhangs& o)
{
    han.setGeometry(1, 1, static_cast<float>(std::max<int>(rows - 1, 0)));
    han.setGeometry(1, 2, static_cast<float>(spans));
    han.setGeometry(2, 1, static_cast<float>(vp));
    han.setGeometry(2, 2, static_cast<float>(a));
    han.setGeometry(3, 1, static_cast<float>(o.upper));
    han.setGeometry(3, 2, static_cast<float>(o.left));
    han.setGeometry(4, 1, static_cast<float>(o.lower));
    han.setGeometry(4, 2, static_cast<float>(o.right));
}

void setBlock(HanDesignRecord& han, int16_t rows, double vp, double a, double v, double h)
{
    han.setGeometry(1, 1, static_cast<float>(std::max<int>(rows - 1, 0)));
    han.setGeometry(1, 2, 0.0f);
    han.setGeometry(2, 1, static_cast<float>(vp));
    han.setGeometry(2, 2, static_cast<float>(a));
    han.setGeometry(3, 1, static_cast<float>(v / 2));
    han.setGeometry(4, 1, static_cast<float>(v / 2));
    han.setGeometry(3, 2, static_cast<float>(h / 2));
    han.setGeometry(4, 2, static_cast<float>(h / 2));
}

} // namespace

double VerticalSpacing(const Design& d, double a, bool given, double givenSpacing)
{
    if (given)
        return givenSpacing;
    return d.VPitchMode != 0 ? d.VPitchFixed : d.VPitchFactor * a;
}

void FillGeometry(const Design& d, HanDesignRecord& han, int16_t rows, double a, double vp)
{
    const int16_t type = han.hanTypeIndex();
    const bool halfPitch = han.halfPitchOverhang() != 0;
    switch (type) {
    case HanTypeCode::FrameCastInPlace:
    case HanTypeCode::FrameSprayed:
        setFrame(han, rows, d.FrameConditions.SpanCount, vp, a, overhangsOf(d.FrameConditions, halfPitch, vp, a));
        break;
    case HanTypeCode::ContinuousPlate:
        setFrame(han, rows, d.ContinuousConditions.YokoSpanCount, vp, a,
                 overhangsOf(d.ContinuousConditions, halfPitch, vp, a));
        break;
    case HanTypeCode::FlatBlock:
    case HanTypeCode::CrossBlock: {
        double v = 0;
        double h = 0;
        if (type == HanTypeCode::FlatBlock)
            blockLengths(d.PlateConditions, vp, a, v, h);
        else
            blockLengths(d.CrossConditions, vp, a, v, h);
        setBlock(han, rows, vp, a, v, h);
        break;
    }
    default:
        // Products and the RC pressure plate: the engine chooses them by the force alone.
        han.setGeometry(1, 1, static_cast<float>(std::max<int>(rows - 1, 0)));
        han.setGeometry(2, 1, static_cast<float>(vp));
        han.setGeometry(2, 2, static_cast<float>(a));
        return;
    }
    // A section handed over by the range window belongs to that pattern: this one is designed.
    for (int c = 1; c <= 2; ++c)
        for (int r = 1; r <= 3; ++r)
            han.setRebarTable(r, c, 0.0f);
}

AnchorHeading HeadingOf(const Design& d, const KekkaRecord& k)
{
    AnchorHeading h;
    h.method = k.captionPrefix();
    h.tendon = k.tendonName();
    h.inclination = k.inclination();
    h.drillDiameter = d.AncInput.sakukoukeiType() != 0 ? static_cast<int>(d.AncInput.sakukoukeiValue())
                                                        : static_cast<int>(k.drillDiameter());
    return h;
}

AnchorHeading ChosenHeading(const Design& d, const QString& method, double inclination, int drillDiameter)
{
    AnchorHeading heading;
    heading.method = method;
    const int16_t chosen = d.AncEngine ? d.AncEngine->Run().chosen() : int16_t(0);
    if (chosen >= 1 && chosen <= d.AncEngine->ResultCount()) {
        std::vector<KekkaRecord> results(static_cast<size_t>(d.AncEngine->ResultCount()));
        d.AncEngine->GetResults(results);
        const KekkaRecord& k = results[static_cast<size_t>(chosen - 1)];
        heading.method = k.captionPrefix();
        heading.tendon = k.tendonName();
    }
    heading.inclination = inclination;
    heading.drillDiameter = drillDiameter;
    return heading;
}

void SetReportHeading(Pavek16::HanReportInfo& info, const AnchorHeading& h)
{
    info.AncInfo = h.method;
    info.TendonSpec = h.tendon;
    info.Angle = vb::CStr(static_cast<float>(h.inclination));
    info.DrillDiameter = vb::CStr(h.drillDiameter);
}

namespace {

// The nominal name of the tendon that `codes` (steel, method, standard, number) name; empty
// unknown.
QString tendonNameOf(const Design& d, const std::array<int16_t, 4>& codes)
{
    return d.AncEngine ? d.AncEngine->GetTendonName(codes[0], codes[1], codes[2], codes[3]) : QString();
}

// The tendon codes that group `g` of the auxiliary record holds.
std::array<int16_t, 4> groupTendon(const HanAuxRecord& aux, int32_t g)
{
    return {aux.groupValue(g, 1), aux.groupValue(g, 2), aux.groupValue(g, 3), aux.groupValue(g, 4)};
}

// The gradient the slope ranges in use share; empty when they differ or none has one.
QString sharedGradient(const Design& d)
{
    QString shared;
    for (size_t k = 0; k < d.NorimenRanges.size(); ++k) {
        const QString g = hanrept::SlopeGradientText(d, static_cast<int16_t>(k));
        if (g == hanrept::NoGradientText())
            continue; // no gradient: a range not in use
        if (!shared.isEmpty() && g != shared)
            return {};
        shared = g;
    }
    return shared;
}

void recordAnchor(Design& d, BodyAnchor::Road road, double inclination, int drillDiameter, int16_t range)
{
    BodyAnchor& a = d.SlopeBodyAnchor;
    a.From = road;
    a.Tendon = groupTendon(d.HanAuxInput, HanAuxRecord::kSlopeAnchorGroup);
    a.Inclination = static_cast<float>(inclination);
    a.DrillDiameter = static_cast<int16_t>(std::clamp(drillDiameter, 0, 9999));
    a.SlopeRange = range;
}

} // namespace

void RecordSingleDesignAnchor(Design& d, double inclination, int drillDiameter)
{
    recordAnchor(d, BodyAnchor::Road::SingleDesign, inclination, drillDiameter, 0);
}

void RecordRangeAnchor(Design& d, const KekkaRecord& k, int16_t range)
{
    const AnchorHeading h = HeadingOf(d, k);
    recordAnchor(d, BodyAnchor::Road::Range, h.inclination, h.drillDiameter, range);
}

AnchorHeading HeadingOfDesign(const Design& d)
{
    AnchorHeading h;
    h.inclinationKnown = false;
    const HanAuxRecord& aux = d.HanAuxInput;
    if (aux.groupValue(HanAuxRecord::kSlopeAnchorGroup, 2) == 0)
        return h; // no slope anchor in the records
    h.method = QStringLiteral("グラウンドアンカー工");
    const BodyAnchor& a = d.SlopeBodyAnchor;
    if (a.recorded()) {
        // The anchor the road that handed the body over recorded with it.
        h.tendon = tendonNameOf(d, a.Tendon);
        h.inclination = a.Inclination;
        h.inclinationKnown = true;
        h.drillDiameter = std::max<int>(a.DrillDiameter, 0);
        h.gradient = hanrept::SlopeGradientText(d, a.SlopeRange);
    } else {
        // A project saved without it: the tendon of the records, the gradient when every slope
        // range has the same; the inclination and drilling diameter are not in the file.
        h.tendon = tendonNameOf(d, groupTendon(aux, HanAuxRecord::kSlopeAnchorGroup));
        h.gradient = sharedGradient(d);
    }
    return h;
}

AnchorHeading RetainingHeadingOfDesign(const Design& d)
{
    AnchorHeading h;
    const HanAuxRecord& aux = d.HanAuxInput;
    const int32_t g = HanAuxRecord::kEarthRetainingGroup;
    if (aux.groupValue(g, 2) == 0)
        return h; // no anchor taken over
    h.method = QStringLiteral("土留めアンカー工");
    h.tendon = tendonNameOf(d, groupTendon(aux, g));
    const float alpha = d.HanInput.waleInclination();
    const float drill = d.HanInput.waleDrillDiameter();
    h.inclination = std::isfinite(alpha) ? alpha : 0.0f;
    h.drillDiameter = std::isfinite(drill) ? static_cast<int>(std::lround(drill)) : 0;
    return h;
}

void MakeReportHeading(Design& d)
{
    if (!d.HanReportData)
        d.HanReportData = std::make_shared<Pavek16::HanReportInfo>();
    Pavek16::HanReportInfo& info = *d.HanReportData;
    const AnchorHeading h = HeadingOfDesign(d);
    info.AncInfo = h.method;
    info.TendonSpec = h.tendon;
    info.Angle = h.inclinationKnown ? vb::CStr(static_cast<float>(h.inclination)) : QString();
    info.DrillDiameter = h.drillDiameter > 0 ? vb::CStr(h.drillDiameter) : QString();
    info.SlopeGradient = h.gradient;
}

} // namespace singlebody
