// Every test program runs in folders of its own: the home, the desktop's folders, the
// temporary folder, the program folder and the current folder all lie in the program's own
// folder, never in the user's, whatever the user's machine holds. That folder lies on a memory file
// system where the machine has one with room, a folder on the disk beside it.
#include "platform/appfolder.h"
#include "testfolders.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

TEST(TestFolders, EveryFolderTheProgramReachesIsTheTestProgramsOwn)
{
    const QString root = qEnvironmentVariable("TELVOR_TEST_ROOT");
    ASSERT_FALSE(root.isEmpty()) << "the test main made no folders of its own";
    const passwd* user = getpwuid(getuid());
    const QString userHome = user && user->pw_dir ? QDir(QString::fromLocal8Bit(user->pw_dir)).absolutePath() : QString();
    const struct {
        const char* what;
        QString path;
    } folders[] = {
        {"home", QDir::homePath()},
        {"documents", QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)},
        {"settings", QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)},
        {"data", QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)},
        {"cache", QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)},
        {"run time", QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)},
        {"temporary", QDir::tempPath()},
        {"program folder", appfolder::appPath()},
        {"current", QDir::currentPath()},
    };
    for (const auto& f : folders) {
        SCOPED_TRACE(f.what);
        const QString path = QDir(f.path).absolutePath();
        EXPECT_TRUE(path.startsWith(root + QLatin1Char('/'))) << path.toStdString();
        if (!userHome.isEmpty() && !userHome.startsWith(root)) {
            EXPECT_FALSE(path == userHome || path.startsWith(userHome + QLatin1Char('/'))) << path.toStdString();
        }
    }
}

// The flushes of the tests that kill a process before each of its writes cost nothing on a memory
// file system: the program's folders lie on one where the machine has one with room, and the
// folder on the disk for the tests that need a disk lies beside them, not in memory with them.
TEST(TestFolders, TheFoldersLieOnAMemoryFileSystemWhereThereIsOneAndADiskFolderBeside)
{
    const QByteArray root = qgetenv("TELVOR_TEST_ROOT");
    const QString disk = testsupport::diskFolder();
    ASSERT_FALSE(disk.isEmpty()) << "the test main made no folder on the disk";
    EXPECT_TRUE(QFileInfo(disk).isDir() && QFileInfo(disk).isWritable()) << disk.toStdString();
    const QByteArray systemTemp = QFile::encodeName(QFileInfo(disk).absolutePath());
    if (testsupport::testFolderBase(systemTemp) == systemTemp) {
        EXPECT_TRUE(disk.startsWith(QString::fromLocal8Bit(root) + QLatin1Char('/'))) << disk.toStdString();
        GTEST_SKIP() << "no memory file system with room here: the folders lie on " << systemTemp.toStdString();
    }
    EXPECT_TRUE(testsupport::onMemoryFileSystem(root)) << root.toStdString();
    EXPECT_TRUE(testsupport::onMemoryFileSystem(QFile::encodeName(QDir::tempPath()))) << QDir::tempPath().toStdString();
    EXPECT_FALSE(disk.startsWith(QString::fromLocal8Bit(root))) << disk.toStdString();
    EXPECT_EQ(testsupport::onMemoryFileSystem(QFile::encodeName(disk)), testsupport::onMemoryFileSystem(systemTemp));
}

// The choice itself: a memory file system named, /dev/shm by default, or the disk when the one
// named is none, is not in memory, or is not there.
TEST(TestFolders, TheMemoryFileSystemIsTakenOnlyWhereItIsOne)
{
    const QByteArray disk = QFile::encodeName(testsupport::diskFolder());
    ASSERT_FALSE(disk.isEmpty());
    const QByteArray root = qgetenv("TELVOR_TEST_ROOT");
    const struct {
        const char* what;
        std::optional<QByteArray> named;
        QByteArray expected;
    } cases[] = {
        {"none", QByteArray("none"), disk},
        {"a folder not in memory", testsupport::onMemoryFileSystem(disk) ? QByteArray("/nowhere") : disk, disk},
        {"a folder that is not there", disk + "/nowhere", disk},
        {"this program's own memory folder", root, testsupport::onMemoryFileSystem(root) ? root : disk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScopedEnvironmentVariable named(testsupport::kMemoryFolderVariable, c.named);
        EXPECT_EQ(testsupport::testFolderBase(disk), c.expected);
    }
}
