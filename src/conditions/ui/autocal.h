#pragma once
// `Auto_Cal`, the conditions window of the automatic design ("配置条件").
//
// The window works on a copy of the design's conditions (cond::AutoCalState): every control's
// handler stores into the copy, "計算開始" runs the checks in their order and, when all pass,
// writes the whole copy back and closes with -1; "キャンセル" and the close box drop the copy
// and return 0. Tabs: 0 "アンカー配置" and 7, 8 always; 1 "反力体の検討規格" for reaction-body
// types 1 to 5; the shape tab of the type (2 frames, 3 flat blocks, 4 cross blocks,
// 5 continuous plates, 6 pressure plates and products). Controls carry their form names as
// object names ("imNumber1_0" for element 0 of imNumber1).
#include "conditions/boxrules.h"
#include "conditions/conditionschecks.h"
#include "conditions/conditionsdata.h"
#include "platform/savefolders.h"

#include <QDialog>

#include <array>
#include <functional>
#include <initializer_list>

class NumberBox;
class TextBox;
class SpreadGrid;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace Pavek16::ui {
class SectionTableWidget;
}

namespace condui {

class Auto_Cal : public QDialog {
    Q_OBJECT
public:
    explicit Auto_Cal(Design& design, QWidget* owner = nullptr);

    // Opens the window modally at left/top (twips; a negative top becomes 0, also in the
    // caller's variable): -1 when 計算開始 passed and the conditions were written back, else 0.
    // `folders`: the save folders of the run, where the movie file is asked for.
    static int16_t ShowForm(Design& design, int32_t& left, int32_t& top, QWidget* owner = nullptr,
                            savefolders::SaveFolders* folders = nullptr);

    // The save folders of the run, where the movie's "参照" opens and which remember the file
    // chosen (by default a set of the window's own).
    void setSaveFolders(savefolders::SaveFolders& folders) { folders_ = &folders; }

    int16_t result() const { return result_; }
    const cond::AutoCalState& state() const { return s_; }
    QTabWidget* tabs() const { return tabs_; }
    QLabel* patternLabel() const { return lblPattern_; }

    // The buttons: 計算開始 (true when confirmed and closed) and キャンセル.
    bool CmdCalc_Click();
    void CmdCancel_Click();
    void ShowPatternCount();

    // A length rule shown as an option pair ("固定値" / factor) with its two boxes.
    struct RulePair {
        std::array<QRadioButton*, 2> opt{};
        std::array<NumberBox*, 2> box{};
        std::array<QLabel*, 3> labels{}; // the item's caption and the units of the two boxes
        LengthRule* rule = nullptr;
    };

private:
    // Building the tabs.
    QWidget* buildTab0();
    void buildRanges(QWidget* page, QGridLayout* grid);
    void buildTab0Lower(QWidget* page, QGridLayout* grid);
    QWidget* buildTab1();
    QWidget* buildTab2();
    QWidget* buildTab3();
    QWidget* buildTab4();
    QWidget* buildTab5();
    QWidget* buildTab6();
    QWidget* buildTab7();
    QWidget* buildTab8();
    void buildTab8Cost(QWidget* page, QGridLayout* grid);

    // Controls.
    NumberBox* numberBox(QWidget* parent, const QString& name, const QString& pattern, double minValue,
                         double maxValue);
    QPushButton* explainButton(QWidget* parent, const QString& name, std::function<void()> action);
    // Stores the box through its rule on leave (or change) into `store`, then runs `after`.
    void bindRule(NumberBox* box, cond::BoxRule rule, bool onLeave, const QStringList& zeroTexts, double unset,
                  std::function<void(double)> store, std::function<void()> after = {});
    RulePair makeRulePair(QGridLayout* grid, int row, QWidget* parent, const QString& name, const QString& caption,
                          const QString& factorUnit, LengthRule* rule, cond::BoxRule fixedRule,
                          cond::BoxRule factorRule, double factorMin, double factorMax);
    QRadioButton* option(QWidget* parent, const QString& name, const QString& caption);
    static QLabel* label(QWidget* parent, const QString& text, const QString& name = {});
    static QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption);
    // The overhang-cut tick and the smallest-overhang box on rows `row` and `row` + 1, storing
    // into `cut` and `minLength`; the box is enabled while the tick is set.
    void addHaridashiCut(QGridLayout* grid, int row, QWidget* parent, const QString& checkName,
                         const QString& boxName, QCheckBox*& check, NumberBox*& box, int16_t* cut,
                         double* minLength);
    // The box-out diameter box `imNumD1(index)` with its reference button, storing into `field`.
    void addBoxOut(QGridLayout* grid, int row, QWidget* parent, int index, float* field);
    // Makes the buttons one exclusive group (radio buttons of one page are not grouped by
    // their parent alone).
    void exclusive(std::initializer_list<QRadioButton*> buttons);

    // Enabling routines.
    void EnableLengthRulePair(RulePair& pair);
    void ApplyPlatePlacement(int method);
    void ApplyCrossPlacement(int method);
    void ApplyNijiPlacement(int index);
    void EnableCurrentTab(int tab);
    void EnableSmallBeamInputs();
    void EnableSlopeProtectionInputs();
    void EnableThicknessList();
    void EnableImageSaveInputs();
    void EnableMinSizeInput(int16_t flag);
    // Enabled state of the labels named `name`_0 ... `name`_(count - 1).
    void enableLabels(const QString& name, int count, bool on);

    // The opening and the reading of the controls the checks look at.
    void openTabs();
    void loadTab0();
    void loadShapeTabs();
    void loadOtherTabs();
    void readInputs();
    // The control of the box a failed check names (null: none), and the box shown: its tab
    // selected and the focus in it (the row's cell of the thickness list).
    QWidget* missingBox(const cond::CheckFocus& focus) const;
    void showMissingBox(QWidget& box, const cond::CheckFocus& focus);
    void showKasouhariPicture(int index, int formula);

    Design& d_;
    savefolders::SaveFolders ownFolders_;
    savefolders::SaveFolders* folders_ = &ownFolders_;
    cond::AutoCalState s_;
    int16_t result_ = 0;
    bool loading_ = true;
    bool applying_ = false;

    QTabWidget* tabs_ = nullptr;
    std::array<QWidget*, 9> frameWork_{};
    QLabel* lblPattern_ = nullptr;
    NumberBox* imNPr_ = nullptr;
    std::array<std::array<NumberBox*, 3>, 3> range_{};
    QComboBox* cmbTheta_ = nullptr;
    NumberBox* imnTheta_ = nullptr;
    std::array<QRadioButton*, 2> optTate_{};
    NumberBox* imNumber4_ = nullptr;
    NumberBox* imNumber5_ = nullptr;
    std::array<QRadioButton*, 2> optSakukou_{};
    NumberBox* imNSakukou_ = nullptr;
    QPushButton* cmdFai_ = nullptr;
    QCheckBox* chkTdLimit_ = nullptr;
    NumberBox* imNTdLimt_ = nullptr;
    std::array<QRadioButton*, 3> optMarume_{};
    NumberBox* imNJiyuuMarume_ = nullptr;
    std::array<QRadioButton*, 2> optYotyouType_{};
    std::array<QRadioButton*, 3> optYotyouValue_{};
    NumberBox* imNYoyuutyou_ = nullptr;
    // Tab 1.
    Pavek16::ui::SectionTableWidget* sectionTable_ = nullptr;
    QGroupBox* frameHaitiLen_ = nullptr;
    std::array<QRadioButton*, 2> optHaitiLen_{};
    // Tab 2 and 5.
    NumberBox* imNSpanNum_ = nullptr;
    QCheckBox* chkMinHaridashi_ = nullptr;
    NumberBox* imNMinHaridashi_ = nullptr;
    std::array<RulePair, 4> kon_{};
    std::array<NumberBox*, 4> imNumD1_{};
    NumberBox* imNRenzokuYokoSpan_ = nullptr;
    QCheckBox* chkHaridashiCut2_ = nullptr;
    NumberBox* imNMinHaridashi2_ = nullptr;
    std::array<RulePair, 4> ren_{};
    std::array<QLabel*, 2> picture1_{};
    // Tab 3 and 4.
    std::array<QRadioButton*, 3> optHeiban_{};
    std::array<RulePair, 4> hei_{};
    std::array<QRadioButton*, 2> optJyuji_{};
    std::array<RulePair, 4> jyu_{};
    QLabel* label27_ = nullptr;
    // Tab 6.
    std::array<QRadioButton*, 4> optNiji_{}; // elements 0, 1 and 3
    QCheckBox* chkAkikankaku_ = nullptr;
    QPushButton* btnPriorityTa_ = nullptr;
    std::array<RulePair, 2> niji_{};
    QGroupBox* frameMinOption_ = nullptr;
    QCheckBox* chkMinSize_ = nullptr;
    NumberBox* imNMinSize_ = nullptr;
    QCheckBox* chkNoneHaichi_ = nullptr;
    QCheckBox* chkSemi45_ = nullptr;
    QLabel* picSemi_ = nullptr;
    QLabel* label31_ = nullptr;
    // Tab 7.
    QCheckBox* chkOtherThickness_ = nullptr;
    SpreadGrid* sprdThickness_ = nullptr;
    // Tab 8.
    QCheckBox* chkToritukekaku_ = nullptr;
    NumberBox* imNToritukekaku_ = nullptr;
    QCheckBox* chkAutoImage_ = nullptr;
    TextBox* imText2_ = nullptr;
    QPushButton* command5_ = nullptr;
    QCheckBox* chkNorimenHogo_ = nullptr;
    TextBox* imTNorimenHogoName_ = nullptr;
    NumberBox* imNNorimenHogoTanka_ = nullptr;
    NumberBox* imTNorimenHogoDay_ = nullptr;
    QGroupBox* frameKobari_ = nullptr;
    QCheckBox* chkKobari_ = nullptr;
    NumberBox* imNumber21_ = nullptr;
    NumberBox* imNumber22_ = nullptr;
    std::array<QRadioButton*, 2> option7_{};
    QGroupBox* frameRsi_ = nullptr;
    QComboBox* cmbRsi_ = nullptr;
    NumberBox* imNRsiPour_ = nullptr;
    QGroupBox* frameSsl_ = nullptr;
    QComboBox* cmbSsl_ = nullptr;
};

} // namespace condui
