#pragma once
// The anchor design engine: designs every registered tendon specification of a design record
// for one case of the automatic design (pattern a, m, α with the slip-surface angle θ), and
// keeps the results of the last case for the search, the cost preparation and the reports.
//
// IAncCalc is what the program calls; AncCalc computes (docs/engineering.md, "Anchor
// design"), FakeAncCalc (fakeanccalc.h) returns what a test scripts.
#include "engines/anchor/ancrecords.h"
#include "engines/anchor/checkset.h"
#include "engines/anchor/kekkarecord.h"
#include "engines/anchor/tendonmaster.h"
#include "shell/designrecords.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Ostrel16 {

class IAncCalc {
public:
    virtual ~IAncCalc() = default;

    // The limits of the anchor design (a copy of the engine's record).
    virtual void GetLimits(AncLimits& limits) const = 0;

    // Status code of the case being computed (KekkaStatus): the caller sets 0 before every
    // case and specification, the layout writes 3, 4 or 7, CalculateCase 1, 2, 5 or 6 (only
    // while it is 0).
    virtual int16_t ErrorCode() const = 0;
    virtual void setErrorCode(int16_t value) = 0;

    // Designs every registered tendon specification of `input` for the case written into it.
    // The check arguments (the second one first, as the callers hand them) and the check
    // settings are the caller's report options; the design does not depend on them.
    virtual void CalculateCase(AncDesignRecord& input, int16_t& checkArg2, int16_t& checkArg1, CheckSet& checks) = 0;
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

    // Every byte of the record to the defaults of a new design.
    virtual void ResetRecord(AncDesignRecord& record) = 0;
    // `result` := `record` with its gravitational-unit values converted to SI by `factor`
    // (kN per tf, e.g. 9.80665) when `mode` is 0; another mode copies the record unchanged.
    virtual void ConvertUnits(const AncDesignRecord& record, float factor, int16_t mode, AncDesignRecord& result) = 0;
    // Unit system of the design data: 0 gravitational units, any other value SI.
    virtual void SetUnitFlag(int16_t unitSystem) = 0;
};

// Calculation options of the designs that follow (library-wide, as every option object of
// the library shares them): the hole type and the pour count that the per-tendon records
// hand on to the cost run.
class CalcOption {
public:
    void SetRsiHoleType(int16_t value);
    void SetRsiPourCount(int16_t value);
    static int16_t RsiHoleType();
    static int16_t RsiPourCount();
};

class AncCalc : public IAncCalc {
public:
    AncCalc();
    ~AncCalc() override;

    // ---- master data and folders ----
    // Program folder (with its closing separator); the limits kept there are read.
    void SetAppPath(const QString& path);
    // Data folder and the master-database folder below it (separators "\" or "/").
    void SetDataFolder(const QString& path);
    void SetDBFolder(const QString& path);
    // Reads the master databases of DataFolder + DBFolder once. `ok` -1 when they were read,
    // 0 when not (LastError() tells why; the master in use is kept).
    void LoadMasterDB(int16_t& ok);
    const QString& LastError() const { return lastError_; }
    // A master filled elsewhere (tests, tools).
    void SetMaster(std::shared_ptr<const TendonMaster> master);
    const TendonMaster* Master() const { return master_.get(); }

    // ---- limits ----
    void GetLimits(AncLimits& limits) const override;
    const AncLimits& Limits() const { return limits_; }
    void SetLimits(const AncLimits& limits);
    // Writes the limits into the program folder's "AncLimits.ini"; false when it cannot.
    bool SaveLimits() const;

    // ---- the case design ----
    int16_t ErrorCode() const override { return errorCode_; }
    void setErrorCode(int16_t value) override { errorCode_ = value; }
    void CalculateCase(AncDesignRecord& input, int16_t& checkArg2, int16_t& checkArg1, CheckSet& checks) override;
    int16_t ResultCount() const override { return resultCount_; }
    void GetResults(std::vector<KekkaRecord>& results) const override;
    void GetAncRecords(std::vector<AncTendonResult>& records) const override;
    void EndCaseRun() override;

    bool GetTendonInfo(int16_t group, int16_t method, int16_t type, QString& plateKind, QString& methodName,
                       QString& standardName, int16_t& flag) const override;

    void ResetRecord(AncDesignRecord& record) override;
    void ConvertUnits(const AncDesignRecord& record, float factor, int16_t mode, AncDesignRecord& result) override;
    void SetUnitFlag(int16_t unitSystem) override { unitSystem_ = unitSystem; }
    int16_t UnitFlag() const { return unitSystem_; }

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

    // Td of the case, or a case status (1 or 2) when it cannot be designed.
    int16_t designCase(const AncDesignRecord& in, CaseValues& c) const;
    void designEntry(const AncDesignRecord& in, int index, EntryOutcome& out) const;

    std::shared_ptr<const TendonMaster> master_;
    AncLimits limits_;
    QString appPath_;
    QString dataFolder_;
    QString dbFolder_;
    QString lastError_;
    int16_t unitSystem_ = 1;
    int16_t errorCode_ = 0;
    int16_t resultCount_ = 0;
    CaseValues case_;
    std::array<EntryOutcome, AncDesignRecord::kTendonEntries> outcomes_{};
};

} // namespace Ostrel16
