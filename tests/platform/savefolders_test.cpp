// Where an output's save dialog opens: the folder of the last file of that kind, else the
// project's folder, else the documents folder; never the working folder the program was
// started from, and a remembered folder that is gone no longer counts.
#include "platform/savefolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using savefolders::Kind;

struct FoldersRig {
    QTemporaryDir dir;
    QString projectFile;
    savefolders::SaveFolders folders;

    FoldersRig() { folders.projectFile = [this] { return projectFile; }; }
    QString folder(const char* name) const
    {
        const QString f = dir.filePath(QString::fromUtf8(name));
        QDir().mkpath(f);
        return f;
    }
};

QString documents()
{
    const QString d = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(d).isDir() ? d : QDir::homePath();
}

TEST(SaveFolders, TheLastFolderOfTheKindThenTheProjectsThenTheDocuments)
{
    FoldersRig r;
    const QString project = r.folder("現場A");
    const QString out = r.folder("成果品");
    struct Case {
        const char* what;
        QString projectFile;
        QString remembered; // the file chosen last for a PDF
        Kind kind;
        QString expected;
    };
    const Case cases[] = {
        {"no project, nothing chosen", QString(), QString(), Kind::Pdf, documents()},
        {"the project's folder", project + QStringLiteral("/現場A.tw16"), QString(), Kind::Pdf, project},
        {"a project whose folder is gone", r.dir.filePath(QStringLiteral("消えた/a.tw16")), QString(), Kind::Pdf,
         documents()},
        {"the last PDF's folder before the project's", project + QStringLiteral("/現場A.tw16"),
         out + QStringLiteral("/工事費一覧表.pdf"), Kind::Pdf, out},
        {"another kind keeps the project's folder", project + QStringLiteral("/現場A.tw16"),
         out + QStringLiteral("/工事費一覧表.pdf"), Kind::CadDrawing, project},
        {"a cancelled dialog remembers nothing", project + QStringLiteral("/現場A.tw16"), QString(), Kind::Pdf, project},
    };
    for (const Case& c : cases) {
        r.folders = savefolders::SaveFolders{};
        r.folders.projectFile = [&r] { return r.projectFile; };
        r.projectFile = c.projectFile;
        r.folders.Remember(Kind::Pdf, c.remembered);
        EXPECT_EQ(r.folders.StartFolder(c.kind), c.expected) << c.what;
        EXPECT_NE(r.folders.StartFolder(c.kind), QDir::currentPath()) << c.what;
    }
}

TEST(SaveFolders, AStartPathPutsABareNameIntoTheFolderAndKeepsAWholePath)
{
    FoldersRig r;
    const QString project = r.folder("現場");
    const QString other = r.folder("動画");
    r.projectFile = project + QStringLiteral("/現場.tw16");
    EXPECT_EQ(r.folders.StartPath(Kind::Movie, QStringLiteral("配置.avi")), project + QStringLiteral("/配置.avi"));
    EXPECT_EQ(r.folders.StartPath(Kind::Movie, QString()), project);
    // A whole path in an existing folder stays; one whose folder is missing takes its name over.
    EXPECT_EQ(r.folders.StartPath(Kind::Movie, other + QStringLiteral("/前回.avi")), other + QStringLiteral("/前回.avi"));
    EXPECT_EQ(r.folders.StartPath(Kind::Movie, r.dir.filePath(QStringLiteral("無い/前回.avi"))),
              project + QStringLiteral("/前回.avi"));
    // A remembered folder removed since is passed over.
    const QString gone = r.folder("消える");
    r.folders.Remember(Kind::Movie, gone + QStringLiteral("/a.avi"));
    EXPECT_EQ(r.folders.StartFolder(Kind::Movie), gone);
    QDir(gone).removeRecursively();
    EXPECT_EQ(r.folders.StartFolder(Kind::Movie), project);
}

// Each set of folders is its own: what one remembers, another does not, and a set without a
// project source opens in the documents folder.
TEST(SaveFolders, EachSetRemembersOnlyItsOwnChoices)
{
    FoldersRig r;
    const QString out = r.folder("成果品");
    r.folders.Remember(Kind::Pdf, out + QStringLiteral("/一覧.pdf"));
    const savefolders::SaveFolders fresh;
    EXPECT_EQ(fresh.StartFolder(Kind::Pdf), documents());
    EXPECT_EQ(r.folders.StartFolder(Kind::Pdf), out);
}

// The folders of the saves are kept across runs for the start's sweep: newest first, each
// once, at most ten; a folder the store's CP932
// text cannot hold and a cancelled dialog keep nothing; without a store nothing is written.
TEST(SaveFolders, TheFoldersOfTheSavesAreKeptNewestFirstAndBounded)
{
    FoldersRig r;
    const QString store = r.dir.filePath(QStringLiteral("config/TELVOR Version16.ini"));
    r.folders.store = [&store] { return store; };
    QStringList made;
    for (int i = 1; i <= 12; ++i) {
        made.prepend(r.folder(QStringLiteral("出力 %1").arg(i).toUtf8().constData()));
        r.folders.Remember(i % 2 ? Kind::Pdf : Kind::CadDrawing, made.front() + QStringLiteral("/図.dxf"));
    }
    EXPECT_EQ(savefolders::KeptFolders(store), made.mid(0, savefolders::kMaxKeptFolders));
    // A folder kept already comes first again, once.
    r.folders.Keep(made.at(4) + QStringLiteral("/地形.xml"));
    QStringList expected = made.mid(0, savefolders::kMaxKeptFolders);
    expected.move(4, 0);
    EXPECT_EQ(savefolders::KeptFolders(store), expected);
    // The same first folder again changes nothing.
    r.folders.Keep(made.at(4) + QStringLiteral("/別.pdf"));
    EXPECT_EQ(savefolders::KeptFolders(store), expected);
    // Nothing for a cancelled dialog, a folder outside CP932, a folder that is not there.
    const QString outside = r.folder("\xF0\x9F\x93\x81 出力");
    r.folders.Remember(Kind::Pdf, QString());
    r.folders.Remember(Kind::Pdf, outside + QStringLiteral("/a.pdf"));
    r.folders.Keep(r.dir.filePath(QStringLiteral("ない/a.pdf")));
    EXPECT_EQ(savefolders::KeptFolders(store), expected);
    // Without a store: nothing kept, nothing written.
    FoldersRig none;
    none.folders.Remember(Kind::Pdf, none.folder("x") + QStringLiteral("/a.pdf"));
    EXPECT_EQ(QDir(none.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

} // namespace
