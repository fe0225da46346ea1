#include "shell/startup.h"

#include "design/msubanchor.h"
#include "engines/anchor/anccalc.h"
#include "engines/cost/gaisanengine.h"
#include "engines/reaction/hancalc.h"
#include "links/trelinputxml.h"
#include "links/xmlmodule.h"
#include "masterdb/basdb.h"
#include "masterfolder/foldernames.h"
#include "model/design.h"
#include "platform/appfolder.h"
#include "platform/filehold.h"
#include "platform/messages.h"
#include "platform/savefolders.h"
#include "platform/scratch.h"
#include "shell/commandline.h"
#include "shell/engineobjects.h"
#include "shell/mastertakeover.h"
#include "shell/provisioning.h"
#include "shell/settingsfiles.h"
#include "shell/versioninfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <QLibraryInfo>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace shell {

// The header of the exchange files names the version of this program.
static_assert(XMLModule::kAppVersionMajor == kProgramMajorVersion && XMLModule::kAppVersionMinor == kProgramMinorVersion);

namespace {

void probePrinterFonts(ProgramState& s, const QStringList& fonts)
{
    for (const QString& name : fonts) {
        if (name == QLatin1String("MT Extra"))
            s.PrinterHasMTExtra = 1;
        if (name == QLatin1String("Times New Roman"))
            s.PrinterHasTimes = 1;
    }
}

// The reset of a new design as the start makes it, with the printer fonts handed over
// between the reset and the unit system.
void resetForStart(Design& d, const ProgramState& s)
{
    d.AncEngine->ResetRecord(d.AncInput);
    d.AncEngine->ResetRecord(d.DodomeAncInput);
    InitDesignObjects(d);
    d.HanEngine->ResetRecords(d.HanInput, d.HanAuxInput);
    InitSortKeys(d);
    ResetDesignData(d);
    d.AncEngine->SetFontFlags(s.PrinterHasMTExtra, s.PrinterHasTimes, 0);
    d.AncEngine->SetUnitFlag(d.UnitSystem);
    d.HanEngine->SetUnitFlag(d.UnitSystem != UnitSystemCode::Gravitational);
    int16_t option = 0;
    d.CostEngine->Reset(d.CostSettings, option);
    d.CostEngine->SetSettings(d.CostSettings);
}

// For the span of a server start (until its service runs), every message goes to standard
// error in one line and answers its default button: a hidden program shows no box that no one
// would press, whatever fails. The service's own dialogs and boxes are the real ones again.
class ServerStartMessages {
public:
    ServerStartMessages()
        : before_(msg::setPresenter([](const msg::Request& r) {
              msg::WriteErrorLine(r.text);
              return msg::defaultAnswer(r);
          }))
    {
    }
    ~ServerStartMessages() { msg::setPresenter(std::move(before_)); }
    ServerStartMessages(const ServerStartMessages&) = delete;
    ServerStartMessages& operator=(const ServerStartMessages&) = delete;

private:
    msg::Presenter before_;
};

} // namespace

QString MasterDatabaseFailureText(const QString& reason, const QStringList& missing, const QString& folder)
{
    QString text = QStringLiteral("マスターデータベースを読み込めません。プログラムを終了します。");
    if (!reason.isEmpty())
        text += QStringLiteral("\n\n") + reason;
    if (!missing.isEmpty())
        text += QStringLiteral("\n\n用意できなかったファイル：\n") + QDir::toNativeSeparators(missing.join(QLatin1Char('\n')));
    if (!folder.isEmpty())
        text += QStringLiteral("\n\nマスターデータベースのフォルダー：\n") + QDir::toNativeSeparators(folder)
                + QStringLiteral("\n\nこのフォルダーに書き込めること、ディスクに空きがあることを確かめてから、"
                                 "もう一度起動してください。読み込めないファイルは、起動するときに既定のデータから作り直されます。"
                                 "それでも起動できないときは、プログラムを入れ直してください。");
    return text;
}

int RemoveLeftovers(const ProgramState& s, const QString& programFolder)
{
    // The working folders and files that earlier runs of the program left (a killed output) in
    // the temporary folder, and the records of open projects that killed programs left in the
    // private folder.
    int removed = scratch::RemoveStale();
    removed += filehold::RemoveStaleHolds();
    // The copies a save killed before its rename left (named as a save's temporary file of this
    // system alone, never a file of the user's) and the records of killed holders beside the
    // projects: in the program folder and below it, beside the recent-file list and the recent
    // projects, in the documents folder where the outputs go by default and in the folders the
    // save dialogs kept (savefolders::KeptFolders). Each folder is listed once, however many
    // recent projects lie in it.
    QStringList folders;
    auto folderOf = [](const QString& file) {
        return QFileInfo(file).fileName().isEmpty() ? QString() : QFileInfo(file).absolutePath();
    };
    folders << folderOf(s.RecentFileList.storePath());
    for (const QString& project : s.RecentFileList.Entries())
        folders << folderOf(project);
    folders << QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    folders += savefolders::KeptFolders(s.RecentFileList.storePath());
    // The take-over's folder is its own to judge (takeover.cpp: a plan's temporary file goes by
    // what it holds as well as by its writer's lock).
    removed += filehold::RemoveLeftoversIn(folders, QStringList{programFolder},
                                           QStringList{basDB::WorkFolder() + QLatin1String(masterfolder::names::kStage)});
    return removed;
}

bool StartProgram(Design& d, ProgramState& s, StartupHost& host, const QString& commandLine)
{
    const QString& folder = GetAppFolder(s);
    ConectXML::DeleteTrelInputXml(folder);
    RemoveLeftovers(s, folder);

    const CommandLineMode mode = DecideStartMode(commandLine);
    s.StartMode = mode.StartMode;
    if (mode.StartMode == StartModeCode::DdeServer)
        s.OwnerWindow = mode.OwnerWindow;
    std::optional<ServerStartMessages> quietStart;
    if (mode.StartMode == StartModeCode::DdeServer)
        quietStart.emplace();
    if (s.StartMode != StartModeCode::DdeServer) {
        host.showSplash();
        host.processEvents();
        host.setBusyCursor(true);
    }
    probePrinterFonts(s, host.printerFontNames());

    CreateEngines(d, folder);
    // The shipped files the program folder lacks (its default copies among them), then the
    // working master files from their default copies, each database on its own: missing and
    // damaged ones rebuilt, the engineer's files kept beside them first. One start at a time
    // fills the folder; another waits and then finds the files in place.
    QStringList missing;
    std::vector<RebuiltDatabase> rebuilt;
    QStringList refused;
    std::vector<UnprovidedFile> unprovided;
    QStringList noteNotices;
    RepairTelling telling;
    QString takeOverNotice;
    {
        const appfolder::FillLock filling(folder);
        // A take-over of older master data that a killed program left is finished first, so
        // that the databases are looked at as the one set it made of them.
        takeOverNotice = MasterTakeOver::FinishLeftTakeOver(&telling);
        appfolder::provisionFromAssets(&missing);
        missing += ProvisionMasterFiles(kProgramMajorVersion, &rebuilt, &refused, &unprovided, &noteNotices, &telling);
    }

    // A name the start refused (a FIFO, a device, a folder, a link leading nowhere, a file
    // another program writes) is never handed to the engine, whose open of a FIFO would wait
    // for good; its message says what to do.
    QString reason = refused.join(QLatin1Char('\n'));
    // What the start found under the repair note's name and did not go by is told with the rest,
    // or with the master databases' message when the start ends there.
    const QString noteNotice = noteNotices.join(QStringLiteral("\n\n"));
    if (!refused.isEmpty() || !LoadMasterDatabases(d, &reason)) {
        host.setBusyCursor(false);
        host.closeSplash();
        QString text = refused.isEmpty() ? MasterDatabaseFailureText(reason, missing, basDB::WorkFolder())
                                         : MasterDatabaseFailureText(reason, {}, {});
        // What kept a working database from being provided, when the start ends without it.
        if (!unprovided.empty())
            text += QStringLiteral("\n\n") + UnprovidedFilesText(unprovided);
        if (!noteNotice.isEmpty())
            text += QStringLiteral("\n\n") + noteNotice;
        // A DDE start shows no window and no one is there to press a button: the program that
        // started it reads the reason on standard error and sees the end at once.
        if (s.StartMode == StartModeCode::DdeServer)
            msg::WriteErrorLine(text);
        else
            msg::MsgBox(text, msg::vbCritical);
        return false;
    }
    // The rebuilt databases are told: in a window of their own over the main window, or, for a
    // DDE start that shows no window and must not wait for a button, on standard error. The note
    // of the repair goes only once it is told: a start killed before leaves it to the next start,
    // which tells it. The databases the start could not provide (while the engine still loads)
    // are told at every start until they are.
    const auto tellRebuilt = [&rebuilt, &takeOverNotice, &noteNotice, &unprovided, &telling] {
        if (!takeOverNotice.isEmpty())
            msg::MsgBox(takeOverNotice, msg::vbInformation);
        if (!noteNotice.isEmpty())
            msg::MsgBox(noteNotice, msg::vbExclamation);
        if (!rebuilt.empty())
            msg::MsgBox(RebuiltDatabasesText(rebuilt), msg::vbInformation);
        ForgetToldRepair(telling);
        if (!unprovided.empty())
            msg::MsgBox(UnprovidedFilesText(unprovided), msg::vbExclamation);
    };
    if (s.StartMode == StartModeCode::DdeServer) {
        // What was done is forgotten only once every line of it reached standard error: a start
        // whose standard error is closed, or whose reader has gone, leaves it to the next start.
        bool told = true;
        if (!takeOverNotice.isEmpty())
            told = msg::WriteErrorLine(takeOverNotice) && told;
        if (!noteNotice.isEmpty())
            told = msg::WriteErrorLine(noteNotice) && told;
        if (!rebuilt.empty())
            told = msg::WriteErrorLine(RebuiltDatabasesText(rebuilt)) && told;
        if (told)
            ForgetToldRepair(telling);
        if (!unprovided.empty())
            msg::WriteErrorLine(UnprovidedFilesText(unprovided));
    }
    resetForStart(d, s);
    host.setBusyCursor(true);
    InitEngines(d);
    host.setBusyCursor(false);
    // Every window of every mode (the quantity conditions of a CAD hand-over among them) can
    // preview, print and open the engines' screens from its first moment.
    host.installOutputs();

    switch (s.StartMode) {
    case StartModeCode::DdeServer:
        quietStart.reset();
        host.startDdeService();
        break;
    case StartModeCode::CadHandOver: {
        host.closeSplash();
        host.showMainWindow();
        tellRebuilt();
        ReadSettings(d, s);
        const QString xml = folder + kCadQuantityXmlName;
        if (QFileInfo(xml).isFile())
            host.readCadQuantityData(xml);
        // The CAD program gives no site conditions: they start from the cost settings, as on
        // the hand-over of a design.
        if (d.SuuryouJyouken)
            msubAnchor::FillUnsetSiteConditions(d, *d.SuuryouJyouken);
        host.openQuantityWindow();
        break;
    }
    default:
        host.closeSplash();
        host.showMainWindow();
        tellRebuilt();
        OpenCommandLineFile(d, s, host, commandLine);
        s.RecentFileList.ShowRecentFiles();
        host.recentFileMenuChanged();
        ReadSettings(d, s);
        break;
    }
    return true;
}

void OpenCommandLineFile(Design& d, ProgramState& s, StartupHost& host, const QString& commandLine)
{
    // The file as the recent-file list and the File commands know it: absolute and cleaned.
    const QString path = NormalFilePath(CommandLineFilePath(commandLine));
    if (path.isEmpty()) {
        s.CurrentFilePath.clear();
        return;
    }
    // A file that was not read is not the current file: a later Save would otherwise write
    // the new design over it.
    s.CurrentFilePath = host.loadProjectFile(path) == -1 ? path : QString();
    if (d.HanEngine)
        d.HanEngine->PutRecord(d.HanInput);
}

void ReadSettings(Design& d, ProgramState& s)
{
    const QString& folder = GetAppFolder(s);
    IniFileRead(folder + kAutosaveFileName, s.Autosave, s.WebPageValue);
    ReadColorIni(folder, s.LayerColorDefaults);
    ReadSystemIni(folder, s.WindowSizes);
    MakeVersionTexts(d);
    ReadPrintIni(folder, s.PrintPageNo);
    SetPrintPageNo(d, s.PrintPageNo);
    RememberStoredSettings(s);
}

// ---- the display --------------------------------------------------------------------------

namespace {
// How long a named display is given to answer the first words of its protocol. A display that
// accepts a connection and then says nothing would otherwise hold the start for good (the
// windowing system waits for its answer without a limit).
constexpr int kDisplayAnswerMs = 4000;

// Whether the X server named by a DISPLAY value accepts a connection (its authorisation
// included), as the windowing system's own connection would, within kDisplayAnswerMs. The
// connection is made on a thread of its own: one that gets no answer is left waiting there (the
// program then ends) and counts as none.
bool xDisplayAnswers(const QString& display)
{
    struct Outcome {
        std::mutex lock;
        std::condition_variable done;
        bool finished = false;
        bool answers = false;
    };
    const auto outcome = std::make_shared<Outcome>();
    const QByteArray name = display.toLocal8Bit();
    std::thread([outcome, name] {
        xcb_connection_t* c = xcb_connect(name.constData(), nullptr);
        const bool answers = c && xcb_connection_has_error(c) == 0;
        if (c)
            xcb_disconnect(c);
        const std::lock_guard<std::mutex> hold(outcome->lock);
        outcome->finished = true;
        outcome->answers = answers;
        outcome->done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> hold(outcome->lock);
    outcome->done.wait_for(hold, std::chrono::milliseconds(kDisplayAnswerMs), [&outcome] { return outcome->finished; });
    return outcome->finished && outcome->answers;
}

// Waits up to `ms` for `fd` to be ready for `events`; false on a time-out or an error.
bool waitForSocket(int fd, short events, int ms)
{
    pollfd p{fd, events, 0};
    for (;;) {
        const int n = ::poll(&p, 1, ms);
        if (n < 0 && errno == EINTR)
            continue;
        return n == 1 && (p.revents & events) != 0;
    }
}

// Whether the Wayland compositor's socket (WAYLAND_DISPLAY: a name in XDG_RUNTIME_DIR, or a
// path) accepts a connection and answers the protocol's first request (wl_display.sync, whose
// callback the compositor sends back at once) within kDisplayAnswerMs.
bool waylandDisplayAnswers(const QString& display)
{
    QString path = display;
    if (!path.startsWith(QLatin1Char('/'))) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (runtime.isEmpty())
            return false;
        path = runtime + QLatin1Char('/') + display;
    }
    const QByteArray bytes = QFile::encodeName(path);
    sockaddr_un address{};
    if (bytes.size() >= static_cast<qsizetype>(sizeof(address.sun_path)))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, bytes.constData(), static_cast<size_t>(bytes.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    bool answers = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0
                   || (errno == EINPROGRESS && waitForSocket(fd, POLLOUT, kDisplayAnswerMs));
    if (answers) {
        // wl_display (object 1), request 0 (sync), 12 bytes, the new callback object 2; the
        // words in the machine's byte order, as the protocol has them.
        const uint32_t sync[3] = {1u, (12u << 16) | 0u, 2u};
        answers = ::send(fd, sync, sizeof(sync), MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof(sync))
                  && waitForSocket(fd, POLLIN, kDisplayAnswerMs);
        char reply[8];
        answers = answers && ::recv(fd, reply, sizeof(reply), 0) > 0;
    }
    ::close(fd);
    return answers;
}

// Whether the windowing system has its Wayland platform (a separate package of Qt): one of the
// plugins "libqwayland-*.so" in the folders it looks for platform plugins in.
bool waylandPluginThere()
{
    QStringList folders;
    const QString platformPath = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!platformPath.isEmpty())
        folders << platformPath;
    for (const QString& f : qEnvironmentVariable("QT_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << f + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    for (const QString& f : folders)
        if (!QDir(f).entryList({QStringLiteral("libqwayland*.so")}, QDir::Files).isEmpty())
            return true;
    return false;
}
} // namespace

DisplayEnvironment CurrentDisplayEnvironment(int argc, char** argv)
{
    DisplayEnvironment env;
    env.Platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "-platform" || a == "--platform")
            env.Platform = QString::fromLocal8Bit(argv[i + 1]);
    }
    env.Display = qEnvironmentVariable("DISPLAY");
    env.WaylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
    // Only the displays the platforms asked for would use are tried.
    const QStringList platforms = env.Platform.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    bool tryX = platforms.isEmpty(), tryWayland = platforms.isEmpty();
    for (const QString& p : platforms) {
        const QString name = p.section(QLatin1Char(':'), 0, 0).trimmed();
        tryX = tryX || name == QLatin1String("xcb");
        tryWayland = tryWayland || name.startsWith(QLatin1String("wayland"));
    }
    if (tryX && !env.Display.isEmpty())
        env.DisplayAnswers = xDisplayAnswers(env.Display);
    if (tryWayland && !env.WaylandDisplay.isEmpty()) {
        env.WaylandPluginThere = waylandPluginThere();
        env.WaylandDisplayAnswers = env.WaylandPluginThere && waylandDisplayAnswers(env.WaylandDisplay);
    }
    return env;
}

bool HasDisplay(const DisplayEnvironment& env)
{
    const bool x11 = !env.Display.isEmpty() && env.DisplayAnswers;
    const bool wayland = !env.WaylandDisplay.isEmpty() && env.WaylandPluginThere && env.WaylandDisplayAnswers;
    const QStringList platforms = env.Platform.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (platforms.isEmpty())
        return x11 || wayland;
    for (const QString& p : platforms) {
        const QString name = p.section(QLatin1Char(':'), 0, 0).trimmed();
        if (name == QLatin1String("xcb")) {
            if (x11)
                return true;
        } else if (name.startsWith(QLatin1String("wayland"))) {
            if (wayland)
                return true;
        } else if (!name.isEmpty()) {
            return true;
        }
    }
    return false;
}

QString NoDisplayText(const DisplayEnvironment& env)
{
    QString text = kNoDisplayText;
    if (!env.Display.isEmpty() && !env.DisplayAnswers)
        text += QStringLiteral("（DISPLAY「%1」の画面に接続できません。）").arg(env.Display);
    if (!env.WaylandDisplay.isEmpty() && !env.WaylandPluginThere)
        text += QStringLiteral("（WAYLAND_DISPLAY「%1」の画面には、Qt の Wayland 用プラグイン（パッケージ qt6-wayland）が"
                               "入っていないため表示できません。）")
                    .arg(env.WaylandDisplay);
    else if (!env.WaylandDisplay.isEmpty() && !env.WaylandDisplayAnswers)
        text += QStringLiteral("（WAYLAND_DISPLAY「%1」の画面に接続できません。）").arg(env.WaylandDisplay);
    return text;
}

QString PlatformToOpen(const DisplayEnvironment& env)
{
    if (!env.Platform.isEmpty())
        return {};
    const bool x11 = !env.Display.isEmpty() && env.DisplayAnswers;
    const bool wayland = !env.WaylandDisplay.isEmpty() && env.WaylandPluginThere && env.WaylandDisplayAnswers;
    if (x11 && !wayland)
        return QStringLiteral("xcb");
    if (wayland && !x11)
        return QStringLiteral("wayland");
    return {};
}

} // namespace shell
