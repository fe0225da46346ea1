#pragma once
// The anchor design settings screen of the anchor engine ("アンカー設定"), on the slope-anchor
// record or on the earth-retaining record.
//
// Slope anchors: "OK" stores the values, "キャンセル" leaves the record; the next-step
// buttons store the values like "OK" and answer their step in `nextStep`: 2 "アンカー工計算へ",
// 3 "反力体設定へ", 4 "自動計算へ" (0 for "OK" and "キャンセル").
//
// Earth-retaining anchors: the screen also holds the design values of the anchors (support
// reaction per metre, spacing, rows, inclination, or a given design anchor force) and starts
// the calculation run ("計算"); while a run shows its results here, "OK" takes the chosen
// design over, "数量計算" hands it to the quantities and "内訳" asks for its cost list (the
// run states of SingleRun).
#include "engines/anchor/calcrunner.h"
#include "engines/anchor/ui/ancsettingsform.h"
#include "platform/widgets/screenkit.h"

#include <QDialog>

#include <cstdint>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace Ostrel16 {
class CheckSet;
}

namespace Ostrel16::screens {

class AncSettingsDialog : public QDialog {
    Q_OBJECT
public:
    enum Outcome { None = 0, ToAnchorCalculation = 2, ToReactionBodySettings = 3, ToAutomaticDesign = 4 };

    AncSettingsDialog(AncSettingsForm& form, ITendonCatalog* catalog, QWidget* parent = nullptr);

    // The widgets' values into the form, checked; false (message shown) when a value is wrong.
    bool takeValues();
    Outcome outcome() const { return outcome_; }

    // The earth-retaining run: the screen shows its results and passes the user's choice.
    void attachRun(SingleRun* run, AncDesignRecord* record, int16_t* checkArg2, int16_t* checkArg1, CheckSet* checks,
                   rec::RecordImage* work);
    bool calculated() const { return calculated_; }

    QComboBox* standardBox() const { return standard_; }
    QComboBox* formulaBox() const { return formula_; }
    NumberBox* plannedSafetyBox() const { return pfs_; }
    QCheckBox* pullBox() const { return pull_; }
    QCheckBox* tighteningBox() const { return tightening_; }
    NumberBox* tanPhiBox() const { return tanPhi_; }
    QComboBox* frictionKindBox() const { return frictionKind_; }
    QComboBox* rankBox() const { return rank_; }
    NumberBox* tauBox() const { return tau_; }
    NumberBox* tauABox() const { return tauA_; }
    NumberBox* safetyFactorBox() const { return fs_; }
    QRadioButton* drillRegisteredButton() const { return drillRegistered_; }
    QRadioButton* drillFixedButton() const { return drillFixed_; }
    NumberBox* drillBox() const { return drill_; }
    QComboBox* anchorageBox() const { return anchorage_; }
    QComboBox* kindBox() const { return kind_; }
    QComboBox* methodBox() const { return method_; }
    QComboBox* standardOfMethodBox() const { return standardOfMethod_; }
    QTableWidget* tendonList() const { return tendonList_; }
    QPushButton* button(const QString& caption) const;
    // Earth-retaining values.
    NumberBox* reactionBox() const { return reaction_; }
    NumberBox* spacingBox() const { return spacing_; }
    NumberBox* rowsBox() const { return rows_; }
    NumberBox* alphaBox() const { return alpha_; }
    QCheckBox* tdGivenBox() const { return tdGiven_; }
    NumberBox* tdBox() const { return td_; }
    // What prices the whole earth-retaining anchor: its free length and the drilled ground.
    NumberBox* freeLengthBox() const { return freeLength_; }
    QComboBox* drilledSoilBox() const { return drilledSoil_; }
    QTableWidget* resultList() const { return results_; }
    QLabel* priceBasisLabel() const { return basis_; }

private:
    void build();
    QWidget* buildBasis();
    QWidget* buildFriction();
    QWidget* buildDrill();
    QWidget* buildRetaining();
    QWidget* buildTendons();
    QWidget* buildResults();
    QBoxLayout* buildButtons();
    void showForm();
    void fillTendonList(int current = -1);
    void fillMethods();
    void fillStandards();
    void enableControls();
    void finish(Outcome outcome);
    void runChoice(RunChoice::Kind kind);
    void calculate();
    void fillResults();
    void pickFriction();
    void pickSafetyFactor();
    // The tan φ box in the kind chosen (tan φ, or φ in degrees), and the value as tan φ.
    void showFrictionValue(float tanPhi);
    float frictionValue() const;
    void switchFrictionValue();

    AncSettingsForm& form_;
    ITendonCatalog* catalog_;
    Outcome outcome_ = None;
    QComboBox* standard_ = nullptr;
    QComboBox* formula_ = nullptr;
    NumberBox* pfs_ = nullptr;
    QCheckBox* pull_ = nullptr;
    QCheckBox* tightening_ = nullptr;
    NumberBox* tanPhi_ = nullptr;
    QLabel* tanPhiLabel_ = nullptr;
    QComboBox* frictionKind_ = nullptr;
    QLabel* frictionNote_ = nullptr;
    QComboBox* rank_ = nullptr;
    NumberBox* tau_ = nullptr;
    NumberBox* tauA_ = nullptr;
    NumberBox* fs_ = nullptr;
    QRadioButton* drillRegistered_ = nullptr;
    QRadioButton* drillFixed_ = nullptr;
    NumberBox* drill_ = nullptr;
    QComboBox* anchorage_ = nullptr;
    QComboBox* kind_ = nullptr;
    QComboBox* method_ = nullptr;
    QComboBox* standardOfMethod_ = nullptr;
    QTableWidget* tendonList_ = nullptr;
    NumberBox* reaction_ = nullptr;
    NumberBox* spacing_ = nullptr;
    NumberBox* rows_ = nullptr;
    NumberBox* alpha_ = nullptr;
    QCheckBox* tdGiven_ = nullptr;
    NumberBox* td_ = nullptr;
    NumberBox* freeLength_ = nullptr;
    QComboBox* drilledSoil_ = nullptr;
    QTableWidget* results_ = nullptr;
    QLabel* basis_ = nullptr; // what the prices are of, under the results

    SingleRun* run_ = nullptr;
    AncDesignRecord* runRecord_ = nullptr;
    int16_t* checkArg2_ = nullptr;
    int16_t* checkArg1_ = nullptr;
    CheckSet* checks_ = nullptr;
    rec::RecordImage* work_ = nullptr;
    bool calculated_ = false;
};

// The screen as the program opens it. `record` is read, `out` receives the record the screen
// leaves (the same record after "キャンセル"). `modified` is the design's modified flag: it
// becomes -1 when the screen changed the record and keeps its value otherwise. The three
// values of the cost settings are passed through; the anchorage method (the first) is edited.
// The earth-retaining record (kind 1) runs its calculation on `run` and fills `work`.
// Returns -1 when the screen was confirmed, 0 when cancelled.
int SettingsDialog(const AncDesignRecord& record, int16_t& checkArg2, int16_t& checkArg1, CheckSet& checks,
                   rec::RecordImage& work, int32_t left, int32_t top, int32_t height, int32_t width,
                   int16_t& anchorageMethod, int16_t& anchorScreenValueA, int16_t& anchorScreenValueB, int16_t& modified,
                   AncDesignRecord& out, uint8_t& nextStep, int16_t unitSystem = 1, SingleRun* run = nullptr,
                   ITendonCatalog* catalog = nullptr, QWidget* parent = nullptr);

} // namespace Ostrel16::screens
