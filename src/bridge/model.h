// The model of the bridge library: one stability model (terrain, stratum lines, water levels,
// slip faces, stratum polygons, cases) and the library state that every export shares
// between TrelIn_Init and TrelIn_Exit.
#pragma once
#include "bridge/trelin.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace trel {

struct Pt {
    double x = 0;
    double y = 0;
};

// The largest coordinate, in metres, that a section can have (TRELIN_MAX_COORDINATE). A value
// that is no finite number or lies beyond it is refused by every export that takes
// coordinates, before any geometry is computed from it.
constexpr double kMaxCoordinate = TRELIN_MAX_COORDINATE;
inline bool validCoordinate(double v)
{
    return v >= -kMaxCoordinate && v <= kMaxCoordinate; // false for NaN
}
inline bool validPoint(Pt p) { return validCoordinate(p.x) && validCoordinate(p.y); }
// True when the first `count` elements of both arrays are valid coordinates (true for
// count <= 0).
bool validCoordinates(int count, const double* x, const double* y);
bool validPoints(const std::vector<Pt>& pts);

// Shape kinds of the model (TrelShapeKind).
enum Kind : int { kTerrain = 0, kStratumLine = 1, kWaterLevel = 2, kSlideFace = 3, kStratumPolygon = 6 };

// The property of one stratum polygon (the fields of TrelTisoProperty); texts are CP932 bytes.
struct StratumProp {
    std::string name;
    std::string soilName;
    int32_t color = 0;
    std::array<double, 7> values{};
    int32_t lastValue = 0;
};

struct Shape;
using PolygonSet = std::vector<Shape>;
struct EdgeIndex; // ring.h

// One shape: an ordered list of points. A slip face also carries a style (shape code) and a
// strength type per point; a stratum polygon may carry a property; a terrain may own the
// polygon set built from it.
struct Shape {
    int kind = kTerrain;
    std::string name; // CP932 bytes
    std::vector<Pt> pts;
    std::vector<uint32_t> style;    // slip faces: one per point
    std::vector<uint16_t> strength; // slip faces: one per point
    std::shared_ptr<StratumProp> prop;
    std::shared_ptr<PolygonSet> polygons; // terrain only; null = no polygon set
    // Stratum polygons: bounding box and edges by column and by band, built with the polygons
    // (or on the first crossing or point query).
    mutable std::shared_ptr<const EdgeIndex> edges;
};

// One calculation case: which shapes of each kind 0 to 3 are active. Terrain, water level and
// slip face have one active shape each; any number of stratum lines may be active.
struct Case {
    std::string name; // CP932 bytes
    std::array<std::vector<char>, 4> active;
    bool repeatCase = false;
    int32_t isBunbo = 0;
};

// The shapes and texts of a model (the condition list).
struct ConditionList {
    std::array<std::vector<Shape>, 4> shapes; // by kind 0 to 3
    std::vector<Shape> blanks;                // blank shapes (topology exports)
    std::vector<std::shared_ptr<StratumProp>> props;
    std::string siteName, lineName, remarks; // CP932 bytes
    double areaLeft = 0, areaRight = 0, areaTop = 0, areaBottom = 0;
    int32_t fitWtoG = 0;
};

// Settings of a stability document that hold for all its cases.
struct DocumentSettings {
    int32_t siUnits = 0;
    int32_t regDistOn = 0;
    double regDist = 0;
    double regMinimumDist = 0.001;
    int32_t nu0 = 0;
    double ganmaW = 0;
};

// One point of the slip drawing object; an arc, when present, runs to the next point.
struct SlideArc {
    double cx = 0, cy = 0, r = 0, a0 = 0, a1 = 0;
};
struct SlidePoint {
    Pt p;
    std::optional<SlideArc> arc;
};

struct LinkRow {
    std::vector<int> nodes; // empty = not built
};

// The model of a session of the program's own, set aside while a session it opens inside it
// runs (Telvor_TrelInOpenInner) and brought back whole by that inner session's close: the
// program's drawing of the slip surface in the middle of a search's bracket leaves the search's
// model as it found it. A partner's TrelIn_Init and TrelIn_Exit never nest.
struct SessionModel {
    std::unique_ptr<ConditionList> cond;
    std::vector<Case> cases;
    int selected = -1;
    std::optional<Shape> slideFace;
    std::optional<std::vector<SlidePoint>> slideDraw;
    std::unique_ptr<PolygonSet> prePolygons;
    DocumentSettings doc;
    bool nodeCacheBuilt = false;
    std::vector<Pt> nodeCache;
    std::array<LinkRow, 50> polyRows;
    std::array<LinkRow, 50> blankRows;
};

struct State {
    std::unique_ptr<ConditionList> cond; // null = no model (before TrelIn_Init, after TrelIn_Exit)
    std::vector<Case> cases;
    int selected = -1;
    std::optional<Shape> slideFace;
    std::optional<std::vector<SlidePoint>> slideDraw;
    intptr_t slideHandle = 0;
    std::unique_ptr<PolygonSet> prePolygons;
    DocumentSettings doc;
    // topology caches
    bool nodeCacheBuilt = false;
    std::vector<Pt> nodeCache;
    std::array<LinkRow, 50> polyRows;
    std::array<LinkRow, 50> blankRows;
    // kept across TrelIn_Init and TrelIn_Exit
    double modelBottom = 0.0;
    std::string defaultExt;
    // Storage of the released model, emptied, for the next TrelIn_Init and TrelIn_AddShape:
    // a search makes the same small model once per case, and makes it without allocating
    // once these have grown. The point lists are kept up to kSparePointLists (the search's
    // model has a terrain and at most 20 stratum lines).
    static constexpr std::size_t kSparePointLists = 32;
    std::unique_ptr<ConditionList> spareCond;
    std::unique_ptr<PolygonSet> sparePolygons;
    std::array<std::vector<char>, 4> spareActive;
    std::vector<std::vector<Pt>> sparePts;
    // The stratum lines handed to the polygon building (filled by each build).
    std::vector<const std::vector<Pt>*> strataScratch;
    // The models of the program's sessions open outside the current one, innermost last (a
    // session without a model is kept as one). At most kOuterSessions are kept; an inner
    // session opened beyond them releases the model it finds and is counted, so that its close
    // brings back nothing.
    static constexpr std::size_t kOuterSessions = 8;
    std::vector<SessionModel> outerSessions;
    int sessionsNotKept = 0;
};

State& state();
// Deletes the state (when the library is unloaded, after the release).
void destroyState();

// Releases the current model; the models set aside, the model bottom and the default extension
// stay.
void release();
// Creates an empty model after a release.
void init();
// TrelIn_Exit, and the first step of TrelIn_Init: releases the current model and every model
// set aside by the program's inner sessions (the model bottom and the default extension stay).
void releaseAll();
// Telvor_TrelInOpenInner: the model open now (or none) is set aside and an empty one made.
void openInnerSession();
// Telvor_TrelInCloseInner: releases the inner session's model and brings back the one set
// aside when it was opened.
void closeInnerSession();

// The current case, or null when there is no model or no selected case.
Case* currentCase();
// The active shapes of a kind 0 to 3 of the current case, in the order of the model's array.
std::vector<Shape*> activeShapes(int kind);
// The active shape of a kind 0 to 3 of the current case (the first active one), or null.
Shape* activeShape(int kind);
// The polygon set of the current case's active terrain, or null.
PolygonSet* polygonSet();
// Adds a new case with its defaults when the case list is empty and selects it; then sizes
// the current case's active tables to the model.
void ensureCase();
// Sets the shape `index` of `kind` active in the current case (kinds 0, 2, 3 have one active
// shape, so the others of the kind become inactive).
void setActive(int kind, int index);

// Copies `text` into a field of `size` bytes: at most size - 1 bytes, cut at a CP932
// character boundary, and the terminator; the rest of the field is left as it was.
void copyText(char* field, std::size_t size, const std::string& text);
// Shows a message box with an OK button (text in UTF-8) through the library's presenter;
// without a window system the message is dropped (the library reports failures by its
// results anyway).
void showMessage(const char* utf8);

// For the length of an export that may show messages: the library's presenter answers
// msg::MsgBox unless a presenter is installed already (a test script).
class LibraryMessages {
public:
    LibraryMessages();
    ~LibraryMessages();
    LibraryMessages(const LibraryMessages&) = delete;
    LibraryMessages& operator=(const LibraryMessages&) = delete;

private:
    bool installed_ = false;
};

// The text of a fixed field of `size` bytes: up to its first zero byte, at most size - 1 bytes.
std::string readText(const char* field, std::size_t size);

} // namespace trel
