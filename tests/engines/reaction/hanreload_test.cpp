// The engine's tables after a data screen stored an edit, the wale steel grades and the
// ground bearing table, and the start-up of the engine on a program folder.
#include "engines/reaction/hancalc.h"
#include "engines/reaction/screenfiles.h"
#include "engines/reaction/screentables.h"
#include "platform/appfolder.h"
#include "screenstandins.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace Pavek16;

namespace {

// An empty data folder falls back on the shipped tables.
class HanDataReload : public ::testing::Test {
protected:
    void SetUp() override { appfolder::setAssetsPath(QStringLiteral(TELVOR_ASSETS_DIR)); }
};
using HanStartup = HanDataReload;

// A wale of three 2.5 m spans at Td = 300 kN (passes on the second section with SS400).
HanDesignRecord waleRecord(HanCalc& calc)
{
    HanDesignRecord record;
    HanAuxRecord aux;
    calc.ResetRecords(record, aux);
    record.setWaleTd(300);
    record.setWaleSpacing(2.5f);
    record.setWaleInclination(30);
    return record;
}

int16_t waleSection(HanCalc& calc, const HanDesignRecord& record)
{
    HanAuxRecord aux;
    HanDesignRecord result;
    int16_t modified = 0;
    standins::CancellingHanScreens screens;
    const standins::Installed<HanScreens> installed(screens, setHanScreens);
    calc.CalcDodome(record, aux, modified, result);
    return result.waleSection();
}

TEST_F(HanDataReload, AStoredSteelGradeEditChangesTheNextWaleDesign)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/HanData/");
    ASSERT_TRUE(QDir().mkpath(folder));
    HanCalc calc;
    calc.SetDataFolder(folder);
    ASSERT_FALSE(calc.data().steelGrades().empty());
    EXPECT_EQ(calc.data().steelGrades().front().name, QStringLiteral("SS400"));
    const HanDesignRecord before = waleRecord(calc);
    EXPECT_EQ(before.waleAllowBending(), 210.0f);
    const int16_t sectionBefore = waleSection(calc, before);
    ASSERT_GT(sectionBefore, 0);

    // Halve SS400 on the steel allowable-stress screen and store it.
    TableScreen s = allowableStressScreen(1, screens::dataFolderReader(folder));
    int gradeTab = -1;
    for (int i = 0; i < static_cast<int>(s.tabs.size()); ++i)
        if (s.tabs[static_cast<size_t>(i)].caption == QStringLiteral("鋼材"))
            gradeTab = i;
    ASSERT_GE(gradeTab, 0);
    std::vector<QStringList> rows = tabCells(s, gradeTab);
    ASSERT_FALSE(rows.empty());
    rows[0][1] = QStringLiteral("105.0");
    rows[0][2] = QStringLiteral("60.0");
    setTabCells(s, gradeTab, rows);
    ASSERT_TRUE(screens::storeTableScreen(calc, s, folder));

    // The engine reads the edit at once; a second engine on the folder sees it as well.
    EXPECT_EQ(calc.data().steelGrades().front().bending, 105.0);
    HanDesignRecord after = waleRecord(calc);
    EXPECT_EQ(after.waleAllowBending(), 105.0f);
    EXPECT_GT(waleSection(calc, after), sectionBefore);
    HanCalc other;
    other.SetDataFolder(folder);
    EXPECT_EQ(other.data().steelGrades().front().shear, 60.0);
    // A record without its own values takes them from the table.
    after.setWaleAllowBending(0);
    after.setWaleAllowShear(0);
    EXPECT_GT(waleSection(calc, after), sectionBefore);
}

TEST_F(HanDataReload, AStoredConcreteEditChangesTheTablesTheEngineWorksWith)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    HanCalc calc;
    calc.SetDataFolder(folder);
    const double before = calc.data().concreteFor(24).compression;
    TableScreen s = allowableStressScreen(0, screens::dataFolderReader(folder));
    std::vector<QStringList> rows = tabCells(s, 0);
    for (QStringList& r : rows)
        if (r[0].toDouble() == 24)
            r[1] = QStringLiteral("4.00");
    setTabCells(s, 0, rows);
    ASSERT_TRUE(screens::storeTableScreen(calc, s, folder));
    EXPECT_EQ(before, 8.0);
    EXPECT_EQ(calc.data().concreteFor(24).compression, 4.0);
}

TEST(HanDataTables, GroundBearingAndSteelGradesShipWithTheirSources)
{
    HanCalc calc;
    calc.SetDataFolder(QStringLiteral(TELVOR_ASSETS_DIR "/HanData/Default/"));
    int16_t ready = 5;
    calc.Init(ready);
    EXPECT_EQ(ready, 0) << calc.data().missing().join(QLatin1Char(',')).toStdString();
    ASSERT_GE(calc.data().groundBearings().size(), 5u);
    EXPECT_EQ(calc.data().groundBearings().front().longTerm, 1000.0);
    ASSERT_EQ(calc.data().steelGrades().size(), 2u);
    EXPECT_EQ(calc.data().steelGrades()[1].name, QStringLiteral("SM490"));
    EXPECT_EQ(calc.data().steelGrades()[1].shear, 157.0);
}

TEST_F(HanStartup, TheEngineWorksOnTheDataFolderOfTheProgramFolder)
{
    QTemporaryDir dir;
    int16_t ready = 5;
    const auto calc = std::make_shared<HanCalc>();
    calc->SetAppPath(dir.path() + QStringLiteral("/"));
    calc->SetDataFolder(dir.path() + QStringLiteral("/HanData/"));
    calc->Init(ready);
    EXPECT_EQ(calc->dataFolder(), dir.path() + QStringLiteral("/HanData/"));
    EXPECT_EQ(ready, 0); // the shipped copies stand in for the missing files
    EXPECT_EQ(calc->ancDB(), nullptr);
}

} // namespace
