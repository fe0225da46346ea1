/* The exported interface of the bridge library TrelIn10 (libTrelIn10.so).
 *
 * Plain C: the library is loaded by name at run time and every function is looked up by its
 * exact, undecorated name. Byte order is little-endian; integers are 32-bit signed, doubles
 * 64-bit; texts are zero-terminated CP932 bytes inside fixed fields (a field of n bytes holds
 * at most n - 1 bytes of text). The caller owns and sizes every array, text and record; the
 * library never writes more than these capacities:
 *   TRELIN_LINE_POINTS   points of a terrain, stratum line, water level or slip face
 *   TRELIN_POLY_POINTS   points of a stratum polygon
 *   TRELIN_SLIDE_POINTS  draw points of a slip face
 *   TRELIN_CROSS_POINTS  points of a segment cut at the polygon boundaries
 *   TRELIN_NODE_POINTS   nodes of the polygon topology
 *   TRELIN_NAME_BYTES    a shape name or site name (with its terminator)
 * A shape larger than the capacity of its call is refused with the call's failure result.
 *
 * Coordinates are metres. A coordinate (or bottom elevation) that is no finite number or lies
 * beyond +-TRELIN_MAX_COORDINATE, which no section can have, is refused with the call's
 * failure result and changes nothing: TrelIn_AddShape and TrelIn_AddPrePolygon -1,
 * TrelIn_CreatePolygon -1, TrelIn_FindPolygon and TrelIn_GetCrossPointsByPolygon -1;
 * TrelIn_SetSlideShape still answers a handle but leaves no slip face (the count is -1). */
#ifndef TRELIN_H
#define TRELIN_H

#include <stdint.h>

#if defined(TRELIN_BUILD)
#define TRELIN_API __attribute__((visibility("default")))
#else
#define TRELIN_API
#endif

#define TRELIN_LINE_POINTS 401
#define TRELIN_POLY_POINTS 1001
#define TRELIN_SLIDE_POINTS 501
#define TRELIN_CROSS_POINTS 51
#define TRELIN_NODE_POINTS 500
#define TRELIN_NAME_BYTES 256
#define TRELIN_PATH_BYTES 260
#define TRELIN_MAX_COORDINATE 1e9

/* Shape kinds (the kind argument of the shape exports). 4 and 5 are no kinds. */
enum TrelShapeKind {
    TrelShapeTerrain = 0,
    TrelShapeStratumLine = 1,
    TrelShapeWaterLevel = 2,
    TrelShapeSlideFace = 3,
    TrelShapeStratumPolygon = 6
};

#pragma pack(push, 4)

/* Property of one stratum polygon, 148 bytes. */
typedef struct TrelTisoProperty {
    char name[42];       /* 0: stratum name */
    char soilName[42];   /* 42: soil name */
    int32_t color;       /* 84: display colour, 0x00BBGGRR */
    double values[7];    /* 88: property values, passed through */
    int32_t lastValue;   /* 144: property value, passed through */
} TrelTisoProperty;

/* Package of the selected case, 320 bytes. */
typedef struct TrelCasePac {
    char caseName[82];   /* 0 */
    char lineName[82];   /* 82: survey line name */
    char remarks[82];    /* 164 */
    char padding[2];     /* 246 */
    double areaLeft;     /* 248: model area, left X */
    double areaRight;    /* 256: right X */
    double areaTop;      /* 264: top Y */
    double areaBottom;   /* 272: bottom Y */
    int32_t siUnits;     /* 280: non-zero = SI units */
    int32_t regDistOn;   /* 284: regulation distance enabled */
    double regDist;      /* 288: regulation distance */
    int32_t nu0;         /* 296 */
    int32_t fitWtoG;     /* 300 */
    int32_t isBunbo;     /* 304 */
    double ganmaW;       /* 308: unit weight of water */
    int32_t repeatCase;  /* 316: non-zero = repeated-arc case */
} TrelCasePac;

/* One arc of the slip drawing object, 40 bytes. Angles in radians, counter-clockwise from +X;
 * the arc runs counter-clockwise from the start angle to the end angle. */
typedef struct TrelArc {
    double centerX;      /* 0 */
    double centerY;      /* 8 */
    double radius;       /* 16 */
    double startAngle;   /* 24 */
    double endAngle;     /* 32 */
} TrelArc;

#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(TrelTisoProperty) == 148, "TrelTisoProperty is 148 bytes");
static_assert(__builtin_offsetof(TrelTisoProperty, soilName) == 42, "soil name at 42");
static_assert(__builtin_offsetof(TrelTisoProperty, color) == 84, "colour at 84");
static_assert(__builtin_offsetof(TrelTisoProperty, values) == 88, "values at 88");
static_assert(__builtin_offsetof(TrelTisoProperty, lastValue) == 144, "last value at 144");
static_assert(sizeof(TrelCasePac) == 320, "TrelCasePac is 320 bytes");
static_assert(__builtin_offsetof(TrelCasePac, lineName) == 82, "line name at 82");
static_assert(__builtin_offsetof(TrelCasePac, remarks) == 164, "remarks at 164");
static_assert(__builtin_offsetof(TrelCasePac, areaLeft) == 248, "area left at 248");
static_assert(__builtin_offsetof(TrelCasePac, areaRight) == 256, "area right at 256");
static_assert(__builtin_offsetof(TrelCasePac, areaTop) == 264, "area top at 264");
static_assert(__builtin_offsetof(TrelCasePac, areaBottom) == 272, "area bottom at 272");
static_assert(__builtin_offsetof(TrelCasePac, siUnits) == 280, "SI flag at 280");
static_assert(__builtin_offsetof(TrelCasePac, regDistOn) == 284, "regulation flag at 284");
static_assert(__builtin_offsetof(TrelCasePac, regDist) == 288, "regulation distance at 288");
static_assert(__builtin_offsetof(TrelCasePac, nu0) == 296, "NU0 at 296");
static_assert(__builtin_offsetof(TrelCasePac, fitWtoG) == 300, "fit W to G at 300");
static_assert(__builtin_offsetof(TrelCasePac, isBunbo) == 304, "IsBunbo at 304");
static_assert(__builtin_offsetof(TrelCasePac, ganmaW) == 308, "unit weight of water at 308");
static_assert(__builtin_offsetof(TrelCasePac, repeatCase) == 316, "repeated-arc flag at 316");
static_assert(sizeof(TrelArc) == 40, "TrelArc is 40 bytes");
static_assert(__builtin_offsetof(TrelArc, centerY) == 8, "centre Y at 8");
static_assert(__builtin_offsetof(TrelArc, radius) == 16, "radius at 16");
static_assert(__builtin_offsetof(TrelArc, startAngle) == 24, "start angle at 24");
static_assert(__builtin_offsetof(TrelArc, endAngle) == 32, "end angle at 32");
extern "C" {
#else
_Static_assert(sizeof(TrelTisoProperty) == 148, "TrelTisoProperty is 148 bytes");
_Static_assert(sizeof(TrelCasePac) == 320, "TrelCasePac is 320 bytes");
_Static_assert(sizeof(TrelArc) == 40, "TrelArc is 40 bytes");
#endif

/* Frame */
TRELIN_API int TrelIn_Test(char* text);
TRELIN_API void TrelIn_Init(void);
TRELIN_API void TrelIn_Exit(void);

/* Stability documents and case selection */
TRELIN_API int TrelIn_Load(const char* path);
TRELIN_API int TrelIn_OpenSelect(char* path);
TRELIN_API void TrelIn_GetCasePac(TrelCasePac* pac);
TRELIN_API void TrelIn_GetMainName(char* name);

/* Shapes */
TRELIN_API int TrelIn_GetCoordinats(int kind, int index, double* x, double* y, int* style);
TRELIN_API int TrelIn_GetSlideCoordinats(int kind, int index, double* x, double* y, int* style, int* strength);
TRELIN_API int TrelIn_GetShapeName(int kind, int index, char* name);
TRELIN_API int TrelIn_GetShapeCount(int kind);
TRELIN_API int TrelIn_AddShape(int kind, int count, const double* x, const double* y);

/* Stratum polygons, inner points and crossings */
TRELIN_API int TrelIn_AddPrePolygon(int count, const double* x, const double* y, const TrelTisoProperty* property);
TRELIN_API int TrelIn_CreatePolygon(double bottom, int showMessage);
TRELIN_API int TrelIn_CreatePolygon_RoundEdge(void);
TRELIN_API int TrelIn_GetPolyInner(int index, double* x, double* y);
TRELIN_API int TrelIn_FindPolygon(double x, double y);
TRELIN_API int TrelIn_GetCrossPointsByPolygon(double x1, double y1, double x2, double y2, double* xs, double* ys);
TRELIN_API int TrelIn_GetTisoProperty(TrelTisoProperty* property, int index);

/* Slip face. The result of TrelIn_SetSlideShape is a handle that is never 0 (not even in its
 * low 32 bits). */
TRELIN_API intptr_t TrelIn_SetSlideShape(int count, const double* x, const double* y, const int* style);
TRELIN_API int TrelIn_GetSlidePointsCount(void);
TRELIN_API int TrelIn_GetSlidePoint(int index, double* x, double* y, int* hasArc, TrelArc* arc);

/* CAD import */
TRELIN_API void TrelIn_SetDefaultExt(const char* ext);
TRELIN_API int TrelIn_OpenCadFile(const char* folder, int showTerrain, int showStrata, int showWater, int showSlide,
                                  int offerSxfStep, int offerDwg, int showBottom, int viewOption);
TRELIN_API double TrelIn_GetModelBottom(void);

/* Polygon topology */
TRELIN_API int TrelIn_GetPolygonNodes(double* x, double* y);
TRELIN_API int TrelIn_GetPolygonCount(void);
TRELIN_API int TrelIn_GetPolygonLink(int index, int* nodes);
TRELIN_API int TrelIn_GetBlankCount(void);
TRELIN_API int TrelIn_GetPolygonLink_Blank(int index, int* nodes);
TRELIN_API int TrelIn_GetPolygonLink_Waterline(int* nodes);
TRELIN_API int TrelIn_GetNodeCount(void);
TRELIN_API int TrelIn_GetNode(int index, double* x, double* y);
TRELIN_API int TrelIn_GetLinkCount_Poly(int row);
TRELIN_API int TrelIn_GetLink_Poly(int row, int col);
TRELIN_API int TrelIn_GetLinkCount_Blank(int row);
TRELIN_API int TrelIn_GetLink_Blank(int row, int col);
TRELIN_API int TrelIn_GetLinkCount_Waterline(void);
TRELIN_API int TrelIn_GetLink_Waterline(int index, double* x, double* y);
TRELIN_API int TrelIn_GetTikeiLink(int* nodes);

#ifdef __cplusplus
}
#endif

#endif /* TRELIN_H */
