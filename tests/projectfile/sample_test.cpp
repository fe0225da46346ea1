// The sample project of examples/ is what the builder writes through the project writer, and
// it opens. With TELVOR_WRITE_SAMPLE set the test writes the file anew.
#include "platform/messages.h"
#include "projectfile_support.h"
#include "sample_design.h"

namespace {

const QString kSamplePath = QStringLiteral(TELVOR_SOURCE_DIR "/examples/sample.tw16");

TEST(SampleProject, ExamplesHoldWhatTheBuilderWrites)
{
    Design d;
    sample::attachEngines(d, QStringLiteral(TELVOR_ASSETS_DIR));
    sample::build(d);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sample.tw16"));
    msg::ScriptedMessages msgs;
    ASSERT_EQ(projectfile::Save_AncFile(d, path, sample::environment()), projectfile::kSaved);
    const QByteArray bytes = testsupport::readFile(path);
    if (!qEnvironmentVariableIsEmpty("TELVOR_WRITE_SAMPLE"))
        testsupport::writeFile(kSamplePath, bytes);
    EXPECT_TRUE(testsupport::readFile(kSamplePath) == bytes)
        << "examples/sample.tw16 is out of date: run this test with TELVOR_WRITE_SAMPLE=1";
}

TEST(SampleProject, Opens)
{
    pftest::EngineDesign e;
    msg::ScriptedMessages msgs;
    ASSERT_TRUE(projectfile::Load_AncFile(e.d, kSamplePath).loaded);
    EXPECT_TRUE(msgs.calls().empty());
    EXPECT_EQ(e.d.AncInput.siteName(), QStringLiteral("サンプル地区"));
    EXPECT_EQ(e.d.AncInput.tendonCount(), 1);
    EXPECT_EQ(e.d.AncInput.pr(e.d.UnitSystem), 180.0f);
    EXPECT_EQ(e.d.ZahyouCount[4], 4);
    EXPECT_EQ(e.d.ZahyouXY.at(0, 4), (ZahyouPoint{52.0, 120.0}));
    EXPECT_EQ(e.d.NorimenRanges[0].TopIndex, 5);
    EXPECT_EQ(e.d.TisouName[1], QStringLiteral("軟岩"));
    EXPECT_EQ(e.d.ThicknessList->count(), 1);
    EXPECT_GT(e.d.HanSectionObjects.GenbaFrameList->Count(), 0);
}

} // namespace
