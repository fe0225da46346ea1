#pragma once
// The layout-condition records of older project files by their stored byte positions.
//
// The layout-condition records hold numbers only, so their stored form is a fixed run of bytes
// in which each field has a byte position. Older files store older forms of three of them (and
// leading parts of a fourth); the copies below carry those into the current records by
// position. Everything else the reader of older files does with these records names fields.
#include "platform/vbfile.h"
#include "platform/vbraise.h"
#include "records/designrecords.h"

#include <QByteArray>

#include <cstdint>
#include <cstring>
#include <vector>

namespace oldrec {

// The stored bytes of a plain condition record, read and written by byte position.
template <class T> class StoredConditions {
public:
    explicit StoredConditions(const T& r)
    {
        const QByteArray image = rec::toImage(r).fileImage();
        bytes_.assign(image.begin(), image.end());
    }
    template <class V> V get(int32_t position) const
    {
        check(position, sizeof(V));
        V v;
        std::memcpy(&v, bytes_.data() + position, sizeof v);
        return v;
    }
    template <class V> void set(int32_t position, V v)
    {
        check(position, sizeof(V));
        std::memcpy(bytes_.data() + position, &v, sizeof v);
    }
    // Copies `length` stored bytes from `old` (from `from`) to `to`.
    void copy(const QByteArray& old, int32_t from, int32_t to, int32_t length)
    {
        check(to, length);
        if (from < 0 || from + length > old.size())
            vb::raise(vb::ErrSubscript, QStringLiteral("StoredConditions"));
        for (int32_t k = 0; k < length; ++k)
            bytes_[static_cast<size_t>(to + k)] = old.at(from + k);
    }
    // Puts the values back into the record.
    void into(T& r) const
    {
        vb::BinaryFile f(QByteArray(bytes_.data(), static_cast<qsizetype>(bytes_.size())));
        r.read(f);
    }
    int32_t size() const { return static_cast<int32_t>(bytes_.size()); }

private:
    void check(int32_t position, size_t width) const
    {
        if (position < 0 || static_cast<size_t>(position) + width > bytes_.size())
            vb::raise(vb::ErrSubscript, QStringLiteral("StoredConditions"));
    }
    std::vector<char> bytes_;
};

// Stored sizes of the older condition records.
constexpr int32_t kOldFrameBytes = 124;
constexpr int32_t kOldPlateBytes = 82;
constexpr int32_t kOldContinuousBytes = 92;

// The older PlateConditions (82 bytes) into `plate`: positions 0 to 81 kept, the last Integer
// (82) 0.
void CopyOldPlate(PlateConditions& plate, const QByteArray& oldPlate);
// The older FrameConditions (124 bytes) and ContinuousConditions (92 bytes) into the current
// records: the fields after the new ones 10 bytes further; the new fields keep their values,
// except the Integer at 28 (frames) and 16 (continuous plates), 0 when their switch is 1.
void CopyOldFrame(FrameConditions& frame, const QByteArray& oldFrame);
void CopyOldContinuous(ContinuousConditions& continuous, const QByteArray& oldContinuous);

// A condition record of which the file stores only the first `bytes` stored bytes: those are
// read over `r`, the rest keeps its values.
template <class T> void readLeading(T& r, vb::BinaryFile& f, int32_t bytes)
{
    StoredConditions<T> stored(r);
    stored.copy(f.readBytes(bytes), 0, 0, bytes);
    stored.into(r);
}

} // namespace oldrec
