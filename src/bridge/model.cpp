#include "bridge/model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace trel {

namespace {
// Made on first use and deleted only by the frame's release at unload, so that no finaliser
// of the library finds it destroyed before that release.
State* g_state = nullptr;
} // namespace

State& state()
{
    if (!g_state)
        g_state = new State;
    return *g_state;
}

void destroyState()
{
    delete g_state;
    g_state = nullptr;
}

namespace {
// Empties the condition list as a new one is empty, keeping the storage of its shape lists
// and handing its shapes' point lists to the spares.
void emptyConditions(ConditionList& cond, State& s)
{
    std::array<std::vector<Shape>, 4> shapes = std::move(cond.shapes);
    s.sparePts.reserve(State::kSparePointLists);
    for (std::vector<Shape>& list : shapes) {
        for (Shape& shape : list) {
            if (shape.pts.capacity() == 0 || s.sparePts.size() >= State::kSparePointLists)
                continue;
            shape.pts.clear();
            s.sparePts.push_back(std::move(shape.pts));
        }
        list.clear();
    }
    cond = ConditionList{};
    cond.shapes = std::move(shapes);
}
} // namespace

void release()
{
    State& s = state();
    if (s.cond) {
        emptyConditions(*s.cond, s);
        s.spareCond = std::move(s.cond);
    }
    s.slideFace.reset();
    s.slideDraw.reset();
    if (s.prePolygons) {
        s.prePolygons->clear();
        s.sparePolygons = std::move(s.prePolygons);
    }
    if (!s.cases.empty()) {
        for (std::vector<char>& flags : s.cases.front().active)
            flags.clear();
        std::swap(s.spareActive, s.cases.front().active);
    }
    s.cases.clear();
    s.selected = -1;
    s.doc = DocumentSettings{};
    s.nodeCacheBuilt = false;
    s.nodeCache.clear();
    for (auto& r : s.polyRows)
        r.nodes.clear();
    for (auto& r : s.blankRows)
        r.nodes.clear();
}

void init()
{
    release();
    State& s = state();
    s.cond = s.spareCond ? std::move(s.spareCond) : std::make_unique<ConditionList>();
    s.prePolygons = s.sparePolygons ? std::move(s.sparePolygons) : std::make_unique<PolygonSet>();
}

namespace {
// The current session's model, moved out of the state; the state is left without a model (as
// after a release) and keeps its spare storage for the next one.
SessionModel takeModel(State& s)
{
    SessionModel m;
    m.cond = std::move(s.cond);
    m.cases = std::move(s.cases);
    s.cases.clear();
    m.selected = std::exchange(s.selected, -1);
    m.slideFace = std::exchange(s.slideFace, std::nullopt);
    m.slideDraw = std::exchange(s.slideDraw, std::nullopt);
    m.prePolygons = std::move(s.prePolygons);
    m.doc = std::exchange(s.doc, DocumentSettings{});
    m.nodeCacheBuilt = std::exchange(s.nodeCacheBuilt, false);
    m.nodeCache = std::exchange(s.nodeCache, {});
    for (std::size_t i = 0; i < s.polyRows.size(); ++i) {
        m.polyRows[i].nodes = std::exchange(s.polyRows[i].nodes, {});
        m.blankRows[i].nodes = std::exchange(s.blankRows[i].nodes, {});
    }
    return m;
}

// A model set aside becomes the current one again (the state released before).
void putModel(State& s, SessionModel&& m)
{
    s.cond = std::move(m.cond);
    s.cases = std::move(m.cases);
    s.selected = m.selected;
    s.slideFace = std::move(m.slideFace);
    s.slideDraw = std::move(m.slideDraw);
    s.prePolygons = std::move(m.prePolygons);
    s.doc = m.doc;
    s.nodeCacheBuilt = m.nodeCacheBuilt;
    s.nodeCache = std::move(m.nodeCache);
    for (std::size_t i = 0; i < s.polyRows.size(); ++i) {
        s.polyRows[i].nodes = std::move(m.polyRows[i].nodes);
        s.blankRows[i].nodes = std::move(m.blankRows[i].nodes);
    }
}
} // namespace

void releaseAll()
{
    release();
    State& s = state();
    // The models set aside go with their storage: a partner's reset leaves nothing behind.
    s.outerSessions.clear();
    s.sessionsNotKept = 0;
}

void openInnerSession()
{
    State& s = state();
    if (s.outerSessions.size() < State::kOuterSessions)
        s.outerSessions.push_back(takeModel(s)); // without a model: "no model" comes back
    else
        ++s.sessionsNotKept;
    init();
}

void closeInnerSession()
{
    release();
    State& s = state();
    if (s.sessionsNotKept > 0) {
        --s.sessionsNotKept;
        return;
    }
    if (s.outerSessions.empty())
        return;
    putModel(s, std::move(s.outerSessions.back()));
    s.outerSessions.pop_back();
}

bool validCoordinates(int count, const double* x, const double* y)
{
    // |v| within the bound is validCoordinate(v) with one comparison (false for NaN too).
    for (int i = 0; i < count; ++i)
        if (!(std::fabs(x[i]) <= kMaxCoordinate) || !(std::fabs(y[i]) <= kMaxCoordinate))
            return false;
    return true;
}

bool validPoints(const std::vector<Pt>& pts)
{
    return std::all_of(pts.begin(), pts.end(), validPoint);
}

Case* currentCase()
{
    State& s = state();
    if (!s.cond || s.selected < 0 || s.selected >= static_cast<int>(s.cases.size()))
        return nullptr;
    return &s.cases[static_cast<std::size_t>(s.selected)];
}

namespace {
void adjust(Case& c, const ConditionList& cond)
{
    for (std::size_t k = 0; k < 4; ++k)
        c.active[k].resize(cond.shapes[k].size(), 0);
}
} // namespace

std::vector<Shape*> activeShapes(int kind)
{
    std::vector<Shape*> out;
    Case* c = currentCase();
    if (!c || kind < 0 || kind > 3)
        return out;
    ConditionList& cond = *state().cond;
    adjust(*c, cond);
    auto& shapes = cond.shapes[static_cast<std::size_t>(kind)];
    for (std::size_t i = 0; i < shapes.size(); ++i)
        if (c->active[static_cast<std::size_t>(kind)][i])
            out.push_back(&shapes[i]);
    return out;
}

Shape* activeShape(int kind)
{
    // The first of activeShapes(kind), found without making the list.
    Case* c = currentCase();
    if (!c || kind < 0 || kind > 3)
        return nullptr;
    ConditionList& cond = *state().cond;
    adjust(*c, cond);
    auto& shapes = cond.shapes[static_cast<std::size_t>(kind)];
    for (std::size_t i = 0; i < shapes.size(); ++i)
        if (c->active[static_cast<std::size_t>(kind)][i])
            return &shapes[i];
    return nullptr;
}

PolygonSet* polygonSet()
{
    Shape* t = activeShape(kTerrain);
    return t ? t->polygons.get() : nullptr;
}

void ensureCase()
{
    State& s = state();
    if (s.cases.empty()) {
        s.cases.emplace_back();
        std::swap(s.cases.back().active, s.spareActive); // empty flag lists with their storage
        s.selected = 0;
    }
    if (Case* c = currentCase())
        adjust(*c, *s.cond);
}

void setActive(int kind, int index)
{
    Case* c = currentCase();
    if (!c || kind < 0 || kind > 3)
        return;
    adjust(*c, *state().cond);
    auto& flags = c->active[static_cast<std::size_t>(kind)];
    if (index < 0 || index >= static_cast<int>(flags.size()))
        return;
    if (kind != kStratumLine)
        std::fill(flags.begin(), flags.end(), 0);
    flags[static_cast<std::size_t>(index)] = 1;
}

namespace {
bool isLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
} // namespace

void copyText(char* field, std::size_t size, const std::string& text)
{
    if (!field || size == 0)
        return;
    std::size_t n = 0;
    const std::size_t limit = size - 1;
    // Walk whole characters so that a double-byte character is never split.
    while (n < text.size() && text[n] != '\0') {
        const std::size_t w = isLeadByte(static_cast<unsigned char>(text[n])) && n + 1 < text.size() ? 2 : 1;
        if (n + w > limit)
            break;
        n += w;
    }
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

std::string readText(const char* field, std::size_t size)
{
    if (!field || size == 0)
        return {};
    std::size_t n = 0;
    while (n < size && field[n] != '\0')
        ++n;
    // A field filled to its last byte holds no terminator: its text is cut like any other to
    // at most size - 1 bytes, at a character boundary.
    std::string whole(field, n);
    if (n < size)
        return whole;
    std::string cut(size, '\0');
    copyText(cut.data(), size, whole);
    return std::string(cut.c_str());
}

} // namespace trel
