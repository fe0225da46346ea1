// The section screen's sequences without a window: its caption, the keep/restore of the design
// records when it closes, and the data-save button saving the snapshot state.
#include "model/design.h"
#include "section/sectionshell.h"

#include <testsupport.h>

#include <gtest/gtest.h>

using namespace section;

TEST(SectionShell, CaptionNamesTheProjectFile)
{
    EXPECT_EQ(SectionCaption(QString()), QStringLiteral("自動計算の地形条件"));
    EXPECT_EQ(SectionCaption(QStringLiteral("C:\\work\\slope.tw16")), QStringLiteral("自動計算の地形条件 - [slope.tw16]"));
    EXPECT_EQ(SectionCaption(QStringLiteral("/home/a/b.tw16")), QStringLiteral("自動計算の地形条件 - [b.tw16]"));
}

TEST(SectionShell, ClosingWithoutAdoptionRestoresBothRecords)
{
    Design d;
    d.AncDataBackup.setFixedDrillDiameter(90);
    d.HanDataBackup.setCalcCount(2);
    d.AncInput.setFixedDrillDiameter(135); // left by a calculation run
    d.HanInput.setCalcCount(9);
    // The body the single design handed over before; a range's report filled another since.
    d.SlopeBodyAnchorBackup = {BodyAnchor::Road::SingleDesign, {1, 10, 1, 1}, 15.0f, 115, 0};
    d.SlopeBodyAnchor = {BodyAnchor::Road::Range, {1, 8, 2, 7}, 35.0f, 135, 1};
    std::array<int16_t, 2> flags{0, 0};
    int taskbar = 0;
    SectionShell shell;
    shell.SaiyouFlag = &flags;
    shell.ShowTaskbar = [&] { ++taskbar; };
    d.DesignModified = -1;
    CloseSectionData(d, shell);
    EXPECT_EQ(taskbar, 1);
    EXPECT_EQ(d.AutoCalcModified, -1);
    EXPECT_EQ(d.DesignModified, 0);
    EXPECT_EQ(d.AncInput.fixedDrillDiameter(), 90);
    EXPECT_EQ(d.HanInput.calcCount(), 2);
    EXPECT_EQ(d.AncDataBackup.fixedDrillDiameter(), 90);
    // The body goes back with the anchor it was designed under.
    EXPECT_EQ(d.SlopeBodyAnchor, d.SlopeBodyAnchorBackup);
    EXPECT_EQ(d.SlopeBodyAnchor.Inclination, 15.0f);
}

TEST(SectionShell, ClosingAfterAFreshOpeningKeepsTheRecordsAndCopiesTheDrillingValues)
{
    Design d;
    d.AncInput.setFixedDrillDiameter(135);
    d.HanInput.setCalcCount(9);
    d.SlopeBodyAnchor = {BodyAnchor::Road::Range, {1, 8, 2, 7}, 35.0f, 135, 1};
    d.SakukoukeiType = 1;
    d.SakukoukeiValue = 115;
    std::array<int16_t, 2> flags{-1, -1};
    SectionShell shell;
    shell.SaiyouFlag = &flags;
    CloseSectionData(d, shell);
    EXPECT_EQ(flags, (std::array<int16_t, 2>{0, 0}));
    EXPECT_EQ(d.AncInput.drillOption(), 1);
    EXPECT_EQ(d.AncInput.fixedDrillDiameter(), 115);
    EXPECT_EQ(d.HanInput.calcCount(), 9);
    EXPECT_EQ(d.AncDataBackup.fixedDrillDiameter(), 115); // snapshots taken again
    EXPECT_EQ(d.HanDataBackup.calcCount(), 9);
    EXPECT_EQ(d.SlopeBodyAnchor.Inclination, 35.0f); // the adopted body keeps its anchor
    EXPECT_EQ(d.SlopeBodyAnchorBackup, d.SlopeBodyAnchor);
}

TEST(SectionShell, DataSaveWritesTheSnapshotState)
{
    Design d;
    d.AncDataBackup.setFixedDrillDiameter(90);
    d.AncInput.setFixedDrillDiameter(135);
    d.SlopeBodyAnchorBackup = {BodyAnchor::Road::SingleDesign, {1, 10, 1, 1}, 15.0f, 115, 0};
    d.SlopeBodyAnchor = {BodyAnchor::Road::Range, {1, 8, 2, 7}, 35.0f, 135, 1};
    int16_t savedDiameter = 0;
    float savedInclination = 0;
    SectionShell shell;
    shell.Save = [&] {
        savedDiameter = d.AncInput.fixedDrillDiameter();
        savedInclination = d.SlopeBodyAnchor.Inclination;
    };
    SaveSectionData(d, shell);
    EXPECT_EQ(savedDiameter, 90);
    EXPECT_EQ(savedInclination, 15.0f);
    EXPECT_EQ(d.AncDataBackup.fixedDrillDiameter(), 90);
}
