#pragma once
// The program's side of the bridge library's stratum polygons and slip lines: the transfer
// buffers through which lines pass to and from the library, the reading of imported polygons
// and the draw points of the slip surface and the anchorage ground. The layers' polygons of the
// section are built by strata/layerpolygons.h.
#include "bridge/trelin.h"
#include "links/trelinlibrary.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class Design;

namespace links {

// Stratum layers the section holds (entries 0 to 19 of its strata tables).
inline constexpr int kTrelMaxImportedLayers = 20;

// One draw point of the slip surface or the anchorage ground; when the arc flag is set the
// arc runs from this point to the next one.
struct TrelSegment {
    double X = 0;
    double Y = 0;
    int16_t ArcFlag = 0;
    TrelArc Arc{};
};

struct TrelSegmentList {
    std::array<TrelSegment, kTrelSegments> Records{};
    int16_t Count = 0; // draw points the library reported; -1 when it had none
};

// The transfer buffers of the link module. A count says how many leading entries are valid.
struct TrelBuffers {
    std::array<double, kTrelLinePoints> TrelTikeiX{}, TrelTikeiY{};
    int16_t TrelTikeiCount = 0;

    int16_t TrelTisouLineCount = 0;
    std::vector<double> TrelTisouX = std::vector<double>(kTrelLinePoints * kTrelLines); // (point, line)
    std::vector<double> TrelTisouY = std::vector<double>(kTrelLinePoints * kTrelLines);
    std::array<int16_t, kTrelLines> TrelTisouCount{};
    double& tisouX(int point, int line) { return TrelTisouX[static_cast<std::size_t>(line * kTrelLinePoints + point)]; }
    double& tisouY(int point, int line) { return TrelTisouY[static_cast<std::size_t>(line * kTrelLinePoints + point)]; }

    std::array<double, kTrelLinePoints> TrelSuberiX{}, TrelSuberiY{};
    std::array<int32_t, kTrelLinePoints> TrelSuberiStyle{};
    int16_t TrelSuberiCount = 0;
    std::array<double, kTrelLinePoints> TrelTeityakuX{}, TrelTeityakuY{};
    std::array<int32_t, kTrelLinePoints> TrelTeityakuStyle{};
    int16_t TrelTeityakuCount = 0;

    int16_t TrelPolyCount = 0;
    int16_t TrelImportPolyCount = 0;
    std::array<QString, kTrelPolygons> TrelPolyDrawPoints;
    std::array<int16_t, kTrelPolygons> TrelPolyPointCount{};
    std::vector<double> TrelPolyX = std::vector<double>(kTrelPolygons * kTrelPolyPoints); // (polygon, point)
    std::vector<double> TrelPolyY = std::vector<double>(kTrelPolygons * kTrelPolyPoints);
    double& polyX(int polygon, int point) { return TrelPolyX[static_cast<std::size_t>(polygon * kTrelPolyPoints + point)]; }
    double& polyY(int polygon, int point) { return TrelPolyY[static_cast<std::size_t>(polygon * kTrelPolyPoints + point)]; }
    std::array<double, kTrelPolygons> TrelPolyInnerX{}, TrelPolyInnerY{};
    std::array<double, kTrelPolygons> TrelImportInnerX{}, TrelImportInnerY{};
    std::array<QString, kTrelPolygons> TrelPolyName, TrelPolySoilName;
    std::array<int32_t, kTrelPolygons> TrelPolyColor{};
    TrelCasePac TrelCaseInfo{};

    TrelSegmentList SuberimenSegment;
    TrelSegmentList TeityakuSegment;
};

// Inside the caller's bracket, after a document was read: the polygons of the library's
// model with their properties and inner points into the import buffers. The property record
// is cleared before each polygon, so a polygon without a property gets empty names and
// colour 0. More than 20 polygons are refused with a message and nothing is stored: the
// section holds 20 layers. Returns the polygon count, or -1 when refused or when the
// library has no polygon set.
int16_t ReadImportedPolygons(TrelInLibrary& lib, TrelBuffers& buf);

// Builds the slip face of a line (points and shape codes) in a bracket of its own and reads
// its draw points into `list` (records 0 to 500; the count is the library's). With
// `clearAll` every record is cleared first (the slip surface); otherwise records behind the
// new count keep their values (the anchorage ground).
int16_t ReadSlideSegments(TrelInLibrary& lib, int count, const double* x, const double* y, const int32_t* style,
                          TrelSegmentList& list, bool clearAll);
// The same for the slip-surface and anchorage-ground buffers.
int16_t ReadSuberiSegments(TrelBuffers& buf);
int16_t ReadTeityakuSegments(TrelBuffers& buf);

} // namespace links
