// The CAD import end to end: the real bridge library loaded by its path, its dialog worked
// as a user would (file dialog, layer lists, OK), the drawing read through the client's
// adapter and copied into a section, or refused with the section left as it was.
#include "links/sectionimport.h"
#include "links/trelinbridge.h"

#include "bridgedialogdriver.h"

#include "model/design.h"
#include "platform/messages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

using namespace links;

namespace {

QString fixturePath(const char* name)
{
    return QStringLiteral(TELVOR_FIXTURE_DIR "/links_import/") + QString::fromUtf8(name);
}

std::shared_ptr<TrelInLibrary> realLibrary()
{
    QString error;
    auto lib = TrelInLibrary::loadFrom(QStringLiteral(TRELIN10_PATH), &error);
    EXPECT_TRUE(lib) << error.toStdString();
    return lib;
}

// A section the user had before the import.
void fillEarlierSection(Design& d)
{
    d.ZahyouXY.at(0, 0) = {1, 2};
    d.ZahyouXY.at(0, 1) = {3, 4};
    d.ZahyouCount[0] = 2;
}

} // namespace

TEST(BridgeImportEndToEnd, ADrawingBecomesTheSectionThroughTheRealLibrary)
{
    auto lib = realLibrary();
    ASSERT_TRUE(lib);
    TrelInBridge bridge(lib);
    Design d;
    fillEarlierSection(d);
    int cleared = 0, recognised = 0;
    SectionHooks hooks;
    hooks.bridge = &bridge;
    hooks.clearResults = [&] { ++cleared; };
    hooks.recogniseStrata = [&](int16_t) {
        ++recognised;
        return std::vector<ZahyouPoint>{};
    };

    msg::ScriptedMessages messages;
    messages.queue(msg::vbOK); // the question of what the drawing replaces
    bridgetest::CadDialogDriver driver(fixturePath("section_import.dxf"),
                           {QStringLiteral("地表面"), QStringLiteral("地層"), QString(), QStringLiteral("すべり面")});
    Import_CadData(d, hooks);

    EXPECT_TRUE(driver.sawDialog);
    EXPECT_TRUE(driver.libraryMessages.isEmpty()) << driver.libraryMessages.join(u'\n').toStdString();
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(recognised, 1);
    // The ground loses the repeated point and is rounded to the millimetre.
    ASSERT_EQ(d.ZahyouCount[0], 3);
    EXPECT_EQ(d.ZahyouXY.at(0, 0), (ZahyouPoint{0, 20}));
    EXPECT_EQ(d.ZahyouXY.at(0, 1), (ZahyouPoint{10, 20}));
    EXPECT_EQ(d.ZahyouXY.at(0, 2), (ZahyouPoint{30, 32.346}));
    ASSERT_EQ(d.ZahyouCount[3], 2);
    EXPECT_EQ(d.ZahyouXY.at(3, 1), (ZahyouPoint{30, 15}));
    ASSERT_EQ(d.ZahyouCount[4], 2);
    EXPECT_EQ(d.ZahyouXY.at(4, 1), (ZahyouPoint{30, 6.5}));
    EXPECT_EQ(d.ZahyouCount[5], 0);
    ASSERT_EQ(d.ZahyouCount[1], 3);
    EXPECT_EQ(d.ZahyouXY.at(1, 1), (ZahyouPoint{15, 11}));
    EXPECT_EQ(d.SuberiKeijyou[1], 0);
    // Points from X 0 to 30 and Y 5 to 32.346, widened and rounded to the grid of 10.
    EXPECT_EQ(d.DrawRange.Xstart, 0);
    EXPECT_EQ(d.DrawRange.Xend, 40);
    EXPECT_EQ(d.DrawRange.Ystart, -10);
    EXPECT_EQ(d.DrawRange.Yend, 60);
}

TEST(BridgeImportEndToEnd, AGroundOfMoreThan400PointsLeavesTheSection)
{
    auto lib = realLibrary();
    ASSERT_TRUE(lib);
    TrelInBridge bridge(lib);
    const QString refused = QStringLiteral("CADデータ(地形)の座標点が400点を超えているため、読み込みできません。");
    struct Case {
        const char* file;
        int stored; // 0: refused
    };
    const Case cases[] = {{"ground_400.dxf", 400}, {"ground_401.dxf", 0}, {"ground_402.dxf", 0}};
    for (const Case& c : cases) {
        Design d;
        fillEarlierSection(d);
        SectionHooks hooks;
        hooks.bridge = &bridge;
        msg::ScriptedMessages messages;
        messages.queue(msg::vbOK);
        bridgetest::CadDialogDriver driver(fixturePath(c.file), {QStringLiteral("地表面")});
        Import_CadData(d, hooks);
        ASSERT_EQ(messages.calls().size(), 1u) << c.file;
        if (c.stored == 0) {
            EXPECT_EQ(messages.calls()[0].text, refused) << c.file;
            EXPECT_EQ(d.ZahyouCount[0], 2) << c.file;
            EXPECT_EQ(d.ZahyouXY.at(0, 1), (ZahyouPoint{3, 4})) << c.file;
        } else {
            EXPECT_EQ(d.ZahyouCount[0], c.stored) << c.file;
            EXPECT_EQ(d.ZahyouXY.at(0, 399), (ZahyouPoint{199.5, 10.0 + 399 % 7})) << c.file;
        }
    }
}

TEST(BridgeImportEndToEnd, ACancelledDialogReadsNothing)
{
    auto lib = realLibrary();
    ASSERT_TRUE(lib);
    TrelInBridge bridge(lib);
    Design d;
    fillEarlierSection(d);
    SectionHooks hooks;
    hooks.bridge = &bridge;
    msg::ScriptedMessages messages;
    QTimer cancel; // Cancel in every dialog that shows
    QObject::connect(&cancel, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits("trelcad::CadImportDialog"))
                QMetaObject::invokeMethod(w, "reject", Qt::QueuedConnection);
    });
    cancel.start(20);
    BridgeImport imp;
    imp.tikei.count = 7;
    EXPECT_EQ(ReadCadData(bridge, imp), 0);
    EXPECT_EQ(imp.tikei.count, 7); // the buffers of the last import stay
    Import_CadData(d, hooks);
    EXPECT_TRUE(messages.calls().empty());
    EXPECT_EQ(d.ZahyouCount[0], 2);
}
