#include "links/trelinlibrary.h"
#include "links/trelinlink.h"
#include "model/design.h"
#include "platform/drawsurface.h"
#include "platform/messages.h"
#include "strata/layerpolygons.h"

#include "links_support.h"
#include "sectionlines.h"
#include <gtest/gtest.h>

#include <QStringList>

#include <cstdio>
#include <dlfcn.h>

#include <memory>
#include <vector>

using namespace links;
using namespace strata;
using sectionlines::setLine;

using linkstest::WithLibrary;

TEST_F(WithLibrary, TheLibraryAnswersItsTestExport)
{
    char text[32] = {};
    EXPECT_EQ(lib->Test(text), 1);
    EXPECT_STREQ(text, "TrelIn.dll Test");
}

TEST(TrelInLoading, AMissingLibraryIsReportedInJapaneseAndNothingIsBuilt)
{
    QString error;
    EXPECT_FALSE(TrelInLibrary::loadFrom(QStringLiteral("/nonexistent/libTrelIn10.so"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("libTrelIn10.so")));
    EXPECT_TRUE(error.contains(QStringLiteral("読み込めません")));
    // A library that lacks an export is refused as well.
    EXPECT_FALSE(TrelInLibrary::loadFrom(QStringLiteral("libgeos_c.so"), &error));
}

TEST_F(WithLibrary, StrataLinesArePackedAndThePolygonsRead)
{
    Design d;
    setLine(d, 0, {{0, 10}, {40, 10}});
    setLine(d, 3, {{0, 6}, {40, 6}});
    setLine(d, 4, {{5, 5}});              // one point: not handed over
    setLine(d, 5, {{0, 2}, {40, 2}});
    setLine(d, 9, {{0, -2}, {40, -2}});
    TrelBuffers buf;
    const DrawViewRecord view{.Xmin = -2.2, .Ymin = -10, .Scale = 10};
    ASSERT_EQ(MakeTisouPolygon(d, view, buf), 4);
    EXPECT_EQ(buf.TrelTisouLineCount, 3);
    EXPECT_EQ(buf.tisouY(0, 0), 6);
    EXPECT_EQ(buf.tisouY(0, 1), 2);
    EXPECT_EQ(buf.tisouY(0, 2), -2);
    EXPECT_EQ(buf.TrelPolyCount, 4);
    // Layer 0 is the top layer: 4 points from (0, 10); its text holds 2 numbers a point,
    // each the floor of the view coordinate and a blank: x (0 + 2.2) * 10 = 22, y 200.
    ASSERT_EQ(buf.TrelPolyPointCount[0], 4);
    const QStringList numbers = buf.TrelPolyDrawPoints[0].split(QLatin1Char(' '));
    ASSERT_EQ(numbers.size(), 9);
    EXPECT_TRUE(numbers.last().isEmpty()); // ends in a blank
    EXPECT_EQ(numbers[0], QStringLiteral("22"));
    EXPECT_EQ(numbers[1], QStringLiteral("200"));
    EXPECT_GT(buf.TrelPolyInnerY[0], 6);
    EXPECT_LT(buf.TrelPolyInnerY[0], 10);
    EXPECT_LT(buf.TrelPolyInnerY[3], -2);
    // A negative view coordinate goes to the next lower whole number.
    TrelBuffers low;
    const DrawViewRecord shifted{.Xmin = 0.22, .Ymin = -10, .Scale = 10};
    ASSERT_EQ(MakeTisouPolygon(d, shifted, low), 4);
    EXPECT_TRUE(low.TrelPolyDrawPoints[0].startsWith(QStringLiteral("-3 200 ")));
    // Two calls in a row give the same order.
    TrelBuffers again;
    ASSERT_EQ(MakeTisouPolygon(d, view, again), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(again.TrelPolyDrawPoints[static_cast<std::size_t>(i)], buf.TrelPolyDrawPoints[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(messages.calls().empty());
}

TEST_F(WithLibrary, AGroundLineOfOnePointBuildsNothingAndAFailedBuildIsReported)
{
    Design d;
    setLine(d, 0, {{0, 10}});
    TrelBuffers buf;
    buf.TrelPolyCount = 7;
    EXPECT_EQ(MakeTisouPolygon(d, {}, buf), 0);
    EXPECT_EQ(buf.TrelPolyCount, 7); // unchanged
    EXPECT_TRUE(messages.calls().empty());
    // A ground line whose points coincide closes no layer: -1 with a message.
    setLine(d, 0, {{5, 10}, {5, 10}});
    EXPECT_EQ(MakeTisouPolygon(d, {0, 0, 1}, buf), -1);
    EXPECT_EQ(buf.TrelPolyCount, -1);
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_TRUE(messages.calls()[0].text.contains(QStringLiteral("地層を作成できませんでした")));
}

TEST_F(WithLibrary, ImportedPolygonsTakeTheirOwnPropertiesAndMoreThanTwentyAreRefused)
{
    // Two polygons: the first with a property, the second without. The second must not
    // inherit the first one's names or colour.
    {
        TrelInSession session(*lib);
        const double tx[] = {0, 40}, ty[] = {10, 10}, sx[] = {0, 40}, sy[] = {5, 5};
        lib->AddShape(0, 2, tx, ty);
        lib->AddShape(1, 2, sx, sy);
        TrelTisoProperty prop{};
        std::snprintf(prop.name, sizeof prop.name, "%s", "\x87\x40\x91\x77"); // ①層
        std::snprintf(prop.soilName, sizeof prop.soilName, "%s", "sand");
        prop.color = 0x00FF00;
        const double px[] = {1, 39, 39, 1}, py[] = {6, 6, 9, 9};
        // The program does not give pre-polygons; the test reaches the export directly.
        void* handle = dlopen(TRELIN10_PATH, RTLD_NOW | RTLD_NOLOAD);
        ASSERT_TRUE(handle);
        auto addPre = reinterpret_cast<decltype(&TrelIn_AddPrePolygon)>(dlsym(handle, "TrelIn_AddPrePolygon"));
        ASSERT_TRUE(addPre);
        ASSERT_EQ(addPre(4, px, py, &prop), 0);
        dlclose(handle);
        ASSERT_EQ(lib->CreatePolygon(0, 0), 2);
        TrelBuffers buf;
        buf.TrelPolyName[1] = QStringLiteral("stale");
        buf.TrelPolyColor[1] = 0x123456;
        ASSERT_EQ(ReadImportedPolygons(*lib, buf), 2);
        EXPECT_EQ(buf.TrelImportPolyCount, 2);
        EXPECT_TRUE(buf.TrelPolyName[1].isEmpty());
        EXPECT_EQ(buf.TrelPolyColor[1], 0);
        EXPECT_EQ(buf.TrelPolyName[0], QStringLiteral("①層"));
        EXPECT_EQ(buf.TrelPolySoilName[0], QStringLiteral("sand"));
        EXPECT_EQ(buf.TrelPolyColor[0], 0x00FF00);
        EXPECT_GT(buf.TrelImportInnerY[0], 5);
    }
    {
        TrelInSession session(*lib);
        // 21 layers: a ground line and 20 horizontal stratum lines.
        const double tx[] = {0, 40}, ty[] = {30, 30};
        lib->AddShape(0, 2, tx, ty);
        for (int k = 0; k < 20; ++k) {
            const double sx[] = {0, 40}, sy[] = {29.0 - k, 29.0 - k};
            lib->AddShape(1, 2, sx, sy);
        }
        ASSERT_EQ(lib->CreatePolygon(0, 0), 21);
        TrelBuffers buf;
        buf.TrelPolyCount = 3;
        EXPECT_EQ(ReadImportedPolygons(*lib, buf), -1);
        EXPECT_EQ(buf.TrelPolyCount, 3); // nothing stored
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_TRUE(messages.calls()[0].text.contains(QStringLiteral("21")));
    }
}

TEST_F(WithLibrary, SlipSegmentsKeepTheArcsAndTheAnchorageGroundKeepsOlderRecords)
{
    TrelBuffers buf;
    const double x[] = {-5, 10, 25}, y[] = {0, -5, 0};
    for (int i = 0; i < 3; ++i) {
        buf.TrelSuberiX[static_cast<std::size_t>(i)] = x[i];
        buf.TrelSuberiY[static_cast<std::size_t>(i)] = y[i];
        buf.TrelSuberiStyle[static_cast<std::size_t>(i)] = 1;
    }
    buf.TrelSuberiCount = 3;
    buf.SuberimenSegment.Records[5].X = 99;
    ASSERT_EQ(ReadSuberiSegments(buf), 3);
    EXPECT_EQ(buf.SuberimenSegment.Records[0].ArcFlag, 1);
    EXPECT_NEAR(buf.SuberimenSegment.Records[0].Arc.radius, 25, 1e-9);
    EXPECT_EQ(buf.SuberimenSegment.Records[2].ArcFlag, 0);
    EXPECT_EQ(buf.SuberimenSegment.Records[5].X, 0); // cleared
    buf.TeityakuSegment.Records[5].X = 99;
    buf.TrelTeityakuCount = 2;
    buf.TrelTeityakuX[1] = 1;
    ASSERT_EQ(ReadTeityakuSegments(buf), 2);
    EXPECT_EQ(buf.TeityakuSegment.Records[1].X, 1);
    EXPECT_EQ(buf.TeityakuSegment.Records[5].X, 99); // kept
}

namespace {

// The program's brackets on `lib` (loaded from `path`): one opened inside another, also through a
// second load of the same library (the drawing of the slip surface through the shared library
// during a search's bracket), and one inside that, works on a model of its own and leaves the
// outer model whole; the outermost end leaves the library without a model, as a partner's
// TrelIn_Exit does.
void expectBracketsInsideBracketsLeaveTheOuterModels(const std::shared_ptr<TrelInLibrary>& lib, const char* path)
{
    QString error;
    const auto again = TrelInLibrary::loadFrom(QString::fromLatin1(path), &error);
    ASSERT_TRUE(again) << error.toStdString();
    const double tx[2] = {0, 40}, ty[2] = {10, 10};
    const double lx[2] = {0, 40}, ly[2] = {5, 4};
    const double sx[3] = {0, 20, 40}, sy[3] = {9, 2, 9};
    const int32_t styles[3] = {0, 0, 0};
    {
        TrelInSession outer(*lib);
        ASSERT_EQ(lib->AddShape(TrelShapeTerrain, 2, tx, ty), 0);
        ASSERT_EQ(lib->AddShape(TrelShapeStratumLine, 2, lx, ly), 0);
        ASSERT_EQ(lib->CreatePolygon(0, 0), 2);
        const int above = lib->FindPolygon(20, 8);
        const int below = lib->FindPolygon(20, 2);
        ASSERT_GE(above, 0);
        ASSERT_GE(below, 0);
        for (TrelInLibrary* inner : {lib.get(), again.get()}) {
            TrelInSession session(*inner);
            EXPECT_EQ(inner->GetShapeCount(TrelShapeTerrain), -1) << "the inner bracket found the outer model";
            inner->SetSlideShape(3, sx, sy, styles);
            EXPECT_EQ(inner->GetSlidePointsCount(), 3);
            EXPECT_EQ(inner->AddShape(TrelShapeTerrain, 2, tx, ty), 0);
            {
                TrelInSession innermost(*inner);
                EXPECT_EQ(inner->GetShapeCount(TrelShapeTerrain), -1) << "the innermost bracket found a model";
                EXPECT_EQ(inner->AddShape(TrelShapeTerrain, 2, tx, ty), 0);
                EXPECT_EQ(inner->AddShape(TrelShapeStratumLine, 2, lx, ly), 0);
                EXPECT_EQ(inner->CreatePolygon(0, 0), 2);
            }
            EXPECT_EQ(inner->GetShapeCount(TrelShapeTerrain), 1);
            EXPECT_EQ(inner->GetShapeCount(TrelShapeStratumLine), 0);
            EXPECT_EQ(inner->GetSlidePointsCount(), 3);
        }
        EXPECT_EQ(lib->GetShapeCount(TrelShapeTerrain), 1);
        EXPECT_EQ(lib->GetShapeCount(TrelShapeStratumLine), 1);
        EXPECT_EQ(lib->GetShapeCount(TrelShapeStratumPolygon), 2);
        EXPECT_EQ(lib->FindPolygon(20, 8), above);
        EXPECT_EQ(lib->FindPolygon(20, 2), below);
        EXPECT_EQ(lib->GetSlidePointsCount(), -1) << "the inner bracket's slip face stayed";
    }
    EXPECT_EQ(lib->GetShapeCount(TrelShapeTerrain), -1);
    EXPECT_EQ(lib->AddShape(TrelShapeTerrain, 2, tx, ty), -1);
}

} // namespace

TEST_F(WithLibrary, ABracketInsideAnotherOfTheProgramLeavesTheOuterModelAndTheLastEndLeavesNone)
{
    ASSERT_TRUE(lib->hasInnerSessions());
    expectBracketsInsideBracketsLeaveTheOuterModels(lib, TRELIN10_PATH);
}

// The library as a partner builds it, with its forty TrelIn_ exports and none of the program's
// own: it loads (it was refused for the missing Telvor_TrelInOpenInner), and a bracket inside
// another works on another instance of the library, with the same answers.
TEST(PartnerLibrary, LoadsAndABracketInsideAnotherLeavesTheOuterModel)
{
    msg::ScriptedMessages messages;
    QString error;
    const auto partner = TrelInLibrary::loadFrom(QStringLiteral(TRELIN10_PARTNER_PATH), &error);
    ASSERT_TRUE(partner) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_FALSE(partner->hasInnerSessions());
    void* handle = dlopen(TRELIN10_PARTNER_PATH, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_TRUE(handle);
    EXPECT_EQ(dlsym(handle, "Telvor_TrelInOpenInner"), nullptr);
    EXPECT_EQ(dlsym(handle, "Telvor_TrelInCloseInner"), nullptr);
    dlclose(handle);
    expectBracketsInsideBracketsLeaveTheOuterModels(partner, TRELIN10_PARTNER_PATH);
    EXPECT_TRUE(messages.calls().empty());
}

// Brackets nested deeper than the program ever nests them, on the partner's library: each level
// down to the eighth works on an instance of its own; below it, an instance that refuses every
// call (it builds and measures nothing), and every model above stays whole.
TEST(PartnerLibrary, BelowTheDeepestInstanceABracketRefusesAndTouchesNoModelAbove)
{
    msg::ScriptedMessages messages;
    QString error;
    const auto partner = TrelInLibrary::loadFrom(QStringLiteral(TRELIN10_PARTNER_PATH), &error);
    ASSERT_TRUE(partner) << error.toStdString();
    const double tx[2] = {0, 40}, ty[2] = {10, 10};
    std::vector<std::unique_ptr<TrelInSession>> open;
    for (int level = 0; level <= 8; ++level) {
        open.push_back(std::make_unique<TrelInSession>(*partner));
        // Level k holds a terrain and k + 1 stratum lines.
        ASSERT_EQ(partner->AddShape(TrelShapeTerrain, 2, tx, ty), 0) << "level " << level;
        for (int k = 0; k <= level; ++k) {
            const double ly[2] = {5.0 - k * 0.1, 4.0 - k * 0.1};
            ASSERT_EQ(partner->AddShape(TrelShapeStratumLine, 2, tx, ly), k) << "level " << level;
        }
    }
    {
        TrelInSession below(*partner);
        EXPECT_EQ(partner->AddShape(TrelShapeTerrain, 2, tx, ty), -1);
        EXPECT_EQ(partner->GetShapeCount(TrelShapeTerrain), -1);
        EXPECT_EQ(partner->CreatePolygon(0, 0), -1);
    }
    for (int level = 8; level >= 0; --level) {
        EXPECT_EQ(partner->GetShapeCount(TrelShapeStratumLine), level + 1) << "level " << level;
        open.pop_back();
    }
    EXPECT_EQ(partner->GetShapeCount(TrelShapeTerrain), -1);
    EXPECT_TRUE(messages.calls().empty());
}
