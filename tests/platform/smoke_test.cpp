#include "platform/vbfile.h"

#include <gtest/gtest.h>

TEST(BinaryFile, ShortReadRaises62)
{
    vb::BinaryFile f(QByteArray("\x01", 1));
    try {
        f.readInt16();
        FAIL();
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), 62);
        EXPECT_EQ(f.pos(), 0);
    }
}
