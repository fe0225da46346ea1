// The tabs 5 to 8 of the conditions window: continuous plates, pressure plates and products,
// the anchor-length adjustment and the other settings.
#include "conditions/ui/autocal.h"

#include "conditions/ui/explanations.h"
#include "conditions/ui/illustrations.h"
#include "conditions/ui/pickers.h"
#include "engines/cost/gaisanengine.h"
#include "engines/reaction/hancalc.h"
#include "platform/savefolders.h"
#include "platform/vbnum.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/textbox.h"
#include "platform/widgets/uihelpers_ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace condui {

using cond::BoxRule;

// Builds the page top to bottom in one grid; entered values go straight into
// s_.ContinuousConditions, and widgets used later are kept in members. The page is created without
// a parent, so the caller has to take ownership of it.
QWidget* Auto_Cal::buildTab5()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    picture1_[1] = label(page, {}, QStringLiteral("Picture1_1"));
    grid->addWidget(picture1_[1], 0, 0, 2, 1);
    auto* cmd = new QPushButton(QStringLiteral("仮想梁幅設定"), page);
    cmd->setObjectName(QStringLiteral("CmdKasouhariRenzoku"));
    connect(cmd, &QPushButton::clicked, this, [this] {
        // The picture is redrawn after the dialog returns, from whatever type s_ then holds, with
        // no check of how the dialog was closed. In the other order it would show the type from
        // before the dialog.
        frmH4::ShowForm(this, s_.ContinuousConditions.KasouhariType, s_.ContinuousConditions.KasouhariLimit);
        showKasouhariPicture(1, s_.ContinuousConditions.KasouhariType);
    });
    grid->addWidget(cmd, 0, 1);
    auto* sel = new QPushButton(QStringLiteral("選択プレート確認"), page);
    sel->setObjectName(QStringLiteral("CmdSelectPlate_1"));
    connect(sel, &QPushButton::clicked, this, [this] { DlgSelectPlate(d_.AncInput, d_.AncEngine.get(), this).exec(); });
    grid->addWidget(sel, 1, 1);
    grid->addWidget(label(page, QStringLiteral("横梁におけるアンカーのスパン数")), 2, 0, 1, 2);
    imNRenzokuYokoSpan_ = numberBox(page, QStringLiteral("imNRenzokuYokoSpan"), QStringLiteral("#0"), 0, 99);
    bindRule(imNRenzokuYokoSpan_, BoxRule::V, false, {}, 0,
             [this](double v) { s_.ContinuousConditions.YokoSpanCount = vb::CInt(v); });
    grid->addWidget(imNRenzokuYokoSpan_, 2, 2);
    grid->addWidget(label(page, QStringLiteral("スパン")), 2, 3);
    const QString sides[4] = {QStringLiteral("縦梁の張出し長（上）"), QStringLiteral("縦梁の張出し長（下）"),
                              QStringLiteral("横梁の張出し長（左）"), QStringLiteral("横梁の張出し長（右）")};
    ContinuousConditions& c = s_.ContinuousConditions;
    // Pointers into s_, in the same order as the captions in sides. The loop pairs the two arrays
    // by index, so reordering one alone would store a length under the wrong side.
    LengthRule* rules[4] = {&c.HaridashiTop, &c.HaridashiBottom, &c.HaridashiLeft, &c.HaridashiRight};
    // Each pair is given two grid rows: k = 0, 1, 2, 3 start at rows 3, 5, 7, 9, which leaves row
    // 11 for the cut option. A fifth pair would push down the fixed rows 11, 13 and 14 below.
    for (int k = 0; k < 4; ++k)
        ren_[static_cast<size_t>(k)] = makeRulePair(grid, 3 + k * 2, page, QStringLiteral("Ren%1").arg(k + 1), sides[k],
                                                    QStringLiteral("×スパン長"), rules[k], BoxRule::EK, BoxRule::V,
                                                    0.01, 9.99);
    addHaridashiCut(grid, 11, page, QStringLiteral("ChkHaridashiCut2"), QStringLiteral("imNMinHaridashi2"),
                    chkHaridashiCut2_, imNMinHaridashi2_, &s_.ContinuousConditions.HaridashiCut,
                    &s_.ContinuousConditions.MinHaridashi);
    addBoxOut(grid, 13, page, 3, &s_.ContinuousConditions.BoxOutD1);
    grid->setRowStretch(14, 1);
    return page;
}

// The variable row is the running grid row, so statement order is screen order. The placement
// options take rows 0 to 2, the gap box 3, the gap rules start at 4 and 6, the exclusion frame
// takes 8, the next two boxes 9 and 10, Label31 11, and the stretch falls on 12. A widget added in
// between shifts the rest by itself, as long as it advances row.
QWidget* Auto_Cal::buildTab6()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // The number serves as placement index, slot in optNiji_ and suffix of the object name. There
    // is no option 2, so slot 2 is not set here and code walking optNiji_ has to allow for the
    // hole.
    const std::pair<int, QString> opts[3] = {{0, QStringLiteral("最大寸法 （配置可能な最大形状）")},
                                             {1, QStringLiteral("最小寸法 （地盤支持力による最小形状）")},
                                             {3, QStringLiteral("最小寸法 （許容アンカー力による最小形状）")}};
    int row = 0;
    for (const auto& [index, caption] : opts) {
        auto* o = option(page, QStringLiteral("OptNijiHaichi_%1").arg(index), caption);
        optNiji_[static_cast<size_t>(index)] = o;
        grid->addWidget(o, row++, 0, 1, 3);
        // The index is copied under a new name because C++17 cannot capture a structured binding
        // directly, and the loop variable is gone by the time of the click. The clicked signal
        // does not fire on setChecked(), so restoring an option from code does not apply the
        // placement again.
        connect(o, &QRadioButton::clicked, this, [this, i = index] { ApplyNijiPlacement(i); });
    }
    exclusive({optNiji_[0], optNiji_[1], optNiji_[3]});
    btnPriorityTa_ = explainButton(page, QStringLiteral("DkFlatBtnPriorityTa"),
                                   [this] { ShowExplanation(Explanation::PriorityTa, this); });
    grid->addWidget(btnPriorityTa_, 0, 3);
    chkAkikankaku_ = checkBox(page, QStringLiteral("ChkAkikankaku"), QStringLiteral("空き間隔を指定（最小間隔）する"));
    grid->addWidget(chkAkikankaku_, row++, 1, 1, 3);
    // Switching the gap box either way applies placement 0, the largest-size option; the new state
    // is not passed along.
    connect(chkAkikankaku_, &QCheckBox::clicked, this, [this] { ApplyNijiPlacement(0); });
    LengthRule* rules[2] = {&s_.NijiConditions.AkiTate, &s_.NijiConditions.AkiYoko};
    const QString items[2] = {QStringLiteral("縦方向の空き間隔"), QStringLiteral("横方向の空き間隔")};
    for (int k = 0; k < 2; ++k) {
        niji_[static_cast<size_t>(k)] = makeRulePair(grid, row, page, QStringLiteral("Niji%1").arg(k + 1), items[k],
                                                     QStringLiteral("×スパン長"), rules[k], BoxRule::ZK, BoxRule::V,
                                                     0.01, 9.99);
        row += 2;
    }
    frameMinOption_ = new QGroupBox(page);
    frameMinOption_->setObjectName(QStringLiteral("FrameMinOption"));
    auto* ml = new QGridLayout(frameMinOption_);
    chkMinSize_ = checkBox(frameMinOption_, QStringLiteral("ChkMinSize"), QStringLiteral("反力体寸法(縦・横)"));
    imNMinSize_ = numberBox(frameMinOption_, QStringLiteral("imNMinSize"), QStringLiteral("##0.0"), 0, 999.9);
    imNMinSize_->setAccessibleName(QStringLiteral("除外する反力体寸法(縦・横)"));
    bindRule(imNMinSize_, BoxRule::UK, true, {QStringLiteral("0")}, -1E+308,
             [this](double v) { s_.NijiConditions.MinSize = v; });
    ml->addWidget(chkMinSize_, 0, 0);
    ml->addWidget(imNMinSize_, 0, 1);
    ml->addWidget(label(frameMinOption_, QStringLiteral("(cm) 以下は除外する"), QStringLiteral("LblMinSize")), 0, 2);
    auto* list = new QPushButton(QStringLiteral("規格一覧"), frameMinOption_);
    list->setObjectName(QStringLiteral("CmdNijiList"));
    // Engine and product type are read when the button is pressed, so the list follows the current
    // input. Without an engine the click does nothing.
    connect(list, &QPushButton::clicked, this, [this] {
        if (d_.HanEngine)
            d_.HanEngine->ProductList(d_.HanInput.hanTypeIndex(), 0);
    });
    ml->addWidget(list, 0, 3, Qt::AlignLeft);
    grid->addWidget(frameMinOption_, row++, 0, 1, 4);
    // While loading_ is set, a change of the box neither writes to s_ nor switches the size input.
    // Code that sets the box in that state has to bring the input into line itself.
    connect(chkMinSize_, &QCheckBox::toggled, this, [this](bool on) {
        if (loading_)
            return;
        // On is stored as -1, the Visual Basic form of True, whereas some flags of tab 8 are
        // stored as 1. Test such fields against 0, not against one fixed value.
        s_.NijiConditions.MinSizeUse = on ? -1 : 0;
        EnableMinSizeInput(s_.NijiConditions.MinSizeUse);
    });
    chkNoneHaichi_ = checkBox(page, QStringLiteral("ChkNoneHaichi"), QStringLiteral("反力体の配置判定を無視する"));
    // There is no loading_ test here, so setChecked() from code also writes the flag whenever it
    // changes the state of the box.
    connect(chkNoneHaichi_, &QCheckBox::toggled, this, [this](bool on) { s_.NijiConditions.NoneHaichi = on ? -1 : 0; });
    grid->addWidget(chkNoneHaichi_, row, 0, 1, 2);
    grid->addWidget(explainButton(page, QStringLiteral("DkFlatBtnNoneHaichi"),
                                  [this] { ShowExplanation(Explanation::NoneHaichi, this); }), row++, 2);
    chkSemi45_ = checkBox(page, QStringLiteral("ChkSemiSquer45do"), QStringLiteral("反力体を 45°傾ける （セミスクエアのみ）"));
    picSemi_ = label(page, {}, QStringLiteral("PicSemi"));
    // The flag is stored first because the caption call takes it from s_. The toggled signal fires
    // only on a real change: if the box already has the wanted state, setting it refreshes neither
    // picture nor caption, and they have to be set separately.
    connect(chkSemi45_, &QCheckBox::toggled, this, [this](bool on) {
        s_.NijiConditions.SemiSquare45 = on ? -1 : 0;
        picSemi_->setPixmap(SemiSquarePicture(on ? 2 : 1));
        chkMinSize_->setText(cond::GetMinSizeCaption(cond::IsSemiSquare(d_), s_.NijiConditions.SemiSquare45));
    });
    grid->addWidget(chkSemi45_, row, 0, 1, 2);
    grid->addWidget(picSemi_, row++, 2);
    label31_ = label(page, {}, QStringLiteral("Label31"));
    grid->addWidget(label31_, row++, 0, 1, 3);
    grid->setRowStretch(row, 1);
    return page;
}

// Prepares the columns only: the grid starts with 0 rows, and its contents have to be filled in
// elsewhere. Columns count from 1, and their number is set before the headers and widths that
// refer to them.
QWidget* Auto_Cal::buildTab7()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    chkOtherThickness_ = checkBox(page, QStringLiteral("ChkOtherThickness"), QStringLiteral("プレート・台座厚さ等を考慮する"));
    layout->addWidget(chkOtherThickness_);
    sprdThickness_ = new SpreadGrid(page);
    sprdThickness_->setObjectName(QStringLiteral("SprdOtherThickness"));
    sprdThickness_->setMaxCols(3);
    sprdThickness_->setMaxRows(0);
    CommonControl::SetSpreadStyle(*sprdThickness_);
    sprdThickness_->setHeaderText(1, 1, QStringLiteral("工法名"));
    sprdThickness_->setHeaderText(2, 1, QStringLiteral("規格名"));
    sprdThickness_->setHeaderText(3, 1, QStringLiteral("加算厚さ(mm)"));
    sprdThickness_->setColWidth(1, 24);
    sprdThickness_->setColWidth(2, 24);
    sprdThickness_->setColWidth(3, 12);
    layout->addWidget(sprdThickness_, 1);
    connect(chkOtherThickness_, &QCheckBox::toggled, this, [this] { EnableThicknessList(); });
    return page;
}

// Lays out rows 0 to 6, then hands the same grid to buildTab8Cost for the rest. The slope
// protection inputs write to s_ as they change. The attachment angle, the save path and their
// check boxes get no storing handler here, so their values have to be read from the widgets.
QWidget* Auto_Cal::buildTab8()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    chkToritukekaku_ = checkBox(page, QStringLiteral("ChkToritukekaku"), QStringLiteral("反力体とのアンカー取付角を制限する"));
    imNToritukekaku_ = numberBox(page, QStringLiteral("imNToritukekaku"), QStringLiteral("#0.0"), 0, 90);
    connect(chkToritukekaku_, &QCheckBox::toggled, this,
            [this](bool on) {
                // This call takes the flag as -1 or 0, enableLabels as a bool. The count 2 covers
                // LblTorituke_0 and LblTorituke_1, created further down; another label needs the
                // next suffix and a higher count.
                CommonControl::SetEnabledColor(on ? -1 : 0, *imNToritukekaku_);
                enableLabels(QStringLiteral("LblTorituke"), 2, on);
            });
    grid->addWidget(chkToritukekaku_, 0, 0, 1, 2);
    grid->addWidget(label(page, QStringLiteral("δ = ±"), QStringLiteral("LblTorituke_0")), 0, 2);
    grid->addWidget(imNToritukekaku_, 0, 3);
    grid->addWidget(label(page, QStringLiteral("°"), QStringLiteral("LblTorituke_1")), 0, 4);
    grid->addWidget(explainButton(page, QStringLiteral("DkFlatBtnToritukekaku"),
                                  [this] { ShowExplanation(Explanation::AncToritukekaku, this); }), 0, 5);

    chkAutoImage_ = checkBox(page, QStringLiteral("ChkAutoImage"), QStringLiteral("自動計算の配置画像を保存する"));
    grid->addWidget(chkAutoImage_, 1, 0, 1, 3);
    grid->addWidget(label(page, QStringLiteral("保存先"), QStringLiteral("LblAutoImage")), 2, 0);
    imText2_ = new TextBox(page);
    imText2_->setObjectName(QStringLiteral("imText2"));
    grid->addWidget(imText2_, 2, 1, 1, 4);
    command5_ = new QPushButton(QStringLiteral("参照"), page);
    command5_->setObjectName(QStringLiteral("Command5"));
    grid->addWidget(command5_, 2, 5);
    connect(chkAutoImage_, &QCheckBox::toggled, this, [this] { EnableImageSaveInputs(); });
    connect(command5_, &QPushButton::clicked, this, [this] {
        // The movie file of the search: asks before overwriting a file; a name typed without
        // its extension gets ".avi". Cancel changes nothing. The dialog opens at the file in the
        // box when that names a folder, else in the folder of the last movie or the project's.
        QFileDialog dialog(this, QStringLiteral("地形動画ファイルの保存"),
                           folders_->StartPath(savefolders::Kind::Movie, imText2_->text().trimmed()),
                           QStringLiteral("AVIファイル (*.avi)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
        dialog.setDefaultSuffix(QStringLiteral("avi"));
        // The list is tested because front() on an empty one is undefined. Box and remembered
        // folder are updated together, so a later opening can start from this choice even after
        // the box has been cleared.
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            imText2_->setText(dialog.selectedFiles().front());
            folders_->Remember(savefolders::Kind::Movie, dialog.selectedFiles().front());
        }
    });

    chkNorimenHogo_ = checkBox(page, QStringLiteral("ChkNorimenHogo"), QStringLiteral("のり面保護工考慮"));
    grid->addWidget(chkNorimenHogo_, 3, 0, 1, 2);
    grid->addWidget(label(page, QStringLiteral("名称"), QStringLiteral("LblHogo_0")), 4, 0);
    imTNorimenHogoName_ = new TextBox(page);
    imTNorimenHogoName_->setObjectName(QStringLiteral("imTNorimenHogoName"));
    imTNorimenHogoName_->setMaxLength(20);
    connect(imTNorimenHogoName_, &TextBox::changed, this,
            [this] { s_.SlopeProtection.Name = imTNorimenHogoName_->text(); });
    grid->addWidget(imTNorimenHogoName_, 4, 1, 1, 2);
    grid->addWidget(label(page, QStringLiteral("単価"), QStringLiteral("LblHogo_1")), 5, 0);
    imNNorimenHogoTanka_ = numberBox(page, QStringLiteral("imNNorimenHogoTanka"), QStringLiteral("#,##0"), 0, 9999);
    bindRule(imNNorimenHogoTanka_, BoxRule::Z, false, {QStringLiteral("0")}, 0,
             [this](double v) { s_.SlopeProtection.Tanka = vb::CInt(v); });
    grid->addWidget(imNNorimenHogoTanka_, 5, 1);
    grid->addWidget(label(page, QStringLiteral("千円/m2"), QStringLiteral("LblHogo_2")), 5, 2);
    grid->addWidget(label(page, QStringLiteral("施工量"), QStringLiteral("LblHogo_3")), 6, 0);
    imTNorimenHogoDay_ = numberBox(page, QStringLiteral("imTNorimenHogoDay"), QStringLiteral("##0.0"), 0.1, 999.9);
    // The entry is narrowed to float: 0.1 is held as about 0.1000000015, so an exact comparison
    // with the double 0.1 fails.
    bindRule(imTNorimenHogoDay_, BoxRule::U, false, {QStringLiteral("0")}, -1E+38,
             [this](double v) { s_.SlopeProtection.DailyOutput = static_cast<float>(v); });
    grid->addWidget(imTNorimenHogoDay_, 6, 1);
    grid->addWidget(label(page, QStringLiteral("m2/日"), QStringLiteral("LblHogo_4")), 6, 2);
    // Use is written before the inputs are switched, so EnableSlopeProtectionInputs, which gets no
    // argument, finds both the setting and the box in the new state.
    connect(chkNorimenHogo_, &QCheckBox::toggled, this, [this](bool on) {
        s_.SlopeProtection.Use = on ? 1 : 0;
        EnableSlopeProtectionInputs();
    });
    buildTab8Cost(page, grid);
    return page;
}

// Continues the grid of buildTab8, whose last used row is 6, with group boxes in rows 7, 8 and 9.
// Each has an inner grid whose rows start again from 0. The small beam inputs write to s_, the
// soil type goes to d_, and the RSI choices stay in their widgets.
void Auto_Cal::buildTab8Cost(QWidget* page, QGridLayout* grid)
{
    frameKobari_ = new QGroupBox(page);
    frameKobari_->setObjectName(QStringLiteral("FrameKobariGaisan"));
    auto* kl = new QGridLayout(frameKobari_);
    chkKobari_ = checkBox(frameKobari_, QStringLiteral("ChkKobari"), QStringLiteral("小梁を設ける"));
    kl->addWidget(chkKobari_, 0, 0, 1, 2);
    kl->addWidget(label(frameKobari_, QStringLiteral("梁間隔"), QStringLiteral("LblKobari_0")), 1, 0);
    imNumber21_ = numberBox(frameKobari_, QStringLiteral("imNumber21"), QStringLiteral("0.00"), 0, 9.99);
    bindRule(imNumber21_, BoxRule::V, false, {}, 0, [this](double v) { s_.FrameConditions.KobariInterval = v; });
    kl->addWidget(imNumber21_, 1, 1);
    kl->addWidget(label(frameKobari_, QStringLiteral("(m) 以上"), QStringLiteral("LblKobari_1")), 1, 2);
    option7_[0] = option(frameKobari_, QStringLiteral("Option7_0"), QStringLiteral("主梁と同断面"));
    option7_[1] = option(frameKobari_, QStringLiteral("Option7_1"), QStringLiteral("梁幅 ＝ 梁高 ＝"));
    kl->addWidget(option7_[0], 2, 0);
    kl->addWidget(option7_[1], 3, 0);
    imNumber22_ = numberBox(frameKobari_, QStringLiteral("imNumber22"), QStringLiteral("###0"), 0, 9999);
    imNumber22_->setAccessibleName(QStringLiteral("小梁の梁幅・梁高"));
    bindRule(imNumber22_, BoxRule::V, false, {}, 0, [this](double v) { s_.FrameConditions.KobariSize = v; });
    kl->addWidget(imNumber22_, 3, 1);
    kl->addWidget(label(frameKobari_, QStringLiteral("(mm)"), QStringLiteral("LblKobari_2")), 3, 2);
    // The button index is the value stored in KobariShape: 0 takes the section of the main beam, 1
    // a square one with the side entered in imNumber22_. That side is stored in KobariSize
    // whichever button is chosen, so look at the shape before using it.
    for (int i = 0; i < 2; ++i)
        connect(option7_[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] {
            s_.FrameConditions.KobariShape = static_cast<int16_t>(i);
            EnableSmallBeamInputs();
        });
    // The box and the shape buttons both store their own field before calling
    // EnableSmallBeamInputs, so it finds both settings up to date.
    connect(chkKobari_, &QCheckBox::toggled, this, [this](bool on) {
        s_.FrameConditions.KobariUse = on ? 1 : 0;
        EnableSmallBeamInputs();
    });
    grid->addWidget(frameKobari_, 7, 0, 1, 6);

    frameRsi_ = new QGroupBox(QStringLiteral("RSIグラウンドアンカー"), page);
    frameRsi_->setObjectName(QStringLiteral("FrameRSI"));
    auto* rl = new QGridLayout(frameRsi_);
    cmbRsi_ = new QComboBox(frameRsi_);
    cmbRsi_->setObjectName(QStringLiteral("CmbRSI"));
    // The order fixes the index: 0 is type A with 100 cm, 1 is type B with 50 cm.
    cmbRsi_->addItems({QStringLiteral("Ａタイプ（100cm)"), QStringLiteral("Ｂタイプ（50cm）")});
    rl->addWidget(label(frameRsi_, QStringLiteral("注入孔タイプ")), 0, 0);
    rl->addWidget(cmbRsi_, 0, 1);
    rl->addWidget(label(frameRsi_, QStringLiteral("注入回数")), 1, 0);
    imNRsiPour_ = numberBox(frameRsi_, QStringLiteral("imNRSIRepeatPourNum"), QStringLiteral("0"), 1, 9);
    rl->addWidget(imNRsiPour_, 1, 1);
    rl->addWidget(label(frameRsi_, QStringLiteral("回")), 1, 2);
    rl->addWidget(explainButton(frameRsi_, QStringLiteral("DkFlatBtnRSI"), [this] {
        if (d_.CostEngine)
            d_.CostEngine->RsiOptionDialog();
    }), 0, 2);
    grid->addWidget(frameRsi_, 8, 0, 1, 6);

    frameSsl_ = new QGroupBox(QStringLiteral("SSL-P型永久アンカー"), page);
    frameSsl_->setObjectName(QStringLiteral("FrameSSL"));
    auto* sl = new QGridLayout(frameSsl_);
    cmbSsl_ = new QComboBox(frameSsl_);
    cmbSsl_->setObjectName(QStringLiteral("CmbSSLDoshitu"));
    cmbSsl_->addItems({QStringLiteral("粘性土"), QStringLiteral("砂質土"), QStringLiteral("軟岩")});
    sl->addWidget(label(frameSsl_, QStringLiteral("拘束部土質")), 0, 0);
    sl->addWidget(cmbSsl_, 0, 1);
    // The item index is the stored value, so choosing the second item, sandy soil, stores 1. A new
    // item belongs at the end, or stored indices change their meaning. The activated signal fires
    // when the user picks an item, not on setCurrentIndex(), so code that presets the box has to
    // set GaisanTypeOption itself.
    connect(cmbSsl_, &QComboBox::activated, this, [this](int i) { d_.GaisanTypeOption = static_cast<int16_t>(i); });
    grid->addWidget(frameSsl_, 9, 0, 1, 6);
    grid->setRowStretch(10, 1);
}

} // namespace condui
