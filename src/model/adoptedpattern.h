#pragma once
// The pattern of the search's result list that the slope-anchor record holds since a hand-over
// adopted it (数量計算（アンカー工）, アンカー設定へ（詳細計算）): the case as the record gives it
// (spacing, rows, one inclination) and the tendon of the pattern (steel, method and standard
// codes, tendon number), which the single design offers first while the record holds that case
// (AdoptedTendonOf). The single design's inputs and the anchor settings stored with another case
// forget it (ForgetChangedAdoption). Saved in a block after the project file's last item, as the
// body's anchor is; none for a project saved without it.
#include "records/designrecords.h"

#include <array>
#include <cstdint>

struct AdoptedPattern {
    bool Recorded = false;
    float Spacing = 0;     // a, m
    int16_t Rows = 0;      // m
    float Inclination = 0; // α, °
    std::array<int16_t, 4> Tendon{}; // steel, method and standard codes, tendon number
    bool recorded() const { return Recorded; }
    // Whether the design record `r` holds this case: its spacing, rows and inclination, the
    // inclination one angle (the end of its range the same).
    bool heldBy(const AncDesignRecord& r) const;
    friend bool operator==(const AdoptedPattern&, const AdoptedPattern&) = default;
};
