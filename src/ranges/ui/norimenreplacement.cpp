/*
 * Lets the user renumber the ranges in a grid while the caller's order stays untouched until OK.
 * The constructor takes a copy of the order into places_, and column 1 of the grid is only a view
 * of it: an edit goes through onChanged into places_, and showPlaces then writes the column back.
 * onOK closes the dialog only when places_ passes its check, and ShowForm copies the order out
 * only when OkFlag is -1.
 */
#include "ranges/ui/norimenreplacement.h"

#include "platform/messages.h"
#include "platform/vbnum.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/uihelpers_ui.h"
#include "platform/windowrect.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ranges::ui {

Norimen_Replacement::Norimen_Replacement(const PriorityOrder& replace,
                                         const std::array<double, kRangeCount>& norinagasa, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      places_(replace)
{
    setWindowTitle(QStringLiteral("のり面指定範囲の並べ替え"));
    setModal(true);
    SprdList = new SpreadGrid(this);
    CommonControl::SetSpreadStyle(*SprdList);
    CommonControl::ResetSpreadProperty(*SprdList);
    SprdList->setMaxCols(2);
    SprdList->setMaxRows(kRangeCount);
    SprdList->setText(1, 0, QStringLiteral("並べ替え順"));
    SprdList->setText(2, 0, QStringLiteral("のり長(m)"));
    SprdList->setCellType(1, -1, spread::TypeInteger);
    // 0 is admitted as well as the places 1 to kRangeCount; onChanged treats it as "keep the
    // place".
    SprdList->setNumberRange(1, -1, 0, kRangeCount);
    SprdList->setCellType(2, -1, spread::TypeFloat);
    SprdList->setDecimals(2, -1, 3);
    SprdList->setLock(2, -1, true);
    SprdList->setColWidth(1, 10);
    SprdList->setColWidth(2, 10);
    for (int n = 1; n <= kRangeCount; ++n) {
        SprdList->setText(0, n, QStringLiteral("範囲") + QString::number(n));
        const double len = norinagasa[static_cast<size_t>(n - 1)];
        // A length of -1 marks a range without one; its cell stays empty instead of showing
        // -1.000.
        if (len != -1)
            SprdList->setFloat(2, n, len);
    }
    // Filled before the signals are connected below, so this first fill does not reach onChanged.
    showPlaces();
    SprdList->setMinimumSize(px(2880), px(2550));
    const QSize need = SprdList->contentSize(kRangeCount);
    SprdList->setMinimumSize(std::max(need.width(), px(2880)), std::max(need.height(), px(2550)));

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    OKButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SprdList);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(SprdList, &SpreadGrid::changed, this, &Norimen_Replacement::onChanged);
    connect(OKButton, &QPushButton::clicked, this, &Norimen_Replacement::onOK);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void Norimen_Replacement::showPlaces()
{
    for (int n = 1; n <= kRangeCount; ++n)
        SprdList->setText(1, n, QString::number(places_.place(n)));
}

void Norimen_Replacement::onChanged(int col, int row)
{
    // Only the place column of the data rows is an input; headers and the length column are passed
    // over.
    if (col != 1 || row < 1 || row > kRangeCount)
        return;
    const QString v = SprdList->value(1, row).trimmed();
    const int16_t place = v.isEmpty() ? int16_t(0) : vb::CInt(vb::Val(v));
    places_.Edit(row, place); // 0 keeps the place: the cell gets it back below
    // The whole column is rewritten, not just the edited cell, so the grid shows what places_
    // holds after the edit.
    showPlaces();
}

void Norimen_Replacement::onOK()
{
    // A failed check leaves the dialog open with the entries as they are and OkFlag still 0.
    if (!places_.CheckPriority()) {
        msg::MsgBox(QStringLiteral("優先順位の入力に間違いがあります。"), msg::vbInformation);
        return;
    }
    OkFlag = -1;
    accept();
}

int16_t Norimen_Replacement::ShowForm(PriorityOrder& replace, const std::array<double, kRangeCount>& norinagasa,
                                      QWidget* owner)
{
    Norimen_Replacement dlg(replace, norinagasa, owner);
    dlg.exec();
    if (dlg.OkFlag == -1)
        replace = dlg.priority();
    return dlg.OkFlag;
}

} // namespace ranges::ui
