// The settings files of one program folder written by programs at one moment, each a process of
// its own (telvor-settings-writer): the writes wait for the hold of the folder's settings and then
// write one after the other, so that both programs' changes are in the file; a program killed
// while it holds lets the next one write and leaves the file whole, as it was or as it wrote it;
// a read-only folder is refused as before, without a hold and without a wait.
#include "platform/appfolder.h"
#include "shell/autosave.h"
#include "shell/settingsfiles.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const testsupport::FixtureFolder fixture("shell");
using testsupport::readFile;
using testsupport::writeFile;

// The settings files of a program folder as the tests start them: name and fixture.
const std::vector<std::pair<QString, QString>> kStartFiles{
    {shell::kAutosaveFileName, QStringLiteral("telvorwin_on.ini")},
    {shell::kSystemFileName, QStringLiteral("system_full.ini")},
    {shell::kColorFileName, QStringLiteral("color_only3.ini")},
    {shell::kPrintSetFileName, QStringLiteral("printset_nokey.ini")},
};

// One program that writes the settings of `folder` along `road` with the changes `changes`.
class Writer {
public:
    // `killAt`: "<step> <file name>" where it kills itself; `wrapper`: a command line the helper
    // runs under (the folder made read-only for it).
    Writer(const QString& folder, const QString& road, const QStringList& changes, const QString& killAt = {},
           const QStringList& wrapper = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!killAt.isEmpty())
            env.insert(QStringLiteral("TELVOR_KILL_AT"), killAt);
        p_.setProcessEnvironment(env);
        p_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args = wrapper;
        args << QStringLiteral(TELVOR_SETTINGS_WRITER) << folder << road << changes;
        const QString program = args.takeFirst();
        p_.start(program, args);
        p_.waitForStarted(60000);
    }
    ~Writer()
    {
        if (p_.state() != QProcess::NotRunning) {
            p_.kill();
            p_.waitForFinished();
        }
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Reads its lines until `line` arrives (true) or it has ended (false). The limit guards
    // against a hang only.
    bool waitFor(const QByteArray& line)
    {
        for (;;) {
            while (p_.canReadLine()) {
                const QByteArray l = p_.readLine().trimmed();
                lines_ << l;
                if (l == line)
                    return true;
            }
            if (p_.state() == QProcess::NotRunning || !p_.waitForReadyRead(60000))
                return p_.canReadLine() && waitFor(line);
        }
    }
    // Its exit code once it has ended (-1 when it was killed or did not end); every line it said
    // is then in lines().
    int finish()
    {
        if (!p_.waitForFinished(60000))
            return -1;
        while (p_.canReadLine())
            lines_ << p_.readLine().trimmed();
        return p_.exitStatus() == QProcess::NormalExit ? p_.exitCode() : -1;
    }
    const QByteArrayList& lines() const { return lines_; }

private:
    QProcess p_;
    QByteArrayList lines_;
};

class SettingsLock : public ::testing::Test {
protected:
    QString folder() const { return dir_.path() + QLatin1Char('/'); }
    QString file(const QString& name) const { return folder() + name; }
    void placeStartFiles()
    {
        for (const auto& [name, start] : kStartFiles)
            writeFile(file(name), fixture(start));
    }
    // Every file as the tests start them.
    void expectStartFiles(const char* when)
    {
        for (const auto& [name, start] : kStartFiles)
            EXPECT_EQ(readFile(file(name)), fixture(start)) << name.toStdString() << " " << when;
    }
    QTemporaryDir dir_;
};

// Two programs end (or confirm a dialog) at one moment, each with a change of its own to the
// same file: both wait while the hold is taken (here by the test), neither writes meanwhile, and
// once it is let go the file holds both changes and everything else it held. The lock file stays
// beside the settings files, empty, made as the folder's files are made.
TEST_F(SettingsLock, TwoProgramsWritingAtOneMomentKeepBothChanges)
{
    struct Case {
        const char* name;
        QString road;
        QStringList first;
        QStringList second; // empty: one program alone
        std::vector<std::pair<QString, QString>> after; // file, fixture
    };
    const Case cases[] = {
        {"the end, each a value of both files", QStringLiteral("end"),
         {QStringLiteral("height=7000"), QStringLiteral("minutes=20")},
         {QStringLiteral("kekka=3333"), QStringLiteral("web=1")},
         {{shell::kSystemFileName, QStringLiteral("system_full_ab.ini")},
          {shell::kAutosaveFileName, QStringLiteral("telvorwin_on_ab.ini")}}},
        // The end writes Telvorwin.ini first, where both wait: its write of AncSystem.ini alone too.
        {"the end's window sizes, each a window", QStringLiteral("sizes"), {QStringLiteral("height=7000")},
         {QStringLiteral("kekka=3333")}, {{shell::kSystemFileName, QStringLiteral("system_full_ab.ini")}}},
        {"the colour dialog's OK, each a colour", QStringLiteral("colours"), {QStringLiteral("colour3=1193046")},
         {QStringLiteral("colour5=6636321")}, {{shell::kColorFileName, QStringLiteral("color_only3_ab.ini")}}},
        {"the print settings' OK waits as well", QStringLiteral("print"), {QStringLiteral("page=0")}, {},
         {{shell::kPrintSetFileName, QStringLiteral("printset_nokey_false.ini")}}},
    };
    const mode_t mask = ::umask(0);
    ::umask(mask);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder()).removeRecursively();
        placeStartFiles();
        {
            std::optional<appfolder::FolderLock> hold(std::in_place, appfolder::kSettingsLockName, folder());
            ASSERT_TRUE(hold->held());
            Writer first(folder(), c.road, c.first);
            std::optional<Writer> second;
            if (!c.second.isEmpty())
                second.emplace(folder(), c.road, c.second);
            ASSERT_TRUE(first.waitFor("waiting")) << first.lines().join(' ').toStdString();
            if (second) {
                ASSERT_TRUE(second->waitFor("waiting")) << second->lines().join(' ').toStdString();
            }
            expectStartFiles("while the hold is taken");
            hold.reset();
            EXPECT_EQ(first.finish(), 0);
            if (second) {
                EXPECT_EQ(second->finish(), 0);
            }
        }
        for (const auto& [name, expected] : c.after)
            EXPECT_EQ(readFile(file(name)), fixture(expected)) << name.toStdString();
        for (const auto& [name, start] : kStartFiles) {
            bool written = false;
            for (const auto& after : c.after)
                written = written || after.first == name;
            if (!written) {
                EXPECT_EQ(readFile(file(name)), fixture(start)) << name.toStdString() << " untouched";
            }
        }
        // Nothing but the settings files and the lock file.
        QStringList names = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        QStringList expected{appfolder::kSettingsLockName};
        for (const auto& [name, start] : kStartFiles)
            expected << name;
        expected.sort();
        EXPECT_EQ(names, expected);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(file(appfolder::kSettingsLockName)).constData(), &st), 0);
        EXPECT_EQ(st.st_size, 0);
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
    }
}

// A start that finds a settings file missing writes the defaults only while the file is still
// missing under the hold: another program that made the file meanwhile keeps it, and the start
// reads what it wrote.
TEST_F(SettingsLock, AStartWritesNoDefaultsOverAFileMadeMeanwhile)
{
    struct Case {
        QString name;
        QString madeMeanwhile; // fixture
        QByteArray readLine;   // what the start then says it read
    };
    const Case cases[] = {
        {shell::kColorFileName, QStringLiteral("color_only3.ini"),
         "colours 0 0 0 255 0 0 0 0 0 0 0"}, // the keys it lacks leave the start's values
        {shell::kPrintSetFileName, QStringLiteral("printset_zero.ini"), "page 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QDir(folder()).removeRecursively();
        placeStartFiles();
        QFile::remove(file(c.name));
        {
            std::optional<appfolder::FolderLock> hold(std::in_place, appfolder::kSettingsLockName, folder());
            ASSERT_TRUE(hold->held());
            Writer start(folder(), QStringLiteral("start"), {});
            ASSERT_TRUE(start.waitFor("waiting"));
            EXPECT_FALSE(QFile::exists(file(c.name)));
            writeFile(file(c.name), fixture(c.madeMeanwhile)); // another program's write
            hold.reset();
            ASSERT_TRUE(start.waitFor(c.readLine)) << start.lines().join('|').toStdString();
            EXPECT_EQ(start.finish(), 0);
        }
        EXPECT_EQ(readFile(file(c.name)), fixture(c.madeMeanwhile));
    }
}

// A program killed (SIGKILL) at a step of its write while it holds: the file is whole, as it was
// or as that program wrote it, and the next program takes the hold at once (the system lets go of
// it with the killed process) and writes its own change over what the file holds.
TEST_F(SettingsLock, AProgramKilledWhileItHoldsBlocksNoOneAndLeavesTheFileWhole)
{
    struct Case {
        const char* step;
        QString road;
        QString file;
        QString first;
        QString second;
        QString afterKill;   // fixture
        QString afterSecond; // fixture
    };
    const QString end = QStringLiteral("end");
    const QString colours = QStringLiteral("colours");
    const Case cases[] = {
        {"held", end, shell::kSystemFileName, QStringLiteral("height=7000"), QStringLiteral("kekka=3333"),
         QStringLiteral("system_full.ini"), QStringLiteral("system_full_b.ini")},
        {"replacing", end, shell::kSystemFileName, QStringLiteral("height=7000"), QStringLiteral("kekka=3333"),
         QStringLiteral("system_full.ini"), QStringLiteral("system_full_b.ini")},
        {"written", end, shell::kSystemFileName, QStringLiteral("height=7000"), QStringLiteral("kekka=3333"),
         QStringLiteral("system_full_a.ini"), QStringLiteral("system_full_ab.ini")},
        {"held", end, shell::kAutosaveFileName, QStringLiteral("minutes=20"), QStringLiteral("web=1"),
         QStringLiteral("telvorwin_on.ini"), QStringLiteral("telvorwin_on_b.ini")},
        {"replacing", end, shell::kAutosaveFileName, QStringLiteral("minutes=20"), QStringLiteral("web=1"),
         QStringLiteral("telvorwin_on.ini"), QStringLiteral("telvorwin_on_b.ini")},
        {"written", end, shell::kAutosaveFileName, QStringLiteral("minutes=20"), QStringLiteral("web=1"),
         QStringLiteral("telvorwin_on_a.ini"), QStringLiteral("telvorwin_on_ab.ini")},
        {"replacing", colours, shell::kColorFileName, QStringLiteral("colour3=1193046"),
         QStringLiteral("colour5=6636321"), QStringLiteral("color_only3.ini"), QStringLiteral("color_only3_b.ini")},
        {"written", colours, shell::kColorFileName, QStringLiteral("colour3=1193046"),
         QStringLiteral("colour5=6636321"), QStringLiteral("color_only3_a.ini"), QStringLiteral("color_only3_ab.ini")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.step) + " " + c.file.toStdString());
        QDir(folder()).removeRecursively();
        placeStartFiles();
        {
            Writer killed(folder(), c.road, {c.first}, QLatin1String(c.step) + QLatin1Char(' ') + c.file);
            EXPECT_EQ(killed.finish(), -1);
            EXPECT_TRUE(killed.lines().contains(QByteArray("killed at ") + c.step))
                << killed.lines().join('|').toStdString();
        }
        EXPECT_EQ(readFile(file(c.file)), fixture(c.afterKill)) << "after the kill";
        Writer next(folder(), c.road, {c.second});
        EXPECT_EQ(next.finish(), 0);
        EXPECT_FALSE(next.lines().contains("waiting")) << next.lines().join('|').toStdString();
        EXPECT_EQ(readFile(file(c.file)), fixture(c.afterSecond)) << "after the next program";
        // Neither program changed the other files.
        for (const auto& [name, start] : kStartFiles) {
            if (name != c.file) {
                EXPECT_EQ(readFile(file(name)), fixture(start)) << name.toStdString();
            }
        }
    }
}

// A read-only program folder (for the superuser, a read-only mount of it seen by the program
// alone): no lock file can be made there, so the programs write without the hold and without
// waiting, and their writes fail as before, the files as they were; a lock file made before the
// folder became read-only still holds, and a program waits for it and then fails alike.
TEST_F(SettingsLock, AReadOnlyFolderFailsAsBeforeWithoutAWait)
{
    const QString ro = folder() + QStringLiteral("ro/");
    const auto writable = [&] { return ::access(QFile::encodeName(ro).constData(), W_OK) == 0; };
    const auto setReadOnly = [&](bool readOnly) {
        QFile::setPermissions(ro, QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                      | (readOnly ? QFileDevice::Permissions{} : QFileDevice::WriteOwner));
    };
    ASSERT_TRUE(QDir().mkpath(ro));
    // The superuser writes into a read-only folder: the program then runs on a read-only mount of
    // it in a mount namespace of its own.
    QStringList wrapper;
    setReadOnly(true);
    if (writable()) {
        wrapper = QStringList{QStringLiteral("unshare"), QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                              QStringLiteral("mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" \"$0\" && exec \"$@\""),
                              ro};
        QProcess probe;
        probe.start(wrapper.first(), wrapper.mid(1) << QStringLiteral("sh") << QStringLiteral("-c")
                                                    << QStringLiteral("! touch \"$0/probe\" 2>/dev/null") << ro);
        if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0) {
            setReadOnly(false);
            GTEST_SKIP() << "no read-only folder can be made for the program here";
        }
    }
    setReadOnly(false);

    struct Case {
        const char* name;
        bool lockFileBefore;
        QString road;
        QStringList changes;
    };
    const Case cases[] = {
        {"the end, no lock file", false, QStringLiteral("end"), {QStringLiteral("height=7000"), QStringLiteral("minutes=20")}},
        {"the colour dialog, no lock file", false, QStringLiteral("colours"), {QStringLiteral("colour3=1193046")}},
        {"the print settings, no lock file", false, QStringLiteral("print"), {QStringLiteral("page=0")}},
        {"the end, a lock file made before", true, QStringLiteral("end"), {QStringLiteral("kekka=3333")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setReadOnly(false);
        QDir(ro).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(ro));
        for (const auto& [name, start] : kStartFiles)
            writeFile(ro + name, fixture(start));
        std::optional<appfolder::FolderLock> hold;
        if (c.lockFileBefore) {
            hold.emplace(appfolder::kSettingsLockName, ro);
            ASSERT_TRUE(hold->held());
        }
        setReadOnly(true);
        {
            Writer w(ro, c.road, c.changes, {}, wrapper);
            if (c.lockFileBefore) {
                ASSERT_TRUE(w.waitFor("waiting")) << w.lines().join('|').toStdString();
                hold.reset();
            }
            EXPECT_EQ(w.finish(), 1) << w.lines().join('|').toStdString();
            EXPECT_EQ(w.lines().contains("waiting"), c.lockFileBefore);
        }
        setReadOnly(false);
        for (const auto& [name, start] : kStartFiles)
            EXPECT_EQ(readFile(ro + name), fixture(start)) << name.toStdString();
        EXPECT_EQ(QFile::exists(ro + appfolder::kSettingsLockName), c.lockFileBefore);
    }
}

} // namespace
