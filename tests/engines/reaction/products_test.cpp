// Choice of bought pressure plates from a catalogue, and the steel wales.
#include "reactiontest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Pavek16;
using namespace reactiontest;

namespace {

// Checks the choice of bearing plates, the design of steel wales and the data tables both draw on.
// The plate tests build a request, adjust single fields and pass it with a design basis to
// chooseProduct, which searches a small fixture catalogue; expected plates are identified by code,
// so they depend on the fixture's contents. The wale tests pass a load or an anchor force to
// designWale with the shipped tables and compare the results with hand calculations. The last two
// tests cover the shipped tables and the parser.
const HanData& catalogue()
{
    // Loaded on the first call and kept until the program ends, so the returned reference stays
    // valid across tests.
    static const std::shared_ptr<HanData> data = HanData::load(QStringLiteral(TELVOR_FIXTURE_DIR "/reaction/HanData"));
    return *data;
}

// One number serves as the spacing and the largest extent in both directions. The room of 10 is
// far above the spacings used here, so a test that wants the room to govern must lower it
// afterwards.
ProductRequest request(int haichi, double td, double space)
{
    ProductRequest r;
    r.typeCode = 6;
    r.haichiType = haichi;
    r.td = td;
    r.room = 10;
    r.vSpace = r.hSpace = space;
    r.maxV = r.maxH = space;
    return r;
}

TEST(ProductCatalogue, FixtureIsReadAndTheBrokenLineSkipped)
{
    const auto list = catalogue().productsOf(6);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[3]->name, QStringLiteral("試験セミスクエア 1200"));
    EXPECT_DOUBLE_EQ(list[3]->chamfer, 0.24);
    // The list still contains discontinued plates; leaving them out is up to the choice, not the
    // catalogue.
    EXPECT_TRUE(list[5]->discontinued);
}

TEST(ProductChoice, EachPlacementMethod)
{
    DesignBasis b = basis();
    struct Case {
        const char* what;
        ProductRequest r;
        bool bearing;
        int code;
    };
    // These two requests differ only in minByAnchorForce. With the bearing in use, the flag
    // changes the result from plate 5 to plate 4.
    ProductRequest smallestByBearing = request(1, 200, 3.0);
    ProductRequest smallestByForce = smallestByBearing;
    smallestByForce.minByAnchorForce = true;
    ProductRequest clearances = request(2, 100, 1.3);
    ProductRequest minSize = request(1, 100, 3.0);
    minSize.minSizeUse = true;
    minSize.minSize = 130;
    ProductRequest crossOnly = request(0, 100, 3.0);
    crossOnly.shape = 0;
    // The array copies the requests, so their fields must be set before this point.
    const Case cases[] = {
        {"largest that fits", request(0, 100, 1.5), false, 2},
        {"smallest that carries", request(1, 200, 3.0), false, 4},
        {"smallest by the bearing", smallestByBearing, true, 5},
        {"smallest by the anchor force", smallestByForce, true, 4},
        {"largest within the clearances", clearances, false, 4},
        {"smallest above the minimum size", minSize, false, 2},
        {"largest of one shape", crossOnly, false, 3},
    };
    for (const Case& c : cases) {
        // The basis is shared by all cases, so the flag is set on each pass; otherwise the bearing
        // cases would affect those after them.
        b.bearingUsed = c.bearing;
        b.qa = 150;
        const ProductChoice p = chooseProduct(c.r, b, catalogue());
        ASSERT_TRUE(p.found) << c.what;
        EXPECT_EQ(p.product->code, c.code) << c.what;
    }
}

TEST(ProductChoice, ResultCodesWhenNothingFits)
{
    const DesignBasis b = basis();
    // 2: no plate carries the force (the discontinued plate would).
    ProductChoice p = chooseProduct(request(0, 600, 3.0), b, catalogue());
    EXPECT_FALSE(p.found);
    EXPECT_EQ(p.resultCode, 2);
    // 1: plates fit between the anchors but not into the room above and below them.
    ProductRequest room = request(0, 100, 2.0);
    // Only the vertical limits drop to 0.8. The spacings stay at 2.0, which is why code 1 is
    // expected and not 3.
    room.room = 0.8;
    room.maxV = 0.8;
    p = chooseProduct(room, b, catalogue());
    EXPECT_FALSE(p.found);
    EXPECT_EQ(p.resultCode, 1);
    // 3: every plate that carries is larger than the spacings.
    p = chooseProduct(request(0, 100, 0.9), b, catalogue());
    EXPECT_FALSE(p.found);
    EXPECT_EQ(p.resultCode, 3);
    // Ignoring the placement takes the plate all the same.
    ProductRequest ignore = request(0, 100, 0.9);
    // Same force and spacing as the request that just failed with code 3; only the placement check
    // is switched off.
    ignore.noneHaichi = true;
    p = chooseProduct(ignore, b, catalogue());
    ASSERT_TRUE(p.found);
    EXPECT_EQ(p.product->code, 3);
}

TEST(ProductChoice, SemiSquareTurnedBy45Degrees)
{
    ProductRequest r = request(0, 200, 1.3);
    r.shape = 1;
    ProductChoice p = chooseProduct(r, basis(), catalogue());
    ASSERT_TRUE(p.found);
    EXPECT_EQ(p.product->code, 4);
    EXPECT_FALSE(p.tilted);
    r.semiSquare45 = true; // 1.2 m turned: (1.2 + 1.2)/√2 − √2·0.24 = 1.358 m > 1.3 m
    p = chooseProduct(r, basis(), catalogue());
    EXPECT_FALSE(p.found);
    EXPECT_EQ(p.resultCode, 3);
    // All four limits started at 1.3, so all are raised; 1.4 now exceeds the turned width of
    // 1.358.
    r.vSpace = r.hSpace = r.maxV = r.maxH = 1.4;
    p = chooseProduct(r, basis(), catalogue());
    ASSERT_TRUE(p.found);
    EXPECT_TRUE(p.tilted);
    EXPECT_NEAR(p.extentV, 2.4 / std::numbers::sqrt2 - std::numbers::sqrt2 * 0.24, 1e-12);
}

// Three equal spans under w: M = 0.1·w·l², S = 0.6·w·l; w = Td·cos α / spacing.
TEST(WaleDesign, ContinuousBeamOverTheAnchors)
{
    WaleRequest r;
    r.td = 300;
    r.spacing = 2.5;
    r.inclination = 30;
    r.spans = 3;
    r.members = 1;
    r.allowBending = 210;
    r.allowShear = 120;
    const WaleChoice c = designWale(r, shippedData());
    // About 103.9 kN/m, which gives M = 65.0 kN·m and S = 155.9 kN.
    const double w = 300 * std::cos(std::numbers::pi / 6) / 2.5;
    EXPECT_NEAR(c.load, w, 1e-9);
    EXPECT_NEAR(c.moment, 0.1 * w * 2.5 * 2.5, 1e-6);
    EXPECT_NEAR(c.shear, 0.6 * w * 2.5, 1e-6);
    ASSERT_TRUE(c.found);
    // The first section whose modulus carries M: Z ≥ M/σba = 309 cm³ → [-250×90×9×13 (334 cm³).
    EXPECT_EQ(c.section->name, QStringLiteral("[-250×90×9×13"));
    EXPECT_EQ(c.position, 2);
    EXPECT_LE(c.sigma, 210);
}

TEST(WaleDesign, OverloadedWaleFails)
{
    WaleRequest r;
    r.td = 5000;
    r.spacing = 2.5;
    r.spans = 3;
    r.members = 1;
    r.allowBending = 210;
    r.allowShear = 120;
    const WaleChoice c = designWale(r, shippedData());
    EXPECT_FALSE(c.found);
    EXPECT_GT(c.sigma, 210); // the largest section tried is overstressed
    r.td = 1500;
    EXPECT_FALSE(designWale(r, shippedData()).found); // the web of one section is overstressed
    r.members = 2;                                     // a double wale halves the stresses
    EXPECT_TRUE(designWale(r, shippedData()).found);
    // No force gives no section at all, rather than the smallest one.
    r.td = 0;
    EXPECT_FALSE(designWale(r, shippedData()).found);
}

TEST(WaleDesign, GivenLoadAndOverhangs)
{
    WaleRequest r;
    // The line load is given directly, so no anchor force or inclination is set.
    r.load = 50;
    r.spacing = 2.0;
    r.spans = 2;
    r.overhang = 1.0;
    r.allowBending = 210;
    r.allowShear = 120;
    const WaleChoice c = designWale(r, shippedData());
    // The cantilever of 1 m gives w·1²/2 = 25 kN·m; the support over the middle less.
    EXPECT_NEAR(c.load, 50, 1e-12);
    // Over the middle support the moment is w·l²/8 less half the cantilever moment: 25 − 12.5 =
    // 12.5 kN·m, so the overhang governs.
    EXPECT_GE(c.moment, 25 - 1e-9);
    ASSERT_TRUE(c.found);
}

TEST(HanDataTables, ShippedDataIsComplete)
{
    const HanData& d = shippedData();
    EXPECT_TRUE(d.missing().isEmpty()) << d.missing().join(QLatin1Char(',')).toStdString();
    ASSERT_NE(d.rebar(2), nullptr);
    EXPECT_EQ(d.rebar(2)->name, QStringLiteral("D13"));
    EXPECT_DOUBLE_EQ(d.rebar(2)->area, 126.7);
    for (int type = 1; type <= 5; ++type) {
        // Counted afresh for each type, so a type with too few sections cannot be hidden by the
        // others.
        int n = 0;
        for (const StandardSection& s : d.standardSections())
            n += s.type == type ? 1 : 0;
        EXPECT_GE(n, 6) << type;
    }
    const ConcreteAllowable c = d.concreteFor(22.5);
    EXPECT_NEAR(c.compression, 7.5, 1e-12);
    EXPECT_NEAR(c.shear, 0.375, 1e-12);
    // A strength beyond the table gets the entry for 30 instead of failing.
    EXPECT_EQ(d.concreteFor(60).strength, 30);
    EXPECT_FALSE(d.productsOf(6).empty());
    EXPECT_FALSE(d.steelSections().empty());
    EXPECT_EQ(productFileNames().size(), 16);
}

TEST(HanDataTables, ParserSkipsMalformedLines)
{
    int bad = 0;
    const auto tables = parseTables(QStringLiteral("# c\n1|2\n@table a\n@columns x|y\n1|2\n3\n\n@table b\n@columns z\n4\n"), &bad);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0].rows.size(), 1u);
    EXPECT_EQ(tables[1].rows[0][0], QStringLiteral("4"));
    // The two rejected lines are the row before the first @table and the single cell under two
    // columns. The comment and the blank line do not count.
    EXPECT_EQ(bad, 2);
}

} // namespace
