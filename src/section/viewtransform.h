#pragma once
// The section's world-to-view transform lives with the plane geometry; this name stays for
// the drawings that still include it from here.
#include "geometry/viewtransform.h"
