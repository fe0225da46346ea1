#include "engines/anchor/ui/ancsettingsdialog.h"

#include "engines/anchor/ui/runresultdialog.h"

#include "records/checkset.h"
#include "engines/anchor/allowablesources.h"
#include "platform/angles.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/screenfit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace Ostrel16::screens {

using tablekit::makeNumberBox;
using tablekit::placeOver;
using tablekit::showInputError;
using tablekit::showSingle;
using tablekit::singleOf;

namespace {

QPushButton* addButton(QBoxLayout* row, QWidget* parent, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(caption);
    row->addWidget(b);
    return b;
}

QLabel* label(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

QString costText(int32_t yen)
{
    return yen < 0 ? QStringLiteral("-") : vb::Format(static_cast<double>(yen), QStringLiteral("#,##0"));
}

} // namespace

AncSettingsDialog::AncSettingsDialog(AncSettingsForm& form, ITendonCatalog* catalog, QWidget* parent)
    : QDialog(parent), form_(form), catalog_(catalog)
{
    setWindowTitle(form.retaining() ? QStringLiteral("土留めアンカー工 設計条件") : QStringLiteral("アンカー設定"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    build();
    showForm();
    // Sized once its texts are in (the note of the friction value among them).
    screenfit::fitWindow(this);
}

void AncSettingsDialog::build()
{
    auto* layout = new QVBoxLayout(this);
    // The conditions scroll where the screen is too low for them; the results of a run and the
    // buttons stay below them, in sight.
    auto* body = new QWidget(this);
    auto* columns = new QHBoxLayout(body);
    columns->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 1);
    left->addWidget(buildBasis());
    left->addWidget(buildFriction());
    if (form_.retaining()) {
        // The earth-retaining values take a column of their own beside the design method, so
        // that the conditions and the results of a run fit the screen's height together.
        auto* middle = new QVBoxLayout;
        columns->addLayout(middle, 1);
        middle->addWidget(buildDrill());
        middle->addWidget(buildRetaining());
        middle->addStretch(1);
    } else {
        left->addWidget(buildDrill());
    }
    left->addStretch(1);
    columns->addLayout(right, 1);
    right->addWidget(buildTendons(), 1);
    // The scroll area asks for the whole of its content once the content is complete.
    layout->addWidget(screenfit::scrollArea(body, this), 1);
    if (form_.retaining()) {
        layout->addWidget(buildResults());
        basis_ = new QLabel(this);
        basis_->setObjectName(QStringLiteral("LblPriceBasis"));
        basis_->setWordWrap(true);
        basis_->setVisible(false);
        layout->addWidget(basis_);
    }
    layout->addLayout(buildButtons());

    connect(formula_, &QComboBox::currentIndexChanged, this, &AncSettingsDialog::enableControls);
    connect(tightening_, &QCheckBox::toggled, this, &AncSettingsDialog::enableControls);
    connect(frictionKind_, &QComboBox::currentIndexChanged, this, &AncSettingsDialog::switchFrictionValue);
    connect(standard_, &QComboBox::currentIndexChanged, this, &AncSettingsDialog::enableControls);
    connect(drillRegistered_, &QRadioButton::toggled, this, &AncSettingsDialog::enableControls);
}

// Design standard, formula, effects.
QWidget* AncSettingsDialog::buildBasis()
{
    auto* basis = new QGroupBox(QStringLiteral("設計方法"), this);
    auto* g = new QGridLayout(basis);
    standard_ = new QComboBox(basis);
    standard_->addItems({QStringLiteral("地盤工学会基準"), QStringLiteral("建築基準")});
    g->addWidget(label(QStringLiteral("設計基準"), basis), 0, 0);
    g->addWidget(standard_, 0, 1, 1, 2);
    formula_ = new QComboBox(basis);
    formula_->addItems({QStringLiteral("計画安全率を用いる"), QStringLiteral("計画安全率を用いない")});
    g->addWidget(label(QStringLiteral("計算式"), basis), 1, 0);
    g->addWidget(formula_, 1, 1, 1, 2);
    pfs_ = makeNumberBox(basis, QStringLiteral("計画安全率"), QStringLiteral("0.00"), 0.01, 9.99);
    g->addWidget(label(QStringLiteral("計画安全率  PFs ＝"), basis), 2, 0);
    g->addWidget(pfs_, 2, 1);
    pull_ = new QCheckBox(QStringLiteral("引き止め効果"), basis);
    tightening_ = new QCheckBox(QStringLiteral("締め付け効果"), basis);
    g->addWidget(pull_, 3, 0);
    g->addWidget(tightening_, 3, 1);
    // The friction value of the tightening effect: tan φ itself, or the friction angle φ in
    // degrees (the record keeps tan φ either way; the kind tells how it was given).
    frictionKind_ = new QComboBox(basis);
    frictionKind_->addItems({QStringLiteral("tanφ で入力"), QStringLiteral("φ（度）で入力")});
    g->addWidget(frictionKind_, 3, 2);
    tanPhiLabel_ = label(QStringLiteral("tanφ ＝"), basis);
    tanPhi_ = makeNumberBox(basis, QStringLiteral("tanφ"), QStringLiteral("0.000"), 0, 9.999);
    g->addWidget(tanPhiLabel_, 4, 0);
    g->addWidget(tanPhi_, 4, 1);
    rank_ = new QComboBox(basis);
    rank_->addItems({QStringLiteral("ランクB"), QStringLiteral("ランクA（常時）"), QStringLiteral("ランクA（地震時）")});
    g->addWidget(label(QStringLiteral("アンカーランク"), basis), 5, 0);
    g->addWidget(rank_, 5, 1, 1, 2);
    return basis;
}

// The friction value of the anchor body and the safety factor, with their reference values.
QWidget* AncSettingsDialog::buildFriction()
{
    auto* friction = new QGroupBox(QStringLiteral("アンカー体の設計"), this);
    auto* f = new QGridLayout(friction);
    auto* frictionNote = new QLabel(friction);
    frictionNote->setObjectName(QStringLiteral("frictionNote"));
    f->addWidget(frictionNote, 0, 0, 1, 4);
    frictionNote_ = frictionNote;
    tau_ = makeNumberBox(friction, QStringLiteral("アンカー体の周面摩擦抵抗"), QStringLiteral("0.00"), 0.01, 99.99);
    f->addWidget(label(QStringLiteral("周面摩擦抵抗  τ ＝"), friction), 1, 0);
    f->addWidget(tau_, 1, 1);
    f->addWidget(label(form_.stressUnit(), friction), 1, 2);
    auto* tauRef = new QPushButton(QStringLiteral("参考値"), friction);
    tauRef->setObjectName(QStringLiteral("参考値τ"));
    f->addWidget(tauRef, 1, 3);
    tauA_ = makeNumberBox(friction, QStringLiteral("定着地盤の許容摩擦応力度"), QStringLiteral("0.00"), 0.01, 99.99);
    f->addWidget(label(QStringLiteral("許容摩擦応力度  τa ＝"), friction), 2, 0);
    f->addWidget(tauA_, 2, 1);
    f->addWidget(label(form_.stressUnit(), friction), 2, 2);
    fs_ = makeNumberBox(friction, QStringLiteral("設計安全率"), QStringLiteral("0.0"), 1.0, 9.9);
    f->addWidget(label(QStringLiteral("設計安全率  Fs ＝"), friction), 3, 0);
    f->addWidget(fs_, 3, 1);
    auto* fsRef = new QPushButton(QStringLiteral("参考値"), friction);
    fsRef->setObjectName(QStringLiteral("参考値Fs"));
    f->addWidget(fsRef, 3, 3);
    connect(tauRef, &QPushButton::clicked, this, &AncSettingsDialog::pickFriction);
    connect(fsRef, &QPushButton::clicked, this, &AncSettingsDialog::pickSafetyFactor);
    return friction;
}

// Drilling diameter and anchorage.
QWidget* AncSettingsDialog::buildDrill()
{
    auto* drill = new QGroupBox(QStringLiteral("削孔径"), this);
    auto* d = new QGridLayout(drill);
    drillRegistered_ = new QRadioButton(QStringLiteral("各アンカー鋼材の登録値"), drill);
    drillFixed_ = new QRadioButton(QStringLiteral("固定値"), drill);
    drill_ = makeNumberBox(drill, QStringLiteral("削孔径"), QStringLiteral("##0"), 1, 999);
    d->addWidget(drillRegistered_, 0, 0, 1, 3);
    d->addWidget(drillFixed_, 1, 0);
    d->addWidget(drill_, 1, 1);
    d->addWidget(label(QStringLiteral("(mm)"), drill), 1, 2);
    anchorage_ = new QComboBox(drill);
    anchorage_->addItems({QStringLiteral("くさび定着"), QStringLiteral("くさびナット定着")});
    d->addWidget(label(QStringLiteral("定着方式"), drill), 2, 0);
    d->addWidget(anchorage_, 2, 1, 1, 2);
    return drill;
}

// The design values of earth-retaining anchors.
QWidget* AncSettingsDialog::buildRetaining()
{
    auto* values = new QGroupBox(QStringLiteral("設計条件"), this);
    auto* v = new QGridLayout(values);
    reaction_ = makeNumberBox(values, QStringLiteral("支点反力"), QStringLiteral("###0.0"), 0.1, 9999.9);
    spacing_ = makeNumberBox(values, QStringLiteral("水平間隔"), QStringLiteral("0.00"), 0.01, 9.99);
    rows_ = makeNumberBox(values, QStringLiteral("施工段数"), QStringLiteral("#0"), 1, 99);
    alpha_ = makeNumberBox(values, QStringLiteral("アンカー傾角"), QStringLiteral("#0.0"), 0, 90);
    tdGiven_ = new QCheckBox(QStringLiteral("設計アンカー力を指定"), values);
    td_ = makeNumberBox(values, QStringLiteral("指定する設計アンカー力"), QStringLiteral("###0.0"), 0.1, 9999.9);
    v->addWidget(label(QStringLiteral("支点反力  R ＝"), values), 0, 0);
    v->addWidget(reaction_, 0, 1);
    v->addWidget(label(form_.forceUnit(), values), 0, 2);
    v->addWidget(label(QStringLiteral("水平間隔  a ＝"), values), 1, 0);
    v->addWidget(spacing_, 1, 1);
    v->addWidget(label(QStringLiteral("(m)"), values), 1, 2);
    v->addWidget(label(QStringLiteral("施工段数  m ＝"), values), 2, 0);
    v->addWidget(rows_, 2, 1);
    v->addWidget(label(QStringLiteral("(段)"), values), 2, 2);
    v->addWidget(label(QStringLiteral("アンカー傾角  α ＝"), values), 3, 0);
    v->addWidget(alpha_, 3, 1);
    v->addWidget(label(QStringLiteral("(°)"), values), 3, 2);
    v->addWidget(tdGiven_, 4, 0);
    v->addWidget(td_, 4, 1);
    v->addWidget(label(QStringLiteral("(kN/本)"), values), 4, 2);
    // The price of the whole anchor: its free length, and the ground its hole drills over the
    // free length and the anchor body.
    freeLength_ = makeNumberBox(values, QStringLiteral("自由長"), QStringLiteral("#0.0"), 0.1, kMaxRetainingFreeLength);
    drilledSoil_ = new QComboBox(values);
    for (const QString& name : drilledSoilNames())
        drilledSoil_->addItem(name);
    v->addWidget(label(QStringLiteral("自由長  lf ＝"), values), 5, 0);
    v->addWidget(freeLength_, 5, 1);
    v->addWidget(label(QStringLiteral("(m)"), values), 5, 2);
    v->addWidget(label(QStringLiteral("削孔地盤"), values), 6, 0);
    v->addWidget(drilledSoil_, 6, 1, 1, 2);
    connect(tdGiven_, &QCheckBox::toggled, this, &AncSettingsDialog::enableControls);
    return values;
}

// The registered tendon specifications and the choice of new ones from the master.
QWidget* AncSettingsDialog::buildTendons()
{
    auto* tendons = new QGroupBox(QStringLiteral("登録テンドン規格"), this);
    auto* t = new QGridLayout(tendons);
    kind_ = new QComboBox(tendons);
    method_ = new QComboBox(tendons);
    standardOfMethod_ = new QComboBox(tendons);
    t->addWidget(label(QStringLiteral("鋼材"), tendons), 0, 0);
    t->addWidget(kind_, 0, 1, 1, 3);
    t->addWidget(label(QStringLiteral("工法"), tendons), 1, 0);
    t->addWidget(method_, 1, 1, 1, 3);
    t->addWidget(label(QStringLiteral("規格"), tendons), 2, 0);
    t->addWidget(standardOfMethod_, 2, 1, 1, 3);
    auto* editRow = new QHBoxLayout;
    QPushButton* add = addButton(editRow, tendons, QStringLiteral("追加"));
    QPushButton* remove = addButton(editRow, tendons, QStringLiteral("削除"));
    QPushButton* up = addButton(editRow, tendons, QStringLiteral("上へ"));
    QPushButton* down = addButton(editRow, tendons, QStringLiteral("下へ"));
    t->addLayout(editRow, 3, 0, 1, 4);
    tendonList_ = new QTableWidget(0, 1, tendons);
    tendonList_->setHorizontalHeaderLabels({QStringLiteral("テンドン規格")});
    tendonList_->horizontalHeader()->setStretchLastSection(true);
    tendonList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tendonList_->setSelectionMode(QAbstractItemView::SingleSelection);
    tendonList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->addWidget(tendonList_, 4, 0, 1, 4);

    if (catalog_)
        for (const auto& k : catalog_->kinds())
            kind_->addItem(k.name, k.code);
    connect(kind_, &QComboBox::currentIndexChanged, this, &AncSettingsDialog::fillMethods);
    connect(method_, &QComboBox::currentIndexChanged, this, &AncSettingsDialog::fillStandards);
    fillMethods();
    connect(add, &QPushButton::clicked, this, [this] {
        QString why;
        if (!form_.addTendon(static_cast<int16_t>(kind_->currentData().toInt()),
                             static_cast<int16_t>(method_->currentData().toInt()),
                             static_cast<int16_t>(standardOfMethod_->currentData().toInt()), why)) {
            msg::MsgBox(why, msg::vbOKOnly + msg::vbInformation);
            return;
        }
        fillTendonList(static_cast<int>(form_.tendons.size()) - 1);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        const int row = tendonList_->currentRow();
        if (form_.removeTendon(row))
            fillTendonList(std::min(row, static_cast<int>(form_.tendons.size()) - 1));
    });
    connect(up, &QPushButton::clicked, this, [this] {
        const int row = tendonList_->currentRow();
        if (form_.moveTendon(row, -1))
            fillTendonList(row - 1);
    });
    connect(down, &QPushButton::clicked, this, [this] {
        const int row = tendonList_->currentRow();
        if (form_.moveTendon(row, 1))
            fillTendonList(row + 1);
    });
    return tendons;
}

// The results of an earth-retaining run.
QWidget* AncSettingsDialog::buildResults()
{
    results_ = new QTableWidget(0, 6, this);
    results_->setHorizontalHeaderLabels({QStringLiteral("テンドン規格"), QStringLiteral("呼び名"),
                                         QStringLiteral("Td(kN)"), QStringLiteral("La(m)"),
                                         QStringLiteral("概算工事費(円)"), QStringLiteral("状態")});
    results_->horizontalHeader()->setStretchLastSection(true);
    results_->setSelectionBehavior(QAbstractItemView::SelectRows);
    results_->setSelectionMode(QAbstractItemView::SingleSelection);
    results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    results_->setVisible(false);
    // A few designs in sight; the conditions above keep the rest of the window.
    results_->setMaximumHeight(180);
    return results_;
}

QBoxLayout* AncSettingsDialog::buildButtons()
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    if (form_.retaining()) {
        connect(addButton(buttons, this, QStringLiteral("計算")), &QPushButton::clicked, this,
                &AncSettingsDialog::calculate);
        connect(addButton(buttons, this, QStringLiteral("数量計算")), &QPushButton::clicked, this,
                [this] { runChoice(RunChoice::QuantityHandOver); });
        connect(addButton(buttons, this, QStringLiteral("内訳")), &QPushButton::clicked, this,
                [this] { runChoice(RunChoice::CostList); });
        connect(addButton(buttons, this, QStringLiteral("OK")), &QPushButton::clicked, this,
                [this] { runChoice(RunChoice::Accept); });
        connect(addButton(buttons, this, QStringLiteral("キャンセル")), &QPushButton::clicked, this,
                [this] { runChoice(RunChoice::Cancel); });
    } else {
        connect(addButton(buttons, this, QStringLiteral("アンカー工計算へ")), &QPushButton::clicked, this,
                [this] { finish(ToAnchorCalculation); });
        connect(addButton(buttons, this, QStringLiteral("反力体設定へ")), &QPushButton::clicked, this,
                [this] { finish(ToReactionBodySettings); });
        connect(addButton(buttons, this, QStringLiteral("自動計算へ")), &QPushButton::clicked, this,
                [this] { finish(ToAutomaticDesign); });
        connect(addButton(buttons, this, QStringLiteral("OK")), &QPushButton::clicked, this, [this] { finish(None); });
        connect(addButton(buttons, this, QStringLiteral("キャンセル")), &QPushButton::clicked, this,
                &AncSettingsDialog::reject);
    }
    return buttons;
}

QPushButton* AncSettingsDialog::button(const QString& caption) const { return findChild<QPushButton*>(caption); }

void AncSettingsDialog::showForm()
{
    const QSignalBlocker block(standard_);
    standard_->setCurrentIndex(form_.designStandard == AncDesignRecord::kStandardBuilding ? 1 : 0);
    formula_->setCurrentIndex(form_.formulaKind == 0 ? 0 : 1);
    showSingle(pfs_, form_.plannedSafetyFactor);
    pull_->setChecked(form_.pullEffect == 1);
    tightening_->setChecked(form_.tighteningEffect == 1);
    {
        const QSignalBlocker blockKind(frictionKind_);
        frictionKind_->setCurrentIndex(form_.frictionKind == 0 ? 0 : 1);
    }
    showFrictionValue(form_.tanPhi);
    rank_->setCurrentIndex(form_.anchorRank <= 2 ? form_.anchorRank : 1);
    showSingle(tau_, form_.tau);
    showSingle(tauA_, form_.tauA);
    showSingle(fs_, form_.safetyFactor);
    (form_.drillOption == 1 ? drillFixed_ : drillRegistered_)->setChecked(true);
    if (form_.fixedDrill > 0)
        drill_->setValue(form_.fixedDrill);
    else
        drill_->clear();
    anchorage_->setCurrentIndex(form_.anchorageMethod == 1 ? 1 : 0);
    if (form_.retaining()) {
        showSingle(reaction_, form_.reaction);
        if (form_.spacing > 0)
            spacing_->setValue(form_.spacing);
        if (form_.rows > 0)
            rows_->setValue(form_.rows);
        showSingle(alpha_, form_.alpha);
        tdGiven_->setChecked(form_.tdGiven != 0);
        if (form_.td > 0)
            td_->setValue(form_.td);
        freeLength_->setValue(form_.freeLength);
        drilledSoil_->setCurrentIndex(form_.drilledSoil - kFirstDrilledSoil);
    }
    fillTendonList(form_.tendons.empty() ? -1 : 0);
    enableControls();
}

void AncSettingsDialog::fillTendonList(int current)
{
    tendonList_->setRowCount(static_cast<int>(form_.tendons.size()));
    for (int i = 0; i < static_cast<int>(form_.tendons.size()); ++i)
        tendonList_->setItem(i, 0, new QTableWidgetItem(form_.tendons[static_cast<size_t>(i)].display));
    if (current >= 0 && current < tendonList_->rowCount())
        tendonList_->setCurrentCell(current, 0);
}

void AncSettingsDialog::fillMethods()
{
    method_->clear();
    if (catalog_ && kind_->currentIndex() >= 0)
        for (const auto& m : catalog_->methods(static_cast<int16_t>(kind_->currentData().toInt())))
            method_->addItem(m.name, m.code);
    fillStandards();
}

void AncSettingsDialog::fillStandards()
{
    standardOfMethod_->clear();
    if (catalog_ && method_->currentIndex() >= 0)
        for (const auto& s : catalog_->standards(static_cast<int16_t>(kind_->currentData().toInt()),
                                                 static_cast<int16_t>(method_->currentData().toInt())))
            standardOfMethod_->addItem(s.name, s.code);
}

void AncSettingsDialog::showFrictionValue(float tanPhi)
{
    const bool angle = frictionKind_->currentIndex() == 1;
    tanPhiLabel_->setText(angle ? QStringLiteral("φ（度） ＝") : QStringLiteral("tanφ ＝"));
    tanPhi_->setDisplayFormat(angle ? QStringLiteral("0.00") : QStringLiteral("0.000"));
    tanPhi_->setRange(0.0, angle ? 89.99 : 9.999);
    tanPhi_->setAccessibleName(angle ? QStringLiteral("φ") : QStringLiteral("tanφ"));
    if (!std::isfinite(tanPhi) || vb::isUnset(tanPhi))
        tanPhi_->clear();
    else if (angle)
        tanPhi_->setValue(tablekit::roundedNumber(angles::RadToDeg(std::atan(static_cast<double>(tanPhi))), 2));
    else
        tanPhi_->setValue(tanPhi);
}

float AncSettingsDialog::frictionValue() const
{
    if (tanPhi_->isEmpty())
        return vb::kUnsetSingle;
    if (frictionKind_->currentIndex() != 1)
        return static_cast<float>(tanPhi_->value());
    return static_cast<float>(std::tan(angles::DegToRad(tanPhi_->value())));
}

void AncSettingsDialog::switchFrictionValue()
{
    // The value shown so far, read in the kind it was shown in, then shown in the new kind.
    const bool nowAngle = frictionKind_->currentIndex() == 1;
    float tanPhi = vb::kUnsetSingle;
    if (!tanPhi_->isEmpty())
        tanPhi = nowAngle ? static_cast<float>(tanPhi_->value())
                          : static_cast<float>(std::tan(angles::DegToRad(tanPhi_->value())));
    showFrictionValue(tanPhi);
    enableControls();
}

void AncSettingsDialog::enableControls()
{
    pfs_->setEnabled(formula_->currentIndex() == 0 && !form_.retaining());
    tanPhi_->setEnabled(tightening_->isChecked() && !form_.retaining());
    pull_->setEnabled(!form_.retaining());
    tightening_->setEnabled(!form_.retaining());
    formula_->setEnabled(!form_.retaining());
    frictionKind_->setEnabled(tightening_->isChecked() && !form_.retaining());
    // The design standard decides the friction value of the anchor body.
    const bool building = standard_->currentIndex() == 1;
    tau_->setEnabled(!building);
    fs_->setEnabled(!building);
    tauA_->setEnabled(building);
    frictionNote_->setText(building ? QStringLiteral("定着地盤の許容摩擦応力度 τa で設計します（安全率なし）。")
                                    : QStringLiteral("アンカー体の周面摩擦抵抗 τ と設計安全率 Fs で設計します。"));
    drill_->setEnabled(drillFixed_->isChecked());
    if (form_.retaining()) {
        td_->setEnabled(tdGiven_->isChecked());
        reaction_->setEnabled(!tdGiven_->isChecked());
    }
}

bool AncSettingsDialog::takeValues()
{
    AncSettingsForm before = form_;
    form_.designStandard = static_cast<uint8_t>(standard_->currentIndex() == 1 ? 1 : 0);
    form_.formulaKind = static_cast<uint8_t>(formula_->currentIndex() == 0 ? 0 : 1);
    form_.plannedSafetyFactor = singleOf(pfs_);
    form_.pullEffect = pull_->isChecked() ? 1 : 0;
    form_.tighteningEffect = tightening_->isChecked() ? 1 : 0;
    form_.tanPhi = frictionValue();
    form_.frictionKind = static_cast<uint8_t>(frictionKind_->currentIndex() == 1 ? 1 : 0);
    form_.anchorRank = static_cast<uint8_t>(std::max(0, rank_->currentIndex()));
    form_.tau = singleOf(tau_);
    form_.tauA = singleOf(tauA_);
    form_.safetyFactor = singleOf(fs_);
    form_.drillOption = drillFixed_->isChecked() ? 1 : 0;
    form_.fixedDrill = drill_->isEmpty() ? 0 : static_cast<int16_t>(std::lround(drill_->value()));
    form_.anchorageMethod = static_cast<int16_t>(anchorage_->currentIndex() == 1 ? 1 : 0);
    if (form_.retaining()) {
        form_.reaction = singleOf(reaction_);
        form_.spacing = spacing_->isEmpty() ? 0.0f : static_cast<float>(spacing_->value());
        form_.rows = rows_->isEmpty() ? 0 : static_cast<int16_t>(std::lround(rows_->value()));
        form_.alpha = singleOf(alpha_);
        form_.tdGiven = tdGiven_->isChecked() ? -1 : 0;
        form_.td = td_->isEmpty() ? 0.0f : static_cast<float>(td_->value());
        form_.freeLength = freeLength_->isEmpty() ? 0.0f : static_cast<float>(freeLength_->value());
        form_.drilledSoil = static_cast<int16_t>(drilledSoil_->currentIndex() + kFirstDrilledSoil);
    }
    // A number typed out of range is told with its range, never as a value that is missing;
    // the box keeps the value it had.
    const QString refused = tablekit::refusedBoxMessage(this);
    const QString problem = refused.isEmpty() ? form_.validate() : refused;
    if (!problem.isEmpty()) {
        const std::vector<TendonSpec> tendons = form_.tendons;
        form_ = before;
        form_.tendons = tendons; // the list edits stay on the screen
        showInputError(problem);
        return false;
    }
    return true;
}

void AncSettingsDialog::finish(Outcome outcome)
{
    if (!takeValues())
        return;
    outcome_ = outcome;
    accept();
}

void AncSettingsDialog::attachRun(SingleRun* run, AncDesignRecord* record, int16_t* checkArg2, int16_t* checkArg1,
                                  CheckSet* checks, rec::RecordImage* work)
{
    run_ = run;
    runRecord_ = record;
    checkArg2_ = checkArg2;
    checkArg1_ = checkArg1;
    checks_ = checks;
    work_ = work;
    fillResults();
}

void AncSettingsDialog::fillResults()
{
    if (!results_)
        return;
    const bool show = run_ && run_->running() && run_->hasResults();
    const bool shown = !results_->isHidden();
    results_->setVisible(show);
    if (basis_) {
        basis_->setText(show ? run_->priceBasis() : QString());
        basis_->setVisible(show && !run_->priceBasis().isEmpty());
    }
    // The window grows by the results (and shrinks without them), the conditions whole above.
    if (show != shown)
        screenfit::fitWindow(this);
    for (const char* caption : {"数量計算", "内訳"})
        if (QPushButton* b = button(QString::fromUtf8(caption)))
            b->setEnabled(show);
    if (!show)
        return;
    results_->setRowCount(run_->count());
    for (int16_t i = 1; i <= run_->count(); ++i) {
        const RunDesignRow& r = run_->row(i);
        const QStringList cells{r.specName,
                                r.tendonName,
                                vb::Format(static_cast<double>(r.td), QStringLiteral("0.0")),
                                r.la > 0 ? vb::Format(static_cast<double>(r.la), QStringLiteral("0.0")) : QString(),
                                costText(run_->cost(i)),
                                !r.usable()             ? QStringLiteral("規格なし")
                                : run_->cost(i) < 0 ? run_->costReason(i)
                                                    : QString()};
        setRunRow(results_, i - 1, cells, 2);
        // The status column is a text.
        results_->item(i - 1, 5)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    fitRunColumns(results_);
    if (run_->chosen() > 0)
        results_->setCurrentCell(run_->chosen() - 1, 0);
}

void AncSettingsDialog::calculate()
{
    if (!takeValues() || !run_ || !runRecord_ || !work_)
        return;
    AncDesignRecord copy = *runRecord_;
    form_.store(copy);
    calculated_ = true;
    if (run_->settingsCalculate(copy, *checkArg2_, *checkArg1_, checks_, *work_)) {
        *runRecord_ = copy;
        outcome_ = None;
        accept();
        return;
    }
    *runRecord_ = copy;
    if (run_->aborted()) {
        reject();
        return;
    }
    fillResults();
}

void AncSettingsDialog::runChoice(RunChoice::Kind kind)
{
    if (kind != RunChoice::Cancel && !takeValues())
        return;
    RunChoice choice;
    choice.kind = kind;
    choice.index = results_ && results_->currentRow() >= 0 ? static_cast<int16_t>(results_->currentRow() + 1)
                                                           : (run_ ? run_->chosen() : int16_t(0));
    if (run_ && work_)
        run_->settingsChoice(choice, *work_);
    if (kind == RunChoice::Cancel)
        reject();
    else
        accept();
}

void AncSettingsDialog::pickFriction()
{
    QMenu menu(this);
    for (const FrictionReference& f : frictionReferences()) {
        QAction* a = menu.addAction(f.text);
        const double lower = f.lower;
        connect(a, &QAction::triggered, this, [this, lower] {
            // The reference values are in N/mm²; a gravitational design takes kgf/cm².
            const double v = AncDesignRecord::unitIndex(form_.unitSystem) == 0 ? lower / 0.0980665 : lower;
            tau_->setValue(tablekit::roundedNumber(v, 2));
        });
    }
    menu.exec(QCursor::pos());
}

void AncSettingsDialog::pickSafetyFactor()
{
    const float fs = referenceSafetyFactor(static_cast<uint8_t>(std::max(0, rank_->currentIndex())));
    if (std::isfinite(fs) && !vb::isUnset(fs))
        fs_->setValue(fs);
}

// ---------------------------------------------------------------------------------------------

int SettingsDialog(const AncDesignRecord& record, int16_t& checkArg2, int16_t& checkArg1, CheckSet& checks,
                   rec::RecordImage& work, int32_t left, int32_t top, int32_t height, int32_t width,
                   int16_t& anchorageMethod, int16_t& anchorScreenValueA, int16_t& anchorScreenValueB, int16_t& modified,
                   AncDesignRecord& out, uint8_t& nextStep, int16_t unitSystem, SingleRun* run,
                   ITendonCatalog* catalog, QWidget* parent)
{
    (void)anchorScreenValueA;
    (void)anchorScreenValueB;
    nextStep = 0;
    MasterTendonCatalog master;
    if (!catalog)
        catalog = &master;
    SingleRun standalone; // the screen's own run when the caller hands none
    SingleRun& theRun = run ? *run : standalone;

    AncSettingsForm form(catalog);
    form.load(record, unitSystem, anchorageMethod);
    AncSettingsDialog dialog(form, catalog, parent);
    AncDesignRecord runRecord = record;
    if (form.retaining()) {
        theRun.beginSettings();
        dialog.attachRun(&theRun, &runRecord, &checkArg2, &checkArg1, &checks, &work);
    }
    placeOver(&dialog, {left, top, height, width});
    const bool confirmed = dialog.exec() == QDialog::Accepted;

    if (!confirmed) {
        // Closed by Esc or the window's close box: the run ends as on キャンセル. Left waiting for
        // the screen's answer, the program would show the screen again at once, round after round.
        if (form.retaining()) {
            RunChoice cancel;
            cancel.kind = RunChoice::Cancel;
            cancel.index = theRun.chosen();
            theRun.settingsChoice(cancel, work);
        }
        out = record;
        return 0;
    }
    out = form.retaining() && dialog.calculated() ? runRecord : record;
    form.store(out);
    anchorageMethod = form.anchorageMethod;
    if (!(out == record))
        modified = -1;
    nextStep = static_cast<uint8_t>(dialog.outcome());
    return -1;
}

} // namespace Ostrel16::screens
