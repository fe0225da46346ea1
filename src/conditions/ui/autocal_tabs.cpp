// The tabs 0 to 4 of the conditions window: their controls and the handlers that store into
// the working copy.
#include "conditions/ui/autocal.h"

#include "conditions/patterncount.h"
#include "conditions/ui/explanations.h"
#include "conditions/ui/pickers.h"
#include "engines/reaction/hancalc.h"
#include "engines/reaction/ui/sectiontablewidget.h"
#include "platform/vbnum.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/uihelpers_ui.h"
#include "platform/windowrect.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace condui {

using cond::BoxRule;

namespace {

// Zero spelled the way the box patterns write it: `##0` gives "0" and `0.00` gives "0.00".
// bindRule takes these texts as its list of zeros.
const QStringList kZero{QStringLiteral("0")};
const QStringList kZero00{QStringLiteral("0.00")};

} // namespace

// Builds the page with handlers that store straight into `s_`; loadTab0 fills it afterwards and
// relies on the controls made here. Grid row 0 holds Pr, rows 1 to 5 the ranges and the pattern
// count, and the rows from 6 on come from buildTab0Lower. The page has no parent yet, so the
// caller has to take it over.
QWidget* Auto_Cal::buildTab0()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(label(page, QStringLiteral("必要抑止力 Pr")), 0, 0);
    imNPr_ = numberBox(page, QStringLiteral("imNPr"), QStringLiteral("###0.0"), 0.1, 9999.9);
    bindRule(imNPr_, BoxRule::Z, true, {QStringLiteral("0.0")}, 0, [this](double v) { s_.Pr = static_cast<float>(v); });
    grid->addWidget(imNPr_, 0, 1);
    grid->addWidget(label(page, QStringLiteral("(kN/m)")), 0, 2);
    // The note opens below the button: window top + 1500 + button top, window left + 400 +
    // button left (twips).
    QPushButton* prButton = explainButton(page, QStringLiteral("DkFlatBtnPr"), {});
    // The button is made without an action because this note needs a position. The position is
    // worked out at the click, so the note follows a window that has been moved since the page was
    // built.
    connect(prButton, &QPushButton::clicked, this, [this, prButton] {
        float top = static_cast<float>(toTwips(y()) + 1500 + toTwips(prButton->y()));
        float left = static_cast<float>(toTwips(x()) + 400 + toTwips(prButton->x()));
        frmHosokuDlg_ShowForm(this, top, left);
    });
    grid->addWidget(prButton, 0, 4);
    buildRanges(page, grid);
    buildTab0Lower(page, grid);
    // rowCount() is read after both builders have run, so the stretch goes to a new empty row
    // below the last one used, and the controls stay packed at the top.
    grid->setRowStretch(grid->rowCount(), 1);
    return page;
}

// Lays out a 3 by 3 block: `r` runs over a, m and α, `i` over start, end and pitch. Pattern,
// limits, rule and target are all chosen from these two indexes, so a new row or a changed order
// must be carried through each choice and through loadTab0.
void Auto_Cal::buildRanges(QWidget* page, QGridLayout* grid)
{
    const QString heads[3] = {QStringLiteral("開始"), QStringLiteral("終了"), QStringLiteral("ピッチ")};
    for (int i = 0; i < 3; ++i)
        grid->addWidget(label(page, heads[i]), 1, 1 + i, Qt::AlignCenter);
    const QString captions[3] = {QStringLiteral("水平間隔 a (m)"), QStringLiteral("施工段数 m (段)"),
                                 QStringLiteral("アンカー傾角 α (°)")};
    for (int r = 0; r < 3; ++r) {
        grid->addWidget(label(page, captions[r]), 2 + r, 0);
        for (int i = 0; i < 3; ++i) {
            // Start and end of α take one decimal and its pitch whole degrees; a takes two
            // decimals throughout and the row counts none.
            const QString pattern = r == 0 ? QStringLiteral("0.00") : r == 1 ? QStringLiteral("#0")
                                  : i < 2 ? QStringLiteral("#0.0") : QStringLiteral("#0");
            const double max = r == 0 ? 9.99 : r == 1 ? 99 : 90;
            // A pitch of 0 steps nowhere: a typed 0 is refused with the box's range, as any
            // value out of range is, and the box keeps what it held.
            const double min = i < 2 ? 0 : r == 0 ? 0.01 : 1;
            // The names count rows from 1 and columns from 0: the pitch of the row count (r = 1, i
            // = 2) is imNumber2_2.
            auto* box = numberBox(page, QStringLiteral("imNumber%1_%2").arg(r + 1).arg(i), pattern, min, max);
            box->setAccessibleName(cond::RangeBoxName(r, i));
            // The handler keeps this pointer into `s_`, so the working copy must stay at its
            // address as long as the box lives. Assigning new values to it is harmless, moving it
            // elsewhere is not.
            AutoRange* range = r == 0 ? &s_.RangeA : r == 1 ? &s_.RangeRows : &s_.RangeAlpha;
            const BoxRule rule = r == 2 ? BoxRule::U : BoxRule::Z;
            const QStringList zeros = r == 0 ? kZero00 : kZero;
            // Besides storing its value, each range box is given ShowPatternCount, because the
            // pattern count depends on all nine boxes.
            bindRule(box, rule, true, zeros, -1E+308, [range, i](double v) { range->value(i) = v; },
                     [this] { ShowPatternCount(); });
            range_[static_cast<size_t>(r)][static_cast<size_t>(i)] = box;
            grid->addWidget(box, 2 + r, 1 + i);
        }
    }
    grid->addWidget(label(page, QStringLiteral("パターン数")), 5, 0);
    lblPattern_ = label(page, {}, QStringLiteral("LblPttern"));
    grid->addWidget(lblPattern_, 5, 1, 1, 4); // a count, or which box it still needs
}

// `row` is moved on before each new block, so a block can be inserted without renumbering those
// below it. The handlers here both store a choice and enable the boxes that belong to it, which is
// why loadTab0 can set several of them by a click alone.
void Auto_Cal::buildTab0Lower(QWidget* page, QGridLayout* grid)
{
    int row = 6;
    grid->addWidget(label(page, QStringLiteral("すべり面勾配 θ")), row, 0);
    cmbTheta_ = new QComboBox(page);
    cmbTheta_->setObjectName(QStringLiteral("CmbThetaType"));
    cmbTheta_->addItems({QStringLiteral("角度指定"), QStringLiteral("作図平均"), QStringLiteral("単純平均")});
    grid->addWidget(cmbTheta_, row, 1);
    imnTheta_ = numberBox(page, QStringLiteral("imnTheta"), QStringLiteral("#0.00"), -90, 90);
    imnTheta_->setAccessibleName(QStringLiteral("すべり面勾配 θ"));
    bindRule(imnTheta_, BoxRule::EU, true, {}, 0, [this](double v) { s_.ThetaValue = v; });
    grid->addWidget(imnTheta_, row, 2);
    grid->addWidget(label(page, QStringLiteral("(°)"), QStringLiteral("LblKakudo_0")), row, 3);
    grid->addWidget(explainButton(page, QStringLiteral("DkFlatBtnTheta"),
                                  [this] { ShowExplanation(Explanation::HosokuKakudo, this); }), row, 4);
    // Connected after addItems on purpose: the first items added to an empty combo make index 0
    // current, and a handler already connected would write 0 over the stored ThetaMode.
    connect(cmbTheta_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0)
            return;
        s_.ThetaMode = static_cast<int16_t>(i);
        // The fixed angle only for "角度指定".
        CommonControl::SetEnabledColor(i == 0 ? -1 : 0, *imnTheta_);
        enableLabels(QStringLiteral("LblKakudo"), 2, i == 0);
    });

    ++row;
    optTate_[0] = option(page, QStringLiteral("OptTateType_0"), QStringLiteral("水平間隔に連動"));
    optTate_[1] = option(page, QStringLiteral("OptTateType_1"), QStringLiteral("縦間隔固定"));
    // The two boxes hold different quantities, hence the different limits: imNumber4 is a
    // multiplier of the horizontal spacing, imNumber5 a length in metres.
    imNumber4_ = numberBox(page, QStringLiteral("imNumber4"), QStringLiteral("0.00"), 0, 99.99);
    imNumber5_ = numberBox(page, QStringLiteral("imNumber5"), QStringLiteral("0.00"), 0, 9.99);
    imNumber4_->setAccessibleName(QStringLiteral("縦間隔（水平間隔に連動）"));
    imNumber5_->setAccessibleName(QStringLiteral("縦間隔（縦間隔固定）"));
    bindRule(imNumber4_, BoxRule::Z, true, kZero00, 0, [this](double v) { s_.VPitchFactor = v; });
    bindRule(imNumber5_, BoxRule::Z, true, {QStringLiteral("0"), QStringLiteral("0.00")}, 0,
             [this](double v) { s_.VPitchFixed = v; });
    grid->addWidget(label(page, QStringLiteral("縦間隔")), row, 0);
    grid->addWidget(optTate_[0], row, 1);
    grid->addWidget(imNumber4_, row, 2);
    grid->addWidget(label(page, QStringLiteral("× 水平間隔"), QStringLiteral("LblTateHaiti_0")), row, 3);
    ++row;
    grid->addWidget(optTate_[1], row, 1);
    grid->addWidget(imNumber5_, row, 2);
    grid->addWidget(label(page, QStringLiteral("(m)"), QStringLiteral("LblTateHaiti_2")), row, 3);
    // Radio buttons with the same parent exclude one another in Qt. This pair and the 削孔径 pair
    // both sit on the page, so without a group for each, choosing in one pair would clear the
    // other.
    exclusive({optTate_[0], optTate_[1]});
    // clicked rather than toggled: toggled also fires for the button being switched off, which
    // would run the handler with the wrong `i` and could store the mode just left.
    for (int i = 0; i < 2; ++i)
        connect(optTate_[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] {
            s_.VPitchMode = static_cast<int16_t>(i);
            CommonControl::SetEnabledColor(i == 0 ? -1 : 0, *imNumber4_);
            CommonControl::SetEnabledColor(i == 0 ? 0 : -1, *imNumber5_);
            // Labels 0 and 1 belong to mode 0, labels 2 and 3 to mode 1. For i = 1 and k = 2 both
            // comparisons are false, so they are equal and the label is enabled. Numbers without a
            // label are skipped.
            for (int k = 0; k < 4; ++k)
                if (auto* l = findChild<QLabel*>(QStringLiteral("LblTateHaiti_%1").arg(k)))
                    l->setEnabled((k < 2) == (i == 0));
        });

    ++row;
    grid->addWidget(label(page, QStringLiteral("削孔径")), row, 0);
    optSakukou_[0] = option(page, QStringLiteral("OptSakukou_0"), QStringLiteral("各アンカー鋼材の登録値"));
    optSakukou_[1] = option(page, QStringLiteral("OptSakukou_1"), QStringLiteral("固定値"));
    imNSakukou_ = numberBox(page, QStringLiteral("imNSakukou"), QStringLiteral("##0"), 1, 999);
    imNSakukou_->setAccessibleName(QStringLiteral("削孔径（固定値）"));
    bindRule(imNSakukou_, BoxRule::Z, false, kZero, 0,
             [this](double v) { s_.SakukoukeiValue = vb::CInt(v); });
    cmdFai_ = new QPushButton(QStringLiteral("参考値"), page);
    cmdFai_->setObjectName(QStringLiteral("CmdFai"));
    // A reference diameter is taken over when the form returns -1; with another result the box and
    // the stored value stay as they were. The value is stored here directly as well as shown, so
    // the store does not depend on the box's handler.
    connect(cmdFai_, &QPushButton::clicked, this, [this] {
        int32_t diameter = 0;
        if (frmHosokuSakukou::ShowForm(this, diameter) == -1) {
            imNSakukou_->setValue(diameter);
            s_.SakukoukeiValue = static_cast<int16_t>(diameter);
        }
    });
    grid->addWidget(optSakukou_[0], row, 1, 1, 2);
    ++row;
    grid->addWidget(optSakukou_[1], row, 1);
    grid->addWidget(imNSakukou_, row, 2);
    grid->addWidget(label(page, QStringLiteral("(mm)"), QStringLiteral("LblSakukou")), row, 3);
    grid->addWidget(cmdFai_, row, 4, Qt::AlignLeft);
    exclusive({optSakukou_[0], optSakukou_[1]});
    // The fixed diameter, its unit label and the reference button are of use with option 1, so
    // they are enabled and disabled together.
    for (int i = 0; i < 2; ++i)
        connect(optSakukou_[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] {
            s_.SakukoukeiType = static_cast<int16_t>(i);
            CommonControl::SetEnabledColor(i != 0 ? -1 : 0, *imNSakukou_);
            cmdFai_->setEnabled(i != 0);
            if (auto* l = findChild<QLabel*>(QStringLiteral("LblSakukou")))
                l->setEnabled(i != 0);
        });

    ++row;
    chkTdLimit_ = new QCheckBox(QStringLiteral("設計アンカー力を制限する"), page);
    chkTdLimit_->setObjectName(QStringLiteral("ChkTdLimit"));
    imNTdLimt_ = numberBox(page, QStringLiteral("imNTdLimt"), QStringLiteral("###0.0"), 0.1, 9999.9);
    imNTdLimt_->setAccessibleName(QStringLiteral("設計アンカー力の制限値"));
    bindRule(imNTdLimt_, BoxRule::Z, false, {QStringLiteral("0.0")}, 0,
             [this](double v) { s_.TdLimit = static_cast<float>(v); });
    // toggled also fires when the program changes the tick, so setChecked in loadTab0 runs this
    // too if the state changes. The flag is -1 or 0, the same values SetEnabledColor takes for
    // enabled and disabled, and can be passed on as it is.
    connect(chkTdLimit_, &QCheckBox::toggled, this, [this](bool on) {
        s_.TdLimitFlag = on ? -1 : 0;
        CommonControl::SetEnabledColor(s_.TdLimitFlag, *imNTdLimt_);
        enableLabels(QStringLiteral("LblTdLimit"), 2, on);
    });
    grid->addWidget(chkTdLimit_, row, 0, 1, 2);
    grid->addWidget(label(page, QStringLiteral("Td　≦"), QStringLiteral("LblTdLimit_0")), row, 1, Qt::AlignRight);
    grid->addWidget(imNTdLimt_, row, 2);
    grid->addWidget(label(page, QStringLiteral("(kN/本)"), QStringLiteral("LblTdLimit_1")), row, 3);
    grid->addWidget(explainButton(page, QStringLiteral("DkFTdLimit"),
                                  [this] { ShowExplanation(Explanation::TdLimit, this); }), row, 4);

    ++row;
    grid->addWidget(label(page, QStringLiteral("自由長の丸め")), row, 0);
    // The three rounding buttons get a parent widget of their own. That alone makes them exclusive
    // among themselves and keeps them apart from the radio buttons placed on the page.
    auto* marume = new QWidget(page);
    auto* ml = new QHBoxLayout(marume);
    ml->setContentsMargins(0, 0, 0, 0);
    const QString mc[3] = {QStringLiteral("0.5(m)"), QStringLiteral("1.0(m)"), QStringLiteral("任意")};
    for (int i = 0; i < 3; ++i) {
        optMarume_[static_cast<size_t>(i)] = option(marume, QStringLiteral("OptJiyuutyouMarume_%1").arg(i), mc[i]);
        ml->addWidget(optMarume_[static_cast<size_t>(i)]);
        // The index is the stored mode: 0 for 0.5 m, 1 for 1.0 m, 2 for the value typed into the
        // box. The box and label are made further down, which is fine because the handler first
        // runs on a click after the page is built.
        connect(optMarume_[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] {
            s_.FreeLenRoundMode = i;
            CommonControl::SetEnabledColor(i == 2 ? -1 : 0, *imNJiyuuMarume_);
            if (auto* l = findChild<QLabel*>(QStringLiteral("LblMarume1")))
                l->setEnabled(i == 2);
        });
    }
    imNJiyuuMarume_ = numberBox(marume, QStringLiteral("imNJiyuuMarume"), QStringLiteral("#0.0"), 0, 9.9);
    imNJiyuuMarume_->setAccessibleName(QStringLiteral("自由長の丸め"));
    // Two rules are bound to the one box. Both store into FreeLenRoundUnit, so a change of the
    // target has to be made in both lines.
    bindRule(imNJiyuuMarume_, BoxRule::E, false, {}, 0, [this](double v) { s_.FreeLenRoundUnit = v; });
    bindRule(imNJiyuuMarume_, BoxRule::Z, true, {QStringLiteral("0.0")}, 0, [this](double v) { s_.FreeLenRoundUnit = v; });
    ml->addWidget(imNJiyuuMarume_);
    ml->addWidget(label(marume, QStringLiteral("(m)"), QStringLiteral("LblMarume1")));
    ml->addStretch();
    grid->addWidget(marume, row, 1, 1, 4);

    ++row;
    grid->addWidget(label(page, QStringLiteral("定着地盤挿入余裕長")), row, 0);
    auto* yotyou = new QWidget(page);
    auto* yl = new QGridLayout(yotyou);
    yl->setContentsMargins(0, 0, 0, 0);
    optYotyouType_[0] = option(yotyou, QStringLiteral("OptYotyouType_0"), QStringLiteral("定着地盤線に直行方向"));
    optYotyouType_[1] = option(yotyou, QStringLiteral("OptYotyouType_1"), QStringLiteral("アンカー打設方向"));
    // Direction and length buttons share the parent `yotyou`, so each set needs its own
    // QButtonGroup. Without the groups all five would exclude one another, and picking a length
    // would clear the direction.
    auto* typeGroup = new QButtonGroup(yotyou);
    for (int i = 0; i < 2; ++i) {
        typeGroup->addButton(optYotyouType_[static_cast<size_t>(i)], i);
        yl->addWidget(optYotyouType_[static_cast<size_t>(i)], 0, i * 2, 1, 2);
        connect(optYotyouType_[static_cast<size_t>(i)], &QRadioButton::clicked, this,
                [this, i] { s_.YotyouType = static_cast<int16_t>(i); });
    }
    auto* valueGroup = new QButtonGroup(yotyou);
    for (int i = 0; i < 3; ++i) {
        // The captions are those of the rounding above, and again index 2 is the typed value, the
        // one case in which the box is enabled.
        optYotyouValue_[static_cast<size_t>(i)] = option(yotyou, QStringLiteral("OptYotyouValue_%1").arg(i), mc[i]);
        valueGroup->addButton(optYotyouValue_[static_cast<size_t>(i)], i);
        yl->addWidget(optYotyouValue_[static_cast<size_t>(i)], 1, i);
        connect(optYotyouValue_[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] {
            s_.AnchorageAllowanceOption = i;
            CommonControl::SetEnabledColor(i == 2 ? -1 : 0, *imNYoyuutyou_);
            if (auto* l = findChild<QLabel*>(QStringLiteral("LblMarume2")))
                l->setEnabled(i == 2);
        });
    }
    imNYoyuutyou_ = numberBox(yotyou, QStringLiteral("imNYoyuutyou"), QStringLiteral("#0.0"), 0, 9.9);
    imNYoyuutyou_->setAccessibleName(QStringLiteral("定着地盤挿入余裕長"));
    bindRule(imNYoyuutyou_, BoxRule::V, false, {}, 0, [this](double v) { s_.AnchorageAllowanceUser = v; });
    bindRule(imNYoyuutyou_, BoxRule::V, true, {}, 0, [this](double v) { s_.AnchorageAllowanceUser = v; });
    yl->addWidget(imNYoyuutyou_, 1, 3);
    yl->addWidget(label(yotyou, QStringLiteral("(m)"), QStringLiteral("LblMarume2")), 1, 4);
    // This block takes two grid rows, the directions above and the lengths below. It stops before
    // column 4 to leave room for the explain button.
    grid->addWidget(yotyou, row, 1, 2, 3);
    grid->addWidget(explainButton(page, QStringLiteral("DkFlatBtnYotyou"), [this] { DlgSounyuYotyou_ShowForm(this); }),
                    row, 4);
}

// Builds the section page: standard-section button, choice of the bar length, table and two notes.
// The table is empty until openTabs gives it a frame, and openTabs also decides whether the length
// choice and the notes are shown.
QWidget* Auto_Cal::buildTab1()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* cmdDanmen = new QPushButton(QStringLiteral("標準断面"), page);
    cmdDanmen->setObjectName(QStringLiteral("CmdDanmen"));
    layout->addWidget(cmdDanmen, 0, Qt::AlignLeft);
    frameHaitiLen_ = new QGroupBox(QStringLiteral("鉄筋の配置長"), page);
    frameHaitiLen_->setObjectName(QStringLiteral("FrameHaitiLen"));
    auto* fl = new QHBoxLayout(frameHaitiLen_);
    const QString captions[2] = {QStringLiteral("直接入力"), QStringLiteral("芯かぶりから計算")};
    for (int i = 0; i < 2; ++i) {
        optHaitiLen_[static_cast<size_t>(i)] = option(frameHaitiLen_, QStringLiteral("OptHaitiLen_%1").arg(i), captions[i]);
        fl->addWidget(optHaitiLen_[static_cast<size_t>(i)]);
        connect(optHaitiLen_[static_cast<size_t>(i)], &QRadioButton::clicked, this,
                [this, i] { s_.TekkinLength = static_cast<int16_t>(i); });
    }
    fl->addWidget(explainButton(frameHaitiLen_, QStringLiteral("DkFlatBtnStirrup"),
                                [this] { ShowExplanation(Explanation::HaitiLen, this); }));
    fl->addStretch();
    layout->addWidget(frameHaitiLen_);
    sectionTable_ = new Pavek16::ui::SectionTableWidget(page);
    sectionTable_->setObjectName(QStringLiteral("UCtrlDanmenTable"));
    layout->addWidget(sectionTable_, 1);
    // openTabs finds these labels by the names LblComment_0 and LblComment_1, so name and count
    // must agree with the loop there.
    for (int i = 0; i < 2; ++i) {
        auto* note = label(page, i == 0 ? QStringLiteral("※スターラップは、検討欄にチェックした断面ごとに設定します。")
                                        : QStringLiteral("※スターラップを設けない断面はスターラップ欄のチェックを外してください。"),
                           QStringLiteral("LblComment_%1").arg(i));
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    // Replaces the section data of the current type by the standard section the user picks. The
    // order matters: the engine's form first, then its frame list, then the working copy, and last
    // the table, which is filled from the working copy.
    connect(cmdDanmen, &QPushButton::clicked, this, [this] {
        if (!d_.HanEngine)
            return;
        // The type comes from the engine and not from `s_`; the same number picks the entry in the
        // standard list and in the working copy.
        const int16_t type = d_.HanEngine->HanType();
        // The form gets the window's position and size in twips. A result other than -1 ends the
        // handler before anything is changed.
        if (d_.HanEngine->GetStandardSection(hanTypeCode(type), 0, 0, 0, toTwips(x()), toTwips(y()),
                                             toTwips(height()), toTwips(width())) != -1)
            return;
        auto standard = d_.HanEngine->GetFrameList();
        // Frame numbers count from 1: type 3 needs at least three entries in both lists, and 0 is
        // refused. A missing list or a type beyond either count leaves the working copy untouched.
        if (!standard || type < 1 || type > standard->Count() || type > s_.GenbaFrames->Count())
            return;
        s_.GenbaFrames->SetItem(type, standard->Item(type));
        sectionTable_->setFrame(*s_.GenbaFrames->Item(type), hanTypeCode(type));
    });
    return page;
}

// Builds the frame page. The rule pairs, the cut option and the box-out entry are handed addresses
// inside `s_.FrameConditions`, so what is typed goes into the working copy without a separate
// collecting step.
QWidget* Auto_Cal::buildTab2()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(label(page, QStringLiteral("横梁におけるアンカーのスパン数")), 0, 0, 1, 2);
    imNSpanNum_ = numberBox(page, QStringLiteral("imNSpanNum"), QStringLiteral("####0"), 0, 99);
    bindRule(imNSpanNum_, BoxRule::V, false, {}, 0, [this](double v) { s_.FrameConditions.SpanCount = v; });
    grid->addWidget(imNSpanNum_, 0, 2);
    grid->addWidget(label(page, QStringLiteral("スパン")), 0, 3);
    const QString sides[4] = {QStringLiteral("縦梁の張出し長（上）"), QStringLiteral("縦梁の張出し長（下）"),
                              QStringLiteral("横梁の張出し長（左）"), QStringLiteral("横梁の張出し長（右）")};
    // Same order as `sides`: top, bottom, left, right. The first two are multiples of the vertical
    // spacing and the last two of the horizontal, which is what `k < 2` selects below.
    LengthRule* rules[4] = {&s_.FrameConditions.HaridashiTop, &s_.FrameConditions.HaridashiBottom,
                            &s_.FrameConditions.HaridashiLeft, &s_.FrameConditions.HaridashiRight};
    // Each pair has two grid rows set aside, starting at rows 1, 3, 5 and 7. The cut option
    // follows in rows 9 and 10 and the box-out entry in row 11, so a further pair would mean
    // moving these.
    for (int k = 0; k < 4; ++k)
        kon_[static_cast<size_t>(k)] = makeRulePair(grid, 1 + k * 2, page, QStringLiteral("Kon%1").arg(k + 1), sides[k],
                                                    k < 2 ? QStringLiteral("×縦間隔") : QStringLiteral("×水平間隔"),
                                                    rules[k], BoxRule::EK, BoxRule::N, 0.01, 9.99);
    addHaridashiCut(grid, 9, page, QStringLiteral("ChkMinHaridashi"), QStringLiteral("imNMinHaridashi"),
                    chkMinHaridashi_, imNMinHaridashi_, &s_.FrameConditions.HaridashiCut,
                    &s_.FrameConditions.MinHaridashi);
    // The numbers 0, 1 and 2 passed on the frame, plate and cross pages follow the order of `d1`
    // in loadShapeTabs.
    addBoxOut(grid, 11, page, 0, &s_.FrameConditions.BoxOutD1);
    grid->setRowStretch(12, 1);
    return page;
}

// Makes the tick box and the minimum length in grid rows `row` and `row + 1` and hands both
// controls back through the reference parameters. The handlers keep `cut` and `minLength` after
// the call has returned, so both must point to fields that outlive the controls, not to locals.
void Auto_Cal::addHaridashiCut(QGridLayout* grid, int row, QWidget* parent, const QString& checkName,
                               const QString& boxName, QCheckBox*& check, NumberBox*& box, int16_t* cut,
                               double* minLength)
{
    check = new QCheckBox(QStringLiteral("張出し長がのり面指定範囲からはみ出した場合はカットする"), parent);
    check->setObjectName(checkName);
    grid->addWidget(check, row, 0, 1, 4);
    grid->addWidget(label(parent, QStringLiteral("最小張出し長")), row + 1, 0, 1, 2);
    box = numberBox(parent, boxName, QStringLiteral("0.00"), 0, 9.99);
    bindRule(box, BoxRule::V, false, {}, 0, [minLength](double v) { *minLength = v; });
    grid->addWidget(box, row + 1, 2);
    grid->addWidget(label(parent, QStringLiteral("(m)")), row + 1, 3);
    // The handler runs long after this call, so it keeps the box pointer by value instead of going
    // through the caller's variable.
    NumberBox* target = box;
    // toggled reacts to a change made by the program too, but not when the state stays the same;
    // loadShapeTabs therefore sets the enabled state of the length box itself.
    connect(check, &QCheckBox::toggled, this, [cut, target](bool on) {
        *cut = on ? 1 : 0;
        CommonControl::SetEnabledColor(on ? -1 : 0, *target);
    });
}

// Builds the flat-plate page. Picture, length values and the text of the last label stay blank
// here; loadShapeTabs supplies them and then applies the stored placement.
QWidget* Auto_Cal::buildTab3()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    picture1_[0] = label(page, {}, QStringLiteral("Picture1_0"));
    grid->addWidget(picture1_[0], 0, 0, 2, 1);
    auto* cmd = new QPushButton(QStringLiteral("仮想梁幅設定"), page);
    cmd->setObjectName(QStringLiteral("CmdKasouhariHeiban"));
    // The picture is drawn again from the stored type once ShowForm has returned, whatever the
    // user did there.
    connect(cmd, &QPushButton::clicked, this, [this] {
        frmH4::ShowForm(this, s_.PlateConditions.KasouhariType, s_.PlateConditions.KasouhariLimit);
        showKasouhariPicture(0, s_.PlateConditions.KasouhariType);
    });
    grid->addWidget(cmd, 0, 1);
    auto* sel = new QPushButton(QStringLiteral("選択プレート確認"), page);
    sel->setObjectName(QStringLiteral("CmdSelectPlate_0"));
    // The dialog is made anew at each click, so it works on the tendon input as it stands then. It
    // gets a plain pointer to the engine, which stays owned by `d_`.
    connect(sel, &QPushButton::clicked, this, [this] { DlgSelectPlate(d_.AncInput, d_.AncEngine.get(), this).exec(); });
    grid->addWidget(sel, 1, 1);
    const QString methods[3] = {QStringLiteral("長さを指定する"), QStringLiteral("空き間隔を指定する"),
                                QStringLiteral("地盤の許容支持力による最小形状")};
    for (int i = 0; i < 3; ++i) {
        optHeiban_[static_cast<size_t>(i)] = option(page, QStringLiteral("OptHeibanHaichi_%1").arg(i), methods[i]);
        grid->addWidget(optHeiban_[static_cast<size_t>(i)], 2 + i, 0, 1, 2);
        // The choice is stored before the placement is applied. loadShapeTabs uses setChecked,
        // which does not come through here, and so calls ApplyPlatePlacement itself.
        connect(optHeiban_[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] {
            s_.PlateConditions.HaichiType = static_cast<int16_t>(i);
            ApplyPlatePlacement(i);
        });
    }
    exclusive({optHeiban_[0], optHeiban_[1], optHeiban_[2]});
    const QString items[4] = {QStringLiteral("縦方向の長さ"), QStringLiteral("横方向の長さ"),
                              QStringLiteral("縦方向の空き間隔"), QStringLiteral("横方向の空き間隔")};
    LengthRule* rules[4] = {&s_.PlateConditions.SizeTate, &s_.PlateConditions.SizeYoko, &s_.PlateConditions.AkiTate,
                            &s_.PlateConditions.AkiYoko};
    // The first two pairs are sizes and the last two gaps: a size factor may reach 1.0, the full
    // span, while a gap factor ends at 0.99. The pairs start at rows 5, 7, 9 and 11, which puts
    // the box-out entry at row 13.
    for (int k = 0; k < 4; ++k)
        hei_[static_cast<size_t>(k)] = makeRulePair(grid, 5 + k * 2, page, QStringLiteral("hei%1").arg(k + 1), items[k],
                                                    QStringLiteral("×スパン長"), rules[k], k < 2 ? BoxRule::ZK : BoxRule::E,
                                                    BoxRule::V, 0.01, k < 2 ? 1.0 : 0.99);
    addBoxOut(grid, 13, page, 1, &s_.PlateConditions.BoxOutD1);
    label27_ = label(page, {}, QStringLiteral("Label27"));
    grid->addWidget(label27_, 14, 0, 1, 3);
    grid->setRowStretch(15, 1);
    return page;
}

// Builds the cross-block page on the same plan as the plate page, with two placement methods
// instead of three and the same limits for sizes and gaps.
QWidget* Auto_Cal::buildTab4()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    const QString methods[2] = {QStringLiteral("長さを指定する"), QStringLiteral("空き間隔を指定する")};
    for (int i = 0; i < 2; ++i) {
        optJyuji_[static_cast<size_t>(i)] = option(page, QStringLiteral("OptJyujiHaichi_%1").arg(i), methods[i]);
        grid->addWidget(optJyuji_[static_cast<size_t>(i)], i, 0, 1, 2);
        connect(optJyuji_[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] { ApplyCrossPlacement(i); });
    }
    exclusive({optJyuji_[0], optJyuji_[1]});
    const QString items[4] = {QStringLiteral("縦方向の長さ"), QStringLiteral("横方向の長さ"),
                              QStringLiteral("縦方向の空き間隔"), QStringLiteral("横方向の空き間隔")};
    LengthRule* rules[4] = {&s_.CrossConditions.SizeTate, &s_.CrossConditions.SizeYoko, &s_.CrossConditions.AkiTate,
                            &s_.CrossConditions.AkiYoko};
    // With two option rows above, the pairs start at rows 2, 4, 6 and 8, and the box-out entry
    // follows in row 10.
    for (int k = 0; k < 4; ++k)
        jyu_[static_cast<size_t>(k)] = makeRulePair(grid, 2 + k * 2, page, QStringLiteral("Jyu%1").arg(k + 1), items[k],
                                                    QStringLiteral("×スパン長"), rules[k], k < 2 ? BoxRule::ZK : BoxRule::E,
                                                    BoxRule::V, 0.01, k < 2 ? 1.0 : 0.99);
    // The fixed beam (梁幅固定 / 梁長固定) sits in a frame the window never shows; its boxes
    // still store what they hold.
    auto* hidden = new QGroupBox(page);
    hidden->setObjectName(QStringLiteral("FrameJyu5"));
    auto* hl = new QGridLayout(hidden);
    // loadShapeTabs looks these two boxes up by name and uses the result without a check, so the
    // names and the NumberBox type must stay as they are.
    auto* w = numberBox(hidden, QStringLiteral("imNumJyu5_0"), QStringLiteral("###0"), 0, 9999);
    auto* l = numberBox(hidden, QStringLiteral("imNumJyu5_1"), QStringLiteral("###0.00"), 0, 9999.99);
    w->setAccessibleName(QStringLiteral("梁幅固定"));
    l->setAccessibleName(QStringLiteral("梁長固定"));
    bindRule(w, BoxRule::V, false, {}, 0, [this](double v) { s_.CrossConditions.HariHaba = v; });
    bindRule(l, BoxRule::V, false, {}, 0, [this](double v) { s_.CrossConditions.HariNagasa = v; });
    hl->addWidget(option(hidden, QStringLiteral("OptionJyu5_0"), QStringLiteral("梁幅固定")), 0, 0);
    hl->addWidget(w, 0, 1);
    hl->addWidget(option(hidden, QStringLiteral("OptionJyu5_1"), QStringLiteral("梁長固定")), 1, 0);
    hl->addWidget(l, 1, 1);
    // Hiding the group hides its boxes with it, but they remain children of the page, so a lookup
    // by object name still finds them.
    hidden->setVisible(false);
    addBoxOut(grid, 10, page, 2, &s_.CrossConditions.BoxOutD1);
    grid->addWidget(hidden, 11, 0);
    grid->setRowStretch(12, 1);
    return page;
}

} // namespace condui
