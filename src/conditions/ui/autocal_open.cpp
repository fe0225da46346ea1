// The opening of the conditions window: the tabs of the reaction-body type and every control
// filled from the working copy, with the enabled state the stored values give.
#include "conditions/ui/autocal.h"

#include "conditions/ui/illustrations.h"
#include "engines/anchor/anccalc.h"
#include "engines/reaction/ui/sectiontablewidget.h"
#include "platform/vbnum.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/textbox.h"
#include "platform/widgets/uihelpers_ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace condui {

namespace {

// A value into a box; the box stays empty at `emptyAt`.
void showValue(NumberBox* box, double value, double emptyAt)
{
    // The comparison is exact, so `emptyAt` must be the very value that marks an entry as unset: 0
    // for Pr, `vb::kUnsetDouble` for θ. With 0 as the mark, a stored 0 clears the box and 12.5 is
    // shown.
    if (value == emptyAt)
        box->clear();
    else
        box->setValue(value);
}

// The two boxes of a length rule; each stays empty at 0 where its flag says so.
void showPair(Auto_Cal::RulePair& p, bool fixedEmptyAtZero, bool factorEmptyAtZero)
{
    const double values[2] = {p.rule->FixedValue, p.rule->Factor};
    const bool emptyAtZero[2] = {fixedEmptyAtZero, factorEmptyAtZero};
    for (size_t i = 0; i < 2; ++i) {
        if (emptyAtZero[i] && values[i] == 0)
            p.box[i]->clear();
        else
            p.box[i]->setValue(values[i]);
    }
}

} // namespace

// Applies what depends on the reaction-body type. `t` is the place in GenbaFrames, while `code` is
// what the HanTypeCode comparisons use; the two must not be swapped.
void Auto_Cal::openTabs()
{
    const int16_t t = s_.HanType;
    const std::vector<int> visible = cond::VisibleTabs(t);
    // Tabs are hidden rather than removed, so a tab index keeps its meaning whatever the type.
    for (int i = 0; i < 9; ++i)
        tabs_->setTabVisible(i, std::find(visible.begin(), visible.end(), i) != visible.end());
    const int16_t code = s_.TypeCode();
    if (cond::IsSectionTableType(code) && s_.GenbaFrames && t <= s_.GenbaFrames->Count())
        sectionTable_->setFrame(*s_.GenbaFrames->Item(t), code);
    // A stored 1 picks the second button, any other value the first. setChecked does not emit
    // clicked, so the handler of buildTab1 does not run and `s_.TekkinLength` keeps the value it
    // was read with.
    optHaitiLen_[s_.TekkinLength == 1 ? 1 : 0]->setChecked(true);
    frameHaitiLen_->setVisible(code != HanTypeCode::FlatBlock && code != HanTypeCode::ContinuousPlate);
    frameMinOption_->setVisible(code != HanTypeCode::RcPlate);
    setWindowTitle(cond::GetCaption(d_));
    // The notes show for type codes above FrameSprayed whatever stirrupNote holds; for the codes
    // up to it they show when stirrupNote is not 0.
    const bool note = d_.HanInput.hanTypeIndex() > HanTypeCode::FrameSprayed || d_.HanInput.stirrupNote() != 0;
    for (int i = 0; i < 2; ++i)
        if (auto* l = findChild<QLabel*>(QStringLiteral("LblComment_%1").arg(i)))
            l->setVisible(note);
}

void Auto_Cal::loadTab0()
{
    showValue(imNPr_, s_.Pr, 0);
    const AutoRange* ranges[3] = {&s_.RangeA, &s_.RangeRows, &s_.RangeAlpha};
    // Rows are a, m and α, columns start, end and pitch, as buildRanges lays them out. An α of 0
    // is a real entry, so that row is empty at the unset mark, whereas in the other two rows a 0
    // leaves the box empty.
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 3; ++i)
            showValue(range_[static_cast<size_t>(r)][static_cast<size_t>(i)], ranges[r]->value(i),
                 r == 2 ? vb::kUnsetDouble : 0.0);
    showValue(imnTheta_, s_.ThetaValue, vb::kUnsetDouble);
    const int16_t thetaMode = s_.ThetaMode;
    // A mode outside 0 to 2 selects nothing. The combo handler returns at index -1, so the stored
    // mode survives.
    cmbTheta_->setCurrentIndex(thetaMode >= 0 && thetaMode <= 2 ? thetaMode : -1);
    // The enabled state is set here as well as in the handler. The combo already stands at 0 after
    // addItems, so loading mode 0 emits no signal, and for -1 the handler returns before it
    // reaches the box.
    CommonControl::SetEnabledColor(thetaMode == 0 ? -1 : 0, *imnTheta_);
    enableLabels(QStringLiteral("LblKakudo"), 2, thetaMode == 0);
    imNumber4_->setValue(s_.VPitchFactor);
    imNumber5_->setValue(s_.VPitchFixed);
    // click() rather than setChecked, because the clicked handler is what enables the matching
    // box. It also writes the mode back: a stored 2 checks button 1 and becomes 1.
    optTate_[s_.VPitchMode == 0 ? 0 : 1]->click();
    showValue(imNSakukou_, s_.SakukoukeiValue, 0);
    optSakukou_[s_.SakukoukeiType == 0 ? 0 : 1]->click();
    chkTdLimit_->setChecked(s_.TdLimitFlag == -1);
    showValue(imNTdLimt_, s_.TdLimit, 0);
    // toggled fires on a change of state, so loading an unticked box as unticked runs no handler;
    // the box and its labels are therefore set directly.
    CommonControl::SetEnabledColor(s_.TdLimitFlag == -1 ? -1 : 0, *imNTdLimt_);
    enableLabels(QStringLiteral("LblTdLimit"), 2, s_.TdLimitFlag == -1);
    imNJiyuuMarume_->setValue(s_.FreeLenRoundUnit);
    imNYoyuutyou_->setValue(s_.AnchorageAllowanceUser);
    const int marume = vb::CInt(s_.FreeLenRoundMode);
    // The free-value box starts disabled and the click below enables it for mode 2. With a mode
    // outside 0 to 2 no button is clicked and the box stays disabled.
    CommonControl::SetEnabledColor(0, *imNJiyuuMarume_);
    findChild<QLabel*>(QStringLiteral("LblMarume1"))->setEnabled(false);
    if (marume >= 0 && marume <= 2)
        optMarume_[static_cast<size_t>(marume)]->click();
    const int yotyou = vb::CInt(s_.AnchorageAllowanceOption);
    CommonControl::SetEnabledColor(0, *imNYoyuutyou_);
    findChild<QLabel*>(QStringLiteral("LblMarume2"))->setEnabled(false);
    if (yotyou >= 0 && yotyou <= 2)
        optYotyouValue_[static_cast<size_t>(yotyou)]->click();
    if (s_.YotyouType == 0 || s_.YotyouType == 1)
        optYotyouType_[static_cast<size_t>(s_.YotyouType)]->setChecked(true);
    ShowPatternCount();
}

void Auto_Cal::loadShapeTabs()
{
    FrameConditions& f = s_.FrameConditions;
    imNSpanNum_->setValue(f.SpanCount);
    // This flag uses 1 for on, unlike TdLimitFlag, MinSizeUse and NoneHaichi, which use -1.
    chkMinHaridashi_->setChecked(f.HaridashiCut == 1);
    imNMinHaridashi_->setValue(f.MinHaridashi);
    CommonControl::SetEnabledColor(f.HaridashiCut == 1 ? -1 : 0, *imNMinHaridashi_);
    for (RulePair& p : kon_) {
        showPair(p, false, false);
        EnableLengthRulePair(p);
    }
    const float* d1[4] = {&f.BoxOutD1, &s_.PlateConditions.BoxOutD1, &s_.CrossConditions.BoxOutD1,
                          &s_.ContinuousConditions.BoxOutD1};
    for (int k = 0; k < 4; ++k)
        showValue(imNumD1_[static_cast<size_t>(k)], *d1[k], 0);

    showKasouhariPicture(0, s_.PlateConditions.KasouhariType);
    // Flat and cross blocks: the four size boxes and the clearance factors are empty at 0, the
    // clearance fixed values show 0.
    for (int k = 0; k < 4; ++k)
        showPair(hei_[static_cast<size_t>(k)], k < 2, true);
    const int16_t plate = s_.PlateConditions.HaichiType;
    if (plate >= 0 && plate <= 2)
        optHeiban_[static_cast<size_t>(plate)]->setChecked(true);
    // setChecked leaves the clicked handler silent, so the placement has to be applied by a direct
    // call.
    ApplyPlatePlacement(plate);
    for (int k = 0; k < 4; ++k)
        showPair(jyu_[static_cast<size_t>(k)], k < 2, true);
    const int16_t cross = s_.CrossConditions.HaichiType;
    if (cross == 0 || cross == 1)
        optJyuji_[static_cast<size_t>(cross)]->setChecked(true);
    ApplyCrossPlacement(cross);
    // These two boxes have no member of their own and are found by the object names given in
    // buildTab4. The result is used unchecked, so a renaming there must be repeated here.
    findChild<NumberBox*>(QStringLiteral("imNumJyu5_0"))->setValue(s_.CrossConditions.HariHaba);
    findChild<NumberBox*>(QStringLiteral("imNumJyu5_1"))->setValue(s_.CrossConditions.HariNagasa);

    ContinuousConditions& c = s_.ContinuousConditions;
    showKasouhariPicture(1, c.KasouhariType);
    imNRenzokuYokoSpan_->setValue(c.YokoSpanCount);
    chkHaridashiCut2_->setChecked(c.HaridashiCut == 1);
    imNMinHaridashi2_->setValue(c.MinHaridashi);
    CommonControl::SetEnabledColor(c.HaridashiCut == 1 ? -1 : 0, *imNMinHaridashi2_);
    for (RulePair& p : ren_) {
        showPair(p, false, false);
        EnableLengthRulePair(p);
    }

    NijiConditions& n = s_.NijiConditions;
    if (d_.HanInput.hanTypeIndex() == HanTypeCode::RcPlate) {
        btnPriorityTa_->setVisible(false);
        optNiji_[3]->setVisible(false);
    }
    // HaichiType 0 gives option 0; 1 gives option 1, or 3 when MinByAnchorForce is set; 2 gives
    // option 0 with chkAkikankaku_ ticked. Outside 0 to 2 no option is checked here, but `opt` is
    // still 0 for ApplyNijiPlacement.
    int opt = 0;
    chkAkikankaku_->setChecked(n.HaichiType == 2);
    if (n.HaichiType == 1)
        opt = n.MinByAnchorForce != 0 ? 3 : 1;
    if (n.HaichiType >= 0 && n.HaichiType <= 2)
        optNiji_[static_cast<size_t>(opt)]->setChecked(true);
    for (RulePair& p : niji_)
        showPair(p, false, true);
    chkMinSize_->setChecked(n.MinSizeUse == -1);
    showValue(imNMinSize_, n.MinSize, vb::kUnsetDouble);
    ApplyNijiPlacement(opt);
    chkNoneHaichi_->setChecked(n.NoneHaichi == -1);
    const bool semi = cond::IsSemiSquare(d_);
    chkSemi45_->setVisible(semi);
    picSemi_->setVisible(semi);
    chkSemi45_->setChecked(semi && n.SemiSquare45 == -1);
    picSemi_->setPixmap(SemiSquarePicture(chkSemi45_->isChecked() ? 2 : 1));
    chkMinSize_->setText(cond::GetMinSizeCaption(semi, n.SemiSquare45));
    label27_->setText(cond::QaLabelText(d_));
    label31_->setText(cond::QaLabelText(d_));
}

void Auto_Cal::loadOtherTabs()
{
    const int rows = static_cast<int>(s_.Inputs.ThicknessTexts.size());
    sprdThickness_->setMaxRows(rows);
    // Grid rows count from 1, the tendon inputs and the texts from 0, so row 1 shows tendon 0.
    // Without an engine the loop does not run.
    for (int r = 1; r <= rows && d_.AncEngine; ++r) {
        QString plate, methodName, standardName;
        int16_t flag = 0;
        // The first tendon whose info cannot be read ends the loop, so that row and the ones below
        // it are not filled.
        if (!d_.AncEngine->GetTendonInfo(d_.AncInput.tendonGroup(r - 1), d_.AncInput.tendonMethod(r - 1),
                                         d_.AncInput.tendonType(r - 1), plate, methodName, standardName, flag))
            break;
        sprdThickness_->setText(1, r, methodName);
        sprdThickness_->setText(2, r, standardName);
        sprdThickness_->setLock(1, r, true);
        sprdThickness_->setLock(2, r, true);
        sprdThickness_->setCellType(3, r, spread::TypeInteger);
        sprdThickness_->setText(3, r, s_.Inputs.ThicknessTexts[static_cast<size_t>(r - 1)]);
    }
    chkOtherThickness_->setChecked(s_.Inputs.ThicknessChecked);
    EnableThicknessList();

    chkToritukekaku_->setChecked(s_.Inputs.AttachAngleChecked);
    imNToritukekaku_->setText(s_.Inputs.AttachAngleText);
    CommonControl::SetEnabledColor(s_.Inputs.AttachAngleChecked ? -1 : 0, *imNToritukekaku_);
    enableLabels(QStringLiteral("LblTorituke"), 2, s_.Inputs.AttachAngleChecked);
    // The movie is off at every opening; the file it was last written to stays in view, so
    // that ticking the box shows where the next movie goes.
    chkAutoImage_->setChecked(false);
    imText2_->setText(d_.DougaSettei.Path);
    imText2_->setToolTip(d_.DougaSettei.Path);
    EnableImageSaveInputs();

    // This has to be a copy. A reference would change along with what the boxes' handlers store,
    // and nothing would be left to restore below.
    const SlopeProtection p = s_.SlopeProtection;
    chkNorimenHogo_->setChecked(p.Use == 1);
    imTNorimenHogoName_->setText(p.Name);
    showValue(imNNorimenHogoTanka_, p.Tanka, 0);
    showValue(imTNorimenHogoDay_, p.DailyOutput, vb::kUnsetSingle);
    s_.SlopeProtection = p; // the boxes' handlers store what they show; keep the values as read
    EnableSlopeProtectionInputs();

    chkKobari_->setChecked(s_.FrameConditions.KobariUse == 1);
    option7_[s_.FrameConditions.KobariShape == 1 ? 1 : 0]->setChecked(true);
    imNumber21_->setValue(s_.FrameConditions.KobariInterval);
    imNumber22_->setValue(s_.FrameConditions.KobariSize);
    EnableSmallBeamInputs();
    frameKobari_->setVisible(s_.TypeCode() == HanTypeCode::FrameCastInPlace
                             || s_.TypeCode() == HanTypeCode::FrameSprayed);

    // The controls of a hidden frame are filled all the same, so they agree with the stored inputs
    // whether shown or not.
    frameRsi_->setVisible(s_.Kinds.Rsi == 1);
    cmbRsi_->setCurrentIndex(s_.Inputs.RsiHoleIndex);
    imNRsiPour_->setText(s_.Inputs.RsiPourText);
    frameSsl_->setVisible(s_.Kinds.SslP300 == 2);
    cmbSsl_->setCurrentIndex(s_.Inputs.SslSoilIndex);
}

} // namespace condui
