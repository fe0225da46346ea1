#pragma once
// The boxes of the quantity conditions window that a hand-over leaves to the engineer, typed as
// an engineer would: the tests of both quantity roads complete the window alike.
#include "quantity/suuryouform.h"
#include "quantity/ui/frmsuuryoujyouken.h"
#include "platform/widgets/numberbox.h"

#include <QComboBox>

#include <utility>

namespace quantitylines {

// The plate, the loss rate, the machine moves and scaffolding when ticked, the box of a
// material's own frame, each where it is shown, enabled and empty; the kind of the reaction
// body where none is chosen.
inline void TypeLeftBoxes(quantityui::frmSuuryouJyouken& w)
{
    const std::pair<quantity::Box, double> values[] = {
        {quantity::Box::PlateH, 200.0},    {quantity::Box::PlateThick, 25.0},     {quantity::Box::Loss, 5.0},
        {quantity::Box::Isetu, 1.0},       {quantity::Box::Ashiba, 10.0},         {quantity::Box::Extenshion, 1.0},
        {quantity::Box::Heisokutyou, 1.5}, {quantity::Box::KusabiKousokugu, 0.5},
    };
    for (const auto& [box, value] : values) {
        NumberBox* b = w.boxes[static_cast<size_t>(box)];
        if (!b->isEnabled() || !b->isVisibleTo(&w) || !b->text().trimmed().isEmpty())
            continue;
        b->setValue(value);
        emit b->leave();
    }
    if (w.CmbHanryokuType->isVisibleTo(&w) && w.CmbHanryokuType->currentIndex() < 0) {
        w.CmbHanryokuType->setCurrentIndex(0);
        emit w.CmbHanryokuType->activated(0);
    }
}

} // namespace quantitylines
