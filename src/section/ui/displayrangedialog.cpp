/*
 * Builds and runs a modal form over a private copy of the view settings. ShowForm calls load to
 * fill the copy and the boxes, then waits in exec. While the form is open, the interval boxes and
 * check boxes write into work_ as they change, whereas the four range ends are gathered by
 * readEnds when an end box is left and again on OK. okClicked has the copy checked and closes the
 * dialog if it passes, after which ShowForm hands the copy to the caller.
 */
#include "section/ui/displayrangedialog.h"

#include "platform/messages.h"
#include "platform/widgets/numberbox.h"
#include "section/sectionview.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace {
// Makes a box owned by parent, with the settings shared by every number box of the form. Zero lies
// inside the range, so the box does not stop an interval of 0; that is left to the check in
// okClicked.
NumberBox* numberBox(QWidget* parent)
{
    auto* b = new NumberBox(parent);
    b->setDisplayFormat(QStringLiteral("0.000"));
    b->setRange(-99999.999, 99999.999);
    return b;
}
} // namespace

DisplayRangeDialog::DisplayRangeDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("表示範囲の設定"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* root = new QVBoxLayout(this);

    auto* axes = new QGroupBox(QStringLiteral("座標軸の設定"), this);
    auto* ag = new QGridLayout(axes);
    xFrom = numberBox(axes);
    xTo = numberBox(axes);
    yFrom = numberBox(axes);
    yTo = numberBox(axes);
    ag->addWidget(new QLabel(QStringLiteral("Ｘ座標："), axes), 0, 0);
    ag->addWidget(xFrom, 0, 1);
    ag->addWidget(new QLabel(QStringLiteral("～"), axes), 0, 2);
    ag->addWidget(xTo, 0, 3);
    ag->addWidget(new QLabel(QStringLiteral("(m)"), axes), 0, 4);
    ag->addWidget(new QLabel(QStringLiteral("Ｙ座標："), axes), 1, 0);
    ag->addWidget(yFrom, 1, 1);
    ag->addWidget(new QLabel(QStringLiteral("～"), axes), 1, 2);
    ag->addWidget(yTo, 1, 3);
    ag->addWidget(new QLabel(QStringLiteral("(m)"), axes), 1, 4);
    auto* extent = new QGroupBox(axes);
    // Disabling the group disables both boxes in it: they show a result calculated from the ends
    // and are not read back into work_.
    extent->setEnabled(false);
    auto* eg = new QGridLayout(extent);
    width = numberBox(extent);
    height = numberBox(extent);
    eg->addWidget(new QLabel(QStringLiteral("Ｘ座標の幅"), extent), 0, 0);
    eg->addWidget(width, 0, 1);
    eg->addWidget(new QLabel(QStringLiteral("(m)"), extent), 0, 2);
    eg->addWidget(new QLabel(QStringLiteral("Ｙ座標の高さ"), extent), 1, 0);
    eg->addWidget(height, 1, 1);
    eg->addWidget(new QLabel(QStringLiteral("(m)"), extent), 1, 2);
    ag->addWidget(extent, 2, 0, 1, 5);
    root->addWidget(axes);

    auto* show = new QGroupBox(QStringLiteral("表示の設定"), this);
    auto* sl = new QHBoxLayout(show);
    axisFlag = new QCheckBox(QStringLiteral("座標軸"), show);
    gridFlag = new QCheckBox(QStringLiteral("グリッド"), show);
    sl->addWidget(axisFlag);
    sl->addWidget(gridFlag);
    root->addWidget(show);

    auto* grid = new QGroupBox(QStringLiteral("グリッドの設定"), this);
    auto* gg = new QGridLayout(grid);
    gridX = numberBox(grid);
    gridY = numberBox(grid);
    numberX = numberBox(grid);
    numberY = numberBox(grid);
    gg->addWidget(new QLabel(QStringLiteral("Ｘ方向"), grid), 0, 1);
    gg->addWidget(new QLabel(QStringLiteral("Ｙ方向"), grid), 0, 2);
    gg->addWidget(new QLabel(QStringLiteral("グリッドの間隔"), grid), 1, 0);
    gg->addWidget(gridX, 1, 1);
    gg->addWidget(gridY, 1, 2);
    gg->addWidget(new QLabel(QStringLiteral("(m)"), grid), 1, 3);
    gg->addWidget(new QLabel(QStringLiteral("目盛数値の間隔"), grid), 2, 0);
    gg->addWidget(numberX, 2, 1);
    gg->addWidget(numberY, 2, 2);
    gg->addWidget(new QLabel(QStringLiteral("(m)"), grid), 2, 3);
    root->addWidget(grid);

    // The names of the boxes in their messages.
    const std::pair<NumberBox*, const char*> names[] = {
        {xFrom, "Ｘ座標の始点"}, {xTo, "Ｘ座標の終点"}, {yFrom, "Ｙ座標の始点"}, {yTo, "Ｙ座標の終点"},
        {width, "Ｘ座標の幅"}, {height, "Ｙ座標の高さ"}, {gridX, "Ｘ方向のグリッドの間隔"},
        {gridY, "Ｙ方向のグリッドの間隔"}, {numberX, "Ｘ方向の目盛数値の間隔"}, {numberY, "Ｙ方向の目盛数値の間隔"}};
    for (const auto& [box, name] : names)
        box->setAccessibleName(QString::fromUtf8(name));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    root->addWidget(buttons);
    // OK goes to okClicked and not straight to accept, so a refused range leaves the dialog open.
    // The button box's accepted signal stays unconnected; tying it to accept as well would close
    // the dialog past the check.
    connect(ok, &QPushButton::clicked, this, &DisplayRangeDialog::okClicked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Leaving an end box stores the end and shows the width or height.
    auto xLeave = [this] {
        readEnds();
        // The difference is taken without its sign, so the ends may be typed in either order: from
        // 10 to -5 shows 15.
        width->setValue(std::abs(xTo->value() - xFrom->value()));
    };
    auto yLeave = [this] {
        readEnds();
        height->setValue(std::abs(yTo->value() - yFrom->value()));
    };
    connect(xFrom, &NumberBox::leave, this, xLeave);
    connect(xTo, &NumberBox::leave, this, xLeave);
    connect(yFrom, &NumberBox::leave, this, yLeave);
    connect(yTo, &NumberBox::leave, this, yLeave);
    // The intervals follow each change of their box, so okClicked need not read them again as it
    // does the ends.
    connect(gridX, &NumberBox::changed, this, [this] { work_.GridIntervalX = gridX->value(); });
    connect(gridY, &NumberBox::changed, this, [this] { work_.GridIntervalY = gridY->value(); });
    connect(numberX, &NumberBox::changed, this, [this] { work_.ScaleIntervalX = numberX->value(); });
    connect(numberY, &NumberBox::changed, this, [this] { work_.ScaleIntervalY = numberY->value(); });
    // clicked is sent for the user's action and not for setChecked, so load can set the box
    // without writing a flag.
    connect(axisFlag, &QCheckBox::clicked, this, [this](bool on) { work_.AxisFlag = on ? 1 : 0; });
    connect(gridFlag, &QCheckBox::clicked, this, [this](bool on) { work_.GridFlag = on ? 1 : 0; });
}

void DisplayRangeDialog::load(const ViewSettingsRecord& r)
{
    // The whole record is copied, so any field without a box here goes back to the caller
    // unchanged after OK.
    work_ = r;
    xFrom->setValue(r.Xstart);
    xTo->setValue(r.Xend);
    yFrom->setValue(r.Ystart);
    yTo->setValue(r.Yend);
    width->setValue(r.Xend - r.Xstart);
    height->setValue(r.Yend - r.Ystart);
    // Only 1 ticks the box. Another value shows as unticked but stays as it is in work_ until the
    // user clicks, which stores 0 or 1.
    axisFlag->setChecked(r.AxisFlag == 1);
    gridFlag->setChecked(r.GridFlag == 1);
    gridX->setValue(r.GridIntervalX);
    gridY->setValue(r.GridIntervalY);
    numberX->setValue(r.ScaleIntervalX);
    numberY->setValue(r.ScaleIntervalY);
    work_ = r; // the boxes' change notifications above wrote the same values
}

void DisplayRangeDialog::readEnds()
{
    work_.Xstart = xFrom->value();
    work_.Xend = xTo->value();
    work_.Ystart = yFrom->value();
    work_.Yend = yTo->value();
}

void DisplayRangeDialog::okClicked()
{
    // Takes the ends once more, since a value typed in a box that has not yet sent leave would
    // otherwise be missing from the check and the result.
    readEnds();
    if (!sectionview::DisplayRangeAcceptable(work_)) {
        msg::MsgBox(sectionview::DisplayRangeRefusedMessage(), msg::vbExclamation);
        return;
    }
    accept();
}

int DisplayRangeDialog::ShowForm(ViewSettingsRecord& range)
{
    load(range);
    // Cancel, Esc and the window's close button all end here with range untouched.
    if (exec() != QDialog::Accepted)
        return 0;
    range = work_;
    return -1;
}
