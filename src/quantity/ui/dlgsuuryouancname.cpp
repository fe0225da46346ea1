/*
 * Builds the window in which the user picks a length basis and types a suffix for anchor type
 * names. The widgets stand at fixed places, which are then widened and shifted to suit the font.
 * Basis, suffix and result live in a separate state object: a click on an option goes to it at
 * once and refreshes the label, while the typed suffix reaches it only with the input button.
 * ShowForm runs the window modally and copies the state back to the caller.
 */
#include "quantity/ui/dlgsuuryouancname.h"

#include "platform/widgets/textbox.h"
#include "platform/windowrect.h"
#include "quantity/ui/refdlgkit.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace quantityui {

namespace {

// The places are given in the form's own units and px converts each number by itself. There is no
// layout, so a widget stays where it is put until fitToFont moves it.
void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}

} // namespace

DlgSuuryouAncName::DlgSuuryouAncName(int16_t basis, const QString& suffix, QWidget* parent)
    : QDialog(parent), state_(basis, suffix)
{
    refkit::setupDialog(this, QStringLiteral("アンカータイプ呼び名の一括入力"), 5400, 2430);

    // The index is the basis value, not the position: option 1 stands on the left. It is also
    // created first, which puts it first in the tab order.
    OptDispType[1] = new QRadioButton(QStringLiteral("全長（テンドン長）"), this);
    OptDispType[1]->setObjectName(QStringLiteral("OptDispType(1)"));
    place(OptDispType[1], 240, 240, 1725, 315);
    OptDispType[0] = new QRadioButton(QStringLiteral("アンカー長"), this);
    OptDispType[0]->setObjectName(QStringLiteral("OptDispType(0)"));
    place(OptDispType[0], 2100, 240, 1395, 315);

    Frame1 = new QGroupBox(QStringLiteral("アンカータイプ呼び名"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    place(Frame1, 240, 720, 4965, 1035);
    LbLName = new QLabel(Frame1);
    LbLName->setObjectName(QStringLiteral("LbLName"));
    place(LbLName, 210, 450, 1245, 255);
    Label1 = new QLabel(QStringLiteral("＋"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    place(Label1, 1590, 450, 375, 255);
    imTAddString = new TextBox(Frame1);
    imTAddString->setObjectName(QStringLiteral("imTAddString"));
    place(imTAddString, 2010, 360, 2745, 345);

    OKButton = refkit::button(this, QStringLiteral("一括入力"), "OKButton", 2640, 1950, 1215, 375);
    OKButton->setDefault(true);
    CancelButton = refkit::button(this, QStringLiteral("キャンセル"), "CancelButton", 4020, 1950, 1215, 375);

    // Form_Load: the basis's option, its label and the suffix.
    OptDispType[state_.basis() == 0 ? 0 : 1]->setChecked(true);
    LbLName->setText(state_.basisLabel());
    imTAddString->setText(state_.suffix());
    // Must come after all places and texts are set, because it starts from the present geometry
    // and only ever widens the options and labels.
    fitToFont();

    // clicked is sent for the user's clicks but not for the setChecked above, so loading the form
    // does not count as a choice.
    for (int16_t i = 0; i < 2; ++i)
        connect(OptDispType[i], &QRadioButton::clicked, this, [this, i] {
            state_.optionClicked(i);
            LbLName->setText(state_.basisLabel());
        });
    connect(OKButton, &QPushButton::clicked, this, [this] {
        // The suffix is handed over before accept ends the modal loop. Cancel has no such step, so
        // a suffix typed before it is dropped.
        state_.inputClicked(imTAddString->text());
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The places above are those of a 9-point bitmap font. A wider font widens the option
// buttons and the basis label (the longer of its two texts) and moves what stands right of
// them, inside the window's size.
void DlgSuuryouAncName::fitToFont()
{
    const int gap = px(135);
    QRadioButton* first = OptDispType[1];
    QRadioButton* second = OptDispType[0];
    // The first option ends at 240 + 1725 = 1965 and the gap of 135 leads to 2100, the left edge
    // of the second. The second therefore moves only when the first had to grow.
    first->resize(std::max(first->width(), first->sizeHint().width()), first->height());
    second->setGeometry(std::max(second->x(), first->x() + first->width() + gap), second->y(),
                        std::max(second->width(), second->sizeHint().width()), second->height());

    const QFontMetrics fm = LbLName->fontMetrics();
    int labelWidth = LbLName->width();
    // Measures the labels of both bases, so a later click on the other option needs no new
    // fitting.
    for (int16_t b : {0, 1})
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(quantity::AncNameBasisLabel(b)) + 2);
    LbLName->resize(labelWidth, std::max(LbLName->height(), fm.height()));
    Label1->setGeometry(std::max(Label1->x(), LbLName->x() + LbLName->width() + gap / 2), Label1->y(),
                        std::max(Label1->width(), Label1->sizeHint().width()), std::max(Label1->height(), fm.height()));
    const int boxLeft = std::max(imTAddString->x(), Label1->x() + Label1->width() + gap / 2);
    // The right edge is taken before the box is moved. The box then gives up width on its left
    // side and stays inside the frame.
    const int boxRight = imTAddString->x() + imTAddString->width();
    imTAddString->setGeometry(boxLeft, imTAddString->y(), boxRight - boxLeft, imTAddString->height());
}

int16_t DlgSuuryouAncName::ShowForm(int16_t& basis, QString& suffix, QWidget* parent)
{
    DlgSuuryouAncName dlg(basis, suffix, parent);
    dlg.exec();
    basis = dlg.basis();
    suffix = dlg.suffix();
    // This is the class's own result(), which hides the one of QDialog, so the caller gets -1 or 0
    // and not the dialog code of accept or reject.
    return dlg.result();
}

} // namespace quantityui
