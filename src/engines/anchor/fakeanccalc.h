#pragma once
// A scripted anchor engine for tests of the program code (the search, the result window, the
// cost preparation): it records every call with the values that matter and returns what the
// test scripted, without any design of its own.
#include "engines/anchor/anccalc.h"

#include <deque>
#include <functional>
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
        // GetTendonInfo: the codes; ConvertUnits: mode; SetUnitFlag / setErrorCode: value.
        int16_t a = 0, b = 0, c = 0;
        float factor = 0;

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
