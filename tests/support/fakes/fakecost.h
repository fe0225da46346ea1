#pragma once
// Scripted cost engines for tests of the program code (the cost preparation, the result and
// comparison windows, the quantity builder, the DDE service): each records every call with
// the values that matter and returns what the test scripted, without pricing anything.
#include "engines/cost/ancdb.h"
#include "engines/cost/gaisancalc.h"
#include "engines/cost/gaisanengine.h"

#include <functional>
#include <string>
#include <vector>

namespace Ostrel16 {

// A call as a fake saw it.
struct CostCall {
    std::string name;
    int16_t workKind = -1;   // GaisanMode +0
    int16_t anchorRows = 0;  // GaisanMode +4
    int16_t hanRows = 0;     // GaisanMode +6
    uint8_t patternRun = 0;  // GaisanMode +2
    uint8_t flag = 0;        // the flag byte of Calc, CalcMaintenance and GetDrillInfo
    int16_t value = 0;       // GetDrillInfo: injection-pipe type; Reset: the option
    QString text;            // SetAppPath, SetDBFolder, SetDdeReply: the text
};

class FakeGaisanCalc : public IGaisanCalc {
public:
    // Returned by Calc for the work kinds 0, 1 and 2 of the run parameters; CalcMaintenance
    // returns results[2]; any other work kind gives a fresh result.
    GaisanResult results[3];
    // Returned by GetList (the same object every time) and GetDrillInfo.
    GaisanTablePtr list = std::make_shared<GaisanTable>();
    QtyTables::TableListPtr drillInfo = std::make_shared<QtyTables::TableList>();
    // Runs inside each Calc and CalcMaintenance, to check the rows handed over.
    std::function<void(const GaisanMode&, const GaisanInput&)> onCalc;

    mutable std::vector<CostCall> calls;
    int count(const std::string& name) const;

    void Calc(const GaisanSettings& settings, const GaisanMode& mode, const GaisanInput& input, uint8_t flag,
              GaisanResult& result) override;
    void CalcMaintenance(const GaisanSettings& settings, const GaisanMode& mode, const GaisanInput& input,
                         uint8_t flag, GaisanResult& result) override;
    QtyTables::TableListPtr GetDrillInfo(const GaisanSettings& settings, const GaisanMode& mode,
                                         const GaisanInput& input, int16_t rsiHoleType, uint8_t flag) override;
    std::shared_ptr<const GaisanTable> GetList() const override;
};

class FakeAncDB : public IAncDB {
public:
    GaisanResult results[3];                          // returned by Calc per work kind
    GaisanTablePtr list = std::make_shared<GaisanTable>(); // returned by GetList
    int16_t ready = -1;                               // returned by Init
    std::function<void(const GaisanMode&, const GaisanInput&)> onCalc;
    GaisanSettings settings;                          // the last SetSettings

    mutable std::vector<CostCall> calls;
    int count(const std::string& name) const;

    void SetAppPath(const QString& path) override;
    void SetDBFolder(const QString& folder) override;
    void Init(int16_t& out) const override;
    void SetSettings(const GaisanSettings& s) override;
    void Calc(const GaisanSettings& settings, const GaisanMode& mode, const GaisanInput& input,
              GaisanResult& result) override;
    GaisanTablePtr GetList(const GaisanSettings& settings, const GaisanMode& mode, const GaisanInput& input) override;
};

class FakeGaisanEngine : public IGaisanEngine {
public:
    FakeGaisanEngine();

    // Written by Reset (the real engine's defaults until a test changes them).
    GaisanSettings defaults;
    // The answers of the two file checks.
    uint8_t tankaValid = 1;
    uint8_t bugakariValid = 1;
    // What the engine says is wrong with each file.
    QStringList tankaProblems;
    QStringList bugakariProblems;
    // The settings handed over last, the exchanged rows, the pending DDE reply and flag.
    GaisanSettings settings;
    std::vector<GaisanCostRow> rows[2];
    QString ddeReply;
    int16_t ddeServer = 0;

    mutable std::vector<CostCall> calls;
    int count(const std::string& name) const;

    void Reset(GaisanSettings& s, int16_t& option) const override;
    void SetSettings(const GaisanSettings& s) override;
    void IsTankaFileValid(uint8_t& valid) const override;
    void IsBugakariFileValid(uint8_t& valid) const override;
    QStringList TankaFileProblems() const override { return tankaProblems; }
    QStringList BugakariFileProblems() const override { return bugakariProblems; }
    void SetDdeServerFlag(const int16_t& flag) override;
    void SetDdeReply(const QString& text) override;
    QString GetDdeReply() const override;
    void SettingExchange(const std::vector<GaisanCostRow>& slopeRows,
                         const std::vector<GaisanCostRow>& retainingRows) override;
    void SettingExchange(GaisanSettings& s) const override;
    void SettingExchange(int16_t list, int16_t index, GaisanCostRow& row) const override;

    // The screens: SettingsDialog answers `settingsAnswer` (after `onSettings`, which may
    // change the settings and rows as a user would); the others answer `screenAnswer`. Each
    // is recorded by its name (TankaDialog with its index in `value`).
    int16_t settingsAnswer = 0;
    int16_t screenAnswer = 0;
    std::function<void(FakeGaisanEngine&)> onSettings;
    int16_t SettingsDialog(int32_t left, int32_t top, int32_t height, int32_t width, int16_t& result) override;
    int16_t TankaDialog(int16_t index) override;
    int16_t MaterialInfoDialog() override;
    int16_t BugakariMlitDialog() override;
    int16_t BugakariRsiDialog() override;
    int16_t BugakariSslDialog() override;
    int16_t BugakariNmDialog() override;
    int16_t BugakariHanDialog() override;
    int16_t BugakariMaintDialog() override;
    int16_t ConvertFileDialog() override;
    int16_t RsiOptionDialog() override;

private:
    int16_t screen(const char* name, int16_t value = 0);
};

} // namespace Ostrel16
