// The table screen and its placing: numbers shown by the program's rule and kept when the user
// leaves them, a window that opens showing its columns and is not shrunk when placed, and the
// load/show/save protocol with its messages.
#include "platform/widgets/screenkit.h"

#include "platform/messages.h"
#include "platform/widgets/spreadgrid.h"

#include "widgettest_support.h"

#include <QAbstractItemModel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tablekit;

namespace {

Screen valueScreen()
{
    Screen s;
    s.title = QStringLiteral("許容値");
    Sheet sheet;
    sheet.columns = {Column::fixed(QStringLiteral("区分"), 6), Column::real(QStringLiteral("値"), 2, 0, 99),
                     Column::text(QStringLiteral("出典"), 10).optional()};
    sheet.rows = {{{QStringLiteral("a"), QStringLiteral("1.005"), QStringLiteral("規準")}, QStringLiteral("r1")},
                  {{QStringLiteral("b"), QStringLiteral("0.80"), QString()}, QStringLiteral("r2")}};
    s.sheets.push_back(sheet);
    return s;
}

// Answers the next modal screen with `act`.
void whenScreen(std::function<void(ScreenDialog*)> act)
{
    QTimer::singleShot(0, [act] {
        auto* d = qobject_cast<ScreenDialog*>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << "no table screen";
            return;
        }
        act(d);
        if (d->isVisible()) {
            ADD_FAILURE() << "the screen stayed open";
            d->reject();
        }
    });
}

// A source whose load and save answer as scripted and that keeps what it was given.
class ScriptedSource : public Source {
public:
    bool loads = true;
    bool saves = true;
    QString reason = QStringLiteral("読めません。");
    int savedCalls = 0;
    Screen last;

    bool load(Screen& screen, QString& error) override
    {
        if (!loads) {
            error = reason;
            return false;
        }
        screen = valueScreen();
        return true;
    }
    bool save(const Screen& screen, QString& error) override
    {
        ++savedCalls;
        last = screen;
        if (!saves)
            error = QStringLiteral("保存できませんでした。");
        return saves;
    }
};

} // namespace

TEST(ScreenKit, ANumberIsShownByTheProgramsRuleAndKeptWhenLeftAlone)
{
    Screen s = valueScreen();
    ScreenDialog dlg(s);
    EXPECT_EQ(dlg.grid()->text(2, 1), QStringLiteral("1.01")); // not "1.00": the rule rounds the decimal text
    EXPECT_EQ(dlg.grid()->text(2, 2), QStringLiteral("0.80"));
    EXPECT_EQ(dlg.grid()->hAlign(2, 1), spread::HAlignRight);
    ASSERT_TRUE(dlg.confirm());
    // Untouched cells keep the source's own text; a typed number is stored by the same rule.
    EXPECT_EQ(s.sheet().rows[0].cells[1], QStringLiteral("1.005"));
    EXPECT_EQ(s.sheet().rows[1].cells[1], QStringLiteral("0.80"));
    EXPECT_EQ(s.sheet().rows[0].key.toString(), QStringLiteral("r1"));

    Screen typed = valueScreen();
    ScreenDialog again(typed);
    again.grid()->setText(2, 2, QStringLiteral("2.675"));
    ASSERT_TRUE(again.confirm());
    EXPECT_EQ(typed.sheet().rows[1].cells[1], QStringLiteral("2.68"));
}

TEST(ScreenKit, TheWindowOpensShowingItsColumnsAndPlacingKeepsItsSize)
{
    Screen s = valueScreen();
    for (int c = 0; c < 4; ++c)
        s.sheet().columns.push_back(Column::real(QStringLiteral("設計基準強度\nσck(N/mm2)"), 1, 0, 999, 3));
    for (Row& r : s.sheet().rows)
        for (int c = 0; c < 4; ++c)
            r.cells << QStringLiteral("24");
    s.sheet().rows[1].cells[2] = QStringLiteral("道路土工 仮設構造物工指針");
    ScreenDialog dlg(s);
    // A column is as wide as its header lines and its texts at least; a one-line caption
    // among two-line ones leaves the lower header row empty.
    EXPECT_GT(dlg.grid()->colWidth(4), 3.0);
    EXPECT_GT(dlg.grid()->colWidth(3), 20.0); // the long text
    EXPECT_EQ(dlg.grid()->headerText(2, 2), QString());
    EXPECT_EQ(dlg.grid()->headerText(4, 2), QStringLiteral("σck(N/mm2)"));
    const QSize opened = dlg.size();

    placeOver(&dlg, {1500, 1500, 6000, 9000});
    EXPECT_EQ(dlg.size(), opened); // not shrunk to its minimum
    dlg.show();
    ASSERT_TRUE(waitUntil([&dlg] { return dlg.isVisible(); }));
    EXPECT_GE(dlg.grid()->width(), dlg.grid()->contentSize(16).width());
    EXPECT_EQ(dlg.grid()->horizontalScrollBar()->maximum(), 0); // every column in view

    // A window given a size keeps it; a long text has its tooltip.
    QDialog other;
    other.resize(640, 480);
    placeOver(&other, {0, 0, 9000, 12000});
    EXPECT_EQ(other.size(), QSize(640, 480));
    EXPECT_EQ(other.pos(), QRect(0, 0, 800, 600).center() - QPoint(320, 240)); // centred on the owner
    const QModelIndex cell = dlg.grid()->model()->index(0, 2);
    EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(), QStringLiteral("規準"));
}

TEST(ScreenKit, ShowLoadsAndSavesOnlyAConfirmedScreen)
{
    msg::ScriptedMessages messages;
    ScriptedSource source;

    whenScreen([](ScreenDialog* d) {
        d->grid()->setText(2, 2, QStringLiteral("3.5"));
        d->okButton()->click();
    });
    Outcome o = show(source);
    EXPECT_TRUE(o.confirmed);
    EXPECT_EQ(o.savedAnswer(), -1);
    EXPECT_EQ(source.last.sheet().rows[1].cells[1], QStringLiteral("3.5"));

    whenScreen([](ScreenDialog* d) { d->cancelButton()->click(); });
    EXPECT_EQ(show(source).savedAnswer(), 0);
    EXPECT_EQ(source.savedCalls, 1);
    EXPECT_TRUE(messages.calls().empty());

    source.saves = false;
    whenScreen([](ScreenDialog* d) { d->okButton()->click(); });
    o = show(source);
    EXPECT_TRUE(o.confirmed);
    EXPECT_EQ(o.savedAnswer(), 0);
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, QStringLiteral("保存できませんでした。"));

    source.loads = false;
    messages.clear();
    EXPECT_FALSE(show(source).confirmed); // no screen opens
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, QStringLiteral("読めません。"));
}

TEST(ScreenKit, AWrongValueIsReportedOnItsCellAndTheSheetStaysAsItWas)
{
    msg::ScriptedMessages messages;
    Screen s = valueScreen();
    s.sheet().columns[1].required = true;
    ScreenDialog dlg(s);
    dlg.grid()->setText(3, 1, QStringLiteral("新しい出典"));
    dlg.grid()->setText(2, 2, QString());
    EXPECT_FALSE(dlg.confirm());
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, QStringLiteral("2行目の値が入力されていません。入力して下さい。"));
    EXPECT_EQ(messages.calls()[0].title, QStringLiteral("入力条件エラー"));
    EXPECT_EQ(dlg.grid()->activeRow(), 2);
    EXPECT_EQ(dlg.grid()->activeCol(), 2);
    EXPECT_EQ(s.sheet().rows[0].cells[2], QStringLiteral("規準")); // nothing taken
    EXPECT_FALSE(dlg.outcome().confirmed);
}

TEST(ScreenKit, ButtonsFollowTheMode)
{
    struct Case {
        Mode mode;
        bool ok, cancel, pick, close;
    };
    const Case cases[] = {
        {Mode::Edit, true, true, false, false},
        {Mode::View, false, false, false, true},
        {Mode::Pick, false, true, true, false},
        {Mode::EditPick, true, true, true, false},
    };
    for (const Case& c : cases) {
        Screen s = valueScreen();
        s.mode = c.mode;
        ScreenDialog dlg(s);
        EXPECT_EQ(dlg.okButton() != nullptr, c.ok);
        EXPECT_EQ(dlg.cancelButton() != nullptr, c.cancel);
        EXPECT_EQ(dlg.pickButton() != nullptr, c.pick);
        EXPECT_EQ(dlg.closeButton() != nullptr, c.close);
        QPushButton* preferred = c.pick ? dlg.pickButton() : c.ok ? dlg.okButton() : dlg.closeButton();
        EXPECT_TRUE(preferred->isDefault());
        EXPECT_EQ(dlg.grid()->isLocked(2, 1), c.mode == Mode::View || c.mode == Mode::Pick);
    }
}
