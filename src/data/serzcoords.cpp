#include "data/serzcoords.h"

#include "data/serzlist.h"

#include <algorithm>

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
    // The points go through a small buffer on the stack: one write or read per chunk of
    // points instead of two per point, and no allocation besides the points themselves.
    constexpr int32_t kChunk = 128;
    double buf[2 * kChunk];
    if (!load) {
        const int16_t n = obj.count();
        f.writeInt32(n);
        int32_t used = 0;
        for (const auto& p : obj) {
            buf[2 * used] = p->Xvalue();
            buf[2 * used + 1] = p->Yvalue();
            if (++used == kChunk) {
                f.writeRaw(buf, used * kXYBytes);
                used = 0;
            }
        }
        f.writeRaw(buf, used * kXYBytes);
        return;
    }
    const int32_t n = f.readInt32();
    obj.Clear();
    if (n <= 0)
        return;
    f.requireAvailable(n, kXYBytes);
    // The points of a line are made in one block; each list entry is a reference of its
    // own to its point, and the block lives as long as any of its points is referred to.
    const std::shared_ptr<CDataXY[]> points = std::make_shared<CDataXY[]>(static_cast<size_t>(n));
    obj.reserve(static_cast<size_t>(n));
    for (int32_t done = 0; done < n;) {
        const int32_t k = std::min(kChunk, n - done);
        f.readRaw(buf, k * kXYBytes);
        for (int32_t i = 0; i < k; ++i) {
            CDataXY* p = &points[static_cast<size_t>(done + i)];
            p->setXvalue(buf[2 * i]);
            p->setYvalue(buf[2 * i + 1]);
            obj.Add(std::shared_ptr<CDataXY>(points, p));
        }
        done += k;
    }
}

void SerzDataXYList::Serialize(CDataXYList& obj, int16_t fnum, int16_t IsLoad, float /*docver*/)
{
    serialize(obj, vb::File(fnum), IsLoad != 0);
}

void SerzDataZahyouList::serialize(CDataZahyouList& obj, vb::BinaryFile& f, bool load)
{
    if (!load) {
        data::writeItemList(obj, f, [&](CDataXYList& line) { SerzDataXYList::serialize(line, f, false); });
        return;
    }
    const int32_t m = f.readInt32();
    obj.Clear();
    data::readItemList(obj, f, m, kListCountBytes, [&](CDataXYList& line) { SerzDataXYList::serialize(line, f, true); });
}

void SerzDataZahyouList::Serialize(CDataZahyouList& obj, int16_t fnum, int16_t IsLoad, float /*docver*/)
{
    serialize(obj, vb::File(fnum), IsLoad != 0);
}
