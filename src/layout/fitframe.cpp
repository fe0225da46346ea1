// Frames (types 1, 2) and the continuous plate (type 5): a body that runs past its anchors
// above, below and to the sides. The fitter decides the overhangs and checks the vertical
// ones against the room of each range; the engine chooses the section.
#include "layout/fitters.h"

#include "engines/reaction/hancalc.h"
#include "model/design.h"
#include "platform/uihelpers.h"
#include "platform/vbnum.h"

namespace layout {

namespace {

// The overhang rules of a frame-like body.
struct OverhangRules {
    double top = 0;    // requested upper overhang (m)
    double bottom = 0; // requested lower overhang
    double left = 0;
    double right = 0;
    bool cut = false;       // an overhang that leaves the range may be cut to the room
    double minOverhang = 0; // shortest overhang left after a cut
};

// One side of a group: the requested overhang when the room takes it (within 1e-6 m), the
// room itself when cutting is allowed and the room is at least the shortest overhang, else
// a failure (code 1) and `held` stays as it was.
bool fitSide(const OverhangRules& r, double requested, double room, double& held)
{
    if (CommonEvent::Compare(requested, CommonEvent::CompareOp::LessEqual, room)) {
        held = requested;
        return true;
    }
    if (r.cut && static_cast<float>(room) >= static_cast<float>(r.minOverhang)) {
        held = room;
        return true;
    }
    return false;
}

// The overhangs of one group as checked and as sent to the engine.
struct GroupOverhangs {
    double upper = 0;
    double lower = 0;
    double left = 0;
    double right = 0;
};

// Checks both vertical sides of group k and writes the overhang fields of its record
// (rounded to "0.00" for frames, as they stand for the continuous plate); under the
// half-spacing option the engine gets vp / 2 above and below and a / 2 at both sides.
// Returns false when a side failed (code 1 set).
bool checkOverhangs(FitContext& c, int k, const OverhangRules& r, bool roundFields, GroupOverhangs& o,
                    int16_t& code)
{
    const RangeEndGap& gap = c.gaps(k);
    bool ok = true;
    if (!fitSide(r, r.bottom, gap.BottomGap, o.lower)) {
        ok = false;
        code = FitResult::OverhangImpossible;
    }
    if (!fitSide(r, r.top, gap.TopGap, o.upper)) {
        ok = false;
        code = FitResult::OverhangImpossible;
    }
    o.left = r.left;
    o.right = r.right;
    Pavek16::HanGroupRecord& g = c.group(k);
    auto field = [roundFields](double x) { return roundFields ? round2(x) : x; };
    g.setLength2(field(o.lower));
    g.setLength1(field(o.upper));
    g.setHaridashiLeftValue(field(o.left));
    g.setHaridashiRightValue(field(o.right));
    if (c.input.HanInput.halfPitchOverhang() != 0) {
        o.upper = c.vp / 2;
        o.lower = c.vp / 2;
        o.left = c.a / 2;
        o.right = c.a / 2;
        g.setHaridashiLeftValue(o.left);
        g.setHaridashiRightValue(o.right);
    }
    return ok;
}

// The section sizes of a passing group into the rows of the group (rows numbered from 1 in
// group order; rows beyond the table are not kept).
void storeRowSizes(FitContext& c, int k, int& row, int16_t tate, int16_t yoko)
{
    for (int j = 0; j < c.anchors(k); ++j) {
        ++row;
        if (row < kRowSlots)
            c.rowPositions[static_cast<size_t>(row)] = {tate, yoko};
    }
}

OverhangRules frameRules(const Design& d, double vp, double a)
{
    const ::FrameConditions& f = d.FrameConditions;
    return {ruleValue(f.HaridashiTop, vp), ruleValue(f.HaridashiBottom, vp), ruleValue(f.HaridashiLeft, a),
            ruleValue(f.HaridashiRight, a), f.HaridashiCut != 0, f.MinHaridashi};
}

OverhangRules continuousRules(const Design& d, double vp, double a)
{
    const ::ContinuousConditions& f = d.ContinuousConditions;
    return {ruleValue(f.HaridashiTop, vp), ruleValue(f.HaridashiBottom, vp), ruleValue(f.HaridashiLeft, a),
            ruleValue(f.HaridashiRight, a), f.HaridashiCut != 0, f.MinHaridashi};
}

} // namespace

int16_t Fit_NoriWaku(FitContext& c, double& td, int16_t& code)
{
    code = FitResult::Fitted;
    const Design& d = c.d;
    HanDesignRecord& han = c.input.HanInput;
    HanAuxRecord& aux = c.input.HanAuxInput;
    const OverhangRules rules = frameRules(d, c.vp, c.a);
    const int16_t n = c.groupCount();
    c.group(0).setGroupCount(n);
    const int16_t type = d.HanEngine->HanType();
    int16_t flag = -1;
    int row = 0;
    GroupOverhangs o;
    // The record handed to the engine; after each call the engine's answer.
    FitRecords<Pavek16::FitFrameRecord>& records = c.input.FrameRecords;
    Pavek16::FitFrameRecord* r = &records.fresh();

    for (int k = 0; k < n; ++k) {
        if (!checkOverhangs(c, k, rules, true, o, code))
            flag = 0;
        if (flag != -1)
            continue;
        Pavek16::HanGroupRecord& g = c.group(k);
        const int16_t anchors = c.anchors(k);
        g.setTateSpan(static_cast<int16_t>(anchors - 1));
        r->setPitches(0, static_cast<float>(c.vp));
        r->setPitches(1, static_cast<float>(c.a));
        r->setSpans(0, static_cast<int16_t>(anchors - 1));
        r->setSpans(1, toInteger(d.FrameConditions.SpanCount));
        r->setTd(vb::CSng(td));
        r->setOverhangA(0, static_cast<float>(o.upper));
        r->setOverhangA(1, static_cast<float>(o.left));
        r->setOverhangB(0, static_cast<float>(o.lower));
        r->setOverhangB(1, static_cast<float>(o.right));
        r->setBoxOutD1(d.FrameConditions.BoxOutD1);
        r->setHanOption(d.HanInputOption);
        if (anchors <= 0) {
            r->setFound(0);
            code = FitResult::NoAllowableSpec;
        } else {
            prepareSectionFit(d, han, false, g.TendonValue(), d.FrameConditions.BoxOutD1);
            Pavek16::HanInputSet& set = inputSetFor(c, type, true);
            r = &records.answer([&](const Pavek16::FitFrameRecord& in, Pavek16::FitFrameRecord& out) {
                d.HanCaseRun().FitFrame(han, aux, in, set, out);
            });
        }
        d.HanCaseRun().PutRecord(han);
        g.Refs = r->Refs;
        if (r->Found() == -1) {
            g.setSectionYoko(r->BeamWidth());
            g.setSectionTate(r->BeamHeight());
            storeSection(han, *r, g);
            storeRowSizes(c, k, row, r->BeamHeight(), r->BeamWidth());
            g.setRemainLength(RemainderByOverhangs(static_cast<float>(o.upper), static_cast<float>(o.lower),
                                                   static_cast<float>(c.vp), static_cast<int16_t>(anchors - 1),
                                                   c.gaps(k).UsableLength));
        } else {
            flag = 0;
            code = FitResult::NoAllowableSpec;
        }
    }
    return flag;
}

int16_t Fit_Renzokuban(FitContext& c, double& td, int16_t& code)
{
    const Design& d = c.d;
    HanDesignRecord& han = c.input.HanInput;
    HanAuxRecord& aux = c.input.HanAuxInput;
    const ::ContinuousConditions& cc = d.ContinuousConditions;
    const OverhangRules rules = continuousRules(d, c.vp, c.a);
    const int16_t n = c.groupCount();
    c.group(0).setGroupCount(n);
    const int16_t type = d.HanEngine->HanType();
    int16_t flag = -1;
    int row = 0;
    GroupOverhangs o;
    // The record handed to the engine; after each call the engine's answer.
    FitRecords<Pavek16::FitRenzokuRecord>& records = c.input.ContinuousRecords;
    Pavek16::FitRenzokuRecord* r = &records.fresh();

    for (int k = 0; k < n; ++k) {
        if (!checkOverhangs(c, k, rules, false, o, code))
            flag = 0;
        if (flag != -1)
            continue;
        Pavek16::HanGroupRecord& g = c.group(k);
        g.setLength1(roundCentEven(g.Length1()));
        g.setLength2(roundCentEven(g.Length2()));
        const int16_t anchors = c.anchors(k);
        g.setTateSpan(static_cast<int16_t>(anchors - 1));
        g.setTdValue(vb::CSng(td));
        r->setSectionSize1(0);
        r->setTendonValue(toInteger(g.TendonValue()));
        r->setPitches(0, static_cast<float>(c.vp));
        r->setPitches(1, static_cast<float>(c.a));
        r->setSpans(0, static_cast<int16_t>(anchors - 1));
        r->setSpans(1, cc.YokoSpanCount);
        r->setOverhangA(0, static_cast<float>(o.upper));
        r->setOverhangA(1, static_cast<float>(o.left));
        r->setOverhangB(0, static_cast<float>(o.lower));
        r->setOverhangB(1, static_cast<float>(o.right));
        r->setTd(vb::CSng(td));
        r->setKasouhariType(cc.KasouhariType);
        r->setKasouhariLimit(cc.KasouhariLimit);
        r->setBoxOutD1(cc.BoxOutD1);
        r->setHanOption(d.HanInputOption);
        if (anchors <= 0) {
            r->setFound(0);
            code = FitResult::NoAllowableSpec;
        } else {
            prepareSectionFit(d, han, false, g.TendonValue(), cc.BoxOutD1);
            Pavek16::HanInputSet& set = inputSetFor(c, type, false);
            r = &records.answer([&](const Pavek16::FitRenzokuRecord& in, Pavek16::FitRenzokuRecord& out) {
                d.HanCaseRun().FitContinuousPlate(han, aux, in, set, out);
            });
        }
        d.HanCaseRun().PutRecord(han);
        g.Refs = r->Refs;
        if (r->Found() == -1) {
            g.setSectionTate(r->SectionSize1());
            g.setSectionYoko(r->SectionSize2());
            storeSection(han, *r, g);
            storeRowSizes(c, k, row, r->SectionSize1(), toInteger(r->SectionSize2()));
            g.setRemainLength(RemainderByOverhangs(static_cast<float>(o.upper), static_cast<float>(o.lower),
                                                   static_cast<float>(c.vp), static_cast<int16_t>(anchors - 1),
                                                   c.gaps(k).UsableLength));
        } else {
            flag = 0;
            code = FitResult::NoAllowableSpec;
        }
    }
    return flag;
}

} // namespace layout
