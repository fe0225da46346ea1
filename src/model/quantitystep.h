#pragma once
// A hand-over to the quantity conditions ("数量計算へ" of the soil classes, from the single
// design, the earth-retaining design or the result list) writes the conditions, the soil classes
// and, from the result list, the adopted design record before the window "数量計算の条件" opens on
// them. The step takes effect only when the engineer confirms the window (OK or 計算書作成); left
// otherwise, what the step wrote is put back as the step found it.
//
// QuantityStep is made before the step writes anything: it keeps the design's conditions object
// aside, untouched, and gives the design a copy of it to write into, so that the put-back hands
// the very object back; and it keeps the soil classes and the case and the design values the conditions were made from. The road that adopts a design record
// names the record to put back (the record the design would have had without the adoption).
#include "model/adoptedpattern.h"
#include "records/designrecords.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class CDataSuuryouJyouken;
class Design;

class QuantityStep {
public:
    explicit QuantityStep(Design& d);
    QuantityStep(QuantityStep&&) noexcept = default;
    QuantityStep& operator=(QuantityStep&&) noexcept = default;
    QuantityStep(const QuantityStep&) = delete;
    QuantityStep& operator=(const QuantityStep&) = delete;

    // The design record (and its backup) to put back, when the road adopted one, with the
    // adopted pattern the design held before.
    std::optional<AncDesignRecord> DesignRecord;
    AdoptedPattern Adoption;

    // Everything the step may have written goes back: the conditions object kept aside with their
    // case, the soil classes and the design record named with its adoption.
    void PutBack(Design& d) const;

private:
    std::shared_ptr<CDataSuuryouJyouken> conditions_;
    std::array<int16_t, 11> soilClasses_{};
    QuantityCase case_;
    QuantityDesignValues values_;
};
