#include "shell/ui/takeoverdialog.h"

#include "platform/widgets/textbox.h"
#include "platform/widgets/uihelpers_ui.h"
#include "shell/mastertakeover.h"
#include "shell/ui/formkit.h"
#include "shell/ui/shelldialogs.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace shellui {

namespace {

void fixedDialog(QDialog* d, const QString& caption, int width, int height)
{
    d->setWindowTitle(caption);
    d->setFont(japaneseFont());
    d->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    d->setModal(true);
    d->resize(px(width), px(height));
}

QPushButton* button(QWidget* parent, const QString& text, int left, int top, int width, int height)
{
    auto* b = new QPushButton(text, parent);
    placeTwips(b, left, top, width, height);
    b->setAutoDefault(false);
    return b;
}

// A black label of fixed width that wraps its text and is as high as the text needs.
QLabel* noteLabel(QWidget* parent, const QString& text, int left, int top, int width)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(p);
    const int w = px(width);
    l->setGeometry(px(left), px(top), w, l->heightForWidth(w));
    return l;
}

} // namespace

// ---- DlgAncDataRefer ---------------------------------------------------------------------------

DlgAncDataRefer::DlgAncDataRefer(Ostrel16::IAncCalc& engine, QWidget* parent) : QDialog(parent), engine_(engine)
{
    fixedDialog(this, QStringLiteral("テンドン規格・削孔径の取り込み"), 5280, 2355);
    auto* frame = new QGroupBox(this);
    placeTwips(frame, 180, 150, 4965, 1545);
    // Each note stands at its place of the layout, or below the note before it when that one
    // needs more lines in the font at hand.
    int next = 0;
    auto note = [&](const QString& text, int top) {
        QLabel* l = noteLabel(frame, text, 270, top, 4485);
        l->move(l->x(), std::max(l->y(), next));
        next = l->geometry().bottom() + 4;
        return l;
    };
    LblComment = note(QStringLiteral(" Version 11.00 / 11.01 のテンドン規格および削孔径の登録値を取り込むことができます。"), 360);
    Label1 = note(QStringLiteral(" ただし、Version 11.00 / 11.01 から上書きインストールをした場合に限ります。"), 870);
    LblAccess = note(QStringLiteral(" 他のインストールの Access 形式のファイル (.mdb) は読み込めません。"), 1380);
    frame->resize(frame->width(), std::max(frame->height(), next + px(120)));
    const int buttons = std::max(px(1860), frame->geometry().bottom() + px(165));
    CmdDefault = button(this, QStringLiteral("初期状態に戻す"), 210, 0, 1575, 375);
    OKButton = button(this, QStringLiteral("取り込み"), 2520, 0, 1275, 375);
    CancelButton = button(this, QStringLiteral("キャンセル"), 3930, 0, 1215, 375);
    for (QPushButton* b : {CmdDefault, OKButton, CancelButton})
        b->move(b->x(), buttons);
    fitToContents(this);

    connect(OKButton, &QPushButton::clicked, this, [this] {
        shell::MasterTakeOver action(engine_);
        if (action.TakeOver())
            accept();
    });
    connect(CmdDefault, &QPushButton::clicked, this, [this] {
        shell::MasterTakeOver action(engine_);
        if (action.ResetToDefault())
            accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// ---- frmDDETendonSelect ------------------------------------------------------------------------

frmDDETendonSelect::frmDDETendonSelect(QWidget* parent) : QDialog(parent)
{
    fixedDialog(this, QStringLiteral("テンドン選択"), 5250, 3240);
    auto combo = [this](const QString& label, int top, int width) {
        makeLabel(this, label, 240, top + 60);
        auto* c = new QComboBox(this);
        placeTwips(c, 1080, top, width, 300);
        return c;
    };
    CmbKouzai = combo(QStringLiteral("鋼材種別"), 210, 3975);
    CmbKouhouName = combo(QStringLiteral("工法名"), 630, 3975);
    CmbKikaku = combo(QStringLiteral("規格名"), 1050, 1575);
    CmbYobina = combo(QStringLiteral("呼び名"), 1470, 1575);
    auto display = [this](const QString& label, int top) {
        makeLabel(this, label, 240, top + 60);
        auto* box = new TextBox(this);
        placeTwips(box, 1080, top, 915, 285);
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter); // numbers read right-aligned
        box->setFocusPolicy(Qt::NoFocus);
        makeLabel(this, QStringLiteral("(mm)"), 2055, top + 60);
        return box;
    };
    LblYotyou = display(QStringLiteral("余長"), 1890);
    LblSakukoukei = display(QStringLiteral("削孔径"), 2250);
    OKButton = button(this, QStringLiteral("OK"), 2460, 2760, 1215, 375);
    CancelButton = button(this, QStringLiteral("キャンセル"), 3870, 2760, 1215, 375);
    fitToContents(this);

    connect(CmbKouzai, &QComboBox::activated, this, [this](int i) {
        selection_.ChooseKind(i);
        refresh();
    });
    connect(CmbKouhouName, &QComboBox::activated, this, [this](int i) {
        selection_.ChooseMethod(i);
        refresh();
    });
    connect(CmbKikaku, &QComboBox::activated, this, [this](int i) {
        selection_.ChooseStandard(i);
        refresh();
    });
    connect(CmbYobina, &QComboBox::activated, this, [this](int i) {
        selection_.ChooseTendon(i);
        refresh();
    });
    connect(OKButton, &QPushButton::clicked, this, &frmDDETendonSelect::confirm);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

frmDDETendonSelect::~frmDDETendonSelect() { db_.CloseTendonDB(); }

void frmDDETendonSelect::load(const QString& text)
{
    selection_.Load(shell::ParseGivenTendon(text));
    refresh();
}

void frmDDETendonSelect::refresh()
{
    auto fill = [](QComboBox* box, const std::vector<shell::TendonSelection::Entry>& list, int selected) {
        const QSignalBlocker block(box);
        box->clear();
        for (const auto& e : list)
            box->addItem(e.Text, e.Data);
        box->setCurrentIndex(selected);
    };
    fill(CmbKouzai, selection_.Kinds, selection_.KindIndex);
    fill(CmbKouhouName, selection_.Methods, selection_.MethodIndex);
    fill(CmbKikaku, selection_.Standards, selection_.StandardIndex);
    CommonControl::SetEnabledColor(selection_.StandardsEnabled ? -1 : 0, *CmbKikaku);
    {
        const QSignalBlocker block(CmbYobina);
        CmbYobina->clear();
        for (const auto& t : selection_.Tendons)
            CmbYobina->addItem(t.Name);
        CmbYobina->setCurrentIndex(selection_.TendonIndex);
    }
    LblYotyou->setText(selection_.ExtraText);
    LblSakukoukei->setText(selection_.DrillText);
}

void frmDDETendonSelect::confirm()
{
    if (const std::optional<QString> reply = selection_.Confirm()) {
        result_ = *reply;
        accept();
    }
}

bool frmDDETendonSelect::ShowForm(QString& text, QWidget* parent)
{
    frmDDETendonSelect dialog(parent);
    dialog.load(text);
    const bool ok = dialog.exec() == QDialog::Accepted;
    text = ok ? dialog.result_ : QString();
    return ok;
}

} // namespace shellui
