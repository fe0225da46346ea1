// Shape queries and shape building.
#include "bridge/model.h"
#include "bridge/polybuild.h"
#include "bridge/trelin.h"

namespace trel {
namespace {

// Shared by queryShape and TrelIn_GetShapeCount, so both refuse the same kinds. The range test
// holds only while the kinds from kTerrain to kSlideFace stay consecutive.
bool validQueryKind(int kind)
{
    return (kind >= kTerrain && kind <= kSlideFace) || kind == kStratumPolygon;
}

// Capacity of the caller's arrays for a shape of this kind.
std::size_t capacity(int kind)
{
    return kind == kStratumPolygon ? TRELIN_POLY_POINTS : TRELIN_LINE_POINTS;
}

// The shape `index` of the list of `kind` read by the queries, or null.
const Shape* queryShape(int kind, int index)
{
    // The negative index has to be refused here, because the casts to std::size_t below would turn
    // it into a huge one.
    if (!validQueryKind(kind) || !currentCase() || index < 0)
        return nullptr;
    if (kind == kStratumPolygon) {
        const PolygonSet* set = polygonSet();
        if (!set || index >= static_cast<int>(set->size()))
            return nullptr;
        return &(*set)[static_cast<std::size_t>(index)];
    }
    // The list holds pointers to the shapes, so the one returned outlives this local list.
    auto list = activeShapes(kind);
    if (index >= static_cast<int>(list.size()))
        return nullptr;
    return list[static_cast<std::size_t>(index)];
}

} // namespace
} // namespace trel

using namespace trel;

extern "C" {

// Returns the number of points written, or -1 with the caller's arrays untouched. A shape with
// more points than the capacity of its kind is refused whole, not cut short.
int TrelIn_GetCoordinats(int kind, int index, double* x, double* y, int* style)
{
    const Shape* s = queryShape(kind, index);
    if (!s || s->pts.size() > capacity(kind) || !x || !y)
        return -1;
    for (std::size_t i = 0; i < s->pts.size(); ++i) {
        x[i] = s->pts[i].x;
        y[i] = s->pts[i].y;
    }
    // For other shapes the style array is left as the caller had it. A style list shorter than the
    // points reads as 0 past its end: with 5 points and 3 styles the last two get 0.
    if (s->kind == kSlideFace && style)
        for (std::size_t i = 0; i < s->pts.size(); ++i)
            style[i] = static_cast<int>(i < s->style.size() ? s->style[i] : 0u);
    return static_cast<int>(s->pts.size());
}

int TrelIn_GetSlideCoordinats(int kind, int index, double* x, double* y, int* style, int* strength)
{
    const int n = TrelIn_GetCoordinats(kind, index, x, y, style);
    if (n < 0)
        return -1;
    // Not null: the same lookup has just succeeded inside TrelIn_GetCoordinats.
    const Shape* s = queryShape(kind, index);
    // Shapes other than slip faces have no styles or strength types; they read as 0.
    for (std::size_t i = 0; i < s->pts.size(); ++i) {
        if (style)
            style[i] = static_cast<int>(i < s->style.size() ? s->style[i] : 0u);
        if (strength)
            strength[i] = static_cast<int>(i < s->strength.size() ? s->strength[i] : 0u);
    }
    return n;
}

int TrelIn_GetShapeName(int kind, int index, char* name)
{
    const Shape* s = queryShape(kind, index);
    if (!s || !name)
        return 0;
    // A polygon with a property goes by its soil name; without one it falls back to its own name.
    const std::string& text = (kind == kStratumPolygon && s->prop) ? s->prop->soilName : s->name;
    copyText(name, TRELIN_NAME_BYTES, text);
    return 1;
}

// -1 means an unknown kind, no current case or no polygon set; 0 means an empty list.
int TrelIn_GetShapeCount(int kind)
{
    if (!validQueryKind(kind) || !currentCase())
        return -1;
    if (kind == kStratumPolygon) {
        const PolygonSet* set = polygonSet();
        return set ? static_cast<int>(set->size()) : -1;
    }
    return static_cast<int>(activeShapes(kind).size());
}

// Returns the new shape's index, or -1. Every refusal comes before the first change to the
// condition, so a refused call adds nothing.
int TrelIn_AddShape(int kind, int count, const double* x, const double* y)
{
    State& st = state();
    if (!st.cond || count < 0 || (count > 0 && (!x || !y)))
        return -1;
    if (kind != kTerrain && kind != kStratumLine && kind != kWaterLevel && kind != kStratumPolygon)
        return -1;
    if (!validCoordinates(count, x, y))
        return -1;
    Shape shape;
    shape.kind = kind;
    if (kind == kStratumLine)
        shape.name = "\x92\x6e\x91\x77\x8b\xab\x8a\x45"; // 地層境界
    if (!st.sparePts.empty()) { // an empty list of a released model, with its storage
        // The swap leaves the shape's own empty vector in the spare list for pop_back to drop,
        // while the spare's storage stays with the shape for the resize.
        std::swap(shape.pts, st.sparePts.back());
        st.sparePts.pop_back();
    }
    shape.pts.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        shape.pts[static_cast<std::size_t>(i)] = {x[i], y[i]};
    ConditionList& cond = *st.cond;
    int result = 0;
    if (kind == kStratumPolygon) {
        // Polygons hang on the first terrain rather than in a list of their own, so a terrain
        // without points is made when there is none.
        auto& terrains = cond.shapes[kTerrain];
        if (terrains.empty()) {
            Shape t;
            t.kind = kTerrain;
            terrains.push_back(std::move(t));
        }
        Shape& t = terrains.front();
        if (!t.polygons)
            t.polygons = std::make_shared<PolygonSet>();
        else if (keptPolygons(t.polygons.get()))
            t.polygons = std::make_shared<PolygonSet>(*t.polygons);
        t.polygons->push_back(std::move(shape));
        result = static_cast<int>(t.polygons->size()) - 1;
    } else {
        auto& arr = cond.shapes[static_cast<std::size_t>(kind)];
        arr.push_back(std::move(shape));
        result = static_cast<int>(arr.size()) - 1;
    }
    ensureCase();
    // A polygon is reached through its terrain, so terrain 0 is made active, not the polygon's
    // index.
    if (kind == kStratumPolygon)
        setActive(kTerrain, 0);
    else
        setActive(kind, result);
    return result;
}

} // extern "C"
