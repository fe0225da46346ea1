#pragma once
// The four buttons of the single anchor calculation window without the window
// (`frmAnchorCalc.cmdButton_Click`): "キャンセル", "OK", "計算" and "アンカー設定へ", with the run
// of "計算" through the anchor engine and its request loop, the program's callback object of
// the run (`DataAccessorForDLL`) and the copy of the engine's interchange values into the
// reaction-body design record (`SetHanResult`).
//
// The run, in order: the input check; the store of the inputs; State 2 with both run indexes
// 0; the run object (callback object, owner window, free lengths cleared) and the option
// object (mode 0); the reaction-body cost type of every anchor row; the drilling lengths of
// the cost rows cleared; the options applied; the maintenance flag; the first calculation.
// While the engine leaves State 0 (price record RunIndexA), 4 (its cost list) or 3 (hand
// over to the quantities) the program serves it: each pass steps the run, collects the
// records of the run, answers a price or a cost list, calculates again when the engine asked
// for a price or a list or once a hand-over was declined, and on a hand-over asks the
// soil-class dialog, which ends the run with the quantity conditions when confirmed. After
// the loop the interchange values are copied; the window closes with result 2 when they were
// read, and stays open otherwise.
//
// Errors: a run-time error raised by an engine during the run ends the run with a message;
// the engine is left idle (State 2), the run and option objects are released and the window
// stays open with its result unchanged. A missing or unreadable interchange file is reported
// and leaves the window open as well. A cost request for a record that the run did not fill
// is not served.
#include "design/anchorcalc.h"
#include "engines/anchor/calcrunner.h"
#include "model/ancmres.h"
#include "model/commands.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class Design;

namespace Ostrel16 {
class CalcOption;
}

namespace singlerun {

// The window's results.
namespace Result {
constexpr uint8_t Closed = 0;          // "キャンセル" or "OK"
constexpr uint8_t AnchorSettings = 1;  // "アンカー設定へ"
constexpr uint8_t Calculated = 2;
constexpr uint8_t QuantityMade = 3;
} // namespace Result

// The engine's run states as the program serves them.
namespace RunState {
constexpr int16_t Price = 0;
constexpr int16_t Idle = 2;
constexpr int16_t HandOver = 3;
constexpr int16_t CostList = 4;
} // namespace RunState

// The soil-class dialog of the quantity hand-over on the anchor cost rows: `count` is the
// number of rows; -1 confirmed, 0 cancelled.
using SoilClassDialog = std::function<commands::SoilDialogAnswer(int16_t& count)>;

// The program's callback object of the anchor engine's run, used through its one instance.
// It works on the design of the run that is going on (none outside a run: nothing).
class DataAccessorForDLL : public Ostrel16::IDataAccessor {
public:
    static DataAccessorForDLL& instance();

    // The drilling lengths of anchor cost rows 1 to GaisanMode +4 cleared.
    void ClearSakkouTyo() override;
    // The free lengths of the run cleared through a run object of its own.
    void ClearFreeLength() override;

    // The design the callbacks work on while its run lasts (null: none), and whether the
    // program runs as DDE server.
    void attach(Design* d, bool ddeServer);
    Design* design() const { return d_; }

private:
    DataAccessorForDLL() = default;
    Design* d_ = nullptr;
    bool ddeServer_ = false;
};

// What the window hands to its buttons.
struct RunContext {
    quintptr owner = 0;          // the window's handle: the engine's windows belong to it
    SoilClassDialog soilDialog;  // null: every hand-over is declined
    bool ddeServer = false;      // the program runs as DDE server (start mode 2)
};

// The interchange values of a design into the reaction-body design record, as "OK" takes them:
// the anchor of the body recorded (`RecordSingleDesignAnchor`), the body's geometry under the
// design's rows and spacings, its design force, drilling diameter and plate, and the report's
// heading from the design chosen in the last run.
void TakeChosenDesign(Design& d, const mdlMain::AncMResultValues& v);
// The reaction-body design record as TakeChosenDesign makes it from the values `v`: the design's
// record with the body's geometry under the design's rows and spacings, its design force,
// drilling diameter and plate.
HanDesignRecord BodyRecordOf(const Design& d, const mdlMain::AncMResultValues& v);

// The design chosen in the last slope-anchor run, as its interchange file would give it: the ten
// common values, the auxiliary record with the design's tendon in its slope-anchor group, and
// that tendon (steel, method and standard codes, tendon number). None when the run chose no
// usable design. The quantity hand-over ("数量計算") of the run writes no interchange file; once
// the engineer confirms its quantities, the reaction body follows the design through these.
struct ChosenDesign {
    mdlMain::AncMResultValues values;
    HanAuxRecord aux;
    std::array<int16_t, 4> tendon{};
};
std::optional<ChosenDesign> ChosenDesignOfLastRun(const Design& d);

// Whether the reaction body of the records was designed under a slope anchor other than design
// `c`: another tendon, where the road recorded the body's anchor another inclination or drilling
// diameter, or anything else the body is designed from that the design hands over (BodyRecordOf:
// the geometry of its rows and spacings, the design force, the drilling diameter, the plate).
// False while no body was designed under a slope anchor.
bool BodyHoldsAnotherAnchor(const Design& d, const ChosenDesign& c);

class AnchorCalcCommands {
public:
    AnchorCalcCommands(Design& d, anchorcalc::AnchorCalcInputs& inputs, RunContext context);
    ~AnchorCalcCommands();
    AnchorCalcCommands(const AnchorCalcCommands&) = delete;
    AnchorCalcCommands& operator=(const AnchorCalcCommands&) = delete;

    // The window opens: result 0 and the inputs loaded from the design's record.
    void Begin();
    // A button (0 "キャンセル", 1 "OK", 2 "計算", 3 "アンカー設定へ"); true when the window closes.
    bool cmdButton_Click(int16_t index);
    uint8_t result() const { return result_; }

    // The interchange values into the reaction-body design record: 0 when they were read and
    // copied, else the reader's nonzero result (nothing copied).
    uint8_t SetHanResult();
    // The values of the last read.
    const mdlMain::AncMResultValues& AncMResult() const { return ancMResult_; }
    // The window's handle, for the engine's windows of a run.
    void setOwner(quintptr owner) { context_.owner = owner; }
    // The interchange file read at the end of a run (default: the program folder's).
    void setInterchangePath(const QString& path) { interchangePath_ = path; }
    QString interchangePath() const;

    // The run and option objects exist only while "計算" runs.
    bool runObjectsAlive() const { return runner_ || option_; }
    // True once the engine asked for the quantity hand-over in the last run.
    bool handOverRequested() const { return handOver_; }

private:
    // The window's values into the design record.
    void storeInputs();
    // The window closes: an adoption of a case the record no longer holds is forgotten.
    void closing();
    bool calculate();
    void runEngine();
    void clearRows();
    void engineCalculate();
    void serveCostRequest(int16_t index, bool list);
    void release();
    void reportMissingResult(bool existed);

    Design& d_;
    anchorcalc::AnchorCalcInputs& inputs_;
    RunContext context_;
    uint8_t result_ = Result::Closed;
    bool handOver_ = false;
    bool handedOver_ = false;
    AncTendonResult work_;
    std::unique_ptr<Ostrel16::CalcRunner> runner_;
    std::unique_ptr<Ostrel16::CalcOption> option_;
    mdlMain::AncMResultValues ancMResult_;
    QString interchangePath_;
};

} // namespace singlerun
