// The cost engine's screens on its data files and its settings: a changed value reaches the
// file or the engine on "OK" and nothing changes on "キャンセル"; wrong values are refused.
#include "engines/cost/ui/costscreens.h"
#include "engines/cost/ui/costsettingsdialog.h"

#include "screens_support.h"

#include "engines/cost/costdata.h"
#include "engines/cost/gaisanengine.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/screenkit.h"
#include "platform/widgets/spreadgrid.h"
#include "boxtyping.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

using namespace Ostrel16;
using namespace Ostrel16::costui;
using tablekit::ScreenDialog;

namespace {

// Small cost files written by hand in the files' format: a byte-order mark, CR LF line ends,
// comments, the three fixed lines and items of every group.
const char kTanka[] =
    "\xEF\xBB\xBF# unit prices for the tests\r\n"
    "TELVOR-ANCESTY,TANKA,1\r\n"
    "EDITION,H30\r\n"
    "CODE,NAME,SPEC,UNIT,VALUE,SOURCE\r\n"
    "# --- anchors ---\r\n"
    "A.TENDON.1,アンカー鋼材,PC鋼より線,m,1350,試験値\r\n"
    "A.GROUT,グラウト注入,セメントミルク,m3,58000,試験値\r\n"
    "A.MOVE,ボーリングマシン移設,段間移設,回,95000,試験値\r\n"
    "H.FRAME1,現場打コンクリートのり枠,一式,m3,98000,試験値\r\n"
    "M.INSPECT,定期点検,,本・回,3000,試験値\r\n";

// Unlike the price file above, this one starts without a byte-order mark and ends its lines with
// LF alone, so the tests read both forms. A.GROUT and H.FRAME1 stand in both files, with a price
// in one and a daily output in the other.
const char kBugakari[] =
    "TELVOR-ANCESTY,BUGAKARI,1\n"
    "EDITION,H30\n"
    "CODE,NAME,SPEC,UNIT,VALUE,SOURCE\n"
    "A.GROUT,グラウト注入,セメントミルク,m3/日,3,試験値\n"
    "A.LOSS.1,グラウトのロス率,粘性土・砂質土,比率,0.20,試験値\n"
    "H.FRAME1,現場打コンクリートのり枠,打設,m3/日,6,試験値\n"
    "M.INTERVAL,定期点検の間隔,,年,5,試験値\n";

// Reads in binary, so CR LF and the byte-order mark come back as they are on disk. A file that
// can't be opened gives an empty array, which then fails the comparison with the expected bytes.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE leaves the function with a plain return. A failed open
// therefore ends this helper but not the test that called it. The QFile closes itself, and so
// flushes, at the end of the scope.
void writeFile(const QString& path, const QByteArray& b)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

// The column constants count from 0 while the grid's text() counts columns and rows from 1, hence
// the + 1 on Code and the loop from 1 to maxRows() inclusive.
QStringList codesShown(ScreenDialog* d)
{
    QStringList codes;
    for (int r = 1; r <= d->grid()->maxRows(); ++r)
        codes << d->grid()->text(CostItemsSource::Code + 1, r);
    return codes;
}

// The members are built in the order of their declaration and before SetUp runs, so the program
// folder already exists when SetUp writes the cost files and sets up the engine.
struct CostScreens : ::testing::Test {
    void SetUp() override
    {
        // mkpath also creates the missing parents, so this one call provides both the cost folder
        // and its Default subfolder. It has to come before the four writes, since opening a QFile
        // creates no folders.
        QDir().mkpath(costFolder() + QStringLiteral("Default"));
        writeFile(costFolder() + kDefaultUnitPriceFile, kTanka);
        writeFile(costFolder() + kDefaultProductivityFile, kBugakari);
        writeFile(costFolder() + QStringLiteral("Default/") + kDefaultUnitPriceFile, kTanka);
        writeFile(costFolder() + QStringLiteral("Default/") + kDefaultProductivityFile, kBugakari);
        // Reset works on the local settings and SetSettings then hands them to the engine, so a
        // test starts from the reset state and not from what the engine's constructor left.
        int16_t option = 0;
        GaisanSettings s;
        engine.Reset(s, option);
        engine.SetSettings(s);
        // The cache is one instance for the whole test program, so it may still hold files read in
        // an earlier test. Clearing it after the writes makes the next access read the files
        // written above.
        CostDataCache::instance().clear();
    }
    QString tanka() const { return costFolder() + kDefaultUnitPriceFile; }
    QString bugakari() const { return costFolder() + kDefaultProductivityFile; }

    ProgramFolder folder;
    msg::ScriptedMessages messages;
    GaisanEngine engine;
};

} // namespace

TEST_F(CostScreens, UnitPriceChangeIsSavedAndTheEngineReadsIt)
{
    // The steps are handed over before the screen is opened, because TankaDialog comes back only
    // once the screen is closed. They run while the call below is still waiting.
    whenShown<ScreenDialog>([](ScreenDialog* d) {
        EXPECT_EQ(codesShown(d), (QStringList{QStringLiteral("A.GROUT"), QStringLiteral("A.MOVE")}));
        // Row 1 is A.GROUT, as the check of the codes above has just shown.
        d->grid()->setText(CostItemsSource::Value + 1, 1, QStringLiteral("60000"));
        d->grid()->setText(CostItemsSource::Source + 1, 1, QStringLiteral("見積り"));
        d->okButton()->click();
    });
    // The screens return -1 when closed with OK and 0 when cancelled.
    EXPECT_EQ(TankaDialog(engine, 1), -1);
    // The cache is deliberately read without a clear() first: a copy kept from before the save
    // would still give 58000 here instead of 60000.
    const CostDataFilePtr file = CostDataCache::instance().file(tanka());
    ASSERT_TRUE(file->isValid(kKindUnitPrice));
    EXPECT_EQ(file->value(QStringLiteral("A.GROUT")), 60000.0);
    // Only that line changed: the mark, the comments and the line ends are kept.
    QByteArray expected(kTanka);
    // Unit, price and source are matched together because 試験値 alone stands in all the item lines.
    // This longer text occurs once, so exactly one line of the expected bytes changes.
    expected.replace("m3,58000,試験値", "m3,60000,見積り");
    EXPECT_EQ(bytesOf(tanka()), expected);
}

// The unit-price and productivity screens open with the name and the value in view: neither
// lies beyond the right edge of the table nor needs a scroll.
TEST_F(CostScreens, NameAndValueAreVisibleWithoutScrolling)
{
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind);
        whenShown<ScreenDialog>([](ScreenDialog* d) {
            SpreadGrid* g = d->grid();
            // Lets pending layout and resize events run first, as the positions and widths
            // measured below are not settled before that.
            QApplication::processEvents();
            EXPECT_EQ(g->horizontalScrollBar()->value(), 0);
            for (int col : {CostItemsSource::Name, CostItemsSource::Value}) {
                // These two calls take columns from 0, so col is used without the + 1 that text()
                // needs. A column scrolled out to the left would have a negative position; one cut
                // off at the right would end beyond the viewport's width.
                EXPECT_GE(g->columnViewportPosition(col), 0) << col;
                EXPECT_LE(g->columnViewportPosition(col) + g->columnWidth(col), g->viewport()->width()) << col;
            }
            // Holds for both screens, since A.GROUT is the first row in the price list and in the
            // productivity list.
            EXPECT_EQ(g->text(CostItemsSource::Name + 1, 1), QStringLiteral("グラウト注入"));
            d->cancelButton()->click();
        });
        if (kind == 0)
            TankaDialog(engine, 1);
        else
            BugakariMlitDialog(engine);
    }
}

TEST_F(CostScreens, CancelLeavesTheFile)
{
    whenShown<ScreenDialog>([](ScreenDialog* d) {
        d->grid()->setText(CostItemsSource::Value + 1, 1, QStringLiteral("1"));
        d->cancelButton()->click();
    });
    // Group 2 shows H.FRAME1, so the edit would have turned its 98000 into 1 had it been written.
    EXPECT_EQ(TankaDialog(engine, 2), 0);
    EXPECT_EQ(bytesOf(tanka()), QByteArray(kTanka));
}

TEST_F(CostScreens, EachScreenShowsItsGroup)
{
    struct Case {
        const char* name;
        std::function<int()> open;
        QStringList codes;
    };
    // The price file's A. items are split between two screens: A.TENDON.1 belongs to the
    // materials, while A.GROUT and A.MOVE are on the unit-price screen tested first. H.FRAME1 is
    // expected twice because both files hold it.
    const Case cases[] = {
        {"unit prices, reaction bodies", [this] { return TankaDialog(engine, 2); }, {QStringLiteral("H.FRAME1")}},
        {"unit prices, others", [this] { return TankaDialog(engine, 3); }, {QStringLiteral("M.INSPECT")}},
        {"materials", [this] { return MaterialInfoDialog(engine); }, {QStringLiteral("A.TENDON.1")}},
        {"productivity, ministry", [this] { return BugakariMlitDialog(engine); },
         {QStringLiteral("A.GROUT"), QStringLiteral("A.LOSS.1")}},
        {"productivity, reaction bodies", [this] { return BugakariHanDialog(engine); }, {QStringLiteral("H.FRAME1")}},
        {"productivity, maintenance", [this] { return BugakariMaintDialog(engine); }, {QStringLiteral("M.INTERVAL")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled by the callback while c.open() runs, so it must outlive that call. It starts
        // empty for each case, and a screen that never appeared would fail the comparison below.
        QStringList shown;
        whenShown<ScreenDialog>([&shown](ScreenDialog* d) {
            shown = codesShown(d);
            d->cancelButton()->click();
        });
        EXPECT_EQ(c.open(), 0);
        EXPECT_EQ(shown, c.codes);
    }
}

TEST_F(CostScreens, ProductivityValuesKeepTheirDecimals)
{
    whenShown<ScreenDialog>([](ScreenDialog* d) {
        // Row 2 is A.LOSS.1, with 0.20 in the file. The new 0.25 has an exact binary form, so the
        // comparison below can be exact; rounding to a whole number would give 0.
        d->grid()->setText(CostItemsSource::Value + 1, 2, QStringLiteral("0.25"));
        d->okButton()->click();
    });
    EXPECT_EQ(BugakariMlitDialog(engine), -1);
    EXPECT_EQ(CostDataCache::instance().file(bugakari())->value(QStringLiteral("A.LOSS.1")), 0.25);
}

TEST_F(CostScreens, AGroupWithoutItemsSaysSo)
{
    // kBugakari holds no item for these three screens. Default arguments do not apply through a
    // function pointer, so the loop passes the window rectangle and the parent itself.
    const std::pair<int (*)(GaisanEngine&, const WindowRect&, QWidget*), const char*> cases[] = {
        {&BugakariRsiDialog, "RSIグラウンドアンカー工"},
        {&BugakariSslDialog, "SSL、QSAアンカー工"},
        {&BugakariNmDialog, "NMグラウンドアンカー工"},
    };
    for (const auto& [open, name] : cases) {
        messages.clear();
        // No whenShown is set up here: the call has to return 0 by itself after the message, with
        // no screen left for the test to close.
        EXPECT_EQ(open(engine, {}, nullptr), 0);
        ASSERT_EQ(messages.calls().size(), 1u);
        const QString text = messages.calls()[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("該当する項目がありません。")));
        // The message names the screen and says that the shipped data holds none of it.
        EXPECT_TRUE(text.contains(QStringLiteral("「歩掛 - ") + QString::fromUtf8(name) + QStringLiteral("」")));
        EXPECT_TRUE(text.contains(QStringLiteral("同梱のデータには収録されていません")));
    }
}

TEST_F(CostScreens, ASourceWithACommaIsRefused)
{
    whenShown<ScreenDialog>([](ScreenDialog* d) {
        // The comma separates the fields of the file. Written as it is, this source would turn the
        // six columns into seven and come back as 見積り alone.
        d->grid()->setText(CostItemsSource::Source + 1, 1, QStringLiteral("見積り,A社"));
        d->okButton()->click();
        // A refused OK leaves the screen open with the typed text, so the test has to cancel it;
        // otherwise TankaDialog would not return.
        EXPECT_TRUE(d->isVisible());
        d->cancelButton()->click();
    });
    EXPECT_EQ(TankaDialog(engine, 1), 0);
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, QStringLiteral("1行目の出典に「,」は使用できません。"));
    EXPECT_EQ(bytesOf(tanka()), QByteArray(kTanka));
}

TEST_F(CostScreens, OlderEditionIsConvertedIntoTheCurrentOne)
{
    // The older file differs in three ways: its edition, a different price for A.GROUT, and no
    // A.MOVE line. The last two show which side each value of the result comes from.
    QByteArray older(kTanka);
    older.replace("EDITION,H30", "EDITION,H29");
    older.replace("m3,58000,試験値", "m3,51000,旧版");
    // The CR LF is removed together with the item, so no blank line stays behind in the older
    // file.
    older.replace("A.MOVE,ボーリングマシン移設,段間移設,回,95000,試験値\r\n", "");
    const QString source = folder.path() + QStringLiteral("old.t150");
    writeFile(source, older);
    whenShown<ConvertFileWindow>([source](ConvertFileWindow* w) {
        w->sourceEdit()->setText(source);
        // The source is given with its full path, the target as a bare name; the result is then
        // looked for in the cost folder.
        w->targetEdit()->setText(QStringLiteral("Converted.t160"));
        w->convertButton()->click();
    });
    EXPECT_EQ(ConvertFileDialog(), -1);
    // Makes the next read come from the converted file on disk.
    CostDataCache::instance().clear();
    const CostDataFilePtr file = CostDataCache::instance().file(costFolder() + QStringLiteral("Converted.t160"));
    ASSERT_TRUE(file->isValid(kKindUnitPrice));
    // The older file's price wins over the current 58000, while an item it lacks is filled in with
    // the current 95000.
    EXPECT_EQ(file->value(QStringLiteral("A.GROUT")), 51000.0);
    EXPECT_EQ(file->value(QStringLiteral("A.MOVE")), 95000.0); // not in the older file
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_TRUE(messages.calls()[0].text.startsWith(QStringLiteral("変換しました。")));
}

TEST(RsiOption, TheExplanationOpensAndCloses)
{
    // findChild looks for the object name, not the caption, so the button must carry 閉じる as its
    // name too. Closing this window counts as OK and gives -1.
    whenShown<RsiOptionWindow>([](RsiOptionWindow* w) { w->findChild<QPushButton*>(QStringLiteral("閉じる"))->click(); });
    EXPECT_EQ(RsiOptionDialog(), -1);
}

// ---- the cost settings screen ----

namespace {

// The names count from 1 (永久アンカー1, 永久アンカー2), which the message about a missing row value relies
// on. The number fields stay as the constructor leaves them, so the maintenance values are still
// missing.
std::vector<GaisanCostRow> rowsOf(int n)
{
    std::vector<GaisanCostRow> rows;
    for (int i = 0; i < n; ++i) {
        GaisanCostRow r;
        r.Text1 = QStringLiteral("永久アンカー%1").arg(i + 1);
        r.Text2 = QStringLiteral("φ15.2");
        rows.push_back(r);
    }
    return rows;
}

} // namespace

TEST_F(CostScreens, SettingsScreenChangesTheEngineOnOk)
{
    engine.SettingExchange(rowsOf(2), rowsOf(1));
    whenShown<CostSettingsWindow>([](CostSettingsWindow* w) {
        w->drillingBox()->setCurrentIndex(1);
        w->assemblyBox()->setCurrentIndex(1);
        w->anchorageBox()->setCurrentIndex(1);
        w->relocationBox()->setChecked(true);
        w->relocationLengthBox()->setValue(120.0);
        w->maintenanceBox()->setChecked(true);
        w->periodBox()->setValue(50);
        for (int line = 1; line <= 3; ++line) {
            w->rowGrid()->setText(5, line, QStringLiteral("5"));
            w->rowGrid()->setText(6, line, QStringLiteral("10"));
        }
        // Overwrites the 5 from the loop, so the row of the second list can be told apart when the
        // values are read back.
        w->rowGrid()->setText(5, 3, QStringLiteral("3"));
        w->button(QStringLiteral("OK"))->click();
    });
    // The start value -5 is none of the results expected below, so a call that left it unset would
    // be noticed.
    int16_t result = -5;
    EXPECT_EQ(costui::SettingsDialog(engine, 0, 0, 9000, 12000, result), 1);
    EXPECT_EQ(result, 1);
    const GaisanSettings& s = engine.Settings();
    EXPECT_EQ(s.drillingKind(), 1);
    EXPECT_EQ(s.assemblyKind(), 1);
    EXPECT_EQ(s.anchorageMethod(), 1);
    EXPECT_EQ(s.relocationOn(), -1);
    EXPECT_DOUBLE_EQ(s.relocationLength(), 120.0);
    EXPECT_EQ(s.maintenanceOn(), -1);
    EXPECT_EQ(s.maintenanceSetting(), 50);
    GaisanCostRow row;
    engine.SettingExchange(0, 1, row);
    EXPECT_EQ(row.Value3, 5);
    EXPECT_EQ(row.Value4, 10);
    engine.SettingExchange(1, 0, row);
    EXPECT_EQ(row.Value3, 3);
}

TEST_F(CostScreens, SettingsScreenCancelAndAutomaticDesign)
{
    // Must be a copy: a reference to the engine's settings would compare them with themselves at
    // the end.
    const GaisanSettings before = engine.Settings();
    whenShown<CostSettingsWindow>([](CostSettingsWindow* w) {
        w->drillingBox()->setCurrentIndex(1);
        w->button(QStringLiteral("キャンセル"))->click();
    });
    int16_t result = -5;
    EXPECT_EQ(costui::SettingsDialog(engine, 0, 0, 0, 0, result), 0);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(engine.Settings() == before);

    // 自動計算へ closes the screen with 2 and, like OK, hands the settings over, which the unticked box
    // shows as 0 in the engine.
    whenShown<CostSettingsWindow>([](CostSettingsWindow* w) {
        w->daysBox()->setChecked(false);
        w->button(QStringLiteral("自動計算へ"))->click();
    });
    EXPECT_EQ(costui::SettingsDialog(engine, 0, 0, 0, 0, result), 2);
    EXPECT_EQ(engine.Settings().constructionDaysOn(), 0);
}

TEST_F(CostScreens, SettingsScreenAsksForMissingValues)
{
    engine.SettingExchange(rowsOf(1), {});
    struct Case {
        const char* name;
        std::function<void(CostSettingsWindow*)> change;
        const char* message;
    };
    // Each case switches on one option and leaves one value empty, so exactly one message is
    // expected. The maintenance case fills in the period so that the row's value is what is
    // missing.
    const Case cases[] = {
        {"scaffold width",
         [](CostSettingsWindow* w) { w->scaffoldBox()->setChecked(true); },
         "足場の幅が入力されていません。入力して下さい。"},
        {"relocation length",
         [](CostSettingsWindow* w) { w->relocationBox()->setChecked(true); },
         "ボーリングマシン移設の施工延長が入力されていません。入力して下さい。"},
        {"maintenance of a row",
         [](CostSettingsWindow* w) {
             w->maintenanceBox()->setChecked(true);
             w->periodBox()->setValue(30);
         },
         "永久アンカー1の維持管理工の値が入力されていません。入力して下さい。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        const auto change = c.change;
        whenShown<CostSettingsWindow>([change](CostSettingsWindow* w) {
            change(w);
            w->button(QStringLiteral("OK"))->click();
            EXPECT_TRUE(w->isVisible());
            w->button(QStringLiteral("キャンセル"))->click();
        });
        int16_t result = -5;
        EXPECT_EQ(costui::SettingsDialog(engine, 0, 0, 0, 0, result), 0);
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_EQ(messages.calls()[0].text, QString::fromUtf8(c.message));
    }
}

// A number typed out of range is told as out of range, with the range and the box's name,
// never as a value that is missing; what was there before stays. The focus may still be in the
// box (OK by a key) or have left it (OK by the mouse).
TEST_F(CostScreens, SettingsScreenTellsAValueOutOfRangeWithItsRange)
{
    engine.SettingExchange(rowsOf(1), {});
    struct Case {
        const char* typed;
        bool leave;
        const char* message; // empty: taken
        bool closes;         // OK goes on (with the value kept, or the one taken)
    };
    // A number refused as the box is left is told then, and OK goes on with the value kept;
    // pressed without leaving the box, OK tells it and stays.
    const Case cases[] = {
        {"99999999999", true, "足場の幅は0.01～99.99の範囲で入力して下さい。", true},
        {"99999999999", false, "足場の幅は0.01～99.99の範囲で入力して下さい。", false},
        {"0", true, "足場の幅は0.01～99.99の範囲で入力して下さい。", true},
        {"abc", true, "足場の幅は0.01～99.99の範囲で入力して下さい。", true},
        {"", true, "足場の幅が入力されていません。入力して下さい。", false},
        {"1.5", true, "", true},
    };
    // For example, "0" is refused on leaving the box, which returns to 2.5, and OK closes with
    // that. An empty text is no refused number: the box stays empty and OK reports the missing
    // width.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        const Case kase = c;
        // Neither -3 nor the -1 of valueOr() is a possible width: -3 would mean the steps never
        // ran, -1 that the box was empty.
        double taken = -3;
        whenShown<CostSettingsWindow>([kase, &taken](CostSettingsWindow* w) {
            w->scaffoldBox()->setChecked(true);
            w->scaffoldHeightBox()->setValue(2.0);
            NumberBox* box = w->scaffoldWidthBox();
            // The value that has to survive a refused input.
            box->setValue(2.5);
            boxtyping::TypeInto(box, QString::fromUtf8(kase.typed)); // as typed
            if (kase.leave) {
                boxtyping::Leave(box);
            }
            taken = box->valueOr(-1);
            w->button(QStringLiteral("OK"))->click();
            if (w->isVisible())
                w->button(QStringLiteral("キャンセル"))->click();
        });
        int16_t result = -5;
        costui::SettingsDialog(engine, 0, 0, 0, 0, result);
        EXPECT_EQ(result, c.closes ? 1 : 0);
        if (*c.message) {
            ASSERT_EQ(messages.calls().size(), 1u);
            EXPECT_EQ(messages.calls()[0].text, QString::fromUtf8(c.message));
            // Leaves out the empty text, after which the box really is empty and does not fall
            // back to 2.5.
            if (*c.typed) {
                EXPECT_EQ(taken, 2.5); // nothing refused was taken
            }
        } else {
            EXPECT_TRUE(messages.calls().empty());
        }
        if (c.closes) {
            // A message together with a closed screen means the old 2.5 was kept; without a
            // message the typed 1.5 was stored.
            EXPECT_DOUBLE_EQ(engine.Settings().scaffoldWidth(), *c.message ? 2.5 : 1.5);
        }
    }
}

// The maintenance rows' header shows every caption whole: the row is two lines high and each
// line of a caption fits its column.
TEST_F(CostScreens, TheMaintenanceHeadersAreNotCut)
{
    engine.SettingExchange(rowsOf(2), rowsOf(1));
    whenShown<CostSettingsWindow>([](CostSettingsWindow* w) {
        QApplication::processEvents();
        SpreadGrid* g = w->rowGrid();
        const QFontMetrics fm(g->font());
        EXPECT_GE(g->horizontalHeader()->height(), 2 * fm.height() + 2);
        for (int col = 1; col <= g->maxCols(); ++col) {
            const QStringList lines = g->headerText(col, 1).split(QLatin1Char('\n'));
            EXPECT_LE(lines.size() * fm.height(), g->horizontalHeader()->height()) << col;
            // headerText() counts columns from 1 and columnWidth() from 0. Four pixels are kept
            // free for the margins, so a column of 60 has room for a line of 56.
            for (const QString& line : lines)
                EXPECT_LE(fm.horizontalAdvance(line), g->columnWidth(col - 1) - 4) << line.toStdString();
        }
        w->button(QStringLiteral("キャンセル"))->click();
    });
    int16_t result = -5;
    costui::SettingsDialog(engine, 0, 0, 9000, 12000, result);
}
