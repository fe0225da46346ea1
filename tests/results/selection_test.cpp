// The one ticked row: click sequences on the check boxes, the highlight that follows it, the
// result-exchange file, the refused result index, the busy state and the clipboard text.
#include "resultsrig.h"

#include "results/kekkaform.h"

#include <gtest/gtest.h>

using resultstest::Rig;
using namespace results;

namespace {

struct Step {
    enum Kind { Box, Click, Button } kind;
    int col;
    int row;
    int down;
    int checkedRow;          // CheckedRow afterwards
    std::vector<int> ticked; // rows ticked afterwards
    std::vector<int> lit;    // rows highlighted afterwards
    std::vector<int> exchange; // hand-overs of this step: result number, 0 deleted
};

} // namespace

// Every sequence of clicks keeps one ticked row, the highlight on it and the exchange file
// for its result; notifications for other rows, columns or the header change nothing.
TEST(ResultListSelection, ClickSequencesKeepOneTick)
{
    Rig rig;
    rig.form.Load(rig.d, true); // rows show results 4, 0, 1, 3, 2
    const std::vector<Step> steps = {
        {Step::Box, 1, 3, 0, 3, {3}, {3}, {2}},        // another row: ticked, file for result 1
        {Step::Box, 1, 3, 0, 3, {3}, {3}, {0, 2}},     // the ticked row again: stays ticked
        {Step::Box, 1, 5, 0, 5, {5}, {5}, {3}},
        {Step::Button, 1, 2, 0, 5, {5}, {5}, {}},      // a row that is not the ticked one
        {Step::Click, 2, 4, 0, 5, {5}, {5}, {}},       // another column
        {Step::Click, 1, 0, 0, 5, {5}, {5}, {}},       // the header
        {Step::Click, 1, 9, 0, 5, {5}, {5}, {}},       // below the last row
        {Step::Button, 1, 5, 0, 5, {5}, {}, {0}},      // the ticked row's box cleared
        {Step::Click, 1, 5, 0, 5, {5}, {5}, {3}},      // clicked: ticked and lit again
        {Step::Box, 1, 1, 0, 1, {1}, {1}, {5}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        rig.exchange.clear();
        switch (s.kind) {
        case Step::Box: rig.form.ClickCheckBox(s.row); break;
        case Step::Click: rig.form.OnClick(s.col, s.row); break;
        case Step::Button: rig.form.OnButtonClicked(s.col, s.row, s.down); break;
        }
        EXPECT_EQ(rig.form.CheckedRow, s.checkedRow) << "step " << i;
        EXPECT_EQ(rig.ticked(), s.ticked) << "step " << i;
        EXPECT_EQ(rig.highlighted(), s.lit) << "step " << i;
        EXPECT_EQ(rig.exchange, s.exchange) << "step " << i;
    }
    // The highlight spans the three grids, never the check-box column.
    EXPECT_EQ(rig.form.SpreadKekka.cell(1, 1).backColor, kHighlight);
    EXPECT_EQ(rig.form.SpreadTotal.cell(2, 1).backColor, kHighlight);
    EXPECT_EQ(rig.form.SpreadBaseList.cell(1, 1).backColor, kWhite);
    EXPECT_EQ(rig.form.SpreadKekka.cell(1, 5).backColor, kWhite);
}

// A result index read back from the grid is used only when it names a result.
TEST(ResultListSelection, ResultIndexChecked)
{
    struct Case {
        const char* text;
        int expected;
    };
    for (const Case& c : {Case{"0", 0}, Case{"4", 4}, Case{"5", -1}, Case{"-1", -1}, Case{"", -1},
                          Case{"1.5", -1}, Case{"abc", -1}, Case{"32767", -1}})
        EXPECT_EQ(ReadResultIndex(QString::fromUtf8(c.text), 5), c.expected) << c.text;

    Rig rig;
    rig.form.Load(rig.d, true);
    EXPECT_EQ(rig.form.CheckedResultIndex(rig.d), 4);
    // A row whose index names no result: nothing is handed over, the caller reports it.
    rig.form.SpreadBaseList.setText(col::ResultIndex, 1, QStringLiteral("7"));
    rig.exchange.clear();
    rig.shown.clear();
    EXPECT_EQ(rig.form.CheckedResultIndex(rig.d), -1);
    EXPECT_FALSE(rig.form.SyncTrelInputXml(1, 0));
    EXPECT_TRUE(rig.exchange.empty());
    EXPECT_TRUE(rig.form.Close(rig.d));
    EXPECT_TRUE(rig.shown.empty());
    EXPECT_EQ(SelectionErrorTitle(), QStringLiteral("選択エラー"));

    // No ticked row at all.
    rig.form.SpreadBaseList.setChecked(1, false);
    EXPECT_EQ(rig.form.FindCheckedRow(), 0);
    EXPECT_EQ(rig.form.CheckedResultIndex(rig.d), -1);
}

// While busy the window cannot close and its controls are off; ready again, it closes and
// hands the ticked result to the section form.
TEST(ResultListSelection, BusyStateRefusesClose)
{
    Rig rig;
    rig.form.Load(rig.d, true);
    rig.d.AncRecordCount = 7;
    rig.shown.clear();
    rig.form.SetReadyState(0);
    EXPECT_EQ(rig.form.BusyFlag, -1);
    EXPECT_FALSE(rig.form.ControlsEnabled);
    EXPECT_TRUE(rig.form.HourglassPointer);
    EXPECT_FALSE(rig.form.Close(rig.d));
    EXPECT_EQ(rig.d.AncRecordCount, 7);
    rig.form.SetReadyState(1);
    EXPECT_EQ(rig.form.BusyFlag, 0);
    EXPECT_TRUE(rig.form.ControlsEnabled);
    EXPECT_FALSE(rig.form.HourglassPointer);
    EXPECT_TRUE(rig.form.Close(rig.d));
    EXPECT_EQ(rig.d.AncRecordCount, 0);
    EXPECT_EQ(rig.shown, (std::vector<int>{4}));
}

namespace {

QString line(const std::vector<const char*>& fields)
{
    QString s;
    for (const char* f : fields)
        s += QString::fromUtf8(f) + QChar(9);
    return s + QChar(10);
}

} // namespace

// The clipboard text of two results with every flag on: 24 fields a line, each followed by a
// tab, lines ended by a line feed alone; line feeds of the headers removed.
TEST(ResultListClipboard, TwoRowsExactText)
{
    Rig rig(2);
    rig.form.Load(rig.d, true);
    const QString expected =
        line({"No.", "指定", "段数", "水平間隔", "ｱﾝｶｰ傾角", "設計ｱﾝｶｰ力", "ｱﾝｶｰ種別", "ﾃﾝﾄﾞﾝ規格",
              "反力体規格(断面形状)", "1本当り ｱﾝｶｰ体長", "", "", "1断面当り ｱﾝｶｰ長", "", "",
              "施工延長 １０.０m当り 参考工費", "", "", "", "", "", "", "合計", ""}) +
        line({"", "", "", "", "", "", "", "", "", "ｱﾝｶｰ体長(計算値)", "", "(決定値)", "自由長", "ｱﾝｶｰ体長", "合計",
              "ｱﾝｶｰ", "", "", "反力体", "", "", "維持管理", "金額", "施工日数"}) +
        line({"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "ｱﾝｶｰ長", "金額", "施工日数", "数量",
              "金額", "施工日数", "金額", "", ""}) +
        line({"", "", "m(段)", "a(m)", "α(°)", "Td(kN/本)", "-", "-", "(mm)", "lsa(m)", "la(m)", "La(m)", "lf(m)",
              "La(m)", "L(m)", "(m)", "(千円)", "(日)", "(m)", "(千円)", "(日)", "(千円)", "(千円)", "(日)"}) +
        line({"1", "●", "3", "2.50", "35.0", "567.4", "永久アンカー", "4S15.2", "300×350", "3.71", "6.54", "7.0",
              "24.50", "21.0", "45.50", "182.00", "1", "3.5", "12.50", "2,500", "1.5", "2", "2,503", "5.0"}) +
        line({"2", "", "3", "3.00", "35.0", "567.4", "永久アンカー", "配置不可2", "", "", "", "", "", "", "", "", "",
              "", "", "", "", "", "", ""});
    EXPECT_EQ(rig.form.ClipboardText(), expected);
    EXPECT_FALSE(rig.form.ClipboardText().contains(QChar(13)));
    EXPECT_EQ(CopiedMessage(), QStringLiteral("クリップボードにコピーしました。"));

    // Construction days off: mirror columns 9 and 12 and total column 2 leave every line.
    Rig off(2);
    off.d.CostSettings.setConstructionDaysOn(0);
    off.form.Load(off.d, true);
    const QStringList lines = off.form.ClipboardText().split(QChar(10), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6);
    for (const QString& l : lines)
        EXPECT_EQ(l.count(QChar(9)), 21) << l.toStdString();
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral("\t12.50\t2,500\t2\t2,503\t")));
}

// The pattern a hand-over adopted is the row ticked whenever the results hold it: after a search
// (before, row 1) and at a later opening (before, the row ticked when the list last closed); it is
// the result shown. Results that do not hold it (another tendon) leave the tick as before.
TEST(ResultListSelection, TheAdoptedPatternIsTickedWheneverTheResultsHoldIt)
{
    struct Case {
        const char* name;
        bool afterSearch;
        bool held;
    };
    for (const Case c : {Case{"after a search", true, true}, Case{"a later opening", false, true},
                         Case{"after a search, not held", true, false}, Case{"a later opening, not held", false, false}}) {
        SCOPED_TRACE(c.name);
        Rig rig;
        const int n = rig.d.Results.KekkaCount;
        rig.d.AncRecords.assign(static_cast<size_t>(n) + 1, AncTendonResult());
        for (int k = 0; k < n; ++k)
            rig.d.AncRecords[static_cast<size_t>(k) + 1].setStandardCode(static_cast<int16_t>(k + 1));
        const int adopted = 2;
        const KekkaRecord& r = rig.d.Results.KekkaMasterList[static_cast<size_t>(adopted)];
        rig.d.Adopted.Recorded = true;
        rig.d.Adopted.Spacing = r.horizontalSpacing();
        rig.d.Adopted.Rows = r.rows();
        rig.d.Adopted.Inclination = r.inclination();
        rig.d.Adopted.Tendon = {0, 0, static_cast<int16_t>(c.held ? adopted + 1 : n + 5), 0};
        rig.form.CheckedRow = 5; // the row ticked when the list last closed
        rig.form.Load(rig.d, c.afterSearch);
        const int expectedRow = c.held ? rig.rowOf(adopted) : c.afterSearch ? 1 : 5;
        ASSERT_GT(expectedRow, 0);
        EXPECT_EQ(rig.form.CheckedRow, expectedRow);
        EXPECT_EQ(rig.ticked(), std::vector<int>{expectedRow});
        ASSERT_FALSE(rig.shown.empty());
        EXPECT_EQ(rig.shown.back(), rig.form.CheckedResultIndex(rig.d));
        if (c.held) {
            EXPECT_EQ(rig.shown.back(), adopted);
        }
    }
}
