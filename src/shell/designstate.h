#pragma once
// The one open design: program-wide variables that every subsystem reads and writes directly.
//
// They live in namespace `state` as plain global variables named as the rest of the program
// names them (`state::AncInput`, `state::UnitSystem`, `state::FrameConditions` …). Where a
// variable has the name of its record type, the type is the one in the global namespace
// (`::FrameConditions`) and the variable the one in `state`; always write the variable
// qualified. The shell owns their lifetime: at program start every variable holds zero and
// empty texts (and `UnitSystem` 0) until the start-up reset has run; the resets below put the
// defaults of a new design in. The project file is their only persistence.
//
// This header holds the records of the design and their defaults; the other design variables
// join it with the subsystems that own them.
#include "shell/designrecords.h"

#include <cstdint>

// Unit system of the design data: 0 gravitational units, any other value SI units.
namespace UnitSystemCode {
constexpr int16_t Gravitational = 0;
constexpr int16_t SI = 1;
} // namespace UnitSystemCode

namespace state {

extern int16_t UnitSystem;

// Records handed to the engines.
extern AncDesignRecord AncInput;       // slope anchors
extern AncDesignRecord DodomeAncInput; // earth-retaining anchors
extern HanDesignRecord HanInput;
extern HanAuxRecord HanAuxInput;
extern GaisanSettings CostSettings;
extern SaveEnvRecord SaveEnvInfo;

// Whole-record snapshots of AncInput and HanInput taken around the automatic design.
extern AncDesignRecord AncDataBackup;
extern HanDesignRecord HanDataBackup;

// Display record of the section view.
extern ViewSettingsRecord DrawRange;

// Layout-condition records.
extern ::SlopeProtection SlopeProtection;
extern ::FrameConditions FrameConditions;
extern ::PlateConditions PlateConditions;
extern ::CrossConditions CrossConditions;
extern ::ContinuousConditions ContinuousConditions;
extern ::NijiConditions NijiConditions;

// Defaults of a new design, field by field in declared order. Fields that a reset does not
// write keep their value: `KasouhariLimit` of the plate and continuous-plate conditions and
// the fixed values of the four length rules of the cross-block conditions.
void resetSlopeProtection(::SlopeProtection& r);
void resetFrameConditions(::FrameConditions& r);
void resetPlateConditions(::PlateConditions& r);
void resetCrossConditions(::CrossConditions& r);
void resetContinuousConditions(::ContinuousConditions& r);
void resetNijiConditions(::NijiConditions& r);
// X and Y from 0 to 100, axes and grid shown, grid intervals 10, number intervals 20.
void resetViewSettings(ViewSettingsRecord& r);

} // namespace state
