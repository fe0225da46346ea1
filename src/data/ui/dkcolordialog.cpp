/*
 * Runs a Qt colour dialog with this object's own sixteen custom colours, although Qt keeps one set
 * for the whole program. Show saves that set, puts its own in, runs the dialog, reads the result
 * back and restores the saved set. Between calls the colours stay here as 32-bit values.
 */
#include "data/ui/dkcolordialog.h"

#include "platform/widgets/vbcolor.h"

#include <QColorDialog>

DkColorDialog::DkColorDialog()
{
    custom_.fill(vbcolor::kWhite);
}

int32_t DkColorDialog::CustomColor(int32_t index) const
{
    if (index < 0 || index > 15)
        return 0;
    // Translated on reading only, so a stored system colour follows the current system setting.
    return vbcolor::translate(custom_[static_cast<size_t>(index)]);
}

void DkColorDialog::setCustomColor(int32_t index, int32_t vData)
{
    if (index < 0 || index > 15)
        return;
    custom_[static_cast<size_t>(index)] = vData;
}

int16_t DkColorDialog::Show(QWidget* owner, int32_t flags)
{
    // The dialog's custom colours are shared by every colour dialog of the program; this
    // instance lends its own for the time it is open.
    std::array<QColor, 16> shared;
    for (int i = 0; i < 16; ++i) {
        shared[static_cast<size_t>(i)] = QColorDialog::customColor(i);
        const QColor c = vbcolor::toQColor(custom_[static_cast<size_t>(i)]);
        // A colour that does not convert appears black.
        QColorDialog::setCustomColor(i, c.isValid() ? c : QColor(Qt::black));
    }

    QColorDialog dialog(owner);
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    QColor start(Qt::black);
    if (flags & CC_RGBINIT) {
        const QColor c = vbcolor::toQColor(color_);
        if (c.isValid())
            start = c;
    }
    dialog.setCurrentColor(start);
    const bool ok = dialog.exec() == QDialog::Accepted;

    int16_t result = 0;
    if (ok) {
        color_ = vbcolor::fromQColor(dialog.selectedColor().isValid() ? dialog.selectedColor() : dialog.currentColor());
        for (int i = 0; i < 16; ++i)
            custom_[static_cast<size_t>(i)] = vbcolor::translate(vbcolor::fromQColor(QColorDialog::customColor(i)));
        result = -1;
    }
    // Runs after a cancel too, and must follow the read-back above, which would otherwise pick up
    // the shared colours.
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, shared[static_cast<size_t>(i)]);
    return result;
}
