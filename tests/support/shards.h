#pragma once
// The cases of a long test (its kill points, say) dealt to shards, each shard a test of its own,
// so that they run side by side and none runs for long.
#include <QtGlobal>

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// One of `count` shards: shard `index` (from 0) takes the cases index + 1, index + 1 + count, ...
// of the cases numbered from 1.
struct Shard {
    int index = 0;
    int count = 1;
    int first() const { return index + 1; }
    bool takes(qsizetype n) const { return (n - 1) % count == index; }
};

// The names of a test's shards (the parameter its ::testing::Range gives): Shard0, Shard1, ...
inline std::string shardName(const ::testing::TestParamInfo<int>& info)
{
    return "Shard" + std::to_string(info.param);
}

} // namespace testsupport
