// Blocks (types 3 flat, 4 cross): one precast block under every anchor, centred on it, one
// size for every group of the case. The block must fit between the anchors (its sides at
// most the spacings) and inside every range (half its vertical length at most the room
// above and below the anchors of each group).
#include "layout/fitters.h"

#include "engines/reaction/hancalc.h"
#include "model/design.h"
#include "platform/uihelpers.h"
#include "platform/vbnum.h"

#include <algorithm>

namespace layout {

namespace {

bool greater(double x, double limit)
{
    return CommonEvent::Compare(x, CommonEvent::CompareOp::Greater, limit);
}

// Half the vertical length over the room below / above the anchors of any group.
bool overBottom(const FitContext& c, double halfV)
{
    if (c.groupCount() == 0)
        return greater(halfV, 0);
    for (int k = 0; k < c.groupCount(); ++k) {
        if (greater(halfV, c.gaps(k).BottomGap))
            return true;
    }
    return false;
}
bool overTop(const FitContext& c, double halfV)
{
    if (c.groupCount() == 0)
        return greater(halfV, 0);
    for (int k = 0; k < c.groupCount(); ++k) {
        if (greater(halfV, c.gaps(k).TopGap))
            return true;
    }
    return false;
}

// The smallest room above or below the anchors of the groups (0 without a group).
double smallestRoom(const FitContext& c)
{
    if (c.groupCount() == 0)
        return 0;
    double room = 999999;
    for (int k = 0; k < c.groupCount(); ++k)
        room = std::min({room, c.gaps(k).TopGap, c.gaps(k).BottomGap});
    return room;
}

// V and H by the placement method: 0 the given lengths, 1 the spacings less the clearances.
// False for any other method.
template <class Conditions>
bool blockLengths(const Conditions& f, double vp, double a, double& v, double& h)
{
    if (f.HaichiType == 0) {
        v = ruleValue(f.SizeTate, vp);
        h = ruleValue(f.SizeYoko, a);
        return true;
    }
    if (f.HaichiType == 1) {
        v = vp - ruleValue(f.AkiTate, vp);
        h = a - ruleValue(f.AkiYoko, a);
        return true;
    }
    return false;
}

void fillFlatRecord(const FitContext& c, double v, double h, double td, Pavek16::FitHeibanRecord& r)
{
    const ::PlateConditions& p = c.d.PlateConditions;
    for (int i = 0; i < 2; ++i) {
        const float half = static_cast<float>((i == 0 ? v : h) / 2);
        r.setOverhangA(i, half);
        r.setOverhangB(i, half);
    }
    r.setTd(vb::CSng(td));
    r.setBoxOutD1(p.BoxOutD1);
    r.setHanOption(c.d.HanInputOption);
    r.setSectionSize1(0);
    r.setTendonValue(toInteger(c.groups[0].TendonValue()));
    r.setKasouhariType(p.KasouhariType);
    r.setKasouhariLimit(p.KasouhariLimit);
}

// One engine call of the flat block: its answer then stands for the record.
void callFlat(FitContext& c)
{
    const Design& d = c.d;
    HanDesignRecord& han = c.input.HanInput;
    HanAuxRecord& aux = c.input.HanAuxInput;
    prepareSectionFit(d, han, true, c.groups[0].TendonValue(), d.PlateConditions.BoxOutD1);
    Pavek16::HanInputSet& set = inputSetFor(c, d.HanEngine->HanType(), false);
    c.input.FlatRecords.answer([&](const Pavek16::FitHeibanRecord& in, Pavek16::FitHeibanRecord& out) {
        d.HanCaseRun().FitFlatBlock(han, aux, in, set, out);
    });
}

// Writes the flat block of size V × H into the groups; false (code 2) when the engine found
// no specification. Every group gets its span count, the block's lengths, Td and the
// section references; a failed answer ends the writing after the first group for the given
// lengths (methods 0 and 1), while the growing square (`everyGroup`) marks every group.
bool storeFlat(FitContext& c, const Pavek16::FitHeibanRecord& r, double v, double h, double td, int16_t& code,
               bool everyGroup)
{
    bool ok = true;
    for (int k = 0; k < c.groupCount(); ++k) {
        Pavek16::HanGroupRecord& g = c.group(k);
        const int16_t anchors = c.anchors(k);
        g.setTateSpan(static_cast<int16_t>(anchors - 1));
        g.setLength1(roundCentEven(v));
        g.setLength2(roundCentEven(h));
        g.setTdValue(vb::CSng(td));
        g.Refs = r.Refs;
        if (r.Found() != -1) {
            code = FitResult::NoAllowableSpec;
            ok = false;
            if (!everyGroup)
                return false;
            continue;
        }
        g.setSectionYoko(r.SectionSize2());
        g.setSectionTate(r.SectionSize1());
        storeSection(c.input.HanInput, r, g);
        g.setRemainLength(RemainderByOffset(c.gaps(k).UsableLength, c.vp, static_cast<int16_t>(anchors - 1), v));
    }
    return ok;
}

// Method 2: the smallest square (from 0.5 m, growing by 0.1 m) whose specification the
// engine passes; a side stops at the room of the ranges or at its spacing.
int16_t growFlat(FitContext& c, double td, int16_t& code)
{
    double v = 0.5;
    double h = 0.5;
    bool vFixed = false;
    bool hFixed = false;
    const double room = smallestRoom(c);
    if (greater(v / 2, room)) {
        code = FitResult::OverhangImpossible;
        return 0;
    }
    FitRecords<Pavek16::FitHeibanRecord>& records = c.input.FlatRecords;
    records.fresh();
    for (;;) {
        if (CommonEvent::Compare(v / 2, CommonEvent::CompareOp::GreaterEqual, room) && !vFixed) {
            v = round2(2.0 * CommonEvent::RoundDown(static_cast<float>(room), 2));
            vFixed = true;
        }
        if (c.a <= h && !hFixed) {
            h = evenCentimetres(c.a);
            hFixed = true;
        }
        if (CommonEvent::Compare(c.vp, CommonEvent::CompareOp::LessEqual, v)) {
            v = evenCentimetres(c.vp);
            vFixed = true;
        }
        if (CommonEvent::Compare(c.a, CommonEvent::CompareOp::LessEqual, h)) {
            h = evenCentimetres(c.a);
            hFixed = true;
        }
        const bool last = vFixed && hFixed;
        fillFlatRecord(c, v, h, td, records.current());
        callFlat(c);
        if (records.current().Found() == -1 || last)
            break;
        if (!vFixed)
            v = round2(v + 0.1);
        if (!hFixed)
            h = round2(h + 0.1);
    }
    return storeFlat(c, records.current(), v, h, td, code, true) ? int16_t{-1} : int16_t{0};
}

} // namespace

int16_t Fit_HeibanBlock(FitContext& c, double& td, int16_t& code)
{
    const ::PlateConditions& p = c.d.PlateConditions;
    c.group(0).setGroupCount(c.groupCount());
    if (p.HaichiType == 2)
        return growFlat(c, td, code);
    double v = 0;
    double h = 0;
    if (!blockLengths(p, c.vp, c.a, v, h))
        return -1;
    int16_t flag = -1;
    auto fail = [&](int16_t why) {
        flag = 0;
        code = why;
    };
    if (p.HaichiType == 1 && !(v > 0 && h > 0))
        fail(FitResult::NoAllowableSpec);
    if (overBottom(c, v / 2))
        fail(FitResult::OverhangImpossible);
    if (overTop(c, v / 2))
        fail(FitResult::OverhangImpossible);
    if (greater(h, c.a))
        fail(FitResult::NoPlaceableSpec);
    if (greater(v, c.vp))
        fail(FitResult::NoPlaceableSpec);

    FitRecords<Pavek16::FitHeibanRecord>& records = c.input.FlatRecords;
    fillFlatRecord(c, v, h, td, records.fresh());
    callFlat(c);
    if (flag == -1 && !storeFlat(c, records.current(), v, h, td, code, false))
        flag = 0;
    return flag;
}

int16_t Fit_JyujiBlock(FitContext& c, double& td, int16_t& code)
{
    const Design& d = c.d;
    HanDesignRecord& han = c.input.HanInput;
    HanAuxRecord& aux = c.input.HanAuxInput;
    const ::CrossConditions& x = d.CrossConditions;
    c.group(0).setGroupCount(c.groupCount());
    double v = 0;
    double h = 0;
    blockLengths(x, c.vp, c.a, v, h);
    int16_t flag = -1;
    auto fail = [&](int16_t why) {
        flag = 0;
        code = why;
    };
    if (!(v > 0 && h > 0))
        fail(FitResult::NoAllowableSpec);
    if (greater(v, c.vp))
        fail(FitResult::NoPlaceableSpec);
    if (greater(h, c.a))
        fail(FitResult::NoPlaceableSpec);
    if (overBottom(c, v / 2))
        fail(FitResult::OverhangImpossible);
    if (overTop(c, v / 2))
        fail(FitResult::OverhangImpossible);
    if (flag != -1)
        return flag;

    FitRecords<Pavek16::FitJyujiRecord>& records = c.input.CrossRecords;
    Pavek16::FitJyujiRecord& in = records.fresh();
    for (int i = 0; i < 2; ++i) {
        const float half = static_cast<float>((i == 0 ? v : h) / 2);
        in.setOverhangA(i, half);
        in.setOverhangB(i, half);
    }
    in.setTd(vb::CSng(td));
    in.setBoxOutD1(x.BoxOutD1);
    in.setHanOption(d.HanInputOption);
    in.setSectionSize1(0);
    prepareSectionFit(d, han, true, c.groups[0].TendonValue(), x.BoxOutD1);
    Pavek16::HanInputSet& set = inputSetFor(c, d.HanEngine->HanType(), false);
    const Pavek16::FitJyujiRecord& r =
        records.answer([&](const Pavek16::FitJyujiRecord& sent, Pavek16::FitJyujiRecord& out) {
            d.HanCaseRun().FitCrossBlock(han, aux, sent, set, out);
        });

    for (int k = 0; k < c.groupCount(); ++k) {
        Pavek16::HanGroupRecord& g = c.group(k);
        const int16_t anchors = c.anchors(k);
        g.setTateSpan(static_cast<int16_t>(anchors - 1));
        g.setLength1(roundCentEven(v));
        g.setLength2(roundCentEven(h));
        if (r.Found() != -1) {
            code = FitResult::NoAllowableSpec;
            return 0;
        }
        g.Refs = r.Refs;
        g.setSectionYoko(r.SectionSize1());
        g.setSectionTate(r.SectionSize2());
        storeSection(han, r, g);
        const float half = static_cast<float>(v / 2);
        g.setRemainLength(
            RemainderByHalves(c.gaps(k).UsableLength, c.vp, static_cast<int16_t>(anchors - 1), half, half));
    }
    return flag;
}

} // namespace layout
