/* Calls the exports of libTrelIn10.so as a C caller does: loaded with dlopen, every function
 * looked up by its name with dlsym. Checks the test export, the record layouts and that
 * shapes larger than the caller's buffers are refused without a byte written past them. */
#include "bridge/trelin.h"

#include <dlfcn.h>
#include <stddef.h>
#include <stdio.h>
#include <string.h>

static int failures = 0;

#define CHECK(cond)                                                                 \
    do {                                                                            \
        if (!(cond)) {                                                              \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            ++failures;                                                             \
        }                                                                           \
    } while (0)

static void* lib;

static void* sym(const char* name)
{
    void* p = dlsym(lib, name);
    if (!p) {
        fprintf(stderr, "missing export %s\n", name);
        ++failures;
    }
    return p;
}

typedef int (*TestFn)(char*);
typedef void (*VoidFn)(void);
typedef int (*AddShapeFn)(int, int, const double*, const double*);
typedef int (*CreatePolygonFn)(double, int);
typedef int (*GetCoordinatsFn)(int, int, double*, double*, int*);
typedef int (*CrossFn)(double, double, double, double, double*, double*);
typedef int (*AddPreFn)(int, const double*, const double*, const TrelTisoProperty*);
typedef int (*GetPropFn)(TrelTisoProperty*, int);
typedef int (*ShapeNameFn)(int, int, char*);
typedef intptr_t (*SetSlideFn)(int, const double*, const double*, const int*);
typedef int (*SlidePointFn)(int, double*, double*, int*, TrelArc*);
typedef int (*LinkFn)(int, int*);

static const char* kExports[] = {
    "TrelIn_Test", "TrelIn_Init", "TrelIn_Exit", "TrelIn_Load", "TrelIn_OpenSelect", "TrelIn_GetCoordinats",
    "TrelIn_GetSlideCoordinats", "TrelIn_GetShapeName", "TrelIn_GetShapeCount", "TrelIn_AddShape",
    "TrelIn_AddPrePolygon", "TrelIn_CreatePolygon", "TrelIn_CreatePolygon_RoundEdge", "TrelIn_GetPolyInner",
    "TrelIn_FindPolygon", "TrelIn_SetSlideShape", "TrelIn_GetSlidePointsCount", "TrelIn_GetSlidePoint",
    "TrelIn_GetCrossPointsByPolygon", "TrelIn_GetTisoProperty", "TrelIn_GetCasePac", "TrelIn_GetMainName",
    "TrelIn_SetDefaultExt", "TrelIn_OpenCadFile", "TrelIn_GetPolygonNodes", "TrelIn_GetPolygonCount",
    "TrelIn_GetPolygonLink", "TrelIn_GetBlankCount", "TrelIn_GetPolygonLink_Blank",
    "TrelIn_GetPolygonLink_Waterline", "TrelIn_GetNodeCount", "TrelIn_GetNode", "TrelIn_GetLinkCount_Poly",
    "TrelIn_GetLink_Poly", "TrelIn_GetLinkCount_Blank", "TrelIn_GetLink_Blank", "TrelIn_GetLinkCount_Waterline",
    "TrelIn_GetLink_Waterline", "TrelIn_GetModelBottom", "TrelIn_GetTikeiLink"};

/* A buffer with guard bytes behind its capacity: the guard must stay untouched. */
#define GUARD 0x5A

static int guardIntact(const unsigned char* p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (p[i] != GUARD)
            return 0;
    return 1;
}

static void testText(void)
{
    TestFn test = (TestFn)sym("TrelIn_Test");
    char buf[32];
    memset(buf, GUARD, sizeof buf);
    CHECK(test(buf) == 1);
    CHECK(memcmp(buf, "TrelIn.dll Test", 16) == 0);
    CHECK(guardIntact((unsigned char*)buf + 16, sizeof buf - 16));
}

static void testLayouts(void)
{
    CHECK(sizeof(TrelTisoProperty) == 148);
    CHECK(offsetof(TrelTisoProperty, soilName) == 42);
    CHECK(offsetof(TrelTisoProperty, color) == 84);
    CHECK(offsetof(TrelTisoProperty, values) == 88);
    CHECK(offsetof(TrelTisoProperty, lastValue) == 144);
    CHECK(sizeof(TrelCasePac) == 320);
    CHECK(offsetof(TrelCasePac, areaLeft) == 248);
    CHECK(offsetof(TrelCasePac, siUnits) == 280);
    CHECK(offsetof(TrelCasePac, regDist) == 288);
    CHECK(offsetof(TrelCasePac, ganmaW) == 308);
    CHECK(offsetof(TrelCasePac, repeatCase) == 316);
    CHECK(sizeof(TrelArc) == 40);
    CHECK(offsetof(TrelArc, radius) == 16);
    CHECK(offsetof(TrelArc, endAngle) == 32);
}

/* A property goes in through the pre-polygons and comes back at its offsets; a 41-byte
 * text in a 42-byte field keeps its terminator, and a double-byte character that would
 * straddle the field's end is left out whole. */
static void testPropertyRoundTrip(void)
{
    VoidFn init = (VoidFn)sym("TrelIn_Init"), fin = (VoidFn)sym("TrelIn_Exit");
    AddShapeFn add = (AddShapeFn)sym("TrelIn_AddShape");
    AddPreFn pre = (AddPreFn)sym("TrelIn_AddPrePolygon");
    CreatePolygonFn create = (CreatePolygonFn)sym("TrelIn_CreatePolygon");
    GetPropFn prop = (GetPropFn)sym("TrelIn_GetTisoProperty");
    ShapeNameFn name = (ShapeNameFn)sym("TrelIn_GetShapeName");
    const double tx[] = {0, 10}, ty[] = {10, 10};
    const double px[] = {-1, 11, 11, -1}, py[] = {-1, -1, 11, 11};
    TrelTisoProperty in, out;
    unsigned char raw[sizeof(TrelTisoProperty)];
    char shapeName[TRELIN_NAME_BYTES];
    int i;
    memset(&in, 0, sizeof in);
    strcpy(in.name, "layer");
    /* 40 single bytes, then a double-byte character (0x88 0x9F) that would end at byte 42 */
    memset(in.soilName, 'a', 40);
    in.soilName[40] = (char)0x88;
    in.soilName[41] = (char)0x9F;
    in.color = 0x00123456;
    for (i = 0; i < 7; ++i)
        in.values[i] = i + 0.5;
    in.lastValue = -7;
    init();
    CHECK(add(0, 2, tx, ty) == 0);
    CHECK(pre(4, px, py, &in) == 0);
    CHECK(create(0.0, 0) == 1);
    memset(&out, GUARD, sizeof out);
    CHECK(prop(&out, 0) == 0);
    CHECK(strcmp(out.name, "layer") == 0);
    CHECK(strlen(out.soilName) == 40); /* the split character is left out */
    memcpy(raw, &out, sizeof raw);
    CHECK(raw[84] == 0x56 && raw[85] == 0x34 && raw[86] == 0x12 && raw[87] == 0);
    CHECK(out.values[6] == 6.5 && out.lastValue == -7);
    CHECK(name(6, 0, shapeName) == 1 && strlen(shapeName) == 40);
    memset(&out, GUARD, sizeof out);
    CHECK(prop(&out, 1) == -1);
    CHECK(guardIntact((unsigned char*)&out, sizeof out));
    fin();
}

/* Shapes larger than the caller's buffers are refused and nothing is written. */
static void testCapacities(void)
{
    VoidFn init = (VoidFn)sym("TrelIn_Init"), fin = (VoidFn)sym("TrelIn_Exit");
    AddShapeFn add = (AddShapeFn)sym("TrelIn_AddShape");
    GetCoordinatsFn coords = (GetCoordinatsFn)sym("TrelIn_GetCoordinats");
    CreatePolygonFn create = (CreatePolygonFn)sym("TrelIn_CreatePolygon");
    CrossFn cross = (CrossFn)sym("TrelIn_GetCrossPointsByPolygon");
    int (*tikei)(int*) = (int (*)(int*))sym("TrelIn_GetTikeiLink");
    LinkFn polyLink = (LinkFn)sym("TrelIn_GetPolygonLink");
    static double x[TRELIN_POLY_POINTS + 8], y[TRELIN_POLY_POINTS + 8];
    static double bx[TRELIN_POLY_POINTS + 8], by[TRELIN_POLY_POINTS + 8];
    int i, n;

    /* a terrain of 401 points fits; one of 402 is refused */
    for (i = 0; i < 402; ++i) {
        x[i] = i * 0.1;
        y[i] = 10 + (i % 2) * 0.01;
    }
    init();
    CHECK(add(0, 402, x, y) == 0);
    memset(bx, GUARD, sizeof bx);
    CHECK(coords(0, 0, bx, by, NULL) == -1);
    CHECK(guardIntact((unsigned char*)bx, sizeof bx));
    fin();
    init();
    CHECK(add(0, 401, x, y) == 0);
    memset(bx, GUARD, sizeof bx);
    CHECK(coords(0, 0, bx, by, NULL) == 401);
    CHECK(guardIntact((unsigned char*)(bx + 401), sizeof bx - 401 * sizeof(double)));
    /* the terrain's polygon has more than 1001 points once a stratum line of 700 points
     * is added below it: that polygon is refused, its buffer untouched */
    {
        static double sx[700], sy[700];
        for (i = 0; i < 700; ++i) {
            sx[i] = -1 + i * (42.0 / 699);
            sy[i] = 5 + (i % 2) * 0.2;
        }
        CHECK(add(1, 700, sx, sy) == 0);
    }
    n = create(-10, 0);
    CHECK(n == 2);
    memset(bx, GUARD, sizeof bx);
    {
        int refused = 0;
        for (i = 0; i < n; ++i)
            if (coords(6, i, bx, by, NULL) == -1)
                ++refused;
        CHECK(refused >= 1);
    }
    {
        int nodes[TRELIN_LINE_POINTS + 4];
        memset(nodes, GUARD, sizeof nodes);
        static int links[TRELIN_POLY_POINTS + 4];
        int k, withoutNode = 0;
        CHECK(tikei(nodes) == 401);
        CHECK(guardIntact((unsigned char*)(nodes + 401), sizeof nodes - 401 * sizeof(int)));
        /* the nodes stop at 500; the upper polygon (over 1001 vertices) is refused, and the
         * lower one has vertices without a node, which read -1 */
        CHECK(((int (*)(void))sym("TrelIn_GetNodeCount"))() == TRELIN_NODE_POINTS);
        memset(links, GUARD, sizeof links);
        CHECK(polyLink(0, links) == -1);
        CHECK(guardIntact((unsigned char*)links, sizeof links));
        n = polyLink(1, links);
        CHECK(n > 600 && n <= TRELIN_POLY_POINTS);
        for (k = 0; k < n; ++k)
            if (links[k] == -1)
                ++withoutNode;
            else
                CHECK(links[k] >= 0 && links[k] < TRELIN_NODE_POINTS);
        CHECK(withoutNode > 0);
    }
    fin();

    /* a segment that crosses more boundaries than 51 points hold is refused */
    init();
    for (i = 0; i < 60; ++i) {
        x[2 * i] = i;
        y[2 * i] = 10;
        x[2 * i + 1] = i + 0.5;
        y[2 * i + 1] = 0;
    }
    CHECK(add(0, 120, x, y) == 0);
    CHECK(create(-5, 0) > 0);
    memset(bx, GUARD, sizeof bx);
    memset(by, GUARD, sizeof by);
    CHECK(cross(-1, 5, 61, 5, bx, by) == -1);
    CHECK(guardIntact((unsigned char*)bx, sizeof bx) && guardIntact((unsigned char*)by, sizeof by));
    n = cross(-1, 5, 10, 5, bx, by);
    CHECK(n > 2 && n <= TRELIN_CROSS_POINTS);
    fin();
}

static void testSlideHandle(void)
{
    SetSlideFn set = (SetSlideFn)sym("TrelIn_SetSlideShape");
    SlidePointFn point = (SlidePointFn)sym("TrelIn_GetSlidePoint");
    const double x[] = {0, 5, 10}, y[] = {0, -3, 0};
    const int style[] = {1, 1, 1};
    double px, py;
    int hasArc = 7;
    TrelArc arc;
    intptr_t h = set(3, x, y, style);
    CHECK(h != 0 && (int)h != 0);
    CHECK(point(0, &px, &py, &hasArc, &arc) == 1 && hasArc == 1);
    CHECK(point(3, &px, &py, &hasArc, &arc) == 0);
}

/* The sessions as a partner opens and closes them: TrelIn_Init releases every model and makes one
 * empty model, TrelIn_Exit leaves none; neither ever brings back a model of an earlier Init. */
static void testSessions(void)
{
    VoidFn init = (VoidFn)sym("TrelIn_Init");
    VoidFn exitFn = (VoidFn)sym("TrelIn_Exit");
    AddShapeFn add = (AddShapeFn)sym("TrelIn_AddShape");
    CreatePolygonFn build = (CreatePolygonFn)sym("TrelIn_CreatePolygon");
    SetSlideFn slide = (SetSlideFn)sym("TrelIn_SetSlideShape");
    typedef int (*CountFn)(int);
    typedef int (*NoArgCountFn)(void);
    CountFn shapes = (CountFn)sym("TrelIn_GetShapeCount");
    NoArgCountFn slidePoints = (NoArgCountFn)sym("TrelIn_GetSlidePointsCount");
    NoArgCountFn nodes = (NoArgCountFn)sym("TrelIn_GetNodeCount");
    const double tx[] = {0, 40}, ty[] = {10, 10};
    const double lx[] = {0, 40}, ly[] = {5, 4};
    const double sx[] = {0, 20, 40}, sy[] = {9, 2, 9};
    const int styles[] = {0, 0, 0};
    int job, k;
    if (!init || !exitFn || !add || !build || !slide || !shapes || !slidePoints || !nodes)
        return;

    /* Exit without Init: harmless, no model. */
    exitFn();
    exitFn();
    CHECK(shapes(0) == -1);
    CHECK(add(0, 2, tx, ty) == -1);

    /* Init n times as a reset, each with a job of its own, then one Exit: no model remains. */
    for (job = 0; job < 12; ++job) {
        init();
        /* An empty model: no case yet, nothing of the job before. */
        CHECK(shapes(0) == -1 && shapes(1) == -1 && shapes(6) == -1);
        CHECK(slidePoints() == -1);
        CHECK(add(0, 2, tx, ty) == 0);
        for (k = 0; k <= job % 3; ++k)
            CHECK(add(1, 2, lx, ly) == k);
        CHECK(build(0, 0) > 0);
        CHECK(slide(3, sx, sy, styles) != 0);
        CHECK(slidePoints() == 3);
    }
    exitFn();
    CHECK(shapes(0) == -1 && shapes(1) == -1 && shapes(3) == -1 && shapes(6) == -1);
    CHECK(slidePoints() == -1);
    CHECK(nodes() == -1);
    CHECK(add(0, 2, tx, ty) == -1);
    exitFn();
    CHECK(shapes(0) == -1);

    /* Init, Init, a job, Exit: a query answers "no model" and AddShape is refused. */
    init();
    init();
    CHECK(shapes(0) == -1);
    CHECK(add(0, 2, tx, ty) == 0);
    CHECK(shapes(0) == 1);
    CHECK(add(1, 2, lx, ly) == 0);
    CHECK(build(0, 0) == 2);
    exitFn();
    CHECK(shapes(0) == -1 && shapes(6) == -1);
    CHECK(add(0, 2, tx, ty) == -1);
    CHECK(add(1, 2, lx, ly) == -1);
}

int main(void)
{
    size_t i;
    lib = dlopen(TRELIN10_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        fprintf(stderr, "cannot load %s: %s\n", TRELIN10_PATH, dlerror());
        return 1;
    }
    for (i = 0; i < sizeof kExports / sizeof kExports[0]; ++i)
        sym(kExports[i]);
    testText();
    testLayouts();
    testPropertyRoundTrip();
    testCapacities();
    testSlideHandle();
    testSessions();
    dlclose(lib);
    if (failures)
        fprintf(stderr, "%d check(s) failed\n", failures);
    return failures ? 1 : 0;
}
