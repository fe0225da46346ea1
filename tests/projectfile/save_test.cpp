// Saving a project: the whole file replaces the old one in one step or not at all, the
// messages of a failed save, the save-environment texts and the RSI option defaults.
#include "platform/messages.h"
#include "platform/vberror.h"
#include "platform/vbnum.h"
#include "projectfile/projectitems.h"
#include "projectfile/signatures.h"
#include "../platform/filesizelimit.h"
#include "projectfile_support.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace projectfile;
using pftest::EngineDesign;
using pftest::kWarning;
using testsupport::u8;

const QString kReadOnly = u8("指定したファイル(またはフォルダ)は読み取り専用です\r別のファイル(またはフォルダ)名を指定してください");

// A design with a value of its own in every section of the file.
void fillDesign(Design& d)
{
    d.AncInput.setSiteName(u8("山田地区"));
    d.AncInput.setPr(1, 150.5f);
    d.AncInput.setTendonCount(1);
    d.AncInput.setTendonGroup(0, 1);
    d.AncInput.setTendonMethod(0, 10);
    d.AncInput.setTendonText(0, 0, u8("永久アンカー（標準型）"));
    d.DodomeAncInput.setRemarks(u8("土留め"));
    d.AncCheckArgs = {2, 3};
    d.AncCheckSet->setCheckSetting4(9);
    d.HanInput.setMaterial(u8("モルタル"));
    d.HanInput.setReactionBodyOption(1);
    d.HanAuxInput.setShapeCode23(4);
    d.CostSettings.setRelocationLength(33.25);
    d.DrawRange.Xend = 250;
    for (int p = 0; p < 10; ++p)
        d.ZahyouXY.at(0, p) = {p * 2.125, 40.0 - p * 1.5};
    d.ZahyouXY.at(22, 499) = {-3.5, 1.25};
    d.ZahyouXY.at(1, 3) = {vb::kUnsetDouble, -0.0004};
    d.ZahyouCount[0] = 10;
    d.SuberiKeijyou[2] = 3;
    d.TeityakuKeijyou[500] = 5;
    d.TisouTishitu[20] = 10;
    d.TisouName[3] = u8("礫質土");
    d.TisouColor[4] = 0x123456;
    d.TanenkoParam[1] = 7.5;
    d.NorimenRanges[10].Memo = u8("予備");
    d.NorimenRanges[3].TopIndex = 9;
    d.NorimenRanges[2].YuukouNorinaga = 12.75;
    d.NorimenRanges[1].SeigenLength = 2.5;
    d.AutoRangeAlpha.Pitch = 2.5;
    d.FreeLenRoundMode = 2;
    d.YotyouType = 1;
    d.SlopeProtection.Tanka = 45;
    d.FrameConditions.KobariSize = 250;
    d.PlateConditions.KasouhariLimit = 1;
    d.CrossConditions.HariNagasa = 2.5;
    d.ContinuousConditions.YokoSpanCount = 6;
    d.NijiConditions.MinSize = 45.5;
    d.ThetaValue = 32.5;
    d.Results.KekkaSortKeys.Key[0] = 11;
    d.HanInputOption = 1;
    d.SslCodes[2] = 2;
    d.GaisanTypeOption = 2;
    d.HanSectionObjects.DanmenCommon->setCommonValue2(3.5f);
    d.SakukoukeiValue = 115;
    d.TekkinLengthType[4] = 1;
    d.SuuryouJyouken->setLa(6.5);
    d.SuuryouJyouken->AnctyouList()->AddNew()->setAncName(u8("Aタイプ"));
    d.SuuryouDoshitsu[1] = 4;
    d.AttachAngleLimitOn = -1;
    d.AttachAngleLimit = 20;
    d.HanSectionObjects.Uragome->setBackfillValue8(120);
    d.ThicknessOther = -1;
    d.ThicknessList->AddNew()->setThickness(25);
    d.ReportTitles[0] = u8("断面図（案）");
}

TEST(SaveProject, EverySectionComesBackFromTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("all.tw16"));
    EngineDesign a;
    fillDesign(a.d);
    a.d.DesignModified = -1;
    a.d.AutoCalcModified = -1;
    msg::ScriptedMessages msgs;
    ASSERT_EQ(Save_AncFile(a.d, path, pftest::fixtureEnvironment()), kSaved);
    EXPECT_TRUE(msgs.calls().empty());
    EXPECT_EQ(a.d.DesignModified, 0);
    EXPECT_EQ(a.d.AutoCalcModified, 0);
    const QByteArray saved = testsupport::readFile(path);
    EXPECT_TRUE(saved.startsWith(currentSignature()));
    EXPECT_TRUE(saved == pftest::imageOf(a.d));

    EngineDesign b;
    ASSERT_TRUE(Load_AncFile(b.d, path).loaded);
    EXPECT_EQ(b.d.ZahyouXY.at(1, 3).X, vb::kUnsetDouble); // stays the unset value
    EXPECT_EQ(b.d.ZahyouXY.at(1, 3).Y, 0.0);              // rounded to 0.001
    b.d.ZahyouXY.at(1, 3).Y = -0.0004;
    EXPECT_TRUE(pftest::imageOf(b.d) == saved);
    EXPECT_EQ(b.d.ZahyouXY.at(22, 499), (ZahyouPoint{-3.5, 1.25}));
    EXPECT_EQ(b.d.NorimenRanges[10].Memo, u8("予備"));
    EXPECT_EQ(b.d.AncCheckSet->CheckSetting4(), 9);
    EXPECT_EQ(b.d.PlateConditions.KasouhariLimit, 1);
    EXPECT_EQ(b.d.TeityakuKeijyou[500], 5); // the shape codes hold all 501 points
}

TEST(SaveProject, TheSaveEnvironmentTextsFollowTheRule)
{
    const QJsonArray env = pftest::fixtureInfo(QStringLiteral("golden16")).value("env").toArray();
    SaveEnvRecord r;
    FillSaveEnvInfo(r, pftest::fixtureEnvironment());
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(r.envText(k), env.at(k).toString()) << k;
    EXPECT_EQ(MakeVersionText(16, 5), u8("システム本体：Version 16.05から保存"));
    MemoryStatus m{-1, 3 * 1024 * 1024 + 5, 0};
    MakeMemoryInfo(r, m);
    EXPECT_EQ(r.memoryLoadText(), u8("メモリ使用率：-1% "));
    EXPECT_EQ(r.totalMemoryText(), u8("メモリ容量： 3145733バイト(約 3MB) "));
    EXPECT_EQ(r.freeMemoryText(), u8("メモリ空き容量： 0バイト(約 0MB) "));
    const SaveEnvironment now = SaveEnvironment::current();
    EXPECT_TRUE(now.osText.startsWith(QStringLiteral("OS : ")));
    EXPECT_EQ(now.versionText, u8("システム本体：Version 16.01から保存"));
}

TEST(SaveProject, AShorterProjectReplacesTheWholeOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.tw16"));
    testsupport::writeFile(path, QByteArray(400000, 'x'));
    EngineDesign e;
    msg::ScriptedMessages msgs;
    ASSERT_EQ(Save_AncFile(e.d, path, pftest::fixtureEnvironment()), kSaved);
    EXPECT_TRUE(testsupport::readFile(path) == pftest::imageOf(e.d));
    // Nothing but the project is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("p.tw16")});
}

TEST(SaveProject, ASaveThatFailsHalfwayLeavesThePreviousFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.tw16"));
    const QByteArray previous = pftest::fixtureFile(QStringLiteral("golden16"));
    testsupport::writeFile(path, previous);
    EngineDesign e;
    e.d.DesignModified = -1;
    // The last item cannot be written: a title longer than a text field holds.
    e.d.ReportTitles[1] = QString(20000, QChar(0x3042));
    msg::ScriptedMessages msgs;
    EXPECT_EQ(Save_AncFile(e.d, path, pftest::fixtureEnvironment()), kSaveFailed);
    ASSERT_EQ(msgs.calls().size(), 1u);
    EXPECT_EQ(msgs.calls()[0].text, vb::standardDescription(vb::ErrOverflow));
    EXPECT_EQ(msgs.calls()[0].style, kWarning);
    EXPECT_TRUE(testsupport::readFile(path) == previous);
    EXPECT_EQ(e.d.DesignModified, -1);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("p.tw16")});
}

// Under a file-size limit the write stops short: the message says what the save itself found
// (no room or a size limit), and the old file and the design stay.
TEST(SaveProject, ASaveUnderAFileSizeLimitSaysSoAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.tw16"));
    testsupport::writeFile(path, "old project");
    EngineDesign e;
    e.d.DesignModified = -1;
    msg::ScriptedMessages msgs;
    {
        const platformtest::FileSizeLimit limit(1024);
        EXPECT_EQ(Save_AncFile(e.d, path, pftest::fixtureEnvironment()), kSaveFailed);
    }
    ASSERT_EQ(msgs.calls().size(), 1u);
    EXPECT_EQ(msgs.calls()[0].text,
              u8("ディスクに空きがないか、ファイルの大きさが上限を超えています。\r別のディスクへ保存してください"));
    EXPECT_EQ(testsupport::readFile(path), QByteArray("old project"));
    EXPECT_EQ(e.d.DesignModified, -1);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("p.tw16")});
}

TEST(SaveProject, AKilledSaveLeavesTheOldOrTheNewFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.tw16"));
    const SaveEnvironment env = pftest::fixtureEnvironment();
    EngineDesign large;
    large.d.ReportTitles[0] = QString(5000, QLatin1Char('L'));
    EngineDesign small;
    msg::ScriptedMessages msgs;
    ASSERT_EQ(Save_AncFile(large.d, path, env), kSaved);
    const QByteArray largeImage = testsupport::readFile(path);
    ASSERT_EQ(Save_AncFile(small.d, path, env), kSaved);
    const QByteArray smallImage = testsupport::readFile(path);
    ASSERT_GT(largeImage.size(), smallImage.size());

    std::mt19937 random(7);
    for (int round = 0; round < 10; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) { // saves one after the other until it is killed
                Save_AncFile(large.d, path, env);
                Save_AncFile(small.d, path, env);
            }
        }
        usleep(1000 + random() % 40000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const QByteArray now = testsupport::readFile(path);
        EXPECT_TRUE(now == largeImage || now == smallImage) << "round " << round << ": " << now.size() << " bytes";
    }
}

TEST(SaveProject, TargetsThatCannotBeWrittenGetTheirMessages)
{
    QTemporaryDir dir;
    const QString folderInPlace = dir.filePath(QStringLiteral("taken.tw16"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.tw16")));
    const QString noFolder = dir.filePath(QStringLiteral("missing/p.tw16"));
    struct Case {
        const char* name;
        QString path;
        QString message;
    };
    const Case cases[] = {
        {"a folder in the target's place", folderInPlace, kReadOnly},
        {"a folder that does not exist", noFolder, vb::standardDescription(vb::ErrPathNotFound)},
        {"no path", QString(), kReadOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineDesign e;
        e.d.AutoCalcModified = -1;
        msg::ScriptedMessages msgs;
        EXPECT_EQ(Save_AncFile(e.d, c.path, pftest::fixtureEnvironment()), kSaveFailed);
        ASSERT_EQ(msgs.calls().size(), 1u);
        EXPECT_EQ(msgs.calls()[0].text, c.message);
        EXPECT_EQ(e.d.AutoCalcModified, -1);
    }
    EXPECT_TRUE(QFileInfo(folderInPlace).isDir());
    EXPECT_FALSE(QFileInfo::exists(noFolder));
}

TEST(SaveProject, AReadOnlyFolderKeepsTheOldFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.tw16"));
    testsupport::writeFile(path, "old project");
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EngineDesign e;
    msg::ScriptedMessages msgs;
    EXPECT_EQ(Save_AncFile(e.d, path, pftest::fixtureEnvironment()), kSaveFailed);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(msgs.calls().size(), 1u);
    EXPECT_EQ(msgs.calls()[0].text, kReadOnly);
    EXPECT_EQ(testsupport::readFile(path), QByteArray("old project"));
}

TEST(SaveProject, FailureMessagesByErrorNumber)
{
    EXPECT_EQ(SaveFailureMessage(75, QStringLiteral("x")), kReadOnly);
    EXPECT_EQ(SaveFailureMessage(61, u8("ディスクの空き容量が不足しています。")),
              u8("ディスクの空き容量が不足しています。\r別のディスクへ保存してください"));
    EXPECT_EQ(SaveFailureMessage(6, u8("オーバーフローしました。")), u8("オーバーフローしました。"));
}

// A project file without its save-environment record (five counted texts after the 64 bytes of
// the signature).
QByteArray withoutSaveEnvironment(const QByteArray& file)
{
    qsizetype at = kSignatureBytes;
    for (int text = 0; text < 5; ++text) {
        const auto count = static_cast<int16_t>(static_cast<uint8_t>(file.at(at)) | (static_cast<uint8_t>(file.at(at + 1)) << 8));
        at += 2 + count;
    }
    return file.left(kSignatureBytes) + file.mid(at);
}

// The design data a save writes, as the question about unsaved work compares it: the file
// without the record of the moment of the save. Saves of one design on two machines differ
// only there; the image of a design read from the generated file is that file without it; and
// making the image changes nothing of the design (the RSI options as a save would store them,
// the flags as they were).
TEST(SaveProject, TheDesignImageIsTheSavedFileWithoutTheMomentOfTheSave)
{
    EngineDesign golden;
    const QByteArray file = pftest::fixtureFile(QStringLiteral("golden16"));
    QTemporaryDir dir;
    const QString goldenPath = pftest::fileWith(dir, QStringLiteral("golden16.tw16"), file);
    msg::ScriptedMessages msgs;
    ASSERT_TRUE(Load_AncFile(golden.d, goldenPath).loaded);
    EXPECT_TRUE(DesignImage(golden.d) == withoutSaveEnvironment(file));

    EngineDesign e;
    fillDesign(e.d);
    e.d.RsiHoleType = 0;
    e.d.RsiPourCount = 4;
    e.d.DesignModified = -1;
    e.d.AutoCalcModified = -1;
    const QByteArray image = DesignImage(e.d);
    EXPECT_EQ(e.d.RsiHoleType, 0);
    EXPECT_EQ(e.d.RsiPourCount, 4);
    EXPECT_EQ(e.d.DesignModified, -1);
    EXPECT_EQ(e.d.AutoCalcModified, -1);

    SaveEnvironment other = pftest::fixtureEnvironment();
    other.osText = QStringLiteral("OS : Debian 13 Build: 6.12.0");
    other.memory.availableBytes = 123456789;
    QByteArray saved[2];
    const SaveEnvironment environments[2] = {pftest::fixtureEnvironment(), other};
    for (int k = 0; k < 2; ++k) {
        Design copy = e.d;
        const QString path = dir.filePath(QStringLiteral("env%1.tw16").arg(k));
        ASSERT_EQ(Save_AncFile(copy, path, environments[k]), kSaved);
        saved[k] = testsupport::readFile(path);
        EXPECT_TRUE(withoutSaveEnvironment(saved[k]) == image) << k;
    }
    EXPECT_FALSE(saved[0] == saved[1]);
    EXPECT_TRUE(msgs.calls().empty());
}

// The blocks after the last item are design data as well: the image of a design read from a
// generated file written as a save writes it (no block, the body's anchor alone, the adoption
// alone, both) is that whole file without its save-environment record, and a design whose blocks
// alone differ has another image. Earlier versions left the blocks out of the image, so that a
// pattern adopted with another tendon (or an adoption dropped) was never asked about at 終了 and
// 開く.
TEST(SaveProject, TheDesignImageHoldsEveryBlockAfterTheItems)
{
    const char* fixtures[] = {"golden16", "anchoronly16", "adoptedalone16", "adopted16"};
    QTemporaryDir dir;
    std::vector<QByteArray> images;
    for (const char* name : fixtures) {
        SCOPED_TRACE(name);
        const QByteArray file = pftest::fixtureFile(QString::fromLatin1(name));
        const QString path = pftest::fileWith(dir, QString::fromLatin1(name) + QStringLiteral(".tw16"), file);
        EngineDesign e;
        msg::ScriptedMessages msgs;
        ASSERT_TRUE(Load_AncFile(e.d, path).loaded);
        const QByteArray image = DesignImage(e.d);
        EXPECT_TRUE(image == withoutSaveEnvironment(file)) << "the image is not the file less its save record";
        // A save of the design read writes the same file again, its blocks included.
        Design copy = e.d;
        const QString again = dir.filePath(QStringLiteral("again.tw16"));
        ASSERT_EQ(Save_AncFile(copy, again, pftest::fixtureEnvironment()), kSaved);
        EXPECT_TRUE(withoutSaveEnvironment(testsupport::readFile(again)) == image);
        for (const QByteArray& other : images)
            EXPECT_FALSE(other == image) << "designs that differ in their blocks alone have one image";
        images.push_back(image);

        // Only the adopted tendon changed (another row of the same case adopted): another image.
        if (e.d.Adopted.recorded()) {
            Design changed = e.d;
            changed.Adopted.Tendon[3] = static_cast<int16_t>(changed.Adopted.Tendon[3] + 1);
            EXPECT_FALSE(DesignImage(changed) == image) << "the adopted tendon is outside the image";
            changed.Adopted = {};
            EXPECT_FALSE(DesignImage(changed) == image) << "a dropped adoption is outside the image";
        }
    }
    EXPECT_EQ(images.size(), std::size(fixtures));
}

TEST(SaveProject, RsiOptionsAreStoredAsOneUnlessAnRsiAnchorIsInUse)
{
    struct Case {
        const char* name;
        int16_t count;      // tendon rows in use
        int16_t rsiRow;     // the row that holds group 1 / method 17, -1 none
        int16_t expectHole; // stored RsiHoleType
        int16_t expectPour;
    };
    const Case cases[] = {
        {"no tendon rows", 0, -1, 1, 1},
        {"RSI row in use", 2, 1, 0, 4},
        {"RSI row beyond the rows in use", 1, 1, 1, 1},
        {"rows in use without RSI", 3, -1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineDesign e;
        e.d.AncInput.setTendonCount(c.count);
        for (int16_t i = 0; i < 3; ++i) {
            e.d.AncInput.setTendonGroup(i, 1);
            e.d.AncInput.setTendonMethod(i, i == c.rsiRow ? 17 : 10);
        }
        e.d.RsiHoleType = 0;
        e.d.RsiPourCount = 4;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("r.tw16"));
        msg::ScriptedMessages msgs;
        ASSERT_EQ(Save_AncFile(e.d, path, pftest::fixtureEnvironment()), kSaved);
        EXPECT_EQ(e.d.RsiHoleType, c.expectHole);
        EXPECT_EQ(e.d.RsiPourCount, c.expectPour);
        EngineDesign back;
        ASSERT_TRUE(Load_AncFile(back.d, path).loaded);
        EXPECT_EQ(back.d.RsiHoleType, c.expectHole);
        EXPECT_EQ(back.d.RsiPourCount, c.expectPour);
    }
}

} // namespace
