// Fuzz target of the bridge library's exports: the input is read as a program of export calls
// with arbitrary counts, indexes, kinds and coordinates (NaN, infinities, ±1E+308 and values
// at the edges of the capacities among them). Every caller array is allocated on the heap at
// exactly the size the interface documents for the call, so that the address sanitizer sees a
// write one element too far; a packed record is placed at an address that is a multiple of 4
// but not of 8, as a caller's packed record may lie. Beyond the sanitizers the target checks
// what the interface promises: a coordinate that no section can have is refused with the
// call's failure result, no count returned exceeds its array, and every coordinate handed
// back is a finite number.
//
// Built with libFuzzer (TELVOR_FUZZ=ON, clang) or, in every other build, with a driver that
// runs the files given on the command line once each (the smoke test on the seed corpus).
#include "bridge/trelin.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <vector>

namespace {

// The input as a stream of arguments; past its end every read gives 0.
class Input {
public:
    Input(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}

    bool done() const { return p_ >= end_; }

    uint8_t byte() { return p_ < end_ ? *p_++ : 0; }

    template <class T>
    T raw()
    {
        unsigned char b[sizeof(T)] = {};
        for (auto& c : b)
            c = byte();
        T v;
        std::memcpy(&v, b, sizeof v);
        return v;
    }

    // Counts and indexes: small numbers, the capacities and their neighbours, any 32-bit value.
    int integer()
    {
        static const int kEdges[] = {-1, 0, 1, 2, 3, 49, 50, 51, 52, 399, 400, 401, 402, 499, 500, 501, 1000, 1001,
                                     1002, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
        const uint8_t sel = byte();
        switch (sel % 4) {
        case 0: return static_cast<int8_t>(byte());
        case 1: return kEdges[byte() % (sizeof kEdges / sizeof kEdges[0])];
        case 2: return raw<int32_t>();
        default: return sel / 4;
        }
    }

    // A coordinate: a number of a section (whole metres or sixteenths), a value at or beyond
    // the edge of what a section can have, or any 64-bit pattern.
    double coordinate()
    {
        static const double kEdges[] = {std::numeric_limits<double>::quiet_NaN(),
                                        -std::numeric_limits<double>::quiet_NaN(),
                                        std::numeric_limits<double>::infinity(),
                                        -std::numeric_limits<double>::infinity(),
                                        1e308,
                                        -1e308,
                                        DBL_MAX,
                                        -DBL_MAX,
                                        TRELIN_MAX_COORDINATE,
                                        -TRELIN_MAX_COORDINATE,
                                        std::nextafter(TRELIN_MAX_COORDINATE, 2e9),
                                        -std::nextafter(TRELIN_MAX_COORDINATE, 2e9),
                                        0.0,
                                        -0.0,
                                        DBL_MIN,
                                        5e-324,
                                        1e-7,
                                        9.3e13,
                                        -9.3e13,
                                        1e19};
        const uint8_t sel = byte();
        switch (sel % 4) {
        case 0: return kEdges[byte() % (sizeof kEdges / sizeof kEdges[0])];
        case 1: return static_cast<int8_t>(byte());
        case 2: return raw<int16_t>() / 16.0;
        default: return raw<double>();
        }
    }

    // A count of points that the caller then hands over in arrays of exactly that size.
    int pointCount()
    {
        const int n = integer();
        return n > 2100 ? n % 2101 : n;
    }

private:
    const uint8_t* p_;
    const uint8_t* end_;
};

[[noreturn]] void broken(const char* what)
{
    std::fprintf(stderr, "bridge fuzz: %s\n", what);
    std::abort();
}

bool valid(double v) { return v >= -TRELIN_MAX_COORDINATE && v <= TRELIN_MAX_COORDINATE; }

void finite(double v, const char* what)
{
    if (!std::isfinite(v))
        broken(what);
}

// A caller's array of exactly n elements on the heap (new T[0] for none: no element may be
// touched).
template <class T>
struct Array {
    explicit Array(int n, T fill = T{}) : size(n > 0 ? static_cast<size_t>(n) : 0), data(new T[size])
    {
        for (size_t i = 0; i < size; ++i)
            data[i] = fill;
    }
    size_t size;
    std::unique_ptr<T[]> data;
    T* get() { return data.get(); }
};

// A packed record of the caller at an address that is a multiple of 4 but not of 8, with
// nothing of the allocation after it.
template <class R>
struct PackedRecord {
    PackedRecord() : bytes(new unsigned char[sizeof(R) + 4]) { std::memset(bytes.get(), 0x5A, sizeof(R) + 4); }
    R* get() { return reinterpret_cast<R*>(bytes.get() + 4); }
    std::unique_ptr<unsigned char[]> bytes;
};

// Points handed to an export: count from the input, both arrays exactly that long; true when
// every coordinate is one a section can have.
struct Points {
    explicit Points(Input& in) : count(in.pointCount()), x(count), y(count)
    {
        for (size_t i = 0; i < x.size; ++i) {
            x.data[i] = in.coordinate();
            y.data[i] = in.coordinate();
            allValid = allValid && valid(x.data[i]) && valid(y.data[i]);
        }
    }
    int count;
    Array<double> x, y;
    bool allValid = true;
};

int kindOf(Input& in)
{
    const uint8_t b = in.byte();
    return b < 224 ? b % 8 - 1 : in.integer(); // -1 to 6 mostly, any value sometimes
}

// The capacity of the point arrays of a shape query of that kind.
int pointCapacity(int kind) { return kind == 6 ? TRELIN_POLY_POINTS : TRELIN_LINE_POINTS; }

void checkCount(int n, int capacity, const char* what)
{
    if (n > capacity)
        broken(what);
}

void checkPoints(int n, const double* x, const double* y, const char* what)
{
    for (int i = 0; i < n; ++i) {
        finite(x[i], what);
        finite(y[i], what);
    }
}

// With TELVOR_FUZZ_TRACE set, every call and the points handed over are printed (to read a
// failing input).
bool tracing()
{
    static const bool on = std::getenv("TELVOR_FUZZ_TRACE") != nullptr;
    return on;
}

void trace(const char* what, const Points* p = nullptr)
{
    if (!tracing())
        return;
    std::fprintf(stderr, "%s", what);
    if (p) {
        std::fprintf(stderr, " count %d:", p->count);
        for (size_t i = 0; i < p->x.size; ++i)
            std::fprintf(stderr, " (%.17g, %.17g)", p->x.data[i], p->y.data[i]);
    }
    std::fprintf(stderr, "\n");
}

void step(Input& in)
{
    const uint8_t op = in.byte() % 38;
    if (tracing())
        std::fprintf(stderr, "call %d\n", op);
    switch (op) {
    case 0:
        trace("Init");
        TrelIn_Init();
        break;
    case 1:
        trace("Exit");
        TrelIn_Exit();
        break;
    case 2: {
        const int kind = kindOf(in);
        Points p(in);
        trace("AddShape", &p);
        const int r = TrelIn_AddShape(kind, p.count, p.x.get(), p.y.get());
        if (!p.allValid && r != -1)
            broken("AddShape took a coordinate that no section can have");
        break;
    }
    case 3: {
        Points p(in);
        PackedRecord<TrelTisoProperty> prop;
        for (size_t i = 0; i < sizeof(TrelTisoProperty); ++i)
            reinterpret_cast<unsigned char*>(prop.get())[i] = in.byte();
        const int r = TrelIn_AddPrePolygon(p.count, p.x.get(), p.y.get(), (in.byte() & 1) ? nullptr : prop.get());
        if (!p.allValid && r != -1)
            broken("AddPrePolygon took a coordinate that no section can have");
        break;
    }
    case 4: {
        const double bottom = in.coordinate();
        trace("CreatePolygon");
        const int r = TrelIn_CreatePolygon(bottom, in.integer());
        if (!valid(bottom) && r != -1)
            broken("CreatePolygon took a bottom that no section can have");
        break;
    }
    case 5:
        trace("CreatePolygon_RoundEdge");
        TrelIn_CreatePolygon_RoundEdge();
        break;
    case 6: {
        double x = 0, y = 0;
        if (TrelIn_GetPolyInner(in.integer(), &x, &y) == 1) {
            finite(x, "GetPolyInner");
            finite(y, "GetPolyInner");
        }
        break;
    }
    case 7: {
        const double x = in.coordinate(), y = in.coordinate();
        const int r = TrelIn_FindPolygon(x, y);
        if ((!valid(x) || !valid(y)) && r != -1)
            broken("FindPolygon took a coordinate that no section can have");
        break;
    }
    case 8: {
        const double x1 = in.coordinate(), y1 = in.coordinate(), x2 = in.coordinate(), y2 = in.coordinate();
        Array<double> xs(TRELIN_CROSS_POINTS), ys(TRELIN_CROSS_POINTS);
        const int n = TrelIn_GetCrossPointsByPolygon(x1, y1, x2, y2, xs.get(), ys.get());
        if ((!valid(x1) || !valid(y1) || !valid(x2) || !valid(y2)) && n != -1)
            broken("GetCrossPointsByPolygon took a coordinate that no section can have");
        checkCount(n, TRELIN_CROSS_POINTS, "GetCrossPointsByPolygon count");
        checkPoints(n, xs.get(), ys.get(), "GetCrossPointsByPolygon point");
        break;
    }
    case 9: {
        PackedRecord<TrelTisoProperty> prop;
        TrelIn_GetTisoProperty(prop.get(), in.integer());
        break;
    }
    case 10: {
        Points p(in);
        const bool withStyle = in.byte() & 1;
        Array<int> style(p.count);
        for (size_t i = 0; i < style.size; ++i)
            style.data[i] = in.byte() < 200 ? in.byte() % 7 : in.integer();
        if (TrelIn_SetSlideShape(p.count, p.x.get(), p.y.get(), withStyle ? style.get() : nullptr) == 0)
            broken("SetSlideShape answered the handle 0");
        if (!p.allValid && p.count > 0 && TrelIn_GetSlidePointsCount() != -1)
            broken("SetSlideShape kept a coordinate that no section can have");
        checkCount(TrelIn_GetSlidePointsCount(), p.count < 0 ? 0 : p.count, "SetSlideShape made points");
        break;
    }
    case 11: TrelIn_GetSlidePointsCount(); break;
    case 12: {
        double x = 0, y = 0;
        int hasArc = 0;
        Array<TrelArc> arc(1);
        if (TrelIn_GetSlidePoint(in.integer(), &x, &y, &hasArc, arc.get()) == 1) {
            finite(x, "GetSlidePoint");
            finite(y, "GetSlidePoint");
            if (hasArc) {
                const TrelArc& a = arc.data[0];
                for (double v : {a.centerX, a.centerY, a.radius, a.startAngle, a.endAngle})
                    finite(v, "GetSlidePoint arc");
            }
        }
        break;
    }
    case 13: {
        const int kind = kindOf(in), index = in.integer();
        const int cap = pointCapacity(kind);
        Array<double> x(cap), y(cap);
        Array<int> style(kind == 3 ? TRELIN_LINE_POINTS : 1, 12345);
        const int n = TrelIn_GetCoordinats(kind, index, x.get(), y.get(), style.get());
        checkCount(n, cap, "GetCoordinats count");
        checkPoints(n, x.get(), y.get(), "GetCoordinats point");
        if (kind != 3 && style.data[0] != 12345)
            broken("GetCoordinats wrote a style for a shape other than a slip face");
        break;
    }
    case 14: {
        const int kind = kindOf(in), index = in.integer();
        const int cap = pointCapacity(kind);
        Array<double> x(cap), y(cap);
        Array<int> style(cap), strength(cap);
        const int n = TrelIn_GetSlideCoordinats(kind, index, x.get(), y.get(), style.get(), strength.get());
        checkCount(n, cap, "GetSlideCoordinats count");
        checkPoints(n, x.get(), y.get(), "GetSlideCoordinats point");
        break;
    }
    case 15: {
        const int kind = kindOf(in), index = in.integer();
        Array<char> name(TRELIN_NAME_BYTES, 'x');
        if (TrelIn_GetShapeName(kind, index, name.get()) == 1 && !std::memchr(name.get(), 0, TRELIN_NAME_BYTES))
            broken("GetShapeName left no terminator");
        break;
    }
    case 16: TrelIn_GetShapeCount(kindOf(in)); break;
    case 17: {
        Array<double> x(TRELIN_NODE_POINTS), y(TRELIN_NODE_POINTS);
        const int n = TrelIn_GetPolygonNodes(x.get(), y.get());
        checkCount(n, TRELIN_NODE_POINTS, "GetPolygonNodes count");
        checkPoints(n, x.get(), y.get(), "GetPolygonNodes point");
        break;
    }
    case 18: TrelIn_GetPolygonCount(); break;
    case 19: {
        Array<int> nodes(TRELIN_POLY_POINTS);
        checkCount(TrelIn_GetPolygonLink(in.integer(), nodes.get()), TRELIN_POLY_POINTS, "GetPolygonLink count");
        break;
    }
    case 20: TrelIn_GetBlankCount(); break;
    case 21: {
        Array<int> nodes(TRELIN_POLY_POINTS);
        checkCount(TrelIn_GetPolygonLink_Blank(in.integer(), nodes.get()), TRELIN_POLY_POINTS,
                   "GetPolygonLink_Blank count");
        break;
    }
    case 22: {
        Array<int> nodes(TRELIN_LINE_POINTS);
        checkCount(TrelIn_GetPolygonLink_Waterline(nodes.get()), TRELIN_LINE_POINTS, "GetPolygonLink_Waterline count");
        break;
    }
    case 23: TrelIn_GetNodeCount(); break;
    case 24: {
        double x = 0, y = 0;
        if (TrelIn_GetNode(in.integer(), &x, &y) == 1) {
            finite(x, "GetNode");
            finite(y, "GetNode");
        }
        break;
    }
    case 25: TrelIn_GetLinkCount_Poly(in.integer()); break;
    case 26: {
        const int row = in.integer();
        TrelIn_GetLink_Poly(row, in.integer());
        break;
    }
    case 27: TrelIn_GetLinkCount_Blank(in.integer()); break;
    case 28: {
        const int row = in.integer();
        TrelIn_GetLink_Blank(row, in.integer());
        break;
    }
    case 29: TrelIn_GetLinkCount_Waterline(); break;
    case 30: {
        double x = 0, y = 0;
        if (TrelIn_GetLink_Waterline(in.integer(), &x, &y) >= 0) {
            finite(x, "GetLink_Waterline");
            finite(y, "GetLink_Waterline");
        }
        break;
    }
    case 31: {
        trace("GetTikeiLink");
        Array<int> nodes(TRELIN_LINE_POINTS);
        checkCount(TrelIn_GetTikeiLink(nodes.get()), TRELIN_LINE_POINTS, "GetTikeiLink count");
        break;
    }
    case 32: {
        PackedRecord<TrelCasePac> pac;
        TrelIn_GetCasePac(pac.get());
        break;
    }
    case 33: {
        Array<char> name(TRELIN_NAME_BYTES);
        TrelIn_GetMainName(name.get());
        break;
    }
    case 34: finite(TrelIn_GetModelBottom(), "GetModelBottom"); break;
    case 35: {
        Array<char> text(16);
        if (TrelIn_Test(text.get()) != 1 || std::strcmp(text.get(), "TrelIn.dll Test") != 0)
            broken("Test");
        break;
    }
    case 36: {
        char ext[8] = {};
        for (int i = 0; i < 7; ++i)
            ext[i] = static_cast<char>(in.byte());
        TrelIn_SetDefaultExt(ext);
        break;
    }
    default:
        // Without a window system the CAD import dialog cannot be shown: nothing is imported.
        if (TrelIn_OpenCadFile("", -1, -1, 0, -1, -1, -1, 0, -1) != 0)
            broken("OpenCadFile without a window system");
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A program may call the polygon building many times, each in milliseconds; what must
    // never happen is one call that works for seconds. The processor time is measured, not
    // the clock, so a busy machine does not count (the sanitizers slow every call down
    // several times, hence the generous limit).
    constexpr double kLongestCall = 1.5; // seconds
    Input in(data, size);
    TrelIn_Init();
    while (!in.done()) {
        const std::clock_t start = std::clock();
        step(in);
        if (static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC > kLongestCall)
            broken("one call worked for more than 1.5 s");
    }
    TrelIn_Exit();
    TrelIn_SetDefaultExt("");
    return 0;
}
