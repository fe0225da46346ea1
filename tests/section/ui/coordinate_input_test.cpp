// The section screen off screen: it opens with its tabs, sheets and captions, every control
// inside the window and no two labels overlapping; a point typed into a sheet reaches the
// design; insertion and deletion go through their questions; the strata table names and
// colours a layer; the close keeps or restores the design records; and the small dialogs
// follow ShowForm.
//
// With TELVOR_SNAPSHOT_DIR set, the screen is also saved there as a PNG to be looked at.
#include "screens_support.h"

#include "model/design.h"
#include "platform/messages.h"
#include "platform/widgets/screenfit.h"
#include "platform/widgets/spreadgrid.h"
#include "section/ui/coordinate_input.h"
#include "section/pointstore.h"
#include "section/ui/sectiondialogs.h"
#include "keyboard.h"
#include "sectionlines.h"

#include <fakes/fakestrata.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <functional>

using sectionui::coordinate_INPUT;
using sectionui::SheetPage;

namespace {

void snapshot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Every visible control lies inside its parent and no two labels of the window overlap.
void expectTidy(QWidget* window)
{
    const auto all = window->findChildren<QWidget*>();
    std::vector<QRect> labels;
    std::vector<QString> texts;
    for (QWidget* w : all) {
        if (w->isWindow() || !w->isVisibleTo(window) || !w->parentWidget())
            continue;
        const QWidget* parent = w->parentWidget();
        if (qobject_cast<const QComboBox*>(parent) || qobject_cast<const QComboBox*>(parent->parentWidget())
            || qobject_cast<const QAbstractItemView*>(parent) || qobject_cast<const QAbstractItemView*>(parent->parentWidget())
            || (QString(parent->metaObject()->className()).startsWith(QLatin1String("QTab"))
                && !qobject_cast<const QTabWidget*>(parent)))
            continue;
        EXPECT_TRUE(parent->rect().contains(w->geometry()))
            << w->metaObject()->className() << " " << w->objectName().toStdString() << " at " << w->x() << ","
            << w->y() << " " << w->width() << "x" << w->height() << " outside " << parent->width() << "x"
            << parent->height();
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty()) {
            const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
            for (size_t i = 0; i < labels.size(); ++i)
                EXPECT_FALSE(labels[i].intersects(r)) << texts[i].toStdString() << " and " << l->text().toStdString();
            labels.push_back(r);
            texts.push_back(l->text());
        }
    }
}

void key(QWidget* w, int k, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// Types a text into a cell as the keyboard would, and finishes it with Enter.
void typeCell(SpreadGrid* g, int col, int row, const QString& text)
{
    g->setFocus();
    g->setActiveCell(col, row);
    key(g, Qt::Key_unknown, text.left(1));
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : g->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    ASSERT_NE(editor, nullptr) << "no editor opened";
    for (const QChar ch : text.mid(1))
        key(editor, Qt::Key_unknown, QString(ch));
    key(editor, Qt::Key_Return);
    QApplication::processEvents(); // the editor hands its text over queued
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the closed editor goes
}

struct Rig {
    Design d;
    std::array<int16_t, 2> flags{0, 0};
    section::LayerColorTable colors{0xFFFFFF, 0xC8C8C8, 0x96FAFA, 0xA0F0DC, 0xE6E6AA, 0xC0FFC0,
                                    0xF0D2AA, 0xD2AAC8, 0xD2C8FA, 0xD2FFFF, 0x8CBED2};
    section::SectionPlacement placement{0, 8895, 12630};
    int taskbar = 0;
    int redraws = 0;
    std::vector<commands::SettingsScreen> common;
    fakes::FakeStrataPolygons bridge;
    fakes::RecordingStrataCanvas canvas;
    std::unique_ptr<coordinate_INPUT> w;

    Rig()
    {
        ResetDesignData(d);
        section::SectionShell shell;
        shell.ShowTaskbar = [this] { ++taskbar; };
        shell.cmdCommon_Click = [this](commands::SettingsScreen s) { common.push_back(s); };
        shell.CurrentFilePath = [] { return QStringLiteral("/data/slope.tw16"); };
        shell.SaiyouFlag = &flags;
        shell.placement = [this] { return placement; };
        shell.setPlacement = [this](const section::SectionPlacement& p) { placement = p; };
        shell.LayerColorDefaults = &colors;
        w = std::make_unique<coordinate_INPUT>(d, shell, &bridge);
        w->hooks.ALL_Redraw = [this] { ++redraws; };
        w->hooks.StrataCanvas = &canvas;
    }

    // The window shown and made the active one (waited for up to 2 s), as the keys reach it.
    void showActive()
    {
        w->show();
        w->activateWindow();
        QElapsedTimer wait;
        wait.start();
        while (!w->isActiveWindow() && wait.elapsed() < 2000)
            QApplication::processEvents();
    }
};

void ground(Design& d, int n)
{
    for (int i = 0; i < n; ++i)
        d.ZahyouXY.at(0, i) = {double(i), 10.0 - i};
    d.ZahyouCount[0] = static_cast<int16_t>(n);
}

} // namespace

TEST(CoordinateInput, OpensWithItsTabsSheetsAndCaption)
{
    Rig r;
    ground(r.d, 3);
    r.w->Form_Load();
    r.w->show();
    EXPECT_EQ(r.w->windowTitle(), QStringLiteral("自動計算の地形条件 - [slope.tw16]"));
    QStringList tabs;
    for (int i = 0; i < r.w->SSTab1->count(); ++i)
        tabs << r.w->SSTab1->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"地表面", "地層線", "すべり面", "定着地盤", "地質"}));
    EXPECT_EQ(r.w->SSTab1->currentIndex(), 0);
    SpreadGrid* g = r.w->vaSpread3[0];
    EXPECT_EQ(g->maxRows(), 400);
    EXPECT_EQ(g->headerText(1, 1), QStringLiteral("距離 X(m)"));
    EXPECT_EQ(r.w->vaSpread3[1]->headerText(3, 1), QStringLiteral("形状"));
    EXPECT_EQ(g->text(1, 2), QStringLiteral("1.000"));
    EXPECT_EQ(g->text(2, 3), QStringLiteral("8.000"));
    EXPECT_EQ(r.w->CmbTisouNo->count(), 20);
    EXPECT_EQ(r.w->CmbTisouNo->itemText(19), QStringLiteral("地層線 ⑳"));
    EXPECT_EQ(r.w->DkFBFlow[2]->text(), QStringLiteral("自動計算 (配置条件)"));
    EXPECT_EQ(r.w->CmdAllDelete->toolTip(), QStringLiteral("座標データをすべて削除"));
    EXPECT_GE(r.redraws, 1);
    for (int tab = 0; tab < r.w->SSTab1->count(); ++tab) {
        SCOPED_TRACE(tab);
        r.w->SSTab1->setCurrentIndex(tab);
        expectTidy(r.w.get());
        snapshot(r.w.get(), QStringLiteral("coordinate_INPUT_%1").arg(tab));
    }
}

TEST(CoordinateInput, ATypedPointReachesTheDesign)
{
    Rig r;
    r.w->Form_Load();
    r.showActive();
    SpreadGrid* g = r.w->vaSpread3[0];
    typeCell(g, 1, 1, QStringLiteral("12.5"));
    EXPECT_EQ(r.d.ZahyouCount[0], 0); // X alone stores nothing
    EXPECT_EQ(g->text(1, 1), QStringLiteral("12.500"));
    typeCell(g, 2, 1, QStringLiteral("3.25"));
    ASSERT_EQ(r.d.ZahyouCount[0], 1);
    EXPECT_EQ(r.d.ZahyouXY.at(0, 0), (ZahyouPoint{12.5, 3.25}));
}

// Five ground points typed X Tab Y Enter through the real sheet, as the keyboard gives the keys:
// five right points, on every sheet (the ground, a stratum line, the slip surface).
TEST(CoordinateInput, FivePointsTypedXTabYEnterGiveFivePoints)
{
    struct Case {
        const char* what;
        int tab;
        int sheet;
        int16_t line;
    };
    const Case cases[] = {{"ground", 0, 0, 0}, {"stratum line 2", 1, 3, 4}, {"slip surface", 2, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        msg::ScriptedMessages script;
        Rig r;
        r.w->Form_Load();
        r.w->SSTab1->setCurrentIndex(c.tab);
        if (c.tab == 1)
            r.w->CmbTisouNo->setCurrentIndex(1);
        r.showActive();
        SpreadGrid* g = r.w->vaSpread3[static_cast<size_t>(c.sheet)];
        g->setFocus(Qt::MouseFocusReason);
        g->setActiveCell(1, 1);
        QApplication::processEvents();
        ASSERT_TRUE(keyboard::type(QStringLiteral("0\t10\n10\t20\n30\t50\n45.5\t60\n70\t120\n")));
        ASSERT_EQ(r.d.ZahyouCount[static_cast<size_t>(c.line)], 5);
        const std::vector<ZahyouPoint> want{{0, 10}, {10, 20}, {30, 50}, {45.5, 60}, {70, 120}};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(r.d.ZahyouXY.at(c.line, i), want[static_cast<size_t>(i)]) << "point " << i + 1;
        EXPECT_EQ(g->activeRow(), 6); // the next point's row
        EXPECT_EQ(g->activeCol(), 1);
        EXPECT_TRUE(script.calls().empty()) << script.calls()[0].text.toStdString();
    }
}

TEST(CoordinateInput, SlipSurfaceEntryShowsAStraightShape)
{
    Rig r;
    r.w->Form_Load();
    r.w->SSTab1->setCurrentIndex(2);
    SpreadGrid* g = r.w->vaSpread3[1];
    g->pasteText(QStringLiteral("1.0004\t2"));
    ASSERT_EQ(r.d.ZahyouCount[1], 1);
    EXPECT_DOUBLE_EQ(r.d.ZahyouXY.at(1, 0).X, 1.0); // the shown value, three decimals
    EXPECT_EQ(g->text(3, 1), QStringLiteral("直線"));
}

TEST(CoordinateInput, PasteWithAnEmptyRowKeepsTheLineWithoutGaps)
{
    msg::ScriptedMessages script;
    Rig r;
    r.w->Form_Load();
    SpreadGrid* g = r.w->vaSpread3[0];
    g->setActiveCell(1, 1);
    QApplication::clipboard()->setText(QStringLiteral("1\t1\r\n\t\r\n3\t3\r\n"));
    r.w->pasteIntoSheet();
    EXPECT_EQ(r.d.ZahyouCount[0], 1);
    EXPECT_EQ(r.d.ZahyouXY.at(0, 2), ZahyouPoint{});
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(script.calls()[0].text,
              QStringLiteral("3行目の前に座標のない行があるため、3行目から後の座標は取り込みませんでした。"));
    EXPECT_EQ(g->text(1, 3), QString()); // the sheet shows what the line holds
    EXPECT_EQ(g->text(1, 1), QStringLiteral("1.000"));
}

// What a sheet does not take says which cell and why; what goes back in X is told at entry.
TEST(CoordinateInput, BadEntriesAreToldAndLoseNothing)
{
    struct Case {
        const char* name;
        std::function<void(coordinate_INPUT&, SpreadGrid*)> act;
        std::vector<QString> messages;
        int points; // ground points afterwards
    };
    const Case cases[] = {
        {"a pasted block with one letter cell",
         [](coordinate_INPUT& w, SpreadGrid* g) {
             g->setActiveCell(1, 1);
             QApplication::clipboard()->setText(QStringLiteral("0\t10\r\n5\t1O\r\n10\t12\r\n"));
             w.pasteIntoSheet();
         },
         {QStringLiteral("地表面の標高 Y(m)の2行目「1O」は数値ではありません。"),
          QStringLiteral("3行目の前に座標のない行があるため、3行目から後の座標は取り込みませんでした。")},
         1},
        {"a pasted coordinate beyond the cell's range",
         [](coordinate_INPUT& w, SpreadGrid* g) {
             g->setActiveCell(1, 1);
             QApplication::clipboard()->setText(QStringLiteral("0\t10\r\n12345\t11\r\n"));
             w.pasteIntoSheet();
         },
         {QStringLiteral("地表面の距離 X(m)の2行目「12345」は-999.999～9999.999の範囲で入力して下さい。")},
         1},
        {"a pasted line that goes back",
         [](coordinate_INPUT& w, SpreadGrid* g) {
             g->setActiveCell(1, 1);
             QApplication::clipboard()->setText(QStringLiteral("0\t10\r\n10\t12\r\n5\t14\r\n"));
             w.pasteIntoSheet();
         },
         {section::XOrderMessage([] {
              Design d;
              sectionlines::setLine(d, 0, {{0, 10}, {10, 12}, {5, 14}});
              return d;
          }(),
                                 0, 3)},
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        msg::ScriptedMessages script;
        Rig r;
        r.w->Form_Load();
        c.act(*r.w, r.w->vaSpread3[0]);
        QApplication::processEvents();
        std::vector<QString> texts;
        for (const msg::Request& m : script.calls())
            texts.push_back(m.text);
        EXPECT_EQ(texts, c.messages);
        EXPECT_EQ(r.d.ZahyouCount[0], c.points);
    }
}

// Letters typed into a coordinate cell are not dropped without a word: they go into the cell's
// editor, and when it ends the cell refuses them as a number box does ("入力条件エラー"),
// naming the sheet, the column and the row; the cell and the line keep what they held.
TEST(CoordinateInput, LettersTypedIntoACellAreToldNamingTheCell)
{
    struct Case {
        const char* what;
        int tab;
        int sheet;
        int col;
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"ground, Y", 0, 0, 2, "1O", "地表面の標高 Y(m)の1行目「1O」は数値ではありません。"},
        {"stratum line 2, X", 1, 3, 1, "abc", "地層線 ②の距離 X(m)の1行目「abc」は数値ではありません。"},
        {"slip surface, a sign and a letter", 2, 1, 1, "x-", "すべり面の距離 X(m)の1行目「x-」は数値ではありません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        msg::ScriptedMessages script;
        Rig r;
        r.w->Form_Load();
        r.w->SSTab1->setCurrentIndex(c.tab);
        if (c.tab == 1)
            r.w->CmbTisouNo->setCurrentIndex(1);
        r.showActive();
        SpreadGrid* g = r.w->vaSpread3[static_cast<size_t>(c.sheet)];
        g->pasteText(QStringLiteral("5\t10"));
        ASSERT_TRUE(script.calls().empty());
        const Design before = r.d;
        typeCell(g, c.col, 1, QString::fromUtf8(c.typed));
        QApplication::processEvents();
        ASSERT_EQ(script.calls().size(), 1u);
        EXPECT_EQ(script.calls()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(script.calls()[0].title, QStringLiteral("入力条件エラー"));
        EXPECT_EQ(g->text(1, 1), QStringLiteral("5.000"));
        EXPECT_EQ(g->text(2, 1), QStringLiteral("10.000"));
        EXPECT_EQ(r.d.ZahyouXY, before.ZahyouXY);
        EXPECT_EQ(r.d.ZahyouCount, before.ZahyouCount);
    }
}

TEST(CoordinateInput, InsertAndDeleteAskAndShiftTheRanges)
{
    msg::ScriptedMessages script;
    Rig r;
    ground(r.d, 6);
    r.d.NorimenRanges[0].TopIndex = 2;
    r.d.NorimenRanges[0].BottomIndex = 5;
    r.w->Form_Load();
    SpreadGrid* g = r.w->vaSpread3[0];
    g->setActiveCell(1, 3);
    script.queue(msg::vbYes);
    r.w->insertClicked(false);
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(script.calls()[0].text, QStringLiteral("3行目に座標を挿入します。"));
    EXPECT_EQ(script.calls()[0].defaultButton(), msg::vbDefaultButton1);
    EXPECT_EQ(r.d.ZahyouCount[0], 7);
    EXPECT_EQ(r.d.NorimenRangesWork[0].BottomIndex, 6);
    EXPECT_EQ(r.d.NorimenRanges[0].BottomIndex, 6);
    EXPECT_EQ(g->text(1, 3), QStringLiteral("1.500"));

    script.clear();
    g->setSelection(1, 3, 1, 5);
    script.queue(msg::vbYes);
    r.w->deleteClicked(false);
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(script.calls()[0].text, QStringLiteral("3～5行目の座標を削除してもいいですか？"));
    EXPECT_EQ(script.calls()[0].defaultButton(), msg::vbDefaultButton2);
    EXPECT_EQ(r.d.ZahyouCount[0], 4);
    EXPECT_EQ(g->activeRow(), 2);
    // No to the question changes nothing.
    script.clear();
    g->setActiveCell(1, 1);
    script.queue(msg::vbNo);
    r.w->deleteClicked(false);
    EXPECT_EQ(r.d.ZahyouCount[0], 4);
}

TEST(CoordinateInput, InsertIntoAFullLineIsRefusedWithAMessage)
{
    msg::ScriptedMessages script;
    Rig r;
    ground(r.d, 400);
    r.w->Form_Load();
    r.w->vaSpread3[0]->setActiveCell(1, 10);
    r.w->insertClicked(true);
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(script.calls()[0].text, section::FullLineMessage());
    EXPECT_EQ(r.d.ZahyouCount[0], 400);
}

TEST(CoordinateInput, AllDeleteClearsTheSectionAfterYes)
{
    msg::ScriptedMessages script;
    Rig r;
    ground(r.d, 5);
    r.w->Form_Load();
    r.w->SSTab1->setCurrentIndex(2);
    script.queue(msg::vbNo);
    r.w->allDeleteClicked();
    EXPECT_EQ(r.d.ZahyouCount[0], 5);
    script.queue(msg::vbYes);
    r.w->allDeleteClicked();
    EXPECT_EQ(script.calls()[1].text, QStringLiteral("[地表面]から[地質]までのすべてのデータを削除してもよろしいですか？"));
    EXPECT_EQ(r.d.ZahyouCount[0], 0);
    EXPECT_EQ(r.w->SSTab1->currentIndex(), 0);
    EXPECT_EQ(r.w->vaSpread3[0]->text(1, 1), QString());
}

TEST(CoordinateInput, StrataTabRecognisesAndASoilChoiceNamesTheLayer)
{
    msg::ScriptedMessages script;
    Rig r;
    ground(r.d, 3);
    r.bridge.count = 2;
    r.w->Form_Load();
    r.w->SSTab1->setCurrentIndex(4);
    EXPECT_EQ(r.w->TisouRowCount, 2);
    EXPECT_EQ(r.w->SpdTisou->maxRows(), 2);
    EXPECT_EQ(r.w->SpdTisou->text(1, 2), QStringLiteral("2"));
    r.w->SpdTisou->setText(3, 2, QStringLiteral("砂質土"));
    r.w->strataCellChanged(3, 2);
    EXPECT_EQ(r.d.TisouTishitu[1], 3);
    EXPECT_EQ(r.d.TisouName[1], QStringLiteral("②層 砂質土"));
    EXPECT_EQ(r.d.TisouColor[1], r.colors[3]);
    EXPECT_EQ(r.w->SpdTisou->text(2, 2), QStringLiteral("②層 砂質土"));
    EXPECT_EQ(r.w->SpdTisou->backColor(4, 2).value_or(0), r.colors[3]);
    EXPECT_TRUE(script.calls().empty());
}

TEST(CoordinateInput, ClosingRestoresTheRecordsAndReturnsToTheSettings)
{
    Rig r;
    r.w->Form_Load();
    r.w->show();
    r.d.AncDataBackup.setFixedDrillDiameter(90);
    r.d.AncInput.setFixedDrillDiameter(135);
    r.w->ReturnButtons[1]->click();
    EXPECT_FALSE(r.w->isVisible());
    EXPECT_EQ(r.taskbar, 1);
    EXPECT_EQ(r.d.AncInput.fixedDrillDiameter(), 90);
    EXPECT_EQ(r.common, (std::vector<commands::SettingsScreen>{commands::SettingsScreen::ReactionBody}));
    EXPECT_FALSE(r.w->ReturnTo.has_value());
    EXPECT_EQ(r.placement.State, 0);
    EXPECT_GE(r.placement.Width, 12630);
    // A busy screen refuses to close.
    r.w->show();
    r.w->FormBusy = -1;
    r.w->close();
    EXPECT_TRUE(r.w->isVisible());
    r.w->FormBusy = 0;
}

TEST(CoordinateInput, CopyDialogAndShapeDialogFollowShowForm)
{
    sectionui::frmZahyouCopy copy;
    int16_t moto = -5;
    int16_t saki = -5;
    whenShown<sectionui::frmZahyouCopy>([](sectionui::frmZahyouCopy* d) {
        EXPECT_EQ(d->Label8->text(), QStringLiteral("地層線 ③"));
        d->Combo1->setCurrentIndex(0);
        d->findChild<QPushButton*>(QStringLiteral("Command1_0"))->click();
    });
    EXPECT_EQ(copy.ShowForm(moto, saki, 1, 2), -1);
    EXPECT_EQ(moto, 0);
    EXPECT_EQ(saki, 5);

    sectionui::Enko_type shape;
    int16_t code = 3;
    whenShown<sectionui::Enko_type>([](sectionui::Enko_type* d) { d->reject(); });
    EXPECT_EQ(shape.ShowForm(code), 0);
    EXPECT_EQ(code, 3);
    whenShown<sectionui::Enko_type>([](sectionui::Enko_type* d) {
        qobject_cast<QAbstractButton*>(d->Command4[2])->click();
    });
    EXPECT_EQ(shape.ShowForm(code), -1);
    EXPECT_EQ(code, 2);
}

TEST(CoordinateInput, ColourDialogStoresOnlyOnOk)
{
    section::LayerColorTable defaults{};
    defaults.fill(0x123456);
    const section::LayerColorTable builtIn{0xFFFFFF, 0xC8C8C8, 0x96FAFA, 0xA0F0DC, 0xE6E6AA, 0xC0FFC0,
                                           0xF0D2AA, 0xD2AAC8, 0xD2C8FA, 0xD2FFFF, 0x8CBED2};
    int written = 0;
    sectionui::DlgTisouColor dialog(defaults, builtIn, [&] { ++written; });
    whenShown<sectionui::DlgTisouColor>([](sectionui::DlgTisouColor* d) {
        d->restoreBuiltIn();
        d->reject();
    });
    EXPECT_EQ(dialog.ShowForm(), 0);
    EXPECT_EQ(defaults[2], 0x123456);
    EXPECT_EQ(written, 0);
    whenShown<sectionui::DlgTisouColor>([](sectionui::DlgTisouColor* d) {
        EXPECT_EQ(d->swatch(2), 0x123456);
        d->restoreBuiltIn();
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("OK"))
                b->click();
    });
    EXPECT_EQ(dialog.ShowForm(), -1);
    EXPECT_EQ(defaults, builtIn);
    EXPECT_EQ(written, 1);
    expectTidy(&dialog);
}

namespace {

// Every control shown in the window, by its place in the window and its size.
std::vector<std::pair<QWidget*, QRect>> shownPlaces(QWidget* window)
{
    std::vector<std::pair<QWidget*, QRect>> out;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (!w->isWindow() && w->isVisibleTo(window))
            out.emplace_back(w, QRect(w->mapTo(window, QPoint(0, 0)), w->size()));
    return out;
}

// The strata table as the engineer sees it: its rows, the lock of its number column and its texts.
QStringList strataTable(coordinate_INPUT& w)
{
    QStringList out{QString::number(w.SpdTisou->maxRows()), QString::number(w.SpdTisou->isLocked(1, 1))};
    for (int r = 1; r <= w.SpdTisou->maxRows(); ++r)
        for (int c = 1; c <= 3; ++c)
            out << w.SpdTisou->text(c, r);
    return out;
}

} // namespace

// The opening makes the ground's page only; every other page is made when it is shown or one of
// its controls is used, or once the screen was painted, and gives what a page made at the
// opening gives: nothing shown moves, and the strata table holds what the load gave it.
TEST(CoordinateInput, PagesMadeLaterMoveNothingAndHoldWhatTheLoadGaveThem)
{
    using sectionui::SheetPage;
    const SheetPage later[] = {SheetPage::StrataLine, SheetPage::Slip, SheetPage::Anchorage, SheetPage::Strata};
    Rig lazy, eager;
    for (Rig* r : {&lazy, &eager}) {
        ground(r->d, 3);
        r->bridge.count = 2;
    }
    for (SheetPage p : later)
        eager.w->MakePage(p);
    for (Rig* r : {&lazy, &eager}) {
        r->w->Form_Load();
        r->w->show();
    }
    EXPECT_TRUE(lazy.w->IsPageMade(SheetPage::Ground));
    for (SheetPage p : later)
        EXPECT_FALSE(lazy.w->IsPageMade(p)) << static_cast<int>(p);
    const auto before = shownPlaces(lazy.w.get());
    ASSERT_GT(before.size(), 10u);
    int compared = 0;
    for (const auto& [w, place] : before) {
        // The controls of a name of their own in both windows.
        const auto twins = eager.w->findChildren<QWidget*>(w->objectName());
        if (!w->objectName().isEmpty() && twins.size() == 1 && lazy.w->findChildren<QWidget*>(w->objectName()).size() == 1) {
            const QWidget* twin = twins.front();
            ++compared;
            EXPECT_EQ(QRect(twin->mapTo(eager.w.get(), QPoint(0, 0)), twin->size()), place)
                << w->objectName().toStdString();
        }
    }
    EXPECT_GE(compared, 10);

    // A page shown without its tab's signal is made all the same, with its controls shown.
    lazy.w->SSTab1->blockSignals(true);
    lazy.w->SSTab1->setCurrentIndex(static_cast<int>(SheetPage::Slip));
    lazy.w->SSTab1->blockSignals(false);
    EXPECT_TRUE(lazy.w->IsPageMade(SheetPage::Slip));
    EXPECT_TRUE(lazy.w->vaSpread3[1]->isVisible());
    EXPECT_TRUE(lazy.w->CmdTanenko->isVisible());
    lazy.w->SSTab1->setCurrentIndex(0);

    // The strata table read after the load holds what the load gave it, also after a
    // recognition.
    EXPECT_EQ(strataTable(*lazy.w), strataTable(*eager.w));
    for (Rig* r : {&lazy, &eager})
        r->w->DkFBTisouNinshiki->click();
    EXPECT_EQ(strataTable(*lazy.w), strataTable(*eager.w));
    EXPECT_EQ(strataTable(*lazy.w).front(), QStringLiteral("2"));

    // The rest are made between events once the screen was painted; nothing shown moves.
    QElapsedTimer wait;
    wait.start();
    while (!lazy.w->IsPageMade(SheetPage::Anchorage) && wait.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    for (SheetPage p : later)
        EXPECT_TRUE(lazy.w->IsPageMade(p)) << static_cast<int>(p);
    QApplication::processEvents();
    for (const auto& [w, place] : before)
        EXPECT_EQ(QRect(w->mapTo(lazy.w.get(), QPoint(0, 0)), w->size()), place) << w->metaObject()->className() << " "
                                                                                  << w->objectName().toStdString();
}

// What the opening would load, loaded ahead of it (as the program does after its main window
// shows), leaves no window behind and changes nothing the opened screen shows.
TEST(CoordinateInput, LoadingTheScreensResourcesAheadLeavesNoWindowAndChangesNothing)
{
    Rig before;
    ground(before.d, 3);
    before.w->Form_Load();
    before.w->show();
    const auto shownBefore = shownPlaces(before.w.get());
    const auto windows = QApplication::topLevelWidgets().size();
    sectionui::LoadScreenPictures(*before.w);
    for (int part = 0; sectionui::LoadScreenTexts(part); ++part) {
    }
    sectionui::LoadScreenSheet();
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
    Rig after;
    ground(after.d, 3);
    after.w->Form_Load();
    after.w->show();
    const auto shownAfter = shownPlaces(after.w.get());
    ASSERT_EQ(shownAfter.size(), shownBefore.size());
    for (std::size_t i = 0; i < shownAfter.size(); ++i)
        EXPECT_EQ(shownAfter[i].second, shownBefore[i].second) << shownAfter[i].first->metaObject()->className();
    EXPECT_EQ(after.w->vaSpread3[0]->text(2, 3), QStringLiteral("8.000"));
}

namespace {

// The stratum-line sheet of line ② holding two points, focused at `row` of column `col`, the
// screen shown as the engineer sees it.
SpreadGrid* strataSheetAt(Rig& r, int col, int row)
{
    sectionlines::setLine(r.d, 4, {{0, 1}, {5, 2}});
    r.w->Form_Load();
    r.w->SSTab1->setCurrentIndex(1);
    r.w->CmbTisouNo->setCurrentIndex(1);
    r.showActive();
    SpreadGrid* g = r.w->vaSpread3[3];
    g->setFocus(Qt::MouseFocusReason);
    g->setActiveCell(col, row);
    QApplication::processEvents();
    return g;
}

std::vector<ZahyouPoint> pointsOf(const Design& d, int16_t line)
{
    std::vector<ZahyouPoint> out;
    for (int i = 0; i < d.ZahyouCount[static_cast<size_t>(line)]; ++i)
        out.push_back(d.ZahyouXY.at(line, i));
    return out;
}

} // namespace

// Values typed into the stratum-line sheet below the line's next row stay where they were typed
// and never move into a row above, over its value: typed column by column (every X, then every
// Y), row by row from the bottom up, or in a row far down first, the line takes every point in
// its row once the rows before it hold theirs; a row waiting for them is told under the sheet.
TEST(CoordinateInput, ValuesTypedBelowTheStrataLinesNextRowStayWhereTheyWereTyped)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::pair<int, int>, QString>> typing; // (column, row) and the keys
    };
    const Case cases[] = {
        {"X column first, then Y", {{{1, 3}, QStringLiteral("10\n20\n30\n")}, {{2, 3}, QStringLiteral("5\n6\n7\n")}}},
        {"rows from the bottom up",
         {{{1, 5}, QStringLiteral("30\t7\n")}, {{1, 4}, QStringLiteral("20\t6\n")}, {{1, 3}, QStringLiteral("10\t5\n")}}},
        {"the last row first", {{{1, 5}, QStringLiteral("30\t7\n")}, {{1, 3}, QStringLiteral("10\t5\n20\t6\n")}}},
    };
    const std::vector<ZahyouPoint> want{{0, 1}, {5, 2}, {10, 5}, {20, 6}, {30, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        msg::ScriptedMessages script;
        Rig r;
        SpreadGrid* g = strataSheetAt(r, 1, 3);
        for (size_t k = 0; k < c.typing.size(); ++k) {
            const auto& [cell, keys] = c.typing[k];
            g->setActiveCell(cell.first, cell.second);
            QApplication::processEvents();
            ASSERT_TRUE(keyboard::type(keys));
            if (k + 1 < c.typing.size()) {
                // Nothing taken past a row without a point, nothing moved: the rows above keep their values.
                EXPECT_EQ(r.d.ZahyouXY.at(4, 1), (ZahyouPoint{5, 2}));
                EXPECT_EQ(vb::Val(g->text(1, 2)), 5.0);
            }
        }
        EXPECT_EQ(pointsOf(r.d, 4), want);
        for (int row = 1; row <= 5; ++row) {
            EXPECT_EQ(vb::Val(g->text(1, row)), want[static_cast<size_t>(row - 1)].X) << "row " << row;
            EXPECT_EQ(vb::Val(g->text(2, row)), want[static_cast<size_t>(row - 1)].Y) << "row " << row;
        }
        EXPECT_TRUE(script.calls().empty()) << script.calls()[0].text.toStdString();
    }
}

// A row typed far below the line's points waits in the sheet, told under it; it stays when the
// sheet shows another stratum line and comes back with its own; the points typed before it take
// it into the line.
TEST(CoordinateInput, ARowWaitingBelowAGapIsToldAndKeptWhileAnotherLineIsShown)
{
    msg::ScriptedMessages script;
    Rig r;
    SpreadGrid* g = strataSheetAt(r, 1, 8);
    ASSERT_TRUE(keyboard::type(QStringLiteral("40\t9\n")));
    EXPECT_EQ(r.d.ZahyouCount[4], 2);
    EXPECT_EQ(vb::Val(g->text(1, 8)), 40.0);
    const QLabel* note = r.w->findChild<QLabel*>(QStringLiteral("LblLineNote_3"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisibleTo(r.w.get()));
    EXPECT_EQ(note->text(), section::WaitingRowNote(r.d, 4, 8));
    EXPECT_TRUE(note->text().contains(QStringLiteral("8行目")) && note->text().contains(QStringLiteral("3行目")))
        << note->text().toStdString();

    r.w->CmbTisouNo->setCurrentIndex(0);
    EXPECT_TRUE(g->text(1, 8).isEmpty()) << "line ① shows line ②'s row";
    r.w->CmbTisouNo->setCurrentIndex(1);
    EXPECT_EQ(vb::Val(g->text(1, 8)), 40.0);
    EXPECT_EQ(vb::Val(g->text(2, 8)), 9.0);

    // 最後尾削除 takes the last point and its row: the row left is no row typed ahead.
    r.w->deleteLastClicked();
    EXPECT_EQ(r.d.ZahyouCount[4], 1);
    EXPECT_TRUE(g->text(1, 2).isEmpty());
    EXPECT_EQ(vb::Val(g->text(1, 8)), 40.0);
    ASSERT_NO_FATAL_FAILURE(r.w->CmbTisouNo->setCurrentIndex(0));
    r.w->CmbTisouNo->setCurrentIndex(1);
    EXPECT_TRUE(g->text(1, 2).isEmpty());

    g->setFocus(Qt::MouseFocusReason);
    g->setActiveCell(1, 2);
    QApplication::processEvents();
    ASSERT_TRUE(keyboard::type(QStringLiteral("5\t2\n10\t3\n15\t4\n20\t5\n25\t6\n30\t7\n")));
    EXPECT_EQ(r.d.ZahyouCount[4], 8);
    EXPECT_EQ(r.d.ZahyouXY.at(4, 7), (ZahyouPoint{40, 9}));
    EXPECT_TRUE(script.calls().empty()) << script.calls()[0].text.toStdString();
}

// A paste of more rows than the sheet holds is told: 401 rows from row 1 give the line its 400
// points and say that the last row was not pasted.
TEST(CoordinateInput, APastePastTheSheetsLastRowIsTold)
{
    msg::ScriptedMessages script;
    Rig r;
    SpreadGrid* g = strataSheetAt(r, 1, 1);
    QString rows;
    for (int i = 0; i < 401; ++i)
        rows += QStringLiteral("%1\t%2\r\n").arg(i).arg(10 - i * 0.01);
    QApplication::clipboard()->setText(rows);
    r.w->pasteIntoSheet();
    EXPECT_EQ(r.d.ZahyouCount[4], 400);
    EXPECT_EQ(g->maxRows(), 400);
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(script.calls()[0].text,
              section::LineLabel(4) + QStringLiteral("に貼り付けた401行のうち、表の最後の行（400行目）より後になる1行は貼り付けませんでした。"));
}

namespace {

// One coordinate sheet as the engineer reaches it: its tab, its line (the strata sheet shows
// 地層線②) and the sheet, its line holding two points, the window shown and active.
struct SheetCase {
    const char* name;
    int sheet;
    int tab;
    int16_t line;
};
const SheetCase kSheets[] = {
    {"地表面", 0, 0, 0}, {"すべり面", 1, 2, 1}, {"定着地盤", 2, 3, 2}, {"地層線②", 3, 1, 4}};

SpreadGrid* sheetOf(Rig& r, const SheetCase& c)
{
    sectionlines::setLine(r.d, c.line, {{0, 1}, {5, 2}});
    r.w->Form_Load();
    r.w->SSTab1->setCurrentIndex(c.tab);
    if (c.sheet == 3)
        r.w->CmbTisouNo->setCurrentIndex(c.line - 3);
    r.showActive();
    SpreadGrid* g = r.w->vaSpread3[static_cast<size_t>(c.sheet)];
    g->setFocus(Qt::MouseFocusReason);
    return g;
}

// Types keys from a cell of the sheet as the keyboard gives them.
::testing::AssertionResult typeAt(SpreadGrid* g, int col, int row, const QString& keys)
{
    g->setFocus(Qt::MouseFocusReason);
    g->setActiveCell(col, row);
    QApplication::processEvents();
    return keyboard::type(keys) ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "no focus";
}

QString noteOf(const Rig& r, int sheet)
{
    const auto* note = r.w->findChild<QLabel*>(QStringLiteral("LblLineNote_%1").arg(sheet));
    return note && note->isVisibleTo(r.w.get()) ? note->text() : QString();
}

} // namespace

// A row typed below an empty row of any coordinate sheet waits there, told; a 挿入 above it
// or a paste into the empty row closes the gap and takes it into its line, told, and what
// comes after (a second 挿入) keeps it: no typed point is lost.
TEST(CoordinateInput, ARowWaitingBelowAGapGoesIntoItsLineWhenAnInsertionOrAPasteClosesTheGap)
{
    enum class Road { Insert, Paste };
    for (const SheetCase& c : kSheets)
        for (const Road road : {Road::Insert, Road::Paste}) {
            SCOPED_TRACE(std::string(c.name) + (road == Road::Insert ? " 挿入" : " paste"));
            msg::ScriptedMessages script;
            Rig r;
            SpreadGrid* g = sheetOf(r, c);
            ASSERT_TRUE(typeAt(g, 1, 4, QStringLiteral("40\t9\n")));
            ASSERT_EQ(r.d.ZahyouCount[static_cast<size_t>(c.line)], 2);
            EXPECT_EQ(noteOf(r, c.sheet), section::WaitingRowNote(r.d, c.line, 4));
            std::vector<ZahyouPoint> want;
            if (road == Road::Insert) {
                g->setActiveCell(1, 2);
                script.queue(msg::vbYes);
                r.w->insertClicked(false);
                ASSERT_EQ(script.calls().size(), 1u);
                EXPECT_EQ(script.calls()[0].text, QStringLiteral("2行目に座標を挿入します。"));
                want = {{0, 1}, {2.5, 1.5}, {5, 2}, {40, 9}};
            } else {
                QApplication::clipboard()->setText(QStringLiteral("10\t5\r\n"));
                g->setActiveCell(1, 3);
                r.w->pasteIntoSheet();
                EXPECT_TRUE(script.calls().empty()) << script.calls()[0].text.toStdString();
                want = {{0, 1}, {5, 2}, {10, 5}, {40, 9}};
            }
            EXPECT_EQ(sectionlines::line(r.d, c.line), want);
            EXPECT_EQ(g->text(1, 4), QStringLiteral("40.000"));
            EXPECT_EQ(g->text(2, 4), QStringLiteral("9.000"));
            if (c.sheet == 1 || c.sheet == 2)
                EXPECT_EQ(g->text(3, 4), basZahyou::GetKeijyouName(0));
            EXPECT_TRUE(noteOf(r, c.sheet).contains(section::RowsTakenNote(c.line, {4}))) << noteOf(r, c.sheet).toStdString();
            EXPECT_TRUE(r.w->UntakenRows().empty());

            // The next 挿入 moves it down as one of the line's points.
            script.clear();
            g->setActiveCell(1, 1);
            script.queue(msg::vbYes);
            r.w->insertClicked(false);
            ASSERT_EQ(r.d.ZahyouCount[static_cast<size_t>(c.line)], 5);
            EXPECT_EQ(r.d.ZahyouXY.at(c.line, 4), (ZahyouPoint{40, 9}));
            EXPECT_EQ(g->text(1, 5), QStringLiteral("40.000"));
        }
}

// A row holding one value below the line's points is pushed down by each 挿入 that needs its
// row, keeping its value and staying out of the line, and a row waiting two rows below the
// gap keeps waiting, told; typing the missing value then takes the row in.
TEST(CoordinateInput, TypedRowsThatAnInsertionReachesMoveDownAndKeepTheirValues)
{
    msg::ScriptedMessages script;
    Rig r;
    const SheetCase& c = kSheets[3];
    SpreadGrid* g = sheetOf(r, c);
    ASSERT_TRUE(typeAt(g, 1, 3, QStringLiteral("7\n")));
    ASSERT_TRUE(typeAt(g, 1, 5, QStringLiteral("40\t9\n")));
    ASSERT_EQ(r.d.ZahyouCount[4], 2);
    for (int insertion = 1; insertion <= 2; ++insertion) {
        g->setActiveCell(1, 1);
        script.queue(msg::vbYes);
        r.w->insertClicked(false);
        ASSERT_EQ(r.d.ZahyouCount[4], 2 + insertion);
    }
    // Rows 3 and 4 took points: the row with one value moved to row 5 and pushed the waiting
    // row to row 6.
    EXPECT_EQ(g->text(1, 5), QStringLiteral("7.000"));
    EXPECT_TRUE(g->text(2, 5).isEmpty());
    EXPECT_EQ(g->text(1, 6), QStringLiteral("40.000"));
    const std::vector<section::UntakenRow> rows = r.w->UntakenRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].row, 5);
    EXPECT_TRUE(rows[0].hasX && !rows[0].hasY);
    EXPECT_EQ(rows[1].row, 6);
    EXPECT_EQ(noteOf(r, 3), section::WaitingRowNote(r.d, 4, 6));

    ASSERT_TRUE(typeAt(g, 2, 5, QStringLiteral("8\n")));
    EXPECT_EQ(r.d.ZahyouCount[4], 6);
    EXPECT_EQ(r.d.ZahyouXY.at(4, 4), (ZahyouPoint{7, 8}));
    EXPECT_EQ(r.d.ZahyouXY.at(4, 5), (ZahyouPoint{40, 9}));
    EXPECT_TRUE(r.w->UntakenRows().empty());
}

// 閉じる, a return button and the window's close box ask about a row typed and not taken into
// its line, on every sheet and whichever tab is shown: いいえ keeps the screen open on the row,
// はい closes without it, and the screen opened again shows no trace of it.
TEST(CoordinateInput, ClosingAsksAboutARowNotTakenIntoItsLine)
{
    enum class Road { CloseButton, ReturnButton, CloseBox };
    for (const SheetCase& c : kSheets)
        for (const Road road : {Road::CloseButton, Road::ReturnButton, Road::CloseBox}) {
            SCOPED_TRACE(std::string(c.name) + " road " + std::to_string(static_cast<int>(road)));
            msg::ScriptedMessages script;
            Rig r;
            SpreadGrid* g = sheetOf(r, c);
            ASSERT_TRUE(typeAt(g, 1, 4, QStringLiteral("40\t9\n")));
            r.w->SSTab1->setCurrentIndex(4); // the 地質 tab on view
            script.clear();
            const auto close = [&] {
                switch (road) {
                case Road::CloseButton: r.w->CmdClose->click(); break;
                case Road::ReturnButton: r.w->ReturnButtons[0]->click(); break;
                case Road::CloseBox: r.w->close(); break;
                }
                QApplication::processEvents();
            };
            const std::vector<section::UntakenRow> rows{{c.line, 4, true, true}};
            const QString question = section::UntakenRowsQuestion(r.d, commands::TypedRowsRoad::Close, rows);
            EXPECT_TRUE(question.contains(section::LineLabel(c.line) + QStringLiteral(" 4行目（3行目に座標がありません）")))
                << question.toStdString();

            script.queue(msg::vbNo);
            close();
            ASSERT_EQ(script.calls().size(), 1u);
            EXPECT_EQ(script.calls()[0].text, question);
            EXPECT_EQ(script.calls()[0].style, msg::vbYesNo + msg::vbExclamation + msg::vbDefaultButton2);
            EXPECT_TRUE(r.w->isVisible());
            EXPECT_TRUE(r.w->isLoaded());
            EXPECT_EQ(r.w->SSTab1->currentIndex(), c.tab);
            EXPECT_EQ(g->activeRow(), 4);
            EXPECT_EQ(g->text(1, 4), QStringLiteral("40.000"));
            EXPECT_TRUE(r.common.empty());
            EXPECT_EQ(r.taskbar, 0);

            script.clear();
            script.queue(msg::vbYes);
            close();
            ASSERT_EQ(script.calls().size(), 1u);
            EXPECT_FALSE(r.w->isVisible());
            EXPECT_EQ(r.taskbar, 1);
            EXPECT_EQ(r.common.size(), road == Road::ReturnButton ? 1u : 0u);
            EXPECT_EQ(r.d.ZahyouCount[static_cast<size_t>(c.line)], 2);
            // Opened again (loaded afresh after the close box): nothing of the row, nothing asked.
            script.clear();
            if (!r.w->isLoaded())
                r.w->Form_Load();
            r.w->show();
            r.w->SSTab1->setCurrentIndex(c.tab);
            EXPECT_TRUE(g->text(1, 4).isEmpty());
            EXPECT_TRUE(r.w->UntakenRows().empty());
            r.w->CmdClose->click();
            EXPECT_TRUE(script.calls().empty()) << script.calls()[0].text.toStdString();
        }
}

// The rows of every line are asked about, also of a strata line the sheet does not show, and
// a row with one value too.
TEST(CoordinateInput, TheCloseQuestionNamesEveryRowNotTaken)
{
    msg::ScriptedMessages script;
    Rig r;
    SpreadGrid* g = sheetOf(r, kSheets[3]);
    ASSERT_TRUE(typeAt(g, 1, 6, QStringLiteral("40\t9\n")));
    r.w->CmbTisouNo->setCurrentIndex(0);
    ASSERT_TRUE(typeAt(g, 2, 1, QStringLiteral("3\n")));
    r.w->SSTab1->setCurrentIndex(0);
    ASSERT_TRUE(typeAt(r.w->vaSpread3[0], 1, 1, QStringLiteral("2\n")));
    script.clear();
    script.queue(msg::vbNo);
    r.w->CmdClose->click();
    ASSERT_EQ(script.calls().size(), 1u);
    EXPECT_EQ(script.calls()[0].text,
              QStringLiteral("次の座標は、まだ線に取り込んでいません。\n"
                             "　地表面 1行目（標高 Y がありません）\n"
                             "　")
                  + section::LineLabel(3) + QStringLiteral(" 1行目（距離 X がありません）\n　") + section::LineLabel(4)
                  + QStringLiteral(" 6行目（3行目に座標がありません）\n"
                                   "取り込まずに閉じると、これらの座標は失われます。閉じてもよろしいですか？"));
    // いいえ shows the first of them.
    EXPECT_EQ(r.w->SSTab1->currentIndex(), 0);
    EXPECT_EQ(r.w->vaSpread3[0]->activeRow(), 1);
    EXPECT_TRUE(r.w->isVisible());
}

// The screen's panes keep their widths and every button its place whatever note or tab is
// shown: the notes under the sheets (a point going back, a closed line, a row waiting) wrap
// within the pane, on every tab, the 地質 tab too. At the room of a 1366 × 768 screen every
// control lies inside the window.
TEST(CoordinateInput, ThePanesAndButtonsHoldStillWhateverNoteOrTabIsShown)
{
    msg::ScriptedMessages script;
    Rig r;
    sectionlines::setLine(r.d, 0, {{0, 10}, {5, 8}, {10, 6}});
    sectionlines::setLine(r.d, 3, {{0, 5}, {10, 5}, {10, 3}, {0, 5}}); // a closed line
    sectionlines::setLine(r.d, 1, {{0, 9}, {5, 7}});
    sectionlines::setLine(r.d, 2, {{0, 8}, {5, 6}});
    r.w->Form_Load();
    r.w->resize(screenfit::maxClientSize());
    r.showActive();
    for (const SheetPage page : {SheetPage::StrataLine, SheetPage::Slip, SheetPage::Anchorage, SheetPage::Strata})
        r.w->MakePage(page);
    QApplication::processEvents();
    const QWidget* left = r.w->findChild<QWidget*>(QStringLiteral("FlowPane"))->parentWidget();

    // Where each pane and each button shown lies in the window (a button of a tab page by its
    // page).
    std::map<QString, QRect> first;
    const auto check = [&](const char* state) {
        SCOPED_TRACE(state);
        QApplication::processEvents();
        std::map<QString, QRect> now;
        now[QStringLiteral("left pane")] = QRect(left->mapTo(r.w.get(), QPoint()), left->size());
        now[QStringLiteral("drawing")] = QRect(r.w->drawArea()->mapTo(r.w.get(), QPoint()), r.w->drawArea()->size());
        for (QAbstractButton* b : r.w->findChildren<QAbstractButton*>()) {
            if (!b->isVisibleTo(r.w.get()) || b->window() != r.w.get())
                continue;
            QString key = b->objectName().isEmpty() ? b->text() : b->objectName();
            if (r.w->SSTab1->isAncestorOf(b))
                key = QString::number(r.w->SSTab1->currentIndex()) + QLatin1Char('/') + key;
            now[key] = QRect(b->mapTo(r.w.get(), QPoint()), b->size());
        }
        for (const auto& [key, rect] : now) {
            const auto [at, fresh] = first.emplace(key, rect);
            EXPECT_EQ(rect, at->second) << key.toStdString() << " moved";
        }
        expectTidy(r.w.get());
        for (QLabel* note : r.w->findChildren<QLabel*>())
            if (note->objectName().startsWith(QLatin1String("LblLineNote_")) && note->isVisibleTo(r.w.get())) {
                EXPECT_LE(note->width(), left->width()) << note->objectName().toStdString();
                EXPECT_GE(note->height(), note->heightForWidth(note->width())) << "a note cut short";
            }
        snapshot(r.w.get(), QStringLiteral("panes_") + QString::fromUtf8(state));
    };
    check("ground");
    // A point going back, and a row waiting below a gap.
    SpreadGrid* g = r.w->vaSpread3[0];
    ASSERT_TRUE(typeAt(g, 1, 4, QStringLiteral("3\t5\n")));
    ASSERT_FALSE(noteOf(r, 0).isEmpty());
    check("ground going back");
    ASSERT_TRUE(typeAt(g, 1, 8, QStringLiteral("40\t1\n")));
    check("ground waiting");
    r.w->SSTab1->setCurrentIndex(1);
    ASSERT_FALSE(noteOf(r, 3).isEmpty()) << "the closed line is told";
    check("closed line");
    r.w->CmbTisouNo->setCurrentIndex(1);
    ASSERT_TRUE(typeAt(r.w->vaSpread3[3], 1, 5, QStringLiteral("40\t1\n")));
    ASSERT_FALSE(noteOf(r, 3).isEmpty());
    check("strata line waiting");
    for (int tab : {2, 3}) {
        r.w->SSTab1->setCurrentIndex(tab);
        ASSERT_TRUE(typeAt(r.w->vaSpread3[static_cast<size_t>(tab - 1)], 1, 6, QStringLiteral("40\t1\n")));
        check(tab == 2 ? "slip waiting" : "anchorage waiting");
    }
    r.w->CmbTisouNo->setCurrentIndex(0);
    r.w->SSTab1->setCurrentIndex(4);
    check("geology after a closed line");
    r.w->SSTab1->setCurrentIndex(1);
    check("closed line again");
    r.w->SSTab1->setCurrentIndex(0);
    check("ground again");

    // The window's smallest size fits the room, and there too every control lies inside, the
    // longest notes shown (a closed line with a row waiting) and the sheet still showing a row.
    r.w->SSTab1->setCurrentIndex(1);
    ASSERT_TRUE(typeAt(r.w->vaSpread3[3], 1, 7, QStringLiteral("40\t1\n")));
    EXPECT_TRUE(noteOf(r, 3).contains(section::WaitingRowNote(r.d, 3, 7)));
    EXPECT_TRUE(noteOf(r, 3).startsWith(section::LineEntryNote(r.d, 3, 0)));
    check("closed line and waiting");
    EXPECT_LE(r.w->minimumSizeHint().width(), screenfit::maxClientSize().width());
    EXPECT_LE(r.w->minimumSizeHint().height(), screenfit::maxClientSize().height());
    EXPECT_LE(r.w->minimumWidth(), screenfit::maxClientSize().width());
    EXPECT_LE(r.w->minimumHeight(), screenfit::maxClientSize().height());
    r.w->resize(r.w->minimumSize());
    QApplication::processEvents();
    expectTidy(r.w.get());
    EXPECT_GE(r.w->vaSpread3[3]->height(), 60) << "the sheet squeezed away";
    snapshot(r.w.get(), QStringLiteral("panes_smallest"));
}
