// The exports of the CAD import: TrelIn_OpenCadFile, TrelIn_SetDefaultExt and
// TrelIn_GetModelBottom. The model they change is the library's; its frame installs the
// model through setCadModelSink when the library starts.
#include "bridge/cad_exports.h"

#include "bridge/cad_dialog.h"
#include "bridge/model.h"
#include "platform/cp932.h"

#include <cstring>

namespace trelcad {

namespace {

CadModelSink* g_sink = nullptr;
// Library state that survives TrelIn_Init and TrelIn_Exit.
double g_modelBottom = 0.0;
QString g_defaultExt;

QString ansiText(const char* text)
{
    return text ? cp932::toUnicode(text, static_cast<qsizetype>(std::strlen(text))) : QString();
}

} // namespace

void setCadModelSink(CadModelSink* sink) { g_sink = sink; }

} // namespace trelcad

extern "C" {

TRELIN_CAD_EXPORT int TrelIn_OpenCadFile(const char* folder, int showTerrain, int showStrata, int showWater,
                                         int showSlide, int offerSxfStep, int offerDwg, int showBottom, int viewOption)
{
    using namespace trelcad;
    if (!g_sink)
        return 0;
    trel::LibraryMessages presenter;
    CadDialogSettings s;
    s.folder = ansiText(folder);
    s.showTerrain = showTerrain != 0;
    s.showStrata = showStrata != 0;
    s.showWater = showWater != 0;
    s.showSlide = showSlide != 0;
    s.offerSxfStep = offerSxfStep != 0;
    s.offerDwg = offerDwg != 0;
    s.showBottom = showBottom != 0;
    s.viewOption = viewOption;
    s.defaultExt = g_defaultExt;
    return runCadImport(s, *g_sink, g_modelBottom);
}

TRELIN_CAD_EXPORT void TrelIn_SetDefaultExt(const char* ext)
{
    trelcad::g_defaultExt = trelcad::ansiText(ext);
}

TRELIN_CAD_EXPORT double TrelIn_GetModelBottom() { return trelcad::g_modelBottom; }

} // extern "C"
