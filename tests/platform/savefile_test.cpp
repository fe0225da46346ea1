#include "platform/savefile.h"
#include "platform/inifile.h"
#include "platform/workbookfile.h"

#include "filesizelimit.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>


using testsupport::readFile;
using testsupport::writeFile;
using platformtest::FileSizeLimit;

namespace {

// The names in a folder, so that a left-over temporary file shows.
QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(SaveFile, MakesAndReplacesTheWholeFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.txt"));
    ASSERT_EQ(savefile::save(path, "first version, longer than the second\r\n"), savefile::Failure::None);
    EXPECT_EQ(readFile(path), QByteArray("first version, longer than the second\r\n"));
    ASSERT_EQ(savefile::save(path, "second\r\n"), savefile::Failure::None);
    EXPECT_EQ(readFile(path), QByteArray("second\r\n")); // nothing of the longer old file remains
    EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("data.txt")});
}

// A write that runs out of room leaves the old file, byte for byte, and no temporary file: a
// small file (which a write buffer would only write when the save ends) and a large one.
TEST(SaveFile, AFailedWriteLeavesTheOldFile)
{
    const struct {
        rlim_t limit;
        qsizetype size;
    } cases[] = {{64, 200}, {4096, 64 * 1024}};
    for (const auto& c : cases) {
        for (const bool named : {false, true}) {
            SCOPED_TRACE(c.size);
            SCOPED_TRACE(named ? "named from the start" : "unnamed until the rename");
            savefile::testing::setNamedFromStart(named);
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("Tanka.t160"));
            const QByteArray old("TELVOR-ANCESTY,TANKA,1\r\nEDITION,H30\r\n");
            writeFile(path, old);
            QString reason;
            savefile::Failure failure;
            {
                const FileSizeLimit limit(c.limit);
                failure = savefile::save(path, QByteArray(c.size, 'x'), &reason);
            }
            EXPECT_EQ(failure, savefile::Failure::DiskFull) << reason.toStdString();
            EXPECT_EQ(reason, savefile::diskFullText());
            EXPECT_EQ(readFile(path), old);
            EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("Tanka.t160")}); // no temporary file stays
            savefile::testing::setNamedFromStart(false);
        }
    }
}

// What the save's own temporary file must keep of the file it replaces: an older file's
// permissions, the user's default ones for a new file, a link that stays a link (the file it
// leads to gets the bytes), in both ways of making the temporary file.
TEST(SaveFile, TheReplacedFileKeepsItsPermissionsAndItsLink)
{
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named from the start" : "unnamed until the rename");
        savefile::testing::setNamedFromStart(named);
        QTemporaryDir dir;
        const QString kept = dir.filePath(QStringLiteral("kept.tw16"));
        writeFile(kept, "older");
        ASSERT_TRUE(QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        ASSERT_EQ(savefile::save(kept, "newer"), savefile::Failure::None);
        EXPECT_EQ(readFile(kept), QByteArray("newer"));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(kept).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u);

        const mode_t mask = ::umask(022);
        const QString fresh = dir.filePath(QStringLiteral("fresh.tw16"));
        const savefile::Failure f = savefile::save(fresh, "new");
        ::umask(mask);
        ASSERT_EQ(f, savefile::Failure::None);
        ASSERT_EQ(::stat(QFile::encodeName(fresh).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0644u);

        QTemporaryDir elsewhere;
        const QString real = QDir(elsewhere.path()).filePath(QStringLiteral("real.tw16"));
        writeFile(real, "older");
        const QString link = dir.filePath(QStringLiteral("link.tw16"));
        ASSERT_TRUE(QFile::link(real, link));
        ASSERT_EQ(savefile::save(link, "through the link"), savefile::Failure::None);
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(readFile(real), QByteArray("through the link"));
        EXPECT_EQ(folderEntries(elsewhere.path()), QStringList{QStringLiteral("real.tw16")});
        EXPECT_EQ(folderEntries(dir.path()),
                  (QStringList{QStringLiteral("fresh.tw16"), QStringLiteral("kept.tw16"), QStringLiteral("link.tw16")}));
    }
    savefile::testing::setNamedFromStart(false);
}

TEST(SaveFile, AFolderThatIsMissingIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/data.txt"));
    EXPECT_EQ(savefile::save(path, "x"), savefile::Failure::Access);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(savefile::save(QString(), "x"), savefile::Failure::Access);
}

// The INI writer saves through the same function: a write that fails keeps every key of the
// old file.
TEST(SaveFile, AFailedIniWriteKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Telvorwin.ini"));
    const QByteArray old("[Window]\r\nLeft=10\r\n");
    writeFile(path, old);
    bool written = true;
    {
        const FileSizeLimit limit(64);
        written = ini::WritePrivateProfileString(QStringLiteral("Window"), QStringLiteral("Remark"),
                                                 QString(200, QLatin1Char('a')), path);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("Telvorwin.ini")});
}

TEST(SaveFile, CopyOverReplacesTheTargetOnlyWhenTheSourceIsRead)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.dat"));
    const QString target = dir.filePath(QStringLiteral("target.dat"));
    testsupport::writeFile(target, "old contents, longer than the new ones");
    // A missing source leaves the target as it was.
    EXPECT_FALSE(savefile::copyOver(source, target));
    EXPECT_EQ(testsupport::readFile(target), QByteArray("old contents, longer than the new ones"));
    // A folder in the source's place is no file to copy.
    EXPECT_FALSE(savefile::copyOver(dir.path(), target));
    testsupport::writeFile(source, "new");
    EXPECT_TRUE(savefile::copyOver(source, target));
    EXPECT_EQ(testsupport::readFile(target), QByteArray("new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary file is left
}

// A source larger than any file the program copies is refused by its size, unread; the target
// stays as it was.
TEST(SaveFile, CopyOverRefusesASourceLargerThanItsLimit)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.dat"));
    const QString target = dir.filePath(QStringLiteral("target.dat"));
    testsupport::writeFile(target, "old");
    for (const qint64 size : {savefile::kMaxCopyBytes + 1, qint64(2) << 30}) {
        SCOPED_TRACE(size);
        QFile::remove(source);
        testsupport::writeSparseFile(source, "start", size);
        EXPECT_FALSE(savefile::copyOver(source, target));
        EXPECT_EQ(testsupport::readFile(target), QByteArray("old"));
    }
    testsupport::writeSparseFile(source, "start", 4096);
    EXPECT_TRUE(savefile::copyOver(source, target));
    EXPECT_EQ(QFileInfo(target).size(), 4096);
}

// A library that writes only by name writes to the scratch file, which never shows in the
// temporary folder; its bytes read back whole.
TEST(SaveFile, TheScratchFileHasNoNameInTheTemporaryFolder)
{
    QTemporaryDir temp;
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    {
        const savefile::Scratch scratch;
        ASSERT_TRUE(scratch.valid());
        FILE* f = std::fopen(scratch.name().constData(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("written by name", f);
        std::fclose(f);
        QByteArray bytes;
        ASSERT_TRUE(scratch.bytes(&bytes));
        EXPECT_EQ(bytes, QByteArray("written by name"));
        EXPECT_TRUE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }
    if (oldTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmp);
}

// A scratch file saved as the user's file: copied whole in pieces (larger than one piece
// here), the older file replaced only then; a disk that runs full or a missing folder leave
// the older file and nothing beside it.
TEST(SaveFile, AScratchFileIsSavedWholeOrNotAtAll)
{
    QByteArray content(3 * 1024 * 1024 + 17, 'm');
    for (qsizetype i = 0; i < content.size(); i += 4093)
        content[i] = static_cast<char>(i % 253);
    const savefile::Scratch scratch;
    ASSERT_TRUE(scratch.valid());
    {
        FILE* f = std::fopen(scratch.name().constData(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fwrite(content.constData(), 1, static_cast<size_t>(content.size()), f),
                  static_cast<size_t>(content.size()));
        std::fclose(f);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("movie.avi"));
    const QByteArray old("an older movie");
    writeFile(path, old);

    QString reason;
    savefile::Failure failure;
    {
        const FileSizeLimit limit(1024 * 1024);
        failure = scratch.saveAs(path, &reason);
    }
    EXPECT_EQ(failure, savefile::Failure::DiskFull);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("movie.avi")});

    EXPECT_EQ(scratch.saveAs(dir.filePath(QStringLiteral("missing/movie.avi")), &reason), savefile::Failure::Access);
    EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("movie.avi")});

    ASSERT_EQ(scratch.saveAs(path, &reason), savefile::Failure::None) << reason.toStdString();
    EXPECT_EQ(readFile(path), content);
    EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("movie.avi")});
}

// The named temporary file of a library that opens it by its name: a new empty file of this
// process beside the target, under the save's mark; it takes the target's place only by
// commit, and goes whole when the object goes without it. In a folder that takes no file it
// says why.
TEST(SaveFile, ANamedTemporaryReplacesTheTargetOnlyWhenCommitted)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("dbNAME.sqlite"));
    writeFile(target, "older");
    {
        savefile::NamedTemporary building(target);
        ASSERT_TRUE(building.valid());
        EXPECT_EQ(QFileInfo(building.name()).absolutePath(), QFileInfo(target).absolutePath());
        EXPECT_TRUE(QFileInfo(building.name()).fileName().startsWith(QStringLiteral("dbNAME.sqlite.telvor-save-")));
        EXPECT_EQ(readFile(building.name()), QByteArray());
        savefile::NamedTemporary other(target);
        EXPECT_NE(other.name(), building.name());
        writeFile(building.name(), "never committed");
    }
    EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("dbNAME.sqlite")});
    EXPECT_EQ(readFile(target), QByteArray("older"));
    {
        savefile::NamedTemporary building(target);
        writeFile(building.name(), "newer");
        QString reason;
        EXPECT_EQ(building.commit(&reason), savefile::Failure::None) << reason.toStdString();
    }
    EXPECT_EQ(readFile(target), QByteArray("newer"));
    EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("dbNAME.sqlite")});

    savefile::NamedTemporary nowhere(dir.filePath(QStringLiteral("none/x.sqlite")));
    EXPECT_FALSE(nowhere.valid());
    QString reason;
    EXPECT_EQ(nowhere.failure(&reason), savefile::Failure::Access);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(nowhere.commit(), savefile::Failure::Access);
}

// The one workbook save: a complete workbook replaces the file; a cancel or a failure of the
// fill leaves the older file and nothing beside it.
TEST(SaveFile, TheWorkbookSaveReplacesTheFileOnlyWhenComplete)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("表.xlsx"));
    testsupport::writeFile(path, QByteArray("older"));
    QString error;
    EXPECT_EQ(workbookfile::Write(path, [](lxw_workbook*, QString*) { return outputs::Outcome::Cancelled; }, &error),
              outputs::Outcome::Cancelled);
    EXPECT_EQ(testsupport::readFile(path), QByteArray("older"));
    EXPECT_EQ(workbookfile::Write(path,
                                  [](lxw_workbook*, QString* e) {
                                      *e = QStringLiteral("止まりました。");
                                      return outputs::Outcome::Failed;
                                  },
                                  &error),
              outputs::Outcome::Failed);
    EXPECT_EQ(error, QStringLiteral("止まりました。"));
    EXPECT_EQ(testsupport::readFile(path), QByteArray("older"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("表.xlsx")});
    EXPECT_EQ(workbookfile::Write(path, [](lxw_workbook*, QString*) { return outputs::Outcome::Done; }, &error),
              outputs::Outcome::Done);
    EXPECT_TRUE(testsupport::readFile(path).startsWith("PK\x03\x04"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("表.xlsx")});
    // A folder that does not exist: the workbook cannot take its place.
    EXPECT_EQ(workbookfile::Write(dir.filePath(QStringLiteral("none/x.xlsx")), {}, &error), outputs::Outcome::Failed);
    EXPECT_EQ(error, workbookfile::CreateFailedMessage(dir.filePath(QStringLiteral("none/x.xlsx"))));
    // A file that cannot be replaced (here a folder in its place) is reported as in use.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("busy.xlsx"))));
    EXPECT_EQ(workbookfile::Write(dir.filePath(QStringLiteral("busy.xlsx")), {}, &error), outputs::Outcome::Failed);
    EXPECT_EQ(error, workbookfile::FileInUseMessage());
}

// Under a file-size limit (ulimit -f) a save that goes past it is a failure the program reports,
// not the end of the program: a process that has called ignoreFileSizeSignal lives on, the save
// tells a full disk and the old file stays. Without that call the system ends the process
// (SIGXFSZ) at the first write past the limit.
TEST(SaveFile, AWritePastTheFileSizeLimitIsReportedAndTheProcessLivesOn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("design.tw16"));
    writeFile(path, "the old design");
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        savefile::ignoreFileSizeSignal();
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 64 * 1024;
        setrlimit(RLIMIT_FSIZE, &limit);
        QString reason;
        const savefile::Failure f = savefile::save(path, QByteArray(1024 * 1024, 'x'), &reason);
        ::_exit(f == savefile::Failure::DiskFull && !reason.isEmpty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readFile(path), QByteArray("the old design"));
    EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("design.tw16")});
}
