#pragma once
// The CAD import's part of the library's interface, and the hook through which the library's
// frame hands the CAD import its model.
#include "bridge/cad_import.h"

#ifndef TRELIN_CAD_EXPORT
#define TRELIN_CAD_EXPORT __attribute__((visibility("default")))
#endif

namespace trelcad {

// The library's model as the CAD import changes it; without one, TrelIn_OpenCadFile answers 0.
void setCadModelSink(CadModelSink* sink);

} // namespace trelcad

extern "C" {
// The dialog "CADから挿入"; 1 when it was closed with OK and the drawing became the model.
// An OK without an opened drawing, or with no chosen layer that holds an entity, answers 0
// and leaves the model as it was.
TRELIN_CAD_EXPORT int TrelIn_OpenCadFile(const char* folder, int showTerrain, int showStrata, int showWater,
                                         int showSlide, int offerSxfStep, int offerDwg, int showBottom, int viewOption);
// The default extension of the file dialog (without dot; "" for the built-in "qzv").
TRELIN_CAD_EXPORT void TrelIn_SetDefaultExt(const char* ext);
// The model bottom: 0.0 until the dialog set it, then the last bottom elevation it stored.
TRELIN_CAD_EXPORT double TrelIn_GetModelBottom();
}
