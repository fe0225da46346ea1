#include "shell/ui/shelldialogs.h"

#include "platform/messages.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/uihelpers_ui.h"
#include "shell/ui/formkit.h"
#include "shell/versioninfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace shellui {

namespace {

void dialogLook(QDialog* d, const QString& caption)
{
    d->setWindowTitle(caption);
    d->setFont(japaneseFont());
    d->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    d->setModal(true);
}

QPushButton* makeButton(QWidget* parent, const QString& text, int left, int top, int width, int height)
{
    auto* b = new QPushButton(text, parent);
    placeTwips(b, left, top, width, height);
    b->setAutoDefault(false);
    return b;
}

} // namespace

void fitToContents(QWidget* window, int margin)
{
    int right = 0;
    int bottom = 0;
    for (QWidget* w : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w->isWindow())
            continue;
        const QSize hint = w->sizeHint();
        // Input boxes keep their width; texts (labels, buttons, check boxes, frames) grow.
        // (A label that wraps its text keeps the width it was given and the height it needs.)
        auto* label = qobject_cast<QLabel*>(w);
        const bool grows = (label && !label->wordWrap()) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QGroupBox*>(w);
        if (grows && hint.isValid())
            w->resize(std::max(w->width(), hint.width()), std::max(w->height(), hint.height()));
        if (auto* box = qobject_cast<QGroupBox*>(w))
            fitToContents(box, margin / 2);
        right = std::max(right, w->geometry().right());
        bottom = std::max(bottom, w->geometry().bottom());
    }
    const QSize need(right + margin, bottom + margin);
    if (window->isWindow())
        window->setFixedSize(std::max(window->width(), need.width()), std::max(window->height(), need.height()));
    else
        window->resize(std::max(window->width(), need.width()), std::max(window->height(), need.height()));
}

// ---- frmSet ----------------------------------------------------------------------------------

frmSet::frmSet(QWidget* parent) : QDialog(parent)
{
    dialogLook(this, QStringLiteral("自動保存"));
    resize(px(4410), px(1755));
    ChkAutoSave = new QCheckBox(QStringLiteral("自動保存を行う"), this);
    placeTwips(ChkAutoSave, 240, 300, 1500, 315);
    makeLabel(this, QStringLiteral("間隔："), 2175, 375);
    imNInterval = new NumberBox(this);
    placeTwips(imNInterval, 2655, 285, 975, 315);
    imNInterval->setDisplayFormat(QStringLiteral("#0"));
    imNInterval->setRange(1, 60);
    imNInterval->setAccessibleName(QStringLiteral("自動保存の間隔"));
    makeLabel(this, QStringLiteral("分"), 3675, 375);
    ChkMessageBox = new QCheckBox(QStringLiteral("確認メッセージの表示"), this);
    placeTwips(ChkMessageBox, 240, 900, 2175, 240);
    CmdOK = makeButton(this, QStringLiteral("OK"), 1500, 1260, 1215, 375);
    CmdCancel = makeButton(this, QStringLiteral("キャンセル"), 2940, 1260, 1215, 375);
    fitToContents(this);

    connect(ChkAutoSave, &QCheckBox::toggled, this, [this](bool on) { ChkMessageBox->setEnabled(on); });
    connect(CmdOK, &QPushButton::clicked, this, [this] {
        result_ = -1;
        if (!imNInterval->isEmpty())
            minutes_ = static_cast<int16_t>(imNInterval->value());
        accept();
    });
    connect(CmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmSet::load(int16_t minutes, int16_t enabled, int16_t confirm)
{
    minutes_ = minutes;
    ChkAutoSave->setChecked(enabled != 0);
    imNInterval->setValue(minutes);
    ChkMessageBox->setChecked(confirm != 0);
    ChkMessageBox->setEnabled(ChkAutoSave->isChecked());
}

int16_t frmSet::ShowForm(int16_t& IntSec, int16_t& intSFlag, int16_t& intSShow, QWidget* parent)
{
    frmSet dlg(parent);
    dlg.result_ = 0;
    dlg.load(IntSec, intSFlag, intSShow);
    dlg.exec();
    intSFlag = dlg.ChkAutoSave->isChecked() ? 1 : 0;
    intSShow = dlg.ChkMessageBox->isChecked() ? 1 : 0;
    if (dlg.result_ == -1)
        IntSec = dlg.minutes_;
    return dlg.result_;
}

// ---- DlgPrintSet -----------------------------------------------------------------------------

DlgPrintSet::DlgPrintSet(QWidget* parent) : QDialog(parent)
{
    dialogLook(this, QStringLiteral("印刷設定"));
    resize(px(4200), px(1500));
    ChkPageNO = new QCheckBox(QStringLiteral("ページ番号を表示する"), this);
    placeTwips(ChkPageNO, 360, 300, 2800, 315);
    OKButton = makeButton(this, QStringLiteral("OK"), 1200, 900, 1215, 375);
    CancelButton = makeButton(this, QStringLiteral("キャンセル"), 2640, 900, 1215, 375);
    OKButton->setDefault(true);
    fitToContents(this);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

int16_t DlgPrintSet::ShowForm(int16_t& PageNo, QWidget* parent)
{
    DlgPrintSet dlg(parent);
    dlg.ChkPageNO->setChecked(PageNo == -1);
    if (dlg.exec() != QDialog::Accepted)
        return 0;
    PageNo = dlg.ChkPageNO->isChecked() ? -1 : 0;
    return -1;
}

// ---- DlgVersion ------------------------------------------------------------------------------

DlgVersion::DlgVersion(const QString& appFolder, int major, int minor, QWidget* parent)
    : QDialog(parent), appFolder_(appFolder)
{
    dialogLook(this, QStringLiteral("バージョン情報 "));
    resize(px(6600), px(4200));
    auto* picture = new QLabel(this);
    picture->setPixmap(productPicture(QSize(px(2400), px(1800))));
    placeTwips(picture, 240, 240, 2400, 1800);
    auto* product = makeLabel(this, QStringLiteral("TELVOR"), 2880, 300);
    QFont big = japaneseFont(14);
    big.setBold(true);
    product->setFont(big);
    product->adjustSize();
    lblVersion = makeLabel(this, QStringLiteral("Version ") + shell::VersionText(major, minor), 2880, 900);
    auto* frame = new QGroupBox(this);
    placeTwips(frame, 240, 2160, 6120, 1020);
    lblDisclaimer = new QLabel(QStringLiteral("本プログラムの計算結果は、設計者の責任において確認のうえ使用してください。\n"
                                              "本プログラムの使用により生じた損害について、開発元は責任を負いません。"),
                               frame);
    lblDisclaimer->move(px(120), px(200));
    lblDisclaimer->adjustSize();
    Label1 = makeLabel(this, QStringLiteral("Copyright (C) TELVOR 開発チーム  All rights reserved."), 240, 3300);
    CmdReadme = makeButton(this, QStringLiteral("Readme表示"), 2880, 3720, 1575, 375);
    cmdOK = makeButton(this, QStringLiteral("OK"), 4785, 3720, 1575, 375);
    CmdReadme->setDefault(true);
    CmdReadme->setAutoDefault(true);
    fitToContents(this);
    connect(CmdReadme, &QPushButton::clicked, this, &DlgVersion::openReadme);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void DlgVersion::closeEvent(QCloseEvent* e)
{
    e->accept();
    done(0);
}

// The Readme of the program folder, opened on the desktop; a plain message when the folder
// holds none.
static void openReadmeOf(QWidget* owner, const QString& appFolder, QString* lastOpened)
{
    const QString path = appFolder + QStringLiteral("Readme.txt");
    if (!QFileInfo(path).isFile()) {
        lastOpened->clear();
        msg::MsgBox(ReadmeMissingText(), msg::vbOKOnly + msg::vbInformation);
        return;
    }
    *lastOpened = path;
    CommonConst::ShellOpen(owner, path);
}

QString ReadmeMissingText() { return QStringLiteral("Readme.txt はこのプログラムに含まれていません。"); }

void DlgVersion::openReadme() { openReadmeOf(this, appFolder_, &lastOpened); }

// ---- frmSplash -------------------------------------------------------------------------------

frmSplash::frmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setFixedSize(px(7500), px(6000));
    auto* picture = new QLabel(this);
    picture->setPixmap(productPicture(size()));
    picture->move(0, 0);
    picture->resize(size());
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

DlgMsgBoxVer1600::DlgMsgBoxVer1600(const QString& appFolder, QWidget* parent)
    : QDialog(parent), appFolder_(appFolder)
{
    dialogLook(this, QStringLiteral("旧ファイルを読み込む場合の注意事項"));
    resize(px(7800), px(5400));
    Label1 = makeLabel(this, QStringLiteral("旧ファイルを読み込みました。"), 240, 240);
    Label2 = makeLabel(this, QStringLiteral("「Version 16」では次の内容に変更があります。"), 240, 600);
    txtNotes = new QPlainTextEdit(this);
    txtNotes->setReadOnly(true);
    txtNotes->setPlainText(QStringLiteral(
        "・アンカーおよび反力体の設計基準と概算工事費のデータを更新しました。\n"
        "・反力体の二次製品を見直しました（取り扱いを終えた製品を削除し、新しい製品を追加しました）。\n"
        "・表計算ソフトおよびワープロソフトの新しい版に対応しました。\n"
        "・計算の一部を修正しました。"));
    placeTwips(txtNotes, 240, 960, 7320, 2520);
    lblCheck = makeLabel(this, QStringLiteral("※必ずデータを確認してください。"), 240, 3600);
    QPalette red = lblCheck->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblCheck->setPalette(red);
    auto* before = makeLabel(this, QStringLiteral("その他のバージョンは、こちらで"), 240, 4080);
    cmdReadme = makeButton(this, QStringLiteral("Readme.txt表示"), 3120, 4000, 1800, 375);
    auto* after = makeLabel(this, QStringLiteral("確認してください。"), 5040, 4080);
    cmdClose = makeButton(this, QStringLiteral("閉じる"), 5760, 4680, 1800, 375);
    cmdClose->setDefault(true);
    cmdClose->setAutoDefault(true);
    fitToContents(this);
    // The line reads on around its button: the button and the closing words follow the opening
    // words wherever the font puts their end.
    cmdReadme->move(before->geometry().right() + px(120), cmdReadme->y());
    after->move(cmdReadme->geometry().right() + px(120), after->y());
    fitToContents(this);
    connect(cmdReadme, &QPushButton::clicked, this, &DlgMsgBoxVer1600::openReadme);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
}

void DlgMsgBoxVer1600::openReadme() { openReadmeOf(this, appFolder_, &lastOpened); }

} // namespace shellui
