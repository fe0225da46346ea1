// The frame of the library: the test export, the model's lifetime between TrelIn_Init and
// TrelIn_Exit, the release when the library is unloaded, and the model that the CAD import
// and the stability exports change and read (installed when the library is loaded).
#include "bridge/frame.h"

#include "bridge/innersession.h"

#include "bridge/cad_exports.h"
#include "bridge/model.h"
#include "bridge/polybuild.h"
#include "bridge/slidearc.h"
#include "bridge/stability.h"
#include "bridge/trelin.h"

#include "platform/cp932.h"

#include <algorithm>
#include <cstring>

extern "C" {

int TrelIn_Test(char* text)
{
    static const char kText[] = "TrelIn.dll Test";
    static_assert(sizeof(kText) == 16);
    if (text)
        std::memcpy(text, kText, sizeof(kText));
    return 1;
}

void TrelIn_Init(void)
{
    trel::releaseAll();
    trel::init();
}

void TrelIn_Exit(void)
{
    trel::releaseAll();
}

void Telvor_TrelInOpenInner(void)
{
    trel::openInnerSession();
}

void Telvor_TrelInCloseInner(void)
{
    trel::closeInnerSession();
}

} // extern "C"

namespace trel {

namespace {

Shape slideShapeOf(const trelcad::SlideShape& face)
{
    Shape s;
    s.kind = kSlideFace;
    const std::size_t n = std::min(face.xs.size(), face.ys.size());
    s.pts.resize(n);
    s.style.assign(n, 0u);
    s.strength.assign(n, 0u);
    for (std::size_t i = 0; i < n; ++i) {
        s.pts[i] = {face.xs[i], face.ys[i]};
        if (i < face.styles.size())
            s.style[i] = static_cast<uint32_t>(face.styles[i]);
    }
    return s;
}

} // namespace

// The CAD import's view of the model: every change goes into the frame's state, so that the
// shape queries after TrelIn_OpenCadFile answer what the dialog converted.
class FrameCadSink final : public trelcad::CadModelSink {
public:
    void resetModel() override { init(); }

    int addShape(int kind, int count, const double* x, const double* y) override
    {
        return TrelIn_AddShape(kind, count, x, y);
    }

    void addSlideFace(const trelcad::SlideShape& face) override
    {
        State& st = state();
        Shape s = slideShapeOf(face);
        if (!st.cond || !validPoints(s.pts))
            return; // a coordinate that no section can have: refused as by TrelIn_AddShape
        st.cond->shapes[kSlideFace].push_back(std::move(s));
        ensureCase();
        setActive(kSlideFace, 0);
    }

    void setCurrentSlide(const trelcad::SlideShape& face) override
    {
        State& st = state();
        Shape s = slideShapeOf(face);
        if (!validPoints(s.pts)) {
            clearCurrentSlide(); // as TrelIn_SetSlideShape refuses it
            return;
        }
        st.slideDraw = buildDrawObject(s.pts, s.style);
        st.slideFace = std::move(s);
        st.slideHandle = (st.slideHandle % 0x7FFFFFFF) + 1;
    }

    void clearCurrentSlide() override
    {
        State& st = state();
        st.slideFace.reset();
        st.slideDraw.reset();
    }

    std::vector<trelcad::SlideDrawPoint> slideDrawPoints() const override
    {
        std::vector<trelcad::SlideDrawPoint> out;
        const State& st = state();
        if (!st.slideDraw)
            return out;
        out.reserve(st.slideDraw->size());
        for (const SlidePoint& p : *st.slideDraw) {
            trelcad::SlideDrawPoint d;
            d.x = p.p.x;
            d.y = p.p.y;
            if (p.arc) {
                d.hasArc = true;
                d.cx = p.arc->cx;
                d.cy = p.arc->cy;
                d.radius = p.arc->r;
                d.startAngle = p.arc->a0;
                d.endAngle = p.arc->a1;
            }
            out.push_back(d);
        }
        return out;
    }
};

namespace {

// The package of the current case from the frame's model, written field by field into the
// caller's record (a text field keeps the caller's bytes behind its terminator).
bool writeCasePac(TrelCasePac* pac)
{
    const State& st = state();
    const Case* c = currentCase();
    if (!pac || !st.cond || !c)
        return false;
    const ConditionList& cond = *st.cond;
    copyText(pac->caseName, sizeof pac->caseName, c->name);
    copyText(pac->lineName, sizeof pac->lineName, cond.lineName);
    copyText(pac->remarks, sizeof pac->remarks, cond.remarks);
    pac->areaLeft = cond.areaLeft;
    pac->areaRight = cond.areaRight;
    pac->areaTop = cond.areaTop;
    pac->areaBottom = cond.areaBottom;
    pac->siUnits = st.doc.siUnits;
    pac->regDistOn = st.doc.regDistOn;
    pac->regDist = st.doc.regDist;
    pac->nu0 = st.doc.nu0;
    pac->fitWtoG = cond.fitWtoG;
    pac->isBunbo = c->isBunbo;
    pac->ganmaW = st.doc.ganmaW;
    pac->repeatCase = c->repeatCase ? 1 : 0;
    return true;
}

bool writeMainName(char* name)
{
    const State& st = state();
    if (!name || !st.cond)
        return false;
    copyText(name, TRELIN_NAME_BYTES, st.cond->siteName);
    return true;
}

FrameCadSink g_frameSink; // no state of its own: every call goes to the frame's model

} // namespace

trelcad::CadModelSink& frameCadSink()
{
    return g_frameSink;
}

namespace {

trelstab::StabilityModel frameStabilityModel()
{
    trelstab::StabilityModel m;
    m.hasModel = [] { return static_cast<bool>(state().cond); };
    m.currentCase = [](QString& name) {
        const Case* c = currentCase();
        if (!c)
            return false;
        name = cp932::toUnicode(QByteArray::fromStdString(c->name));
        return true;
    };
    m.reset = [] { init(); };
    m.writeCasePac = writeCasePac;
    m.writeMainName = writeMainName;
    return m;
}

} // namespace

void installFrameModel()
{
    trelcad::setCadModelSink(&frameCadSink());
    trelstab::setStabilityModel(frameStabilityModel());
}

namespace {

// The frame's model is installed when the library is loaded, and released when it is
// unloaded: a caller that forgot the closing TrelIn_Exit leaves nothing behind.
__attribute__((constructor)) void installOnLoad()
{
    installFrameModel();
}

// Everything the library made for its lifetime goes with it, so that a caller that loads and
// unloads it repeatedly loses no memory.
__attribute__((destructor)) void releaseOnUnload()
{
    releaseAll();
    destroyState();
    finishGeometry();
}

} // namespace

} // namespace trel
