// The slip face and its drawing object.
#include "bridge/model.h"
#include "bridge/trelin.h"

extern "C" {
intptr_t TrelIn_SetSlideShape(int, const double*, const double*, const int*) { return 1; }
int TrelIn_GetSlidePointsCount(void) { return -1; }
int TrelIn_GetSlidePoint(int, double*, double*, int*, TrelArc*) { return 0; }
}
