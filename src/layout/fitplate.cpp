// Pressure plates: the RC pressure plate (type 6) and the bought products (type 7 and above,
// and a design without a reaction-body type). One plate under each anchor, at most as large
// as the spacings and the smallest room of the groups allow.
#include "layout/fitters.h"
#include "layout/searchgeometry.h"
#include "records/hantype.h"

#include "engines/reaction/hancalc.h"
#include "model/design.h"
#include "platform/uihelpers.h"
#include "platform/vbnum.h"

#include <algorithm>

namespace layout {

namespace {

// Largest side of an RC pressure plate (m) and the smallest one tried.
constexpr int kRcLargestDm = 30;
// Both limits are counted in decimetres, so 30 and 10 mean sides of 3.0 m and 1.0 m, and the trial
// loop can step in whole numbers.
constexpr int kRcSmallestDm = 10;

// The room and spaces shared by both plate fits.
struct PlateSpace {
    float vp = 0;
    float room = 0;  // smallest room above or below the anchors of the groups
    float vlen = 0;  // vertical space
    float hlen = 0;  // horizontal space
    float maxV = 0;  // largest vertical side
};

// Takes the smallest end room over the groups, because one plate size has to fit all of them.
// Without groups the start value 999999 stays, and then only the spacings limit the plate.
PlateSpace plateSpace(const FitContext& c)
{
    const ::NijiConditions& nc = c.d.NijiConditions;
    PlateSpace s;
    s.vp = static_cast<float>(c.vp);
    double room = 999999;
    for (int k = 0; k < c.groupCount(); ++k)
        room = std::min({room, c.gaps(k).TopGap, c.gaps(k).BottomGap});
    s.room = static_cast<float>(room);
    if (nc.HaichiType == 2) {
        // The vertical clearance refers to the vertical spacing, the horizontal one to a.
        s.vlen = static_cast<float>(s.vp - ruleValue(nc.AkiTate, s.vp));
        s.hlen = static_cast<float>(c.a - ruleValue(nc.AkiYoko, c.a));
    } else {
        // Without a clearance rule a plate may take up the whole spacing to its neighbour.
        s.vlen = s.vp;
        s.hlen = static_cast<float>(c.a);
    }
    // A plate is centred on its anchor, so half its side must fit into the room beyond the end
    // anchor. With vlen 2.0 and room 0.8, half the side (1.0) is too much and the limit becomes
    // 1.6; with room 1.2 it stays 2.0.
    s.maxV = s.vlen / 2 > s.room ? 2 * s.room : s.vlen;
    return s;
}

// A side cut down to whole decimetres and limited to the largest side.
int sideInDecimetres(float side)
{
    // The product is rounded, not truncated, because a decimal such as 2.3 is held in a float as
    // slightly less: times 10 it gives 22.9999995, which must count as 23 and not 22.
    const float cut = CommonEvent::RoundDown(side, 1);
    return std::min(kRcLargestDm, static_cast<int>(vb::CLng(static_cast<double>(cut) * 10)));
}

// Looks for one square plate for all groups by offering the engine trial sides until it reports a
// result, then copies that answer into each group record. Groups are written only on success.
int16_t fitRcPlate(FitContext& c, const PlateSpace& s, int16_t type, double td, double drill, int16_t& code)
{
    const Design& d = c.d;
    HanDesignRecord& han = c.input.HanInput;
    HanAuxRecord& aux = c.input.HanAuxInput;
    const int16_t method = d.NijiConditions.HaichiType;
    FitRecords<Pavek16::FitRcPlateRecord>& records = c.input.RcPlateRecords;
    Pavek16::FitRcPlateRecord* r = &records.fresh();
    r->setRoomLength(2 * s.room);
    r->setHaichiType(method);
    r->setFlags(0, -1);
    r->setFlags(1, -1);
    r->setTrialSides(0, 0);
    r->setTrialSides(1, 0);
    r->setTd(vb::CSng(td));

    const int sideDm = sideInDecimetres(s.maxV);
    const int hDm = sideInDecimetres(s.hlen);
    // The plate is square, so the tighter of the two directions limits both sides.
    const int sDm = std::min(sideDm, hDm);
    int16_t flag = -1;
    if (sideDm < kRcSmallestDm || hDm < kRcSmallestDm)
        flag = 0;
    r->setMaxSides(0, static_cast<float>(sDm) / 10);
    r->setMaxSides(1, static_cast<float>(sDm) / 10);
    // The engine is handed this record with each trial, so the flag has to be set before the loop.
    // A diameter of exactly 100 already sets it to 1.
    han.setLargeDrill(drill < 100 ? int16_t{0} : int16_t{1});

    // Trial sides in whole decimetres: largest first, smallest first, or the largest only.
    const int trials = method == 0 || method == 1 ? std::max(0, sDm - kRcSmallestDm + 1) : method == 2 ? 1 : 0;
    const int step = method == 1 ? 1 : -1;
    // With sDm = 14, method 0 tries 14, 13, 12, 11, 10, method 1 tries 10 up to 14, and method 2
    // tries 14 alone.
    int x = method == 1 ? kRcSmallestDm : sDm;
    for (int t = 0; t < trials; ++t, x += step) {
        r->setTrialSides(0, static_cast<float>(x) / 10);
        r->setTrialSides(1, static_cast<float>(x) / 10);
        // The answer trades places with the record sent, so r must be reassigned here. The next
        // trial starts from the engine's last answer, with only the trial sides written anew.
        r = &records.answer([&](const Pavek16::FitRcPlateRecord& in, Pavek16::FitRcPlateRecord& out) {
            d.HanCaseRun().FitRcPlate(han, aux, in, out);
        });
        // Any value but 0 ends the search, yet only -1 passes as a success below.
        if (r->Found() != 0)
            break;
    }

    // Too little space takes precedence over whatever the engine answered: method 2 still makes
    // its one call in that case, and its result is dropped here.
    if (flag == 0) {
        code = FitResult::OverhangImpossible;
        return 0;
    }
    if (r->Found() != -1) {
        code = FitResult::NoAllowableSpec;
        return 0;
    }
    for (int k = 0; k < c.groupCount(); ++k) {
        Pavek16::HanGroupRecord& g = c.group(k);
        const int16_t spans = static_cast<int16_t>(c.anchors(k) - 1);
        g.setTateSpan(spans);
        g.setLength1(RoundSingleText(r->PlateLengths(0), "#0.000"));
        g.setLength2(RoundSingleText(r->PlateLengths(1), "#0.000"));
        g.setSectionYoko(r->PlateLength());
        g.setSectionTate(r->PlateSize() * 1000);
        g.setSpec1Name(r->Spec1Name());
        g.setSpec1No(r->Spec1No());
        g.setSpec2Name(r->Spec2Name());
        g.setSpec2No(r->Spec2No());
        // The rebar values come from the design record and not from the answer, so they are read
        // after the last engine call.
        g.setRebarValue1(toInteger(han.rebarTable(3, 1)));
        g.setRebarValue2(toInteger(han.rebarTable(3, 2)));
        g.setProductType(type);
        g.setProductCode(r->ProductCode());
        g.setProductName2(r->ProductName2());
        g.setRemainLength(RemainderByLength(c.gaps(k).UsableLength, s.vp, spans, r->PlateLength()));
    }
    return -1;
}

// The option value of the design record chosen by a 1-based choice among three; 0 outside.
float type17Option(const HanDesignRecord& h, int16_t choice, bool second)
{
    if (choice < 1 || choice > 3)
        return 0;
    return second ? h.type17Options2(choice) : h.type17Options1(choice);
}

// Copies the engine's one answer into group k; just the span count, the remaining area and the
// type 17 length depend on the group's own anchors and gaps.
void storeProduct(FitContext& c, const PlateSpace& s, int16_t type, const Pavek16::FitNijiRecord& r, int k)
{
    const HanDesignRecord& h = c.input.HanInput;
    Pavek16::HanGroupRecord& g = c.group(k);
    const int16_t spans = static_cast<int16_t>(c.anchors(k) - 1);
    g.setTateSpan(spans);
    g.setLength1(r.PlateLengths(0));
    g.setLength2(r.PlateLengths(1));
    g.setProductName(r.ProductName());
    g.setProductName2(r.ProductName());
    g.setRebarValue1(toInteger(h.rebarTable(3, 1)));
    g.setRebarValue2(toInteger(h.rebarTable(3, 2)));
    g.setProductType(type);
    g.setProductCode(r.ProductCode());
    g.setProductSizes(0, r.ProductSizes(0));
    g.setProductSizes(1, r.ProductSizes(1));
    g.setSectionTate(r.PlateSize() * 1000);
    g.setProductValue1(r.ProductValue1());
    g.setProductValue2(r.ProductValue2());
    g.setProductValue3(r.ProductValue3());
    g.setProductValue4(r.ProductValue4());
    g.setProductFlag(r.ProductFlag());
    // Types 7, 8 and 17 carry extra fields; for other types these keep what the group record held
    // before.
    if (type == 7)
        g.setProductOption(h.productOption6());
    else if (type == 8)
        g.setProductOption(h.productOption7());
    else if (type == 17) {
        g.setType17Value1(type17Option(h, h.type17Choice1(), false));
        g.setType17Value2(type17Option(h, h.type17Choice2(), true));
        g.setType17Code(h.type17Code());
        // The anchors' spread plus half a plate beyond each end anchor: 4 anchors at 2.5 m with a
        // 1.2 m plate give 3 × 2.5 + 1.2 = 8.7, stored as 87.
        const double length = s.vp * static_cast<double>(spans) + r.PlateLengths(0);
        g.setType17Length(static_cast<float>(RoundText(length, "0.000") * 10));
    }
    g.setRemainLength(RemainderByLength(c.gaps(k).UsableLength, s.vp, spans, r.PlateLengths(0)));
}

// Makes a single engine call with the limits filled in and the trial sides at 0, unlike the RC
// plate, whose sides are stepped through here.
int16_t fitProduct(FitContext& c, const PlateSpace& s, int16_t type, double td, int16_t& code)
{
    const Design& d = c.d;
    HanDesignRecord& han = c.input.HanInput;
    HanAuxRecord& aux = c.input.HanAuxInput;
    const ::NijiConditions& nc = d.NijiConditions;
    FitRecords<Pavek16::FitNijiRecord>& records = c.input.ProductRecords;
    Pavek16::FitNijiRecord& in = records.fresh();
    in.setRoomLength(2 * s.room);
    in.setSpaces(0, s.vlen);
    in.setSpaces(1, s.hlen);
    // Vertically the side is also limited by the end room, whereas the space set above is the
    // spacing less its clearance alone.
    in.setMaxSides(0, s.maxV);
    in.setMaxSides(1, s.hlen);
    in.setHaichiType(nc.HaichiType);
    in.setFlags(0, -1);
    in.setFlags(1, -1);
    in.setTrialSides(0, 0);
    in.setTrialSides(1, 0);
    in.setTd(vb::CSng(td));
    in.setMinSizeUse(nc.MinSizeUse);
    in.setMinSize(nc.MinSize);
    in.setNoneHaichi(nc.NoneHaichi);
    in.setSemiSquare45(nc.SemiSquare45);
    in.setMinByAnchorForce(nc.MinByAnchorForce);
    // The answer is the other record of the pair; `in` still refers to the one that was sent, so
    // results must be read from r.
    const Pavek16::FitNijiRecord& r =
        records.answer([&](const Pavek16::FitNijiRecord& sent, Pavek16::FitNijiRecord& out) {
            d.HanCaseRun().FitPlate(han, aux, sent, out);
        });
    if (r.Found() != -1) {
        // A failure the engine gives no reason for counts as no allowable product.
        const int16_t why = r.ResultCode();
        // Codes 1 to 3 pass through, and others such as 0 or 4 become 2. A 0 handed on would read
        // as a fitted case to the caller.
        code = why >= FitResult::OverhangImpossible && why <= FitResult::NoPlaceableSpec ? why
                                                                                         : FitResult::NoAllowableSpec;
        return 0;
    }
    for (int k = 0; k < c.groupCount(); ++k)
        storeProduct(c, s, type, r, k);
    return -1;
}

} // namespace

// Works out the shared space once and hands it to the fit of the type. `code` is written only on
// failure, so the caller has to set it beforehand; the drilling diameter matters to the RC plate
// alone.
int16_t Fit_NijiSeihin(FitContext& c, double& td, double& drillDiameter, int16_t& code)
{
    c.group(0).setGroupCount(c.groupCount());
    const PlateSpace s = plateSpace(c);
    const int16_t type = c.d.HanEngine->HanType();
    if (hanTypeCode(type) == HanTypeCode::RcPlate)
        return fitRcPlate(c, s, type, td, drillDiameter, code);
    return fitProduct(c, s, type, td, code);
}

} // namespace layout
