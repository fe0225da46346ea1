#include "engines/anchor/fakeanccalc.h"

#include "platform/vberror.h"
#include "platform/vbnum.h"

#include <algorithm>

namespace Ostrel16 {

void FakeAncCalc::scriptTendon(int16_t group, int16_t method, int16_t type, QString plateKind, QString methodName,
                               QString standardName)
{
    tendons_.push_back({group, method, type, std::move(plateKind), std::move(methodName), std::move(standardName)});
}

int FakeAncCalc::count(const std::string& name) const
{
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.name == name; }));
}

void FakeAncCalc::GetLimits(AncLimits& out) const
{
    record(Call::named("GetLimits"));
    out = limits;
}

void FakeAncCalc::setErrorCode(int16_t value)
{
    Call c = Call::named("setErrorCode");
    c.a = value;
    c.errorCodeBefore = errorCode_;
    record(std::move(c));
    errorCode_ = value;
}

void FakeAncCalc::CalculateCase(AncDesignRecord& input, int16_t& checkArg2, int16_t& checkArg1, CheckSet&)
{
    if (onCalculate)
        onCalculate(input);
    Call c = Call::named("CalculateCase");
    c.record = std::make_shared<AncDesignRecord>(input);
    c.checkArg2 = checkArg2;
    c.checkArg1 = checkArg1;
    c.errorCodeBefore = errorCode_;
    record(std::move(c));

    current_ = CaseScript{};
    if (!cases_.empty()) {
        current_ = std::move(cases_.front());
        cases_.pop_front();
    }
    if (current_.errorCode != 0 && errorCode_ == 0)
        errorCode_ = current_.errorCode;
}

void FakeAncCalc::GetResults(std::vector<KekkaRecord>& results) const
{
    record(Call::named("GetResults"));
    if (results.size() < current_.results.size())
        vb::raise(vb::ErrSubscript, QStringLiteral("FakeAncCalc.GetResults"));
    for (size_t i = 0; i < current_.results.size(); ++i)
        results[i] = current_.results[i];
}

void FakeAncCalc::GetAncRecords(std::vector<AncTendonResult>& records) const
{
    record(Call::named("GetAncRecords"));
    const size_t n = current_.results.size();
    if (records.size() < n + 1)
        vb::raise(vb::ErrSubscript, QStringLiteral("FakeAncCalc.GetAncRecords"));
    for (size_t i = 0; i < n; ++i) {
        if (i < current_.ancRecords.size())
            records[i + 1] = current_.ancRecords[i];
        else
            records[i + 1].clear();
    }
}

void FakeAncCalc::EndCaseRun()
{
    record(Call::named("EndCaseRun"));
}

bool FakeAncCalc::GetTendonInfo(int16_t group, int16_t method, int16_t type, QString& plateKind, QString& methodName,
                                QString& standardName, int16_t& flag) const
{
    Call c = Call::named("GetTendonInfo");
    c.a = group;
    c.b = method;
    c.c = type;
    record(std::move(c));
    for (const TendonInfo& t : tendons_) {
        if (t.group == group && t.method == method && t.type == type) {
            plateKind = t.plateKind;
            methodName = t.methodName;
            standardName = t.standardName;
            flag = vb::True;
            return true;
        }
    }
    flag = vb::False;
    return false;
}

void FakeAncCalc::ResetRecord(AncDesignRecord& r)
{
    record(Call::named("ResetRecord"));
    AncCalc().ResetRecord(r);
}

void FakeAncCalc::ConvertUnits(const AncDesignRecord& r, float factor, int16_t mode, AncDesignRecord& result)
{
    Call c = Call::named("ConvertUnits");
    c.a = mode;
    c.factor = factor;
    record(std::move(c));
    result = r;
}

void FakeAncCalc::SetUnitFlag(int16_t unitSystem)
{
    Call c = Call::named("SetUnitFlag");
    c.a = unitSystem;
    record(std::move(c));
    unitSystem_ = unitSystem;
}

} // namespace Ostrel16
