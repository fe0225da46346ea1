#pragma once
// Imports of a cross-section through the bridge library: the CAD drawing chosen in the
// library's CAD import dialog, and the case of a stability document chosen in its file and
// case dialogs. Each import runs in one TrelIn_Init … TrelIn_Exit bracket of its own and
// leaves what it read in a BridgeImport, never in the section itself: the section commands
// check it, ask the user and only then replace the section.
#include "model/sectionstate.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace links {

// Points a caller's buffer holds for one line (terrain, stratum line, slip surface).
constexpr int kBridgeLineCapacity = 401;
// Stratum lines read from the library.
constexpr int kBridgeMaxStrataLines = 20;
// Stratum polygons read from a stability document.
constexpr int kBridgeMaxPolygons = 51;
// A count that stands for "more points than the buffer holds": the library refused to write
// a shape of more than kBridgeLineCapacity points.
constexpr int kBridgeOversize = kBridgeLineCapacity + 1;

// The property of one stratum polygon as the library hands it out.
struct TisoProperty {
    QString name;     // stratum name, up to its first NUL
    QString soilName; // soil name, likewise
    int32_t color = 0; // fill colour (0x00BBGGRR)
};

// The drawing range of the imported stability case.
struct CaseRange {
    QString caseName;
    double xLeft = 0;
    double xRight = 0;
    double yTop = 0;
    double yBottom = 0;
};

// The exports of the bridge library that the imports call. The program's client of the
// library implements it; tests script it.
class BridgeApi {
public:
    virtual ~BridgeApi() = default;
    virtual void init() = 0;
    virtual void exit() = 0;
    virtual int openCadFile(const QString& folder, int showTerrain, int showStrata, int showWater, int showSlide,
                            int offerSxfStep, int offerDwg, int showBottom, int viewOption) = 0;
    virtual int openSelect() = 0;
    virtual int getShapeCount(int kind) = 0;
    // Points of one shape into arrays of kBridgeLineCapacity points (style may be null); the
    // count, or -1 when there is no such shape or it holds more points than the arrays.
    virtual int getCoordinats(int kind, int index, double* x, double* y, int* style) = 0;
    // 0 and the property of polygon `index`; -1 (and `property` unchanged) when there is none.
    virtual int getTisoProperty(int index, TisoProperty& property) = 0;
    // 1 and a point inside polygon `index`; 0 when there is none.
    virtual int getPolyInner(int index, double& x, double& y) = 0;
    // True and the case package's name and drawing range; false when there is no case.
    virtual bool getCasePac(CaseRange& range) = 0;
};

// One line as read: -1 when the library had none, kBridgeOversize when it held more points
// than a buffer.
struct ImportedLine {
    int count = -1;
    std::vector<ZahyouPoint> points;
    std::vector<int32_t> styles; // slip surface only
};

struct ImportedPolygon {
    TisoProperty property;
    bool hasInner = false;
    double innerX = 0;
    double innerY = 0;
};

// Everything one import read.
struct BridgeImport {
    ImportedLine tikei;
    std::vector<ImportedLine> tisou; // at most 20
    ImportedLine suberi;
    int polyCount = -1;              // stability documents: -1 when the library had none
    std::vector<ImportedPolygon> polys;
    bool hasCase = false;
    CaseRange caseRange;
};

// The CAD import: -1 when the user confirmed the dialog and the parts were read, 0 when the
// dialog was cancelled or a step failed.
int16_t ReadCadData(BridgeApi& bridge, BridgeImport& out);
// The stability-document import: the library's answer (non-zero when a case was read).
int16_t ReadTrelFile(BridgeApi& bridge, BridgeImport& out);

} // namespace links
