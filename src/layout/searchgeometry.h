#pragma once
// The small routines the search, the layout and the drawing of a case share: the
// representative slip-surface angle θ, the vertical spacing and rounding unit in force, sums
// over the rows of the case, angle conversions, the soil of an anchor-line segment and the
// status text of a result. Angles in degrees unless said otherwise.
#include "layout/casework.h"

#include <QString>

#include <cstdint>
#include <optional>

class Design;

namespace links {
class TrelInLibrary;
}

namespace layout {

// The places after the point of a number pattern of fixed places ("0.0", "0.00", "#0.000",
// "####0.000"); none for a pattern of any other form, or of more places than a number shows.
constexpr std::optional<int> fixedMaskPlaces(const char* pattern)
{
    int decimals = 0;
    bool point = false;
    for (const char* c = pattern; *c; ++c) {
        if (*c == '.' && !point)
            point = true;
        else if (*c == '0' && point)
            ++decimals;
        else if (point || (*c != '0' && *c != '#'))
            return std::nullopt;
    }
    if (decimals > 22)
        return std::nullopt;
    return decimals;
}

// A number pattern of fixed places, read when the program is built: a pattern of any other
// form does not compile.
class FixedMask {
public:
    consteval FixedMask(const char* pattern) : places_(placesOf(pattern)) {}
    constexpr int places() const { return places_; }

private:
    static consteval int placesOf(const char* pattern)
    {
        const std::optional<int> places = fixedMaskPlaces(pattern);
        if (!places)
            throw "not a pattern of fixed places";
        return *places;
    }
    int places_;
};

// x written with the number pattern and read back ("0.0", "0.00", "0.000", "####0.000").
double RoundText(double x, FixedMask mask);
// RoundText(a − b, "0.000") of two values that are themselves rounded to 0.001: the
// difference of their whole millimetres, divided once (the nearest double to it, as the
// rounding gives).
double RoundedDifference(double a, double b);
// The same for a Single, written with its own seven digits (123.445 as a Single reads
// "123.445" under "0.00" and gives 123.45).
double RoundSingleText(float x, FixedMask mask);
// The same with a pattern known only when the program runs; a pattern of another form than a
// fixed one goes through its text.
double RoundPatternText(double x, const char* pattern);
double RoundSinglePatternText(float x, const char* pattern);

// θ of the current case by the slip-surface gradient mode (0 fixed "角度固定", 1 chord of the
// crossings "作図平均", 2 simple average "単純平均"; another mode gives 0 and leaves the text).
// Rounded to two decimals. The simple average is taken over the traced rows only.
double GetSlopeAngle(const Design& d, const CaseWork& w, int16_t slopeDownRight, int16_t mode, QString& modeText);
// Angle of the chord between two points, negated when `flag` is false; two decimals.
double ChordSlopeAngle(const PointXY& left, const PointXY& right, bool flag);
// The fixed vertical spacing, or the factor × a of the case.
double GetVerticalPitch(const Design& d, double curA);
// The free-length rounding unit: 0.5 for mode 0, 1.0 for mode 1, else the user's unit.
float GetRoundUnit(const Design& d, double mode);
// Sum of RowFreeLengths 0 to n − 1 (n bounded to the row slots).
double GetTotalFreeLength(const CaseWork& w, int n);
// flag ≠ 0: the largest RowTotalLengths from -1; 0: the smallest from 9999; the scan stops
// at the first entry of 0.
double GetMaxMinAnchorLength(const CaseWork& w, int16_t flag);
using MathModule::DegToRad;
using MathModule::RadToDeg;
// The mirrored anchor direction: exactly 180 − x (so a mirrored section gives the same
// lengths).
double Supplement180(double x);
// -1 when rows 1 to RowsPlaced of RowPositions all hold the pair of row 1, else 0.
int16_t AllRowSectionsEqual(const CaseWork& w);
// The soil code of the segment p1–p2 (by the layer of the polygon holding its midpoint, through
// `layerOf` (SectionLines::LayerOfPolygon; empty: polygon i is layer i): 1 outside every
// polygon) and its length rounded to 0.001 m (0 for a soil code below 1 or above 10).
// Inside a bracket of the bridge library whose stratum polygons are built. `polygon` (when
// given) receives the polygon holding the midpoint, -1 for none.
double SegmentSoilLength(const Design& d, links::TrelInLibrary& lib, int16_t& soil, const PointXY& p1,
                         const PointXY& p2, const std::vector<int16_t>& layerOf = {}, int* polygon = nullptr);
// The distance of two points rounded to 0.001 m.
double GetDistance(const PointXY& p, const PointXY& q);
// The status texts of 1 to 6 ("Td範囲外" … "La範囲外"); `text` for any other status.
QString StatusText(int16_t status, const QString& text);

} // namespace layout
