#include "engines/reaction/ui/settingsdialog.h"

#include "engines/reaction/sectiontablemodel.h"
#include "engines/reaction/ui/gammagrid.h"
#include "platform/widgets/screenkit.h"
#include "engines/reaction/ui/sectiontablewidget.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/textbox.h"
#include "records/designrecords.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace Pavek16::ui {

namespace {


NumberBox* numberBox(QWidget* parent, const char* name, const char* format, double min, double max)
{
    auto* b = new NumberBox(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setDisplayFormat(QString::fromUtf8(format));
    b->setRange(min, max);
    b->setMinimumWidth(110);
    return b;
}

void setBox(NumberBox* box, const std::optional<double>& v)
{
    if (v)
        box->setValue(*v);
    else
        box->clear();
}

std::optional<double> boxValue(const NumberBox* box)
{
    return box->optionalValue();
}

std::optional<int> boxInt(const NumberBox* box)
{
    if (auto v = box->optionalValue())
        return static_cast<int>(std::lround(*v));
    return std::nullopt;
}

// A caption, a box and its unit on one row of a form; a number box is named by its caption
// (the name its messages give it).
void addRow(QFormLayout* form, const QString& caption, QWidget* box, const QString& unit)
{
    if (qobject_cast<NumberBox*>(box) && box->accessibleName().isEmpty())
        box->setAccessibleName(caption);
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(box);
    if (!unit.isEmpty())
        h->addWidget(new QLabel(unit));
    h->addStretch();
    form->addRow(caption, row);
}

void selectData(QComboBox* combo, int value)
{
    combo->setCurrentIndex(combo->findData(value));
}

int currentData(const QComboBox* combo, int whenNone = -1)
{
    return combo->currentIndex() < 0 ? whenNone : combo->currentData().toInt();
}

} // namespace

SettingsDialog::SettingsDialog(HanDesignRecord& han, HanAuxRecord& aux, SeinouKeisuu& seinou, Uragome& uragome,
                               GenbaFramePtr frame, bool si, const QStringList& rebarNames, QWidget* parent)
    : QDialog(parent), han_(han), aux_(aux), seinou_(seinou), uragome_(uragome), frame_(std::move(frame)), si_(si)
{
    setWindowTitle(QStringLiteral("反力体設定"));
    setObjectName(QStringLiteral("frmHanSettings"));
    if (frame_) {
        workFrame_ = std::make_shared<GenbaFrame>();
        workFrame_->CopyFrom(*frame_);
    }

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("tabSettings"));
    buildTypeTab();
    buildGroundTab();
    buildAllowableTab();
    buildLimitStateTab();
    buildBackfillTab();
    buildSectionTab();
    sections_->setRebarNames(rebarNames);

    auto* btnCalc = new QPushButton(QStringLiteral("反力体計算へ"), this);
    btnCalc->setObjectName(QStringLiteral("cmdCalc"));
    auto* btnAuto = new QPushButton(QStringLiteral("自動計算へ"), this);
    btnAuto->setObjectName(QStringLiteral("cmdAuto"));
    auto* btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("cmdOK"));
    btnOk->setDefault(true);
    auto* btnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    btnCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(btnCalc, &QPushButton::clicked, this, [this] { confirm(NextStep::Calculate); });
    connect(btnAuto, &QPushButton::clicked, this, [this] { confirm(NextStep::AutoDesign); });
    connect(btnOk, &QPushButton::clicked, this, [this] { confirm(NextStep::None); });
    connect(btnCancel, &QPushButton::clicked, this, &SettingsDialog::cancel);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnCalc);
    buttons->addWidget(btnAuto);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);

    showForm(loadSettings(han_, aux_, seinou_, uragome_));
}

int16_t SettingsDialog::run(HanDesignRecord& han, HanAuxRecord& aux, SeinouKeisuu& seinou, Uragome& uragome,
                            GenbaFramePtr frame, bool si, const QStringList& rebarNames, int32_t left, int32_t top,
                            int32_t height, int32_t width, int16_t& nextStep, QWidget* parent)
{
    SettingsDialog dlg(han, aux, seinou, uragome, std::move(frame), si, rebarNames, parent);
    tablekit::placeOver(&dlg, {left, top, height, width});
    dlg.exec();
    nextStep = dlg.nextStep();
    return dlg.answer();
}

void SettingsDialog::buildTypeTab()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    cmbType_ = new QComboBox(page);
    cmbType_->setObjectName(QStringLiteral("cmbType"));
    for (const HanTypeChoice& t : hanTypeChoices())
        cmbType_->addItem(t.name, t.code);
    cmbShape_ = new QComboBox(page);
    cmbShape_->setObjectName(QStringLiteral("cmbShape"));
    cmbMaterial_ = new QComboBox(page);
    cmbMaterial_->setObjectName(QStringLiteral("cmbMaterial"));
    cmbMethod_ = new QComboBox(page);
    cmbMethod_->setObjectName(QStringLiteral("cmbMethod"));
    cmbMethod_->addItem(QStringLiteral("許容応力度法(仕様規定型)"), 1);
    cmbMethod_->addItem(QStringLiteral("限界状態設計法(性能照査型)"), 0);
    lblName_ = new QLabel(page);
    lblName_->setObjectName(QStringLiteral("lblName"));
    form->addRow(QStringLiteral("反力体の種類"), cmbType_);
    form->addRow(QStringLiteral("形状"), cmbShape_);
    form->addRow(QStringLiteral("材料"), cmbMaterial_);
    form->addRow(QStringLiteral("設計法"), cmbMethod_);
    form->addRow(QStringLiteral("名称"), lblName_);
    tabs_->addTab(page, QStringLiteral("反力体の種類"));

    connect(cmbType_, &QComboBox::currentIndexChanged, this, [this] { onTypeChanged(); });
    connect(cmbShape_, &QComboBox::currentIndexChanged, this, [this] { updateState(); });
    connect(cmbMethod_, &QComboBox::currentIndexChanged, this, [this] { updateState(); });
}

void SettingsDialog::buildGroundTab()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* beam = new QGroupBox(QStringLiteral("梁の計算"), page);
    auto* beamForm = new QFormLayout(beam);
    imnSubgrade_ = numberBox(beam, "imnSubgrade", "##0.000", 0, 999.999);
    imnBeamE_ = numberBox(beam, "imnBeamE", "##0.000", 0, 999.999);
    chkHalfPitch_ = new QCheckBox(QStringLiteral("張出し長をアンカー間隔の1/2とする"), beam);
    chkHalfPitch_->setObjectName(QStringLiteral("chkHalfPitch"));
    addRow(beamForm, QStringLiteral("地盤反力係数"), imnSubgrade_,
           si_ ? QStringLiteral("(×10^4 kN/m3)") : QStringLiteral("(kgf/cm3)"));
    addRow(beamForm, QStringLiteral("梁の弾力係数"), imnBeamE_,
           si_ ? QStringLiteral("(×10^4 N/mm²)") : QStringLiteral("(×10^5 kgf/cm2)"));
    beamForm->addRow(chkHalfPitch_);
    chkNoStirrups_ = new QCheckBox(QStringLiteral("のり枠はスターラップを考慮せずに照査する"), beam);
    chkNoStirrups_->setObjectName(QStringLiteral("chkNoStirrups"));
    beamForm->addRow(chkNoStirrups_);

    auto* bearing = new QGroupBox(QStringLiteral("地盤の支持力"), page);
    auto* bearingForm = new QFormLayout(bearing);
    chkBearing_ = new QCheckBox(QStringLiteral("地盤の許容支持力を考慮する"), bearing);
    chkBearing_->setObjectName(QStringLiteral("chkBearing"));
    imnQa_ = numberBox(bearing, "imnQa", "###0.0", 0, 9999.9);
    imnQu_ = numberBox(bearing, "imnQu", "###0.0", 0, 9999.9);
    bearingForm->addRow(chkBearing_);
    const QString bearingUnit = si_ ? QStringLiteral("(kN/m2)") : QStringLiteral("(tf/m2)");
    addRow(bearingForm, QStringLiteral("地盤の許容支持力 qa"), imnQa_, bearingUnit);
    addRow(bearingForm, QStringLiteral("地盤の限界支持力 qu"), imnQu_, bearingUnit);
    v->addWidget(beam);
    v->addWidget(bearing);
    v->addStretch();
    tabs_->addTab(page, QStringLiteral("設計条件"));
    connect(chkBearing_, &QCheckBox::toggled, this, [this] { updateState(); });
}

void SettingsDialog::buildAllowableTab()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    static const char* const names[6] = {"imnSigmaCk", "imnSigmaCa", "imnTauA", "imnTauPa", "imnTauOa", "imnSigmaSa"};
    for (int k = 0; k < 6; ++k) {
        imnAllowable_[k] = numberBox(page, names[k], "##0.00", 0, 9999.99);
        addRow(form, allowableCaption(k), imnAllowable_[k], si_ ? QStringLiteral("(N/mm²)") : QStringLiteral("(kgf/cm2)"));
    }
    tabs_->addTab(page, QStringLiteral("許容応力度"));
}

void SettingsDialog::buildLimitStateTab()
{
    auto* page = new QWidget;
    auto* h = new QHBoxLayout(page);
    auto* values = new QWidget(page);
    auto* form = new QFormLayout(values);
    struct Box {
        SettingsField field;
        const char* name;
        const char* caption;
        const char* format;
        double max;
        const char* unit;
    };
    static const Box boxes[] = {
        {SettingsField::DesignStrength, "imnFck", "設計基準強度 f'ck", "##0.0", 999.9, "(N/mm²)"},
        {SettingsField::YoungModulus, "imnEc", "ヤング係数 Ec", "#,##0", 9999999, "(N/mm²)"},
        {SettingsField::RebarYieldStrength, "imnFyk", "主鉄筋の引張降伏強度 fyk", "##0.0", 9999.9, "(N/mm²)"},
        {SettingsField::RebarYoungModulus, "imnEs", "主鉄筋のヤング係数 Es", "#,##0", 9999999, "(N/mm²)"},
        {SettingsField::StirrupYieldStrength, "imnFwyk", "スターラップの引張降伏強度 fwyk", "##0.0", 9999.9, "(N/mm²)"},
        {SettingsField::SurfaceShapeFactor, "imnK1", "鋼材の表面形状の係数 k1", "0.00", 9.99, ""},
        {SettingsField::QualityFactor, "imnK2", "品質の係数 k2", "0.00", 9.99, ""},
        {SettingsField::ShrinkageValue, "imnShrink", "収縮等の数値 ε'csd", "##0", 9999, "(×10^-6)"},
        {SettingsField::CrackWidthFactorValue, "imnCrackValue", "許容ひび割れ幅の係数値", "0.0000", 9.9999, "(×c)"},
        {SettingsField::ShearRebarStressLimit, "imnSigmaWa", "せん断補強筋の応力度の制限値", "##0.0", 9999.9, "(N/mm²)"},
    };
    txtGrade1_ = new TextBox(values);
    txtGrade1_->setObjectName(QStringLiteral("txtGrade1"));
    txtGrade1_->setMaxLength(40);
    txtGrade2_ = new TextBox(values);
    txtGrade2_->setObjectName(QStringLiteral("txtGrade2"));
    txtGrade2_->setMaxLength(40);
    cmbCrackType_ = new QComboBox(values);
    cmbCrackType_->setObjectName(QStringLiteral("cmbCrackType"));
    for (const CrackWidthChoice& c : crackWidthChoices())
        cmbCrackType_->addItem(c.caption, c.code);
    form->addRow(QStringLiteral("材料の規格"), txtGrade1_);
    for (const Box& b : boxes) {
        if (b.field == SettingsField::RebarYieldStrength)
            form->addRow(QStringLiteral("主鉄筋の規格"), txtGrade2_);
        if (b.field == SettingsField::CrackWidthFactorValue)
            form->addRow(QStringLiteral("許容ひび割れ幅の係数タイプ"), cmbCrackType_);
        NumberBox* box = numberBox(values, b.name, b.format, 0, b.max);
        seinouBoxes_[b.field] = box;
        addRow(form, QString::fromUtf8(b.caption), box, QString::fromUtf8(b.unit));
    }
    gamma_ = new GammaGrid(page);
    h->addWidget(values);
    h->addWidget(gamma_, 1);
    tabs_->addTab(page, QStringLiteral("限界状態設計法"));
    connect(cmbCrackType_, &QComboBox::currentIndexChanged, this, [this] { updateState(); });
}

void SettingsDialog::buildBackfillTab()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    chkBackfill_ = new QCheckBox(QStringLiteral("ざぶとんわく裏込め工を設ける"), page);
    chkBackfill_->setObjectName(QStringLiteral("chkBackfill"));
    v->addWidget(chkBackfill_);

    auto* thick = new QGroupBox(QStringLiteral("裏込め工の厚さ"), page);
    auto* g = new QGridLayout(thick);
    optClass_ = new QRadioButton(QStringLiteral("厚さを選択する"), thick);
    optClass_->setObjectName(QStringLiteral("optClass"));
    optDirect_ = new QRadioButton(QStringLiteral("厚さを直接入力する"), thick);
    optDirect_->setObjectName(QStringLiteral("optDirect"));
    auto* groupThick = new QButtonGroup(thick);
    groupThick->addButton(optClass_);
    groupThick->addButton(optDirect_);
    cmbClass_ = new QComboBox(thick);
    cmbClass_->setObjectName(QStringLiteral("cmbClass"));
    for (int16_t c = 0; c <= 7; ++c)
        cmbClass_->addItem(vb::CStr(backfillClassThickness(c)) + QStringLiteral("cm"), c);
    imnThickness_ = numberBox(thick, "imnThickness", "##0", 0, 999);
    imnThickness_->setAccessibleName(QStringLiteral("裏込め工の厚さ"));
    g->addWidget(optClass_, 0, 0);
    g->addWidget(cmbClass_, 0, 1);
    g->addWidget(optDirect_, 1, 0);
    g->addWidget(imnThickness_, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("(cm)")), 1, 2);
    v->addWidget(thick);

    auto* head = new QGroupBox(QStringLiteral("アンカー頭部"), page);
    auto* hg = new QGridLayout(head);
    chkHeadOffset_ = new QCheckBox(QStringLiteral("裏込め工の分だけアンカー頭部を嵩上げする"), head);
    chkHeadOffset_->setObjectName(QStringLiteral("chkHeadOffset"));
    optHeadAuto_ = new QRadioButton(QStringLiteral("裏込め工の厚さとする"), head);
    optHeadAuto_->setObjectName(QStringLiteral("optHeadAuto"));
    optHeadGiven_ = new QRadioButton(QStringLiteral("嵩上げ高さを指定する"), head);
    optHeadGiven_->setObjectName(QStringLiteral("optHeadGiven"));
    auto* groupHead = new QButtonGroup(head);
    groupHead->addButton(optHeadAuto_);
    groupHead->addButton(optHeadGiven_);
    imnHeadMm_ = numberBox(head, "imnHeadMm", "###0", 0, 9999);
    imnHeadMm_->setAccessibleName(QStringLiteral("アンカー頭部の嵩上げ高さ"));
    hg->addWidget(chkHeadOffset_, 0, 0, 1, 3);
    hg->addWidget(optHeadAuto_, 1, 0);
    hg->addWidget(optHeadGiven_, 2, 0);
    hg->addWidget(imnHeadMm_, 2, 1);
    hg->addWidget(new QLabel(QStringLiteral("(mm)")), 2, 2);
    v->addWidget(head);
    v->addStretch();
    tabs_->addTab(page, QStringLiteral("裏込め工"));

    for (QAbstractButton* b : {static_cast<QAbstractButton*>(chkBackfill_), static_cast<QAbstractButton*>(optClass_),
                               static_cast<QAbstractButton*>(optDirect_), static_cast<QAbstractButton*>(chkHeadOffset_),
                               static_cast<QAbstractButton*>(optHeadAuto_), static_cast<QAbstractButton*>(optHeadGiven_)})
        connect(b, &QAbstractButton::toggled, this, [this] { updateState(); });
}

void SettingsDialog::buildSectionTab()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    sections_ = new SectionTableWidget(page);
    v->addWidget(sections_);
    tabs_->addTab(page, QStringLiteral("検討断面"));
}

void SettingsDialog::fillShapesAndMaterials()
{
    const HanTypeChoice* t = findHanType(static_cast<int16_t>(currentData(cmbType_)));
    const QSignalBlocker b1(cmbShape_);
    const QSignalBlocker b2(cmbMaterial_);
    const int shape = currentData(cmbShape_);
    const QString material = cmbMaterial_->currentText();
    cmbShape_->clear();
    cmbMaterial_->clear();
    if (!t)
        return;
    for (const ShapeChoice& s : t->shapes) {
        QString caption = s.suffix;
        caption.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
        cmbShape_->addItem(caption.isEmpty() ? QStringLiteral("標準") : caption, s.code);
    }
    for (const QString& m : t->materials)
        cmbMaterial_->addItem(m);
    selectData(cmbShape_, shape);
    if (cmbShape_->currentIndex() < 0 && cmbShape_->count() > 0)
        cmbShape_->setCurrentIndex(0);
    const int m = cmbMaterial_->findText(material);
    cmbMaterial_->setCurrentIndex(m >= 0 ? m : (cmbMaterial_->count() > 0 ? 0 : -1));
}

void SettingsDialog::onTypeChanged()
{
    if (loading_)
        return;
    fillShapesAndMaterials();
    updateState();
}

void SettingsDialog::showForm(const SettingsForm& f)
{
    loading_ = true;
    selectData(cmbType_, f.typeCode);
    fillShapesAndMaterials();
    selectData(cmbShape_, f.shapeCode);
    {
        const int m = cmbMaterial_->findText(f.material);
        if (m >= 0)
            cmbMaterial_->setCurrentIndex(m);
    }
    selectData(cmbMethod_, f.designMethod == 0 ? 0 : 1);
    setBox(imnSubgrade_, f.subgrade);
    setBox(imnBeamE_, f.beamElasticity);
    chkHalfPitch_->setChecked(f.halfPitchOverhang);
    chkNoStirrups_->setChecked(f.stirrupsIgnored);
    chkBearing_->setChecked(f.bearingRequired);
    setBox(imnQa_, f.allowableBearing);
    setBox(imnQu_, f.ultimateBearing);
    for (int k = 0; k < 6; ++k)
        setBox(imnAllowable_[k], f.allowable[static_cast<size_t>(k)]);

    const SeinouForm& s = f.seinou;
    setBox(seinouBoxes_[SettingsField::DesignStrength], s.designStrength);
    setBox(seinouBoxes_[SettingsField::YoungModulus], s.youngModulus);
    setBox(seinouBoxes_[SettingsField::RebarYieldStrength], s.rebarYieldStrength);
    setBox(seinouBoxes_[SettingsField::RebarYoungModulus], s.rebarYoungModulus);
    setBox(seinouBoxes_[SettingsField::StirrupYieldStrength], s.stirrupYieldStrength);
    setBox(seinouBoxes_[SettingsField::SurfaceShapeFactor], s.surfaceShapeFactor);
    setBox(seinouBoxes_[SettingsField::QualityFactor], s.qualityFactor);
    setBox(seinouBoxes_[SettingsField::ShrinkageValue], s.shrinkageValue);
    setBox(seinouBoxes_[SettingsField::CrackWidthFactorValue], s.crackWidthFactorValue);
    setBox(seinouBoxes_[SettingsField::ShearRebarStressLimit], s.shearRebarStressLimit);
    txtGrade1_->setText(s.text1);
    txtGrade2_->setText(s.text2);
    selectData(cmbCrackType_, s.crackWidthFactorType);
    gamma_->setForm(f.gamma);

    const UragomeForm& u = f.uragome;
    chkBackfill_->setChecked(u.use);
    optDirect_->setChecked(u.thicknessDirect);
    optClass_->setChecked(!u.thicknessDirect);
    selectData(cmbClass_, u.thicknessClass);
    if (u.thicknessCm)
        imnThickness_->setValue(*u.thicknessCm);
    else
        imnThickness_->clear();
    chkHeadOffset_->setChecked(u.headOffsetOn);
    optHeadGiven_->setChecked(u.headOffsetGiven);
    optHeadAuto_->setChecked(!u.headOffsetGiven);
    if (u.headOffsetMm)
        imnHeadMm_->setValue(*u.headOffsetMm);
    else
        imnHeadMm_->clear();
    loading_ = false;
    updateState();
}

SettingsForm SettingsDialog::currentForm() const
{
    SettingsForm f;
    f.typeCode = static_cast<int16_t>(currentData(cmbType_));
    f.shapeCode = static_cast<int16_t>(currentData(cmbShape_));
    f.material = cmbMaterial_->currentIndex() < 0 ? QString() : cmbMaterial_->currentText();
    f.designMethod = static_cast<int16_t>(currentData(cmbMethod_, 1));
    f.subgrade = boxValue(imnSubgrade_);
    f.beamElasticity = boxValue(imnBeamE_);
    f.halfPitchOverhang = chkHalfPitch_->isChecked();
    f.stirrupsIgnored = chkNoStirrups_->isChecked();
    f.bearingRequired = chkBearing_->isChecked();
    f.allowableBearing = boxValue(imnQa_);
    f.ultimateBearing = boxValue(imnQu_);
    for (int k = 0; k < 6; ++k)
        f.allowable[static_cast<size_t>(k)] = boxValue(imnAllowable_[k]);

    SeinouForm& s = f.seinou;
    auto at = [this](SettingsField field) { return boxValue(seinouBoxes_.at(field)); };
    s.designStrength = at(SettingsField::DesignStrength);
    s.youngModulus = at(SettingsField::YoungModulus);
    s.text1 = txtGrade1_->text();
    s.rebarYieldStrength = at(SettingsField::RebarYieldStrength);
    s.rebarYoungModulus = at(SettingsField::RebarYoungModulus);
    s.text2 = txtGrade2_->text();
    s.stirrupYieldStrength = at(SettingsField::StirrupYieldStrength);
    s.surfaceShapeFactor = at(SettingsField::SurfaceShapeFactor);
    s.qualityFactor = at(SettingsField::QualityFactor);
    s.shrinkageValue = at(SettingsField::ShrinkageValue);
    s.crackWidthFactorType = static_cast<int16_t>(currentData(cmbCrackType_));
    s.crackWidthFactorValue = at(SettingsField::CrackWidthFactorValue);
    s.shearRebarStressLimit = at(SettingsField::ShearRebarStressLimit);
    f.gamma = gamma_->form();

    UragomeForm& u = f.uragome;
    u.use = chkBackfill_->isChecked();
    u.thicknessDirect = optDirect_->isChecked();
    u.thicknessClass = static_cast<int16_t>(currentData(cmbClass_));
    u.thicknessCm = boxInt(imnThickness_);
    u.headOffsetOn = chkHeadOffset_->isChecked();
    u.headOffsetGiven = optHeadGiven_->isChecked();
    u.headOffsetMm = boxInt(imnHeadMm_);
    return f;
}

void SettingsDialog::updateState()
{
    if (loading_)
        return;
    const SettingsForm f = currentForm();
    const HanTypeChoice* t = findHanType(f.typeCode);
    lblName_->setText(t ? displayName(*t, f.shapeCode) : QString());
    cmbShape_->setEnabled(f.usesShape() && cmbShape_->count() > 1);
    cmbMaterial_->setEnabled(f.usesMaterial() && cmbMaterial_->count() > 1);
    cmbMethod_->setEnabled(isFrameType(f.typeCode));

    imnSubgrade_->setEnabled(f.usesBeamValues());
    imnBeamE_->setEnabled(f.usesBeamValues());
    chkHalfPitch_->setEnabled(f.usesBeamValues());
    chkNoStirrups_->setEnabled(isFrameType(f.typeCode));
    imnQa_->setEnabled(f.bearingRequired);
    imnQu_->setEnabled(f.usesUltimateBearing());

    tabs_->setTabVisible(TabAllowable, f.usesAllowableStress());
    imnAllowable_[3]->setEnabled(f.usesPunching());
    tabs_->setTabVisible(TabLimitState, f.limitState());
    seinouBoxes_[SettingsField::CrackWidthFactorValue]->setEnabled(f.seinou.crackWidthFactorType == kCrackWidthGiven);

    tabs_->setTabVisible(TabBackfill, f.usesBackfill());
    const UragomeForm& u = f.uragome;
    optClass_->setEnabled(u.use);
    optDirect_->setEnabled(u.use);
    cmbClass_->setEnabled(u.use && !u.thicknessDirect);
    imnThickness_->setEnabled(u.use && u.thicknessDirect);
    chkHeadOffset_->setEnabled(u.use);
    optHeadAuto_->setEnabled(u.use && u.headOffsetOn);
    optHeadGiven_->setEnabled(u.use && u.headOffsetOn);
    imnHeadMm_->setEnabled(u.use && u.headOffsetOn && u.headOffsetGiven);

    // The section table of the site frame, for the types that design from sections.
    const bool sections = workFrame_ && f.typeCode >= HanTypeCode::FrameCastInPlace &&
                          f.typeCode <= HanTypeCode::ContinuousPlate;
    tabs_->setTabVisible(TabSections, sections);
    if (sections && f.typeCode != sectionType_) {
        if (sectionType_ >= 0)
            sections_->storeInto(*workFrame_);
        sections_->setFrame(*workFrame_, f.typeCode);
        sectionType_ = f.typeCode;
    } else if (!sections && sectionType_ >= 0) {
        sections_->storeInto(*workFrame_);
        sectionType_ = -1;
    }
}

void SettingsDialog::focusField(const SettingsIssue& issue)
{
    QWidget* w = nullptr;
    int tab = TabType;
    switch (issue.field) {
    case SettingsField::Type: w = cmbType_; break;
    case SettingsField::Shape: w = cmbShape_; break;
    case SettingsField::Material: w = cmbMaterial_; break;
    case SettingsField::DesignMethod: w = cmbMethod_; break;
    case SettingsField::Subgrade: w = imnSubgrade_; tab = TabGround; break;
    case SettingsField::BeamElasticity: w = imnBeamE_; tab = TabGround; break;
    case SettingsField::HalfPitch: w = chkHalfPitch_; tab = TabGround; break;
    case SettingsField::StirrupsIgnored: w = chkNoStirrups_; tab = TabGround; break;
    case SettingsField::BearingFlag: w = chkBearing_; tab = TabGround; break;
    case SettingsField::AllowableBearing: w = imnQa_; tab = TabGround; break;
    case SettingsField::UltimateBearing: w = imnQu_; tab = TabGround; break;
    case SettingsField::Allowable0:
    case SettingsField::Allowable1:
    case SettingsField::Allowable2:
    case SettingsField::Allowable3:
    case SettingsField::Allowable4:
    case SettingsField::Allowable5:
        w = imnAllowable_[static_cast<int>(issue.field) - static_cast<int>(SettingsField::Allowable0)];
        tab = TabAllowable;
        break;
    case SettingsField::Gamma:
        tabs_->setCurrentIndex(TabLimitState);
        gamma_->focusCell(issue.gammaCell);
        return;
    case SettingsField::CrackWidthFactorType: w = cmbCrackType_; tab = TabLimitState; break;
    case SettingsField::BackfillThicknessClass: w = cmbClass_; tab = TabBackfill; break;
    case SettingsField::BackfillThickness: w = imnThickness_; tab = TabBackfill; break;
    case SettingsField::BackfillHeadOffset: w = imnHeadMm_; tab = TabBackfill; break;
    default:
        if (auto it = seinouBoxes_.find(issue.field); it != seinouBoxes_.end()) {
            w = it->second;
            tab = TabLimitState;
        }
        break;
    }
    tabs_->setCurrentIndex(tab);
    if (w)
        w->setFocus(Qt::OtherFocusReason);
}

bool SettingsDialog::confirm(int16_t nextStep)
{
    const SettingsForm f = currentForm();
    if (auto issue = validateSettings(f)) {
        tablekit::showInputError(issue->message);
        focusField(*issue);
        return false;
    }
    if (sectionType_ >= 0 && workFrame_) {
        // Sections of the shown frame: checked with the rest, before anything is stored.
        SectionTable table = sections_->table();
        if (auto issue = validateSectionTable(table, f.typeCode)) {
            tablekit::showInputError(issue->message);
            tabs_->setCurrentIndex(TabSections);
            sections_->focusCell(issue->row, issue->column);
            return false;
        }
        sections_->storeInto(*workFrame_);
    }
    storeSettings(f, han_, aux_, seinou_, uragome_);
    if (frame_ && workFrame_)
        frame_->CopyFrom(*workFrame_);
    answer_ = -1;
    nextStep_ = nextStep;
    accept();
    return true;
}

void SettingsDialog::cancel()
{
    answer_ = 0;
    nextStep_ = NextStep::None;
    reject();
}

} // namespace Pavek16::ui
