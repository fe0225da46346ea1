// Stratum polygons, inner points and crossings.
#include "bridge/model.h"
#include "bridge/trelin.h"

extern "C" {
int TrelIn_AddPrePolygon(int, const double*, const double*, const TrelTisoProperty*) { return -1; }
int TrelIn_CreatePolygon(double, int) { return -1; }
int TrelIn_CreatePolygon_RoundEdge(void) { return -1; }
int TrelIn_GetPolyInner(int, double*, double*) { return 0; }
int TrelIn_FindPolygon(double, double) { return -1; }
int TrelIn_GetCrossPointsByPolygon(double, double, double, double, double*, double*) { return -1; }
int TrelIn_GetTisoProperty(TrelTisoProperty*, int) { return -1; }
}
