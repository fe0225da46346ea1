#pragma once
// Reaction-body fitting of one case: the entry that the case run calls once per tendon
// specification of a case with placed rows, and the case data the fitting reads and writes.
//
// A case lays its anchor rows out on the slope ranges (slots 0 to 10). Every slot that took
// rows forms one reaction-body group; the groups are numbered 0 to n-1 in slot order over
// the slots actually used, and group k reads the row count and the end gaps of its own slot.
// The fitter of the design's reaction-body type sizes the bodies against the room each range
// leaves above and below its anchors and asks the reaction-body engine for a specification.
//
// Nothing here is program-wide: the case run (and the drawing of a stored case) own a
// FitWork each and pass it in, so that redrawing a stored case never disturbs the search. The
// fitting reads the design and never writes it: the reaction-body records it hands the engine
// are the fit work's own copies.
#include "layout/casetypes.h"
#include "records/ancrecords.h"
#include "records/designrecords.h"
#include "records/fitrecords.h"
#include "records/hangrouprecord.h"
#include "records/haninputset.h"
#include "records/kekkarecord.h"

#include <array>
#include <cstdint>
#include <vector>

class Design;

namespace layout {

struct CaseWork;

// Per-tendon records kept from the anchor engine (entries 0 to 500, entry 0 unused).
constexpr int kAncRecordSlots = 501;

// Result codes of a fit.
namespace FitResult {
constexpr int16_t Fitted = 0;
constexpr int16_t OverhangImpossible = 1; // status 8 "張出不可"
constexpr int16_t NoAllowableSpec = 2;    // status 9 "許容規格なし"
constexpr int16_t NoPlaceableSpec = 3;    // status 10 "配置規格なし"
} // namespace FitResult

// The room a slope range leaves at its two ends after the layout of a case (RangeEndGap of
// layout/casework.h: m along the slope face above the highest and below the lowest anchor,
// and the usable length), per slot.
using RangeEndGaps = RangeArray<RangeEndGap>;

// Anchors laid out per slope-range slot; -1 for a slot without anchors.
using GroupCounts = RangeArray<int16_t>;

// Section sizes (mm) of the reaction body at one anchor row: First the vertical, Second the
// horizontal size (RowSectionPair of layout/casework.h).
using RowSectionSize = RowSectionPair;
using RowPositionTable = RowArray<RowSectionPair>;

// The record handed to one of the engine's fits and the engine's answer. After a call the
// answer stands for the record (a further call of the same fit starts from it): the two trade
// places instead of being copied, and a fit that keeps them builds no record.
template <class Record>
class FitRecords {
public:
    // The record to fill, as a new one.
    Record& fresh()
    {
        current().Clear();
        return current();
    }
    // The record as it stands: the last answer after a call.
    Record& current() { return records_[static_cast<size_t>(in_)]; }
    // `fit(record, answer)` with a new answer, which then stands for the record.
    template <class Fit>
    Record& answer(Fit&& fit)
    {
        Record& out = records_[static_cast<size_t>(1 - in_)];
        out.Clear();
        fit(current(), out);
        in_ = 1 - in_;
        return current();
    }

private:
    std::array<Record, 2> records_;
    int in_ = 0;
};

// The part of a case's working data that the fitting uses. The layout fills `Counts` and
// `EndGaps`; the fitting fills `HanGroups`, `RowPositions` and `AncHanRecords`.
struct FitWork {
    // The reaction-body design records the fits hand the engine and write their values into
    // (the group flag and values, the rebar length, the large-drill flag): the design's, copied
    // by TakeDesignRecords when a run starts, never the design's own.
    HanDesignRecord HanInput;
    HanAuxRecord HanAuxInput;

    // Inputs of the case.
    double CurA = 0;           // horizontal spacing a, m
    double VerticalPitch = 0;  // vertical spacing of the rows vp, m
    int16_t CurrentSpec = 0;   // index of the tendon specification being fitted (0-based)
    GroupCounts Counts{};      // anchors per slot, -1 unused
    RangeEndGaps EndGaps{};    // room per slot

    // Outputs of the fit.
    Pavek16::HanGroupSet HanGroups;
    RowPositionTable RowPositions{};
    // The anchor engine's per-tendon records of the case (entry CurrentSpec + 1 is the
    // specification being fitted).
    std::vector<AncTendonResult> AncHanRecords;
    // The records above are those of the engine's run for this case. The engine keeps the
    // records of its last run, which serves every tendon specification of the case, so the
    // first fit of a case takes them and the later fits of the same case reuse them.
    bool AncRecordsTaken = false;
    // Entries 1 to this one hold what the last take wrote; every other entry is a new record,
    // so the next take clears only these (and entry 0) instead of rebuilding all 501.
    int16_t AncRecordsFilled = 0;
    // The calculation-input set of every group's fit, made once with the fit work and set
    // from a new one (FreshInputSet) with the project's site frame at the first fit of a case
    // (or of another type): the engines read the set and never change it, so the fits of a
    // case share it and allocate none for it.
    Pavek16::HanInputSet InputSet;
    Pavek16::HanInputSet FreshInputSet;
    bool InputSetReady = false;
    int16_t InputSetType = 0;
    bool InputSetCoefficients = false;
    // Set by the search for its run: the project's site frames and coefficients stand still
    // while it runs, so the set made at its first fit serves every later case too and no case
    // copies the frame again. Without it (the drawing of a stored case) every case makes the
    // set afresh from the frames as they stand.
    bool InputSetForRun = false;

    // The records of the engine's fits, kept here so that a fit builds none.
    FitRecords<Pavek16::FitFrameRecord> FrameRecords;
    FitRecords<Pavek16::FitRenzokuRecord> ContinuousRecords;
    FitRecords<Pavek16::FitHeibanRecord> FlatRecords;
    FitRecords<Pavek16::FitJyujiRecord> CrossRecords;
    FitRecords<Pavek16::FitRcPlateRecord> RcPlateRecords;
    FitRecords<Pavek16::FitNijiRecord> ProductRecords;

    FitWork();
    // Before each case: every slot unused, every end gap 0, the row sizes 0, the per-tendon
    // records and (unless kept for the run) the calculation-input set to be taken afresh.
    void ResetCase();
    // The start of a search: the set taken afresh at its first fit, then kept for the run.
    void StartRun();
    // The end of a search: every case after it makes its set afresh again.
    void EndRun();
    // The design's reaction-body records copied into HanInput and HanAuxInput.
    void TakeDesignRecords(const Design& d);
};

// The slots that hold a group (count 0 or more), in slot order: group k is slot
// UsedSlots(...)[k].
std::vector<int> UsedSlots(const GroupCounts& counts);
// The same into `into` (entries 0 to the returned count − 1).
int16_t UsedSlots(const GroupCounts& counts, RangeArray<int>& into);

// n: the number of slots that hold a group.
int16_t Count_HanGroups(const FitWork& work);

// Prepares the group records 0 to n-1: group count, spacings, horizontal span count by the
// reaction-body type and the tendon value of the current specification.
void Init_HanGroups(const Design& d, FitWork& work);

// Fits all groups of the current case for the tendon specification whose result is
// `caseRecord` (its Td and drilling diameter), on the design's reaction-body records copied
// into `work` first. Returns a FitResult code.
int16_t Fit_Hanryokutai(const Design& d, FitWork& work, const KekkaRecord& caseRecord);

// The same on the search's working data: the spacing a, the current specification, the
// anchors and end gaps per slot come from `work` (vertical spacing `verticalPitch`), the row
// sizes go to `work.RowPositions`; the groups and the per-tendon records go to `fit` (its own
// case fields are not read), whose reaction-body records (taken when the run started) the
// engine is handed.
int16_t Fit_Hanryokutai(const Design& d, CaseWork& work, double verticalPitch, FitWork& fit,
                        const KekkaRecord& caseRecord);

// The case status that a fit result gives: 1, 2, 3 → 8, 9, 10; `status` unchanged for 0 and
// whenever the status is neither 0 nor 7 (an earlier failure of the case stands).
int16_t StatusOfFit(int16_t status, int16_t fitResult);

} // namespace layout
