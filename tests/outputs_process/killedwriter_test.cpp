// A writer killed with SIGKILL in the middle of its work leaves no file of ours behind after
// the next start: beside the user's file there is nothing but that file (whole: the older one
// or a complete new one), and the temporary folder holds nothing of the writer's once the
// start's cleanup has run.
#include "platform/savefile.h"
#include "platform/filehold.h"
#include "platform/scratch.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>
#include <sys/types.h>
#include <utime.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// A file is whole when it is the older content, a complete package (the end-of-central-
// directory record of a zip closes it) or a complete movie (its RIFF size is the file's, its
// index closes it).
bool whole(const QString& path, const QByteArray& older)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    if (bytes == older)
        return true;
    if (bytes.startsWith("RIFF") && bytes.size() > 16) {
        const uint32_t riff = qFromLittleEndian<uint32_t>(bytes.constData() + 4);
        const qsizetype idx1 = bytes.lastIndexOf("idx1");
        const uint32_t idxSize = idx1 > 0 ? qFromLittleEndian<uint32_t>(bytes.constData() + idx1 + 4) : 0;
        return riff + 8 == static_cast<uint64_t>(bytes.size()) && idx1 > 0 && idx1 + 8 + idxSize == bytes.size();
    }
    if (bytes.startsWith("PK\x03\x04"))
        return bytes.size() > 22 && bytes.mid(bytes.size() - 22, 4) == QByteArray("PK\x05\x06", 4);
    return bytes.size() == 48 * 1024 * 1024 && bytes.count('x') == bytes.size();
}

struct Kind {
    const char* name;
    const char* file;
    int firstDelayMs; // the kills fall between this and three times it after the start
};

class KilledWriter : public ::testing::TestWithParam<Kind> {};

TEST_P(KilledWriter, LeavesNothingOfOursAfterTheNextStart)
{
    const Kind kind = GetParam();
    QTemporaryDir folder; // the user's folder
    QTemporaryDir temp;   // the system's temporary folder of the writer
    ASSERT_TRUE(folder.isValid() && temp.isValid());
    const QString target = folder.filePath(QString::fromUtf8(kind.file));
    const QByteArray older("the older file");
    const QString templatePath =
        QStringLiteral(TELVOR_ASSETS_DIR) + QStringLiteral("/TelvorAuto/Default/template比較表.xlsx");

    for (int round = 0; round < 6; ++round) {
        // Every other round finds an older file to replace.
        QFile::remove(target);
        if (round % 2 == 1) {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(older);
        }
        QProcess writer;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), temp.path());
        writer.setProcessEnvironment(env);
        writer.start(QStringLiteral(TELVOR_KILLED_WRITER),
                     {QString::fromLatin1(kind.name), target, templatePath});
        ASSERT_TRUE(writer.waitForStarted(-1));
        ASSERT_TRUE(writer.waitForReadyRead(-1));
        ASSERT_EQ(writer.readLine().trimmed(), QByteArray("writing"));
        // Somewhere inside a write: the delays walk across the writer's work.
        const int delay = kind.firstDelayMs + round * kind.firstDelayMs * 2 / 5;
        writer.waitForFinished(delay);
        ASSERT_EQ(writer.state(), QProcess::Running) << writer.readAllStandardError().toStdString();
        ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
        ASSERT_TRUE(writer.waitForFinished(-1));
        EXPECT_EQ(writer.exitStatus(), QProcess::CrashExit);

        // The next start of the program cleans the temporary folder and what a save killed
        // before its rename left beside the user's file.
        scratch::RemoveStale(temp.path());
        filehold::RemoveLeftoversIn(QFileInfo(target).absolutePath());

        const QStringList beside = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        EXPECT_TRUE(beside.isEmpty() || beside == QStringList{QFileInfo(target).fileName()})
            << kind.name << " round " << round << ": " << beside.join(QLatin1Char(' ')).toStdString();
        if (QFile::exists(target)) {
            EXPECT_TRUE(whole(target, older)) << kind.name << " round " << round;
        } else {
            EXPECT_EQ(round % 2, 0) << "the older file went";
        }
        const QStringList left = QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        EXPECT_TRUE(left.isEmpty()) << kind.name << " round " << round << ": " << left.join(QLatin1Char(' ')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, KilledWriter,
                         ::testing::Values(Kind{"list", "一覧表.xlsx", 60}, Kind{"quantity", "数量計算書.xlsx", 40},
                                           Kind{"template", "比較表.xlsx", 60}, Kind{"save", "報告書.docx", 30},
                                           Kind{"named", "報告書.docx", 30},
                                           Kind{"movie", "探索.avi", 40}),
                         [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

// Makes a file holding `bytes`, `daysOld` days old.
// How many of `cases` (each with a name and whether a sweep removes it) the sweep removes.
template <class Cases>
int removedOf(const Cases& cases)
{
    return static_cast<int>(std::count_if(std::begin(cases), std::end(cases), [](const auto& c) { return c.removed; }));
}

// Each of `cases` gone from `folder` exactly when the sweep was to remove it.
template <class Cases>
void expectRemovedAsTold(const QDir& folder, const Cases& cases)
{
    for (const auto& c : cases)
        EXPECT_EQ(folder.exists(c.name), !c.removed) << c.name.toStdString();
}

void makeCleanupFile(const QString& path, int daysOld = 0)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("a whole copy");
    f.close();
    if (daysOld > 0) {
        const qint64 then = QDateTime::currentDateTime().addDays(-daysOld).toSecsSinceEpoch();
        const utimbuf times{static_cast<time_t>(then), static_cast<time_t>(then)};
        ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
    }
}

// The CAD export's preview files as earlier versions made them (a file of its own in the
// temporary folder, with or without a process's number, no lock): those a day old go, whatever
// number they carry; recent ones stay (an earlier version's dialog may still show one).
TEST(StartCleanup, RemovesThePreviewFilesOfTheCadExportThatNoProgramUses)
{
    QTemporaryDir temp;
    const QDir t(temp.path());
    QProcess gone;
    gone.start(QStringLiteral("/bin/true"), {});
    ASSERT_TRUE(gone.waitForFinished(-1));
    const QString dead = QString::number(gone.processId() > 0 ? gone.processId() : 999999);
    const QString mine = QString::number(QCoreApplication::applicationPid());
    struct Case {
        QString name;
        int daysOld;
        bool removed;
    };
    const Case cases[] = {
        {QStringLiteral("telvor-cadpreview-") + dead + QStringLiteral("-AbC123.tvcad"), 0, false},
        {QStringLiteral("telvor-cadpreview-") + dead + QStringLiteral("-AbC124.tvcad"), 2, true},
        {QStringLiteral("telvor-cadpreview-") + mine + QStringLiteral("-AbC123.tvcad"), 2, true},
        {QStringLiteral("telvor-cadpreview-Qw3rty.tvcad"), 2, true},
        {QStringLiteral("telvor-cadpreview-Qw3rtz.tvcad"), 0, false},
        {QStringLiteral("telvor-cadpreview-") + dead + QStringLiteral("-AbC123"), 2, false}, // no extension
        {QStringLiteral("someone-cadpreview-") + dead + QStringLiteral("-AbC123.tvcad"), 2, false},
    };
    for (const Case& c : cases)
        makeCleanupFile(t.filePath(c.name), c.daysOld);
    EXPECT_EQ(scratch::RemoveStale(temp.path()), removedOf(cases));
    expectRemovedAsTold(t, cases);
}

// A process id that runs no process: a child that has ended and been reaped.
QString deadProcessId()
{
    QProcess gone;
    gone.start(QStringLiteral("/bin/true"), {});
    gone.waitForFinished(-1);
    return QString::number(gone.processId() > 0 ? gone.processId() : 999999);
}

// Sets the modification time of `path` `daysOld` days back.
void makeDaysOld(const QString& path, int daysOld)
{
    const qint64 then = QDateTime::currentDateTime().addDays(-daysOld).toSecsSinceEpoch();
    const timespec times[2] = {{static_cast<time_t>(then), 0}, {static_cast<time_t>(then), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0)
        << path.toStdString();
}

// Sets the folder `folder` and every entry in it `daysOld` days back.
void makeFolderDaysOld(const QString& folder, int daysOld)
{
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        makeDaysOld(QDir(folder).filePath(name), daysOld);
    makeDaysOld(folder, daysOld);
}

// The cleanup at the start: a working folder of this version goes once no one holds its lock,
// whatever process runs under the number in its name (this very program's), and stays while
// its lock file is missing until it is a day old; folders of the forms earlier versions made,
// which no lock tells, go by their age alone (their newest entry a day old), whatever their
// number; a folder of the list's workbook goes only empty (a workbook the user was shown stays);
// folders of other names and of other kinds stay.
TEST(StartCleanup, RemovesOnlyTheStaleFoldersOfOurs)
{
    QTemporaryDir temp;
    const QDir t(temp.path());
    const QString dead = deadProcessId();
    const QString mine = QString::number(QCoreApplication::applicationPid());
    enum Age { Fresh, DayOld, OldButAFileInItFresh };
    struct Case {
        QString name;
        bool withFile;
        bool lockFile; // an empty lock file, no one holding it
        Age age;
        bool removed;
    };
    const Case cases[] = {
        // This version's, their program ended (the lock free).
        {QStringLiteral("telvor-xlsx-%1-held-AbC123").arg(mine), true, true, Fresh, true}, // under a running number
        {QStringLiteral("telvor-picture-%1-held-AbC124").arg(dead), true, true, Fresh, true},
        {QStringLiteral("telvor-cadpreview-%1-held-AbC125").arg(dead), true, true, Fresh, true},
        {QStringLiteral("telvor-asread-%1-held-AbC126").arg(dead), true, true, Fresh, true},
        {QStringLiteral("telvor-list-%1-held-AbC127").arg(dead), false, true, Fresh, true}, // empty but its lock
        {QStringLiteral("telvor-list-%1-held-AbC128").arg(dead), true, true, DayOld, false}, // a shown workbook
        // This version's without its lock file (its program killed while making it): by age.
        {QStringLiteral("telvor-xlsx-%1-held-Qw3rty").arg(dead), true, false, Fresh, false},
        {QStringLiteral("telvor-xlsx-%1-held-Qw3rtz").arg(dead), true, false, DayOld, true},
        // Earlier versions' forms: by age alone.
        {QStringLiteral("telvor-hikaku-%1-AbC123").arg(dead), true, false, Fresh, false},
        {QStringLiteral("telvor-kani-%1-AbC123").arg(mine), false, false, DayOld, true},
        {QStringLiteral("telvor-picture-%1-xYz789").arg(dead), true, false, DayOld, true},
        {QStringLiteral("telvor-xlsx-%1-xYz789").arg(dead), true, false, OldButAFileInItFresh, false},
        {QStringLiteral("telvor-asread-%1-xYz789").arg(dead), true, false, DayOld, true},
        {QStringLiteral("telvor-hikaku-Qw3rty"), true, false, DayOld, true},
        {QStringLiteral("telvor-hikaku-Qw3rtz"), true, false, Fresh, false},
        {QStringLiteral("telvor-list-%1-AbC123").arg(dead), false, false, DayOld, true},  // empty
        {QStringLiteral("telvor-list-%1-AbC125").arg(dead), false, false, Fresh, false},  // empty, recent
        {QStringLiteral("telvor-list-%1-AbC124").arg(dead), true, false, DayOld, false},  // a shown workbook
        // Not ours.
        {QStringLiteral("telvor-other-%1-AbC123").arg(dead), false, false, DayOld, false},
        {QStringLiteral("telvor-Xlsx-%1-held-AbC123").arg(dead), false, true, DayOld, false},
        {QStringLiteral("someone-hikaku-%1-AbC123").arg(dead), false, false, DayOld, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(t.mkdir(c.name));
        if (c.withFile)
            makeCleanupFile(t.filePath(c.name + QStringLiteral("/a.xlsx")));
        if (c.lockFile)
            makeCleanupFile(t.filePath(c.name + QLatin1Char('/') + QLatin1String(scratch::kHeldMark)));
        if (c.age != Fresh)
            makeFolderDaysOld(t.filePath(c.name), 2);
        if (c.age == OldButAFileInItFresh)
            makeDaysOld(t.filePath(c.name + QStringLiteral("/a.xlsx")), 0);
    }
    EXPECT_EQ(scratch::RemoveStale(temp.path()), removedOf(cases));
    expectRemovedAsTold(t, cases);
    // A file of such a name is not a folder of ours, nor a link to a folder.
    makeCleanupFile(t.filePath(QStringLiteral("telvor-kani-%1-ZZZZZZ").arg(dead)), 2);
    QTemporaryDir users;
    makeCleanupFile(QDir(users.path()).filePath(QLatin1String(scratch::kHeldMark)));
    ASSERT_TRUE(QFile::link(users.path(), t.filePath(QStringLiteral("telvor-xlsx-%1-held-LiNk01").arg(dead))));
    EXPECT_EQ(scratch::RemoveStale(temp.path()), 0);
    EXPECT_TRUE(t.exists(QStringLiteral("telvor-kani-%1-ZZZZZZ").arg(dead)));
    EXPECT_TRUE(QFileInfo::exists(QDir(users.path()).filePath(QLatin1String(scratch::kHeldMark))));
}

// A working folder: named with its kind in the temporary folder, locked by its program from the
// start (another open of its lock file finds the lock held), left by the sweep while it is in
// use however old it looks, gone with its object; one kept past its object (the list's
// workbook) has its lock free.
TEST(StartCleanup, AWorkingFolderIsHeldByItsProgramWhileItIsInUse)
{
    QTemporaryDir temp;
    QString kept;
    {
        scratch::WorkFolder folder(QStringLiteral("hikaku"), temp.path());
        ASSERT_TRUE(folder.isValid());
        EXPECT_TRUE(folder.locked());
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1/telvor-hikaku-%2-held-[A-Za-z0-9]{6}$")
                                           .arg(QRegularExpression::escape(temp.path()))
                                           .arg(QCoreApplication::applicationPid()))
                        .match(folder.path())
                        .hasMatch())
            << folder.path().toStdString();
        QFile lock(folder.filePath(QLatin1String(scratch::kHeldMark)));
        ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
        EXPECT_EQ(scratch::TakeIfFree(lock.handle()), scratch::WriterLock::Held);
        lock.close();
        makeCleanupFile(folder.filePath(QStringLiteral("a.png")), 2);
        makeFolderDaysOld(folder.path(), 2);
        EXPECT_EQ(scratch::RemoveStale(temp.path()), 0);
        EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("a.png"))));
        kept = folder.path();
    }
    EXPECT_FALSE(QFileInfo::exists(kept));
    {
        scratch::WorkFolder list(QStringLiteral("list"), temp.path());
        list.setAutoRemove(false);
        kept = list.path();
    }
    ASSERT_TRUE(QFileInfo(kept).isDir());
    QFile lock(QDir(kept).filePath(QLatin1String(scratch::kHeldMark)));
    ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
    EXPECT_EQ(scratch::TakeIfFree(lock.handle()), scratch::WriterLock::Free);
    lock.close();
    EXPECT_EQ(scratch::RemoveStale(temp.path()), 1); // empty: nothing the user was shown
    EXPECT_FALSE(QFileInfo::exists(kept));
}

// A program that holds its working folders is killed: while it ran, the start's sweep of another
// program left each folder (made two days old); once it is killed the folder goes at the next
// sweep, but for a folder of the list's workbook holding a file (one the user was shown).
TEST(StartCleanup, AWorkingFolderStaysWhileItsProgramRunsAndGoesOnceItIsKilled)
{
    struct Kind {
        const char* kind;
        bool removedAfterKill;
    };
    for (const Kind k : {Kind{"xlsx", true}, Kind{"picture", true}, Kind{"list", false}}) {
        SCOPED_TRACE(k.kind);
        QTemporaryDir temp;
        QProcess writer;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), temp.path());
        writer.setProcessEnvironment(env);
        writer.start(QStringLiteral(TELVOR_KILLED_WRITER), {QStringLiteral("folder"), QString::fromLatin1(k.kind)});
        ASSERT_TRUE(writer.waitForStarted(-1));
        ASSERT_TRUE(writer.waitForReadyRead(60000)) << writer.readAllStandardError().toStdString();
        const QString folder = QFile::decodeName(writer.readLine().trimmed());
        ASSERT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
        ASSERT_EQ(QFileInfo(folder).absolutePath(), QFileInfo(temp.path()).absoluteFilePath());
        makeFolderDaysOld(folder, 2);
        EXPECT_EQ(scratch::RemoveStale(temp.path()), 0);
        EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("work.bin"))));

        ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
        ASSERT_TRUE(writer.waitForFinished(-1));
        EXPECT_EQ(scratch::RemoveStale(temp.path()), k.removedAfterKill ? 1 : 0);
        EXPECT_EQ(QFileInfo::exists(folder), !k.removedAfterKill);
    }
}

// The temporary names of the saves: the target's name, the mark with this system's mark and
// the process id; a name too long for the folder is cut at a whole character so that the
// whole fits in 255 bytes.
TEST(StartCleanup, ASavesTemporaryFileIsNamedAfterItsTargetWithTheMark)
{
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString system = scratch::SystemMark();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{8}$")).match(system).hasMatch()) << system.toStdString();
    EXPECT_EQ(scratch::SaveTemplate(QStringLiteral("/x/現場 A.tw16")),
              QStringLiteral("/x/現場 A.tw16.telvor-save-%1-%2-XXXXXX").arg(system, pid));
    const QString tail = QStringLiteral(".telvor-save-%1-%2-XXXXXX").arg(system, pid);
    for (const QString& longName : {QString(300, QLatin1Char('a')), QString(100, QChar(0x73FE))}) {
        const QString name = QFileInfo(scratch::SaveTemplate(QStringLiteral("/x/") + longName)).fileName();
        EXPECT_LE(QFile::encodeName(name).size(), 255);
        EXPECT_GT(QFile::encodeName(name).size(), 250 - 3);
        EXPECT_TRUE(name.endsWith(tail));
        EXPECT_TRUE(longName.startsWith(name.chopped(tail.size())));
    }
}

// Another system's mark: eight hexadecimal digits that are not this system's.
QString otherSystemMark()
{
    const QString mine = scratch::SystemMark();
    return mine == QLatin1String("0badf00d") ? QStringLiteral("0badf00e") : QStringLiteral("0badf00d");
}

// What a save killed before its rename leaves beside the user's file goes: only files named as
// a save's temporary file of this system whose writer's lock no one holds (whatever process runs
// under the number in the name), regular files of the user's that nothing else holds open. Every other name stays, however like a temporary file
// it looks: another machine's (a shared folder, where its process may well run) and the names
// of older versions without the system's mark, whose machine nothing proves.
TEST(StartCleanup, RemovesOnlyTheTemporaryFilesOfKilledSavesBesideTheFile)
{
    QTemporaryDir user;
    const QDir u(user.path());
    const QString project = u.filePath(QStringLiteral("現場 A.tw16"));
    makeCleanupFile(project);
    const QString dead = deadProcessId();
    const QString mine = QString::number(QCoreApplication::applicationPid());
    const QString system = scratch::SystemMark();
    const QString other = otherSystemMark();
    struct Case {
        QString name;
        bool removed;
    };
    const Case cases[] = {
        {QStringLiteral("現場 A.tw16.telvor-save-%1-%2-AbC123").arg(system, dead), true},
        {QStringLiteral("報告書.docx.telvor-save-%1-%2-Qw3rty").arg(system, dead), true}, // an output beside it
        // Under a running program's number, no writer holding it: the number says nothing.
        {QStringLiteral("現場 A.tw16.telvor-save-%1-%2-AbC126").arg(system, mine), true},
        {QStringLiteral("現場 A.tw16.telvor-save-%1-%2-AbC124").arg(other, dead), false}, // another machine's
        {QStringLiteral("現場 A.tw16.telvor-save-%1-%2-AbC125").arg(other, mine), false},
        {QStringLiteral("現場 A.tw16.telvor-save-%1-AbC123").arg(dead), false}, // an older version's name
        {QStringLiteral("報告書.docx.telvor-save-%1-Qw3rty").arg(dead), false},
        {QStringLiteral("現場 A.tw16.telvor-save-%1-%2-AbC12").arg(system, dead), false},
        {QStringLiteral("現場 A.tw16.telvor-save-%1-%2-AbC123").arg(system.toUpper(), dead), false},
        {QStringLiteral("現場 A.tw16.telvor-save-%1-AbC123").arg(system), false},
        {QStringLiteral("現場 A.tw16.telvor-save-AbC123"), false},
        {QStringLiteral("現場 A.tw16.AbC123"), false},
        {QStringLiteral("現場 A.tw16.zzzzzz"), false},
        {QStringLiteral("現場 A.tw16.backup"), false},
        {QStringLiteral("現場 A.tw16.before"), false},
        {QStringLiteral("現場 A.tw16.copy01"), false},
        {QStringLiteral("現場 A.tw16.bak"), false},
    };
    for (const Case& c : cases)
        makeCleanupFile(u.filePath(c.name));
    // One held open by a running save, one a link (to a file of the user's elsewhere).
    const QString held = u.filePath(QStringLiteral("現場 A.tw16.telvor-save-%1-%2-HeLd01").arg(system, dead));
    makeCleanupFile(held);
    QFile holder(held);
    ASSERT_TRUE(holder.open(QIODevice::ReadOnly));
    QTemporaryDir elsewhere;
    const QString linked = QDir(elsewhere.path()).filePath(QStringLiteral("keep.tw16"));
    makeCleanupFile(linked);
    const QString link = u.filePath(QStringLiteral("現場 A.tw16.telvor-save-%1-%2-LiNk01").arg(system, dead));
    ASSERT_TRUE(QFile::link(linked, link));

    const QString projectFolder = QFileInfo(project).absolutePath();
    EXPECT_EQ(filehold::RemoveLeftoversIn(projectFolder), removedOf(cases));
    expectRemovedAsTold(u, cases);
    EXPECT_TRUE(QFileInfo::exists(project));
    EXPECT_TRUE(QFileInfo::exists(held));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(linked));
    holder.close();
    EXPECT_EQ(filehold::RemoveLeftoversIn(projectFolder), 1); // no longer held
    EXPECT_FALSE(QFileInfo::exists(held));
}

// In the program folder the same, in every subfolder: the program's files keep the user's
// copies of them (a unit-price file kept before editing it), whatever they are named.
TEST(StartCleanup, RemovesOnlyTheTemporaryFilesOfKilledSavesInTheProgramFolder)
{
    QTemporaryDir program;
    const QDir p(program.path());
    const QString dead = deadProcessId();
    const QString system = scratch::SystemMark();
    struct Case {
        QString name;
        bool removed;
    };
    const Case cases[] = {
        {QStringLiteral("TELVOR Version16.ini"), false},
        {QStringLiteral("TELVOR Version16.ini.telvor-save-%1-%2-AbC123").arg(system, dead), true},
        {QStringLiteral("TELVOR Version16.ini.telvor-save-%1-%2-AbC124").arg(otherSystemMark(), dead), false},
        {QStringLiteral("TELVOR Version16.ini.telvor-save-%1-AbC123").arg(dead), false},
        {QStringLiteral("TELVOR Version16.ini.AbC123"), false},
        {QStringLiteral("AncEsty/Tanka.t160"), false},
        {QStringLiteral("AncEsty/Tanka.t160.telvor-save-%1-%2-Qw3rty").arg(system, dead), true},
        {QStringLiteral("AncEsty/Tanka.t160.backup"), false},
        {QStringLiteral("AncEsty/Tanka.t160.orig02"), false},
        {QStringLiteral("AncEsty/Tanka.t160.Qw3rty"), false},
        {QStringLiteral("HanData/a/b/new.txt.telvor-save-%1-%2-xYzabc").arg(system, dead), true}, // a first save
        {QStringLiteral("HanData/a/b/data.txt.xYzabc"), false},
        {QStringLiteral("TelvorData/AncDB00/dbTENDON.sqlite.telvor-save-%1-%2-BuIlD1").arg(system, dead), true},
    };
    for (const Case& c : cases)
        makeCleanupFile(p.filePath(c.name));
    EXPECT_EQ(filehold::RemoveLeftoversIn({}, {program.path()}), removedOf(cases));
    expectRemovedAsTold(p, cases);
    // Without its subfolders only the top one's.
    makeCleanupFile(p.filePath(QStringLiteral("a.ini.telvor-save-%1-%2-AbC123").arg(system, dead)));
    makeCleanupFile(p.filePath(QStringLiteral("AncEsty/b.t160.telvor-save-%1-%2-AbC123").arg(system, dead)));
    EXPECT_EQ(filehold::RemoveLeftoversIn(program.path()), 1);
    EXPECT_TRUE(p.exists(QStringLiteral("AncEsty/b.t160.telvor-save-%1-%2-AbC123").arg(system, dead)));
}

// A save on a folder without unnamed files (a network share, a USB stick) bears its temporary
// name from the start. A start on another machine, whose process and /proc checks see nothing
// of the saving machine, must leave it: here that start is a sweep in a process-id namespace
// of its own (its own /proc), which is what another machine looks like to those checks. The
// save, let go after the sweep, replaces the file.
namespace sharedfolder {
int& reportFd()
{
    static int fd = -1;
    return fd;
}
} // namespace sharedfolder

TEST(StartCleanup, ASweepOfAnotherMachineLeavesASaveNamedFromTheStartThatGoesOn)
{
    // A process-id namespace of our own needs a user namespace (unshare -U) that the system
    // may not grant.
    if (QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-Urpf"), QStringLiteral("--mount-proc"),
                                                      QStringLiteral("/bin/true")}) != 0)
        GTEST_SKIP() << "no process-id namespace of our own here (unshare -Urpf)";
    QTemporaryDir share;
    const QString target = QDir(share.path()).filePath(QStringLiteral("現場 A.tw16"));
    makeCleanupFile(target);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    std::fflush(nullptr);
    const pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
        ::close(pipeFds[0]);
        sharedfolder::reportFd() = pipeFds[1];
        savefile::testing::setNamedFromStart(true);
        savefile::testing::setBeforeReplace([](const QString& temporary) {
            const QByteArray name = QFile::encodeName(temporary);
            if (::write(sharedfolder::reportFd(), name.constData(), static_cast<size_t>(name.size())) < 0)
                ::_exit(3);
            ::close(sharedfolder::reportFd());
            ::raise(SIGSTOP);
        });
        ::_exit(savefile::save(target, QByteArray("the newer content")) == savefile::Failure::None ? 0 : 1);
    }
    ::close(pipeFds[1]);
    QByteArray name;
    char buf[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) != 0;) {
        if (n > 0)
            name.append(buf, static_cast<qsizetype>(n));
        else if (errno != EINTR)
            break;
    }
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(saver, &status, WUNTRACED), saver);
    ASSERT_TRUE(WIFSTOPPED(status));
    const QString temporary = QFile::decodeName(name);
    ASSERT_TRUE(QFileInfo(temporary).isFile()) << temporary.toStdString();

    QProcess sweep;
    sweep.start(QStringLiteral("unshare"), {QStringLiteral("-Urpf"), QStringLiteral("--mount-proc"),
                                            QStringLiteral(TELVOR_KILLED_WRITER), QStringLiteral("sweep"), share.path()});
    EXPECT_TRUE(sweep.waitForFinished(300000)); // a guard against a hang only
    EXPECT_EQ(sweep.exitCode(), 0) << sweep.readAllStandardError().toStdString();
    EXPECT_EQ(sweep.readAllStandardOutput().trimmed(), QByteArray("0"));
    EXPECT_TRUE(QFileInfo(temporary).isFile());

    ::kill(saver, SIGCONT);
    ASSERT_EQ(::waitpid(saver, &status, 0), saver);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save failed";
    EXPECT_EQ(testsupport::readFile(target), QByteArray("the newer content"));
    EXPECT_EQ(QDir(share.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("現場 A.tw16")});
}

} // namespace

// A holder of a project killed while it writes a record of its hold: in the instant before the
// rename of a record (its temporary file named, "<record>.telvor-save-…"), in the private folder
// and beside the project on a shared folder, and at moments across its writes. The next start's
// sweep (the project among its recent ones) leaves nothing of it, in either folder, and leaves
// another machine's files as they were.
namespace {

struct HolderRun {
    QProcess p;
    explicit HolderRun(const QString& runtime, const QStringList& args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        // Its temporary folder, which the start's sweep looks through too.
        QDir().mkpath(runtime + QStringLiteral("/tmp"));
        env.insert(QStringLiteral("TMPDIR"), runtime + QStringLiteral("/tmp"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TELVOR_KILLED_WRITER), args);
    }
};

// The names in `folder` that hold `part`.
QStringList killedHolderNames(const QString& folder, const QString& part)
{
    QStringList out;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        if (name.contains(part))
            out << name;
    return out;
}

} // namespace

TEST(KilledHolder, LeavesNothingOfItsRecordsAfterTheNextStart)
{
    QTemporaryDir runtime; // $XDG_RUNTIME_DIR of the holders and of the start
    QTemporaryDir share;   // the project's folder
    ASSERT_TRUE(runtime.isValid() && share.isValid());
    ASSERT_TRUE(QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                          | QFileDevice::ExeOwner));
    const QString project = QDir(share.path()).filePath(QStringLiteral("現場 A.tw16"));
    makeCleanupFile(project);
    const QString holds = runtime.path() + QStringLiteral("/telvor/holds");
    const QString mine = scratch::SystemMark();
    const QString other = otherSystemMark();
    // What a holder of another machine left: never ours to remove.
    const QString foreignBeside =
        project + QStringLiteral(".telvor-hold-%1-4242.telvor-save-%1-4242-AbC123").arg(other);
    makeCleanupFile(foreignBeside);
    const QString foreignLocal = holds + QStringLiteral("/0123456789abcdef-4242.hold.telvor-save-%1-4242-AbC123").arg(other);
    makeCleanupFile(foreignLocal);
    ASSERT_TRUE(QFile::setPermissions(runtime.path() + QStringLiteral("/telvor"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    ASSERT_TRUE(QFile::setPermissions(holds, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    auto sweepLeavesNothing = [&] {
        HolderRun sweep(runtime.path(), {QStringLiteral("holdsweep"), project});
        ASSERT_TRUE(sweep.p.waitForFinished(300000)); // a guard against a hang only
        EXPECT_EQ(sweep.p.exitCode(), 0) << sweep.p.readAllStandardError().toStdString();
        EXPECT_EQ(QDir(share.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QFileInfo(project).fileName(), QFileInfo(foreignBeside).fileName()}));
        EXPECT_EQ(QDir(holds).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(foreignLocal).fileName()});
    };

    // Killed before the rename of its n-th record: the temporary file it leaves, and where.
    struct Cut {
        const char* name;
        int record;
        bool shared;
        bool beside; // the temporary file is beside the project (else in the private folder)
    };
    for (const Cut c : {Cut{"its first record, in the private folder", 1, false, false},
                        Cut{"its record beside the project on a shared folder", 2, true, true},
                        Cut{"the record of its second hold, in the private folder", 3, true, false},
                        Cut{"the record beside the project of its second hold", 4, true, true}}) {
        SCOPED_TRACE(c.name);
        QStringList args{QStringLiteral("holdcut"), project, QString::number(c.record)};
        if (c.shared)
            args << QStringLiteral("shared");
        HolderRun holder(runtime.path(), args);
        ASSERT_TRUE(holder.p.waitForStarted(-1));
        const qint64 pid = holder.p.processId();
        ASSERT_TRUE(holder.p.waitForFinished(300000));
        ASSERT_EQ(holder.p.exitStatus(), QProcess::CrashExit) << holder.p.readAllStandardError().toStdString();
        const QString left = QStringLiteral(".telvor-save-%1-%2-").arg(mine).arg(pid);
        ASSERT_EQ(killedHolderNames(c.beside ? share.path() : holds, left).size(), 1)
            << "the kill left no temporary file of a record";
        sweepLeavesNothing();
    }

    // Killed at moments across its writes, its records beside the project too.
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        HolderRun holder(runtime.path(), {QStringLiteral("hold"), project, QStringLiteral("shared")});
        ASSERT_TRUE(holder.p.waitForStarted(-1));
        ASSERT_TRUE(holder.p.waitForReadyRead(-1));
        ASSERT_EQ(holder.p.readLine().trimmed(), QByteArray("writing"));
        holder.p.waitForFinished(5 + round * 7);
        ASSERT_EQ(holder.p.state(), QProcess::Running) << holder.p.readAllStandardError().toStdString();
        ::kill(static_cast<pid_t>(holder.p.processId()), SIGKILL);
        ASSERT_TRUE(holder.p.waitForFinished(-1));
        sweepLeavesNothing();
    }
}

// A holder of a project runs: another program finds it holding the project however old its
// records look, and the start's sweep leaves them. It is killed, and a process that runs gets
// the number its records name (with that process's start time, as a number in use again after a
// reboot or once the numbers wrap): the records count for no one and the next start's sweep
// removes them, in the private folder and beside the project.
TEST(KilledHolder, ItsRecordsGoOnceItIsKilledWhateverProcessRunsUnderTheirNumber)
{
    QTemporaryDir runtime;
    QTemporaryDir share;
    ASSERT_TRUE(runtime.isValid() && share.isValid());
    ASSERT_TRUE(QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                          | QFileDevice::ExeOwner));
    const QString project = QDir(share.path()).filePath(QStringLiteral("現場 A.tw16"));
    makeCleanupFile(project);
    const QString holds = runtime.path() + QStringLiteral("/telvor/holds");
    auto ask = [&](const QString& what) {
        HolderRun run(runtime.path(), {what, project});
        EXPECT_TRUE(run.p.waitForFinished(300000)); // a guard against a hang only
        EXPECT_EQ(run.p.exitCode(), 0) << run.p.readAllStandardError().toStdString();
        return run.p.readAllStandardOutput().trimmed().toInt();
    };
    auto records = [&] {
        QStringList out;
        for (const QString& name : QDir(holds).entryList(QDir::Files | QDir::Hidden))
            out << QDir(holds).filePath(name);
        for (const QString& name : killedHolderNames(share.path(), QStringLiteral(".telvor-hold-")))
            out << QDir(share.path()).filePath(name);
        return out;
    };

    HolderRun holder(runtime.path(), {QStringLiteral("holdstill"), project});
    ASSERT_TRUE(holder.p.waitForStarted(-1));
    ASSERT_TRUE(holder.p.waitForReadyRead(60000)) << holder.p.readAllStandardError().toStdString();
    ASSERT_EQ(holder.p.readLine().trimmed(), QByteArray("held"));
    const qint64 holderPid = holder.p.processId();
    ASSERT_EQ(records().size(), 2);
    for (const QString& r : records())
        makeDaysOld(r, 1);
    EXPECT_EQ(ask(QStringLiteral("holders")), 1);
    EXPECT_EQ(ask(QStringLiteral("holdsweep")), 0);
    ASSERT_EQ(records().size(), 2);

    ::kill(static_cast<pid_t>(holderPid), SIGKILL);
    ASSERT_TRUE(holder.p.waitForFinished(-1));
    // A process that runs takes the number: the records are renamed to it and name it, with its
    // start time.
    QProcess reuser;
    reuser.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(reuser.waitForStarted(-1));
    const QString reused = QString::number(reuser.processId());
    QFile stat(QStringLiteral("/proc/%1/stat").arg(reused));
    ASSERT_TRUE(stat.open(QIODevice::ReadOnly));
    const QByteArray statText = stat.readAll();
    const QList<QByteArray> fields = statText.mid(statText.lastIndexOf(')') + 1).simplified().split(' ');
    ASSERT_GT(fields.size(), 19);
    const QByteArray start = fields[19];
    const QString was = QString::number(holderPid);
    for (const QString& r : records()) {
        QFile f(r);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = f.readAll().split('\n');
        f.close();
        bool locked = false;
        for (QByteArray& line : lines) {
            if (line.startsWith("pid="))
                line = "pid=" + reused.toLatin1();
            else if (line.startsWith("start="))
                line = "start=" + start;
            locked = locked || line == "lock=1";
        }
        EXPECT_TRUE(locked) << r.toStdString();
        const QString name = QFileInfo(r).fileName();
        const QString renamed = QFileInfo(r).dir().filePath(name.left(name.lastIndexOf(was)) + reused
                                                            + name.mid(name.lastIndexOf(was) + was.size()));
        QFile out(renamed);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(lines.join('\n'));
        out.close();
        ASSERT_TRUE(QFile::remove(r));
    }
    ASSERT_EQ(records().size(), 2);
    EXPECT_EQ(ask(QStringLiteral("holders")), 0);
    EXPECT_EQ(ask(QStringLiteral("holdsweep")), 2);
    EXPECT_TRUE(records().isEmpty()) << records().join(QLatin1Char(' ')).toStdString();
    reuser.kill();
    reuser.waitForFinished(-1);
}
