/*
 * Stands in for the cost calculation, its database and its settings engine, each fake logging its
 * calls as CostCall entries in its own `calls`. The calculations pick one of three prepared
 * results by work kind, after onCalc has run, so the callback can still set the answer of the
 * current call. FakeGaisanEngine also holds state: settings and cost rows stored by one call are
 * handed back by the SettingExchange overloads.
 */
#include "fakes/fakecost.h"

#include "platform/vbraise.h"

#include <algorithm>

namespace Ostrel16 {

namespace {

// Copies the mode's values into the entry at the time of the call, so a test can check them after
// the mode object has changed or gone.
CostCall modeCall(const char* name, const GaisanMode& mode, uint8_t flag)
{
    CostCall c;
    c.name = name;
    c.workKind = mode.workKind();
    c.anchorRows = mode.anchorRowCount();
    c.hanRows = mode.hanRowCount();
    c.patternRun = mode.patternRun();
    c.flag = flag;
    return c;
}

CostCall named(const char* name)
{
    CostCall c;
    c.name = name;
    return c;
}

// Names are compared whole. The overloads of SettingExchange log with a suffix, so
// "SettingExchange(rows)" is counted by itself and plain "SettingExchange" gives 0.
int countOf(const std::vector<CostCall>& calls, const std::string& name)
{
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const CostCall& c) { return c.name == name; }));
}

GaisanResult scripted(const GaisanResult (&results)[3], int kind)
{
    // Work kinds 0 to 2 index the array; any other, such as 3 or -1, gives a default result
    // instead of reading outside it.
    return (kind >= 0 && kind <= 2) ? results[kind] : GaisanResult();
}

} // namespace

// ---------------------------------------------------------------------------------------------

int FakeGaisanCalc::count(const std::string& name) const { return countOf(calls, name); }

void FakeGaisanCalc::Calc(const GaisanSettings&, const GaisanMode& mode, const GaisanInput& input, uint8_t flag,
                          GaisanResult& result)
{
    calls.push_back(modeCall("Calc", mode, flag));
    if (onCalc)
        onCalc(mode, input);
    result = scripted(results, mode.workKind());
}

void FakeGaisanCalc::CalcMaintenance(const GaisanSettings&, const GaisanMode& mode, const GaisanInput& input,
                                     uint8_t flag, GaisanResult& result)
{
    calls.push_back(modeCall("CalcMaintenance", mode, flag));
    if (onCalc)
        onCalc(mode, input);
    // Entry 2 whatever the mode's work kind is, so this shares its answer with a Calc of work kind
    // 2.
    result = results[2];
}

// Unlike the calculations this does not run onCalc. The hole type is only logged, in `value`, and
// does not select the answer.
QtyTables::TableListPtr FakeGaisanCalc::GetDrillInfo(const GaisanSettings&, const GaisanMode& mode,
                                                     const GaisanInput&, int16_t rsiHoleType, uint8_t flag)
{
    CostCall c = modeCall("GetDrillInfo", mode, flag);
    c.value = rsiHoleType;
    calls.push_back(c);
    return drillInfo;
}

std::shared_ptr<const GaisanTable> FakeGaisanCalc::GetList() const
{
    calls.push_back(named("GetList"));
    return list;
}

// ---------------------------------------------------------------------------------------------

int FakeAncDB::count(const std::string& name) const { return countOf(calls, name); }

void FakeAncDB::SetAppPath(const QString& path)
{
    CostCall c = named("SetAppPath");
    c.text = path;
    calls.push_back(c);
}

void FakeAncDB::SetDBFolder(const QString& folder)
{
    CostCall c = named("SetDBFolder");
    c.text = folder;
    calls.push_back(c);
}

void FakeAncDB::Init(int16_t& out) const
{
    calls.push_back(named("Init"));
    out = ready;
}

void FakeAncDB::SetSettings(const GaisanSettings& s)
{
    calls.push_back(named("SetSettings"));
    settings = s;
}

void FakeAncDB::Calc(const GaisanSettings&, const GaisanMode& mode, const GaisanInput& input, GaisanResult& result)
{
    // This Calc takes no flag; 0 fills the field of the entry.
    calls.push_back(modeCall("Calc", mode, 0));
    if (onCalc)
        onCalc(mode, input);
    result = scripted(results, mode.workKind());
}

GaisanTablePtr FakeAncDB::GetList(const GaisanSettings&, const GaisanMode& mode, const GaisanInput& input)
{
    calls.push_back(modeCall("GetList", mode, 0));
    // The callback is shared with Calc, so one that counts its runs counts both operations.
    if (onCalc)
        onCalc(mode, input);
    return list;
}

// ---------------------------------------------------------------------------------------------

FakeGaisanEngine::FakeGaisanEngine()
{
    int16_t option = 0;
    // A real engine fills the defaults once, so the fake starts from its values without a test
    // listing them. `option` is there only because the call needs it.
    GaisanEngine().Reset(defaults, option);
    // Lets SettingExchange hand out usable settings even before the first SetSettings.
    settings = defaults;
}

int FakeGaisanEngine::count(const std::string& name) const { return countOf(calls, name); }

void FakeGaisanEngine::Reset(GaisanSettings& s, int16_t& option) const
{
    CostCall c = named("Reset");
    c.value = option;
    calls.push_back(c);
    // Only the caller's settings are reset; the fake's own `settings` stay as they were, and
    // `option` is logged but not changed.
    s = defaults;
}

void FakeGaisanEngine::SetSettings(const GaisanSettings& s)
{
    calls.push_back(named("SetSettings"));
    settings = s;
}

void FakeGaisanEngine::IsTankaFileValid(uint8_t& valid) const
{
    calls.push_back(named("IsTankaFileValid"));
    valid = tankaValid;
}

void FakeGaisanEngine::IsBugakariFileValid(uint8_t& valid) const
{
    calls.push_back(named("IsBugakariFileValid"));
    valid = bugakariValid;
}

void FakeGaisanEngine::SetDdeServerFlag(const int16_t& flag)
{
    CostCall c = named("SetDdeServerFlag");
    c.value = flag;
    calls.push_back(c);
    ddeServer = flag;
}

void FakeGaisanEngine::SetDdeReply(const QString& text)
{
    CostCall c = named("SetDdeReply");
    c.text = text;
    calls.push_back(c);
    ddeReply = text;
}

QString FakeGaisanEngine::GetDdeReply() const
{
    calls.push_back(named("GetDdeReply"));
    return ddeReply;
}

void FakeGaisanEngine::SettingExchange(const std::vector<GaisanCostRow>& slopeRows,
                                       const std::vector<GaisanCostRow>& retainingRows)
{
    calls.push_back(named("SettingExchange(rows)"));
    // List 0 holds the slope rows and list 1 the retaining rows, the numbers by which the row
    // overload finds them. Both lists are replaced whole.
    rows[0] = slopeRows;
    rows[1] = retainingRows;
}

void FakeGaisanEngine::SettingExchange(GaisanSettings& s) const
{
    calls.push_back(named("SettingExchange(settings)"));
    s = settings;
}

void FakeGaisanEngine::SettingExchange(int16_t list, int16_t index, GaisanCostRow& row) const
{
    CostCall c = named("SettingExchange(row)");
    c.value = index;
    // The entry has no field for the list, so `workKind` carries its number and `value` the index.
    c.workKind = list;
    calls.push_back(c);
    // The list is checked before it is used as an index into `rows`. Indexes count from 0: with 3
    // rows, 2 is the last and 3 raises the error. The call is already logged by then, so a failing
    // one counts too.
    if (list < 0 || list > 1 || index < 0 || index >= static_cast<int>(rows[list].size()))
        vb::raise(vb::ErrSubscript, QStringLiteral("FakeGaisanEngine"));
    row = rows[list][static_cast<size_t>(index)];
}

int16_t FakeGaisanEngine::SettingsDialog(int32_t left, int32_t top, int32_t height, int32_t width, int16_t& result)
{
    CostCall c = named("SettingsDialog");
    c.text = QStringLiteral("%1,%2,%3,%4").arg(left).arg(top).arg(height).arg(width);
    calls.push_back(c);
    // The callback gets the whole fake and runs before the answer is read, so it can change the
    // settings, the rows or `settingsAnswer` as a user would.
    if (onSettings)
        onSettings(*this);
    result = settingsAnswer;
    return result;
}

// Common path of the table screens below: they all return `screenAnswer`, and the log tells them
// apart by name.
int16_t FakeGaisanEngine::screen(const char* name, int16_t value)
{
    CostCall c = named(name);
    c.value = value;
    calls.push_back(c);
    return screenAnswer;
}

// Only this screen passes an index on to the log; the others leave `value` to the default
// argument.
int16_t FakeGaisanEngine::TankaDialog(int16_t index) { return screen("TankaDialog", index); }
int16_t FakeGaisanEngine::MaterialInfoDialog() { return screen("MaterialInfoDialog"); }
int16_t FakeGaisanEngine::BugakariMlitDialog() { return screen("BugakariMlitDialog"); }
int16_t FakeGaisanEngine::BugakariRsiDialog() { return screen("BugakariRsiDialog"); }
int16_t FakeGaisanEngine::BugakariSslDialog() { return screen("BugakariSslDialog"); }
int16_t FakeGaisanEngine::BugakariNmDialog() { return screen("BugakariNmDialog"); }
int16_t FakeGaisanEngine::BugakariHanDialog() { return screen("BugakariHanDialog"); }
int16_t FakeGaisanEngine::BugakariMaintDialog() { return screen("BugakariMaintDialog"); }
int16_t FakeGaisanEngine::ConvertFileDialog() { return screen("ConvertFileDialog"); }
int16_t FakeGaisanEngine::RsiOptionDialog() { return screen("RsiOptionDialog"); }

} // namespace Ostrel16
