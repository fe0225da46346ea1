#pragma once
// The single anchor calculation of the anchor engine and its step-by-step run.
//
// A single calculation designs the registered tendon specifications of one design record
// (slope anchors, kind 0, or earth-retaining anchors, kind 1) and then hands control back to
// the program between its steps with a request in the run state:
//
//   State 0  price the record RunIndexA (a cost calculation), then call Calculate again
//   State 4  build the cost list of the record RunIndexA, then call Calculate again
//   State 3  hand the chosen design over to the quantity calculation
//   State 1  (earth-retaining run) open the settings screen again, which shows the results
//   State 2  idle: no run, or the run is over
//
// The program starts a run by writing State 2, then calls Calculate (slope anchors) or opens
// the settings screen (earth-retaining anchors, whose "計算" button starts the run). Each
// round of its request loop calls CalcRunner::Step, which takes the next request of the
// run: it sets RunIndexA to the record concerned and reports through GetStepResult whether
// the cost rows must be prepared again (the record changed). When every record is priced,
// the run shows its results (a presenter: the result screen of the engine, or the settings
// screen of the earth-retaining run) and the user accepts a design, cancels, asks for the
// cost list of one design or hands one over to the quantities.
//
// When a design is accepted or handed over, the run writes the interchange file
// "~AncMRes.tmp" into the program folder with the values of that design (see AncMResValues);
// a run that is cancelled or fails leaves no such file behind (a stale file of an earlier run
// is removed when a run starts).
//
// Termination: every Calculate, Step and settings action of a run counts as one engine call.
// The pricing requests of a run are finite (one per designed record, one per cost list), and
// a run that reaches maxCalls() engine calls ends at once with State 2, whatever the program
// or the user keep answering. A run therefore always ends.
#include "records/ancrecords.h"
#include "records/kekkarecord.h"
#include "records/designrecords.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Ostrel16 {

class CheckSet;
class IAncCalc;

// ---------------------------------------------------------------------------------------------
// The program's callback object (its one instance is handed to CalcRunner::SetAccessor). The
// engine calls it during Calculate and Step.
class IDataAccessor {
public:
    virtual ~IDataAccessor() = default;
    // Clears the drilling lengths of the anchor cost rows in use.
    virtual void ClearSakkouTyo() = 0;
    // Clears the free lengths of the run (through a run object of its own).
    virtual void ClearFreeLength() = 0;
};

// ---------------------------------------------------------------------------------------------
// One designed specification of a run, as the result screens and the interchange file take it.
struct RunDesignRow {
    QString specName;        // method and standard of the registered specification
    QString tendonName;      // the chosen tendon; empty when none fits
    int16_t status = 0;      // 0, or the result status (1, 2, 5, 6)
    float td = 0;            // design anchor force Td, kN per anchor
    float la = 0;            // decided bond length La, m (0: no tendon fits)
    float tdAllowable = 0;   // allowable tendon force Ta of the chosen tendon, kN
    int16_t drillDiameter = 0; // mm
    int16_t plateSide = 0;     // bearing-plate side length, mm
    int16_t steelCode = 0, methodCode = 0, standardCode = 0, tendonNumber = 0; // master codes
    bool usable() const { return status == 0 && la > 0; }
};

// What the run asks of the anchor design: design the record, then describe each designed
// specification (1 to count) and copy its per-tendon record into the caller's work record.
class IRunDesigner {
public:
    virtual ~IRunDesigner() = default;
    // Designs every registered specification of `input`. Returns the number of designed
    // records (0 when nothing could be designed; `failure` then says why, in Japanese).
    virtual int16_t design(AncDesignRecord& input, int16_t& checkArg2, int16_t& checkArg1, CheckSet* checks,
                           QString& failure) = 0;
    virtual RunDesignRow row(int16_t index) const = 0;
    // The per-tendon record `index` (1 to count) into `work` (a record of the same layout).
    virtual void copyRecord(int16_t index, rec::RecordImage& work) const = 0;
};

// The run's design through the engine's case design: the record is designed as one case (its
// spacing, rows, start inclination and slip-surface gradient), the results and per-tendon
// records of that case are kept for the run; the record copied into the work record is the
// engine's per-tendon record (GetAncRecords) of that design.
class AncCalcRunDesigner : public IRunDesigner {
public:
    explicit AncCalcRunDesigner(IAncCalc& calc) : calc_(&calc) {}
    int16_t design(AncDesignRecord& input, int16_t& checkArg2, int16_t& checkArg1, CheckSet* checks,
                   QString& failure) override;
    RunDesignRow row(int16_t index) const override;
    void copyRecord(int16_t index, rec::RecordImage& work) const override;

private:
    IAncCalc* calc_;
    std::vector<KekkaRecord> results_;
    std::vector<AncTendonResult> records_;
};

// ---------------------------------------------------------------------------------------------
// The values the interchange file holds, in file order.
struct AncMResValues {
    int16_t rows = 0;             // 1  number of anchor rows m
    float spacing = 0;            // 2  horizontal spacing a, m
    bool verticalGiven = false;   // 3  the vertical spacing is given
    float vertical = 0;           // 4  vertical spacing b, m (0 when not given)
    float alpha = 0;              // 5  anchor inclination α, degrees
    float td = 0;                 // 6  design anchor force Td, kN per anchor
    int16_t drillDiameter = 0;    // 7  drilling diameter, mm
    int16_t plateSide = 0;        // 8  bearing-plate side length, mm
    float tdHorizontal = 0;       // 9  Td · cos α, kN
    float tdVertical = 0;         // 10 Td · sin α, kN
    int16_t tendon[4] = {0, 0, 0, 0}; // 11-14 steel, method and standard codes and tendon number
};

// The values of one design: the record's conditions and the designed row.
AncMResValues interchangeValues(const AncDesignRecord& input, const RunDesignRow& row);
// The file text: the ten common values on the first line and the four codes on the second,
// separated by commas, numbers with a full stop, the Boolean as "True" or "False".
QByteArray interchangeText(const AncMResValues& v);
// The file's path: the program folder and "~AncMRes.tmp".
QString interchangeFilePath();
// Writes the file whole or not at all; false (with the reason) when it cannot be written.
bool writeInterchangeFile(const QString& path, const AncMResValues& v, QString* error = nullptr);

// ---------------------------------------------------------------------------------------------
// The user's answer on a result screen.
struct RunChoice {
    enum Kind { Accept, Cancel, QuantityHandOver, CostList, Recalculate };
    Kind kind = Cancel;
    int16_t index = 0; // the design concerned (1 to count)
};

class SingleRun;

// Shows the results of a run and returns the user's choice (the engine's result screen).
class IRunPresenter {
public:
    virtual ~IRunPresenter() = default;
    virtual RunChoice choose(const SingleRun& run) = 0;
    // Shows the cost list of design `index` that the cost engine has just built.
    virtual void showCostList(const SingleRun& run, int16_t index) = 0;
};

// The result screen that every run without a presenter of its own uses (installed with the
// engine's screens; null: none).
void setDefaultRunPresenter(std::shared_ptr<IRunPresenter> presenter);
const std::shared_ptr<IRunPresenter>& defaultRunPresenter();

// ---------------------------------------------------------------------------------------------
// The run of an engine (each AncCalc owns one and answers State, RunIndexA, RunIndexB,
// DodomeResultReady and Calculate through it).
class SingleRun {
public:
    SingleRun();
    ~SingleRun();
    SingleRun(const SingleRun&) = delete;
    SingleRun& operator=(const SingleRun&) = delete;

    // A new design: whatever run was going on ends, and the run's properties and the
    // designs, prices and free lengths of the last run are gone. The designer, the presenter,
    // the program's callback object, the interchange path and an interchange file written
    // for another program stay.
    void Reset();

    static constexpr int16_t kStatePrice = 0;
    static constexpr int16_t kStateSettings = 1;
    static constexpr int16_t kStateIdle = 2;
    static constexpr int16_t kStateHandOver = 3;
    static constexpr int16_t kStateCostList = 4;

    void setDesigner(std::shared_ptr<IRunDesigner> designer) { designer_ = std::move(designer); }
    void setPresenter(std::shared_ptr<IRunPresenter> presenter) { presenter_ = std::move(presenter); }
    // The presenter of this run, else the default one.
    IRunPresenter* presenter() const { return presenter_ ? presenter_.get() : defaultRunPresenter().get(); }
    IRunDesigner* designer() const { return designer_.get(); }
    // Where the interchange file is written (default: interchangeFilePath()).
    void setInterchangePath(const QString& path) { interchangePath_ = path; }
    QString interchangePath() const;

    // Engine calls allowed in one run before it is ended.
    int32_t maxCalls() const { return maxCalls_; }
    void setMaxCalls(int32_t n) { maxCalls_ = n > 0 ? n : 1; }

    // ---- the properties the program reads and writes ----
    int16_t State() const { return state_; }
    // The program writes 2 before and after a run: that ends whatever run was going on.
    void setState(int16_t v);
    int16_t RunIndexA() const { return runIndexA_; }
    void setRunIndexA(int16_t v) { runIndexA_ = v; }
    int16_t RunIndexB() const { return runIndexB_; }
    void setRunIndexB(int16_t v) { runIndexB_ = v; }
    // 1 when the last settings screen of an earth-retaining run filled the work record.
    uint8_t DodomeResultReady() const { return dodomeReady_; }
    // The maintenance-cost flag of the cost settings (-1 on); kept for the screens.
    int16_t MaintenanceFlag() const { return maintenanceFlag_; }
    void setMaintenanceFlag(int16_t v) { maintenanceFlag_ = v; }

    // The design the program would have offered first: the usable design whose tendon these
    // codes name (steel, method and standard codes, tendon number; RunDesignRow). Given before a
    // run starts, it is taken by the run that starts next, which chooses that design in place of
    // the first usable one when it has it; without it, or when no usable design has that tendon,
    // the first usable design is chosen. A new design forgets it.
    void setPreferredTendon(std::optional<std::array<int16_t, 4>> codes) { preferred_ = codes; }
    const std::optional<std::array<int16_t, 4>>& preferredTendon() const { return preferred_; }

    // The calculation: starts a run (State 2), or goes on with one after the program has
    // served its request. `work` receives the per-tendon record of the chosen design.
    void Calculate(AncDesignRecord& input, int16_t& checkArg2, int16_t& checkArg1, CheckSet* checks,
                   rec::RecordImage& work);

    // ---- the run object's side (CalcRunner) ----
    void setAccessor(IDataAccessor* accessor) { accessor_ = accessor; }
    IDataAccessor* accessor() const { return accessor_; }
    void setOwner(quintptr owner) { owner_ = owner; }
    quintptr owner() const { return owner_; }
    void step();
    int16_t stepResult() const { return stepResult_; }
    void clearFreeLength();

    // ---- the settings screen of an earth-retaining run ----
    // The screen opens (DodomeResultReady back to 0 unless a run shows its results).
    void beginSettings();
    // "計算": designs the record; true when a run started (State 0).
    bool settingsCalculate(AncDesignRecord& input, int16_t& checkArg2, int16_t& checkArg1, CheckSet* checks,
                           rec::RecordImage& work);
    // The screen closes with a choice on the designs of the running run ("OK" = Accept,
    // "キャンセル" = Cancel, "数量計算" = QuantityHandOver, "内訳" = CostList). Without a
    // run, every choice leaves State 2.
    void settingsChoice(const RunChoice& choice, rec::RecordImage& work);

    // ---- what the screens show ----
    bool running() const { return phase_ != Phase::Idle; }
    bool aborted() const { return aborted_; }
    bool hasResults() const { return !rows_.empty(); }
    int16_t count() const { return static_cast<int16_t>(rows_.size()); }
    const RunDesignRow& row(int16_t index) const; // 1 to count
    // The cost of a design as the cost engine reported it (-9999999 and -1 when not priced).
    int32_t cost(int16_t index) const;
    float days(int16_t index) const;
    const std::vector<QStringList>& costList(int16_t index) const;
    // Why the design's cost could not be computed, in the user's words ("" when it was, or
    // when nobody said).
    QString costReason(int16_t index) const;
    int16_t chosen() const { return chosen_; }
    const AncDesignRecord& input() const { return input_; }
    // Free lengths of the rows of the run (m); ClearFreeLength sets them to 0.
    const std::vector<float>& freeLengths() const { return freeLengths_; }
    // Engine calls of the current run.
    int32_t calls() const { return calls_; }

    // ---- the cost engine reports its results here ----
    void postCost(int16_t index, int32_t yen, float days);
    void postCostList(int16_t index, std::vector<QStringList> rows);
    // The cost of the design whose request the program is serving (taken by a price request
    // only), and the cost list of a cost-list request. Outside such a request nothing is
    // taken: false.
    bool postCurrentCost(int32_t yen, float days);
    bool postCurrentCostList(std::vector<QStringList> rows);
    // Why the cost of the design whose price is being served cannot be computed; the
    // program may also say it for a design of the run by its index.
    bool postCurrentCostReason(const QString& reason);
    void setCostReason(int16_t index, const QString& reason);
    // What the prices of the run are of, in the user's words (the drilling method and how many
    // anchors), given by the program before it starts the run; the result screens and the
    // cost lists show it. A new design forgets it.
    void setPriceBasis(const QString& text) { priceBasis_ = text; }
    const QString& priceBasis() const { return priceBasis_; }
    // The design whose price (list = false) or cost list (true) is being asked for; 0 when
    // no such request is being served.
    int16_t servedRequest(bool list) const;

private:
    enum class Phase { Idle, Pricing, Presenting, HandOver, Listing };
    struct Job {
        bool list = false;
        int16_t index = 0;
    };
    struct Priced {
        int32_t yen = -9999999;
        float days = -1;
        std::vector<QStringList> list;
        QString reason;
    };

    bool countCall();
    void abortRun(const QString& reason);
    void endRun();
    bool startRun(AncDesignRecord& input, int16_t& checkArg2, int16_t& checkArg1, CheckSet* checks,
                  rec::RecordImage& work);
    void afterRequest(rec::RecordImage& work);
    void present(rec::RecordImage& work);
    void apply(const RunChoice& choice, rec::RecordImage& work);
    bool choose(int16_t index, rec::RecordImage& work);
    bool writeChosen();
    void removeInterchange();
    int16_t firstUsable() const;
    // The usable design of the preferred tendon, else the first usable one (0: none).
    int16_t offeredFirst(const std::optional<std::array<int16_t, 4>>& preferred) const;
    bool validIndex(int16_t index) const { return index >= 1 && index <= count(); }
    bool safeCall(const std::function<void()>& fn);

    std::shared_ptr<IRunDesigner> designer_;
    std::shared_ptr<IRunPresenter> presenter_;
    IDataAccessor* accessor_ = nullptr;
    quintptr owner_ = 0;
    QString interchangePath_;
    int32_t maxCalls_ = 10000;

    int16_t state_ = kStateIdle;
    int16_t runIndexA_ = 0;
    int16_t runIndexB_ = 0;
    uint8_t dodomeReady_ = 0;
    int16_t maintenanceFlag_ = 0;

    Phase phase_ = Phase::Idle;
    bool retaining_ = false;
    bool aborted_ = false;
    bool wroteFile_ = false;
    int32_t calls_ = 0;
    int16_t stepResult_ = 0;
    int16_t lastStepIndex_ = 0;
    int16_t stepCounter_ = 0;
    int16_t chosen_ = 0;
    std::deque<Job> jobs_;
    Job current_;
    bool hasCurrent_ = false;
    std::vector<RunDesignRow> rows_;
    std::vector<Priced> priced_;
    std::vector<float> freeLengths_;
    AncDesignRecord input_;
    std::optional<std::array<int16_t, 4>> preferred_;
    QString priceBasis_;
};

// ---------------------------------------------------------------------------------------------
// The run object that the program creates for a calculation: it reaches its engine's run.
class CalcRunner {
public:
    explicit CalcRunner(SingleRun& run) : run_(&run) {}

    void SetAccessor(IDataAccessor* accessor) { run_->setAccessor(accessor); }
    // The window the engine's screens of the run belong to.
    void SetOwner(quintptr owner) { run_->setOwner(owner); }
    void ClearFreeLength() { run_->clearFreeLength(); }
    void Step() { run_->step(); }
    void GetStepResult(int16_t& result) const { result = run_->stepResult(); }

private:
    SingleRun* run_;
};

} // namespace Ostrel16
