#pragma once
// The item lists of the project file: a 32-bit item count, then the items one after another.
#include "platform/vbfile.h"

#include <cstdint>
#include <memory>

namespace data {

// Writes the list's count (error 6 beyond 32767, before anything is written) and each item
// by `writeItem(item)`, in list order. A const list hands its items out const.
template <class List, class WriteItem>
void writeItemList(List& list, vb::BinaryFile& f, WriteItem&& writeItem)
{
    const int16_t n = list.count();
    f.writeInt32(n);
    for (const auto& item : list)
        writeItem(*item);
}

// Appends `n` new items to the list, each filled by `readItem(item)`. A count of 0 or less
// reads nothing; a count of items of at least `minItemBytes` each that the rest of the file
// cannot hold raises 62 before anything is allocated or read.
template <class List, class ReadItem>
void readItemList(List& list, vb::BinaryFile& f, int32_t n, qint64 minItemBytes, ReadItem&& readItem)
{
    if (n <= 0)
        return;
    f.requireAvailable(n, minItemBytes);
    list.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        auto item = std::make_shared<typename List::item_type>();
        readItem(*item);
        list.Add(std::move(item));
    }
}

} // namespace data
