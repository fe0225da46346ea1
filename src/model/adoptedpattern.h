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
#include <vector>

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

// The case (spacing, rows, inclination range) of the slope-anchor design the quantity conditions
// were last made from by a road that confirms a design: the result list's 数量計算（アンカー工） and
// アンカー設定へ, the single design's OK and its 数量計算へ. A road that makes the conditions again
// for a design of the same case keeps the engineer's anchor types' counts and remarks by their
// place; for another case it moves them by anchor length and says so. None while the conditions
// hold no such design (none handed over, the earth-retaining run's, a CAD program's), or the
// project did not record it (InferredQuantitiesCase). Conditions the earth-retaining run handed
// over are of no slope case and say so (EarthRetaining): a road of the slope's anchors that
// confirms a design makes them again from it. Saved in a block after the project file's last item
// only where it is not the one inferred.
struct QuantityCase {
    bool Recorded = false;
    float Spacing = 0;        // a, m
    int16_t Rows = 0;         // m
    float Inclination = 0;    // α, the start of its range, °
    float InclinationEnd = 0; // the end of its range, °
    // Not recorded: the conditions are the earth-retaining run's hand-over.
    bool EarthRetaining = false;
    bool recorded() const { return Recorded; }
    bool earthRetaining() const { return !Recorded && EarthRetaining; }
    // The case of the design record `r`.
    static QuantityCase Of(const AncDesignRecord& r);
    // The mark of conditions the earth-retaining run handed over.
    static QuantityCase OfEarthRetainingRun();
    // Whether `r` is of this case: its spacing, rows and inclination range, each within half the
    // last place a screen shows.
    bool heldBy(const AncDesignRecord& r) const;
    // The same case as `o` (both none, or both recorded and of one case as heldBy compares).
    bool sameAs(const QuantityCase& o) const;
    friend bool operator==(const QuantityCase&, const QuantityCase&) = default;
};

// The tendon the single design last confirmed (its OK, or its quantity hand-over confirmed in
// 数量計算の条件) and the case it was confirmed on: the next 計算 of that case offers it first, where
// no adopted pattern of the case names one (PreferredTendonOf). Another case typed offers the first
// usable design, as before; typed back, the tendon is offered again. Saved in a block after the
// project file's last item; none for a project saved without it.
struct SingleDesignTendon {
    QuantityCase Case;
    std::array<int16_t, 4> Tendon{}; // steel, method and standard codes, tendon number
    bool recorded() const { return Case.recorded(); }
    // Whether the design record `r` is of the case the tendon was confirmed on.
    bool heldBy(const AncDesignRecord& r) const { return Case.heldBy(r); }
    friend bool operator==(const SingleDesignTendon&, const SingleDesignTendon&) = default;
};

// The values of the design the quantity conditions were last made from by a road that confirms a
// design (the values "数量計算の条件" takes from a design, as the window shows them): the tendon
// (steel, method and standard codes, the name's place), the design load Td, the surplus length,
// the anchor body length La, the drilling diameter, the restraint type, the extension kits, the
// core closure length, the restraint fitting length, the reaction body and the injection type, and
// each anchor type's head thickness and drilling lengths by class. A road that confirms a design
// of other values makes the conditions again; a value of the conditions that is not the one
// recorded is one the engineer typed in the window. None for conditions no slope design made (none,
// the earth-retaining run's, a CAD program's) and for a project saved without it.
struct QuantityDesignValues {
    struct Type {
        double Head = 0;                   // m
        std::array<double, 5> Drilled{};   // m, by drilling class
        friend bool operator==(const Type&, const Type&) = default;
    };
    bool Recorded = false;
    std::array<int16_t, 4> Tendon{};
    float Td = 0;
    double Yotyou = 0;
    double La = 0;
    double Fai = 0;
    int16_t Restraint = 0;
    int16_t Extension = 0;
    double Closure = 0;
    double Fitting = 0;
    int16_t Reaction = 0;
    int16_t Injection = 0;
    std::vector<Type> Types;
    bool recorded() const { return Recorded; }
    friend bool operator==(const QuantityDesignValues&, const QuantityDesignValues&) = default;
};
