/*
 * Shows one of three help texts of the quantity input in a window of fixed size, chosen by a
 * number: 0 for quantities and formulas, 1 for the loss rate, anything else for machine moves and
 * scaffolding. The constructor stacks labels in a vertical layout and ends with a close button.
 * Only the first text adds a formula with a raised exponent and a picture of an anchor, drawn in
 * code and not loaded. ShowForm builds the window, centres it and runs it modally; nothing is
 * returned.
 */
#include "quantity/ui/dlgsuuryouexplain.h"

#include "quantity/ui/refdlgkit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace quantityui {

namespace {

// The parent owns the label. A heading changes only the weight of the label's own font, so family
// and size stay those of the dialog.
QLabel* text(QWidget* parent, const QString& t, bool heading = false)
{
    auto* l = new QLabel(t, parent);
    if (heading) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// The formula of the grout with a small exponent 2 after the drilling diameter.
QLabel* groutLine(QWidget* parent)
{
    // Without white-space:pre, rich text would fold the run of ordinary blanks before the equals
    // sign, and the line would no longer match the plain ones above it.
    const QString html = QStringLiteral("<span style=\"white-space:pre\">グラウト　　　　  ＝ π × 削孔径"
                                        "<sup style=\"font-size:8.25pt\">2</sup> ÷ 4 × 削孔長 × ( 1 ＋ ロス率 )</span>");
    auto* l = new QLabel(html, parent);
    l->setTextFormat(Qt::RichText);
    // Gives the line as text without markup, which the label's own text is not.
    l->setAccessibleName(QStringLiteral("グラウト　　　　  ＝ π × 削孔径  ÷ 4 × 削孔長 × ( 1 ＋ ロス率 )"));
    return l;
}

// One anchor in the ground with its dimension lines, 400 × 250 pixels.
QPixmap anchorPicture()
{
    // All coordinates below are made for this size, and the constructor fixes the label to the
    // same 400 by 250. The three have to change together.
    QPixmap pm(400, 250);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = p.font();
    // The size is in pixels, not points, so that the text keeps its proportion to the fixed
    // coordinates at any screen resolution.
    f.setPixelSize(11);
    p.setFont(f);
    // ground surface and the slope face
    p.setPen(QPen(Qt::darkGreen, 2));
    p.drawLine(40, 40, 40, 200);
    // the drill hole, the anchor body and the tendon
    const int y = 120;
    // Positions from left to right, with the anchor lying horizontally: the tendon starts 15
    // pixels before the head, at 25, the hole begins at the plate, and the grey body runs from 230
    // to 370.
    const int head = 40, plate = 55, free = 230, end = 370, tail = 15;
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(plate, y - 8, end - plate, 16);
    p.fillRect(free, y - 8, end - free, 16, QColor(200, 200, 200));
    // Drawn after the grey body, which would otherwise cover the tendon.
    p.drawLine(head - tail, y, end, y);
    p.fillRect(head - 4, y - 18, 8, 36, Qt::black);
    // the five drilling soil classes along the hole
    const int classX[6] = {plate, 118, 181, 244, 307, end};
    // Only the four inner borders get a stroke, since the ends of the hole are already drawn. The
    // five classes are 63 pixels wide each, from 55 to 370.
    for (int i = 1; i < 5; ++i)
        p.drawLine(classX[i], y - 12, classX[i], y + 12);
    // A dimension line with its text above it, or right of it when the line is short.
    auto dim = [&](int x1, int x2, int yy, const QString& t) {
        p.drawLine(x1, yy, x2, yy);
        p.drawLine(x1, yy - 4, x1, yy + 4);
        p.drawLine(x2, yy - 4, x2, yy + 4);
        // The excess length is only 15 pixels long, too short for its text, which therefore goes
        // to the right of the line. The 4 keeps a small margin at the ends.
        if (p.fontMetrics().horizontalAdvance(t) + 4 > x2 - x1)
            p.drawText(QRect(x2 + 6, yy - 8, 200, 16), Qt::AlignLeft | Qt::AlignVCenter, t);
        else
            p.drawText(QRect(x1, yy - 16, x2 - x1, 14), Qt::AlignCenter, t);
    };
    // The lines keep the relations of the formulas in the window: drilling 315 plus plate 15 is
    // the anchor length 330, which is also free length 190 plus body 140; with the excess of 15
    // the total is 345.
    dim(head - tail, end, 30, QStringLiteral("全長(テンドン長)"));
    dim(head - tail, head, 60, QStringLiteral("緊張余長"));
    dim(head, plate, 85, QStringLiteral("反力体等の厚さ"));
    dim(plate, end, 160, QStringLiteral("削孔長"));
    for (int i = 0; i < 5; ++i)
        dim(classX[i], classX[i + 1], 190, QString::number(i + 1));
    dim(head, free, 222, QStringLiteral("自由長"));
    dim(free, end, 222, QStringLiteral("アンカー体長"));
    // The lowest line that fits: its end strokes reach 249, the last pixel row of the picture.
    dim(head, end, 245, QStringLiteral("アンカー長"));
    return pm;
}

} // namespace

QString DlgSuuryouExplain::caption(int which)
{
    // Every number other than 0 and 1 gives the third title, in step with the object name and the
    // contents chosen in the constructor.
    switch (which) {
    case 0: return QStringLiteral("アンカー数量について");
    case 1: return QStringLiteral("ロス率について");
    default: return QStringLiteral("移設工および足場工について");
    }
}

DlgSuuryouExplain::DlgSuuryouExplain(int which, QWidget* parent) : QDialog(parent)
{
    setObjectName(which == 0 ? QStringLiteral("DlgSuuryouInfo")
                             : which == 1 ? QStringLiteral("DlgSuuryouLoss") : QStringLiteral("DlgSuuryouIsetu"));
    setWindowTitle(caption(which));
    // This replaces all window flags, so title bar and close button have to be named again;
    // minimise and maximise buttons are left out.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* box = new QVBoxLayout(this);
    if (which == 0) {
        box->addWidget(text(this, QStringLiteral("①数量の入力方法"), true));
        box->addWidget(text(this, QStringLiteral("「本数」は、工事一式当たりのアンカー本数を入力して下さい。")));
        box->addWidget(
            text(this, QStringLiteral("「反力体等厚さ」および「削孔土質」は、アンカー1本当たりの数量を入力して下さい。")));
        box->addSpacing(8);
        box->addWidget(text(this, QStringLiteral("②算出式"), true));
        box->addWidget(text(this, QStringLiteral("全長（テンドン長）＝ アンカー長 ＋ 緊張余長")));
        box->addWidget(text(this, QStringLiteral("アンカー長 　　　 ＝ 削孔長 ＋ 反力体等厚さ")));
        box->addWidget(text(this, QStringLiteral("自由長　　 　　　 ＝ アンカー長 － アンカー体長")));
        box->addWidget(text(this, QStringLiteral("削孔長　　　　　  ＝ 削孔土質の合計")));
        box->addWidget(groutLine(this));
        auto* picture = new QLabel(this);
        picture->setObjectName(QStringLiteral("Picture1"));
        picture->setPixmap(anchorPicture());
        picture->setFixedSize(400, 250);
        box->addWidget(picture, 0, Qt::AlignHCenter);
    } else if (which == 1) {
        box->addWidget(text(this, QStringLiteral("国土交通省土木工事積算基準"), true));
        auto* l = text(this, QStringLiteral("設計におけるロス率（K）は、2.2を標準とする。ただし、過去の実績や土質条件等により本係数を"
                                           "使用することが不合理である場合は、別途考慮する。"));
        // A wrapping label has no natural width of its own, so the minimum keeps the paragraph
        // from becoming a narrow column in the fixed window.
        l->setWordWrap(true);
        l->setMinimumWidth(420);
        box->addWidget(l);
    } else {
        box->addWidget(text(this, QStringLiteral("「ボーリングマシン移設」および「足場工」は、工事一式当たりの数量を入力して下さい。")));
    }
    box->addSpacing(6);
    auto* row = new QHBoxLayout;
    row->addStretch();
    CmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    CmdClose->setObjectName(QStringLiteral("CmdClose"));
    // Keeps the dialog from taking this as the default button that Enter presses.
    CmdClose->setAutoDefault(false);
    row->addWidget(CmdClose);
    box->addLayout(row);
    // Ties the window to the size its contents ask for, so the user cannot resize it and each text
    // gets a window that fits.
    box->setSizeConstraint(QLayout::SetFixedSize);
    connect(CmdClose, &QPushButton::clicked, this, &QDialog::accept);
}

void DlgSuuryouExplain::ShowForm(int which, QWidget* parent)
{
    DlgSuuryouExplain d(which, parent);
    // The final size has to be known before the window is centred by it.
    d.adjustSize();
    refkit::centre(&d);
    d.exec();
}

} // namespace quantityui
