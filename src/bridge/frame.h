#pragma once
// The library's model as the CAD import sees it: the frame's implementation of the CAD
// import's sink, installed when the library is loaded. Every change it makes is what the
// shape and slip exports answer afterwards.
#include "bridge/cad_import.h"

namespace trel {

trelcad::CadModelSink& frameCadSink();
// Installs the frame's model into the CAD import and the stability exports (done when the
// library is loaded).
void installFrameModel();

} // namespace trel
