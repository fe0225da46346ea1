#include "projectfile/ui/siconvdialog.h"

#include "platform/messages.h"
#include "platform/windowrect.h"
#include "projectfile/siconv.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace projectfileui {

namespace {

void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}

// A label at its place, at least as wide as its text.
QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, int height)
{
    auto* l = new QLabel(text, parent);
    place(l, left, top, width, height);
    l->resize(std::max(l->width(), l->sizeHint().width()), std::max(l->height(), l->sizeHint().height()));
    return l;
}

} // namespace

frmSIConv::frmSIConv(QWidget* parent) : QDialog(parent), factor_(projectfile::SiFactorValue(0))
{
    setObjectName(QStringLiteral("frmSIConv"));
    setWindowTitle(QStringLiteral("SI単位変換"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    Label5_0 = label(this, QStringLiteral("「重力単位」→「SI単位」に変換します。"), 270, 210, 2955, 225);
    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->setFrameShadow(QFrame::Sunken);
    place(Frame1, 240, 540, 3165, 1695);
    Label5_1 = label(Frame1, QStringLiteral("変換係数を選択して下さい。"), 360, 420, 2205, 375);
    // The label ends before the list (its twips box would reach under it).
    Label11 = label(Frame1, QStringLiteral("変換係数") + QChar(0x3000), 390, 990, 810, 255);
    cboCoef = new QComboBox(Frame1);
    cboCoef->setEditable(false);
    cboCoef->addItems(projectfile::SiFactorTexts());
    cboCoef->setCurrentIndex(-1);
    place(cboCoef, 1230, 960, 1455, 300);
    // A label text wider than its box pushes the list to the right.
    cboCoef->move(std::max(cboCoef->x(), Label11->geometry().right() + px(60)), cboCoef->y());
    cboCoef->resize(cboCoef->width(), std::max(cboCoef->height(), cboCoef->sizeHint().height()));
    OKButton = new QPushButton(QStringLiteral("変換"), this);
    place(OKButton, 2220, 2400, 1215, 375);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &frmSIConv::OKButton_Click);

    // The form's size, widened where a label's text needs more room than its box.
    int right = px(3780);
    for (const QWidget* w : {static_cast<const QWidget*>(Label5_0), static_cast<const QWidget*>(Frame1)})
        right = std::max(right, w->geometry().right() + px(240));
    const int innerRight = std::max({Label5_1->geometry().right(), cboCoef->geometry().right()}) + px(120);
    if (innerRight > Frame1->width())
        Frame1->resize(innerRight, Frame1->height());
    right = std::max(right, Frame1->geometry().right() + px(240));
    OKButton->move(right - px(3780 - 3435) - OKButton->width(), OKButton->y());
    setFixedSize(right, px(2940));
}

int16_t frmSIConv::ShowForm()
{
    exec();
    return -1;
}

float frmSIConv::ChooseFactor(QWidget* parent)
{
    frmSIConv dialog(parent);
    dialog.ShowForm();
    return dialog.factor();
}

void frmSIConv::OKButton_Click()
{
    if (cboCoef->currentIndex() < 0) {
        msg::MsgBox(QStringLiteral("係数が選択されていません。") + QLatin1Char('\r') + QStringLiteral("係数を選択してください。"),
                    msg::vbOKOnly + msg::vbExclamation, QStringLiteral("係数エラー"));
        return;
    }
    factor_ = projectfile::SiFactorValue(cboCoef->currentIndex());
    accept();
}

} // namespace projectfileui
