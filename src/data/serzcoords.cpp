#include "data/serzcoords.h"

namespace {
constexpr qint64 kXYBytes = 16;
constexpr qint64 kListCountBytes = 4; // the least that one line of a set takes
} // namespace

void SerzDataXY::serialize(CDataXY& obj, vb::BinaryFile& f, bool load)
{
    if (load) {
        double v[2];
        f.readRaw(v, sizeof v); // both or none
        obj.setXvalue(v[0]);
        obj.setYvalue(v[1]);
    } else {
        const double v[2] = {obj.Xvalue(), obj.Yvalue()};
        f.writeRaw(v, sizeof v);
    }
}

void SerzDataXY::Serialize(CDataXY& obj, int16_t fnum, int16_t IsLoad, float /*docver*/)
{
    serialize(obj, vb::File(fnum), IsLoad != 0);
}

void SerzDataXYList::serialize(CDataXYList& obj, vb::BinaryFile& f, bool load)
{
    if (!load) {
        const int16_t n = obj.count();
        f.writeInt32(n);
        for (const auto& p : obj)
            SerzDataXY::serialize(*p, f, false);
        return;
    }
    const int32_t n = f.readInt32();
    obj.Clear();
    if (n <= 0)
        return;
    f.requireAvailable(n, kXYBytes);
    obj.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        auto p = std::make_shared<CDataXY>();
        SerzDataXY::serialize(*p, f, true);
        obj.Add(std::move(p));
    }
}

void SerzDataXYList::Serialize(CDataXYList& obj, int16_t fnum, int16_t IsLoad, float /*docver*/)
{
    serialize(obj, vb::File(fnum), IsLoad != 0);
}

void SerzDataZahyouList::serialize(CDataZahyouList& obj, vb::BinaryFile& f, bool load)
{
    if (!load) {
        const int16_t m = obj.count();
        f.writeInt32(m);
        for (const auto& line : obj)
            SerzDataXYList::serialize(*line, f, false);
        return;
    }
    const int32_t m = f.readInt32();
    obj.Clear();
    if (m <= 0)
        return;
    f.requireAvailable(m, kListCountBytes);
    obj.reserve(static_cast<size_t>(m));
    for (int32_t i = 0; i < m; ++i) {
        auto line = std::make_shared<CDataXYList>();
        SerzDataXYList::serialize(*line, f, true);
        obj.Add(std::move(line));
    }
}

void SerzDataZahyouList::Serialize(CDataZahyouList& obj, int16_t fnum, int16_t IsLoad, float /*docver*/)
{
    serialize(obj, vb::File(fnum), IsLoad != 0);
}
