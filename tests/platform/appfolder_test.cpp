/*
 * Checks which folder appfolder takes as the program folder and how it fills that folder from the
 * shipped assets. The folder settings and TELVOR_HOME belong to the whole process, so the fixture
 * clears or restores them after each test. The tests build their paths under a temporary
 * directory, point appfolder at them, then compare the returned path or the files on disk.
 */
#include "platform/appfolder.h"

#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Keeps the folder settings and TELVOR_HOME of the test program as they were.
class AppFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        savedHome_ = qgetenv("TELVOR_HOME");
        // qgetenv gives an empty array both for an unset variable and for one set to nothing; this
        // flag tells them apart when TearDown restores it.
        hadHome_ = qEnvironmentVariableIsSet("TELVOR_HOME");
    }
    void TearDown() override
    {
        // An empty path withdraws the override. Left in place, it would outlive tmp_ and point
        // later tests at a deleted folder.
        appfolder::setAppPath({});
        appfolder::setAssetsPath({});
        if (hadHome_)
            qputenv("TELVOR_HOME", savedHome_);
        else
            qunsetenv("TELVOR_HOME");
    }
    QString dir(const QString& rel) const { return tmp_.path() + QLatin1Char('/') + rel; }

    QTemporaryDir tmp_;
    QByteArray savedHome_;
    bool hadHome_ = false;
};

} // namespace

TEST_F(AppFolder, TelvorHomeIsTheProgramFolderAndIsCreated)
{
    appfolder::setAppPath({});
    qputenv("TELVOR_HOME", dir(QStringLiteral("home/nested")).toLocal8Bit());
    // Neither home nor home/nested exists yet, so the call has to create both levels. The variable
    // has no trailing slash, but the result does.
    EXPECT_EQ(appfolder::appPath(), dir(QStringLiteral("home/nested/")));
    EXPECT_TRUE(QFileInfo(dir(QStringLiteral("home/nested"))).isDir());
}

TEST_F(AppFolder, OverrideComesBeforeTheEnvironment)
{
    qputenv("TELVOR_HOME", dir(QStringLiteral("env")).toLocal8Bit());
    appfolder::setAppPath(dir(QStringLiteral("override/")));
    EXPECT_EQ(appfolder::appPath(), dir(QStringLiteral("override/")));
    appfolder::setAppPath({});
    EXPECT_EQ(appfolder::appPath(), dir(QStringLiteral("env/")));
}

TEST_F(AppFolder, ProvisionCopiesOnlyMissingFilesAndNeverOverwrites)
{
    const QString assets = dir(QStringLiteral("assets"));
    writeFile(assets + QStringLiteral("/PrintSet.ini"), "shipped");
    writeFile(assets + QStringLiteral("/master/soil.dat"), "soil");
    // The length is given because the data starts with a zero byte, where a plain C string would
    // end.
    writeFile(assets + QStringLiteral("/master/deep/er/x.bin"), QByteArray("\x00\x01", 2));
    writeFile(assets + QStringLiteral("/.hidden"), "h");
    QFile::setPermissions(assets + QStringLiteral("/master/soil.dat"), QFileDevice::ReadOwner);
    const QString home = dir(QStringLiteral("home"));
    writeFile(home + QStringLiteral("/PrintSet.ini"), "user's own");
    appfolder::setAssetsPath(assets);
    appfolder::setAppPath(home);

    QStringList failed;
    // Four files are shipped and PrintSet.ini is already in home, so 4 - 1 = 3 are copied, the dot
    // file among them.
    EXPECT_EQ(appfolder::provisionFromAssets(&failed), 3);
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_EQ(readFile(home + QStringLiteral("/PrintSet.ini")), QByteArray("user's own"));
    EXPECT_EQ(readFile(home + QStringLiteral("/master/soil.dat")), QByteArray("soil"));
    EXPECT_EQ(readFile(home + QStringLiteral("/master/deep/er/x.bin")), QByteArray("\x00\x01", 2));
    EXPECT_EQ(readFile(home + QStringLiteral("/.hidden")), QByteArray("h"));
    // The copy of a read-only shipped file belongs to the user.
    EXPECT_TRUE(QFile::permissions(home + QStringLiteral("/master/soil.dat")) & QFileDevice::WriteOwner);

    // A second run finds everything in place, and a user's change survives it.
    writeFile(home + QStringLiteral("/master/soil.dat"), "edited");
    EXPECT_EQ(appfolder::provisionFromAssets(&failed), 0);
    EXPECT_EQ(readFile(home + QStringLiteral("/master/soil.dat")), QByteArray("edited"));
}

TEST_F(AppFolder, ProvisionReportsFilesItCannotCopyAndGoesOn)
{
    const QString assets = dir(QStringLiteral("assets"));
    writeFile(assets + QStringLiteral("/a.txt"), "a");
    writeFile(assets + QStringLiteral("/sub/b.txt"), "b");
    const QString home = dir(QStringLiteral("home"));
    // A plain file named sub prevents a folder of that name, so sub/b.txt has nowhere to go.
    writeFile(home + QStringLiteral("/sub"), "a file where the folder should be");
    appfolder::setAssetsPath(assets);
    appfolder::setAppPath(home);

    QStringList failed;
    EXPECT_EQ(appfolder::provisionFromAssets(&failed), 1);
    // The failed file is listed by its path relative to the assets folder, not by its full path.
    EXPECT_EQ(failed, QStringList{QStringLiteral("sub/b.txt")});
    EXPECT_EQ(readFile(home + QStringLiteral("/a.txt")), QByteArray("a"));
}

TEST_F(AppFolder, ProvisionWithoutAssetsCopiesNothing)
{
    appfolder::setAssetsPath(dir(QStringLiteral("no-such-folder")));
    appfolder::setAppPath(dir(QStringLiteral("home")));
    // The list of failures is optional and is left out here.
    EXPECT_EQ(appfolder::provisionFromAssets(), 0);
}
