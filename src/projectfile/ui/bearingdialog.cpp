#include "projectfile/ui/bearingdialog.h"

#include "platform/messages.h"
#include "platform/vbnum.h"
#include "platform/widgets/numberbox.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace projectfileui {

namespace {

// The unit after a bearing box: kN/m with the exponent 2 set small and raised.
QLabel* unitLabel(QWidget* parent)
{
    auto* l = new QLabel(QStringLiteral("(kN/m<sup>2</sup>) "), parent);
    l->setTextFormat(Qt::RichText);
    return l;
}

NumberBox* bearingBox(QWidget* parent, const QString& name)
{
    auto* box = new NumberBox(parent);
    box->setObjectName(name);
    box->setDisplayFormat(QStringLiteral("###0"));
    box->setRange(0, 9999);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setMinimumWidth(80);
    return box;
}

void showStored(NumberBox* box, float value)
{
    if (std::isnan(value) || vb::isUnset(value))
        box->clear();
    else
        box->setValue(std::floor(value));
}

// One row: the caption, the box and the unit, in columns 0 to 2 of `grid`.
void addRow(QGridLayout* grid, int row, const QString& caption, NumberBox* box, QWidget* parent)
{
    grid->addWidget(new QLabel(caption, parent), row, 0);
    grid->addWidget(box, row, 1);
    grid->addWidget(unitLabel(parent), row, 2);
}

} // namespace

QString storedBearingNote(float value)
{
    return QStringLiteral("※ ファイルに保存されている値は 「") + vb::Format(value, QStringLiteral("0.0"))
        + QStringLiteral(" kN/㎡ 」ですが、上の値に変更します。");
}

frmInputShiji::frmInputShiji(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInputShiji"));
    setWindowTitle(QStringLiteral("地盤支持力の再設定"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    auto* top = new QVBoxLayout(this);
    auto* qaGrid = new QGridLayout;
    imNShiji = bearingBox(this, QStringLiteral("imNShiji"));
    addRow(qaGrid, 0, QStringLiteral("地盤の許容支持力　qa  ＝"), imNShiji, this);
    qaGrid->setColumnStretch(3, 1);
    top->addLayout(qaGrid);
    LblOLDValue = new QLabel(this);
    LblOLDValue->setObjectName(QStringLiteral("LblOLDValue"));
    top->addWidget(LblOLDValue);

    FrameGRASP = new QFrame(this);
    FrameGRASP->setObjectName(QStringLiteral("FrameGRASP"));
    FrameGRASP->setFrameShape(QFrame::NoFrame);
    auto* grasp = new QVBoxLayout(FrameGRASP);
    grasp->setContentsMargins(0, 6, 0, 0);
    auto* limitGrid = new QGridLayout;
    imNGRASPShiji = bearingBox(FrameGRASP, QStringLiteral("imNGRASPShiji"));
    addRow(limitGrid, 0, QStringLiteral("地盤の限界支持力　　  ＝"), imNGRASPShiji, FrameGRASP);
    limitGrid->setColumnStretch(3, 1);
    grasp->addLayout(limitGrid);
    LblOLDGRASPValue = new QLabel(FrameGRASP);
    LblOLDGRASPValue->setObjectName(QStringLiteral("LblOLDGRASPValue"));
    grasp->addWidget(LblOLDGRASPValue);
    top->addWidget(FrameGRASP);

    notePanel = new QFrame(this);
    notePanel->setObjectName(QStringLiteral("notePanel"));
    notePanel->setStyleSheet(QStringLiteral(
        "#notePanel { background: #FFE4E8; border: 1px solid #FF0000; border-radius: 8px; }"
        "QLabel { color: #8B0000; font-weight: bold; background: transparent; }"));
    auto* notes = new QVBoxLayout(notePanel);
    notes->setContentsMargins(10, 8, 10, 8);
    noteRange = new QLabel(QStringLiteral("Version 5 以降では地盤の支持力の入力桁が 0～9999 (kN/㎡) となりました。"), notePanel);
    noteOlder = new QLabel(QStringLiteral("小数値を入力する場合は、旧バージョンをお使いください。"), notePanel);
    notes->addWidget(noteRange);
    notes->addWidget(noteOlder);
    top->addSpacing(6);
    top->addWidget(notePanel);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    OKButton->setMinimumWidth(88);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    top->addLayout(buttons);
    top->setSizeConstraint(QLayout::SetFixedSize);
    connect(OKButton, &QPushButton::clicked, this, &frmInputShiji::OKButton_Click);
}

void frmInputShiji::Form_Load(float allowable, float limit, int16_t type)
{
    allowable_ = allowable;
    limit_ = limit;
    type_ = type;
    showStored(imNShiji, allowable);
    showStored(imNGRASPShiji, limit);
    LblOLDValue->setText(storedBearingNote(allowable));
    LblOLDGRASPValue->setText(storedBearingNote(limit));
    FrameGRASP->setVisible(type == 5);
}

void frmInputShiji::OKButton_Click()
{
    if (imNShiji->isEmpty()) {
        msg::MsgBox(msg::NotEntered(QStringLiteral("地盤の許容支持力")), msg::vbOKOnly + msg::vbInformation);
        return;
    }
    // The limit box is tested even when its row is hidden; hidden and empty (its stored value
    // was unset) it keeps the stored value, so that a box the user cannot see never holds the
    // dialog open.
    const bool limitShown = type_ == 5;
    if (imNGRASPShiji->isEmpty() && limitShown) {
        msg::MsgBox(msg::NotEntered(QStringLiteral("地盤の限界支持力")), msg::vbOKOnly + msg::vbInformation);
        return;
    }
    allowable_ = static_cast<float>(imNShiji->value());
    if (!imNGRASPShiji->isEmpty())
        limit_ = static_cast<float>(imNGRASPShiji->value());
    accept();
}

void frmInputShiji::ShowForm(float& allowable, float& limit, int16_t type, QWidget* parent)
{
    frmInputShiji dialog(parent);
    dialog.Form_Load(allowable, limit, type);
    dialog.exec();
    allowable = dialog.allowable();
    limit = dialog.limit();
}

} // namespace projectfileui
