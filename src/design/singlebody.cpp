#include "design/singlebody.h"

#include "conditions/patterncount.h"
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

void FillGeometry(Design& d, HanDesignRecord& han, int16_t rows, double a, double vp)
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

// The nominal name of the tendon that group `g` of the auxiliary record names; empty unknown.
QString tendonNameOf(const Design& d, int32_t g)
{
    const HanAuxRecord& aux = d.HanAuxInput;
    return d.AncEngine ? d.AncEngine->GetTendonName(aux.groupValue(g, 1), aux.groupValue(g, 2), aux.groupValue(g, 3),
                                                    aux.groupValue(g, 4))
                       : QString();
}

// The registered drilling diameter of the slope-anchor tendon the records name; 0 unknown.
int registeredDrill(const Design& d)
{
    const HanAuxRecord& aux = d.HanAuxInput;
    const int32_t g = HanAuxRecord::kSlopeAnchorGroup;
    return d.AncEngine ? d.AncEngine->GetTendonDrillDiameter(aux.groupValue(g, 1), aux.groupValue(g, 2),
                                                             aux.groupValue(g, 3), aux.groupValue(g, 4))
                       : 0;
}

bool nearly(double a, double b)
{
    return std::fabs(a - b) < 1e-4;
}

bool among(const std::vector<double>& steps, double v)
{
    return std::any_of(steps.begin(), steps.end(), [v](double s) { return nearly(static_cast<float>(s), v); });
}

// The anchor record holds a case of the search ranges rather than the single design's own
// values: a search, and the hand-over of a pattern to the anchor settings, lay a case out there
// (one inclination at pitch 1, rows and spacing of the ranges).
bool recordHoldsSearchCase(const Design& d)
{
    const AncDesignRecord& anc = d.AncInput;
    return nearly(anc.inclinationEnd(), anc.inclination()) && nearly(anc.inclinationPitch(), 1.0)
           && among(cond::PatternSteps(d.AutoRangeAlpha), anc.inclination())
           && among(cond::PatternSteps(d.AutoRangeA), anc.horizontalSpacing())
           && among(cond::PatternSteps(d.AutoRangeRows), anc.rows());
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

} // namespace

BodySource SourceOfBody(const Design& d)
{
    const HanAuxRecord& aux = d.HanAuxInput;
    if (aux.groupValue(HanAuxRecord::kSlopeAnchorGroup, 2) == 0)
        return BodySource::None;
    const HanDesignRecord& han = d.HanInput;
    // The single design's take-over records its bearing plate twice and its drilling diameter;
    // a range's hand-over records neither.
    const float plate = han.takenTendonValue();
    const float drill = han.takenSpans();
    if (std::isfinite(plate) && plate > 0 && std::isfinite(drill) && drill > 0)
        return BodySource::SingleDesign;
    return BodySource::Range;
}

AnchorHeading HeadingOfDesign(const Design& d)
{
    AnchorHeading h;
    h.inclinationKnown = false;
    const BodySource source = SourceOfBody(d);
    if (source == BodySource::None)
        return h;
    h.method = QStringLiteral("グラウンドアンカー工");
    h.tendon = tendonNameOf(d, HanAuxRecord::kSlopeAnchorGroup);
    const HanAuxRecord& aux = d.HanAuxInput;
    const HanDesignRecord& han = d.HanInput;
    if (source == BodySource::SingleDesign) {
        // The single design designs at the start of its inclination range with the fixed drilling
        // diameter or the tendon's registered one, as the anchor record holds them until a case
        // of the search is laid out there.
        const AncDesignRecord& anc = d.AncInput;
        const bool ownValues = !recordHoldsSearchCase(d) && std::isfinite(anc.inclination())
                               && !vb::isUnset(anc.inclination());
        // The drilling diameter taken over with the body, unless an earth-retaining take-over
        // (which records its own with the wale's) may have written another over it: a value
        // equal to the wale's and not the registered one of the body's tendon.
        const float taken = han.takenSpans();
        const bool retainingTaken = aux.groupValue(HanAuxRecord::kEarthRetainingGroup, 2) != 0;
        if (!retainingTaken || !nearly(taken, han.waleDrillDiameter()) || nearly(taken, registeredDrill(d)))
            h.drillDiameter = static_cast<int>(std::lround(taken));
        else if (ownValues)
            h.drillDiameter = anc.drillOption() == 1 ? anc.fixedDrillDiameter() : registeredDrill(d);
        if (ownValues) {
            h.inclination = anc.inclination();
            h.inclinationKnown = true;
        }
        h.gradient = hanrept::SlopeGradientText(d, 0);
    } else {
        // A searched pattern: the drilling diameter the layout conditions fix, else the tendon's
        // registered one; the inclination when the search ranges give one only (the pattern's
        // own is not kept); the gradient the slope ranges share (the range is not kept).
        h.drillDiameter = d.AncInput.sakukoukeiType() != 0 ? d.AncInput.sakukoukeiValue() : registeredDrill(d);
        const std::vector<double> alphas = cond::PatternSteps(d.AutoRangeAlpha);
        if (alphas.size() == 1) {
            h.inclination = alphas.front();
            h.inclinationKnown = true;
        }
        h.gradient = sharedGradient(d);
    }
    if (h.drillDiameter < 0)
        h.drillDiameter = 0;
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
    h.tendon = tendonNameOf(d, g);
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
