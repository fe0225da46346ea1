#pragma once
// The bridge library's client as the layers use it: its loader, its brackets and the capacities
// of its buffers, named in this subsystem.
#include "links/trelinlibrary.h"

namespace strata {

using links::kTrelLinePoints;
using links::kTrelLines;
using links::kTrelPolygons;
using links::kTrelPolyPoints;
using links::TrelInLibrary;
using links::TrelInSession;

} // namespace strata
