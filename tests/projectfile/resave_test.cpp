// Every project file of the generator and the shipped sample, opened and saved again: the layers
// an open recognises at the stored view's lower edge add nothing to the file. A file in this
// version's form comes back byte for byte; one in another form (fewer stored lines, a block of
// another program, an earlier signature) is written once in this version's form and then comes
// back byte for byte; no save writes the block of the recognised layers.
#include "platform/messages.h"
#include "projectfile/extensions.h"
#include "projectfile_support.h"
#include "sample_design.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QByteArray resaveSaved(const QString& path, const projectfile::SaveEnvironment& env, const QString& out)
{
    pftest::EngineDesign e;
    msg::ScriptedMessages msgs;
    EXPECT_TRUE(projectfile::Load_AncFile(e.d, path).loaded) << path.toStdString();
    EXPECT_TRUE(e.d.Recognised.Recorded);
    EXPECT_EQ(e.d.Recognised.Bottom, std::min(e.d.DrawRange.Ystart, e.d.DrawRange.Yend));
    EXPECT_EQ(projectfile::Save_AncFile(e.d, out, env), projectfile::kSaved);
    return testsupport::readFile(out);
}

} // namespace

TEST(ResaveProject, EveryFixtureAndTheSampleOpenAndSaveTheSameBytes)
{
    QTemporaryDir dir;
    struct File {
        QString path;
        projectfile::SaveEnvironment env;
    };
    std::vector<File> files;
    const QDir fixtures(QStringLiteral(TELVOR_FIXTURE_DIR "/projectfile"));
    // The generator's files made of the sample's items carry the sample's record of its save.
    const QStringList sampleItems = {QStringLiteral("piecesvalley16.tw16"), QStringLiteral("piecesoutcrop16.tw16"),
                                     QStringLiteral("piecesgone16.tw16")};
    for (const QString& name : fixtures.entryList({QStringLiteral("*.tw16")}, QDir::Files, QDir::Name))
        files.push_back({fixtures.filePath(name), sampleItems.contains(name) ? sample::environment() : pftest::fixtureEnvironment()});
    ASSERT_GE(files.size(), 9u);
    files.push_back({QStringLiteral(TELVOR_SOURCE_DIR "/examples/sample.tw16"), sample::environment()});
    // The files written in another form than this version's save: compared after one save.
    const QStringList otherForm = {QStringLiteral("small16.tw16"), QStringLiteral("sentei16.tw16"),
                                   QStringLiteral("anchor16.tw16"), QStringLiteral("golden15.tw16")};
    const QByteArray block = projectfile::StrataLayersBlockName().toLatin1();
    for (const File& f : files) {
        const QString name = QFileInfo(f.path).fileName();
        SCOPED_TRACE(name.toStdString());
        const QByteArray original = testsupport::readFile(f.path);
        ASSERT_FALSE(original.isEmpty());
        const QByteArray once = resaveSaved(f.path, f.env, dir.filePath(QStringLiteral("once.tw16")));
        const QByteArray twice = resaveSaved(dir.filePath(QStringLiteral("once.tw16")), f.env,
                                             dir.filePath(QStringLiteral("twice.tw16")));
        EXPECT_EQ(once.contains(block), original.contains(block));
        EXPECT_TRUE(twice == once);
        if (!otherForm.contains(name)) {
            EXPECT_TRUE(once == original) << "the save changed the file";
        }
    }
    // The file of another program's block and of the earlier signature are written as the
    // generator's files of this version's form.
    const QByteArray golden = pftest::fixtureFile(QStringLiteral("golden16"));
    EXPECT_TRUE(resaveSaved(fixtures.filePath(QStringLiteral("golden15.tw16")), pftest::fixtureEnvironment(),
                            dir.filePath(QStringLiteral("g15.tw16"))) == golden);
    EXPECT_TRUE(resaveSaved(fixtures.filePath(QStringLiteral("anchor16.tw16")), pftest::fixtureEnvironment(),
                            dir.filePath(QStringLiteral("a16.tw16"))) == pftest::fixtureFile(QStringLiteral("anchoronly16")));
}
