// One engineer's day on the sample project, through the program's own windows and buttons:
// the project opened from the File menu, the section screen, the conditions, the search of the
// 48 patterns, the result list (sort, tick, copy, list workbook, comparison workbook, every list
// report in preview, PDF and Word, the range detail window and its report), a result drawn,
// the CAD export, the search again with its movie, save, end, the project opened again from
// the recent files, and the end with unsaved work. The three hand-overs out of the result list
// each walk the day from the start to the window they hand over to; the reaction-body settings
// handed over also calculate, up to the result window and its report.
//
// Every window must come up on top of the window it was opened from and close again; every
// file written is read back by another program's reader; the design stays as it was where
// only outputs were made.
#include "dayroads.h"
#include "filedialogs.h"
#include "gridclicks.h"

#include "avicheck.h"
#include "testsupport.h"

#include "autodesign/flow.h"
#include "autodesign/ui/autodesignparts.h"
#include "conditions/ui/autocal.h"
#include "design/ui/dlgsuuryoudoshitsu.h"
#include "design/ui/frmhanrept.h"
#include "drawing/ui/dlgexportcad.h"
#include "engines/anchor/ui/ancsettingsdialog.h"
#include "engines/cost/ui/costsettingsdialog.h"
#include "engines/reaction/ui/resultdialog.h"
#include "engines/reaction/ui/settingsdialog.h"
#include "links/ui/dlgxml.h"
#include "platform/scratch.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/screenfit.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/textbox.h"
#include "quantity/ui/frmsuuryoujyouken.h"
#include "quantity/ui/frmsuuryoulist.h"
#include "reports/ui/frmpreview.h"
#include "results/kekkaform.h"
#include "results/ui/frmhikakureport.h"
#include "results/ui/frmkekka.h"
#include "results/ui/frmsort.h"
#include "section/ui/coordinate_input.h"
#include "shell/mainmenu.h"
#include "shell/ui/sectionscreen.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>

#include <iostream>

namespace {

// The folders exist and the environment points into them before anything reads it.
const bool kFoldersReady = (day::Folders::instance(), true);

constexpr int kSamplePatterns = 48;

QString home() { return day::Folders::instance().home(); }

// A copy of the sample project in a folder of the engineer's, one per walk.
QString copySample(const QString& walk) { return day::copySample(QStringLiteral("現場"), walk); }
using day::waitFor;
using day::answerFileDialog;
using day::designBytes;
using day::expectReadable;
using day::firstDifference;
using day::goodRow;
using day::openSectionScreen;
using day::preview;
using day::Screen;
using day::Search;
using day::searchThenList;
using day::tickRow;
using day::wordOf;

// Every message of the day is in Japanese.
void expectJapaneseMessages(const msg::ScriptedMessages& messages)
{
    static const QRegularExpression japanese(QStringLiteral("[\\x{3040}-\\x{30FF}\\x{4E00}-\\x{9FFF}\\x{FF00}-\\x{FFEF}]"));
    for (const msg::Request& r : messages.calls()) {
        std::cout << "  message: " << r.text.toStdString() << "\n";
        EXPECT_TRUE(r.text.contains(japanese)) << "a message not in Japanese: " << r.text.toStdString();
    }
}

bool saidOnce(const msg::ScriptedMessages& messages, const QString& text)
{
    int n = 0;
    for (const msg::Request& r : messages.calls())
        n += r.text == text ? 1 : 0;
    return n == 1;
}

QStringList column(SpreadGrid* grid, int col)
{
    QStringList out;
    for (int row = 1; row <= grid->maxRows(); ++row)
        out << grid->text(col, row);
    return out;
}

// No temporary file of a save beside the project.
void expectOnlyTheProject(const QString& project)
{
    const QFileInfo info(project);
    const QStringList left =
        QDir(info.absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_EQ(left, QStringList{info.fileName()});
}

struct Clock {
    QElapsedTimer t;
    const char* what;
    explicit Clock(const char* w) : what(w) { t.start(); }
    ~Clock() { std::cout << "  " << what << ": " << t.elapsed() / 1000.0 << " s\n"; }
};

} // namespace

// ---- the day without the hand-overs ---------------------------------------------------------

TEST(EngineersDay, TheSampleFromOpeningToTheEndWithEveryOutputOfTheResultList)
{
    Clock clock("the day");
    ASSERT_TRUE(kFoldersReady);
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    const QString project = copySample(QStringLiteral("一日"));
    const QString out = day::emptyOutputFolder(QStringLiteral("出力"));
    // The day begins with no recent files: the list is kept in the day's configuration folder,
    // which the walks before this one in the run may have filled (a path listed keeps its place).
    shell::RecentFiles().ClearRecentFiles();
    QStringList outputs;
    QByteArray savedProject;
    QByteArray savedDesign;
    int16_t chosen = -1;
    {
        day::Program p;
        ASSERT_TRUE(p.start());
        shellui::frmMainMenu* main = p.main();

        // File > 開く: the sample from the open dialog over the main window.
        auto opened = answerFileDialog(main, project);
        main->mnuFileX[1]->trigger();
        EXPECT_TRUE(opened->shown && opened->closed());
        ASSERT_EQ(p.s.CurrentFilePath, project);
        EXPECT_TRUE(main->windowTitle().contains(QStringLiteral("斜面サンプル.tw16"))) << main->windowTitle().toStdString();

        // The section screen over the main window, which waits disabled.
        Screen s = openSectionScreen(p);
        ASSERT_NE(s.flow, nullptr);
        EXPECT_TRUE(s.window->isVisible());
        EXPECT_FALSE(main->isEnabled());

        // Conditions, search, result list.
        QByteArray beforeOutputs;
        Search first = searchThenList(s, {}, [&](resultsui::frmKekka* list) {
            EXPECT_EQ(list->SpreadBaseList->maxRows(), kSamplePatterns);

            // Sort: the first key the next one offered, descending.
            const QStringList order = column(list->SpreadBaseList, results::col::ResultIndex);
            auto sorted = day::onTop<resultsui::frmSort>(list, [](resultsui::frmSort* sort) {
                QComboBox* key = sort->Combo1[0];
                key->setCurrentIndex((key->currentIndex() + 1) % key->count());
                sort->sortkey[0][1]->click();
                sort->Command1->click();
            });
            list->CmdSort->click();
            EXPECT_TRUE(sorted->shown && sorted->closed());
            EXPECT_NE(column(list->SpreadBaseList, results::col::ResultIndex), order) << "the sort changed nothing";

            // Tick a pattern (the third row, or the next good one).
            const int row = goodRow(list, p.d);
            tickRow(list, row);
            EXPECT_EQ(list->form().CheckedRow, row);
            chosen = static_cast<int16_t>(list->SpreadBaseList->text(results::col::ResultIndex, row).toInt());
            beforeOutputs = designBytes(p, QStringLiteral("before-outputs.tw16"));

            // Copy.
            QGuiApplication::clipboard()->clear();
            list->CmdCopy->click();
            EXPECT_FALSE(QGuiApplication::clipboard()->text().isEmpty());
            EXPECT_TRUE(saidOnce(messages, results::CopiedMessage()));

            // The list workbook, opened on the desktop.
            const qsizetype asked = desktop.opened.size();
            list->CmdExcelSelf->click();
            EXPECT_EQ(desktop.opened.size(), asked + 1) << "the list workbook was not opened";
            if (desktop.opened.size() > asked)
                outputs << desktop.opened.back() + QStringLiteral("::アンカー配置別概算工事費一覧表");

            // The cost list in both kinds and the selection conditions: preview, PDF, Word.
            for (int kind : {0, 1}) {
                list->OptIchiranType[static_cast<size_t>(kind)]->click();
                const QString pdf = out + QStringLiteral("/工事費一覧%1.pdf").arg(kind);
                int pages = 0;
                preview(list, pdf, [list] { list->CmdIchiranPreview->click(); }, &pages);
                // 10 patterns on the first page, 25 on each further one.
                if (kind == 0) {
                    EXPECT_EQ(pages, 1 + (kSamplePatterns - 10 + 24) / 25);
                }
                EXPECT_GE(pages, 1);
                outputs << pdf + QStringLiteral("::工事費一覧表");
                outputs << wordOf(desktop, [list] { list->CmdIchiranWord->click(); });
            }
            const QString sentei = out + QStringLiteral("/選定条件.pdf");
            preview(list, sentei, [list] { list->CmdAncJyouken[1]->click(); });
            outputs << sentei;
            EXPECT_EQ(list->CmdAncJyouken[0]->toolTip() + list->CmdAncJyouken[0]->text(), QStringLiteral("Word出力"));
            outputs << wordOf(desktop, [list] { list->CmdAncJyouken[0]->click(); });

            // The outputs so far change nothing of the design.
            const QByteArray afterOutputs = designBytes(p, QStringLiteral("after-outputs.tw16"));
            EXPECT_TRUE(afterOutputs == beforeOutputs) << firstDifference(beforeOutputs, afterOutputs);

            // The comparison workbook of two proposals, saved where the engineer chose.
            const QString comparison = out + QStringLiteral("/比較表.xlsx");
            auto table = day::onTop<resultsui::frmHikakuReport>(list, [&](resultsui::frmHikakuReport* t) {
                for (int row : {1, 2}) {
                    t->grid()->setText(2, row, QStringLiteral("1"));
                    emit t->grid()->buttonClicked(2, row, 1);
                }
                auto saveAs = answerFileDialog(t, comparison);
                t->excelButton()->click();
                EXPECT_TRUE(saveAs->shown && saveAs->closed());
                t->closeButton()->click();
            });
            list->CmdHikakuTable->click();
            EXPECT_TRUE(table->shown && table->closed());
            outputs << comparison;

            // The range detail window of the ticked pattern, its report in preview, PDF and Word.
            auto detail = day::onTop<designui::frmHanRept>(list, [&](designui::frmHanRept* h) {
                const QString pdf = out + QStringLiteral("/設置範囲.pdf");
                preview(h, pdf, [h] { h->CmdPrint[0]->click(); });
                outputs << pdf;
                outputs << wordOf(desktop, [h] { h->CmdWordOut->click(); });
                EXPECT_EQ(h->Command4->text(), QStringLiteral("反力体設定へ（詳細計算）"));
                h->CmdClose->click();
            });
            list->CmdHanryokutai->click();
            EXPECT_TRUE(detail->shown && detail->closed());

            // Closing the list draws the ticked result.
            list->CmdClose->click();
        });
        EXPECT_TRUE(first.conditions->shown && first.conditions->closed());
        EXPECT_TRUE(first.patternText.contains(QString::number(kSamplePatterns))) << first.patternText.toStdString();
        ASSERT_TRUE(first.list->shown);
        EXPECT_TRUE(first.list->closed());
        EXPECT_EQ(p.d.Results.KekkaCount, kSamplePatterns);
        ASSERT_GE(chosen, 0);
        EXPECT_EQ(s.flow->SelectedKekka, chosen);
        EXPECT_EQ(s.flow->pane.Counter[1], chosen + 1);

        // The CAD export of the section with the drawn result, from "データ互換".
        const QString dxf = out + QStringLiteral("/断面.dxf");
        day::exportDrawing(s, dxf);
        outputs << dxf;

        // The search again with its movie on.
        const QString movie = out + QStringLiteral("/探索.avi");
        Search again = searchThenList(
            s,
            [&](condui::Auto_Cal* c) {
                c->tabs()->setCurrentIndex(8); // "その他の設定"
                auto* on = c->findChild<QCheckBox*>(QStringLiteral("ChkAutoImage"));
                auto* browse = c->findChild<QPushButton*>(QStringLiteral("Command5"));
                on->setChecked(true);
                EXPECT_TRUE(on->isEnabled() && browse->isEnabled()) << on->isEnabled() << browse->isEnabled();
                auto saveAs = answerFileDialog(c, movie);
                browse->click();
                EXPECT_TRUE(saveAs->shown && saveAs->closed());
            },
            [](resultsui::frmKekka* list) { list->CmdClose->click(); });
        EXPECT_TRUE(again.list->shown && again.list->closed());
        const testsupport::AviCheck avi = testsupport::checkAvi(movie, kSamplePatterns);
        EXPECT_EQ(avi.exitCode, 0) << avi.errors.toStdString();
        outputs << movie;

        // The section screen closed: the main window is back.
        s.window->CmdClose->click();
        QApplication::processEvents();
        EXPECT_FALSE(s.window->isVisible());
        EXPECT_TRUE(main->isEnabled());

        // Save (上書き保存): the project in place, nothing else beside it.
        main->mnuFileX[4]->trigger();
        savedProject = testsupport::readFile(project);
        savedDesign = designBytes(p, QStringLiteral("saved.tw16"));
        EXPECT_NE(savedProject, testsupport::readFile(QStringLiteral(TELVOR_SOURCE_DIR "/examples/sample.tw16")));
        expectOnlyTheProject(project);

        // The end: asked once, nothing unsaved to ask about.
        messages.queue(msg::vbYes);
        main->close();
        QApplication::processEvents();
        EXPECT_FALSE(main->isVisible());
        EXPECT_TRUE(saidOnce(messages, QStringLiteral("終了します。よろしいですか？")));
        EXPECT_FALSE(saidOnce(messages, shell::kSaveBeforeEndPrompt));
    }

    // The next start: the project from the recent files, as it was saved.
    {
        day::Program p;
        ASSERT_TRUE(p.start());
        shellui::frmMainMenu* main = p.main();
        ASSERT_TRUE(main->mnuRecentFile[1]->isVisible());
        EXPECT_TRUE(main->mnuRecentFile[1]->text().contains(QStringLiteral("斜面サンプル.tw16")));
        main->mnuRecentFile[1]->trigger();
        ASSERT_EQ(p.s.CurrentFilePath, project);
        const QByteArray reopened = designBytes(p, QStringLiteral("reopened.tw16"));
        EXPECT_TRUE(reopened == savedDesign) << "the project read back differs: "
                                             << firstDifference(savedDesign, reopened);

        // The end with unsaved work: asked to end, then whether to save; No keeps the file.
        main->imTxtGenba[2]->setText(QStringLiteral("午後に変更"));
        messages.queue(msg::vbYes);
        messages.queue(msg::vbNo);
        main->close();
        QApplication::processEvents();
        EXPECT_FALSE(main->isVisible());
        EXPECT_TRUE(saidOnce(messages, shell::kSaveBeforeEndPrompt));
        EXPECT_EQ(testsupport::readFile(project), savedProject);
        expectOnlyTheProject(project);
    }

    expectReadable(outputs);
    // No file of a writer left in the temporary folder but the list workbook, with the lock file
    // of its folder beside it (the folder stays for the workbook the engineer was offered).
    for (const QString& f : day::filesIn(day::Folders::instance().temp(), {QString()}))
        EXPECT_TRUE(f.endsWith(QStringLiteral(".xlsx"))
                    || (QFileInfo(f).fileName() == QLatin1String(scratch::kHeldMark)
                        && !QDir(QFileInfo(f).path()).entryList({QStringLiteral("*.xlsx")}, QDir::Files).isEmpty()))
            << "left behind: " << f.toStdString();
    expectJapaneseMessages(messages);
}

// ---- the hand-overs -------------------------------------------------------------------------

namespace {

// The program on the project's copy, the section screen, the search and the list with its
// good pattern ticked, where `handOver` presses a hand-over button. Returns the pattern ticked.
int16_t searchAndHandOver(day::Program& p, const QString& project, Screen& s,
                          const std::function<void(resultsui::frmKekka*)>& handOver)
{
    if (!p.start(QStringLiteral("\"%1\"").arg(project)))
        return -1;
    s = openSectionScreen(p);
    if (!s.flow)
        return -1;
    int16_t chosen = -1;
    Search search = searchThenList(s, {}, [&](resultsui::frmKekka* list) {
        const int row = goodRow(list, p.d);
        tickRow(list, row);
        chosen = static_cast<int16_t>(list->SpreadBaseList->text(results::col::ResultIndex, row).toInt());
        handOver(list);
    });
    EXPECT_TRUE(search.list->shown);
    return chosen;
}

// After a hand-over: the result list and the section screen are gone, the main window is
// back and enabled, the search's results are still there.
void expectBackInTheMainWindow(day::Program& p)
{
    EXPECT_EQ(p.windows->openResultList(), nullptr);
    EXPECT_FALSE(p.windows->laterWindows().coordinate_INPUT->IsLoaded());
    EXPECT_TRUE(p.main()->isVisible());
    EXPECT_TRUE(p.main()->isEnabled());
    EXPECT_EQ(p.d.Results.KekkaCount, kSamplePatterns);
}

} // namespace

// The anchor engine's report of the ticked pattern, previewed from the result list, stands over
// the list; its page buttons and 閉じる work while the list is open.
TEST(EngineersDay, TheAnchorReportPreviewStandsOverTheResultList)
{
    Clock clock("the anchor report from the result list");
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    const QString project = copySample(QStringLiteral("報告書"));
    const QString pdf = home() + QStringLiteral("/現場/報告書/アンカー報告書.pdf");
    day::Program p;
    Screen s;
    const int16_t chosen = searchAndHandOver(p, project, s, [&](resultsui::frmKekka* list) {
        preview(list, pdf, [list] { list->CmdAnchorReport[1]->click(); });
        EXPECT_EQ(p.windows->openResultList(), list);
        list->CmdClose->click();
    });
    ASSERT_GE(chosen, 0);
    expectReadable({pdf});
    expectJapaneseMessages(messages);
}

// "反力体範囲別計算" → "反力体設定へ（詳細計算）" → "はい": the list and the screen close, the
// reaction-body settings open over the main window on the range's values: the record the range
// filled (with the pattern's design force) is adopted, so the screen's closing keeps it (and
// clears the adoption flag) instead of rolling it back to the copy taken when it opened.
TEST(EngineersDay, TheRangeDetailHandsOverToTheReactionBodySettings)
{
    Clock clock("the hand-over to the reaction-body settings");
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    const QString project = copySample(QStringLiteral("反力体"));
    day::Program p;
    Screen s;
    std::shared_ptr<day::Seen> settings;
    std::shared_ptr<day::Seen> detail;
    int16_t hanType = -1;
    HanDesignRecord backup;
    HanDesignRecord adopted;
    HanDesignRecord atSettings;
    int16_t flagAfterHandOver = 0;
    const int16_t chosen = searchAndHandOver(p, project, s, [&](resultsui::frmKekka* list) {
        detail = day::onTop<designui::frmHanRept>(list, [&](designui::frmHanRept* h) {
            settings = day::onTop<Pavek16::ui::SettingsDialog>(p.main(), [&](Pavek16::ui::SettingsDialog* d) {
                hanType = p.d.HanInput.hanTypeIndex();
                atSettings = p.d.HanInput;
                d->reject();
            });
            backup = p.d.HanDataBackup;
            messages.queue(msg::vbYes);
            h->Command4->click();
            adopted = p.d.HanInput;
            flagAfterHandOver = p.s.Steps.SaiyouFlag[1];
        });
        list->CmdHanryokutai->click();
    });
    ASSERT_GE(chosen, 0);
    ASSERT_TRUE(detail && detail->shown);
    EXPECT_TRUE(detail->closed());
    ASSERT_TRUE(waitFor([&] { return settings && settings->closed(); }));
    EXPECT_GE(hanType, 0);
    expectBackInTheMainWindow(p);
    EXPECT_EQ(flagAfterHandOver, -1);
    EXPECT_EQ(adopted.td(), p.d.Results.KekkaList.at(static_cast<size_t>(chosen)).td());
    EXPECT_FALSE(adopted == backup) << "the range changed nothing of the reaction-body record";
    EXPECT_TRUE(atSettings == adopted) << firstDifference(adopted.bytes(), atSettings.bytes());
    // Taken over as the screen closed: the flag cleared, the copy now the adopted record.
    EXPECT_EQ(p.s.Steps.SaiyouFlag[1], 0);
    EXPECT_TRUE(p.d.HanDataBackup == adopted);
    expectJapaneseMessages(messages);
}

// The settings handed over by the range detail calculate: "反力体計算へ" closes them and shows
// the reaction body designed on the range's values in its result window over the main window,
// and its 計算書 in the preview.
TEST(EngineersDay, TheHandedOverReactionBodySettingsCalculate)
{
    Clock clock("the reaction body calculated after the hand-over");
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    const QString project = copySample(QStringLiteral("反力体計算"));
    day::Program p;
    Screen s;
    std::shared_ptr<day::Seen> detail, settings, result;
    bool preview = false;
    float tdAtSettings = 0.0f;
    const int16_t chosen = searchAndHandOver(p, project, s, [&](resultsui::frmKekka* list) {
        detail = day::onTop<designui::frmHanRept>(list, [&](designui::frmHanRept* h) {
            settings = day::onTop<Pavek16::ui::SettingsDialog>(p.main(), [&](Pavek16::ui::SettingsDialog* d) {
                tdAtSettings = p.d.HanInput.td();
                result = day::onTop<Pavek16::ui::ResultDialog>(p.main(), [&](Pavek16::ui::ResultDialog* r) {
                    day::walkReactionBodyResult(r, p.d, preview);
                });
                d->findChild<QPushButton*>(QStringLiteral("cmdCalc"))->click();
            });
            messages.queue(msg::vbYes);
            h->Command4->click();
        });
        list->CmdHanryokutai->click();
    });
    ASSERT_GE(chosen, 0);
    ASSERT_TRUE(detail && detail->shown);
    ASSERT_TRUE(waitFor([&] { return settings && settings->closed(); }));
    ASSERT_TRUE(waitFor([&] { return result && result->closed(); })) << "反力体計算へ showed no result window";
    EXPECT_TRUE(preview) << "the result window's 計算書 showed no preview";
    // Designed on the range's record: the pattern's design force, and the report made of it.
    EXPECT_EQ(tdAtSettings, p.d.Results.KekkaList.at(static_cast<size_t>(chosen)).td());
    EXPECT_EQ(p.d.HanInput.td(), tdAtSettings);
    EXPECT_TRUE(p.d.HanReportData->Calculated);
    expectBackInTheMainWindow(p);
    expectJapaneseMessages(messages);
}

// "アンカー設定へ（詳細計算）" → "はい": the list and the screen close, the anchor settings open over
// the main window with the pattern's vertical spacing given; the cost settings then open over the
// main window, centred.
TEST(EngineersDay, TheResultListHandsOverToTheAnchorSettings)
{
    Clock clock("the hand-over to the anchor settings");
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    const QString project = copySample(QStringLiteral("アンカー"));
    day::Program p;
    Screen s;
    std::shared_ptr<day::Seen> settings;
    const int16_t chosen = searchAndHandOver(p, project, s, [&](resultsui::frmKekka* list) {
        settings = day::onTop<Ostrel16::screens::AncSettingsDialog>(
            p.main(), [](Ostrel16::screens::AncSettingsDialog* d) {
                day::snapshotScreen(QStringLiteral("anchor-settings"));
                d->reject();
            });
        messages.queue(msg::vbYes);
        list->CmdSettingAnchor->click();
    });
    ASSERT_GE(chosen, 0);
    ASSERT_TRUE(waitFor([&] { return settings && settings->closed(); }));
    EXPECT_EQ(p.d.AncInput.verticalGiven(), -1);
    expectBackInTheMainWindow(p);

    // Back in the main window, the cost engine's settings belong to it and open centred over it.
    QRect costAt;
    auto cost = day::onTop<Ostrel16::costui::CostSettingsWindow>(
        p.main(), [&costAt](Ostrel16::costui::CostSettingsWindow* w) {
            day::snapshotScreen(QStringLiteral("cost-settings"));
            costAt = w->frameGeometry();
            // Every setting in sight: the window has the room, so its settings do not scroll.
            auto* area = w->findChild<QScrollArea*>(QStringLiteral("scrollArea"));
            ASSERT_NE(area, nullptr);
            if (w->height() < screenfit::maxClientSize().height()) {
                EXPECT_FALSE(area->verticalScrollBar()->isVisible());
                EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
            }
            w->reject();
        });
    p.main()->cmdCommon[2]->click();
    EXPECT_TRUE(cost->shown && cost->closed());
    const QRect mainAt = p.main()->frameGeometry();
    // Kept inside the screen when it is the larger, else centred.
    if (costAt.width() < mainAt.width() && costAt.height() < mainAt.height()) {
        EXPECT_LE((costAt.center() - mainAt.center()).manhattanLength(), 8)
            << costAt.x() << "," << costAt.y() << " over " << mainAt.x() << "," << mainAt.y();
    }
    expectJapaneseMessages(messages);
}

// "数量計算（アンカー工）" → "土質の設定" → "数量計算へ": the list and the screen close, the quantity
// conditions open over the main window on the ticked pattern's tendon (design force, bond length,
// one anchor type per anchor row; the plate and the number of anchors of each type are not handed
// over and are left to the engineer, who gives them); "計算書作成" shows the sheets and the list,
// each in the preview (PDF) and as a workbook.
TEST(EngineersDay, TheResultListHandsOverToTheQuantities)
{
    Clock clock("the hand-over to the quantities");
    msg::ScriptedMessages messages;
    day::DesktopCatcher desktop;
    const QString project = copySample(QStringLiteral("数量"));
    const QString out = day::emptyOutputFolder(QStringLiteral("数量出力"));
    QStringList outputs;
    day::Program p;
    Screen s;
    std::shared_ptr<day::Seen> quantity;
    std::shared_ptr<day::Seen> sheets;
    const int16_t chosen = searchAndHandOver(p, project, s, [&](resultsui::frmKekka* list) {
        const int ticked = list->SpreadBaseList->text(results::col::ResultIndex, list->form().CheckedRow).toInt();
        auto soil = day::onTop<designui::DlgSuuryouDoshitsu>(
            list, [](designui::DlgSuuryouDoshitsu* d) {
                day::snapshotScreen(QStringLiteral("soil-classes"));
                d->OKButton->click();
            });
        quantity = day::onTop<quantityui::frmSuuryouJyouken>(p.main(), [&, ticked](quantityui::frmSuuryouJyouken* q) {
            // The ticked pattern's tendon record as the search left it.
            if (ticked < 0) {
                ADD_FAILURE() << "no pattern ticked";
                q->CmdCancel->click();
                return;
            }
            const AncTendonResult tendon = p.d.AncRecords.at(static_cast<size_t>(ticked) + 1);
            const CDataSuuryouJyouken& handed = *q->form().WorkJyouken;
            EXPECT_EQ(handed.Td(), tendon.td(1));
            EXPECT_EQ(handed.La(), static_cast<double>(tendon.bondLength()));
            ASSERT_TRUE(handed.AnctyouList());
            EXPECT_EQ(handed.AnctyouList()->count(), tendon.rows());
            EXPECT_TRUE(vb::isUnset(handed.PlateHaba()));
            EXPECT_TRUE(vb::isUnset(handed.PlateAtusa()));
            day::giveQuantityPlateAndCounts(q);
            sheets = day::writeQuantityReports(q, out, outputs);
            q->CmdCancel->click();
        }, 120);
        list->CmdAncSuuryouList->click();
        EXPECT_TRUE(soil->shown && soil->closed());
    });
    ASSERT_GE(chosen, 0);
    ASSERT_TRUE(waitFor([&] { return quantity && quantity->closed(); }, 180));
    EXPECT_TRUE(sheets && sheets->shown && sheets->closed());
    expectBackInTheMainWindow(p);
    expectReadable(outputs);
    expectJapaneseMessages(messages);
}
