#pragma once
// The program as the engineer starts it, for the day's walk: the program's own design and
// state, the project files, the program's windows, its reports and its engines' screens, each
// installed by the program's start, in folders of the test (home, documents,
// temporary files and program folder). What the test needs besides the windows: the files the
// desktop was asked to open, the windows seen on top, and the readers of the written files.
#include "engines/anchor/ui/installscreens.h"
#include "engines/cost/ui/installcostscreens.h"
#include "engines/reaction/ui/hanscreensui.h"
#include "engines/reaction/ui/resultdialog.h"
#include "engines/reaction/hancalc.h"
#include "reports/ui/frmpreview.h"
#include "links/trelinlibrary.h"
#include "model/design.h"
#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/outputs.h"
#include "platform/widgets/messageboxpresenter.h"
#include "shell/engineobjects.h"
#include "shell/program.h"
#include "shell/programstate.h"
#include "shell/projectaccess.h"
#include "shell/startup.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/programreports.h"
#include "shell/ui/programwindows.h"
#include "speakingnotices.h"
#include "testsupport.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <typeinfo>

#include <unistd.h>

namespace day {

// The folders of the day: the process's home, configuration, data, cache, documents,
// temporary files and program folder all lie in one folder made for this run, so that
// nothing of the user's is read or written. Set before the first test, removed at the end
// (kept when TELVOR_KEEP_DAY is set, to look at the outputs).
class Folders {
public:
    static Folders& instance()
    {
        static Folders f;
        return f;
    }
    QString root() const { return root_; }
    QString home() const { return root_ + QStringLiteral("/home"); }
    QString temp() const { return root_ + QStringLiteral("/tmp"); }
    QString programFolder() const { return root_ + QStringLiteral("/program/"); }
    ~Folders()
    {
        if (!root_.isEmpty() && !adopted_ && qEnvironmentVariableIsEmpty("TELVOR_KEEP_DAY"))
            QDir(root_).removeRecursively();
    }
    // The variable that hands the folders to a child test program started as the program's next
    // start: the child takes them as they are (the environment it inherits points into them)
    // and leaves them to the parent.
    static constexpr const char* kInheritedRoot = "TELVOR_DAY_ROOT";

private:
    Folders()
    {
        if (const QString inherited = qEnvironmentVariable(kInheritedRoot); !inherited.isEmpty()) {
            root_ = inherited;
            adopted_ = true;
            return;
        }
        QByteArray base = qgetenv("TMPDIR");
        if (base.isEmpty())
            base = "/tmp";
        QByteArray pattern = base + "/telvor-day-XXXXXX";
        if (char* made = mkdtemp(pattern.data()))
            root_ = QString::fromLocal8Bit(made);
        const QString dirs[] = {home(), home() + QStringLiteral("/Documents"), home() + QStringLiteral("/.config"),
                                home() + QStringLiteral("/.local/share"), home() + QStringLiteral("/.cache"), temp(),
                                root_ + QStringLiteral("/run"), programFolder()};
        for (const QString& d : dirs)
            QDir().mkpath(d);
        QFile::setPermissions(root_ + QStringLiteral("/run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                  | QFileDevice::ExeOwner);
        qputenv("HOME", home().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home() + QStringLiteral("/.config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home() + QStringLiteral("/.local/share")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (home() + QStringLiteral("/.cache")).toLocal8Bit());
        qputenv("XDG_DOCUMENTS_DIR", (home() + QStringLiteral("/Documents")).toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", (root_ + QStringLiteral("/run")).toLocal8Bit());
        qputenv("TMPDIR", temp().toLocal8Bit());
        qputenv("TELVOR_HOME", programFolder().toLocal8Bit());
        qputenv("TELVOR_ASSETS", QByteArray(TELVOR_BUILT_ASSETS_DIR));
        qputenv("TELVOR_TEST_ROOT", root_.toLocal8Bit()); // the test program keeps these folders
    }
    QString root_;
    bool adopted_ = false;
};

// Every file the program asks the desktop to open ("open with the default application"),
// in order; the desktop itself is never started.
class DesktopCatcher : public QObject {
    Q_OBJECT
public:
    DesktopCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~DesktopCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList opened;

public slots:
    void open(const QUrl& url) { opened << url.toLocalFile(); }
};

// A window the day waited for: whether it came up on top, over which window, and the window
// itself while it lives.
struct Seen {
    bool shown = false;
    // Set by the walk when the window can no longer come (what opens it was refused): the
    // waiting ends without a failure of its own.
    bool abandoned = false;
    QString title;
    QPointer<QWidget> window;
    bool closed() const { return shown && (!window || !window->isVisible()); }
};

// The round of the waits for windows: a wait begun in an earlier round no longer acts nor
// fails, so that a walk that ended early (a failure) leaves nothing waiting for the windows of
// the next walk in the same process.
inline int& waitRound()
{
    static int round = 0;
    return round;
}
inline void endWaits() { ++waitRound(); }
// The waits of onTop still looking for their window.
inline int& pendingWaits()
{
    static int pending = 0;
    return pending;
}

// Acts on the window of type D once it is the modal window on top, and checks that it stands
// over `below` (its owner, the window it was opened from). A window that does not come up
// within `seconds` is a failure; whatever stands on top instead is closed so that the day
// goes on.
template <class D>
std::shared_ptr<Seen> onTop(QWidget* below, std::function<void(D*)> act, int seconds = 30)
{
    auto seen = std::make_shared<Seen>();
    QPointer<QWidget> owner(below);
    const bool anyOwner = below == nullptr;
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    const int round = waitRound();
    // One look: false once the wait is over (acted, given up, or of an earlier round).
    const auto look = [=]() -> bool {
        if (seen->abandoned || round != waitRound())
            return false;
        QWidget* w = QApplication::activeModalWidget();
        D* d = qobject_cast<D*>(w);
        if (d && !d->isVisible())
            d = nullptr;
        // A window without a modality of its own stands on top when it belongs to the modal
        // window on top (nothing blocks it); shown beside or below that window, it is the
        // fault, and the day goes on with it.
        if (!d)
            for (QWidget* t : QApplication::topLevelWidgets())
                if (auto* other = qobject_cast<D*>(t); other && other->isVisible()) {
                    QWidget* up = other->parentWidget() ? other->parentWidget()->window() : nullptr;
                    if (up != w) {
                        if (timer->elapsed() < 2000)
                            break;
                        ADD_FAILURE() << "\"" << other->windowTitle().toStdString()
                                      << "\" is shown but not on top; on top: "
                                      << (w ? w->windowTitle().toStdString() : std::string("no modal window"));
                    }
                    d = other;
                    break;
                }
        if (d) {
            seen->shown = true;
            seen->title = d->windowTitle();
            seen->window = d;
            QWidget* parent = d->parentWidget() ? d->parentWidget()->window() : nullptr;
            if (!anyOwner) {
                EXPECT_EQ(parent, owner.data())
                    << "\"" << d->windowTitle().toStdString() << "\" does not stand over \""
                    << (owner ? owner->windowTitle().toStdString() : std::string("?")) << "\" but over \""
                    << (parent ? parent->windowTitle().toStdString() : std::string("nothing")) << "\"";
            }
            act(d);
            return false;
        }
        if (timer->elapsed() > seconds * 1000) {
            ADD_FAILURE() << typeid(D).name() << " did not come up on top; on top: "
                          << (w ? w->windowTitle().toStdString() : std::string("no modal window"));
            if (auto* dialog = qobject_cast<QDialog*>(w))
                dialog->reject();
            else if (w)
                w->close();
            return false;
        }
        return true;
    };
    ++pendingWaits();
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [look, poll] {
        if (look())
            QTimer::singleShot(5, *poll);
        else
            --pendingWaits();
    };
    QTimer::singleShot(0, *poll);
    return seen;
}

// The program's start as its main function makes it, without the event loop of its own (the
// windows' modal loops run the day). As in the program, the notice after a written file speaks
// (the test programs keep it quiet elsewhere) and offers the desktop's application.
struct Program {
    testsupport::ScopedAppTitle title; // the start sets the program's own
    Design& d = shell::programDesign();
    shell::ProgramState& s = shell::programState();
    shell::ProjectFiles files;
    testsupport::SpeakingNotices notices;
    outputs::Opener previousOpener = msgui::installDesktopOpener();
    std::unique_ptr<shellui::ProgramWindows> windows;

    // The program's design and state live as long as the process; each start of the day begins
    // with them new, as the program's own process does, not with what an earlier walk left.
    Program()
    {
        d = Design();
        s = shell::ProgramState();
    }

    bool start(const QString& commandLine = {})
    {
        Folders::instance();
        msg::setAppTitle(QStringLiteral("TELVOR Version16"));
        // The bridge library beside the program.
        static const auto bridge = [] {
            auto l = links::TrelInLibrary::loadFrom(QStringLiteral(TRELIN10_PATH));
            links::TrelInLibrary::setShared(l);
            return l;
        }();
        if (!bridge)
            return false;
        windows = std::make_unique<shellui::ProgramWindows>(d, s, files);
        files.soilColors = &s.LayerColorDefaults;
        // The start installs the reports and the engines' screens itself, before its first window.
        if (!shell::StartProgram(d, s, *windows, commandLine))
            return false;
        QApplication::processEvents();
        return main() && main()->isVisible();
    }
    shellui::frmMainMenu* main() const { return windows ? windows->mainWindow() : nullptr; }
    // What the program's end leaves to its main function.
    ~Program()
    {
        // What the run still waited for ends with it.
        endWaits();
        if (d.AncEngine)
            shell::ReleaseEngines(d);
        windows.reset();
        QApplication::processEvents();
        outputs::setOpener(std::move(previousOpener));
    }
};

// With TELVOR_SNAPSHOT_DIR set, the whole screen as the windows stand on it, into <name>.png
// there (to look at the stacking under a display server; the offscreen platform shows nothing).
inline void snapshotScreen(const QString& name)
{
    const QString dir = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR");
    if (dir.isEmpty() || !QGuiApplication::primaryScreen())
        return;
    QApplication::processEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The lines of tests/tools/check_day_outputs.py on the files, and its exit code.
struct Readers {
    int exitCode = -1;
    QString lines;
};
inline Readers readFiles(const QStringList& filesAndTexts)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            QStringList{QStringLiteral(TELVOR_SOURCE_DIR "/tests/tools/check_day_outputs.py")} + filesAndTexts);
    Readers r;
    if (!p.waitForFinished(-1))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.lines = QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The files of a folder and its sub-folders whose names end in one of the suffixes.
inline QStringList filesIn(const QString& folder, const QStringList& suffixes)
{
    QStringList out;
    QDir dir(folder);
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (f.isDir())
            out += filesIn(f.absoluteFilePath(), suffixes);
        else
            for (const QString& s : suffixes)
                if (f.fileName().endsWith(s))
                    out << f.absoluteFilePath();
    }
    return out;
}

// A copy of the sample project of its own for one walk, in `place` below the day's home.
inline QString copySample(const QString& place, const QString& walk)
{
    const QString folder = Folders::instance().home() + QLatin1Char('/') + place + QLatin1Char('/') + walk;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/斜面サンプル.tw16");
    EXPECT_TRUE(QFile::copy(QStringLiteral(TELVOR_SOURCE_DIR "/examples/sample.tw16"), path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

// An empty folder `name` below the day's home for one walk's outputs. The folders live as long
// as the test program: what a walk earlier in the run (or its repeat) wrote there is removed,
// so that no save dialog of this walk asks about overwriting it.
inline QString emptyOutputFolder(const QString& name)
{
    const QString folder = Folders::instance().home() + QLatin1Char('/') + name;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

// Runs the event loop until `done` holds or the seconds are over.
inline bool waitFor(const std::function<bool()>& done, int seconds = 60)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < seconds * 1000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The window `w` made the active one (the keys typed go to it); false when it never became so.
inline bool activate(QWidget* w, int seconds = 10)
{
    return waitFor([w] {
        w->activateWindow();
        return w->isActiveWindow();
    }, seconds);
}

// Walks the reaction-body result window: its checks are the report's, the report opens in the
// preview over it, and the window closes with 閉じる.
inline void walkReactionBodyResult(Pavek16::ui::ResultDialog* r, const Design& d, bool& previewShown)
{
    day::snapshotScreen(QStringLiteral("reaction-body-result"));
    const Pavek16::HanReportInfo& report = *d.HanReportData;
    EXPECT_EQ(r->windowTitle(), QStringLiteral("反力体計算結果"));
    EXPECT_EQ(r->checks->rowCount(), static_cast<int>(report.Items.size()));
    for (int row = 0; row < r->checks->rowCount() && row < static_cast<int>(report.Items.size()); ++row) {
        const Pavek16::ReportItem& item = report.Items[static_cast<size_t>(row)];
        EXPECT_EQ(r->checks->item(row, 0)->text(), item.name);
        EXPECT_EQ(r->checks->item(row, Pavek16::ui::ResultDialog::kUnitColumn)->text(), item.unit);
        EXPECT_EQ(r->checks->item(row, Pavek16::ui::ResultDialog::kJudgementColumn)->text(), Pavek16::judgementText(item));
    }
    auto* summary = r->findChild<QLabel*>(QStringLiteral("lblSummary"));
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->text(), report.Summary);
    auto preview = day::onTop<reports::frmPreview>(r, [](reports::frmPreview* p) {
        day::snapshotScreen(QStringLiteral("reaction-body-report"));
        p->cmdClose->click();
    });
    r->cmdReport->click();
    previewShown = preview->shown && preview->closed();
    r->cmdClose->click();
}

} // namespace day
