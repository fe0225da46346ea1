/*
 * Paints a small explanatory picture in code and shows it in a modal dialog under four lines of
 * text. ShowForm builds the dialog on the stack, centres it on the owner and blocks until it is
 * closed; the constructor asks explanationPicture for the finished pixmap once and hands it to a
 * label. No design data is read and the result of exec() is dropped, so the dialog can be opened
 * at any time without changing a design.
 */
#include "ranges/ui/hosokujyogai.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace ranges::ui {

namespace {

// A slope with its exclusions (red, cut from the slope length) and the restriction zone
// (magenta, kept free of anchors, reaction bodies allowed).
QPixmap explanationPicture(const QSize& size)
{
    QPixmap pm(size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width();
    const double h = size.height();
    const QPointF top(w * 0.1, h * 0.15);
    const QPointF bottom(w * 0.9, h * 0.85);
    // Point at fraction t of the slope, 0 at the upper end and 1 at the lower. For 480 x 300 the
    // ends are (48, 45) and (432, 255), so at(0.5) is (240, 150).
    auto at = [&](double t) { return top + (bottom - top) * t; };
    p.setPen(QPen(QColor(128, 128, 128), 2));
    p.drawLine(top, bottom);
    p.setPen(QPen(QColor(255, 0, 0), 5));
    p.drawLine(at(0), at(0.12));
    p.drawLine(at(0.88), at(1));
    p.setPen(QPen(QColor(255, 0, 255), 5));
    p.drawLine(at(0.72), at(0.88));
    p.setPen(QPen(QColor(0, 0, 200), 2));
    // The heads stop at 0.68, short of the magenta zone from 0.72 to 0.88; one more step of 0.16
    // would put a head at 0.84, inside it.
    for (double t : {0.2, 0.36, 0.52, 0.68}) {
        const QPointF a = at(t);
        p.drawLine(a, a + QPointF(-w * 0.08, h * 0.16));
        p.fillRect(QRectF(a - QPointF(5, 5), QSizeF(10, 10)), QColor(0, 0, 200));
    }
    QFont f = p.font();
    f.setPointSizeF(9);
    p.setFont(f);
    // drawText takes its colour from the pen, so the pen is set again before the captions of each
    // colour.
    p.setPen(QColor(255, 0, 0));
    p.drawText(at(0.02) + QPointF(10, -6), QStringLiteral("除外区間"));
    p.drawText(at(0.9) + QPointF(10, -6), QStringLiteral("除外区間"));
    p.setPen(QColor(255, 0, 255));
    p.drawText(at(0.74) + QPointF(12, -6), QStringLiteral("制限区間"));
    return pm;
}

} // namespace

frmHosokuJyogaikukan::frmHosokuJyogaikukan(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("除外区間と制限区間の違いについて"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    for (const char* line : {"除外区間を設けた場合の配置開始位置と配置制限（制限区間）の関係は下図のようになります。",
                             "除外区間は、座標指定したのり長を単純にカットする機能ですので、除外区間に反力体を設置した",
                             "（有効のり長をはみ出した）場合は、配置OUTとなります。",
                             "一方、制限区間はアンカーの打設のみを制限する機能ですので、反力体の配置には影響しません。"})
        layout->addWidget(new QLabel(QString::fromUtf8(line), this));
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto* pictureLayout = new QVBoxLayout(frame);
    auto* picture = new QLabel(frame);
    picture->setPixmap(explanationPicture(QSize(480, 300)));
    pictureLayout->addWidget(picture, 0, Qt::AlignCenter);
    layout->addWidget(frame);
    CmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdClose);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(CmdClose, &QPushButton::clicked, this, &QDialog::accept);
}

void frmHosokuJyogaikukan::ShowForm(QWidget* owner)
{
    frmHosokuJyogaikukan dlg(owner);
    if (owner)
        dlg.move(owner->geometry().center() - dlg.rect().center());
    dlg.exec();
}

} // namespace ranges::ui
