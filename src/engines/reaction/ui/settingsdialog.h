#pragma once
// "反力体設定": the reaction-body settings screen. It edits the reaction-body design record,
// its companion, the performance coefficients with their safety factors and the backfill
// settings in place, but only when it is confirmed; cancelling changes nothing.
//
// Answer: -1 confirmed ("OK", "反力体計算へ", "自動計算へ"), 0 cancelled (also the close box).
// Next step: NextStep::Calculate after "反力体計算へ", NextStep::AutoDesign after "自動計算へ",
// NextStep::None otherwise.
//
// The values are checked on confirmation in screen order; the first missing or wrong value
// is reported ("入力条件エラー") and the screen stays open on it.
#include "records/sectionobjects.h"
#include "engines/reaction/settingsmodel.h"
#include "records/uragome.h"

#include <QDialog>

#include <cstdint>
#include <map>

#include <QStringList>

class HanDesignRecord;
class HanAuxRecord;
class NumberBox;
class TextBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace Pavek16::ui {

class GammaGrid;
class SectionTableWidget;

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    // Tabs, in order.
    enum Tab { TabType = 0, TabGround, TabAllowable, TabLimitState, TabBackfill, TabSections };

    // `frame` (may be null): the site frame whose candidate sections the screen shows while
    // a frame, block or continuous-plate type is chosen; it changes on confirmation only.
    // `si`: the records hold SI units (else gravitational units), for the unit captions.
    // `rebarNames`: the rebar sizes by index for the section table (D10 … D51 when empty).
    SettingsDialog(HanDesignRecord& han, HanAuxRecord& aux, SeinouKeisuu& seinou, Uragome& uragome,
                   GenbaFramePtr frame = nullptr, bool si = true, const QStringList& rebarNames = {},
                   QWidget* parent = nullptr);

    // Places the screen over the owner (twips) and shows it modally. Returns the answer and
    // puts the next step into `nextStep`.
    static int16_t run(HanDesignRecord& han, HanAuxRecord& aux, SeinouKeisuu& seinou, Uragome& uragome,
                       GenbaFramePtr frame, bool si, const QStringList& rebarNames, int32_t left, int32_t top,
                       int32_t height, int32_t width, int16_t& nextStep, QWidget* parent = nullptr);

    int16_t answer() const { return answer_; }
    int16_t nextStep() const { return nextStep_; }

    // What the controls show now.
    SettingsForm currentForm() const;
    QTabWidget* tabs() const { return tabs_; }

    // Checks and confirms with the given next step, as the buttons do; false when a value
    // stopped it.
    bool confirm(int16_t nextStep);

private:
    void buildTypeTab();
    void buildGroundTab();
    void buildAllowableTab();
    void buildLimitStateTab();
    void buildBackfillTab();
    void buildSectionTab();
    void showForm(const SettingsForm& f);
    void updateState();
    void onTypeChanged();
    void fillShapesAndMaterials();
    void focusField(const SettingsIssue& issue);
    void cancel();

    HanDesignRecord& han_;
    HanAuxRecord& aux_;
    SeinouKeisuu& seinou_;
    Uragome& uragome_;
    GenbaFramePtr frame_;
    GenbaFramePtr workFrame_; // the screen's copy of the frame
    bool si_ = true;
    int16_t answer_ = 0;
    int16_t nextStep_ = NextStep::None;
    bool loading_ = false;

    QTabWidget* tabs_ = nullptr;
    // type tab
    QComboBox* cmbType_ = nullptr;
    QComboBox* cmbShape_ = nullptr;
    QComboBox* cmbMaterial_ = nullptr;
    QComboBox* cmbMethod_ = nullptr;
    QLabel* lblName_ = nullptr;
    // ground tab
    NumberBox* imnSubgrade_ = nullptr;
    NumberBox* imnBeamE_ = nullptr;
    QCheckBox* chkHalfPitch_ = nullptr;
    QCheckBox* chkNoStirrups_ = nullptr;
    QCheckBox* chkBearing_ = nullptr;
    NumberBox* imnQa_ = nullptr;
    NumberBox* imnQu_ = nullptr;
    // allowable tab
    NumberBox* imnAllowable_[6] = {};
    // limit-state tab
    std::map<SettingsField, NumberBox*> seinouBoxes_;
    TextBox* txtGrade1_ = nullptr;
    TextBox* txtGrade2_ = nullptr;
    QComboBox* cmbCrackType_ = nullptr;
    GammaGrid* gamma_ = nullptr;
    // backfill tab
    QCheckBox* chkBackfill_ = nullptr;
    QRadioButton* optClass_ = nullptr;
    QRadioButton* optDirect_ = nullptr;
    QComboBox* cmbClass_ = nullptr;
    NumberBox* imnThickness_ = nullptr;
    QCheckBox* chkHeadOffset_ = nullptr;
    QRadioButton* optHeadAuto_ = nullptr;
    QRadioButton* optHeadGiven_ = nullptr;
    NumberBox* imnHeadMm_ = nullptr;
    // section tab
    SectionTableWidget* sections_ = nullptr;
    int16_t sectionType_ = -1; // type code the section table shows; -1 hidden
};

} // namespace Pavek16::ui
