/*
 * Runs the modal window in which the user edits a copy of the design's conditions. The constructor
 * builds nine pages, fills their controls from the copy s_ and leaves only the page on view
 * enabled. While the window is open, bindRule passes number boxes through a rule before anything
 * is stored, and the enabling routines switch on the inputs that fit the chosen options.
 * CmdCalc_Click then reads further controls into s_, has the copy checked, and either writes it
 * back to the design or leads the user to the box that failed. ShowForm wraps all this in one
 * blocking call and hands back result_.
 */
#include "conditions/ui/autocal.h"

#include "conditions/conditionschecks.h"
#include "conditions/patterncount.h"
#include "conditions/ui/illustrations.h"
#include "engines/reaction/hancalc.h"
#include "engines/reaction/ui/sectiontablewidget.h"
#include "platform/vbnum.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/screenkit.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/textbox.h"
#include "platform/widgets/uihelpers_ui.h"
#include "platform/widgets/vbcolor.h"
#include "platform/windowrect.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace condui {

using cond::BoxRule;

Auto_Cal::Auto_Cal(Design& design, QWidget* owner) : QDialog(owner), d_(design), s_(cond::CopyInConditions(design))
{
    setObjectName(QStringLiteral("Auto_Cal"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    const QString captions[9] = {QStringLiteral("アンカー配置"), QStringLiteral("反力体の検討規格"),
                                 QStringLiteral("反力体形状"), QStringLiteral("反力体形状"), QStringLiteral("反力体形状"),
                                 QStringLiteral("反力体形状"), QStringLiteral("反力体形状"),
                                 QStringLiteral("アンカー長の調整"), QStringLiteral("その他の設定")};
    // A braced list is evaluated from left to right, so the pages are built in index order.
    QWidget* pages[9] = {buildTab0(), buildTab1(), buildTab2(), buildTab3(), buildTab4(),
                         buildTab5(), buildTab6(), buildTab7(), buildTab8()};
    // One number serves for the page in frameWork_, its tab and its caption. EnableCurrentTab and
    // showMissingBox rely on this, so a page must keep the same index in all three.
    for (int i = 0; i < 9; ++i) {
        pages[i]->setObjectName(QStringLiteral("FrameWork_%1").arg(i));
        frameWork_[static_cast<size_t>(i)] = pages[i];
        tabs_->addTab(pages[i], captions[i]);
    }
    layout->addWidget(tabs_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* calc = new QPushButton(QStringLiteral("計算開始"), this);
    calc->setObjectName(QStringLiteral("CmdCalc"));
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("CmdCancel"));
    buttons->addWidget(calc);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(calc, &QPushButton::clicked, this, [this] { CmdCalc_Click(); });
    connect(cancel, &QPushButton::clicked, this, &Auto_Cal::CmdCancel_Click);
    // Connected only after the pages are added: the first addTab already emits currentChanged, and
    // EnableCurrentTab would then run over frameWork_ entries that are still null.
    connect(tabs_, &QTabWidget::currentChanged, this, &Auto_Cal::EnableCurrentTab);

    openTabs();
    loadTab0();
    loadShapeTabs();
    loadOtherTabs();
    tabs_->setCurrentIndex(0);
    // Called directly because setCurrentIndex emits nothing when tab 0 is already the current one,
    // and the other pages would then stay enabled.
    EnableCurrentTab(0);
    loading_ = false;
    resize(px(9645), px(8115));
    // The window has no default button: Enter in a box, a list or a check box starts no search
    // and opens no other window; only a click (or Space on the focused button) does.
    tablekit::keepEnterForDefault(this);
}

// The window lives on the stack and exec() blocks until it closes, so the edited copy disappears
// with it on return. What the caller gets is the result code and, after a confirmed run, the
// changed design.
int16_t Auto_Cal::ShowForm(Design& design, int32_t& left, int32_t& top, QWidget* owner,
                           savefolders::SaveFolders* folders)
{
    // This is done even when an owner is given and the position itself is not used.
    if (top < 0)
        top = 0;
    Auto_Cal window(design, owner);
    // Only the address is kept, so the caller's folders must outlive the window. Without them the
    // window uses its own ownFolders_.
    if (folders)
        window.setSaveFolders(*folders);
    // Centred over the window that opens it (the section screen), inside the screen; without
    // an owner at the position given.
    if (owner) {
        // At the size it will show with (its layout may need more than the designed size).
        window.resize(window.size().expandedTo(window.minimumSizeHint()));
        tablekit::placeOver(&window, {});
    }
    else
        window.move(px(left), px(top));
    window.exec();
    // This result() belongs to Auto_Cal and hides QDialog::result(), so the caller gets -1 or 0
    // and not Qt's Accepted or Rejected.
    return window.result();
}

// ---- controls -------------------------------------------------------------------------------

QLabel* Auto_Cal::label(QWidget* parent, const QString& text, const QString& name)
{
    auto* l = new QLabel(text, parent);
    // The enabling routines find some labels by object name through findChild, so renaming such a
    // label silently stops it from being greyed with its box.
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

QCheckBox* Auto_Cal::checkBox(QWidget* parent, const QString& name, const QString& caption)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

NumberBox* Auto_Cal::numberBox(QWidget* parent, const QString& name, const QString& pattern, double minValue,
                               double maxValue)
{
    auto* box = new NumberBox(parent);
    box->setObjectName(name);
    box->setDisplayFormat(pattern);
    box->setRange(minValue, maxValue);
    box->setMinimumWidth(70);
    box->setMaximumWidth(110);
    return box;
}

QPushButton* Auto_Cal::explainButton(QWidget* parent, const QString& name, std::function<void()> action)
{
    auto* b = new QPushButton(QStringLiteral("解説"), parent);
    b->setObjectName(name);
    b->setStyleSheet(CommonControl::ExplainButtonStyle());
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // this one.
    b->setAutoDefault(false);
    // An empty action is left unconnected, since calling an empty std::function throws.
    if (action)
        connect(b, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
    return b;
}

QRadioButton* Auto_Cal::option(QWidget* parent, const QString& name, const QString& caption)
{
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    return o;
}

// Fills one grid row, columns 0 to 4. The handler keeps the raw pointer `field`, so its target
// must live as long as the box; `index` must be 0 to 3, the size of imNumD1_.
void Auto_Cal::addBoxOut(QGridLayout* grid, int row, QWidget* parent, int index, float* field)
{
    grid->addWidget(new QLabel(QStringLiteral("アンカー箱抜径 D1"), parent), row, 0, 1, 2);
    auto* box = numberBox(parent, QStringLiteral("imNumD1_%1").arg(index), QStringLiteral("##0"), 1, 999);
    // An emptied box holds no diameter: the field is 0 at once (not the number typed last on the
    // way), and 計算開始 names the box.
    bindRule(box, BoxRule::E, false, {}, 0, [field](double v) { *field = static_cast<float>(v); });
    imNumD1_[static_cast<size_t>(index)] = box;
    grid->addWidget(box, row, 2);
    grid->addWidget(new QLabel(QStringLiteral("(mm)"), parent), row, 3);
    auto* ref = new QPushButton(QStringLiteral("参考値"), parent);
    ref->setObjectName(QStringLiteral("CmdD1_%1").arg(index));
    ref->setAutoDefault(false);
    // The engine may be absent, and GetBoxOutD1 signals success with -1. In any other case the box
    // keeps its present value.
    connect(ref, &QPushButton::clicked, this, [this, box] {
        float d1 = 0;
        if (d_.HanEngine && d_.HanEngine->GetBoxOutD1(d1, 0) == -1)
            box->setValue(d1);
    });
    grid->addWidget(ref, row, 4, Qt::AlignLeft);
}

void Auto_Cal::exclusive(std::initializer_list<QRadioButton*> buttons)
{
    // Radio buttons under one parent normally exclude each other, so a choice in one pair would
    // clear the choice in the next pair on the page. Buttons in a group exclude only the members
    // of that group.
    auto* group = new QButtonGroup(this);
    for (QRadioButton* b : buttons)
        group->addButton(b);
}

// Joins a box to its field: ApplyBoxRule judges the text, value and emptiness, and its result says
// whether to clear the box and what to store. With onLeave the handler runs once the box is left,
// otherwise at each change, so half-typed numbers reach `store` too.
void Auto_Cal::bindRule(NumberBox* box, BoxRule rule, bool onLeave, const QStringList& zeroTexts, double unset,
                        std::function<void(double)> store, std::function<void()> after)
{
    auto handler = [this, box, rule, zeroTexts, unset, store = std::move(store), after = std::move(after)] {
        // Clearing the box below can raise its changed signal and enter this handler again; the
        // flag stops that inner call from applying the rule a second time. All boxes of the window
        // share the flag.
        if (applying_)
            return;
        const cond::BoxRuleResult r = cond::ApplyBoxRule(rule, box->text(), box->value(), box->isEmpty(), zeroTexts, unset);
        if (r.emptyBox && !box->isEmpty()) {
            applying_ = true;
            box->clear();
            applying_ = false;
        }
        // The rule may yield no value. The field then keeps what it held, but `after` still runs.
        if (r.store)
            store(*r.store);
        if (after)
            after();
    };
    if (onLeave)
        connect(box, &NumberBox::leave, this, handler);
    else
        connect(box, &NumberBox::changed, this, handler);
}

// Takes up two grid rows, `row` for the fixed value and `row` + 1 for the factor, so the caller
// must leave both free. The handlers keep the pointer `rule`, which must stay valid while the
// window lives.
Auto_Cal::RulePair Auto_Cal::makeRulePair(QGridLayout* grid, int row, QWidget* parent, const QString& name,
                                          const QString& caption, const QString& factorUnit, LengthRule* rule,
                                          BoxRule fixedRule, BoxRule factorRule, double factorMin, double factorMax)
{
    RulePair p;
    p.rule = rule;
    p.labels[0] = label(parent, caption, QStringLiteral("Lbl%1_0").arg(name));
    p.labels[1] = label(parent, QStringLiteral("(m)"), QStringLiteral("Lbl%1_1").arg(name));
    p.labels[2] = label(parent, factorUnit, QStringLiteral("Lbl%1_2").arg(name));
    grid->addWidget(p.labels[0], row, 0);
    p.opt[0] = option(parent, QStringLiteral("Option%1_0").arg(name), QStringLiteral("固定値"));
    p.opt[1] = option(parent, QStringLiteral("Option%1_1").arg(name), QStringLiteral("スパン長に連動"));
    p.box[0] = numberBox(parent, QStringLiteral("imNum%1_0").arg(name), QStringLiteral("0.00"), 0, 9.99);
    p.box[1] = numberBox(parent, QStringLiteral("imNum%1_1").arg(name), QStringLiteral("0.00"), factorMin, factorMax);
    p.box[0]->setAccessibleName(caption + QStringLiteral("（固定値）"));
    p.box[1]->setAccessibleName(caption + QStringLiteral("（スパン長に連動）"));
    exclusive({p.opt[0], p.opt[1]});
    grid->addWidget(p.opt[0], row, 1);
    grid->addWidget(p.box[0], row, 2);
    grid->addWidget(p.labels[1], row, 3);
    grid->addWidget(p.opt[1], row + 1, 1);
    grid->addWidget(p.box[1], row + 1, 2);
    grid->addWidget(p.labels[2], row + 1, 3);
    bindRule(p.box[0], fixedRule, true, {QStringLiteral("0.00")}, 0, [rule](double v) { rule->FixedValue = v; });
    bindRule(p.box[1], factorRule, true, {}, 0, [rule](double v) { rule->Factor = v; });
    // The pair is captured by value because the local p is gone after the return; the copy points
    // to the same widgets and rule. clicked comes from the user only, so the setChecked in
    // EnableLengthRulePair does not come back here.
    for (int i = 0; i < 2; ++i)
        connect(p.opt[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, p, i]() mutable {
            p.rule->Mode = static_cast<int16_t>(i);
            EnableLengthRulePair(p);
        });
    return p;
}

// ---- enabling routines ------------------------------------------------------------------------

void Auto_Cal::EnableLengthRulePair(RulePair& pair)
{
    // Mode 0 means the fixed value and any other number the factor. With Mode 1, option 1 is
    // checked, box 0 is switched off and box 1 on. The flags follow the -1 for on, 0 for off
    // convention.
    const bool fixed = pair.rule->Mode == 0;
    pair.opt[fixed ? 0 : 1]->setChecked(true);
    CommonControl::SetEnabledColor(fixed ? -1 : 0, *pair.box[0]);
    CommonControl::SetEnabledColor(fixed ? 0 : -1, *pair.box[1]);
}

namespace {

// Switching on enables both boxes of each pair, whichever option is chosen. Callers must follow
// with EnableLengthRulePair to switch the unchosen box off again.
void enablePairs(std::array<Auto_Cal::RulePair, 4>& pairs, int first, int last, bool on)
{
    for (int k = first; k <= last; ++k)
        for (int i = 0; i < 2; ++i) {
            pairs[static_cast<size_t>(k)].opt[static_cast<size_t>(i)]->setEnabled(on);
            CommonControl::SetEnabledColor(on ? -1 : 0, *pairs[static_cast<size_t>(k)].box[static_cast<size_t>(i)]);
        }
    for (int k = first; k <= last; ++k)
        for (QLabel* l : pairs[static_cast<size_t>(k)].labels)
            l->setEnabled(on);
}

} // namespace

// Method 0 uses pairs 0 and 1, method 1 uses pairs 2 and 3, and any other method leaves all four
// off. Everything is switched off first so that nothing remains enabled from the previous method.
// Unlike ApplyCrossPlacement, this changes controls only and stores nothing.
void Auto_Cal::ApplyPlatePlacement(int method)
{
    enablePairs(hei_, 0, 3, false);
    if (method == 0 || method == 1) {
        const int first = method == 0 ? 0 : 2;
        enablePairs(hei_, first, first + 1, true);
        EnableLengthRulePair(hei_[static_cast<size_t>(first)]);
        EnableLengthRulePair(hei_[static_cast<size_t>(first + 1)]);
    }
}

void Auto_Cal::ApplyCrossPlacement(int method)
{
    s_.CrossConditions.HaichiType = static_cast<int16_t>(method);
    enablePairs(jyu_, 0, 3, false);
    if (method == 0 || method == 1) {
        // The same split as for the plates: method 1 gives first = 2, so pairs 2 and 3 are
        // enabled.
        const int first = method == 0 ? 0 : 2;
        enablePairs(jyu_, first, first + 1, true);
        EnableLengthRulePair(jyu_[static_cast<size_t>(first)]);
        EnableLengthRulePair(jyu_[static_cast<size_t>(first + 1)]);
    }
}

void Auto_Cal::ApplyNijiPlacement(int index)
{
    // This is the free function in cond, not a recursive call. It works on the copy first, and the
    // method is then read back from there, because `index` is the number of the option and need
    // not equal the method.
    cond::ApplyNijiPlacement(s_, index, chkAkikankaku_->isChecked());
    const int method = s_.NijiConditions.HaichiType;
    const bool clearances = method == 2;
    for (RulePair& p : niji_) {
        for (int i = 0; i < 2; ++i) {
            p.opt[static_cast<size_t>(i)]->setEnabled(clearances);
            CommonControl::SetEnabledColor(clearances ? -1 : 0, *p.box[static_cast<size_t>(i)]);
        }
        for (QLabel* l : p.labels)
            l->setEnabled(clearances);
        if (clearances)
            EnableLengthRulePair(p);
    }
    // Method 0 leaves only this tick usable, method 1 the two ticks below, and method 2 this tick
    // together with the clearance pairs.
    chkAkikankaku_->setEnabled(method == 0 || method == 2);
    chkNoneHaichi_->setEnabled(method == 1);
    chkMinSize_->setEnabled(method == 1);
    // Outside method 1 the size box is forced off, whatever MinSizeUse holds; the stored flag
    // itself is not changed here.
    EnableMinSizeInput(method == 1 ? s_.NijiConditions.MinSizeUse : int16_t(0));
}

void Auto_Cal::EnableMinSizeInput(int16_t flag)
{
    CommonControl::SetEnabledColor(flag, *imNMinSize_);
    if (auto* l = findChild<QLabel*>(QStringLiteral("LblMinSize")))
        l->setEnabled(flag != 0);
}

void Auto_Cal::enableLabels(const QString& name, int count, bool on)
{
    for (int i = 0; i < count; ++i)
        if (auto* l = findChild<QLabel*>(name + QStringLiteral("_%1").arg(i)))
            l->setEnabled(on);
}

// Qt keeps a child's own enabled setting while its page is disabled, so what the other enabling
// routines have set takes effect again when the page returns.
void Auto_Cal::EnableCurrentTab(int tab)
{
    for (size_t i = 0; i < frameWork_.size(); ++i)
        frameWork_[i]->setEnabled(static_cast<int>(i) == tab);
}

void Auto_Cal::EnableSmallBeamInputs()
{
    const bool on = chkKobari_->isChecked();
    CommonControl::SetEnabledColor(on ? -1 : 0, *imNumber21_);
    for (QRadioButton* o : option7_)
        o->setEnabled(on);
    // Only labels 0 and 1 follow the main tick alone; label 2 belongs to the size box and is
    // handled below.
    enableLabels(QStringLiteral("LblKobari"), 2, on);
    // The size box "(mm)" is usable only for "梁幅 ＝ 梁高 ＝".
    const bool size = on && !option7_[0]->isChecked();
    CommonControl::SetEnabledColor(size ? -1 : 0, *imNumber22_);
    if (auto* l = findChild<QLabel*>(QStringLiteral("LblKobari_2")))
        l->setEnabled(size);
}

// The day box needs both the tick and the construction days setting of the design. With the tick
// set and that setting off, name, price and labels 0 to 2 are on, while the day box and labels 3
// and 4 stay off.
void Auto_Cal::EnableSlopeProtectionInputs()
{
    const int16_t flag = chkNorimenHogo_->isChecked() ? -1 : 0;
    CommonControl::SetEnabledColor(flag, *imNNorimenHogoTanka_);
    CommonControl::SetEnabledColor(flag, *imTNorimenHogoName_);
    const bool days = d_.CostSettings.constructionDaysOn() == -1;
    CommonControl::SetEnabledColor(days ? flag : int16_t(0), *imTNorimenHogoDay_);
    for (int i = 0; i <= 4; ++i)
        if (auto* l = findChild<QLabel*>(QStringLiteral("LblHogo_%1").arg(i)))
            l->setEnabled(i >= 3 ? (days && flag != 0) : flag != 0);
}

void Auto_Cal::EnableThicknessList()
{
    const bool on = chkOtherThickness_->isChecked();
    sprdThickness_->setEnabled(on);
    const int rows = sprdThickness_->maxRows();
    // Rows and columns of the grid count from 1. Column 3, white when enabled, is the one
    // readInputs takes its texts from.
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= 2; ++c)
            sprdThickness_->setBackColor(c, r, on ? vbcolor::rgb(224, 254, 247) : vbcolor::kButtonFace);
        sprdThickness_->setBackColor(3, r, on ? vbcolor::rgb(255, 255, 255) : vbcolor::kButtonFace);
    }
}

void Auto_Cal::EnableImageSaveInputs()
{
    const bool on = chkAutoImage_->isChecked();
    command5_->setEnabled(on);
    imText2_->setEnabled(on);
    if (auto* l = findChild<QLabel*>(QStringLiteral("LblAutoImage")))
        l->setEnabled(on);
}

void Auto_Cal::showKasouhariPicture(int index, int formula)
{
    // A formula outside 0 to 7 falls back to picture 0. `index` is not checked and must be 0 or 1.
    picture1_[static_cast<size_t>(index)]->setPixmap(KasouhariPicture(formula >= 0 && formula <= 7 ? formula : 0));
}

// ---- the pattern count and the buttons ----------------------------------------------------------

void Auto_Cal::ShowPatternCount()
{
    // The ranges come from the copy, so the label follows edits not yet confirmed, while the
    // tendon count comes from the design. For example, 1.0 to 2.0 by 0.3 gives 5 values, rows 1 to
    // 3 by 1 give 3, and an inclination with equal start and end gives 1; with 2 tendons the label
    // shows 5 * 3 * 1 * 2 = 30.
    lblPattern_->setText(cond::PatternCountLabel(s_.RangeA, s_.RangeRows, s_.RangeAlpha, d_.AncInput.tendonCount()));
}

// Gathers control states into s_.Inputs just before the checks. Several boxes are passed on as
// text, which can tell an empty box from one holding 0.
void Auto_Cal::readInputs()
{
    cond::ControlInputs& in = s_.Inputs;
    in.MinSizeChecked = chkMinSize_->isChecked();
    in.MinSizeText = imNMinSize_->text();
    in.PlateAkiTateFactorText = hei_[2].box[1]->text();
    in.PlateAkiYokoFactorText = hei_[3].box[1]->text();
    in.MovieChecked = chkAutoImage_->isChecked();
    in.MoviePath = imText2_->text();
    in.SslSoilIndex = frameSsl_->isVisibleTo(this) ? cmbSsl_->currentIndex() : -1;
    in.RsiHoleIndex = cmbRsi_->currentIndex();
    in.RsiPourText = imNRsiPour_->text();
    in.RsiPourValue = imNRsiPour_->value();
    in.AttachAngleChecked = chkToritukekaku_->isChecked();
    in.AttachAngleText = imNToritukekaku_->text();
    in.ThicknessChecked = chkOtherThickness_->isChecked();
    // Emptied first because a failed check leaves the window open and this runs again. Entry i
    // then always stands for grid row i + 1, which showMissingBox relies on.
    in.ThicknessTexts.clear();
    for (int r = 1; r <= sprdThickness_->maxRows(); ++r)
        in.ThicknessTexts.push_back(sprdThickness_->text(3, r).trimmed());
    if (cond::IsSectionTableType(s_.TypeCode()))
        in.SectionTable = sectionTable_->table();
}

QWidget* Auto_Cal::missingBox(const cond::CheckFocus& focus) const
{
    using cond::MissingBox;
    // Gives null for an index outside the array, so a failed check without a usable index moves no
    // focus. It is generic because the arrays differ in length.
    const auto at = [](const auto& boxes, int index) -> QWidget* {
        return index >= 0 && static_cast<size_t>(index) < boxes.size() ? boxes[static_cast<size_t>(index)] : nullptr;
    };
    switch (focus.box) {
    case MissingBox::Pr: return imNPr_;
    case MissingBox::RangeA: return at(range_[0], focus.index);
    case MissingBox::RangeRows: return at(range_[1], focus.index);
    case MissingBox::RangeAlpha: return at(range_[2], focus.index);
    case MissingBox::Theta: return imnTheta_;
    case MissingBox::Drilling: return imNSakukou_;
    case MissingBox::ForceLimit: return imNTdLimt_;
    case MissingBox::ProtectionName: return imTNorimenHogoName_;
    case MissingBox::ProtectionPrice: return imNNorimenHogoTanka_;
    case MissingBox::ProtectionOutput: return imTNorimenHogoDay_;
    case MissingBox::SectionTable: return sectionTable_;
    case MissingBox::MinSize: return imNMinSize_;
    case MissingBox::BoxOut: return at(imNumD1_, focus.index);
    case MissingBox::MoviePath: return imText2_;
    case MissingBox::SslSoil: return cmbSsl_;
    case MissingBox::RsiHole: return cmbRsi_;
    case MissingBox::RsiPour: return imNRsiPour_;
    case MissingBox::AttachAngle: return imNToritukekaku_;
    case MissingBox::Thickness: return sprdThickness_;
    case MissingBox::None: break;
    }
    return nullptr;
}

// The order matters: readInputs must come before CheckInput, or the checks would judge old control
// states, and the design is written only after they pass. On failure the window stays open with
// the user's entries.
bool Auto_Cal::CmdCalc_Click()
{
    readInputs();
    cond::CheckFocus focus;
    if (cond::CheckInput(d_, s_, &focus) != -1) {
        if (QWidget* box = missingBox(focus))
            showMissingBox(*box, focus);
        return false;
    }
    // This is the one place that sets -1, so ShowForm reports success only after a confirmed run.
    result_ = -1;
    cond::ConfirmConditions(d_, s_);
    accept();
    return true;
}

// The tab change must come before the focus: it raises currentChanged, through which
// EnableCurrentTab enables the page, and Qt gives no focus to a disabled widget.
void Auto_Cal::showMissingBox(QWidget& box, const cond::CheckFocus& focus)
{
    // After the message: the box's tab on view and the box focused in the window made active
    // again (the message box that closed handed the activation back to no window of ours).
    for (size_t tab = 0; tab < frameWork_.size(); ++tab)
        if (frameWork_[tab]->isAncestorOf(&box))
            tabs_->setCurrentIndex(static_cast<int>(tab));
    activateWindow();
    box.setFocus(Qt::OtherFocusReason);
    // focus.index counts from 0 and grid rows from 1, so index 2 selects row 3 in the entry
    // column.
    if (focus.box == cond::MissingBox::Thickness)
        sprdThickness_->setActiveCell(3, focus.index + 1);
}

// The close box does not pass through here; it still yields 0 because result_ starts at 0 and only
// a confirmed run changes it.
void Auto_Cal::CmdCancel_Click()
{
    result_ = 0;
    reject();
}

} // namespace condui
