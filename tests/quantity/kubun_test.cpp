// The classes naming the work items of the quantity sheets: design load, drilling length,
// drilling soil class, at their boundaries.
#include "quantity/suuryoubuilder.h"

#include <gtest/gtest.h>

using namespace quantity;

TEST(SuuryouKubun, DesignLoadClassesAtTheirBoundaries)
{
    struct Case {
        float load;
        const char* text;
    };
    // Each limit belongs to the class above it: 399.9 is still under 400kN, while 400.0 already
    // reads as 400kN or more. A load of zero gets the lowest class, not an empty text.
    const Case cases[] = {
        {399.9f, "設計荷重(400kN未満)"},
        {400.0f, "設計荷重(400kN以上、1300kN未満)"},
        {1299.9f, "設計荷重(400kN以上、1300kN未満)"},
        {1300.0f, "設計荷重(1300kN以上、2000kN未満)"},
        {1999.9f, "設計荷重(1300kN以上、2000kN未満)"},
        {2000.0f, "設計荷重(2000kN以上)"},
        {0.0f, "設計荷重(400kN未満)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetKajyuuKubunText(c.load), QString::fromUtf8(c.text)) << c.load;
}

TEST(SuuryouKubun, DrillingLengthClassesCountLengthsWithinAMillionthAsEqual)
{
    struct Case {
        double length;
        int16_t kubun;
    };
    // 10.0000005 is over the limit by 0.0000005, less than a millionth, so it stays in class 1;
    // 10.001 is over by a thousandth and moves to class 2. Class 3 has no upper limit, and a
    // hugely negative length falls in class 1.
    const Case cases[] = {
        {0.0, 1},      {10.0, 1}, {10.0000005, 1}, {10.001, 2}, {20.0, 2},
        {20.0000005, 2}, {20.001, 3}, {35.0, 3},   {-1E+308, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetSakukouKubun(c.length), c.kubun) << c.length;
}

TEST(SuuryouKubun, ClassTextsAndSoilNamesOutsideTheirRangeAreEmpty)
{
    EXPECT_EQ(GetSakukouKubunText(1), QStringLiteral("削孔長(10m以下)"));
    EXPECT_EQ(GetSakukouKubunText(2), QStringLiteral("削孔長(10m超過、20m以下)"));
    EXPECT_EQ(GetSakukouKubunText(3), QStringLiteral("削孔長(20m超過)"));
    // Classes count from 1, so 0 is already outside; the brackets stay, with nothing in them.
    for (int16_t outside : {0, 4, -1})
        EXPECT_EQ(GetSakukouKubunText(outside), QStringLiteral("削孔長()")) << outside;

    const char* names[] = {"粘性土・砂質土", "レキ質土", "玉石混り土", "軟岩", "硬岩"};
    // Soil indexes count from 0, unlike the length classes, so 5 is the first one outside.
    for (int16_t i = 0; i < 5; ++i)
        EXPECT_EQ(GetDoshitsuName(i), QString::fromUtf8(names[i])) << i;
    EXPECT_EQ(GetDoshitsuName(5), QString());
    EXPECT_EQ(GetDoshitsuName(-1), QString());
}
