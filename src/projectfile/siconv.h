#pragma once
// Conversion of a design stored in gravitational units to SI units.
//
// The reaction-body record is converted here field by field: every convertible Single has a
// range of plausible gravitational values; a value inside it is scaled by its rule, rounded to
// the decimals of its display pattern (a half rounds up) and stored back; any other value
// (unset, zero, negative, out of range, not a number) stays. The anchor record is converted by
// the anchor engine; the second reaction-body record and the earth-retaining anchor record are
// not converted.
#include "model/design.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace projectfile {

// How a row scales its value v (f: the factor).
enum class SiScale : uint8_t {
    FactorDiv10,    // (f ÷ 10) × v
    FactorDiv100,   // (f ÷ 100) × v
    FactorTimes10,  // (f × 10) × v
    Factor,         // v × f
    Div10000,       // v × (1 ÷ 10000), kept in double precision
    Div100,         // v × (1 ÷ 100), kept in double precision
    Times10,        // v × 10
    Times1000,      // v × 1000
};

struct SiFactorRow {
    const char* field; // the Single of HanDesignRecord (its getter, with the index of an array)
    float (*get)(const HanDesignRecord&);
    void (*set)(HanDesignRecord&, float);
    float lower;      // inclusive
    double upper;     // inclusive
    SiScale scale;
    const char* pattern; // display pattern that rounds the result
};

// The rows in the order they run.
const std::vector<SiFactorRow>& SiFactorTable();

// Converts `r` in place (direction 1 = to SI, mode 0; any other direction or mode changes
// nothing).
void ConvertHanRecord(HanDesignRecord& r, int16_t direction, int16_t mode, float factor);

// The factor list of the dialog, texts as shown (with their leading blank), and the value of
// entry `index` as a Single.
const QStringList& SiFactorTexts();
float SiFactorValue(int index);

// The conversion of the open design with the chosen factor, in the engines' order: UnitSystem
// 1; the reaction-body engine to SI; HanInput converted; a copy handed to the reaction-body
// engine; the anchor engine to the unit system; AncInput replaced by the anchor engine's
// converted copy. DesignModified becomes -1.
void ConvertToSI(Design& d, float factor);

} // namespace projectfile
