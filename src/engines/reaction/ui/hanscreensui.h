#pragma once
// The windows behind the screens of the reaction-body engine: HanCalc opens them through its
// HanScreens interface; the program installs them once at start-up (InstallHanScreens).
//
// The data screens read and write the files of the engine's data folder (or of the folder
// given here); after a confirmed edit the engine is pointed at the folder again
// (HanCalc::SetDataFolder) so that its next calculation reads the tables anew.
#include "engines/reaction/hanscreens.h"
#include "engines/reaction/screentables.h"
#include "records/sectionobjects.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace Pavek16 {
class HanCalc;
}

namespace Pavek16::ui {

class HanScreensUi : public HanScreens {
public:
    // An empty folder: the engine's own data folder.
    explicit HanScreensUi(QString dataFolder = {}, QWidget* owner = nullptr);
    void setOwner(QWidget* owner) { owner_ = owner; }
    // The owner asked for at each screen (the window on top), where no fixed owner was set.
    void setOwnerOf(std::function<QWidget*()> owner) { ownerOf_ = std::move(owner); }
    // The program's output of the engine's reports (the session's; empty: none, a report is
    // then refused).
    void setReports(HanReportHandler reports) { reports_ = std::move(reports); }

    int16_t SettingsDialog(HanCalc& calc, HanDesignRecord& record, HanAuxRecord& aux, HanInputSet& set,
                           const OwnerRect& owner, int16_t& state) override;
    // 「反力体計算結果」: the designed reaction body; 「反力体設定へ」 answers 1.
    int16_t CalculationResult(HanCalc& calc, const HanDesignRecord& result, const HanReportInfo& report) override;
    // 「鋼製腹起こし工計算結果」: the designed wale.
    void WaleResult(HanCalc& calc, const HanDesignRecord& result, const HanReportInfo& report) override;
    int16_t AllowableStressDialog(HanCalc& calc, int16_t index) override;
    // "安全係数" on the safety factors of the set's performance coefficients.
    int16_t SafetyFactorDialog(HanCalc& calc, HanInputSet& set) override;
    int16_t RebarDialog(HanCalc& calc) override;
    int16_t SteelDialog(HanCalc& calc, int16_t index) override;
    int16_t GraspDialog(HanCalc& calc) override;
    // `type` is the product's type code (the menu's product number, or the design record's type
    // code from the conditions and results windows). Flag -1 (the menu): the catalogue can be
    // edited; flag 0: it is only shown. A type without a catalogue is reported in a message
    // box. Answer -1 when an edited catalogue was stored.
    int16_t ProductList(HanCalc& calc, int16_t type, int16_t flag) override;
    // -1 when "選択" took the sections over.
    int16_t StandardSection(HanCalc& calc, int16_t typeIndex, bool allTypes, bool editable,
                            const OwnerRect& owner) override;
    // The references of the data folder; -1 with the picked D1.
    int16_t BoxOutD1(HanCalc& calc, const std::vector<std::pair<float, QString>>& references, float& d1,
                     int16_t flag) override;
    // Hands the report to the program's output; false when none was given.
    bool Report(const HanDesignRecord& record, const QString& name, const HanReportInfo& report) override;

    // The full forms.
    int16_t allowableStressDialog(HanCalc& calc, int16_t index);
    int16_t steelDialog(HanCalc& calc, int16_t index);
    int16_t standardSection(HanCalc& calc, int16_t typeIndex, bool allTypes, bool editable, const OwnerRect& owner);
    int16_t boxOutD1(HanCalc& calc, float& d1, int16_t flag);
    int16_t safetyFactors(GammaKeisuu& factors);

private:
    // Shows a data screen; a confirmed edit is written and the engine re-reads its tables.
    int16_t runTable(HanCalc& calc, TableScreen& screen, const OwnerRect& owner = {});
    QString folderOf(const HanCalc& calc) const;

    QWidget* parent() const;

    QString folder_;
    QPointer<QWidget> owner_;
    std::function<QWidget*()> ownerOf_;
    HanReportHandler reports_;
};

// Installs the windows as the engine's screens (setHanScreens); `reports` is the program's
// output of the engine's reports (the session's; empty: a report is refused in a message) and
// `owner` becomes the parent of the screens. RemoveHanScreens takes them out again.
void InstallHanScreens(HanReportHandler reports = {}, QWidget* owner = nullptr);
// The screens open over the window `owner` names at each screen (the program's window on top).
void SetHanScreenOwner(std::function<QWidget*()> owner);
void RemoveHanScreens();

} // namespace Pavek16::ui
