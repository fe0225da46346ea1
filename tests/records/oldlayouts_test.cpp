// The stored layouts of the engine records of older project files and their conversion
// steps, byte by byte against the copy tables worked out by hand.
#include "records/oldlayouts.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using rec::RecordImage;

TEST(OldLayouts, AnchorStepsCarryFieldsToTheirNewOffsets)
{
    // 2480 -> 2492: 52..83 four bytes further, 84..935 eight further, records 0..N eight further.
    RecordImage r(oldrec::ancLayout2480());
    r.setText(4, QStringLiteral("現場"));
    r.setSng(68, 2.5f);      // -> 72
    r.setU8(84, 9);          // -> 92
    r.setI16(892, 1);        // row count -> 900
    r.setSng(936 + 8, 3.0f); // record 0 -> 944 + 8
    r.setSng(936 + 44 + 8, 4.0f); // record 1 (N) -> copied
    r.setSng(936 + 88 + 8, 5.0f); // record 2 (N + 1) -> not copied
    r.setI16(2444, 7);       // -> 2456
    const RecordImage out = oldrec::AncRecFromV603(r);
    EXPECT_EQ(out.text(4), QStringLiteral("現場"));
    EXPECT_EQ(out.sng(72), 2.5f);
    EXPECT_EQ(out.u8(92), 9);
    EXPECT_EQ(out.i16(900), 1);
    EXPECT_EQ(out.sng(944 + 8), 3.0f);
    EXPECT_EQ(out.sng(944 + 44 + 8), 4.0f);
    EXPECT_EQ(out.sng(944 + 88 + 8), 0.0f);
    EXPECT_EQ(out.i16(2456), 7);
    EXPECT_EQ(out.i16(52), 0); // new
    EXPECT_EQ(r.sng(68), 2.5f); // the source is unchanged
}

TEST(OldLayouts, Step11SetsEveryRowsNewIntegersAndStep13DropsTheByteAndValue)
{
    RecordImage r(oldrec::ancLayout2772());
    r.setU8(0, 5);                // dropped
    r.setText(4, QStringLiteral("a")); // -> 0
    r.setI16(124 + 24, 3);        // row 1 AncGroup -> 120 + 32
    r.setText(124 + 24 + 16, QStringLiteral("名"));
    const RecordImage out = oldrec::AncRecFromV11(r);
    EXPECT_EQ(out.text(0), QStringLiteral("a"));
    EXPECT_EQ(out.i16(120 + 32), 3);
    EXPECT_EQ(out.text(120 + 32 + 16), QStringLiteral("名"));
    for (int i : {0, 5, 32})
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(out.i16(120 + 32 * i + 24 + 2 * k), -1);

    RecordImage v13(oldrec::ancLayout3212());
    v13.setI16(1176, 0);
    v13.setSng(1220 + 48, 6.0f);
    v13.setU8(1220 + 52, 9);
    v13.setSng(1220 + 56, 7.0f);
    v13.setI16(3200, 4);
    const AncDesignRecord cur = oldrec::AncRecFromV13(v13);
    EXPECT_EQ(cur.sng(1232 + 48), 6.0f);
    EXPECT_EQ(cur.u8(1232 + 52), 0);
    EXPECT_EQ(cur.sng(1232 + 56), 0.0f);
    EXPECT_EQ(cur.i16(3212), 4);
}

TEST(OldLayouts, FullTableOfThirtyThreeRowsStaysInsideTheRecords)
{
    // N = 33 (and beyond) copies the records 0 to 32, never past the last.
    for (int16_t n : {int16_t(33), int16_t(40), int16_t(-1)}) {
        RecordImage r(oldrec::ancLayout2492());
        r.setI16(900, n);
        r.setSng(944 + 44 * 32, 8.0f);
        const RecordImage out = oldrec::AncRecFromV8(r);
        EXPECT_EQ(out.sng(944 + 52 * 32), n < 0 ? 0.0f : 8.0f);
    }
    RecordImage v3(oldrec::ancLayout756());
    v3.setI16(628, 33);
    v3.setI16(100 + 16 * 32, 1);
    v3.setI16(100 + 16 * 32 + 2, 7);
    v3.setSng(668, 2.0f);
    EXPECT_EQ(oldrec::AncRecFromV3(v3).sng(936 + 44 * 32), 2.0f);
}

TEST(OldLayouts, ReactionBodyStepsAndTheThousandfold)
{
    RecordImage v4(oldrec::hanLayout1200());
    v4.setText(28, QStringLiteral("材")); // -> String 36
    v4.setSng(96, 150.0f);                // -> 108
    v4.setSng(848, 1.0f);                 // -> 900 and again 908
    v4.setSng(852, 2.0f);
    v4.setSng(856, 3.0f);                 // dropped
    v4.setSng(752, 0.25f);
    v4.setSng(756, 0.0f);
    const HanDesignRecord out = oldrec::HanRecFromV4(v4);
    EXPECT_EQ(out.text(36), QStringLiteral("材"));
    EXPECT_EQ(out.sng(108), 150.0f);
    EXPECT_EQ(out.sng(900), 1.0f);
    EXPECT_EQ(out.sng(908), 1.0f);
    EXPECT_EQ(out.sng(912), 2.0f);
    EXPECT_EQ(out.sng(788), 250.0f);
    EXPECT_EQ(out.sng(792), 0.0f);

    struct Case {
        float in;
        float out;
    };
    for (const Case& c : {Case{0.25f, 250.0f}, Case{0.0f, 0.0f}, Case{-1E+38f, -1E+38f}, Case{1E+36f, -1E+38f},
                          Case{std::numeric_limits<float>::quiet_NaN(), -1E+38f}})
        EXPECT_EQ(oldrec::thousandfold(c.in), c.out) << c.in;

    RecordImage v8002(oldrec::hanLayout8002());
    v8002.setI16(404, 5);
    v8002.setSng(1128, 3.5f);
    const HanDesignRecord h = oldrec::HanRecFromV8002(v8002);
    EXPECT_EQ(h.i16(404), -1);
    EXPECT_EQ(h.i16(406), 5);
    EXPECT_EQ(h.i16(1174), -1);
    EXPECT_EQ(h.sng(1176), 3.5f);
}

} // namespace
