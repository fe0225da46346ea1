// Every test program runs in folders of its own: the home, the desktop's folders, the
// temporary folder, the program folder and the current folder all lie in the program's own
// folder, never in the user's, whatever the user's machine holds.
#include "platform/appfolder.h"

#include <gtest/gtest.h>

#include <QDir>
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
