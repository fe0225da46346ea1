/*
 * Three modal dialogs, laid out wholly in code, for choosing a beam width formula, choosing a
 * drilling diameter and looking over plate kinds. The two choosing dialogs run through a static
 * ShowForm, which builds the window on the stack, hands in the caller's values, blocks in exec and
 * then reads the members. Their result_ starts at 0 and turns to -1 only on confirmation, so
 * closing with Esc counts as a cancel. The plate dialog fills its grid once, in the constructor,
 * and gives nothing back.
 */
#include "conditions/ui/pickers.h"

#include "conditions/ui/illustrations.h"
#include "engines/anchor/anccalc.h"
#include "masterdb/platekinds.h"
#include "platform/widgets/screenkit.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/uihelpers_ui.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace condui {

namespace {

// The index is the formula number, the button id and the picture slot, so the order must match the
// texts that KasouhariPicture draws.
const char* const kFormulas[8] = {"b = u + d", "b = u + 2・d", "b = u + h", "b = u + 2・h",
                                  "b = d", "b = 2・d", "b = h", "b = 2・h"};
// Entry r - 1 belongs to grid row r. The grid set-up and assign write the 5 out again, so they
// change together.
constexpr int32_t kDiameters[5] = {90, 115, 135, 146, 165};

// adjustSize must come before the move, because the offset is half the dialog's final size.
// Without an owner the placement is left to Qt.
void centreOnOwner(QDialog* dialog, QWidget* owner)
{
    dialog->adjustSize();
    if (owner)
        dialog->move(owner->geometry().center() - dialog->rect().center());
}

} // namespace

frmH4::frmH4(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmH4"));
    setWindowTitle(QStringLiteral("仮想梁幅設定"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 8; ++i) {
        auto* opt = new QRadioButton(QString::fromUtf8(kFormulas[i]), this);
        opt->setObjectName(QStringLiteral("OptKasouhari%1").arg(i));
        group->addButton(opt, i);
        auto* pic = new QLabel(this);
        pic->setObjectName(QStringLiteral("PicKasouhari%1").arg(i));
        pic->setPixmap(KasouhariPicture(i));
        // A QLabel has no clicked signal, so the dialog watches the picture's mouse events itself.
        pic->installEventFilter(this);
        // Four formulas to a row, each picture above its option: formula 6 has its picture in grid
        // row 2 and its option in row 3, both in column 2.
        grid->addWidget(pic, (i / 4) * 2, i % 4);
        grid->addWidget(opt, (i / 4) * 2 + 1, i % 4);
        options_[static_cast<size_t>(i)] = opt;
        pictures_[static_cast<size_t>(i)] = pic;
    }
    // idClicked comes only from a click, not from setChecked, so selectFormula can check the
    // button without being called again.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { selectFormula(id); });
    layout->addLayout(grid);
    layout->addWidget(new QLabel(QStringLiteral("b : 仮想梁幅　　d : 有効高　　h : 梁高　　u : プレート幅"), this));

    auto* frame = new QGroupBox(QStringLiteral("仮想梁幅の制限"), this);
    auto* fl = new QVBoxLayout(frame);
    auto* limitGroup = new QButtonGroup(this);
    const QString captions[2] = {QStringLiteral("部材断面の寸法によって制限する"),
                                 QStringLiteral("部材断面の寸法によって制限しない")};
    for (int i = 0; i < 2; ++i) {
        limits_[static_cast<size_t>(i)] = new QRadioButton(captions[i], frame);
        limits_[static_cast<size_t>(i)]->setObjectName(QStringLiteral("OptLimit%1").arg(i));
        limitGroup->addButton(limits_[static_cast<size_t>(i)], i);
        fl->addWidget(limits_[static_cast<size_t>(i)]);
    }
    connect(limitGroup, &QButtonGroup::idClicked, this, [this](int id) { limit_ = static_cast<int16_t>(id); });
    auto* note = new QLabel(QStringLiteral("平板ブロック：片側縁端長の2倍\n"
                                           "連続板：分布荷重ではスパン長、集中荷重では片側縁端長の2倍\n"
                                           "（片側縁端長が異なる場合は短い方）"), frame);
    fl->addWidget(note);
    layout->addWidget(frame);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &frmH4::pressOk);
    connect(cancel, &QPushButton::clicked, this, &frmH4::pressCancel);
}

// An unknown formula is shown as 0, and as selectFormula overwrites formula_, a 9 handed in comes
// back as 0 on OK. An unknown limit checks neither option and stays in limit_, so OK returns it
// unchanged unless the user picks one.
void frmH4::load(int16_t formula, int16_t limit)
{
    formula_ = formula;
    limit_ = limit;
    const int f = formula >= 0 && formula <= 7 ? formula : 0;
    options_[static_cast<size_t>(f)]->setChecked(true);
    selectFormula(f);
    if (limit == 0 || limit == 1)
        limits_[static_cast<size_t>(limit)]->setChecked(true);
}

// Shared by option clicks, picture clicks and load. The index must be 0 to 7. After a picture
// click the option is not yet checked, hence the setChecked.
void frmH4::selectFormula(int index)
{
    formula_ = static_cast<int16_t>(index);
    options_[static_cast<size_t>(index)]->setChecked(true);
    const QPixmap wash = WashPicture();
    // All eight are redrawn, so that the picture chosen before gets its wash back; -1 marks the
    // chosen one.
    for (int i = 0; i < 8; ++i)
        basPicGray::DrawGrayPicture(*pictures_[static_cast<size_t>(i)], wash, i == index ? -1 : 0);
}

// Releasing any mouse button over a picture chooses its formula, and returning true ends the event
// there. Everything else goes on to QDialog.
bool frmH4::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        for (int i = 0; i < 8; ++i)
            if (watched == pictures_[static_cast<size_t>(i)]) {
                selectFormula(i);
                return true;
            }
    return QDialog::eventFilter(watched, event);
}

void frmH4::pressOk()
{
    // Set before accept ends exec, because ShowForm reads this member and not QDialog's own result
    // code, which accept sets to 1.
    result_ = -1;
    accept();
}

void frmH4::pressCancel()
{
    result_ = 0;
    reject();
}

int16_t frmH4::ShowForm(QWidget* owner, int16_t& formula, int16_t& limit)
{
    frmH4 window(owner);
    window.load(formula, limit);
    centreOnOwner(&window, owner);
    window.exec();
    if (window.result() == -1) {
        formula = window.formula();
        limit = window.limit();
    }
    return window.result();
}

frmHosokuSakukou::frmHosokuSakukou(QWidget* owner, int32_t kept) : QDialog(owner), kept_(kept)
{
    setObjectName(QStringLiteral("frmHosokuSakukou"));
    setWindowTitle(QStringLiteral("削孔径の参考値"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("積算基準で用いられる主な削孔径"), this));
    grid_ = new SpreadGrid(this);
    grid_->setObjectName(QStringLiteral("SpreadSakukou"));
    grid_->setMaxCols(1);
    grid_->setMaxRows(5);
    CommonControl::SetSpreadStyle(*grid_);
    grid_->setHeaderText(1, 1, QStringLiteral("削孔径 (mm)"));
    grid_->setColWidth(1, 14);
    for (int r = 1; r <= 5; ++r) {
        grid_->setCellType(1, r, spread::TypeStaticText);
        grid_->setText(1, r, QString::number(kDiameters[r - 1]));
        grid_->setHAlign(1, r, spread::HAlignRight);
    }
    grid_->setActiveCell(1, 1);
    layout->addWidget(grid_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* assignButton = new QPushButton(QStringLiteral("代入"), this);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    assignButton->setDefault(true);
    buttons->addWidget(assignButton);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(assignButton, &QPushButton::clicked, this, &frmHosokuSakukou::assign);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Active row 3 gives entry 2, which is 135. With an active row outside 1 to 5 kept_ stays as it
// was, yet the result is still -1, so the caller sees a confirmed but unchanged diameter.
void frmHosokuSakukou::assign()
{
    const int row = grid_->activeRow();
    if (row >= 1 && row <= 5)
        kept_ = kDiameters[row - 1];
    result_ = -1;
    accept();
}

int16_t frmHosokuSakukou::ShowForm(QWidget* owner, int32_t& diameter)
{
    frmHosokuSakukou window(owner, diameter);
    centreOnOwner(&window, owner);
    window.exec();
    // Needs no test of the result: without 代入, kept_ still holds the value that was passed in.
    diameter = window.keptDiameter();
    return window.result();
}

DlgSelectPlate::DlgSelectPlate(const AncDesignRecord& record, const Ostrel16::IAncCalc* engine, QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("DlgSelectPlate"));
    setWindowTitle(QStringLiteral("選択プレート確認"));
    auto* layout = new QVBoxLayout(this);
    grid_ = new SpreadGrid(this);
    grid_->setObjectName(QStringLiteral("SpreadPlate"));
    // Held between 0 and kTendonEntries, so a count beyond the table cannot lead the loop past its
    // last entry.
    const int count = std::max<int>(0, std::min<int>(record.tendonCount(), AncDesignRecord::kTendonEntries));
    grid_->setMaxCols(3);
    grid_->setMaxRows(count);
    CommonControl::SetSpreadStyle(*grid_);
    grid_->setHeaderText(1, 1, QStringLiteral("工法名"));
    grid_->setHeaderText(2, 1, QStringLiteral("規格名"));
    grid_->setHeaderText(3, 1, QStringLiteral("プレート種別"));
    // Without an engine the grid keeps its rows but they stay blank. The first failed lookup also
    // ends the filling, which leaves that row and the ones after it blank.
    for (int i = 0; i < count && engine; ++i) {
        QString plate, methodName, standardName;
        int16_t flag = 0;
        if (!engine->GetTendonInfo(record.tendonGroup(i), record.tendonMethod(i), record.tendonType(i), plate,
                                   methodName, standardName, flag))
            break;
        grid_->setText(1, i + 1, methodName);
        grid_->setText(2, i + 1, standardName);
        grid_->setText(3, i + 1, basDB::PlateKindText(plate));
    }
    for (int c = 1; c <= 3; ++c)
        grid_->setColWidth(c, 22);
    layout->addWidget(grid_);
    for (const QString& text :
         {QStringLiteral("[仮想梁幅設定]でプレート幅 u を使用するモデルの場合は、現在選択されているプレート種別が正しいかどうか確認してください。"),
          QStringLiteral("プレート種別の選択は、トップ画面メニュー[アンカー情報]-[テンドン規格]から該当するより線を選択した画面で行えます。")}) {
        auto* note = new QLabel(text, this);
        note->setWordWrap(true);
        note->setStyleSheet(QStringLiteral("color: red;"));
        layout->addWidget(note);
    }
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(close);
    layout->addLayout(row);
    resize(640, 360);
}

} // namespace condui
