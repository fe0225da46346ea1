#include "layout/fitting.h"

#include "layout/fitters.h"
#include "engines/anchor/anccalc.h"
#include "engines/reaction/hancalc.h"
#include "model/design.h"
#include "platform/vbnum.h"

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

int16_t Count_HanGroups(const FitWork& work)
{
    return static_cast<int16_t>(UsedSlots(work.Counts).size());
}

namespace {

// The 16-bit value at offset 60 of the per-tendon record of the current specification; 0
// when the engine returned no record for it.
int16_t currentTendonValue(const FitWork& work)
{
    const int index = work.CurrentSpec + 1;
    if (index < 1 || index >= static_cast<int>(work.AncHanRecords.size()))
        return 0;
    return work.AncHanRecords[static_cast<size_t>(index)].plateSide();
}

// Horizontal span count of a group by the reaction-body type (engine numbering).
int16_t yokoSpanOf(const Design& d, int16_t type, double a)
{
    if (type == 1 || type == 2)
        return vb::CInt(d.FrameConditions.SpanCount);
    if (type == 5)
        return d.ContinuousConditions.YokoSpanCount;
    return a > 0 ? vb::CInt(10.0 / a) : int16_t{0};
}

} // namespace

void Init_HanGroups(Design& d, FitWork& work)
{
    const int16_t n = Count_HanGroups(work);
    work.HanGroups[0].setGroupCount(n);
    const int16_t type = d.HanEngine->HanType();
    const int16_t span = yokoSpanOf(d, type, work.CurA);
    const int16_t tendon = currentTendonValue(work);
    for (int i = 0; i < n; ++i) {
        Pavek16::HanGroupRecord& g = work.HanGroups[static_cast<size_t>(i)];
        g.setGroupCount(n);
        g.setTatePitch(work.VerticalPitch);
        g.setYokoPitch(work.CurA);
        g.setYokoSpan(span);
        g.setTendonValue(tendon);
    }
}

int16_t Fit_Hanryokutai(Design& d, FitWork& work, const KekkaRecord& caseRecord)
{
    double td = caseRecord.td();
    double drill = caseRecord.drillDiameter();

    for (Pavek16::HanGroupRecord& g : work.HanGroups)
        g.Clear();

    work.AncHanRecords.assign(kAncRecordSlots, AncTendonResult());
    const int16_t results = d.AncEngine->ResultCount();
    if (results > 0 && results < kAncRecordSlots)
        d.AncEngine->GetAncRecords(work.AncHanRecords);

    Init_HanGroups(d, work);

    FitContext c{d, work, UsedSlots(work.Counts), work.VerticalPitch, work.CurA};
    int16_t code = 0;
    int16_t ok = 0;
    const int16_t type = d.HanEngine->HanType();
    switch (type) {
    case 1:
    case 2: ok = Fit_NoriWaku(c, td, code); break;
    case 3: ok = Fit_HeibanBlock(c, td, code); break;
    case 4: ok = Fit_JyujiBlock(c, td, code); break;
    case 5: ok = Fit_Renzokuban(c, td, code); break;
    default: ok = Fit_NijiSeihin(c, td, drill, code); break;
    }
    return ok == -1 ? FitResult::Fitted : code;
}

int16_t StatusOfFit(int16_t status, int16_t fitResult)
{
    if (status != 0 && status != 7)
        return status;
    switch (fitResult) {
    case FitResult::OverhangImpossible: return 8;
    case FitResult::NoAllowableSpec: return 9;
    case FitResult::NoPlaceableSpec: return 10;
    default: return status;
    }
}

} // namespace layout
