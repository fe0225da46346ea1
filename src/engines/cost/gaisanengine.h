#pragma once
// The cost settings engine (one object for the run of the program, `CostEngine`): the
// defaults of the cost settings, the settings in use, the checks of the two data files, the
// rows exchanged with the cost settings screen and the pending DDE reply.
#include "records/gaisanrecords.h"

#include "records/designrecords.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace Ostrel16 {

// The operations the program calls (a scripted fake stands in for tests of program code).
class IGaisanEngine {
public:
    virtual ~IGaisanEngine() = default;
    virtual void Reset(GaisanSettings& settings, int16_t& option) const = 0;
    virtual void SetSettings(const GaisanSettings& settings) = 0;
    virtual void IsTankaFileValid(uint8_t& valid) const = 0;
    virtual void IsBugakariFileValid(uint8_t& valid) const = 0;
    // What is wrong with the unit-price (productivity) file that the settings name, one
    // Japanese line per problem naming the file, and the line and value where there is one;
    // empty when the file can be used.
    virtual QStringList TankaFileProblems() const { return {}; }
    virtual QStringList BugakariFileProblems() const { return {}; }
    virtual void SetDdeServerFlag(const int16_t& flag) = 0;
    virtual void SetDdeReply(const QString& text) = 0;
    virtual QString GetDdeReply() const = 0;
    virtual void SettingExchange(const std::vector<GaisanCostRow>& slopeRows,
                                 const std::vector<GaisanCostRow>& retainingRows) = 0;
    virtual void SettingExchange(GaisanSettings& settings) const = 0;
    virtual void SettingExchange(int16_t list, int16_t index, GaisanCostRow& row) const = 0;
    // The engine's screens (see GaisanEngine).
    virtual int16_t SettingsDialog(int32_t left, int32_t top, int32_t height, int32_t width, int16_t& result) = 0;
    virtual int16_t TankaDialog(int16_t index) = 0;
    virtual int16_t MaterialInfoDialog() = 0;
    virtual int16_t BugakariMlitDialog() = 0;
    virtual int16_t BugakariRsiDialog() = 0;
    virtual int16_t BugakariSslDialog() = 0;
    virtual int16_t BugakariNmDialog() = 0;
    virtual int16_t BugakariHanDialog() = 0;
    virtual int16_t BugakariMaintDialog() = 0;
    virtual int16_t ConvertFileDialog() = 0;
    virtual int16_t RsiOptionDialog() = 0;
};

class GaisanEngine : public IGaisanEngine {
public:
    GaisanEngine();

    // Fills every field of the record with the engine's defaults (docs/engineering.md lists
    // them). The 16-bit argument is what the callers pass (-1 at a DDE start, 0 elsewhere);
    // the defaults do not depend on it and it is left unchanged.
    void Reset(GaisanSettings& settings, int16_t& option) const override;

    // The settings the engine works with from now on (a copy).
    void SetSettings(const GaisanSettings& settings) override;
    const GaisanSettings& Settings() const { return settings_; }
    GaisanSettings& Settings() { return settings_; }

    // 1 when the unit-price (productivity) file that the settings name exists in the folder
    // "AncEsty" of the program folder and is of the edition the engine requires, else 0.
    void IsTankaFileValid(uint8_t& valid) const override;
    void IsBugakariFileValid(uint8_t& valid) const override;
    // The problems found in the file (empty when it is valid), as Japanese messages, each
    // beginning with the file's path.
    QStringList TankaFileProblems() const override;
    QStringList BugakariFileProblems() const override;

    // The program runs as DDE server (the service's registration flag).
    void SetDdeServerFlag(const int16_t& flag) override { ddeServer_ = flag; }
    int16_t DdeServerFlag() const { return ddeServer_; }
    // The pending reply text of the cost settings exchange ("DIALOGOK" once the settings
    // screen was confirmed); kept exactly as stored.
    void SetDdeReply(const QString& text) override { ddeReply_ = text; }
    QString GetDdeReply() const override { return ddeReply_; }

    // Settings exchange with the cost settings screen. Before the screen: the cost rows of
    // the registered tendon specifications, slope anchors then earth-retaining anchors.
    void SettingExchange(const std::vector<GaisanCostRow>& slopeRows,
                         const std::vector<GaisanCostRow>& retainingRows) override;
    // After the screen: the settings record.
    void SettingExchange(GaisanSettings& settings) const override;
    // After the screen: row `index` (0-based) of list 0 (slope anchors) or 1 (earth-retaining
    // anchors). Error 9 outside the list.
    void SettingExchange(int16_t list, int16_t index, GaisanCostRow& row) const override;
    // The rows as the screen edits them.
    std::vector<GaisanCostRow>& ExchangeRows(int16_t list);

    // ---- the engine's screens (enginescreens.h; without the window layer they answer 0) ----
    // "概算工事費設定" on the settings and rows the engine holds, placed over the main window:
    // `result` and the return value 0 cancelled, 1 confirmed, 2 confirmed with the automatic
    // design requested. A confirmed screen leaves the pending DDE reply "DIALOGOK".
    int16_t SettingsDialog(int32_t left, int32_t top, int32_t height, int32_t width, int16_t& result) override;
    // The table screens of the cost data files named by the settings; -1 when a file was
    // written: unit prices (1 anchors, 2 reaction bodies, 3 others), material information,
    // the productivity tables of each method, the conversion of files of an older edition.
    int16_t TankaDialog(int16_t index) override;
    int16_t MaterialInfoDialog() override;
    int16_t BugakariMlitDialog() override;
    int16_t BugakariRsiDialog() override;
    int16_t BugakariSslDialog() override;
    int16_t BugakariNmDialog() override;
    int16_t BugakariHanDialog() override;
    int16_t BugakariMaintDialog() override;
    int16_t ConvertFileDialog() override;
    // The explanation of the RSI options.
    int16_t RsiOptionDialog() override;

private:
    GaisanSettings settings_;
    int16_t ddeServer_ = 0;
    QString ddeReply_;
    std::vector<GaisanCostRow> rows_[2];
};

} // namespace Ostrel16
