#pragma once
// The anchor design engine: designs every registered tendon specification of a design record
// for one case of the automatic design (pattern a, m, α with the slip-surface angle θ), and
// keeps the results of the last case for the search, the cost preparation and the reports.
// It also runs the single anchor calculation (calcrunner.h), opens the engine's screens
// (enginescreens.h), checks design records for the design steps and answers the cost
// requests of a program that drives this one.
//
// IAncCalc is what the program calls; AncCalc computes (docs/engineering.md, "Anchor
// design"), FakeAncCalc (fakeanccalc.h) returns what a test scripts.
#include "engines/anchor/ancallowable.h"
#include "records/ancrecords.h"
#include "records/checkset.h"
#include "engines/anchor/enginescreens.h"
#include "records/kekkarecord.h"
#include "engines/anchor/tendonmaster.h"
#include "records/designrecords.h"

namespace Pavek16 {
class HanReportInfo;
}

#include <QString>

#include <array>
#include <functional>
#include <cstdint>
#include <memory>
#include <vector>

namespace Ostrel16 {

class AncCalcRunDesigner;
class SingleRun;

// The record of a cost request of a program that drives this one (its fields in the order of
// the request; see docs/engineering.md, "Cost requests").
struct CostRequestRecord {
    QString Text1;        // nominal name of the tendon
    QString Text2;        // name of its steel kind
    QString Text3;        // name of its standard
    int16_t Int1 = 0;     // drilling diameter, mm (0: the tendon's registered one)
    double Double1 = 0;   // anchor length, m (0: the request is refused)
    double Double2 = 0;   // free length, m
    double Double3 = 0;   // bond length La, m
    double Double4 = 0;   // horizontal spacing a, m
    double Double5 = 0;   // design anchor force Td, kN
    int16_t Int2 = 0;     // number of rows m (0: 1)
    int16_t Int3 = 0;     // restraint setting of the anchor body (0 standard, 1 long)
    double Double6 = 0;   // tensioning surplus length, mm (0: the tendon's extra length)
    int16_t Int4 = 0;     // option code of the tendon kind
};

// The calculation options that an engine keeps for the designs that follow (modes: 0 the
// single calculation, 1 the cost detail of a result, 2 the earth-retaining run; the RSI
// anchors' injection-hole type and number of injections). A new design starts from these
// defaults.
struct CalcOptionValues {
    int16_t mode = 0;
    int16_t rsiHoleType = 1;
    int16_t rsiPourCount = 1;
    friend bool operator==(const CalcOptionValues&, const CalcOptionValues&) = default;
};

class IAncCalc {
public:
    virtual ~IAncCalc() = default;

    // ---- calculation options (CalcOption hands them over) ----
    virtual const CalcOptionValues& CalcOptions() const = 0;
    virtual void SetCalcOptions(const CalcOptionValues& values) = 0;
    // The engine's single calculation run (its properties below go through it); a const
    // engine's, to be read only.
    virtual SingleRun& Run() = 0;
    virtual const SingleRun& Run() const = 0;
    // A new design: the calculation options to their defaults and the run ended and emptied
    // (SingleRun::Reset).
    virtual void ResetForNewDesign() = 0;

    // ---- start-up and master data ----
    // Program folder (with its closing separator); the limits and allowable values kept
    // there are read.
    virtual void SetAppPath(const QString& path) = 0;
    // Data folder and the master-database folder below it (separators "\" or "/").
    virtual void SetDataFolder(const QString& path) = 0;
    virtual void SetDBFolder(const QString& path) = 0;
    // Reads the master databases of DataFolder + DBFolder. `ok` -1 when they were read, 0
    // when not (the master in use is kept).
    virtual void LoadMasterDB(int16_t& ok) = 0;
    // Why the last LoadMasterDB failed ("" when it did not).
    virtual QString LastError() const = 0;
    // The data level of a master database file ("11.02" …; "" when it has none).
    virtual QString GetDBVersion(const QString& path) const = 0;
    // Makes the engine ready for the program's run: -1 when its master is loaded, else 0.
    virtual void Init(int16_t& ready) = 0;
    // The printer's fonts ("MT Extra", "Times New Roman": 1 when present) for the reports.
    virtual void SetFontFlags(int16_t mtExtra, int16_t times, int16_t third) = 0;
    // -1: the reports print page numbers.
    virtual void SetPageNo(int16_t pageNo) = 0;
    // Unit system of the design data: 0 gravitational units, any other value SI.
    virtual void SetUnitFlag(int16_t unitSystem) = 0;

    // ---- design records ----
    // Every byte of the record to the defaults of a new design.
    virtual void ResetRecord(AncDesignRecord& record) = 0;
    // `result` := `record` with its gravitational-unit values converted to SI by `factor`
    // (kN per tf, e.g. 9.80665) when `mode` is 0; another mode copies the record unchanged.
    virtual void ConvertUnits(const AncDesignRecord& record, float factor, int16_t mode, AncDesignRecord& result) = 0;
    // False when the record's design standard cannot design one of its specifications (the
    // program then switches the record to the standard of the Geotechnical Society).
    virtual bool IsRecordValid(const AncDesignRecord& record) const = 0;

    // The limits of the anchor design (a copy of the engine's record).
    virtual void GetLimits(AncLimits& limits) const = 0;

    // ---- the case design of the automatic design ----
    // Status code of the case being computed (KekkaStatus): the caller sets 0 before every
    // case and specification, the layout writes 3, 4 or 7, CalculateCase 1, 2, 5 or 6 (only
    // while it is 0).
    virtual int16_t ErrorCode() const = 0;
    virtual void setErrorCode(int16_t value) = 0;
    // Designs every registered tendon specification of `input` for the case written into it.
    // The check arguments (the second one first, as the callers hand them) and the check
    // settings are the caller's report options; the design does not depend on them.
    virtual void CalculateCase(AncDesignRecord& input, int16_t& checkArg2, int16_t& checkArg1, CheckSet& checks) = 0;
    // Why the last CalculateCase gave the case status 1 or 2, in Japanese ("" otherwise).
    virtual QString CaseReason() const { return {}; }
    // Results of the last CalculateCase; 0 when the case failed before any design
    // (ErrorCode tells why) or has no registered specification.
    virtual int16_t ResultCount() const = 0;
    // Fills entries 0 to ResultCount() - 1, one per registered specification in their order.
    // Error 9 when the array is shorter.
    virtual void GetResults(std::vector<KekkaRecord>& results) const = 0;
    // Fills entries 1 to ResultCount() of the caller's array (entry 0 is not touched) with
    // the per-tendon records of the last case. Error 9 when the array is shorter.
    virtual void GetAncRecords(std::vector<AncTendonResult>& records) const = 0;
    // The search is over. The results of its last case stay readable.
    virtual void EndCaseRun() = 0;
    // Describes a registered specification: the plate kind, the method name and the standard
    // name, and a flag (-1 found, 0 not). False when the master has no such specification
    // (an empty entry, method 0, included).
    virtual bool GetTendonInfo(int16_t group, int16_t method, int16_t type, QString& plateKind, QString& methodName,
                               QString& standardName, int16_t& flag) const = 0;
    // A report value of the last case: the tendon type of result `index` (0 to ResultCount - 1),
    // empty for any other index.
    virtual QString GetReportValue(int16_t& index) const = 0;
    // The nominal name of tendon `number` (its order within the standard, as a per-tendon record
    // names it) of a registered specification; empty when the master has no such tendon.
    virtual QString GetTendonName(int16_t group, int16_t method, int16_t type, int16_t number) const = 0;
    // The registered drilling diameter (mm) of that tendon; 0 when the master has no such tendon.
    virtual int16_t GetTendonDrillDiameter(int16_t group, int16_t method, int16_t type, int16_t number) const = 0;

    // ---- the design steps ----
    // The engine's check before a design step: 0 when the record can be designed, else a
    // nonzero code after a message saying what is missing.
    virtual void PreCheck(const AncDesignRecord& record, int16_t& result) = 0;
    // -1 when something the automatic design depends on changed since the flag was reset
    // (the slope-anchor record changed on the settings screen, the limits, the allowable
    // values or the tendon master saved on their screens; not the earth-retaining record).
    virtual void GetAutoChanged(int16_t& changed) const = 0;
    // Sets the change flag: 0 clears it, any other value raises it.
    virtual void ResetAutoFlag(uint8_t value) = 0;
    // Before the automatic-design screen is loaded again: 1 would keep the screen as it is;
    // the engine answers 0 (it is loaded again).
    virtual void CheckAuto(AncDesignRecord& record, int16_t& result) = 0;
    // The number of designs (registered specifications) of the last single calculation.
    virtual void GetCalcCount(int16_t& count) const = 0;
    // One row of the cost settings screen for a registered specification: its method name,
    // standard name and plate kind, and the anchor class (0 strands, 1 bars); `flag` -1, or
    // 0 when the engine has no master (the command then ends).
    virtual void GetTendonCostRow(int16_t group, int16_t method, int16_t type, QString& text1, QString& text2,
                                  int16_t costValue, QString& text3, int16_t& value, int16_t& flag) const = 0;

    // ---- the single calculation and the earth-retaining run (calcrunner.h) ----
    virtual int16_t State() const = 0;
    virtual void setState(int16_t value) = 0;
    virtual int16_t RunIndexA() const = 0;
    virtual void setRunIndexA(int16_t value) = 0;
    virtual int16_t RunIndexB() const = 0;
    virtual void setRunIndexB(int16_t value) = 0;
    // 1 when the last settings screen of an earth-retaining run filled the work record.
    virtual uint8_t DodomeResultReady() const = 0;
    // The maintenance-cost flag of the cost settings (-1 on).
    virtual int16_t MaintenanceFlag() const = 0;
    virtual void setMaintenanceFlag(int16_t value) = 0;
    // -1 when one of the two run options of the cost settings is 1.
    virtual void SetRunFlag(int16_t flag) = 0;
    // Designs the record and leaves the next request of the run in State; `work` receives
    // the per-tendon record of the chosen design. The reaction-body report data are not used.
    virtual void Calculate(AncDesignRecord& input, int16_t& checkArg2, int16_t& checkArg1, CheckSet& checks,
                           Pavek16::HanReportInfo* report, AncTendonResult& work) = 0;

    // ---- the engine's screens ----
    // "アンカー設定": `out` receives the record the screen leaves; `modified` becomes -1 when
    // the screen changed the record; the anchorage method of the cost settings is edited
    // beside it. Earth-retaining records run their calculation on the screen and fill
    // `work`. -1 confirmed, 0 cancelled.
    virtual int16_t SettingsDialog(const AncDesignRecord& record, int16_t& checkArg2, int16_t& checkArg1,
                                   CheckSet& checks, AncTendonResult& work, int32_t left, int32_t top, int32_t height,
                                   int32_t width, int16_t& anchorageMethod, int16_t& anchorScreenValueA,
                                   int16_t& anchorScreenValueB, int16_t& modified, AncDesignRecord& out) = 0;
    // The next step chosen on the last settings screen: 2, 3, 4, or 0 for none.
    virtual void SettingsState(uint8_t& state) const = 0;
    // The table screens of the anchor-information menu (the item's index); -1 when saved.
    virtual int16_t TendonStandardDialog(int16_t index) = 0;
    virtual int16_t DrillDiameterDialog(int16_t index) = 0;
    virtual int16_t AllowableDialog(int16_t index) = 0;
    virtual int16_t LimitDialog(int16_t index) = 0;
    virtual int16_t SearchTableDialog() = 0;
    // The anchor design report of specification `spec` of the case, with the anchor lengths
    // of its rows; `output` 0 print, 1 preview, 2 Word. Written by the program's report output,
    // reached through the engine's screens.
    virtual void PrintAnchorReport(const AncDesignRecord& record, int16_t spec, const std::vector<double>& lengths,
                                   int16_t output) = 0;

    // ---- a program that drives this one ----
    virtual void SetDdeServerFlag(const int16_t& flag) = 0;
    // The pending reply of the tendon standard screen (the chosen tendon), kept as stored.
    virtual void SetDdeReply(const QString& text) = 0;
    virtual QString GetDdeReply() const = 0;
    // Checks a cost request and completes it: `flagA` -1 when the master has no such tendon,
    // `value` its number in its standard (-1 none), `flagB` -1 when its values cannot be
    // priced.
    virtual void CheckCostRequest(CostRequestRecord& request, int16_t& flagA, int16_t& value, int16_t& flagB) = 0;
    // The per-tendon record of a checked request.
    virtual void MakeCostTendonRecord(int16_t flagA, int16_t value, int16_t flagB, const CostRequestRecord& request,
                                      AncTendonResult& record) = 0;
};

// Calculation options of the designs that follow. An option object of an engine collects a
// mode and the two options of RSI anchors (injection-hole type and number of injections);
// Apply hands them to its engine, which keeps them (CalcOptions). The RSI setters take effect
// at once as well (the conditions of the automatic design set them without Apply). The
// friction anchors that this engine designs do not depend on them; the engine keeps them for
// the callers.
class CalcOption {
public:
    explicit CalcOption(IAncCalc& engine) : engine_(&engine) {}
    // The object's values to the defaults: mode 0, hole type 1, one injection.
    void Reset() { values_ = {}; }
    void SetMode(int16_t value) { values_.mode = value; }
    void SetRsiHoleType(int16_t value);
    void SetRsiPourCount(int16_t value);
    // The engine takes the object's mode and options over.
    void Apply() const { engine_->SetCalcOptions(values_); }

    int16_t mode() const { return values_.mode; }

private:
    IAncCalc* engine_;
    CalcOptionValues values_;
};

class AncCalc : public IAncCalc {
public:
    AncCalc();
    ~AncCalc() override;
    AncCalc(const AncCalc&) = delete;
    AncCalc& operator=(const AncCalc&) = delete;

    // ---- start-up and master data ----
    void SetAppPath(const QString& path) override;
    const QString& AppPath() const { return appPath_; }
    void SetDataFolder(const QString& path) override;
    void SetDBFolder(const QString& path) override;
    // The folder the master databases are read from (DataFolder + DBFolder, or DBFolder when
    // it is absolute).
    QString MasterFolder() const;
    void LoadMasterDB(int16_t& ok) override;
    QString LastError() const override { return lastError_; }
    // A master filled elsewhere (tests, tools).
    void SetMaster(std::shared_ptr<const TendonMaster> master);
    const TendonMaster* Master() const { return master_.get(); }
    QString GetDBVersion(const QString& path) const override;
    void Init(int16_t& ready) override;
    void SetFontFlags(int16_t mtExtra, int16_t times, int16_t third) override;
    int16_t FontFlag(int k) const { return k >= 0 && k < 3 ? fontFlags_[k] : int16_t(0); }
    void SetPageNo(int16_t pageNo) override { pageNo_ = pageNo; }
    int16_t PageNo() const { return pageNo_; }
    void SetUnitFlag(int16_t unitSystem) override;
    int16_t UnitFlag() const { return unitSystem_; }

    // ---- design records ----
    void ResetRecord(AncDesignRecord& record) override;
    void ConvertUnits(const AncDesignRecord& record, float factor, int16_t mode, AncDesignRecord& result) override;
    bool IsRecordValid(const AncDesignRecord& record) const override;

    // ---- limits and allowable values ----
    void GetLimits(AncLimits& limits) const override;
    const AncLimits& Limits() const { return limits_; }
    void SetLimits(const AncLimits& limits);
    // Writes the limits this program changed since it read or last wrote "AncLimits.ini" of the
    // program folder into what the file holds now, under the hold of the folder's settings, so
    // that two programs on one folder keep what each chose; false when it cannot.
    bool SaveLimits();
    // The allowable values in use, and those of the program folder's "AncAllowable.ini"
    // read again.
    const AllowableValues& Allowable() const { return allowable_; }
    void SetAllowable(const AllowableValues& values) { allowable_ = values; }
    void LoadAllowable();

    // ---- the case design ----
    int16_t ErrorCode() const override { return errorCode_; }
    void setErrorCode(int16_t value) override { errorCode_ = value; }
    void CalculateCase(AncDesignRecord& input, int16_t& checkArg2, int16_t& checkArg1, CheckSet& checks) override;
    QString CaseReason() const override { return caseReason_; }
    int16_t ResultCount() const override { return resultCount_; }
    void GetResults(std::vector<KekkaRecord>& results) const override;
    void GetAncRecords(std::vector<AncTendonResult>& records) const override;
    void EndCaseRun() override;
    bool GetTendonInfo(int16_t group, int16_t method, int16_t type, QString& plateKind, QString& methodName,
                       QString& standardName, int16_t& flag) const override;
    QString GetTendonName(int16_t group, int16_t method, int16_t type, int16_t number) const override;
    int16_t GetTendonDrillDiameter(int16_t group, int16_t method, int16_t type, int16_t number) const override;
    QString GetReportValue(int16_t& index) const override;

    // ---- the design steps ----
    void PreCheck(const AncDesignRecord& record, int16_t& result) override;
    // The message of PreCheck without showing it (empty when the record can be designed).
    QString PreCheckMessage(const AncDesignRecord& record) const;
    void GetAutoChanged(int16_t& changed) const override { changed = autoChanged_; }
    void ResetAutoFlag(uint8_t value) override { autoChanged_ = value != 0 ? int16_t(-1) : int16_t(0); }
    void CheckAuto(AncDesignRecord& record, int16_t& result) override;
    void GetCalcCount(int16_t& count) const override;
    void GetTendonCostRow(int16_t group, int16_t method, int16_t type, QString& text1, QString& text2,
                          int16_t costValue, QString& text3, int16_t& value, int16_t& flag) const override;

    // ---- the single calculation ----
    // The run the engine drives: its own, unless another was set.
    SingleRun& Run() override;
    const SingleRun& Run() const override;
    void SetRun(SingleRun* run) { run_ = run; }
    int16_t State() const override;
    void setState(int16_t value) override;
    int16_t RunIndexA() const override;
    void setRunIndexA(int16_t value) override;
    int16_t RunIndexB() const override;
    void setRunIndexB(int16_t value) override;
    uint8_t DodomeResultReady() const override;
    int16_t MaintenanceFlag() const override;
    void setMaintenanceFlag(int16_t value) override;
    void SetRunFlag(int16_t flag) override { runFlag_ = flag != 0 ? int16_t(-1) : int16_t(0); }
    int16_t RunFlag() const { return runFlag_; }
    const CalcOptionValues& CalcOptions() const override { return calcOptions_; }
    void SetCalcOptions(const CalcOptionValues& values) override { calcOptions_ = values; }
    void ResetForNewDesign() override;
    void Calculate(AncDesignRecord& input, int16_t& checkArg2, int16_t& checkArg1, CheckSet& checks,
                   Pavek16::HanReportInfo* report, AncTendonResult& work) override;

    // ---- the engine's screens ----
    int16_t SettingsDialog(const AncDesignRecord& record, int16_t& checkArg2, int16_t& checkArg1, CheckSet& checks,
                           AncTendonResult& work, int32_t left, int32_t top, int32_t height, int32_t width,
                           int16_t& anchorageMethod, int16_t& anchorScreenValueA, int16_t& anchorScreenValueB, int16_t& modified,
                           AncDesignRecord& out) override;
    void SettingsState(uint8_t& state) const override { state = settingsState_; }
    int16_t TendonStandardDialog(int16_t index) override;
    int16_t DrillDiameterDialog(int16_t index) override;
    int16_t AllowableDialog(int16_t index) override;
    int16_t LimitDialog(int16_t index) override;
    int16_t SearchTableDialog() override;
    // The anchor design report goes up through the engine's screens (EngineScreens::anchorReport);
    // without screens or their report output it is refused in a message.
    void PrintAnchorReport(const AncDesignRecord& record, int16_t spec, const std::vector<double>& lengths,
                           int16_t output) override;

    // ---- a program that drives this one ----
    void SetDdeServerFlag(const int16_t& flag) override { ddeServer_ = flag; }
    int16_t DdeServerFlag() const { return ddeServer_; }
    void SetDdeReply(const QString& text) override { ddeReply_ = text; }
    QString GetDdeReply() const override { return ddeReply_; }
    void CheckCostRequest(CostRequestRecord& request, int16_t& flagA, int16_t& value, int16_t& flagB) override;
    void MakeCostTendonRecord(int16_t flagA, int16_t value, int16_t flagB, const CostRequestRecord& request,
                              AncTendonResult& record) override;

private:
    // Values of the case, in SI.
    struct CaseValues {
        int16_t rows = 0;
        float spacing = 0;
        float alpha = 0;
        float vertical = 0;
        double theta = 0;       // unset: the double sentinel
        double td = 0;          // kN
        double f = 0;           // effect factor; 0 when not used
        double fs = 1;          // applied to la
        double friction = 0;    // τ (or τa), N/mm²
        double drillFixed = 0;  // mm, 0 = the tendon's registered diameter
        uint8_t rank = 0;
        uint8_t designKind = 0;
        uint8_t effect = 0;     // bit 0 pull-restraint, bit 1 tightening
        uint8_t restraint = 0;
        double cu = 0, cy = 0;
    };
    // Design of one registered specification: plain values, no allocation.
    struct EntryOutcome {
        int16_t group = 0, method = 0, type = 0;
        const TendonSeries* series = nullptr;
        const TendonRow* tendon = nullptr;
        double ta = 0;        // kN
        double tauBond = 0;   // N/mm², 0 = not checked
        double drill = 0;     // mm
        double la = 0, lsa = 0, bondLength = 0; // m
        int16_t status = 0;   // 0, 5 or 6
        bool overLimit = false;
        int16_t maintenance[2] = {-1, -1}; // inspection interval, lift-off share of the entry
    };

    // Td of the case, or a case status (1 or 2) when it cannot be designed, with its reason.
    int16_t designCase(const AncDesignRecord& in, CaseValues& c, QString& reason) const;
    // Td computed from the required force of the record (Td not given).
    int16_t designForce(const AncDesignRecord& in, CaseValues& c, QString& reason) const;
    void designEntry(const AncDesignRecord& in, int index, EntryOutcome& out) const;

    // The series and tendon of a cost request (null when the master has none).
    const TendonSeries* requestSeries(const CostRequestRecord& request, const TendonRow** tendon) const;
    // The run designs with this engine from now on.
    void attachRun();
    // The product name of a result: the method's name, with the standard's after a full-width
    // space when it has one; kept per series so that the results of a search make it once.
    const QString& productName(const TendonSeries& series) const;

    std::shared_ptr<const TendonMaster> master_;
    AncLimits limits_;
    AncLimits storedLimits_; // the limits as "AncLimits.ini" held them when read or last written
    AllowableValues allowable_;
    SingleRun* run_ = nullptr;
    std::shared_ptr<AncCalcRunDesigner> runDesigner_;
    int16_t fontFlags_[3] = {0, 0, 0};
    int16_t pageNo_ = 0;
    int16_t autoChanged_ = 0;
    int16_t runFlag_ = 0;
    // The engine's own run (unless SetRun handed another).
    std::unique_ptr<SingleRun> ownRun_;
    CalcOptionValues calcOptions_;
    uint8_t settingsState_ = 0;
    int16_t ddeServer_ = 0;
    QString ddeReply_;
    QString appPath_;
    QString dataFolder_;
    QString dbFolder_;
    QString lastError_;
    int16_t unitSystem_ = 1;
    int16_t errorCode_ = 0;
    QString caseReason_;
    int16_t resultCount_ = 0;
    CaseValues case_;
    std::array<EntryOutcome, AncDesignRecord::kTendonEntries> outcomes_{};
    // Product names made by productName: the series (its address and the two names it was
    // made from, so that a series replaced at the same address is made again) and the name.
    // Filled by the const GetResults: the engine serves one caller at a time.
    struct ProductName {
        const TendonSeries* series = nullptr;
        QString methodName, standardName, name;
    };
    mutable std::vector<ProductName> productNames_;
};

} // namespace Ostrel16
