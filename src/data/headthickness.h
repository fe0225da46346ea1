#pragma once
// The added thickness under an anchor head, for the head offset of the layout and the
// drawings.
#include "data/thickness.h"

#include <cstdint>

// The added thickness in metres that raises the anchor head of tendon specification
// `currentSpec` (0-based) when the added thickness is taken into account: the Thickness of
// item currentSpec + 1 divided by 1000. A missing item or an unset thickness (-32768, the
// state of every item that a project file up to 13.030 derives) adds nothing.
double HeadThicknessAllowance(const CDataThicknessList& list, int32_t currentSpec);
