// Where an output's save dialog opens: the folder of the last file of that kind, else the
// project's folder, else the documents folder; never the working folder the program was
// started from, and a remembered folder that is gone no longer counts.
#include "platform/savefolders.h"

#include <QDir>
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

} // namespace
