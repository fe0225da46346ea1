#include "engines/reaction/ui/gammagrid.h"

#include "platform/vbnum.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/uihelpers_ui.h"

#include <QVBoxLayout>

namespace Pavek16::ui {

GammaGrid::GammaGrid(QWidget* parent)
    : QWidget(parent), grid_(new SpreadGrid(this))
{
    grid_->setObjectName(QStringLiteral("sprdGamma"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    CommonControl::SetSpreadStyle(*grid_);
    CommonControl::ResetSpreadProperty(*grid_);
    grid_->setMaxCols(1);
    grid_->setMaxRows(GammaForm::kCells);
    grid_->setColWidth(0, 36);
    grid_->setColWidth(1, 10);
    grid_->setText(1, 0, QStringLiteral("安全係数"));
    spread::NumberFormat fmt;
    fmt.decimals = 2;
    fmt.minValue = 0;
    fmt.maxValue = 99.99;
    grid_->setCellType(1, -1, spread::TypeFloat);
    grid_->setNumberFormat(1, -1, fmt);
    for (int r = 0; r < GammaForm::kCells; ++r)
        grid_->setText(0, r + 1, GammaForm::caption(r));
    setMinimumSize(420, 320);
    connect(grid_, &SpreadGrid::changed, this, [this](int, int) { emit changed(); });
}

void GammaGrid::setForm(const GammaForm& form)
{
    for (int r = 0; r < GammaForm::kCells; ++r) {
        const auto& v = form.value[static_cast<size_t>(r)];
        if (v)
            grid_->setFloat(1, r + 1, *v);
        else
            grid_->clearText(1, r + 1);
    }
}

GammaForm GammaGrid::form() const
{
    GammaForm f;
    for (int r = 0; r < GammaForm::kCells; ++r) {
        const QString v = grid_->value(1, r + 1);
        if (!v.isEmpty())
            f.value[static_cast<size_t>(r)] = vb::Val(v);
    }
    return f;
}

void GammaGrid::focusCell(int cell)
{
    grid_->setActiveCell(1, cell + 1);
    grid_->setFocus(Qt::OtherFocusReason);
}

} // namespace Pavek16::ui
