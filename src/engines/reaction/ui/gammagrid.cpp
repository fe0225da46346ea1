#include "engines/reaction/ui/gammagrid.h"

#include "platform/vbnum.h"
#include "platform/widgets/spreadgrid.h"
#include "shell/ui/uihelpers_ui.h"

#include <QVBoxLayout>

namespace Pavek16::ui {

namespace {
constexpr int32_t kUnusedBack = 0xC0C0C0;
}

GammaGrid::GammaGrid(QWidget* parent)
    : QWidget(parent), grid_(new SpreadGrid(this))
{
    grid_->setObjectName(QStringLiteral("sprdGamma"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    CommonControl::SetSpreadStyle(*grid_);
    CommonControl::ResetSpreadProperty(*grid_);
    grid_->setMaxCols(2);
    grid_->setMaxRows(GammaForm::kRows);
    grid_->setColWidth(0, 34);
    grid_->setColWidth(1, 12);
    grid_->setColWidth(2, 12);
    for (int c = 0; c < 2; ++c)
        grid_->setText(c + 1, 0, GammaForm::columnCaption(c));
    spread::NumberFormat fmt;
    fmt.decimals = 2;
    fmt.minValue = 0;
    fmt.maxValue = 99.99;
    for (int r = 0; r < GammaForm::kRows; ++r) {
        grid_->setText(0, r + 1, GammaForm::rowCaption(r));
        for (int c = 0; c < 2; ++c) {
            if (GammaForm::cellUsed(r, c)) {
                grid_->setCellType(c + 1, r + 1, spread::TypeFloat);
                grid_->setNumberFormat(c + 1, r + 1, fmt);
            } else {
                grid_->setCellType(c + 1, r + 1, spread::TypeStaticText);
                grid_->setLock(c + 1, r + 1, true);
                grid_->setBackColor(c + 1, r + 1, kUnusedBack);
            }
        }
    }
    setMinimumSize(520, 260);
    connect(grid_, &SpreadGrid::changed, this, [this](int, int) { emit changed(); });
}

void GammaGrid::setForm(const GammaForm& form)
{
    for (int r = 0; r < GammaForm::kRows; ++r) {
        for (int c = 0; c < 2; ++c) {
            if (!GammaForm::cellUsed(r, c))
                continue;
            const auto& v = form.value[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (v)
                grid_->setFloat(c + 1, r + 1, *v);
            else
                grid_->clearText(c + 1, r + 1);
        }
    }
}

GammaForm GammaGrid::form() const
{
    GammaForm f;
    for (int r = 0; r < GammaForm::kRows; ++r) {
        for (int c = 0; c < 2; ++c) {
            if (!GammaForm::cellUsed(r, c))
                continue;
            const QString v = grid_->value(c + 1, r + 1);
            if (!v.isEmpty())
                f.value[static_cast<size_t>(r)][static_cast<size_t>(c)] = vb::Val(v);
        }
    }
    return f;
}

void GammaGrid::focusCell(int row, int col)
{
    grid_->setActiveCell(col + 1, row + 1);
    grid_->setFocus(Qt::OtherFocusReason);
}

} // namespace Pavek16::ui
