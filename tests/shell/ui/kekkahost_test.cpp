// The program's host of the result list: the closing hand-overs unload the result window and
// the section window once the handler has returned and then continue in the main window; the
// detail window's hand-over reaches the result window through it; a run-time error of a
// hand-over ends with its message.
#include "../../results/resultsrig.h"
#include "../../shell/mainmenu_rig.h"
#include "reportrig.h"

#include "autodesign/ui/autodesignparts.h"
#include "design/ui/frmhanrept.h"
#include "platform/widgets/waitwindow.h"
#include "screens_support.h"
#include "design/hanreportstr.h"
#include "records/checkset.h"
#include "reports/wordbuilder.h"
#include "shell/ui/programreports.h"
#include "section/ui/coordinate_input.h"
#include "session/resultlisthost.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/programwindows.h"
#include "shell/ui/sectionscreen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QLabel>
#include <QProcess>

#include <tuple>

using namespace shellrig;

namespace {

// The program's windows on the main-menu rig, with the fixture's results in the design, the
// result list loaded and result 0 ticked.
struct HostRig {
    Rig r;
    std::shared_ptr<Ostrel16::FakeGaisanCalc> calc = std::make_shared<Ostrel16::FakeGaisanCalc>();
    results::KekkaForm form;
    std::unique_ptr<shellui::ProgramWindows> windows;

    // With `ownScreen` the program's own section screen, opened.
    explicit HostRig(bool ownScreen = false)
    {
        const std::vector<CaseResult> all = resultstest::fixtureResults();
        r.d.Results.StartSearch(all.size());
        for (const CaseResult& c : all)
            r.d.Results.Append(c);
        r.d.Results.KekkaCount = static_cast<int16_t>(all.size());
        r.d.Results.TakeMasterCopy();
        ancrecords::ensureLists(r.d);
        for (size_t k = 1; k <= all.size(); ++k)
            r.d.AncRecords[k] = resultstest::handOverTendon();
        r.d.NewGaisanCalc = [this] { return calc; };
        form.Load(r.d, true);
        for (int row = 1; row <= form.SpreadBaseList.maxRows(); ++row)
            if (form.SpreadBaseList.text(results::col::ResultIndex, row) == QStringLiteral("0"))
                form.ClickCheckBox(row);
        shell::InstalledWindows later = r.later;
        if (ownScreen)
            later.coordinate_INPUT = nullptr;
        windows = std::make_unique<shellui::ProgramWindows>(r.d, r.s, r.files, later);
        windows->showMainWindow();
        r.screen.loaded = true;
        if (ownScreen)
            windows->mainWindow()->logic().later().coordinate_INPUT->ShowModeless();
        windows->unloadResultsWindow = [this] { r.journal.push_back("Results.Unload"); };
        r.journal.clear();
    }
    session::ResultListHost& host() { return windows->programKekkaHost(); }
    // The automatic design on the program's own section screen.
    autodesign::AutoDesignFlow& flow()
    {
        auto* screen = static_cast<shellui::SectionScreen*>(windows->mainWindow()->logic().later().coordinate_INPUT);
        return autodesignui::FindAutoDesign(*screen->window())->flow();
    }
};

} // namespace

TEST(KekkaHost, TheProgramGivesTheResultWindowItsHost)
{
    HostRig h;
    EXPECT_EQ(h.windows->kekkaHost(), &h.host());
}

// The quantity hand-over asks for the soil classes at once; the windows close and the quantity
// window opens only when the event loop runs again, in that order.
TEST(KekkaHost, QuantityHandOverClosesBothWindowsThenOpensTheQuantityWindow)
{
    HostRig h;
    h.r.soil.answers = {-1};
    h.host().AncSuuryouList(h.form);
    EXPECT_EQ(h.r.journal, (Journal{"Soil 3"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(h.r.journal, (Journal{"Soil 3", "Results.Unload", "Screen.Unload", "Quantity"}));
    EXPECT_EQ(h.r.s.Steps.SaiyouFlag[0], -1);
    EXPECT_EQ(h.r.d.GaisanFlags[0], 0);
}

TEST(KekkaHost, DetailedDesignClosesBothWindowsThenOpensTheAnchorSettings)
{
    HostRig h;
    h.r.messages.queue(msg::vbYes);
    h.host().SettingAnchor(h.form);
    EXPECT_TRUE(h.r.journal.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(h.r.journal, (Journal{"Results.Unload", "Screen.Unload", "AncSettings"}));
    EXPECT_EQ(h.r.d.AncInput.verticalGiven(), -1);
}

// The detail window's hand-over to the reaction-body settings unloads the open result window.
TEST(KekkaHost, TheDetailWindowsHandOverUnloadsTheResultWindow)
{
    HostRig h;
    h.windows->programSession().RangeHost().HandOver();
    EXPECT_TRUE(h.r.journal.empty()); // nothing inside the detail window's handler
    QCoreApplication::processEvents();
    ASSERT_FALSE(h.r.journal.empty());
    EXPECT_EQ(h.r.journal.front(), "Results.Unload");
}

// A run-time error of the cost engine ends the hand-over with a message of its description.
TEST(KekkaHost, ARunTimeErrorOfAHandOverEndsWithItsMessage)
{
    HostRig h;
    h.calc->onCalc = [](const Ostrel16::GaisanMode&, const Ostrel16::GaisanInput&) {
        vb::raise(vb::ErrPathFileAccess, QStringLiteral("Calc"), QStringLiteral("単価ファイルを読めません。"));
    };
    h.host().Hanryokutai(h.form);
    ASSERT_FALSE(h.r.messages.calls().empty());
    EXPECT_EQ(h.r.messages.calls().back().text, QStringLiteral("単価ファイルを読めません。"));
    EXPECT_EQ(h.r.d.GaisanFlags[0], 0);
}

// A hand-over computes its pattern from the design and leaves the section window showing what it
// showed; the search's per-tendon records stay.
// A hand-over shows the pattern it hands over on the section window, and the drawing there adds
// no per-tendon records to those the search kept.
TEST(KekkaHost, AHandOverShowsItsPatternOnTheSectionWindowAndKeepsTheSearchRecords)
{
    HostRig h(true);
    auto db = std::make_shared<Ostrel16::FakeAncDB>();
    h.r.d.NewAncDB = [db] { return db; };
    h.r.d.AncRecords[1].setTd(1, 123.0f);
    // Another pattern than the one the window shows is ticked.
    const int32_t shown = h.flow().pane.Counter[1];
    int ticked = -1;
    for (int row = 1; row <= h.form.SpreadBaseList.maxRows() && ticked < 0; ++row) {
        const int index = h.form.SpreadBaseList.text(results::col::ResultIndex, row).toInt();
        if (index + 1 != shown) {
            h.form.ClickCheckBox(row);
            ticked = index;
        }
    }
    ASSERT_GE(ticked, 0);
    h.host().Gaisan(h.form, commands::CostWorkKind::Anchor);
    EXPECT_EQ(h.flow().pane.Counter[1], ticked + 1);
    EXPECT_EQ(db->count("Calc"), 1);
    EXPECT_FLOAT_EQ(h.r.d.AncRecords[1].td(1), 123.0f);
    EXPECT_EQ(h.r.d.GaisanFlags[0], 0);
    h.windows->mainWindow()->logic().later().coordinate_INPUT->Unload();
}

namespace {

// The program's report forms and Word templates in the rig's program folder, the program's
// builders registered, and the Word builder writing into a folder of the test.
struct OutputRig {
    HostRig h;
    QString out;
    QStringList opened;

    OutputRig()
    {
        const QString folder = ProvideReportFiles(h.r.prog());
        out = h.r.dir.path() + QStringLiteral("/文書");
        word::WordBuilder& b = h.windows->programSession().WordBuilder();
        b.setDefaultTemplateFolder(folder);
        b.setOutputFolder(out);
        b.setOpener([this](const QString& path) {
            opened << path;
            return true;
        });
        shellui::InstallReports(h.r.d, h.windows->programSession());
        h.r.d.AncCheckSet = std::make_shared<Ostrel16::CheckSet>();
    }
    // The result list the session read while the last preview was open.
    const results::KekkaForm* listRead = nullptr;
    // The type, page label and orientation of the preview the action opens.
    std::tuple<int16_t, QString, int16_t> previewOf(const std::function<void()>& action)
    {
        int16_t type = -1, tate = 1;
        QString label;
        whenPreviewShown([&](reports::frmPreview* p) {
            listRead = h.windows->programSession().ResultList();
            type = p->ReportType();
            label = p->lblPage->text();
            tate = p->Tate();
            p->close();
        });
        action();
        return {type, label, tate};
    }
};

} // namespace

// The result window's list buttons reach their reports: the cost list previewed in landscape on
// the list as shown, the selection conditions in portrait, and both in Word.
TEST(KekkaHost, TheListButtonsReachTheCostListAndTheSelectionConditions)
{
    OutputRig o;
    HostRig& h = o.h;
    const int patterns = h.form.SpreadBaseList.maxRows();
    ASSERT_GT(patterns, 0);
    const int pages = patterns <= 10 ? 1 : (patterns - 10 + 24) / 25 + 1;

    auto [type, label, tate] = o.previewOf([&] { h.host().Ichiran(h.form, commands::ReportOutput::Preview, commands::CostListKind::Amounts); });
    EXPECT_EQ(type, 4);
    EXPECT_EQ(label, QStringLiteral("P.1/%1").arg(pages));
    EXPECT_EQ(tate, 0);
    // The cost list read the list the button was pressed on, and only while it was built.
    EXPECT_EQ(o.listRead, &h.form);
    EXPECT_EQ(h.windows->programSession().ResultList(), nullptr);

    std::tie(type, label, tate) = o.previewOf([&] { h.host().AncJyouken(h.form, commands::ReportOutput::Preview); });
    EXPECT_EQ(type, 2);
    EXPECT_EQ(label, QStringLiteral("P.1/1"));
    EXPECT_EQ(tate, -1);
    EXPECT_TRUE(h.r.messages.calls().empty()) << h.r.messages.calls()[0].text.toStdString();

    h.host().Ichiran(h.form, commands::ReportOutput::Word, commands::CostListKind::Amounts);
    h.host().AncJyouken(h.form, commands::ReportOutput::Word);
    EXPECT_TRUE(h.r.messages.calls().empty()) << h.r.messages.calls()[0].text.toStdString();
    ASSERT_EQ(o.opened.size(), 2);
    for (const QString& f : o.opened)
        EXPECT_TRUE(QFileInfo(f).size() > 0) << f.toStdString();
}

// The reaction-body range window's host reaches the installation-range report in the preview
// and in Word.
TEST(KekkaHost, TheRangeWindowsOutputsReachTheInstallationRangeReport)
{
    OutputRig o;
    auto& s = o.h.windows->programSession().RangeHost().ReportTexts();
    s = {};
    s.Title = QStringLiteral("(現場打コンクリートのり枠工)");
    s.RangeText[0].TateSpan = QStringLiteral("3");
    s.RangeText[0].Goukei = QStringLiteral("1,500");
    s.TotalGoukei = QStringLiteral("1,500");
    auto [type, label, tate] = o.previewOf([&] { o.h.windows->programSession().RangeHost().ShowPreview(1); });
    EXPECT_EQ(type, 1);
    EXPECT_EQ(label, QStringLiteral("P.1/1"));
    EXPECT_EQ(tate, 0);
    EXPECT_EQ(o.h.windows->programSession().RangeHost().WordSettiHani(1), outputs::Outcome::Done);
    EXPECT_TRUE(o.h.r.messages.calls().empty()) << o.h.r.messages.calls()[0].text.toStdString();
    EXPECT_EQ(o.opened.size(), 1);
    s = {};
}

// The range window opened from the result list on the program's windows: its preview is its
// modal child, whose page label shows and whose 閉じる closes it; its Word output's wait window
// stands over it, and キャンセル there stops the document (no file, nothing opened) while the next
// output writes one. The report texts handed over are those of the window.
TEST(KekkaHost, TheRangeWindowsPreviewAndWordGoThroughTheSessionOverIt)
{
    OutputRig o;
    HostRig& h = o.h;
    for (GroupRowEntry& rows : h.r.d.Results.GroupRowTable) {
        rows.fill(-1);
        rows[0] = 3;
    }
    word::WordBuilder& builder = h.windows->programSession().WordBuilder();
    bool shown = false;
    QWidget* range = nullptr;
    QWidget* previewParent = nullptr;
    bool previewModal = false;
    bool previewGone = false;
    QString label;
    QWidget* waitParent = nullptr;
    QStringList filesAfterCancel;
    qsizetype openedAfterCancel = -1;
    QString title;
    whenShown<designui::frmHanRept>([&](designui::frmHanRept* w) {
        shown = true;
        range = w;
        QPointer<reports::frmPreview> seen;
        whenPreviewShown([&](reports::frmPreview* p) {
            seen = p;
            previewParent = p->parentWidget();
            previewModal = p->isModal();
            label = p->lblPage->text();
            p->cmdClose->click();
        });
        w->CmdPrint[0]->click();
        previewGone = seen.isNull() || !seen->isVisible();
        title = h.windows->programSession().RangeTexts().Title;

        builder.setYield([&] {
            for (QWidget* t : QApplication::topLevelWidgets())
                if (auto* wait = qobject_cast<Hourglass2::WaitWindow*>(t); wait && wait->isVisible()) {
                    waitParent = wait->parentWidget();
                    wait->cancelButton()->click();
                }
        });
        w->CmdWordOut->click();
        filesAfterCancel = QDir(o.out).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        openedAfterCancel = o.opened.size();
        builder.setYield([] { QCoreApplication::processEvents(); });
        w->CmdWordOut->click();
        w->CmdClose->click();
    });
    h.host().Hanryokutai(h.form);
    ASSERT_TRUE(shown);
    EXPECT_EQ(previewParent, range);
    EXPECT_TRUE(previewModal);
    EXPECT_TRUE(label.startsWith(QStringLiteral("P.1/"))) << label.toStdString();
    EXPECT_TRUE(previewGone);
    EXPECT_FALSE(title.isEmpty());
    EXPECT_EQ(waitParent, range);
    EXPECT_TRUE(filesAfterCancel.isEmpty()) << filesAfterCancel.join(u' ').toStdString();
    EXPECT_EQ(openedAfterCancel, 0);
    ASSERT_EQ(o.opened.size(), 1);
    EXPECT_TRUE(QFileInfo(o.opened[0]).fileName().startsWith(QStringLiteral("設置範囲"))) << o.opened[0].toStdString();
    EXPECT_TRUE(h.r.messages.calls().empty()) << h.r.messages.calls()[0].text.toStdString();
    EXPECT_EQ(h.windows->programSession().OutputFeedback().outcome(), outputs::Outcome::Done);
}
