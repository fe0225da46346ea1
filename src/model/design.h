#pragma once
// The one open design.
//
// Every value that the subsystems share about the open design lives in one `Design` object:
// the engine objects of the program, the records handed to the engines, the design objects of
// the project, the case results and the flags. Members carry the names the rest of the
// program uses (`AncInput`, `UnitSystem`, `FrameConditions` …). Logic takes a `Design&`;
// only the windows and the start-up reach the program's one instance (shell/program.h), so
// that every piece of logic can be run on a design of its own.
//
// A new object holds zeros, empty texts and no objects (as the program before its start-up
// reset); the resets below put the defaults of a new design in, in their documented order.
#include "data/proposal.h"
#include "data/suuryoujyouken.h"
#include "data/thickness.h"
#include "data/trelkekka.h"
#include "model/adoptedpattern.h"
#include "model/caseresults.h"
#include "model/constshared.h"
#include "model/layernames.h"
#include "model/sectionstate.h"
#include "records/ancrecords.h"
#include "records/checkset.h"
#include "records/designrecords.h"
#include "records/fitrecords.h"
#include "records/haninputset.h"
#include "records/gaisanrecords.h"
#include "records/kekkarecord.h"
#include "records/sectionobjects.h"
#include "records/uragome.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Ostrel16 {
class IAncCalc;
class IGaisanEngine;
class IGaisanCalc;
class IAncDB;
class GaisanTable;
} // namespace Ostrel16

namespace QtyTables {
class Table;
class TableList;
} // namespace QtyTables

namespace Pavek16 {
class HanCalc;
class HanReportInfo;
} // namespace Pavek16

class Design;

// The anchor engine's case run through a const design: a case designed, its status written and
// the run ended, and the engine read; no setting of the engine (unit system, options, paths,
// limits, the single run) can be reached through it.
class AncCaseDoor {
public:
    explicit operator bool() const noexcept { return engine_ != nullptr; }
    // The engine, to be read (its results, its status).
    const Ostrel16::IAncCalc* operator->() const noexcept { return engine_; }

    void setErrorCode(int16_t value) const;
    void CalculateCase(AncDesignRecord& input, int16_t& checkArg2, int16_t& checkArg1, Ostrel16::CheckSet& checks) const;
    void EndCaseRun() const;

private:
    friend class Design;
    explicit AncCaseDoor(Ostrel16::IAncCalc* engine) noexcept : engine_(engine) {}
    Ostrel16::IAncCalc* engine_;
};

// The reaction-body engine's case run through a const design: the record of the case put in,
// the bodies fitted and the run ended, and the engine read; none of its settings (unit flag,
// folders, master object, data) can be reached through it.
class HanCaseDoor {
public:
    explicit operator bool() const noexcept { return engine_ != nullptr; }
    const Pavek16::HanCalc* operator->() const noexcept { return engine_; }

    void PutRecord(const HanDesignRecord& record) const;
    void EndCaseRun(int16_t type) const;
    void FitFrame(HanDesignRecord& record, HanAuxRecord& aux, const Pavek16::FitFrameRecord& in,
                  Pavek16::HanInputSet& set, Pavek16::FitFrameRecord& out) const;
    void FitFlatBlock(HanDesignRecord& record, HanAuxRecord& aux, const Pavek16::FitHeibanRecord& in,
                      Pavek16::HanInputSet& set, Pavek16::FitHeibanRecord& out) const;
    void FitCrossBlock(HanDesignRecord& record, HanAuxRecord& aux, const Pavek16::FitJyujiRecord& in,
                       Pavek16::HanInputSet& set, Pavek16::FitJyujiRecord& out) const;
    void FitContinuousPlate(HanDesignRecord& record, HanAuxRecord& aux, const Pavek16::FitRenzokuRecord& in,
                            Pavek16::HanInputSet& set, Pavek16::FitRenzokuRecord& out) const;
    void FitRcPlate(HanDesignRecord& record, HanAuxRecord& aux, const Pavek16::FitRcPlateRecord& in,
                    Pavek16::FitRcPlateRecord& out) const;
    void FitPlate(HanDesignRecord& record, HanAuxRecord& aux, const Pavek16::FitNijiRecord& in,
                  Pavek16::FitNijiRecord& out) const;

private:
    friend class Design;
    explicit HanCaseDoor(Pavek16::HanCalc* engine) noexcept : engine_(engine) {}
    Pavek16::HanCalc* engine_;
};

// Unit system of the design data: 0 gravitational units, any other value SI units.
namespace UnitSystemCode {
constexpr int16_t Gravitational = 0;
constexpr int16_t SI = 1;
} // namespace UnitSystemCode

// The reaction-body section data of the project: replaced by new objects at every reset.
struct HanSectionObjectSet {
    ConstShared<Pavek16::DanmenCommon> DanmenCommon;
    ConstShared<Pavek16::TekkinRange> TekkinRange;
    ConstShared<Pavek16::StirrupRange> StirrupRange;
    ConstShared<Pavek16::SeinouKeisuu> SeinouKeisuu;
    ConstShared<Pavek16::GenbaFrameList> GenbaFrameList;
    ConstShared<Pavek16::Uragome> Uragome;
};

// The two values handed by reference with the design record to the anchor engine's design
// and check calls, saved with the project.
struct CheckArgPair {
    int16_t First = 0;
    int16_t Second = 0;
};

// The soil classes of the quantity calculation, indexed by soil code 0 to 10.
using SoilClassTable = std::array<int16_t, 11>;

// The anchor that the slope body of the reaction-body records was designed under, as the road
// that handed the body over recorded it: the single design (its inclination and drilling
// diameter, on slope range 1) or a range of a searched pattern (the pattern's inclination and
// drilling diameter, on that range). The heading of the reaction-body report names it
// (design/singlebody.h). Saved in a block after the project file's last item, which readers of
// the file's items stop before (projectfile/extensions.h); none is recorded for a project that
// was saved without it.
struct BodyAnchor {
    enum class Road : int16_t { None = 0, SingleDesign = 1, Range = 2 };
    Road From = Road::None;
    std::array<int16_t, 4> Tendon{}; // steel, method and standard codes, tendon number
    float Inclination = 0;           // °
    int16_t DrillDiameter = 0;       // mm
    int16_t SlopeRange = 0;          // the slope range (0 to 9) the body stands on
    bool recorded() const { return From != Road::None; }
    friend bool operator==(const BodyAnchor&, const BodyAnchor&) = default;
};

// The movie of the search (`DougaSettei`): Flag -1 records the drawing of each case into the
// file Path. Not saved with the project; set anew by every confirmation of the conditions.
struct DougaSetting {
    int16_t Flag = 0;
    QString Path;
};

class Design {
public:
    // ---- the engine objects: created by the start-up, kept to the end of the program ----
    // Every object the design shares (these, the check set, the design objects of the project,
    // the report tables) is held as a ConstShared: through a const design it is a const object.
    ConstShared<Ostrel16::IAncCalc> AncEngine;
    ConstShared<Pavek16::HanCalc> HanEngine;
    ConstShared<Ostrel16::IGaisanEngine> CostEngine;
    ConstShared<Ostrel16::IAncDB> AncMasterDB;
    ConstShared<Ostrel16::CheckSet> AncCheckSet;
    ConstShared<Pavek16::HanReportInfo> HanReportData;

    // The engines as the computation of a case runs them. A case is computed from a const
    // design (the search, a hand-over, the drawing of a result); its run writes the engines'
    // run state (the error code, the results of the case, the reaction body put in for a fit)
    // and nothing of the design. The door runs the case and reads the engine (as a const one);
    // the engines' settings are written through a writable design only. Without the engine the
    // door is empty (false).
    AncCaseDoor AncCaseRun() const;
    HanCaseDoor HanCaseRun() const;

    // ---- the records handed to the engines ----
    int16_t UnitSystem = 0;
    AncDesignRecord AncInput;       // slope anchors
    AncDesignRecord DodomeAncInput; // earth-retaining anchors
    HanDesignRecord HanInput;
    HanAuxRecord HanAuxInput;
    GaisanSettings CostSettings;
    SaveEnvRecord SaveEnvInfo;
    CheckArgPair AncCheckArgs;
    // The anchor the slope body of HanInput and HanAuxInput was designed under.
    BodyAnchor SlopeBodyAnchor;
    // The pattern of the result list the slope-anchor record holds (none: not adopted).
    AdoptedPattern Adopted;
    // The case of the slope-anchor design the quantity conditions were made from (none: not known).
    QuantityCase QuantitiesCase;
    // The design values the quantity conditions were made from (none: not known).
    QuantityDesignValues QuantitiesDesign;
    // The tendon the single design last confirmed, with its case (none: not confirmed).
    SingleDesignTendon SingleConfirmed;
    // Whole-record snapshots of AncInput and HanInput taken around the automatic design, with
    // the anchor of the body in HanInput (taken and put back with it).
    AncDesignRecord AncDataBackup;
    HanDesignRecord HanDataBackup;
    BodyAnchor SlopeBodyAnchorBackup;

    // ---- the section ----
    int16_t TisouCount = 0; // layers drawn by the last strata recognition (0 to 20); not saved
    // The layers as last recognised (their numbers hold while the lines are these).
    RecognisedLayers Recognised;
    ZahyouTable ZahyouXY;                            // section point store, m
    std::array<int16_t, ZahyouTable::kLines> ZahyouCount{};     // points per line
    std::array<int16_t, ZahyouTable::kPoints> SuberiKeijyou{};  // shape codes of the slip surface
    std::array<int16_t, ZahyouTable::kPoints> TeityakuKeijyou{}; // shape codes of the anchorage ground
    std::array<int16_t, kStratumEntries> TisouTishitu{};        // soil code per stratum
    std::array<QString, kStratumEntries> TisouName;             // name per stratum
    std::array<int32_t, kStratumEntries> TisouColor{};          // fill colour per stratum (0x00BBGGRR)
    // What each layer had with the soils the strata table took from it: chosen back, a soil
    // gives back its name and its colour (LeftSoils). Not saved.
    std::array<LeftSoils, kStratumEntries> TisouLeft;
    std::array<double, 3> TanenkoParam{};
    NorimenRangeSet NorimenRanges; // the committed slope ranges
    // The working copy that the section drawing shows and the range dialog edits; of its
    // slots it uses the fields the working copy holds (MaxAnc and the restriction fields
    // stay unused here: the range dialog keeps its own copy of them).
    NorimenRangeSet NorimenRangesWork;
    // The slope ranges whose ends a read of another ground line took (their settings stay in
    // their slots): each waits for its ends, named before the search even when nothing but its
    // default start rule is left in its slot, until its ends are picked again or it is cleared.
    // Not saved.
    std::array<bool, kNorimenSlots> NorimenEndsTaken{};
    // -1 once the upper (lower) end of the range being edited was picked or typed, else 0.
    int16_t NoriPickTop = 0;
    int16_t NoriPickBottom = 0;

    // ---- display and layout conditions ----
    ViewSettingsRecord DrawRange;
    AutoRange AutoRangeA;     // horizontal spacing a, m
    AutoRange AutoRangeRows;  // number of rows
    AutoRange AutoRangeAlpha; // inclination, degrees
    double VPitchFixed = 0;
    double VPitchFactor = 0;
    int16_t VPitchMode = 0;
    int16_t ThetaMode = 0;
    double ThetaValue = 0;
    double FreeLenRoundUnit = 0;
    double AnchorageAllowance = 0;
    double AnchorageAllowanceOption = 0; // an option index held in a double
    double FreeLenRoundMode = 0;         // an option index held in a double
    int16_t YotyouType = 0;
    int16_t SakukoukeiType = 0;
    int16_t SakukoukeiValue = 0;
    std::array<int16_t, 5> TekkinLengthType{};
    int16_t HanInputOption = 0;
    std::array<int16_t, 3> SslCodes{};
    int16_t GaisanTypeOption = 0;
    int16_t AttachAngleLimitOn = 0;
    ::SlopeProtection SlopeProtection;
    ::FrameConditions FrameConditions;
    ::PlateConditions PlateConditions;
    ::CrossConditions CrossConditions;
    ::ContinuousConditions ContinuousConditions;
    ::NijiConditions NijiConditions;
    double AttachAngleLimit = 0;

    // ---- the design objects of the project ----
    ConstShared<CDataThicknessList> ThicknessList;
    int16_t ThicknessOther = 0;
    ConstShared<CDataSuuryouJyouken> SuuryouJyouken;
    SoilClassTable SuuryouDoshitsu{};
    HanSectionObjectSet HanSectionObjects;
    int16_t RsiHoleType = 0;
    int16_t RsiPourCount = 0;
    std::array<QString, 2> ReportTitles; // CAD drawing, comparison table

    // ---- the case results of the automatic design (model/caseresults.h) ----
    CaseResults Results;
    // The proposals of the comparison table (created on first use, never saved).
    ConstShared<CDataProposalList> ProposalList;

    // ---- flags ----
    int16_t DesignModified = 0;
    int16_t AutoCalcModified = 0;
    int16_t JyoukenKakuteiFlag = 0;
    DougaSetting DougaSettei;
    int16_t CaseValid = 0;
    int16_t CadOutMode = 0;
    // The cost flags of the automatic design (`GaisanFlags`): byte 0 = 1 keeps the per-tendon
    // records from being collected after a case design; byte 1 = 1 tells the result window to
    // price the results afresh (the search sets it when it starts; the result window's first
    // load after it and the main menu clear it).
    std::array<uint8_t, 2> GaisanFlags{};
    // The per-tendon records of the anchor engine's runs (model/ancrecords.h): the last run's
    // (`AncHanRecords`, 0 to 500) and those collected since the last restart (`AncRecords`,
    // 1 to 500), with the collected count and the run counter. Sized on first use.
    std::vector<AncTendonResult> AncHanRecords;
    // Entries of `AncHanRecords` from this one on are all zero bytes; a writer of the list
    // other than the engine's fetch raises it past the entry it writes.
    int16_t AncHanFilled = 501;
    std::vector<AncTendonResult> AncRecords;
    int16_t AncRecordCount = 0;
    int16_t AncRecordPos = 0;
    // The records the last run filled (`AncHanRecords` 1 to this count; 0: none).
    int16_t AncHanRecordCount = 0;
    // The rows of each design of the last single anchor calculation laid out on the section
    // as the search lays out its case (entry p for record p of `AncHanRecords`, filled when
    // the run first prices it): their free lengths and their lengths by soil code, or why
    // they could not be laid out. The approximate cost of the run's records reads them.
    struct LastRunRowLengths {
        bool Known = false;   // laid out (or tried) for the run in progress
        bool Valid = false;   // the rows were laid out: the lengths below hold
        int16_t Rows = 0;     // rows laid out
        AncRowFreeLengths FreeLengths{};
        AncStrataLengths StrataLengths{};
        QString Why;          // why not, in the user's words
    };
    std::vector<LastRunRowLengths> LastRunLengths;

    // ---- the approximate cost (design/bas_gaisan.h) ----
    // The cost engine's input rows (anchor rows and reaction-body rows 1 to 500) and run
    // parameters: every request writes what it needs, the rest keeps its last value.
    Ostrel16::GaisanInput GaisanInput;
    Ostrel16::GaisanMode GaisanMode;
    // The anchor, reaction-body and maintenance results of the last pattern priced, and the
    // cost table of the last cost list.
    Ostrel16::GaisanResult GaisanResult0;
    Ostrel16::GaisanResult GaisanResult1;
    Ostrel16::GaisanResult GaisanResultMaint;
    ConstShared<Ostrel16::GaisanTable> GaisanList;
    // The cost objects of one request (created and released around it by the callers).
    ConstShared<Ostrel16::IGaisanCalc> GaisanCalcObject;
    ConstShared<Ostrel16::IAncDB> AncDBObject;
    // Makers of those objects; null: the engine's own objects.
    std::function<std::shared_ptr<Ostrel16::IGaisanCalc>()> NewGaisanCalc;
    std::function<std::shared_ptr<Ostrel16::IAncDB>()> NewAncDB;

    // The proposal list, created on its first use.
    CDataProposalList& proposals();

    // ---- the quantity report of the last build (quantity/suuryoubuilder) ----
    // The summary, the calculation sheet of every anchor type, the aggregate and the list
    // table of every anchor type. Each build replaces all four; the first three are released
    // when the quantity results window closes, the list tables stay until the next build.
    struct SuuryouReportTables {
        ConstShared<QtyTables::Table> SoukatuHyou;
        ConstShared<QtyTables::TableList> KeisanHyouList;
        ConstShared<QtyTables::Table> SyuukeiHyou;
        ConstShared<QtyTables::TableList> IchiranHyouList;
    };
    SuuryouReportTables SuuryouReport;
};

// Defaults of a new design, field by field in declared order. Fields that a reset does not
// write keep their value: `KasouhariLimit` of the plate and continuous-plate conditions and
// the fixed values of the four length rules of the cross-block conditions.
void resetSlopeProtection(::SlopeProtection& r);
void resetFrameConditions(::FrameConditions& r);
void resetPlateConditions(::PlateConditions& r);
void resetCrossConditions(::CrossConditions& r);
void resetContinuousConditions(::ContinuousConditions& r);
void resetNijiConditions(::NijiConditions& r);
// X and Y from 0 to 100, axes and grid shown, grid intervals 10, number intervals 20.
void resetViewSettings(ViewSettingsRecord& r);

// The tendon the single design offers first: the adopted pattern's while the slope-anchor record
// holds its case; none otherwise.
std::optional<std::array<int16_t, 4>> AdoptedTendonOf(const Design& d);
// The tendon the next 計算 of the single design offers first: the adopted pattern's while the record
// holds its case (AdoptedTendonOf), else the tendon the single design last confirmed while the
// record holds the case it was confirmed on (Design::SingleConfirmed); none otherwise.
std::optional<std::array<int16_t, 4>> PreferredTendonOf(const Design& d);
// The adoption forgotten once the slope-anchor record no longer holds the adopted case (the
// engineer typed another); true when it was.
bool ForgetChangedAdoption(Design& d);
// The result of the search's list (its index in the master list, 0-based) that is the adopted
// pattern: its case (spacing, rows, inclination) and the tendon of its per-tendon record; -1 when
// nothing is adopted or the list holds no such result (a search after the adoption found other
// patterns).
int AdoptedResultOf(const Design& d);
// The case of the quantity conditions a project gives that recorded none (an earlier version's,
// or one whose case is this one): the adopted pattern's case while the conditions hold a design of
// its tendon (steel, method and standard codes); none otherwise.
QuantityCase InferredQuantitiesCase(const Design& d);

// A print of the lines the layers are made of: the ground line and every strata line of two
// points or more, point by point, each coordinate as the project file keeps it (KeptCoordinate:
// a point finer than a millimetre prints as the open gives it back) (FNV-1a, 64 bits). Two
// designs with the same print have the same layers.
uint64_t StrataLinesPrint(const Design& d);
// The lines the layers are made of, as the recognition takes them, by their slot (0 the ground
// line, 3 to 22 the strata lines): the lines of two points or more (the ground line always), the
// other slots (1, 2 and lines of fewer points) empty (RecognisedLayers::Section).
std::shared_ptr<const std::vector<std::vector<ZahyouPoint>>> RecognisedLinesOf(const Design& d);
// True when the recorded layers were recognised on the design's lines as they are.
bool RecognisedLayersHold(const Design& d);
// The layers of an opened project: those recorded with it when they were recognised on its
// lines, else those of its stored view's lower edge (as its recognition numbered them when it
// was saved), to be found there.
void SettleOpenedLayers(Design& d);

// The resets of the open design.
// RsiHoleType and RsiPourCount to 1.
void SetDefaultFlags(Design& d);
// The 21 stratum entries to soil code 0, an empty name and white, with nothing kept of soils
// they had before (TisouLeft).
void ClearStrataTable(Design& d);
// TanenkoParam to -1E+308.
void ClearUnsetArray(Design& d);
// The defaults of slope-range slot `index` (0 to 10); YuukouNorinaga and MaxAnc keep their
// values. Error 9 outside the slots.
void InitLayerDefault(Design& d, int16_t index);
// InitLayerDefault for slots 0 to 9 (slot 10 is never reset).
void InitLayerDefaults(Design& d);
// The default sort keys of the result list: keys 1 to 3 = 18, 5, 6, ascending; entry 0 is
// not touched.
void InitSortKeys(Design& d);
// The default soil classes of the quantity calculation into `table` (entries 2 to 10).
void InitIndexTable(SoilClassTable& table);
// The defaults of the layout conditions: search ranges, vertical spacing, slip-surface
// gradient, rounding, allowance, drilling diameter, rebar-length methods, the reaction-body
// option and the condition records. YotyouType and AttachAngleLimitOn keep their values.
void InitGlobalDefaults(Design& d);
// The design objects: check arguments, check settings, flags, the row limits of the slope
// ranges, quantity conditions, soil classes, attachment angle limit, thickness list, report
// titles.
void InitDesignObjects(Design& d);
// The design-data group: the section point store, the end indexes of both copies of the slope
// ranges and the two pick flags, the point counts and slip-surface shape codes erased; strata table and TanenkoParam cleared;
// unit system, the three rank bytes of AncInput, view settings, slope-range defaults, layout
// conditions, new reaction-body section objects (with the engine's standard frame list),
// empty case results, flags, no anchor of the slope body recorded. Both shape-code arrays are
// erased.
void ResetDesignData(Design& d);
// The full reset of a new design, as the start-up makes it: both anchor records by the
// anchor engine, the design objects, the reaction-body records by its engine, the sort keys,
// the design data, then the unit system handed to both engines and the cost settings reset.
void ResetNewDesign(Design& d);
