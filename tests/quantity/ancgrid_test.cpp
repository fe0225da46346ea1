// The anchor-type grid without its window: what may be typed where, the formula columns, the
// Delete key and the joined header cells.
#include "quantity/ancgrid.h"

#include "platform/vbnum.h"

#include <gtest/gtest.h>

#include <array>

using namespace quantity;

TEST(AncGrid, TypedInputFollowsKindsLimitsAndLocks)
{
    struct Case {
        int col;
        const char* text;
        bool taken;
        const char* shown;
    };
    const Case cases[] = {
        {ColHonsuu, "999", true, "999"},   {ColHonsuu, "1000", false, ""},    {ColHonsuu, "-1", false, ""},
        {ColHonsuu, "abc", false, ""},     {ColPlate, "9.9", true, "9.9"},     {ColPlate, "10", false, ""},
        {ColSoil1, "999.9", true, "999.9"}, {ColSoil5, "1000", false, ""},     {ColSoil1, "1.25", true, "1.3"},
        {ColTotalLength, "5", false, ""},  {ColFreeLength, "5", false, ""},   {ColGrout, "0.1", false, ""},
        {ColAncLength, "5", false, "0.0"}, {ColDrillLength, "5", false, "0.0"}, {ColName, "Ａ", true, "Ａ"},
        {ColBikou, "", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + " " + c.text);
        AncGrid g;
        EXPECT_EQ(g.typeText(c.col, 1, QString::fromUtf8(c.text)), c.taken);
        EXPECT_EQ(g.text(c.col, 1), QString::fromUtf8(c.shown));
    }
    AncGrid g;
    EXPECT_TRUE(g.typeText(ColName, 1, QString(40, QChar(0x3042))));
    EXPECT_EQ(g.text(ColName, 1).size(), 30);
    EXPECT_TRUE(g.typeText(ColBikou, 1, QString(70, QLatin1Char('x'))));
    EXPECT_EQ(g.text(ColBikou, 1).size(), 60);
    EXPECT_FALSE(g.typeText(ColName, 2, QStringLiteral("x"))); // outside the grid
}

TEST(AncGrid, FormulaColumnsAddTheirSources)
{
    AncGrid g;
    g.setText(ColPlate, 1, QStringLiteral("0.3"));
    for (int c = ColSoil1; c <= ColSoil5; ++c)
        g.setText(c, 1, QString::number(c - ColSoil1 + 1)); // 1 + 2 + 3 + 4 + 5
    EXPECT_EQ(g.text(ColDrillLength, 1), QStringLiteral("15.0"));
    EXPECT_EQ(g.text(ColAncLength, 1), QStringLiteral("15.3"));
    g.setText(ColSoil1 + 2, 1, QString()); // an empty source counts 0
    EXPECT_EQ(g.text(ColDrillLength, 1), QStringLiteral("12.0"));
    EXPECT_EQ(g.text(ColAncLength, 1), QStringLiteral("12.3"));
    g.setText(ColAncLength, 1, QStringLiteral("99")); // a formula cell ignores writes
    EXPECT_EQ(g.text(ColAncLength, 1), QStringLiteral("12.3"));
}

// The sums add the cells as they show: lengths typed with more decimals than the column shows
// still give a 削孔長 that the shown class cells add up to, and an アンカー長 of 削孔長 and the
// shown thickness.
TEST(AncGrid, FormulaColumnsAddTheirSourcesAsShown)
{
    struct Case {
        const char* what;
        const char* plate;
        std::array<const char*, 5> classes;
        const char* drill;
        const char* anchor;
    };
    const Case cases[] = {
        // 1.25 and 1.25 show 1.3 each: 2.6, not the 2.5 of the stored values.
        {"halves", "0.25", {"1.25", "1.25", "", "", ""}, "2.6", "2.9"},
        // The sample's three classes as an older file holds them: 4.9 + 7.6 + 0.6 = 13.1 as
        // shown, not the 13.2 of 4.939 + 7.643 + 0.618.
        {"three classes", "0.3", {"", "4.939", "", "7.643", "0.618"}, "13.1", "13.4"},
        {"tenths", "0.5", {"3.2", "", "", "4.5", ""}, "7.7", "8.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AncGrid g;
        g.setText(ColPlate, 1, QString::fromUtf8(c.plate));
        double shown = 0;
        for (int k = 0; k < 5; ++k) {
            g.setText(ColSoil1 + k, 1, QString::fromUtf8(c.classes[static_cast<size_t>(k)]));
            shown += g.text(ColSoil1 + k, 1).isEmpty() ? 0.0 : vb::Val(g.text(ColSoil1 + k, 1));
        }
        EXPECT_EQ(g.text(ColDrillLength, 1), QString::fromUtf8(c.drill));
        EXPECT_EQ(vb::Format(shown, QStringLiteral("0.0")), g.text(ColDrillLength, 1));
        EXPECT_EQ(g.text(ColAncLength, 1), QString::fromUtf8(c.anchor));
    }
}

TEST(AncGrid, DeleteKeyKeepsLockedCells)
{
    AncGrid g;
    g.setRowCount(3);
    for (int r = 1; r <= 3; ++r) {
        g.setText(ColName, r, QStringLiteral("n"));
        g.setText(ColHonsuu, r, QStringLiteral("2"));
        g.setText(ColTotalLength, r, QStringLiteral("9.9"));
        g.setText(ColPlate, r, QStringLiteral("0.3"));
    }
    g.setActiveCell(ColName, 1);
    g.deleteKey(); // the active cell alone
    EXPECT_EQ(g.text(ColName, 1), QString());
    EXPECT_EQ(g.text(ColHonsuu, 1), QStringLiteral("2"));

    g.setSelection({1, 2, 6, 3}); // a block over rows 2 and 3, columns 1 to 6
    g.deleteKey();
    for (int r = 2; r <= 3; ++r) {
        EXPECT_EQ(g.text(ColName, r), QString());
        EXPECT_EQ(g.text(ColHonsuu, r), QString());
        EXPECT_EQ(g.text(ColPlate, r), QString());
        EXPECT_EQ(g.text(ColTotalLength, r), QStringLiteral("9.9")); // locked
    }
    EXPECT_EQ(g.text(ColHonsuu, 1), QStringLiteral("2")); // outside the block
}

TEST(AncGrid, RowsNeverFewerThanOne)
{
    AncGrid g;
    g.setRowCount(5);
    g.setActiveCell(3, 5);
    g.setRowCount(0);
    EXPECT_EQ(g.rowCount(), 1);
    EXPECT_EQ(g.activeRow(), 1);
}

TEST(AncGrid, HeaderCellsJoinAsDesigned)
{
    const std::vector<AncHeaderCell>& cells = ancHeaderCells();
    int groups = 0;
    for (const AncHeaderCell& h : cells) {
        if (h.col == 3 && h.row == 1) {
            EXPECT_EQ(h.colSpan, 10);
            EXPECT_EQ(h.text, QStringLiteral("アンカー1本当たり数量　(m/本)"));
            ++groups;
        }
        if (h.col == 8 && h.row == 2) {
            EXPECT_EQ(h.colSpan, 5);
            EXPECT_EQ(h.text, QStringLiteral("削孔土質 (m)"));
            ++groups;
        }
        if (h.row == 1 && (h.col <= 2 || h.col >= 13)) {
            EXPECT_EQ(h.rowSpan, 3) << h.col;
        }
        if (h.row == 2 && h.col >= 3 && h.col <= 7) {
            EXPECT_EQ(h.rowSpan, 2) << h.col;
        }
    }
    EXPECT_EQ(groups, 2);
    // Every data column has exactly one header text over it in each header row.
    for (int row = 1; row <= 3; ++row)
        for (int col = 0; col <= kAncColumns; ++col) {
            int covered = 0;
            for (const AncHeaderCell& h : cells)
                if (row >= h.row && row < h.row + h.rowSpan && col >= h.col && col < h.col + h.colSpan)
                    ++covered;
            EXPECT_EQ(covered, 1) << row << "/" << col;
        }
}
