#pragma once
// A scripted anchor engine for tests of the program code (the search, the result window, the
// cost preparation): it records every call with the values that matter and returns what the
// test scripted, without any design of its own.
#include "engines/anchor/anccalc.h"
#include "engines/anchor/calcrunner.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Ostrel16 {

class FakeAncCalc : public IAncCalc {
public:
    // One answer of CalculateCase.
    struct CaseScript {
        // Written into ErrorCode when it is 0 at the call (0 writes nothing).
        int16_t errorCode = 0;
        // Returned by GetResults; their number is the ResultCount of the case.
        std::vector<KekkaRecord> results;
        // Returned by GetAncRecords at entries 1 to n (may be shorter than results; missing
        // ones are cleared).
        std::vector<AncTendonResult> ancRecords;
    };

    // A call as the fake saw it.
    struct Call {
        std::string name;
        // CalculateCase: a copy of the record as it was handed over, and the check arguments.
        std::shared_ptr<AncDesignRecord> record;
        int16_t checkArg2 = 0;
        int16_t checkArg1 = 0;
        // ErrorCode at the moment of the call.
        int16_t errorCodeBefore = 0;
        // GetTendonInfo, GetTendonCostRow: the codes; ConvertUnits: mode; the setters, the
        // screens and the other operations of one 16-bit argument: that value (a screen's
        // window rectangle in a, b, c and `factor` = width).
        int16_t a = 0, b = 0, c = 0;
        float factor = 0;
        QString text; // the folder, path or text of the call

        static Call named(std::string n)
        {
            Call c;
            c.name = std::move(n);
            return c;
        }
    };

    // Queues the answer of the next CalculateCase. When the queue is empty a case returns
    // no results and leaves ErrorCode alone.
    void scriptCase(CaseScript script) { cases_.push_back(std::move(script)); }
    // A specification that GetTendonInfo knows.
    void scriptTendon(int16_t group, int16_t method, int16_t type, QString plateKind, QString methodName,
                      QString standardName);
    // Runs inside CalculateCase before the script is taken (to check or change the record).
    std::function<void(AncDesignRecord&)> onCalculate;

    AncLimits limits;          // returned by GetLimits
    mutable std::vector<Call> calls; // every call in order, the const ones included
    int count(const std::string& name) const;

    // ---- answers of the other operations (a test sets them) ----
    int16_t masterLoaded = -1;                       // LoadMasterDB, Init
    QString dbVersion = QStringLiteral("11.02");     // GetDBVersion
    bool recordValid = true;                         // IsRecordValid
    int16_t preCheck = 0;                            // PreCheck
    int16_t autoChanged = 0;                         // GetAutoChanged; ResetAutoFlag writes it
    int16_t checkAuto = 0;                           // CheckAuto
    int16_t calcCount = 0;                           // GetCalcCount
    QString reportValue;                             // GetReportValue
    int16_t costRowFlag = -1;                        // GetTendonCostRow: flag, value and texts
    int16_t costRowValue = 0;
    QString costRowTexts[3];
    // The run: properties as the test and the code under test leave them.
    int16_t state = 2, runIndexA = 0, runIndexB = 0, maintenanceFlag = 0, runFlag = 0;
    uint8_t dodomeReady = 0;
    // Runs inside Calculate (to play the engine's run: set `state`, fill `work` …).
    std::function<void(FakeAncCalc&, AncDesignRecord&, AncTendonResult&)> onRunCalculate;
    // Settings screen: `onSettings` plays the user (it may change `out`, `modified`,
    // `anchorageMethod`); the screen answers `settingsAnswer` and leaves `settingsState`.
    std::function<void(const AncDesignRecord& record, AncDesignRecord& out, int16_t& modified,
                       int16_t& anchorageMethod)>
        onSettings;
    int16_t settingsAnswer = 0;
    uint8_t settingsState = 0;
    // The table screens answer `screenAnswer`; the tendon standard screen leaves `ddeReply`
    // to `tendonReply` when it is not empty.
    int16_t screenAnswer = 0;
    QString tendonReply;
    QString ddeReply;
    int16_t ddeServer = 0;
    // Cost requests.
    int16_t flagA = 0, requestValue = 0, flagB = 0;
    AncTendonResult costRecord;

    void SetAppPath(const QString& path) override;
    void SetDataFolder(const QString& path) override;
    void SetDBFolder(const QString& path) override;
    void LoadMasterDB(int16_t& ok) override;
    QString LastError() const override { return {}; }
    QString GetDBVersion(const QString& path) const override;
    void Init(int16_t& ready) override;
    void SetFontFlags(int16_t mtExtra, int16_t times, int16_t third) override;
    void SetPageNo(int16_t pageNo) override;
    bool IsRecordValid(const AncDesignRecord& record) const override;
    QString GetReportValue(int16_t& index) const override;
    void PreCheck(const AncDesignRecord& record, int16_t& result) override;
    void GetAutoChanged(int16_t& changed) const override;
    void ResetAutoFlag(uint8_t value) override;
    void CheckAuto(AncDesignRecord& record, int16_t& result) override;
    void GetCalcCount(int16_t& count) const override;
    void GetTendonCostRow(int16_t group, int16_t method, int16_t type, QString& text1, QString& text2,
                          int16_t costValue, QString& text3, int16_t& value, int16_t& flag) const override;
    int16_t State() const override { return state; }
    void setState(int16_t value) override;
    int16_t RunIndexA() const override { return runIndexA; }
    void setRunIndexA(int16_t value) override;
    int16_t RunIndexB() const override { return runIndexB; }
    void setRunIndexB(int16_t value) override;
    uint8_t DodomeResultReady() const override { return dodomeReady; }
    int16_t MaintenanceFlag() const override { return maintenanceFlag; }
    void setMaintenanceFlag(int16_t value) override;
    void SetRunFlag(int16_t flag) override;
    // Kept as the engine keeps them, and not recorded as calls (every reset reaches them).
    const CalcOptionValues& CalcOptions() const override { return calcOptions; }
    void SetCalcOptions(const CalcOptionValues& values) override { calcOptions = values; }
    SingleRun& Run() override { return *run; }
    const SingleRun& Run() const override { return *run; }
    void ResetForNewDesign() override
    {
        calcOptions = {};
        run->Reset();
        ++newDesignResets;
    }
    CalcOptionValues calcOptions;
    std::shared_ptr<SingleRun> run = std::make_shared<SingleRun>();
    int newDesignResets = 0;
    void Calculate(AncDesignRecord& input, int16_t& checkArg2, int16_t& checkArg1, CheckSet& checks,
                   Pavek16::HanReportInfo* report, AncTendonResult& work) override;
    int16_t SettingsDialog(const AncDesignRecord& record, int16_t& checkArg2, int16_t& checkArg1, CheckSet& checks,
                           AncTendonResult& work, int32_t left, int32_t top, int32_t height, int32_t width,
                           int16_t& anchorageMethod, int16_t& anchorScreenValueA, int16_t& anchorScreenValueB, int16_t& modified,
                           AncDesignRecord& out) override;
    void SettingsState(uint8_t& value) const override;
    int16_t TendonStandardDialog(int16_t index) override;
    int16_t DrillDiameterDialog(int16_t index) override;
    int16_t AllowableDialog(int16_t index) override;
    int16_t LimitDialog(int16_t index) override;
    int16_t SearchTableDialog() override;
    void PrintAnchorReport(const AncDesignRecord& record, int16_t spec, const std::vector<double>& lengths,
                           int16_t output) override;
    void SetDdeServerFlag(const int16_t& flag) override;
    void SetDdeReply(const QString& text) override;
    QString GetDdeReply() const override;
    void CheckCostRequest(CostRequestRecord& request, int16_t& a, int16_t& value, int16_t& b) override;
    void MakeCostTendonRecord(int16_t a, int16_t value, int16_t b, const CostRequestRecord& request,
                              AncTendonResult& record) override;

    void GetLimits(AncLimits& out) const override;
    int16_t ErrorCode() const override { return errorCode_; }
    void setErrorCode(int16_t value) override;
    void CalculateCase(AncDesignRecord& input, int16_t& checkArg2, int16_t& checkArg1, CheckSet& checks) override;
    int16_t ResultCount() const override { return static_cast<int16_t>(current_.results.size()); }
    void GetResults(std::vector<KekkaRecord>& results) const override;
    void GetAncRecords(std::vector<AncTendonResult>& records) const override;
    void EndCaseRun() override;
    bool GetTendonInfo(int16_t group, int16_t method, int16_t type, QString& plateKind, QString& methodName,
                       QString& standardName, int16_t& flag) const override;
    // The name `tendonNames` gives the four codes, joined by commas ("1,10,1,3"); empty when none.
    QString GetTendonName(int16_t group, int16_t method, int16_t type, int16_t number) const override
    {
        const auto it = tendonNames.find(QStringLiteral("%1,%2,%3,%4").arg(group).arg(method).arg(type).arg(number));
        return it == tendonNames.end() ? QString() : it->second;
    }
    std::map<QString, QString> tendonNames;
    // The diameter `tendonDrillDiameters` gives the four codes, joined by commas; 0 when none.
    int16_t GetTendonDrillDiameter(int16_t group, int16_t method, int16_t type, int16_t number) const override
    {
        const auto it =
            tendonDrillDiameters.find(QStringLiteral("%1,%2,%3,%4").arg(group).arg(method).arg(type).arg(number));
        return it == tendonDrillDiameters.end() ? int16_t(0) : it->second;
    }
    std::map<QString, int16_t> tendonDrillDiameters;
    void ResetRecord(AncDesignRecord& record) override;
    void ConvertUnits(const AncDesignRecord& record, float factor, int16_t mode, AncDesignRecord& result) override;
    void SetUnitFlag(int16_t unitSystem) override;
    int16_t UnitFlag() const { return unitSystem_; }

private:
    struct TendonInfo {
        int16_t group, method, type;
        QString plateKind, methodName, standardName;
    };
    void record(Call call) const { calls.push_back(std::move(call)); }

    std::deque<CaseScript> cases_;
    CaseScript current_;
    std::vector<TendonInfo> tendons_;
    int16_t errorCode_ = 0;
    int16_t unitSystem_ = 1;
};

} // namespace Ostrel16
