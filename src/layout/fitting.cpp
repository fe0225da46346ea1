#include "layout/fitting.h"
#include "layout/casework.h"
#include "platform/drawsurface.h"

#include "layout/fitters.h"
#include "engines/anchor/anccalc.h"
#include "engines/reaction/hancalc.h"
#include "model/design.h"
#include "platform/vbnum.h"
#include "records/hantype.h"

#include <algorithm>

namespace layout {

FitWork::FitWork() : AncHanRecords(kAncRecordSlots)
{
    ResetCase();
}

void FitWork::ResetCase()
{
    Counts.fill(-1);
    EndGaps.fill(RangeEndGap{});
    RowPositions.fill(RowSectionSize{});
    AncRecordsTaken = false;
    if (!InputSetForRun)
        InputSetReady = false;
}

void FitWork::StartRun()
{
    InputSetReady = false;
    InputSetForRun = true;
}

void FitWork::EndRun()
{
    InputSetForRun = false;
    InputSetReady = false;
}

void FitWork::TakeDesignRecords(const Design& d)
{
    HanInput = d.HanInput;
    HanAuxInput = d.HanAuxInput;
}

std::vector<int> UsedSlots(const GroupCounts& counts)
{
    std::vector<int> used;
    for (int i = 0; i < kRangeSlots; ++i) {
        if (counts[static_cast<size_t>(i)] >= 0)
            used.push_back(i);
    }
    return used;
}

int16_t UsedSlots(const GroupCounts& counts, RangeArray<int>& usedSlots)
{
    int16_t n = 0;
    for (int i = 0; i < kRangeSlots; ++i) {
        if (counts[static_cast<size_t>(i)] >= 0)
            usedSlots[static_cast<size_t>(n++)] = i;
    }
    return n;
}

int16_t Count_HanGroups(const FitWork& work)
{
    RangeArray<int> usedSlots{};
    return UsedSlots(work.Counts, usedSlots);
}

namespace {

// The 16-bit value at offset 60 of the per-tendon record of the current specification; 0
// when the engine returned no record for it.
int16_t currentTendonValue(const std::vector<AncTendonResult>& records, int16_t currentSpec)
{
    const int index = currentSpec + 1;
    if (index < 1 || index >= static_cast<int>(records.size()))
        return 0;
    return records[static_cast<size_t>(index)].plateSide();
}

// Horizontal span count of a group by the reaction-body type (the engine's type number).
int16_t yokoSpanOf(const Design& d, int16_t type, double a)
{
    const int16_t code = hanTypeCode(type);
    if (code == HanTypeCode::FrameCastInPlace || code == HanTypeCode::FrameSprayed)
        return vb::CInt(d.FrameConditions.SpanCount);
    if (code == HanTypeCode::ContinuousPlate)
        return d.ContinuousConditions.YokoSpanCount;
    return a > 0 ? vb::CInt(10.0 / a) : int16_t{0};
}

// The group records 0 to n-1 of a case.
void initGroups(const Design& d, const GroupCounts& counts, double vp, double a, int16_t tendon,
                Pavek16::HanGroupSet& groups)
{
    RangeArray<int> usedSlots{};
    const int16_t n = UsedSlots(counts, usedSlots);
    groups[0].setGroupCount(n);
    const int16_t span = yokoSpanOf(d, d.HanEngine->HanType(), a);
    for (int i = 0; i < n; ++i) {
        Pavek16::HanGroupRecord& g = groups[static_cast<size_t>(i)];
        g.setGroupCount(n);
        g.setTatePitch(vp);
        g.setYokoPitch(a);
        g.setYokoSpan(span);
        g.setTendonValue(tendon);
    }
}

// Every per-tendon record cleared, then entries 1 to ResultCount taken from the anchor
// engine's last run. A list of the full size is cleared where the last take wrote (entries
// 0 to `filled`); any other list is rebuilt whole.
void takeAncRecords(const Design& d, std::vector<AncTendonResult>& records, int16_t& filled)
{
    if (records.size() != static_cast<size_t>(kAncRecordSlots)) {
        records.assign(kAncRecordSlots, AncTendonResult());
    } else {
        const int last = std::clamp<int>(filled, 0, kAncRecordSlots - 1);
        for (int i = 0; i <= last; ++i)
            records[static_cast<size_t>(i)].clear();
    }
    filled = 0;
    const int16_t results = d.AncEngine->ResultCount();
    if (results > 0 && results < kAncRecordSlots) {
        d.AncEngine->GetAncRecords(records);
        filled = results;
    }
}

// A group record back to a new one. A group stored with the last result shares its bytes
// with the stored copy: it takes a new record's bytes instead of making its own, so that only
// the groups a case writes get bytes of their own.
void resetGroup(Pavek16::HanGroupRecord& g)
{
    static const Pavek16::HanGroupRecord blank;
    if (g.bytes().isDetached())
        g.Clear();
    else
        g = blank;
}

// The fit of one case on whichever working data holds it; the per-tendon records are taken
// at the first fit of the case.
int16_t fitCase(const Design& d, FitContext& c, FitWork& records, int16_t currentSpec, const KekkaRecord& caseRecord)
{
    double td = caseRecord.td();
    double drill = caseRecord.drillDiameter();

    for (Pavek16::HanGroupRecord& g : c.groups)
        resetGroup(g);

    if (!records.AncRecordsTaken) {
        takeAncRecords(d, records.AncHanRecords, records.AncRecordsFilled);
        records.AncRecordsTaken = true;
    }
    std::vector<AncTendonResult>& ancRecords = records.AncHanRecords;

    initGroups(d, c.counts, c.vp, c.a, currentTendonValue(ancRecords, currentSpec), c.groups);

    int16_t code = 0;
    int16_t ok = 0;
    switch (hanTypeCode(d.HanEngine->HanType())) {
    case HanTypeCode::FrameCastInPlace:
    case HanTypeCode::FrameSprayed: ok = Fit_NoriWaku(c, td, code); break;
    case HanTypeCode::FlatBlock: ok = Fit_HeibanBlock(c, td, code); break;
    case HanTypeCode::CrossBlock: ok = Fit_JyujiBlock(c, td, code); break;
    case HanTypeCode::ContinuousPlate: ok = Fit_Renzokuban(c, td, code); break;
    default: ok = Fit_NijiSeihin(c, td, drill, code); break;
    }
    return ok == -1 ? FitResult::Fitted : code;
}

} // namespace

void Init_HanGroups(const Design& d, FitWork& work)
{
    initGroups(d, work.Counts, work.VerticalPitch, work.CurA, currentTendonValue(work.AncHanRecords, work.CurrentSpec),
               work.HanGroups);
}

int16_t Fit_Hanryokutai(const Design& d, FitWork& work, const KekkaRecord& caseRecord)
{
    work.TakeDesignRecords(d);
    FitContext c{d, work.Counts, work.EndGaps, work.RowPositions, work.HanGroups, {}, 0, work.VerticalPitch,
                 work.CurA, work};
    c.used = UsedSlots(work.Counts, c.ranges);
    return fitCase(d, c, work, work.CurrentSpec, caseRecord);
}

int16_t Fit_Hanryokutai(const Design& d, CaseWork& work, double verticalPitch, FitWork& fit,
                        const KekkaRecord& caseRecord)
{
    FitContext c{d,      work.GroupCounts, work.RangeEndGaps, work.RowPositions, fit.HanGroups, {}, 0, verticalPitch,
                 work.CurA, fit};
    c.used = UsedSlots(work.GroupCounts, c.ranges);
    return fitCase(d, c, fit, work.CurrentSpec, caseRecord);
}

int16_t StatusOfFit(int16_t status, int16_t fitResult)
{
    if (status != KekkaStatus::Ok && status != KekkaStatus::AngleOut)
        return status;
    switch (fitResult) {
    case FitResult::OverhangImpossible: return KekkaStatus::NoOverhang;
    case FitResult::NoAllowableSpec: return KekkaStatus::NoAllowableSpec;
    case FitResult::NoPlaceableSpec: return KekkaStatus::NoPlaceableSpec;
    default: return status;
    }
}

} // namespace layout
