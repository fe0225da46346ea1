/*
 * Plays the anchor engine from values a test sets: an operation logs a Call in `calls`, then
 * answers from a field, a script or a callback. CalculateCase moves the front script of the queue
 * into `current_`, and GetResults, GetAncRecords and ResultCount read that script until the next
 * CalculateCase, so results belong to the latest case. Setters log before they store. Calculate
 * and SettingsDialog have no behaviour of their own beyond the callbacks onRunCalculate and
 * onSettings.
 */
#include "fakes/fakeanccalc.h"

#include "platform/vbnum.h"
#include "platform/vbraise.h"

#include <algorithm>

namespace Ostrel16 {

// Entries are searched in the order they were added and the first match wins, so scripting the
// same three codes a second time does not replace the earlier answer.
void FakeAncCalc::scriptTendon(int16_t group, int16_t method, int16_t type, QString plateKind, QString methodName,
                               QString standardName)
{
    tendons_.push_back({group, method, type, std::move(plateKind), std::move(methodName), std::move(standardName)});
}

// Counts exact names over the whole log. Getters answered in the header, such as State and
// ResultCount, record nothing, so their count stays 0.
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
    // Read before the assignment below: with 3 stored and 0 passed in, the entry shows a = 0 and
    // errorCodeBefore = 3.
    c.errorCodeBefore = errorCode_;
    record(std::move(c));
    errorCode_ = value;
}

void FakeAncCalc::CalculateCase(AncDesignRecord& input, int16_t& checkArg2, int16_t& checkArg1, CheckSet&)
{
    // The callback runs ahead of the log and the queue. The logged copy therefore holds its
    // changes to the record, and a script it queues with scriptCase can still answer this same
    // case.
    if (onCalculate)
        onCalculate(input);
    Call c = Call::named("CalculateCase");
    c.record = std::make_shared<AncDesignRecord>(input);
    c.checkArg2 = checkArg2;
    c.checkArg1 = checkArg1;
    c.errorCodeBefore = errorCode_;
    record(std::move(c));

    // Cleared first, so that a case with an empty queue reports no results instead of those of the
    // case before.
    current_ = CaseScript{};
    if (!cases_.empty()) {
        current_ = std::move(cases_.front());
        cases_.pop_front();
    }
    // The first error stays: with ErrorCode 5 a scripted 7 is dropped. The caller has to set the
    // code back to 0 before a later script can show its own.
    if (current_.errorCode != 0 && errorCode_ == 0)
        errorCode_ = current_.errorCode;
}

void FakeAncCalc::GetResults(std::vector<KekkaRecord>& results) const
{
    record(Call::named("GetResults"));
    // The caller sizes the vector beforehand, from ResultCount. A longer one is accepted and its
    // surplus entries keep their contents; a shorter one raises the subscript error before
    // anything is copied.
    if (results.size() < current_.results.size())
        vb::raise(vb::ErrSubscript, QStringLiteral("FakeAncCalc.GetResults"));
    for (size_t i = 0; i < current_.results.size(); ++i)
        results[i] = current_.results[i];
}

void FakeAncCalc::GetAncRecords(std::vector<AncTendonResult>& records) const
{
    record(Call::named("GetAncRecords"));
    const size_t n = current_.results.size();
    // Records start at entry 1 and entry 0 is left alone, so 3 results need a vector of at least
    // 4. The number comes from `results`, not from `ancRecords`; surplus scripted records are
    // ignored.
    if (records.size() < n + 1)
        vb::raise(vb::ErrSubscript, QStringLiteral("FakeAncCalc.GetAncRecords"));
    for (size_t i = 0; i < n; ++i) {
        if (i < current_.ancRecords.size())
            records[i + 1] = current_.ancRecords[i];
        else
            records[i + 1].clear();
    }
}

// Only logs. `current_` is kept, so the results of the last case can still be read afterwards.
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
    // On a miss the three texts keep what the caller had in them; only the flag and the return
    // value tell.
    flag = vb::False;
    return false;
}

void FakeAncCalc::ResetRecord(AncDesignRecord& r)
{
    record(Call::named("ResetRecord"));
    // The one operation passed on to a real AncCalc, so the record gets the engine's own reset
    // values and not scripted ones.
    AncCalc().ResetRecord(r);
}

void FakeAncCalc::ConvertUnits(const AncDesignRecord& r, float factor, int16_t mode, AncDesignRecord& result)
{
    Call c = Call::named("ConvertUnits");
    c.a = mode;
    c.factor = factor;
    record(std::move(c));
    // Nothing is converted: whatever the factor, the result equals the input. A test checks the
    // factor and mode in the log.
    result = r;
}

void FakeAncCalc::SetUnitFlag(int16_t unitSystem)
{
    Call c = Call::named("SetUnitFlag");
    c.a = unitSystem;
    record(std::move(c));
    unitSystem_ = unitSystem;
}

// ---------------------------------------------------------------------------------------------

namespace {
// Arguments left out are logged as 0, so an entry alone does not tell a passed 0 from a missing
// one.
FakeAncCalc::Call withValue(const char* name, int16_t a, int16_t b = 0, int16_t c = 0)
{
    FakeAncCalc::Call call = FakeAncCalc::Call::named(name);
    call.a = a;
    call.b = b;
    call.c = c;
    return call;
}
FakeAncCalc::Call withText(const char* name, const QString& text)
{
    FakeAncCalc::Call call = FakeAncCalc::Call::named(name);
    call.text = text;
    return call;
}
} // namespace

void FakeAncCalc::SetAppPath(const QString& path) { record(withText("SetAppPath", path)); }
void FakeAncCalc::SetDataFolder(const QString& path) { record(withText("SetDataFolder", path)); }
void FakeAncCalc::SetDBFolder(const QString& path) { record(withText("SetDBFolder", path)); }

void FakeAncCalc::LoadMasterDB(int16_t& ok)
{
    record(Call::named("LoadMasterDB"));
    // Init answers from the same field, so the two agree unless the test changes it between the
    // calls.
    ok = masterLoaded;
}

QString FakeAncCalc::GetDBVersion(const QString& path) const
{
    record(withText("GetDBVersion", path));
    return dbVersion;
}

void FakeAncCalc::Init(int16_t& ready)
{
    record(Call::named("Init"));
    ready = masterLoaded;
}

void FakeAncCalc::SetFontFlags(int16_t mtExtra, int16_t times, int16_t third)
{
    record(withValue("SetFontFlags", mtExtra, times, third));
}

void FakeAncCalc::SetPageNo(int16_t pageNo) { record(withValue("SetPageNo", pageNo)); }

bool FakeAncCalc::IsRecordValid(const AncDesignRecord& r) const
{
    Call c = Call::named("IsRecordValid");
    c.record = std::make_shared<AncDesignRecord>(r);
    record(std::move(c));
    return recordValid;
}

QString FakeAncCalc::GetReportValue(int16_t& index) const
{
    record(withValue("GetReportValue", index));
    return reportValue;
}

void FakeAncCalc::PreCheck(const AncDesignRecord& r, int16_t& result)
{
    Call c = Call::named("PreCheck");
    c.record = std::make_shared<AncDesignRecord>(r);
    record(std::move(c));
    result = preCheck;
}

void FakeAncCalc::GetAutoChanged(int16_t& changed) const
{
    record(Call::named("GetAutoChanged"));
    changed = autoChanged;
}

void FakeAncCalc::ResetAutoFlag(uint8_t value)
{
    record(withValue("ResetAutoFlag", value));
    // Any value but 0 is stored as -1, the True of VB: 1 becomes -1. GetAutoChanged returns it
    // from then on.
    autoChanged = value != 0 ? int16_t(-1) : int16_t(0);
}

void FakeAncCalc::CheckAuto(AncDesignRecord& r, int16_t& result)
{
    Call c = Call::named("CheckAuto");
    c.record = std::make_shared<AncDesignRecord>(r);
    record(std::move(c));
    result = checkAuto;
}

void FakeAncCalc::GetCalcCount(int16_t& count) const
{
    record(Call::named("GetCalcCount"));
    count = calcCount;
}

void FakeAncCalc::GetTendonCostRow(int16_t group, int16_t method, int16_t type, QString& text1, QString& text2,
                                   int16_t costValue, QString& text3, int16_t& value, int16_t& flag) const
{
    Call c = withValue("GetTendonCostRow", group, method, type);
    // The three codes fill a, b and c, so the cost value goes into `factor`; a float holds every
    // 16-bit integer exactly.
    c.factor = costValue;
    record(std::move(c));
    flag = costRowFlag;
    // With flag 0 the texts and the value of the caller stay untouched.
    if (flag == 0)
        return;
    text1 = costRowTexts[0];
    text2 = costRowTexts[1];
    text3 = costRowTexts[2];
    value = costRowValue;
}

// `state` is public too: a test or onRunCalculate may write it directly, and that leaves no entry
// in the log.
void FakeAncCalc::setState(int16_t value)
{
    record(withValue("setState", value));
    state = value;
}

void FakeAncCalc::setRunIndexA(int16_t value)
{
    record(withValue("setRunIndexA", value));
    runIndexA = value;
}

void FakeAncCalc::setRunIndexB(int16_t value)
{
    record(withValue("setRunIndexB", value));
    runIndexB = value;
}

void FakeAncCalc::setMaintenanceFlag(int16_t value)
{
    record(withValue("setMaintenanceFlag", value));
    maintenanceFlag = value;
}

void FakeAncCalc::SetRunFlag(int16_t flag)
{
    record(withValue("SetRunFlag", flag));
    runFlag = flag;
}

void FakeAncCalc::Calculate(AncDesignRecord& input, int16_t& checkArg2, int16_t& checkArg1, CheckSet&,
                            Pavek16::HanReportInfo*, AncTendonResult& work)
{
    Call c = Call::named("Calculate");
    c.record = std::make_shared<AncDesignRecord>(input);
    c.checkArg2 = checkArg2;
    c.checkArg1 = checkArg1;
    // The state and the record are logged before the callback, unlike the record in CalculateCase.
    // If the state is 2 and the callback sets it to 0, the entry still shows 2.
    c.a = state;
    record(std::move(c));
    if (onRunCalculate)
        onRunCalculate(*this, input, work);
}

int16_t FakeAncCalc::SettingsDialog(const AncDesignRecord& r, int16_t& checkArg2, int16_t& checkArg1, CheckSet&,
                                    AncTendonResult&, int32_t left, int32_t top, int32_t height, int32_t width,
                                    int16_t& anchorageMethod, int16_t& anchorScreenValueA, int16_t& anchorScreenValueB,
                                    int16_t& modified, AncDesignRecord& out)
{
    Call c = Call::named("SettingsDialog");
    c.record = std::make_shared<AncDesignRecord>(r);
    c.checkArg2 = checkArg2;
    c.checkArg1 = checkArg1;
    // The entry holds 16 bits, so a coordinate above 32767 wraps: 40000 is logged as -25536.
    c.a = static_cast<int16_t>(left);
    c.b = static_cast<int16_t>(top);
    c.c = static_cast<int16_t>(height);
    c.factor = static_cast<float>(width);
    // The values as passed in, before onSettings can change the method; 1, 20 and 3 give "1,20,3".
    c.text = QStringLiteral("%1,%2,%3").arg(anchorageMethod).arg(anchorScreenValueA).arg(anchorScreenValueB);
    record(std::move(c));
    // Copied before the callback, which then needs to write only what the user changes. Without a
    // callback `out` equals the input and `modified` keeps the caller's value.
    out = r;
    if (onSettings)
        onSettings(r, out, modified, anchorageMethod);
    return settingsAnswer;
}

void FakeAncCalc::SettingsState(uint8_t& value) const
{
    record(Call::named("SettingsState"));
    value = settingsState;
}

int16_t FakeAncCalc::TendonStandardDialog(int16_t index)
{
    record(withValue("TendonStandardDialog", index));
    // An empty reply leaves an earlier `ddeReply` in place. The field is written directly, so no
    // SetDdeReply appears in the log.
    if (!tendonReply.isEmpty())
        ddeReply = tendonReply;
    return screenAnswer;
}

int16_t FakeAncCalc::DrillDiameterDialog(int16_t index)
{
    record(withValue("DrillDiameterDialog", index));
    return screenAnswer;
}

int16_t FakeAncCalc::AllowableDialog(int16_t index)
{
    record(withValue("AllowableDialog", index));
    return screenAnswer;
}

int16_t FakeAncCalc::LimitDialog(int16_t index)
{
    record(withValue("LimitDialog", index));
    return screenAnswer;
}

int16_t FakeAncCalc::SearchTableDialog()
{
    record(Call::named("SearchTableDialog"));
    return screenAnswer;
}

void FakeAncCalc::PrintAnchorReport(const AncDesignRecord& r, int16_t spec, const std::vector<double>& lengths,
                                    int16_t output)
{
    // Of the lengths only their number is kept, in c; the specification goes into a and the output
    // into b.
    Call c = withValue("PrintAnchorReport", spec, output, static_cast<int16_t>(lengths.size()));
    c.record = std::make_shared<AncDesignRecord>(r);
    record(std::move(c));
}

void FakeAncCalc::SetDdeServerFlag(const int16_t& flag)
{
    record(withValue("SetDdeServerFlag", flag));
    ddeServer = flag;
}

void FakeAncCalc::SetDdeReply(const QString& text)
{
    record(withText("SetDdeReply", text));
    ddeReply = text;
}

QString FakeAncCalc::GetDdeReply() const
{
    record(Call::named("GetDdeReply"));
    // Reading does not clear the reply; a second call returns the same text.
    return ddeReply;
}

// Only the text of the request is read, for the log; the three answers do not depend on it.
void FakeAncCalc::CheckCostRequest(CostRequestRecord& request, int16_t& a, int16_t& value, int16_t& b)
{
    record(withText("CheckCostRequest", request.Text1));
    a = flagA;
    value = requestValue;
    b = flagB;
}

void FakeAncCalc::MakeCostTendonRecord(int16_t a, int16_t value, int16_t b, const CostRequestRecord& request,
                                       AncTendonResult& out)
{
    Call c = withValue("MakeCostTendonRecord", a, value, b);
    c.text = request.Text1;
    record(std::move(c));
    out = costRecord;
}

} // namespace Ostrel16
