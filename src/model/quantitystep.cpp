/*
 * Snapshots the design's quantity inputs at construction and restores them on PutBack, the
 * conditions by their original pointer.
 */
#include "model/quantitystep.h"

#include "model/design.h"

#include <type_traits>

static_assert(std::is_same_v<SoilClassTable, std::array<int16_t, 11>>);

QuantityStep::QuantityStep(Design& d)
    : conditions_(d.SuuryouJyouken), soilClasses_(d.SuuryouDoshitsu), case_(d.QuantitiesCase), values_(d.QuantitiesDesign)
{
    // Null conditions stay null here, and PutBack restores that null.
    if (!conditions_)
        return;
    auto working = std::make_shared<CDataSuuryouJyouken>();
    working->Copy(*conditions_);
    d.SuuryouJyouken = std::move(working);
}

void QuantityStep::PutBack(Design& d) const
{
    d.SuuryouJyouken = conditions_;
    d.SuuryouDoshitsu = soilClasses_;
    d.QuantitiesCase = case_;
    d.QuantitiesDesign = values_;
    // Adoption is ignored unless DesignRecord is set.
    if (DesignRecord) {
        d.AncInput = *DesignRecord;
        d.AncDataBackup = *DesignRecord;
        d.Adopted = Adoption;
    }
}
