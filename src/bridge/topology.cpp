// Polygon topology: nodes and links of the stratum polygons.
#include "bridge/model.h"
#include "bridge/trelin.h"

extern "C" {
int TrelIn_GetPolygonNodes(double*, double*) { return -1; }
int TrelIn_GetPolygonCount(void) { return 0; }
int TrelIn_GetPolygonLink(int, int*) { return -1; }
int TrelIn_GetBlankCount(void) { return 0; }
int TrelIn_GetPolygonLink_Blank(int, int*) { return -1; }
int TrelIn_GetPolygonLink_Waterline(int*) { return -1; }
int TrelIn_GetNodeCount(void) { return -1; }
int TrelIn_GetNode(int, double*, double*) { return 0; }
int TrelIn_GetLinkCount_Poly(int) { return 0; }
int TrelIn_GetLink_Poly(int, int) { return -1; }
int TrelIn_GetLinkCount_Blank(int) { return 0; }
int TrelIn_GetLink_Blank(int, int) { return -1; }
int TrelIn_GetLinkCount_Waterline(void) { return 0; }
int TrelIn_GetLink_Waterline(int, double*, double*) { return -1; }
int TrelIn_GetTikeiLink(int*) { return -1; }
}
