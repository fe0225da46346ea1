// The recent-file list: ten entries in key order, newest first, a listed path keeps its
// place, the menu follows the store, emptying hides the items.
#include "shell/recentfiles.h"

#include "platform/cp932.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "shellfixtures_support.h"
#include "testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace shell;
using shelltest::fixture;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Builds an absolute path from a number, so 3 gives /data/p3.tw16. The list is compared by path
// text, and the small p matters to the tests on letter case.
QString project(int n) { return QStringLiteral("/data/p%1.tw16").arg(n); }

// The captions of the visible menu items, in order.
QStringList shown(const RecentFiles& r)
{
    QStringList list;
    // Walks the items in menu order and skips hidden ones, so a comparison with Entries() checks
    // both the order and which items are switched on.
    for (const auto& item : r.menu().Items)
        if (item.Visible)
            list.append(item.Caption);
    return list;
}

// GoogleTest builds a new fixture object for each test, so each one gets its own temporary folder
// and starts without a store. A second RecentFiles on the same store() stands for a later run of
// the program.
class Recent : public ::testing::Test {
protected:
    // Nothing in the fixture creates the cfg folder, so a test that adds to a fresh store also
    // relies on the folder being made when the list is written.
    QString store() const { return dir_.filePath(QStringLiteral("cfg/TELVOR Version16.ini")); }
    QTemporaryDir dir_;
};

TEST_F(Recent, EmptyStoreShowsNothing)
{
    RecentFiles r(store());
    r.ShowRecentFiles();
    EXPECT_FALSE(r.menu().SeparatorVisible);
    EXPECT_TRUE(shown(r).isEmpty());
    // With no entries the items keep their placeholder captions and are merely hidden. Item index
    // 0 carries number 1, index 9 number 10.
    EXPECT_EQ(r.menu().Items[0].Caption, QStringLiteral("RecentFile1(&1)"));
    EXPECT_EQ(r.menu().Items[9].Caption, QStringLiteral("RecentFile10(&10)"));
}

TEST_F(Recent, ElevenFilesKeepTheLastTenNewestFirst)
{
    RecentFiles r(store());
    // One more than the list holds: after p11 goes in at the front, p1 drops off the end and p11
    // down to p2 remain.
    for (int n = 1; n <= 11; ++n)
        r.AddRecentFile(project(n));
    QStringList expected;
    for (int n = 11; n >= 2; --n)
        expected.append(project(n));
    EXPECT_EQ(r.Entries(), expected);
    // ShowRecentFiles is not called here, so adding a file has to refresh the menu by itself.
    EXPECT_EQ(shown(r), expected);
    EXPECT_TRUE(r.menu().SeparatorVisible);
    // In the store under the fixed section and keys, in key order.
    const ini::IniFile file(store());
    // Key n holds project(12 - n): key 1 gives p11 and key 10 gives p2. The values come from a
    // separate reader of the store, not from the memory of r.
    EXPECT_EQ(file.value(QStringLiteral("Recent Files"), QStringLiteral("RecentFile1")), project(11));
    EXPECT_EQ(file.value(QStringLiteral("Recent Files"), QStringLiteral("RecentFile10")), project(2));
    EXPECT_FALSE(file.contains(QStringLiteral("Recent Files"), QStringLiteral("RecentFile11")));
}

TEST_F(Recent, AListedPathKeepsItsPlaceAndCaseCounts)
{
    RecentFiles r(store());
    for (int n = 1; n <= 3; ++n)
        r.AddRecentFile(project(n)); // p3, p2, p1
    r.AddRecentFile(project(1));     // third: stays third
    EXPECT_EQ(r.Entries(), (QStringList{project(3), project(2), project(1)}));
    r.AddRecentFile(QStringLiteral("/data/P1.tw16")); // another file
    EXPECT_EQ(r.Entries(), (QStringList{QStringLiteral("/data/P1.tw16"), project(3), project(2), project(1)}));
    EXPECT_TRUE(r.IsRecentFile(project(2)));
    EXPECT_FALSE(r.IsRecentFile(QStringLiteral("/DATA/p2.tw16")));
}

TEST_F(Recent, AFileReadBeforeTheMenuIsFilledKeepsItsPlace)
{
    // Another run left X, Y. This run reads X (the command line's file) before it fills the
    // menu: the store lists X already, so the list stays X, Y.
    {
        // The older entry goes in first because each new path is put at the front. The block ends
        // this object before the next one opens the store.
        RecentFiles earlier(store());
        earlier.AddRecentFile(project(2)); // Y
        earlier.AddRecentFile(project(1)); // X
    }
    RecentFiles r(store());
    r.AddRecentFile(project(1));
    EXPECT_EQ(r.Entries(), (QStringList{project(1), project(2)}));
    EXPECT_EQ(shown(r), r.Entries());
}

TEST_F(Recent, OneFileWrittenInAnotherFormIsListedOnce)
{
    // The folder as the system names the current folder (no symbolic link on the way).
    const QString folder = QDir(dir_.path()).canonicalPath();
    const QString file = folder + QStringLiteral("/現場.tw16");
    // The current folder belongs to the whole process, so it is remembered here and put back after
    // the loop; otherwise later tests would run inside a deleted folder.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    struct Case {
        QString path;
        bool sameFile;
    };
    const Case cases[] = {
        {file, true},
        {folder + QStringLiteral("/./現場.tw16"), true},
        {folder + QStringLiteral("//現場.tw16"), true},
        {folder + QStringLiteral("/sub/../現場.tw16"), true},
        {QStringLiteral("現場.tw16"), true},   // relative: from the current folder
        {QStringLiteral("./現場.tw16"), true},
        {folder + QStringLiteral("/現場.TW16"), false}, // letter case counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        {
            // The cases share one store, so each starts by emptying it and listing the file first
            // and p2 second. Without this, the entry added by one case would still be there in the
            // next.
            RecentFiles earlier(store());
            earlier.ClearRecentFiles();
            earlier.AddRecentFile(project(2));
            earlier.AddRecentFile(file);
        }
        RecentFiles r(store());
        r.AddRecentFile(c.path);
        // The question is asked with the same spelling that was added, so the lookup has to bring
        // a path to its full form just as adding does.
        EXPECT_EQ(r.IsRecentFile(c.path), true);
        if (c.sameFile) {
            // Still two entries, with the first in its original spelling: the other form neither
            // adds a line nor rewrites the listed one.
            EXPECT_EQ(r.Entries(), (QStringList{file, project(2)}));
        } else {
            EXPECT_EQ(r.Entries(), (QStringList{c.path, file, project(2)}));
        }
        // A relative path is stored absolute.
        EXPECT_TRUE(QFileInfo(r.Entries().first()).isAbsolute());
    }
    QDir::setCurrent(previous);
}

TEST_F(Recent, StoreWrittenElsewhereKeepsForeignLinesAndJapanesePaths)
{
    writeFile(store(), fixture(QStringLiteral("recent_store.ini")));
    RecentFiles r(store());
    r.ShowRecentFiles();
    const QString site = QStringLiteral("/data/現場A.tw16");
    EXPECT_EQ(shown(r), (QStringList{site, QStringLiteral("/data/b.tw16")}));
    r.AddRecentFile(QStringLiteral("/data/c d .tw16")); // blanks at its end survive the store
    EXPECT_EQ(r.Entries(), (QStringList{QStringLiteral("/data/c d .tw16"), site, QStringLiteral("/data/b.tw16")}));
    const QByteArray bytes = readFile(store());
    // The store is compared as raw CP932 bytes, so the comment line, the section heading and the
    // CRLF line ends must come through the rewrite unchanged.
    EXPECT_TRUE(bytes.startsWith(cp932::fromUnicode(QStringLiteral("; 履歴\r\n[Recent Files]\r\n"))));
    EXPECT_TRUE(bytes.contains("Other=keep\r\n"));
    // The file still ends with the other section, so the added entry was written inside its own
    // section and not appended at the end.
    EXPECT_TRUE(bytes.endsWith("[Else]\r\nK=V\r\n"));
}

TEST_F(Recent, APathOutsideTheStoresTextIsNotListed)
{
    RecentFiles r(store());
    r.AddRecentFile(project(1));
    r.AddRecentFile(QStringLiteral("/home/josé/a.tw16")); // é has no CP932 form
    // The path is refused as a whole, and the entry listed before it stays.
    EXPECT_EQ(r.Entries(), QStringList{project(1)});
}

TEST_F(Recent, EmptyingHidesTheItemsAndTheNextFileIsFirst)
{
    RecentFiles r(store());
    for (int n = 1; n <= 3; ++n)
        r.AddRecentFile(project(n));
    {
        // Supplies the answers to the confirmation in the order queued: Cancel returns false and
        // keeps the three entries, then OK returns true and empties the list.
        msg::ScriptedMessages messages;
        messages.queue(msg::vbCancel);
        EXPECT_FALSE(r.DeleteRecentFileList());
        // An ASSERT, because the lines below index the first call and must not run without it.
        ASSERT_EQ(messages.calls().size(), 1u);
        EXPECT_EQ(messages.calls()[0].text,
                  QStringLiteral("メニューに表示している履歴ファイルリストを削除してもよろしいですか？"));
        EXPECT_EQ(messages.calls()[0].buttons(), msg::vbOKCancel);
        EXPECT_EQ(messages.calls()[0].icon(), msg::vbInformation);
        EXPECT_EQ(r.Entries().size(), 3);
        messages.queue(msg::vbOK);
        EXPECT_TRUE(r.DeleteRecentFileList());
    }
    EXPECT_TRUE(r.Entries().isEmpty());
    EXPECT_FALSE(r.menu().SeparatorVisible);
    // Emptying blanks the captions of the items that were in use, unlike an empty store at the
    // start, where the placeholders remain.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(r.menu().Items[i].Caption.isEmpty());
    EXPECT_TRUE(shown(r).isEmpty());
    r.AddRecentFile(project(9));
    EXPECT_EQ(r.Entries(), QStringList{project(9)});
    EXPECT_EQ(shown(r), QStringList{project(9)});
}

// Uses no fixture, since it only asks for paths: an object built without an argument must point to
// the same store as DefaultStorePath.
TEST(RecentStore, LivesInTheUsersConfigurationFolder)
{
    const QString path = RecentFiles::DefaultStorePath();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/TELVOR Version16.ini"))) << path.toStdString();
    EXPECT_TRUE(QFileInfo(path).isAbsolute()) << path.toStdString();
    EXPECT_EQ(RecentFiles().storePath(), path);
}

} // namespace
