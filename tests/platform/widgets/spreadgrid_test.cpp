#include "platform/widgets/spreadgrid.h"

#include "platform/messages.h"
#include "keyboard.h"
#include "widgettest_support.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace spread;

namespace {

// A grid of cols x rows with every cell filled "c,r".
void fill(SpreadGrid& g, int cols, int rows)
{
    g.setMaxCols(cols);
    g.setMaxRows(rows);
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            g.setText(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
}

QLineEdit* openEditor(SpreadGrid& g)
{
    return g.viewport()->findChild<QLineEdit*>();
}

} // namespace

TEST(SpreadGrid, TypingStartsAFreshTextThatReplacesTheCell)
{
    SpreadGrid g;
    fill(g, 3, 3);
    Recorder<int, int> changed(&g, &SpreadGrid::changed);
    ASSERT_TRUE(giveFocus(g));
    g.setActiveCell(2, 2);
    keyClick(&g, Qt::Key_N, Qt::NoModifier, QStringLiteral("n"));
    QLineEdit* editor = openEditor(g);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("n"));
    keyClicks(editor, QStringLiteral("ew"));
    keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the editor hands its text over queued
    EXPECT_EQ(g.text(2, 2), QStringLiteral("new"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.calls[0], std::make_tuple(2, 2));
}

TEST(SpreadGrid, F2EditsTheOldText)
{
    SpreadGrid g;
    fill(g, 2, 2);
    ASSERT_TRUE(giveFocus(g));
    g.setActiveCell(1, 2);
    keyClick(&g, Qt::Key_F2);
    QLineEdit* editor = openEditor(g);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("1,2"));
}

TEST(SpreadGrid, LockedAndStaticCellsAreNotEdited)
{
    SpreadGrid g;
    fill(g, 3, 1);
    g.setLock(1, 1, true);
    g.setCellType(2, 1, TypeStaticText);
    g.setText(2, 1, QStringLiteral("static"));
    ASSERT_TRUE(giveFocus(g));
    for (int c : {1, 2}) {
        g.setActiveCell(c, 1);
        keyClick(&g, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        EXPECT_EQ(openEditor(g), nullptr) << c;
    }
    EXPECT_EQ(g.text(1, 1), QStringLiteral("1,1"));
    EXPECT_EQ(g.text(2, 1), QStringLiteral("static"));
    // The program still writes locked cells.
    g.setText(1, 1, QStringLiteral("by program"));
    EXPECT_EQ(g.text(1, 1), QStringLiteral("by program"));
}

TEST(SpreadGrid, DeleteOnABlockKeepsLockedAndStaticCells)
{
    SpreadGrid g;
    fill(g, 4, 4);
    g.setLock(2, 2, true);
    g.setCellType(3, 3, TypeStaticText);
    g.setText(3, 3, QStringLiteral("s"));
    ASSERT_TRUE(giveFocus(g));
    g.setSelection(1, 1, 3, 3);
    Recorder<int, int> changed(&g, &SpreadGrid::changed);
    keyClick(&g, Qt::Key_Delete);
    for (int r = 1; r <= 4; ++r) {
        for (int c = 1; c <= 4; ++c) {
            const bool inBlock = c <= 3 && r <= 3;
            QString expected = inBlock ? QString() : QStringLiteral("%1,%2").arg(c).arg(r);
            if (c == 2 && r == 2)
                expected = QStringLiteral("2,2");
            if (c == 3 && r == 3)
                expected = QStringLiteral("s");
            EXPECT_EQ(g.text(c, r), expected) << c << "," << r;
        }
    }
    EXPECT_EQ(changed.count(), 7);
}

TEST(SpreadGrid, DeleteKeyOnASingleCell)
{
    SpreadGrid g;
    fill(g, 3, 1);
    g.setLock(1, 1, true);
    g.setCellType(2, 1, TypeStaticText);
    g.setText(2, 1, QStringLiteral("s"));
    g.setDeleteKeyClears(false); // the test calls the handling itself
    ASSERT_TRUE(giveFocus(g));

    struct Case {
        int col;
        int key;
        int16_t result;
        QString after;
    };
    const Case cases[] = {
        {1, 46, -1, QStringLiteral("1,1")}, // locked
        {2, 46, -1, QStringLiteral("s")},   // static text
        {3, 13, 0, QStringLiteral("3,1")},  // another key
        {3, 46, -1, QString()},
    };
    for (const Case& c : cases) {
        g.setActiveCell(c.col, 1);
        EXPECT_EQ(g.deleteKey(c.key), c.result) << c.col << " " << c.key;
        EXPECT_EQ(g.text(c.col, 1), c.after) << c.col << " " << c.key;
    }
}

TEST(SpreadGrid, DeleteWhileTextIsSelectedInTheEditorClearsNothing)
{
    SpreadGrid g;
    fill(g, 1, 1);
    ASSERT_TRUE(giveFocus(g));
    g.setActiveCell(1, 1);
    keyClick(&g, Qt::Key_F2);
    QLineEdit* editor = openEditor(g);
    ASSERT_NE(editor, nullptr);
    editor->setSelection(0, 1);
    EXPECT_EQ(g.deleteKey(46), -1);
    EXPECT_EQ(g.text(1, 1), QStringLiteral("1,1"));
    EXPECT_EQ(editor->text(), QStringLiteral("1,1"));

    // Without a selection the whole cell is emptied.
    editor->deselect();
    keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(g.text(1, 1), QString());
    EXPECT_EQ(editor->text(), QString());
}

TEST(SpreadGrid, CopyAndPasteRoundTripThroughTheClipboard)
{
    SpreadGrid g;
    g.setMaxCols(3);
    g.setMaxRows(4);
    g.setCellType(2, -1, TypeNumber);
    g.setNumberFormat(2, -1, NumberFormat{1, -1e6, 1e6, true, {}});
    g.setText(1, 1, QStringLiteral("杭"));
    g.setText(2, 1, QStringLiteral("1234.5"));
    g.setText(1, 2, QString());
    g.setText(2, 2, QStringLiteral("-2"));
    ASSERT_TRUE(giveFocus(g));
    g.setSelection(1, 1, 2, 2);
    keyClick(&g, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("杭\t1,234.5\r\n\t-2.0\r\n"));

    g.setSelection(1, 3, 1, 3);
    keyClick(&g, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g.text(1, 3), QStringLiteral("杭"));
    EXPECT_EQ(g.value(2, 3), QStringLiteral("1234.5"));
    EXPECT_EQ(g.text(2, 3), QStringLiteral("1,234.5"));
    EXPECT_EQ(g.text(1, 4), QString());
    EXPECT_EQ(g.value(2, 4), QStringLiteral("-2"));
}

TEST(SpreadGrid, PasteSkipsLockedCellsBadNumbersAndCellsBeyondTheGrid)
{
    SpreadGrid g;
    fill(g, 3, 2);
    g.setLock(2, 1, true);
    g.setCellType(3, -1, TypeNumber);
    g.setNumberRange(3, -1, 0, 100);
    g.setText(3, 1, QStringLiteral("1"));
    g.setText(3, 2, QStringLiteral("2"));
    g.setActiveCell(1, 1);
    g.setHeaderText(3, 1, QStringLiteral("距離 X(m)"));
    Recorder<int, int, QString> refused(&g, &SpreadGrid::refused);
    msg::ScriptedMessages messages;
    // Rows by LF, a fourth column and a third row that the grid does not have.
    const int n = g.pasteText(QStringLiteral("a\tb\tabc\tx\nc\td\t150\ny\n"));
    EXPECT_EQ(n, 3);
    // One message after the paste: the row past the grid's last row, the first cell refused, and
    // how many more.
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, QStringLiteral("貼り付けた3行のうち、表の最後の行（2行目）より後になる1行は貼り付けませんでした。\n"
                                                       "距離 X(m)の1行目「abc」は数値ではありません。\n"
                                                       "（ほかに1個のセルも貼り付けませんでした。）"));
    // Each number cell that did not take its text says which cell and why; the others are taken.
    ASSERT_EQ(refused.count(), 2);
    EXPECT_EQ(refused.calls[0], std::make_tuple(3, 1, QStringLiteral("距離 X(m)の1行目「abc」は数値ではありません。")));
    EXPECT_EQ(refused.calls[1],
              std::make_tuple(3, 2, QStringLiteral("距離 X(m)の2行目「150」は0.00～100.00の範囲で入力して下さい。")));
    EXPECT_EQ(g.text(1, 1), QStringLiteral("a"));
    EXPECT_EQ(g.text(2, 1), QStringLiteral("2,1")); // locked
    EXPECT_EQ(g.value(3, 1), QStringLiteral("1"));  // not a number
    EXPECT_EQ(g.text(1, 2), QStringLiteral("c"));
    EXPECT_EQ(g.text(2, 2), QStringLiteral("d"));
    EXPECT_EQ(g.value(3, 2), QStringLiteral("2"));  // beyond the range
    EXPECT_EQ(g.maxRows(), 2);
}

TEST(SpreadGrid, NumberCellsFormatPerCell)
{
    SpreadGrid g;
    g.setMaxCols(3);
    g.setMaxRows(2);
    g.setCellType(-1, -1, TypeNumber);
    g.setDecimals(1, -1, 2);
    g.setNumberFormat(2, 1, NumberFormat{0, 0, 1e9, true, {}});
    g.setNumberFormat(3, 1, NumberFormat{0, 0, 1e9, false, QStringLiteral("0.000")});
    g.setText(1, 1, QStringLiteral("3.14159"));
    g.setText(2, 1, QStringLiteral("1234567"));
    g.setText(3, 1, QStringLiteral("2.5"));
    g.setText(1, 2, QStringLiteral("not a number"));
    EXPECT_EQ(g.text(1, 1), QStringLiteral("3.14"));
    EXPECT_EQ(g.value(1, 1), QStringLiteral("3.14159"));
    EXPECT_EQ(g.text(2, 1), QStringLiteral("1,234,567"));
    EXPECT_EQ(g.text(3, 1), QStringLiteral("2.500"));
    EXPECT_EQ(g.text(1, 2), QString());
    EXPECT_EQ(g.hAlign(1, 1), HAlignRight);
}

TEST(SpreadGrid, TypedNumberOutsideTheRangeLeavesTheCell)
{
    SpreadGrid g;
    g.setMaxCols(1);
    g.setMaxRows(1);
    g.setCellType(1, 1, TypeNumber);
    g.setNumberFormat(1, 1, NumberFormat{1, 0, 99999.9, false, {}});
    g.setText(1, 1, QStringLiteral("12"));
    ASSERT_TRUE(giveFocus(g));
    g.setActiveCell(1, 1);
    keyClick(&g, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
    QLineEdit* editor = openEditor(g);
    ASSERT_NE(editor, nullptr);
    Recorder<int, int, QString> refused(&g, &SpreadGrid::refused);
    msg::ScriptedMessages messages;
    keyClicks(editor, QStringLiteral("00000.55"));
    EXPECT_EQ(editor->text(), QStringLiteral("100000.5")); // one decimal
    // The key left out is not dropped without a word.
    EXPECT_EQ(editor->toolTip(), QStringLiteral("数値（半角の数字と小数点）を入力して下さい。"));
    keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(g.text(1, 1), QStringLiteral("12.0"));
    ASSERT_EQ(refused.count(), 1);
    EXPECT_TRUE(std::get<2>(refused.calls[0]).endsWith(QStringLiteral("1行目「100000.5」は0.0～99999.9の範囲で入力して下さい。")))
        << std::get<2>(refused.calls[0]).toStdString();
    // The grid says it, once the editor has gone.
    QApplication::processEvents();
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, std::get<2>(refused.calls[0]));
}

// Letters (and a sign the cell does not take) typed on a number cell are not dropped: they go
// into the editor, which turns red and says what the cell takes; when the editing ends the cell
// refuses the text as a number box does, naming the grid's sheet, the column and the row, and
// keeps its value. Digits typed after a letter are no number either.
TEST(SpreadGrid, LettersTypedOnANumberCellAreToldNamingTheCell)
{
    struct Case {
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"1a", "地表面の距離 X(m)の2行目「1a」は数値ではありません。"},
        {"x5", "地表面の距離 X(m)の2行目「x5」は数値ではありません。"},
        {"-3", "地表面の距離 X(m)の2行目「-3」は0.0～99999.9の範囲で入力して下さい。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SpreadGrid g;
        g.setAccessibleName(QStringLiteral("地表面"));
        g.setMaxCols(1);
        g.setMaxRows(2);
        g.setHeaderText(1, 1, QStringLiteral("距離 X(m)"));
        g.setCellType(1, -1, TypeNumber);
        g.setNumberFormat(1, -1, NumberFormat{1, 0, 99999.9, false, {}});
        g.setText(1, 2, QStringLiteral("12"));
        ASSERT_TRUE(giveFocus(g));
        g.setActiveCell(1, 2);
        const QString typed = QString::fromUtf8(c.typed);
        keyClick(&g, keyOfChar(typed.at(0)), Qt::NoModifier, typed.left(1));
        QLineEdit* editor = openEditor(g);
        ASSERT_NE(editor, nullptr);
        keyClicks(editor, typed.mid(1));
        EXPECT_EQ(editor->text(), typed); // nothing dropped
        EXPECT_EQ(editor->toolTip(), QStringLiteral("数値（半角の数字と小数点）を入力して下さい。"));
        EXPECT_EQ(editor->palette().color(QPalette::Base), QColor(255, 200, 200));
        msg::ScriptedMessages messages;
        keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_EQ(messages.calls()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(messages.calls()[0].title, QStringLiteral("入力条件エラー"));
        EXPECT_EQ(g.text(1, 2), QStringLiteral("12.0"));
        EXPECT_EQ(g.activeRow(), 2); // kept active, to be typed again
    }
}

// A letter typed on a number cell is refused; Enter then leaves the old value instead of
// erasing it. Typing a valid number still replaces it, and F2 with an erased text empties it.
TEST(SpreadGrid, NothingValidTypedOnANumberCellKeepsItsValue)
{
    struct Case {
        bool f2;        // edit the old text instead of typing over it
        const char* typed;
        const char* after;
    };
    const Case cases[] = {
        {false, "x", "12.0"},
        {false, "a-", "12.0"},
        {false, "7", "7.0"},
        {true, "", ""}, // F2, the old text erased: the cell is emptied on purpose
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SpreadGrid g;
        g.setMaxCols(1);
        g.setMaxRows(1);
        g.setCellType(1, 1, TypeNumber);
        g.setNumberFormat(1, 1, NumberFormat{1, 0, 99999.9, false, {}});
        g.setText(1, 1, QStringLiteral("12"));
        ASSERT_TRUE(giveFocus(g));
        g.setActiveCell(1, 1);
        const QString typed = QString::fromLatin1(c.typed);
        if (c.f2) {
            keyClick(&g, Qt::Key_F2);
        } else {
            keyClick(&g, keyOfChar(typed.at(0)), Qt::NoModifier, typed.left(1));
        }
        QLineEdit* editor = openEditor(g);
        ASSERT_NE(editor, nullptr);
        if (c.f2) {
            editor->selectAll();
            keyClick(editor, Qt::Key_Backspace);
        } else {
            keyClicks(editor, typed.mid(1));
        }
        keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(g.text(1, 1), QString::fromLatin1(c.after));
    }
}

TEST(SpreadGrid, ClearTextKeepsTheFormatting)
{
    SpreadGrid g;
    fill(g, 2, 2);
    g.setCellType(1, -1, TypeNumber);
    g.setText(1, 1, QStringLiteral("5"));
    g.setLock(2, 2, true);
    g.clearText(-1, -1);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c)
            EXPECT_EQ(g.text(c, r), QString());
    EXPECT_EQ(g.cellType(1, 2), TypeNumber);
    EXPECT_TRUE(g.isLocked(2, 2));
}

TEST(SpreadGrid, ColumnSettingsReachRowsAddedLater)
{
    SpreadGrid g;
    g.setMaxCols(2);
    g.setMaxRows(1);
    g.setCellType(2, -1, TypeNumber);
    g.setLock(1, -1, true);
    g.setBackColor(1, -1, 0xE1FFE1);
    g.setMaxRows(5);
    EXPECT_EQ(g.cellType(2, 5), TypeNumber);
    EXPECT_TRUE(g.isLocked(1, 5));
    EXPECT_EQ(g.backColor(1, 5), 0xE1FFE1);
    EXPECT_FALSE(g.isLocked(2, 5));
}

TEST(SpreadGrid, FormulasAddCellsOfTheRow)
{
    SpreadGrid g;
    g.setMaxCols(4);
    g.setMaxRows(2);
    g.setCellType(-1, -1, TypeNumber);
    g.setDecimals(-1, -1, 1);
    g.setFormula(3, -1, QStringLiteral("A#+B#"));
    g.setFormula(4, -1, QStringLiteral("C#-A1+0.5"));
    g.setLock(3, -1, true);
    g.setText(1, 1, QStringLiteral("1.5"));
    g.setText(2, 1, QStringLiteral("2"));
    g.setText(1, 2, QStringLiteral("10"));
    EXPECT_EQ(g.text(3, 1), QStringLiteral("3.5"));
    EXPECT_EQ(g.text(4, 1), QStringLiteral("2.5"));
    EXPECT_EQ(g.text(3, 2), QStringLiteral("10.0"));
    EXPECT_EQ(g.text(4, 2), QStringLiteral("9.0"));
}

TEST(SpreadGrid, SortMovesWholeRowsEmptiesLast)
{
    SpreadGrid g;
    g.setMaxCols(2);
    g.setMaxRows(5);
    g.setCellType(1, -1, TypeNumber);
    const char* nums[] = {"3", "", "1", "3", "2"};
    for (int r = 1; r <= 5; ++r) {
        g.setText(1, r, QString::fromLatin1(nums[r - 1]));
        g.setText(2, r, QStringLiteral("row%1").arg(r));
    }
    g.setForeColor(2, 3, 0x0000FF);
    g.sortRows(1, 1, 2, 5, {{1, true}});
    const char* ascending[] = {"row3", "row5", "row1", "row4", "row2"};
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(g.text(2, r), QString::fromLatin1(ascending[r - 1])) << r;
    EXPECT_EQ(g.foreColor(2, 1), 0x0000FF); // the colour moved with its row

    g.sortRows(1, 1, 2, 5, {{1, false}, {2, true}});
    const char* descending[] = {"row1", "row4", "row5", "row3", "row2"};
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(g.text(2, r), QString::fromLatin1(descending[r - 1])) << r;
}

TEST(SpreadGrid, CheckBoxClickToggles)
{
    SpreadGrid g;
    g.setMaxCols(2);
    g.setMaxRows(2);
    g.setCellType(1, -1, TypeCheckBox);
    g.setText(1, 2, QStringLiteral("True"));
    EXPECT_EQ(g.text(1, 2), QStringLiteral("1"));
    ASSERT_TRUE(giveFocus(g));
    std::vector<QString> events;
    QObject::connect(&g, &SpreadGrid::clicked, [&](int c, int r) { events.push_back(QStringLiteral("click %1,%2").arg(c).arg(r)); });
    QObject::connect(&g, &SpreadGrid::buttonClicked, [&](int c, int r, int down) {
        events.push_back(QStringLiteral("button %1,%2,%3").arg(c).arg(r).arg(down));
    });
    const QPoint p = g.visualRect(g.model()->index(0, 0)).center();
    QMouseEvent press(QEvent::MouseButtonPress, p, g.viewport()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, p, g.viewport()->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &release);
    EXPECT_EQ(g.text(1, 1), QStringLiteral("1"));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], QStringLiteral("click 1,1"));
    EXPECT_EQ(events[1], QStringLiteral("button 1,1,1"));

    g.setLock(1, 2, true);
    g.setActiveCell(1, 2);
    keyClick(&g, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_EQ(g.text(1, 2), QStringLiteral("1")); // locked check boxes keep their state
    g.setActiveCell(1, 1);
    keyClick(&g, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_EQ(g.text(1, 1), QStringLiteral("0"));
}

TEST(SpreadGrid, LeaveCellReportsOldAndNewCell)
{
    SpreadGrid g;
    fill(g, 3, 3);
    Recorder<int, int, int, int> leave(&g, &SpreadGrid::leaveCell);
    g.setActiveCell(1, 1);
    g.setActiveCell(3, 2);
    ASSERT_EQ(leave.count(), 1);
    EXPECT_EQ(leave.calls[0], std::make_tuple(1, 1, 3, 2));
}

TEST(SpreadGrid, HeadersAndCaptions)
{
    SpreadGrid g;
    g.setMaxCols(3);
    g.setMaxRows(2);
    EXPECT_EQ(g.text(2, 0), QStringLiteral("B"));
    EXPECT_EQ(g.text(0, 2), QStringLiteral("2"));
    g.setColHeaderRows(3);
    g.setHeaderText(1, 1, QStringLiteral("全長\n(m)"));
    g.setHeaderSpan(1, 1, 1, 3);
    g.setText(2, 0, QStringLiteral("自由長"));
    g.setText(0, 1, QStringLiteral("統合後"));
    g.setText(0, 0, QStringLiteral("No"));
    EXPECT_EQ(g.headerText(1, 1), QStringLiteral("全長\n(m)"));
    EXPECT_EQ(g.headerText(2, 3), QStringLiteral("自由長"));
    EXPECT_EQ(g.text(2, 0), QStringLiteral("自由長"));
    EXPECT_EQ(g.text(0, 1), QStringLiteral("統合後"));
    EXPECT_EQ(g.text(0, 0), QStringLiteral("No"));
    g.setRowHeaderDisplay(DisplayBlank);
    EXPECT_EQ(g.text(0, 2), QString());
    // The header is as high as its three rows.
    g.show();
    QApplication::processEvents();
    EXPECT_GE(g.horizontalHeader()->height(), 3 * g.fontMetrics().height());
}

namespace {

// A sheet of two number columns (X, Y) and a static third column, in a dialog whose OK is the
// default button, focused as a click gives it.
struct EnterSheet {
    QDialog dialog;
    SpreadGrid* g = new SpreadGrid(&dialog);
    QPushButton* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    int okPressed = 0;
    explicit EnterSheet(int rows = 6)
    {
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(g);
        layout->addWidget(ok);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::pressed, [this] { ++okPressed; });
        g->setMaxCols(3);
        g->setMaxRows(rows);
        for (int c = 1; c <= 2; ++c) {
            g->setCellType(c, -1, TypeNumber);
            g->setNumberFormat(c, -1, NumberFormat{3, -999.999, 9999.999, false, {}});
        }
        g->setCellType(3, -1, TypeStaticText);
    }
    std::pair<int, int> active() const { return {g->activeCol(), g->activeRow()}; }
};

} // namespace

// X Tab Y Enter, row after row, as an engineer types the points of a line: every point lands in
// its row and the next row's X is ready for the next point.
TEST(SpreadGridEnter, XTabYEnterTypesOnePointARow)
{
    EnterSheet s;
    ASSERT_TRUE(giveFocus(*s.g));
    s.g->setActiveCell(1, 1);
    ASSERT_TRUE(keyboard::type(QStringLiteral("0\t10\n10\t20\n30\t50\n45.5\t60\n70\t120\n")));
    const QStringList want = {"0.000", "10.000", "10.000", "20.000", "30.000", "50.000", "45.500", "60.000", "70.000", "120.000"};
    QStringList got;
    for (int r = 1; r <= 5; ++r)
        got << s.g->text(1, r) << s.g->text(2, r);
    EXPECT_EQ(got, want);
    EXPECT_EQ(s.active(), std::make_pair(1, 6)); // the next row's X
    EXPECT_EQ(s.okPressed, 0);
}

// Where Enter goes: down the column, back to where the row's Tab keys began, up with Shift, over
// a static cell, and nowhere in the last row; never to the window's default button.
TEST(SpreadGridEnter, MovesOnAsASpreadsheetDoes)
{
    struct Case {
        const char* what;
        std::pair<int, int> from;
        QString keys;       // typed before Enter ("" none; "\t" Tab)
        bool shift;
        std::pair<int, int> to;
    };
    const Case cases[] = {
        {"no editor open", {2, 2}, QString(), false, {2, 3}},
        {"after typing", {2, 2}, QStringLiteral("5"), false, {2, 3}},
        {"Tab without typing, then Enter", {1, 2}, QStringLiteral("\t"), false, {1, 3}},
        {"Tab twice from X", {1, 2}, QStringLiteral("1\t2\t"), false, {1, 3}},
        {"Shift+Enter goes up", {2, 3}, QStringLiteral("4"), true, {2, 2}},
        {"a static cell", {3, 1}, QString(), false, {3, 2}},
        {"the last row", {1, 6}, QStringLiteral("7"), false, {1, 6}},
        {"the first row, Shift", {1, 1}, QString(), true, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnterSheet s;
        ASSERT_TRUE(giveFocus(*s.g));
        s.g->setActiveCell(c.from.first, c.from.second);
        ASSERT_TRUE(keyboard::type(c.keys));
        ASSERT_TRUE(keyboard::press(Qt::Key_Return, QStringLiteral("\r"), c.shift ? Qt::ShiftModifier : Qt::NoModifier));
        EXPECT_EQ(s.active(), c.to);
        EXPECT_EQ(s.okPressed, 0);
        EXPECT_TRUE(s.dialog.isVisible());
        if (!c.keys.isEmpty() && c.keys.back() != QLatin1Char('\t')) {
            EXPECT_FALSE(s.g->text(c.from.first, c.from.second).isEmpty()) << "the typed text was not taken";
        }
    }
}

// A text the cell refuses keeps the cell active, to be typed again; the message says why.
TEST(SpreadGridEnter, ARefusedTextStaysInItsCell)
{
    EnterSheet s;
    ASSERT_TRUE(giveFocus(*s.g));
    s.g->setActiveCell(1, 2);
    msg::ScriptedMessages messages;
    ASSERT_TRUE(keyboard::type(QStringLiteral("12345\n")));
    QApplication::processEvents(); // the message of the refusal
    EXPECT_EQ(s.active(), std::make_pair(1, 2));
    EXPECT_TRUE(s.g->text(1, 2).isEmpty());
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_TRUE(messages.calls()[0].text.endsWith(QStringLiteral("2行目「12345」は-999.999～9999.999の範囲で入力して下さい。")))
        << messages.calls()[0].text.toStdString();
}

// A grid that takes no typed text (a list to choose from) leaves Enter to its window: the
// default button takes the chosen row, as before.
TEST(SpreadGridEnter, AListToChooseFromLeavesEnterToItsWindow)
{
    EnterSheet s;
    s.g->setLock(-1, -1, true);
    ASSERT_TRUE(giveFocus(*s.g));
    s.g->setActiveCell(1, 2);
    ASSERT_TRUE(keyboard::type(QStringLiteral("\n")));
    EXPECT_EQ(s.okPressed, 1);
    EXPECT_EQ(s.active(), std::make_pair(1, 2));
}
