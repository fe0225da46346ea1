// The section screen's reports: the coordinate tables in the print preview and in Word, the
// brief design report previewed, printed at once and written to Word with the section's
// picture; the busy mode with the wait window and its Cancel, and what is left afterwards.
#include "../mainmenu_rig.h"
#include "platform/drawsurface.h"
#include "screens_support.h"
#include "reportrig.h"

#include "autodesign/flow.h"
#include "autodesign/ui/autodesignparts.h"
#include "autodesign/ui/resultpane.h"
#include "platform/widgets/numberbox.h"
#include "platform/widgets/waitwindow.h"
#include "reports/ui/frmpreview.h"
#include "reports/reportform.h"
#include "reports/zahyou.h"
#include "section/ui/coordinate_input.h"
#include "reports/ui/enginereportsui.h"
#include "session/session.h"
#include "shell/ui/programwindows.h"
#include "shell/ui/programreports.h"
#include "shell/ui/sectionscreen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

using namespace shellrig;

namespace {

// The later windows of the program without the section screen of the rig: the program's own.
shell::InstalledWindows ownSectionScreen(const Rig& r)
{
    // The rig is taken by const reference, so the slot is cleared in a copy. With coordinate_INPUT
    // null, ProgramWindows puts its own section screen there, and the cast in ReportScreen relies
    // on that type.
    shell::InstalledWindows later = r.later;
    later.coordinate_INPUT = nullptr;
    return later;
}

// The section screen of the rig's design in the program's windows, opened, with the coordinate
// tables' forms and the program's Word templates in its program folder and the program's builder
// writing into a folder of the test. Its reports run in the program's session.
class ReportScreen {
public:
    // The order of these members matters: windows is built from r, and session and screen are
    // references reached through windows. They are destroyed in reverse, so the rig outlives the
    // windows that use it.
    Rig r;
    shellui::ProgramWindows windows{r.d, r.s, r.files, ownSectionScreen(r)};
    session::Session& session = windows.programSession();
    shellui::SectionScreen& screen = *static_cast<shellui::SectionScreen*>(windows.laterWindows().coordinate_INPUT);
    // window and parts stay null until the constructor has shown the screen, and stay so if no
    // window came of it. The tests assert one of them before going on.
    sectionui::coordinate_INPUT* window = nullptr;
    autodesignui::AutoDesignParts* parts = nullptr;
    QString out;
    QStringList opened;
    // Called at each yield of the Word builder, in the middle of an output. A test sets it to look
    // at the screen or press Cancel while the click that started the report has not yet returned.
    std::function<void()> onYield;
    word::PageWriter previousBrief;

    ReportScreen()
    {
        // Naming the forms keeps the copy to these two; the Word templates are zipped in either
        // way. The form of the brief report is therefore not in this folder.
        const QString folder =
            ProvideReportFiles(r.prog(), {QStringLiteral("Zahyou2.vfm"), QStringLiteral("ページ.vfm")});

        out = r.dir.path() + QStringLiteral("/文書");
        word::WordBuilder& b = session.WordBuilder();
        b.setDefaultTemplateFolder(folder);
        b.setOutputFolder(out);
        // The opener only notes the path and answers true, so no word processor is started and the
        // tests can count the documents opened.
        b.setOpener([this](const QString& path) {
            opened << path;
            return true;
        });
        // Events are handled first, so that the wait window is already shown and up to date when
        // the test's hook looks for it.
        b.setYield([this] {
            QCoreApplication::processEvents();
            if (onYield)
                onYield();
        });
        // Kept before InstallReports runs and before a test puts its own writer in, so that the
        // destructor gives back what the session started with.
        previousBrief = session.WordOut().Writers().briefReport;
        shellui::InstallReports(r.d, session);

        r.d.ZahyouCount[0] = 4;
        for (int i = 0; i < 4; ++i)
            r.d.ZahyouXY.at(0, i) = {i * 10.0, 30 - i * 5.0};
        r.d.ZahyouCount[1] = 6;
        for (int i = 0; i < 6; ++i)
            r.d.ZahyouXY.at(1, i) = {i * 6.0, 28 - i * 4.0};
        screen.ShowModeless();
        window = screen.window();
        // FindAutoDesign takes a reference, so a missing window must be caught here before it is
        // dereferenced.
        parts = window ? autodesignui::FindAutoDesign(*window) : nullptr;
    }
    ~ReportScreen()
    {
        // The opener and the yield capture this, and the tests' builders and writers capture
        // locals declared after the ReportScreen, which are already gone here. All of them are
        // replaced before the screen is unloaded and the members are destroyed.
        word::WordBuilder& b = session.WordBuilder();
        b.setDefaultTemplateFolder({});
        b.setOutputFolder({});
        b.setOpener(nullptr);
        b.setYield([] { QCoreApplication::processEvents(); });
        session.Builders().setBuilder(0, {});
        session.Builders().setBuilder(3, {});
        session.WordOut().Writers().briefReport = previousBrief;
        screen.Unload();
    }

    // A result shown in the pane (result 2 of 3).
    void showResult()
    {
        // The counter is written straight into the flow's pane, without a search having run, so
        // PaneChanged has to be called by hand. The second number comes back as values[4] of the
        // Word report's inputs.
        autodesign::KekkaPane& pane = parts->flow().pane;
        pane.Counter = {3, 2};
        parts->flow().PaneChanged();
    }
    // Hidden files count too, so a dot file left behind would be noticed. A folder that was never
    // made gives an empty list, which lets the tests use this where no output is expected.
    QStringList outputFiles() const { return QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); }
    QAbstractButton* button(const QString& name) const { return window->findChild<QAbstractButton*>(name); }

    // The screen is itself again: not busy, every pane enabled, the default pointer.
    void expectIdle() const
    {
        // FormBusy is -1 while a report runs and 0 otherwise.
        EXPECT_EQ(window->FormBusy, 0);
        EXPECT_TRUE(window->resultPane()->isEnabled());
        EXPECT_TRUE(window->drawArea()->isEnabled());
        EXPECT_TRUE(window->CmdClose->isEnabled());
        EXPECT_TRUE(window->SSTab1->isEnabled());
        EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
        // The cast gives null for windows of other kinds, which passes; only a wait window still
        // visible fails.
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<Hourglass2::WaitWindow*>(w) && w->isVisible()) << "the wait window is gone";
    }
};


} // namespace

TEST(SectionReports, WithoutAResultTheBriefReportsOnlySayIt)
{
    ReportScreen t;
    ASSERT_NE(t.parts, nullptr);
    int written = 0;
    t.session.WordOut().Writers().briefReport = [&](word::Builder&, const reports::ReportRequest&) { ++written; };
    t.session.Builders().setBuilder(0, [&](Vireolib80::Report&, const reports::BuildArgs&) -> int16_t {
        ++written;
        return 0;
    });
    autodesignui::KekkaPaneWidget& pane = t.parts->pane();
    // The elements of the braced list must share one type for it to be deduced, hence the cast of
    // the Word button.
    for (QAbstractButton* b : {pane.CmdPrint[0], pane.CmdPrint[1], static_cast<QAbstractButton*>(pane.CmdPrintWord)}) {
        SCOPED_TRACE(b->objectName().toStdString());
        t.r.messages.clear();
        b->click();
        ASSERT_EQ(t.r.messages.calls().size(), 1u);
        EXPECT_EQ(t.r.messages.calls()[0].text, QStringLiteral("表示するデータがありません。自動計算を行って下さい。"));
        EXPECT_EQ(t.r.messages.calls()[0].icon(), msg::vbInformation);
    }
    EXPECT_EQ(written, 0);
    EXPECT_TRUE(t.outputFiles().isEmpty());
}

// The tables need only the points of the design, so no result is shown first. The starting values
// -1, empty and false differ from those expected, so the test also fails if the preview never
// opens.
TEST(SectionReports, TheCoordinateTablesPreviewIsReportTypeThreeWithoutAResult)
{
    ReportScreen t;
    ASSERT_NE(t.window, nullptr);
    int16_t type = -1;
    QString label;
    bool portrait = false;
    // Set up before the click, because the click does not return until the modal preview is
    // closed. Without the close at the end of this callback the test would hang in it.
    whenPreviewShown([&](reports::frmPreview* p) {
        type = p->ReportType();
        label = p->lblPage->text();
        // Tate is a flag in the -1/0 manner, with -1 for upright paper.
        portrait = p->Tate() == -1;
        p->close();
    });
    QAbstractButton* b = t.button(QStringLiteral("CmdZahyou"));
    ASSERT_NE(b, nullptr);
    b->click();
    EXPECT_EQ(type, 3);
    EXPECT_TRUE(portrait);
    EXPECT_EQ(label, QStringLiteral("P.1/1"));
    EXPECT_TRUE(t.r.messages.calls().empty());
}

TEST(SectionReports, TheCoordinateTablesInWordUnderTheWaitWindow)
{
    ReportScreen t;
    ASSERT_NE(t.window, nullptr);
    bool sawBusy = false;
    // Only the first yield is examined. The flag is set before the checks, so a further yield
    // returns at once, and it proves afterwards that the hook ran at all.
    t.onYield = [&] {
        if (sawBusy)
            return;
        sawBusy = true;
        EXPECT_EQ(t.window->FormBusy, -1);
        EXPECT_FALSE(t.window->resultPane()->isEnabled());
        EXPECT_FALSE(t.window->drawArea()->isEnabled());
        EXPECT_FALSE(t.window->CmdClose->isEnabled());
        EXPECT_EQ(t.window->cursor().shape(), Qt::WaitCursor);
        bool waiting = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            waiting = waiting || (qobject_cast<Hourglass2::WaitWindow*>(w) && w->isVisible());
        EXPECT_TRUE(waiting);
        // The screen refuses to close meanwhile.
        t.window->CloseScreen();
        // CloseScreen is called directly, past the disabled close button, so this shows that the
        // busy screen itself refuses.
        EXPECT_TRUE(t.window->isVisible());
    };
    t.button(QStringLiteral("CmdZahyouWord"))->click();
    EXPECT_TRUE(sawBusy);
    EXPECT_EQ(t.outputFiles().size(), 1);
    EXPECT_EQ(t.opened.size(), 1);
    EXPECT_EQ(t.session.OutputFeedback().outcome(), outputs::Outcome::Done);
    EXPECT_TRUE(t.r.messages.calls().empty());
    t.expectIdle();
}

// Both Word outputs are cancelled at their third yield and must leave no file, open nothing and
// show no message. The empty button name stands for the pane's own Word button, which is reached
// as a member.
TEST(SectionReports, CancelInTheWaitWindowStopsTheWordOutput)
{
    ReportScreen t;
    ASSERT_NE(t.window, nullptr);
    t.showResult();
    std::vector<QString> pictures;
    t.session.WordOut().Writers().briefReport = [&](word::Builder& b, const reports::ReportRequest& r) {
        ASSERT_TRUE(r.BriefWord.has_value());
        pictures.push_back(r.BriefWord->picturePath);
        for (int i = 0; i < 20; ++i)
            b.AppendTemplate(QStringLiteral("Zahyou2_Gyou.doc"));
    };
    struct Case {
        const char* name;
        QString button;
    };
    for (const Case& c : {Case{"coordinate tables", QStringLiteral("CmdZahyouWord")}, Case{"brief report", {}}}) {
        SCOPED_TRACE(c.name);
        int yields = 0;
        t.onYield = [&] {
            // Exactly the third yield presses Cancel; later ones do nothing. The counter belongs
            // to one pass of the loop, so the hook is set anew for each case.
            if (++yields != 3)
                return;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* wait = qobject_cast<Hourglass2::WaitWindow*>(w); wait && wait->isVisible())
                    wait->cancelButton()->click();
        };
        if (c.button.isEmpty())
            t.parts->pane().CmdPrintWord->click();
        else
            t.button(c.button)->click();
        EXPECT_GE(yields, 3); // Cancel answered at the third step
        EXPECT_EQ(t.session.OutputFeedback().outcome(), outputs::Outcome::Cancelled);
        EXPECT_TRUE(t.outputFiles().isEmpty());
        EXPECT_TRUE(t.opened.isEmpty());
        EXPECT_TRUE(t.r.messages.calls().empty());
        t.expectIdle();
    }
    // Only the brief report asks for a picture, so there is one path from the two cases. Its
    // folder must go along with the file, even though the output was cancelled.
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_FALSE(QFile::exists(pictures[0]));
    EXPECT_FALSE(QDir(QFileInfo(pictures[0]).path()).exists());
}

TEST(SectionReports, TheBriefWordReportGetsThePaneAndAPictureThatGoesAfterwards)
{
    ReportScreen t;
    ASSERT_NE(t.window, nullptr);
    t.showResult();
    // The result pane as the search left it; the report reads it, not its widgets.
    autodesign::KekkaPane& shown = t.parts->flow().pane;
    shown.HorizontalSpacing = 2.5;
    shown.Rows = 4;
    shown.Inclination = 30;
    shown.BondLength = 6.5;
    shown.Td = 412.3;
    shown.AnchorKind = QStringLiteral("アンカー甲");
    shown.TendonText = QStringLiteral("規格乙");
    // The fields were changed after showResult had announced the pane, so the change is announced
    // again.
    t.parts->flow().PaneChanged();
    autodesignui::KekkaPaneWidget& pane = t.parts->pane();

    struct Case {
        const char* name;
        bool fails;
    };
    for (const Case& c : {Case{"written", false}, Case{"the writer fails", true}}) {
        SCOPED_TRACE(c.name);
        t.r.messages.clear();
        t.opened.clear();
        // Filled inside the writer and checked after the click. The inputs are copied, but the
        // picture file has to be examined while the writer runs, since it is removed before the
        // click returns.
        word::KaniReportInputs seen;
        bool pictureThere = false;
        int dpm = 0;
        t.session.WordOut().Writers().briefReport = [&](word::Builder& b, const reports::ReportRequest& r) {
            ASSERT_TRUE(r.BriefWord.has_value());
            const word::KaniReportInputs& in = *r.BriefWord;
            seen = in;
            pictureThere = QFile::exists(in.picturePath);
            QImageReader reader(in.picturePath);
            EXPECT_EQ(reader.format(), QByteArray("png"));
            dpm = reader.read().dotsPerMeterX();
            b.AppendTemplate(QStringLiteral("Zahyou2_Header.doc"));
            // The error comes after one template has been appended, so the failure meets a
            // document already begun.
            if (c.fails)
                vb::raise(vb::ErrInvalidProcedureCall, QStringLiteral("簡易報告書"), QStringLiteral("3 行目を書けません。"));
        };
        pane.CmdPrintWord->click();
        EXPECT_TRUE(pictureThere);
        // 300 dots in 0.0254 m make 11811.02 per metre, held as a whole number.
        EXPECT_EQ(dpm, 11811); // 300 dpi
        EXPECT_TRUE(seen.picturePath.startsWith(QDir::tempPath()));
        EXPECT_FALSE(seen.picturePath.startsWith(t.r.prog()));
        EXPECT_FALSE(QFile::exists(seen.picturePath));
        // The values come in a fixed order: spacing, rows, inclination, bond length, number of the
        // result, Td and the two texts. 2.5, 4, 30 and 6.5 are exact in binary and compared as
        // they are; 412.3 is not, so it gets a tolerance.
        EXPECT_EQ(seen.values[0].toDouble(), 2.5);
        EXPECT_EQ(seen.values[1].toDouble(), 4);
        EXPECT_EQ(seen.values[2].toDouble(), 30);
        EXPECT_EQ(seen.values[3].toDouble(), 6.5);
        EXPECT_EQ(seen.values[4].toInt(), 2);
        EXPECT_NEAR(seen.values[5].toDouble(), 412.3, 1e-9);
        EXPECT_EQ(seen.values[6].toString(), QStringLiteral("アンカー甲"));
        EXPECT_EQ(seen.values[7].toString(), QStringLiteral("規格乙"));
        // A failing writer must end in one message carrying its own text, with no document opened,
        // and the screen has to come back to idle just as after a success.
        if (c.fails) {
            EXPECT_TRUE(t.opened.isEmpty());
            ASSERT_EQ(t.r.messages.calls().size(), 1u);
            EXPECT_TRUE(t.r.messages.calls()[0].text.contains(QStringLiteral("3 行目を書けません。")));
        } else {
            EXPECT_EQ(t.opened.size(), 1);
            EXPECT_TRUE(t.r.messages.calls().empty());
        }
        t.expectIdle();
    }
}

// The brief report's section picture: the screen's drawing in memory at 300 dpi, as large as the
// page prints it and no larger (the square picture fills the height of the form's picture field,
// where a picture of 1800 pixels was 152 mm for 111 mm printed), in the format its PNG reads back
// as; the preview's request draws the same pixels as the PNG the Word report gets.
TEST(SectionReports, TheBriefReportsPictureInMemoryIsThePngOfTheWordReport)
{
    ReportScreen t;
    ASSERT_NE(t.window, nullptr);
    t.showResult();
    QString reason;
    const QImage picture = t.session.SectionHost().SectionPicture(&reason);
    ASSERT_FALSE(picture.isNull()) << reason.toStdString();
    EXPECT_EQ(picture.dotsPerMeterX(), 11811);
    EXPECT_EQ(picture.dotsPerMeterY(), 11811);
    EXPECT_EQ(picture.format(), QImage::Format_ARGB32);
    // Read from the assets, because the constructor did not copy this form into the program
    // folder.
    const reports::FormReadResult form =
        reports::ReadReportForm(QStringLiteral(TELVOR_ASSETS_DIR "/TelvorAuto/簡易報告書1.vfm"));
    ASSERT_TRUE(form.ok()) << form.error.toStdString();
    const reports::FormField* field = form.form->part(QString())->field(QStringLiteral("IMAGE"));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->image);
    // A square picture is limited by the shorter side of its field.
    const double printedMm = std::min(field->box.w, field->box.h) / 100.0; // the form is in 0.01 mm
    const double pixelMm = 1000.0 / picture.dotsPerMeterX();
    EXPECT_EQ(picture.width(), picture.height());
    // One pixel is about 0.0847 mm, and the side may be off by at most that. For a field 111 mm
    // high, 1311 pixels give 111.0 mm and pass, while 1800 would give 152.4 mm and fail.
    EXPECT_LE(std::abs(picture.width() * pixelMm - printedMm), pixelMm) << picture.width() << " pixels";

    const reports::ReportRequest request = t.session.Request(commands::ReportType::Brief);
    ASSERT_TRUE(request.Brief.has_value());
    ASSERT_TRUE(request.Brief->Picture);
    // Picture is a callable in the request, so the image is obtained only here.
    const QImage previewed = request.Brief->Picture();
    EXPECT_TRUE(previewed == picture);

    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("tikeizu.png"));
    ASSERT_TRUE(t.session.SectionHost().SaveSectionPicture(png, &reason)) << reason.toStdString();
    const QImage written(png);
    EXPECT_EQ(written.format(), previewed.format());
    EXPECT_TRUE(written == previewed) << "the Word report's picture file has the preview's pixels";
    // The folder "none" does not exist and is not made for the picture, so the save has to fail
    // with a reason.
    EXPECT_FALSE(t.session.SectionHost().SaveSectionPicture(dir.filePath(QStringLiteral("none/tikeizu.png")), &reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("断面図の画像を書き込めませんでした。"))) << reason.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none/tikeizu.png"))));
}

TEST(SectionReports, TheBriefReportPrintedAtOnceLeavesNoPreviewOpen)
{
    ReportScreen t;
    ASSERT_NE(t.window, nullptr);
    t.showResult();
    int built = 0;
    std::vector<bool> screenEnabled;
    t.session.Builders().setBuilder(0, [&](Vireolib80::Report& rep, const reports::BuildArgs&) {
        ++built;
        screenEnabled.push_back(t.window->isEnabled());
        return basZahyou::PrintZahyouTable(rep, t.r.d, 0);
    });
    int printers = 0;
    // Hooks into the preview the program makes for itself. The chooser counts the request and
    // answers false, so the road to the printer is followed up to the choice and no further.
    t.windows.preparePreview = [&](reports::frmPreview& p) {
        p.setDirectPrinterChooser([&](QPrinter&, QWidget*) {
            ++printers;
            return false; // nothing printed for real
        });
    };
    t.parts->pane().CmdPrint[1]->click();
    EXPECT_EQ(built, 1);
    EXPECT_EQ(screenEnabled, std::vector<bool>{false}); // the whole screen while it prints
    EXPECT_EQ(printers, 1);
    EXPECT_TRUE(t.window->isEnabled());
    // The cast alone is tested, not visibility: a preview merely hidden would fail here too.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<reports::frmPreview*>(w)) << "the preview is gone";

    // The preview of the same report is type 0.
    int16_t type = -1;
    whenPreviewShown([&](reports::frmPreview* p) {
        type = p->ReportType();
        p->close();
    });
    t.parts->pane().CmdPrint[0]->click();
    EXPECT_EQ(type, 0);
    // One build for the printing and one for the preview.
    EXPECT_EQ(built, 2);
}
