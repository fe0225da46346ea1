// Opening a project file: the independently generated files of 16.00 and 15.002 load and save
// again byte for byte; every refused, truncated or damaged file gets its message and leaves
// the open design as it was.
#include "platform/messages.h"
#include "projectfile/signatures.h"
#include "fifoguard.h"
#include "projectfile_support.h"

#include <QFile>

#include <unistd.h>

namespace {

using namespace projectfile;
using pftest::EngineDesign;
using pftest::kWarning;
using testsupport::u8;

// First line of the message for a file that starts like a project but cannot be read. The tests
// add the path and the reason on lines of their own, split by a bare \r.
const QString kReadFailed = u8("ファイル読み込みに失敗しました。");

// A key missing from the fixture's info comes back as 0, so a misspelt key shows up as a
// comparison with 0 and not as an error.
double num(const QJsonValue& v) { return v.toDouble(); }

TEST(LoadProject, Golden16LoadsEveryItemAndSavesTheSameBytesAgain)
{
    // The bytes and the info come from the same fixture: the info lists the values that were put
    // into the file, so the load is checked against them and not against this reader's own output.
    const QByteArray golden = pftest::fixtureFile(QStringLiteral("golden16"));
    const QJsonObject& info = pftest::fixtureInfo(QStringLiteral("golden16"));
    // Makes sure the info belongs to these bytes before any value in it is relied on.
    ASSERT_EQ(golden.size(), info.value(QStringLiteral("size")).toInteger());
    QTemporaryDir dir;
    const QString path = pftest::fileWith(dir, QStringLiteral("golden.tw16"), golden);

    EngineDesign e;
    // Held from before the load, so that the checks below can tell a load that fills this object
    // from one that puts a new object in its place.
    const std::shared_ptr<Ostrel16::CheckSet> checkSet = e.d.AncCheckSet;
    // A non-zero start value, so that the 0 expected after the load can only have been set by the
    // load itself.
    e.d.DesignModified = -1;
    // Not handed to Load_AncFile: while it is alive it records the messages the program would
    // show, so it has to be created before the load.
    msg::ScriptedMessages msgs;
    bool noticeShown = false;
    LoadHooks hooks;
    hooks.showOldVersionNotice = [&] { noticeShown = true; };
    const LoadResult r = Load_AncFile(e.d, path, hooks);
    ASSERT_TRUE(r.loaded);
    EXPECT_TRUE(msgs.calls().empty());
    EXPECT_FALSE(noticeShown);
    EXPECT_FALSE(r.oldVersionLoaded);
    EXPECT_EQ(r.version, 16.0f);
    EXPECT_EQ(e.d.DesignModified, 0);

    // The engines reset the records of the fresh design, then learn the unit system.
    const std::vector<std::string> expected{"ResetRecord", "ResetRecord", "SetUnitFlag"};
    EXPECT_EQ(e.ancCalls(), expected);
    EXPECT_EQ(e.anc->UnitFlag(), 1);
    EXPECT_TRUE(e.han->unitSI());
    EXPECT_EQ(e.cost->count("Reset"), 1);
    // The program's check-settings object took the values read.
    EXPECT_EQ(e.d.AncCheckSet, checkSet);
    EXPECT_EQ(checkSet->CheckSetting2(), 3);
    EXPECT_EQ(checkSet->CheckFlags1()->Count(), 3);
    EXPECT_EQ(checkSet->CheckSetting3(), -32768);

    // Named values of every kind of item.
    const Design& d = e.d;
    EXPECT_EQ(d.SaveEnvInfo.versionText(), info.value("env").toArray().at(0).toString());
    EXPECT_EQ(d.SaveEnvInfo.freeMemoryText(), info.value("env").toArray().at(4).toString());
    EXPECT_EQ(d.UnitSystem, 1);
    EXPECT_EQ(d.AncInput.siteName(), info.value("siteName").toString());
    EXPECT_EQ(d.AncInput.remarks(), info.value("remarks").toString());
    EXPECT_EQ(d.AncInput.pr(1), num(info.value("prSI")));
    EXPECT_EQ(d.AncInput.rows(), info.value("rows").toInt());
    const QJsonArray tendons = info.value("tendons").toArray();
    // Must stop the test on a mismatch, because the loop below uses the info's count to index the
    // design's tendons.
    ASSERT_EQ(d.AncInput.tendonCount(), tendons.size());
    for (int i = 0; i < tendons.size(); ++i) {
        const QJsonObject t = tendons.at(i).toObject();
        EXPECT_EQ(d.AncInput.tendonGroup(i), t.value("group").toInt());
        EXPECT_EQ(d.AncInput.tendonMethod(i), t.value("method").toInt());
        EXPECT_EQ(d.AncInput.tendonType(i), t.value("type").toInt());
        EXPECT_EQ(d.AncInput.tendonText(i, 0), t.value("name").toString());
        EXPECT_EQ(d.AncInput.tendonText(i, 1), t.value("spec").toString());
    }
    EXPECT_EQ(d.AncInput.frictionIncreaseRate(2), num(info.value("frictionIncreaseRate2")));
    EXPECT_EQ(d.AncInput.sakukoukeiValue(), info.value("conditionDrillDiameter").toInt());
    EXPECT_EQ(d.HanInput.material(), info.value("hanMaterial").toString());
    EXPECT_EQ(d.HanInput.hanName(), info.value("hanProductName").toString());
    EXPECT_EQ(d.HanInput.qa(), num(info.value("hanAllowableBearing")));
    EXPECT_EQ(d.HanInput.reactionBodyOption(), info.value("hanOption").toInt());
    EXPECT_EQ(d.CostSettings.productivityFile(), info.value("gaisanProductivityFile").toString());
    EXPECT_EQ(d.CostSettings.relocationLength(), num(info.value("gaisanRelocationLength")));
    EXPECT_EQ(d.CostSettings.engineLong(), info.value("gaisanLong60").toInt());
    const QJsonArray line0 = info.value("points").toObject().value("0").toArray();
    for (int p = 0; p < line0.size(); ++p) {
        EXPECT_EQ(d.ZahyouXY.at(0, p).X, num(line0.at(p).toArray().at(0)));
        EXPECT_EQ(d.ZahyouXY.at(0, p).Y, num(line0.at(p).toArray().at(1)));
    }
    const QJsonArray counts = info.value("zahyouCount").toArray();
    // Runs over all 24 lines, so lines without points are compared as well as those that have
    // some.
    for (int line = 0; line < 24; ++line)
        EXPECT_EQ(d.ZahyouCount[static_cast<size_t>(line)], counts.at(line).toInt());
    EXPECT_EQ(d.TisouName[1], info.value("tisouName").toArray().at(1).toString());
    EXPECT_EQ(d.TisouColor[0], info.value("tisouColor").toArray().at(0).toInt());
    EXPECT_EQ(d.NorimenRanges[0].Memo, info.value("memo").toArray().at(0).toString());
    EXPECT_EQ(d.NorimenRanges[0].HaitiValue[1], num(info.value("haitiValue0").toArray().at(1)));
    EXPECT_EQ(d.NorimenRanges[0].JyogaiTop, num(info.value("jyogai0").toArray().at(0)));
    EXPECT_EQ(d.NorimenRanges[0].JyogaiBottom, num(info.value("jyogai0").toArray().at(1)));
    EXPECT_EQ(d.NorimenRanges[0].YuukouNorinaga, num(info.value("jyogai0").toArray().at(2)));
    EXPECT_EQ(d.NorimenRanges[0].SeigenType, info.value("seigen0").toArray().at(0).toInt());
    EXPECT_EQ(d.NorimenRanges[0].SeigenLength, num(info.value("seigen0").toArray().at(2)));
    EXPECT_EQ(d.NorimenRanges[0].MaxAnc, info.value("maxAnc0").toInt());
    EXPECT_EQ(d.AutoRangeRows.End, num(info.value("autoRangeRows").toArray().at(1)));
    // Each entry of sortKeys is a pair: the key at 0 and its order at 1.
    EXPECT_EQ(d.Results.KekkaSortKeys.Key[3], info.value("sortKeys").toArray().at(3).toArray().at(0).toInt());
    EXPECT_EQ(d.Results.KekkaSortKeys.Order[2], info.value("sortKeys").toArray().at(2).toArray().at(1).toInt());
    EXPECT_EQ(d.SslCodes[1], info.value("ssl").toArray().at(1).toInt());
    // The file holds an RSI anchor row, so its RSI options stand.
    EXPECT_EQ(d.RsiHoleType, info.value("rsi").toArray().at(1).toInt());
    EXPECT_EQ(d.RsiPourCount, info.value("rsi").toArray().at(2).toInt());
    // The design's index is one higher than the info's: element 10 here is entry 9 of the info's
    // array.
    EXPECT_EQ(d.SuuryouDoshitsu[10], info.value("doshitsu").toArray().at(9).toInt());
    EXPECT_EQ(d.AttachAngleLimitOn, info.value("attach").toArray().at(0).toInt());
    EXPECT_EQ(d.AttachAngleLimit, num(info.value("attach").toArray().at(1)));
    ASSERT_EQ(d.ThicknessList->count(), 3);
    // item() counts from 1 and the JSON array from 0, so item(3), the last of the three, is
    // compared with entry 2.
    EXPECT_EQ(d.ThicknessList->item(3)->Thickness(), info.value("thickness").toArray().at(2).toArray().at(3).toInt());
    EXPECT_EQ(d.SuuryouJyouken->AnctyouList()->count(), 2);
    EXPECT_EQ(d.HanSectionObjects.GenbaFrameList->Count(), 2);
    EXPECT_EQ(d.HanSectionObjects.Uragome->BackfillList3()->Count(), 3);
    EXPECT_EQ(d.ReportTitles[1], info.value("titles").toArray().at(1).toString());

    // Saved again, the file is the same byte for byte.
    const QString out = dir.filePath(QStringLiteral("again.tw16"));
    // The environment details are part of the file, so the fixture's own are passed in. Those of
    // the machine running the test would make the bytes differ.
    ASSERT_EQ(Save_AncFile(e.d, out, pftest::fixtureEnvironment()), kSaved);
    EXPECT_TRUE(testsupport::readFile(out) == golden);
}

TEST(LoadProject, File15002LoadsWithTheNoticeAndSavesAsTheCurrentVersion)
{
    QTemporaryDir dir;
    const QString path = pftest::fileWith(dir, QStringLiteral("old.tw15"), pftest::fixtureFile(QStringLiteral("golden15")));
    EngineDesign e;
    msg::ScriptedMessages msgs;
    // A counter and not a flag, so that a notice shown twice fails the test too.
    int notices = 0;
    LoadHooks hooks;
    hooks.showOldVersionNotice = [&] { ++notices; };
    const LoadResult r = Load_AncFile(e.d, path, hooks);
    ASSERT_TRUE(r.loaded);
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(r.oldVersionLoaded);
    // The version reported is 15.0, not 15.002.
    EXPECT_EQ(r.version, 15.0f);
    EXPECT_TRUE(msgs.calls().empty());

    const QString out = dir.filePath(QStringLiteral("new.tw16"));
    ASSERT_EQ(Save_AncFile(e.d, out, pftest::fixtureEnvironment()), kSaved);
    // Both golden files hold the same design, so the 15.002 file saved in the current format has
    // to give exactly the bytes of the 16.00 one.
    EXPECT_TRUE(testsupport::readFile(out) == pftest::fixtureFile(QStringLiteral("golden16")));
}

TEST(LoadProject, StoredCoordinatesAreRoundedAndSlotsNotStoredKeepTheResetValues)
{
    QTemporaryDir dir;
    const QString path = pftest::fileWith(dir, QStringLiteral("small.tw16"), pftest::fixtureFile(QStringLiteral("small16")));
    EngineDesign e;
    // Values the design held before: a load must not keep them where the file stores nothing.
    e.d.ZahyouXY.at(0, 500) = {9, 9};
    // Together the four slots cover a high index in a line, the last of the 24 lines, a low index
    // just past the stored points and the first slot of another line. Leftovers would show whether
    // the old array was cleared by line or by point.
    e.d.ZahyouXY.at(23, 5) = {7, 7};
    e.d.ZahyouXY.at(0, 7) = {5, 5};
    e.d.ZahyouXY.at(5, 0) = {6, 6};
    msg::ScriptedMessages msgs;
    ASSERT_TRUE(Load_AncFile(e.d, path).loaded);
    // Rounded to three decimals, not cut off: 12.34567 becomes 12.346, where cutting would give
    // 12.345.
    EXPECT_EQ(e.d.ZahyouXY.at(0, 1).X, 12.346); // stored 12.34567
    EXPECT_EQ(e.d.ZahyouXY.at(0, 2).Y, 35.25);
    EXPECT_EQ(e.d.ZahyouXY.at(0, 500), ZahyouPoint{});
    EXPECT_EQ(e.d.ZahyouXY.at(23, 5), ZahyouPoint{});
    EXPECT_EQ(e.d.ZahyouXY.at(0, 7), ZahyouPoint{});
    EXPECT_EQ(e.d.ZahyouXY.at(5, 0), ZahyouPoint{});
    // No RSI anchor row: both RSI options become 1 whatever the file holds (0 and 3).
    EXPECT_EQ(e.d.RsiHoleType, 1);
    EXPECT_EQ(e.d.RsiPourCount, 1);
    // Qt compares a null and an empty QString as equal, so either one passes.
    EXPECT_EQ(e.d.ReportTitles[1], QString());
}

TEST(LoadProject, TheSecondCopyOfTheReactionBodyOptionIsTheOneThatStays)
{
    QByteArray bytes = pftest::fixtureFile(QStringLiteral("golden16"));
    // item43 marks the second copy. The first copy keeps its golden value, so a 7 after the load
    // shows that the later read overwrites the earlier one.
    pftest::patch<int16_t>(bytes, pftest::markOf(QStringLiteral("golden16"), QStringLiteral("item43")), 7);
    QTemporaryDir dir;
    EngineDesign e;
    msg::ScriptedMessages msgs;
    ASSERT_TRUE(Load_AncFile(e.d, pftest::fileWith(dir, QStringLiteral("x.tw16"), bytes)).loaded);
    EXPECT_EQ(e.d.HanInput.reactionBodyOption(), 7);
}

// The design open before a failed load, as a distinct design (the golden file).
struct OpenDesign {
    // Lives as long as the design does. The tests also put their own damaged files here, next to
    // open.tw16, and all of them are removed with it.
    QTemporaryDir dir;
    EngineDesign e;
    // Snapshot that expectUnchanged compares with; it has to be taken after the golden file is
    // loaded.
    QByteArray image;
    OpenDesign()
    {
        // Ends with the constructor, so it is gone before a test creates its own message recorder.
        msg::ScriptedMessages quiet;
        const QString path = pftest::fileWith(dir, QStringLiteral("open.tw16"), pftest::fixtureFile(QStringLiteral("golden16")));
        EXPECT_TRUE(Load_AncFile(e.d, path).loaded);
        // The load just done left 0 here. With -1, a later load that gets as far as taking over a
        // design gives itself away by setting it back to 0.
        e.d.DesignModified = -1;
        // The successful load above has already called SetUnitFlag once; without clearing,
        // expectUnchanged would count that call and fail.
        e.anc->calls.clear();
        image = pftest::imageOf(e.d);
    }
    // Covers all loads since the constructor, as nothing resets the design or the recorded calls
    // in between. It can be called once after a loop of refused files, but it must come before any
    // load that is meant to succeed.
    void expectUnchanged()
    {
        EXPECT_TRUE(pftest::imageOf(e.d) == image);
        EXPECT_EQ(e.d.DesignModified, -1);
        EXPECT_EQ(e.anc->count("SetUnitFlag"), 0);
    }
};

// The reader stops after the last item: whatever follows it is ignored, in a 16.00 file and
// in a 15.002 file, and the design saves as the file without it.
TEST(LoadProject, BytesAfterTheLastItemAreIgnored)
{
    QTemporaryDir dir;
    const QByteArray golden = pftest::fixtureFile(QStringLiteral("golden16"));
    const QByteArray golden15 = pftest::fixtureFile(QStringLiteral("golden15"));
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"one byte", golden + "x"},
        {"a zero Integer", golden + QByteArray(2, '\0')},
        {"a second file", golden + golden},
        {"4 KiB of 0xFF", golden + QByteArray(4096, '\xFF')},
        {"15.002 with a tail", golden15 + "tail"},
    };
    // Each case is compared with the 16.00 golden file, the 15.002 one too, since saving writes
    // the current version.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = pftest::fileWith(dir, QStringLiteral("tail.tw16"), c.bytes);
        EngineDesign e;
        msg::ScriptedMessages msgs;
        LoadHooks hooks;
        // The 15.002 case calls this hook. The notice itself is tested elsewhere, so here it does
        // nothing.
        hooks.showOldVersionNotice = [] {};
        ASSERT_TRUE(Load_AncFile(e.d, path, hooks).loaded);
        EXPECT_TRUE(msgs.calls().empty());
        const QString out = dir.filePath(QStringLiteral("again.tw16"));
        ASSERT_EQ(Save_AncFile(e.d, out, pftest::fixtureEnvironment()), kSaved);
        EXPECT_TRUE(testsupport::readFile(out) == golden);
        // Both names are used again in the next round. If again.tw16 stayed, a save that wrote
        // nothing could pass on the file of the round before.
        QFile::remove(path);
        QFile::remove(out);
    }
}

TEST(LoadProject, RefusedPathsAndFilesGetTheirMessageAndChangeNothing)
{
    OpenDesign open;
    const QString missing = open.dir.filePath(QStringLiteral("nothere.tw16"));
    const QByteArray v16 = pftest::fixtureFile(QStringLiteral("golden16"));
    QByteArray v14021 = v16;
    // The signature takes up the first 64 bytes. Only these are exchanged and the rest stays 16.00
    // data, so the case turns on the version the file claims to be.
    v14021.replace(0, 64, signatureOf(FileVersion::V14021));
    QByteArray v100 = v16;
    v100.replace(0, 64, signatureOf(FileVersion::V100));
    QByteArray foreign = v16;
    // Also exactly 64 bytes long and built like a real signature, but with a version that is not
    // recognised. It shows that a familiar beginning is not enough for a file to be accepted.
    foreign.replace(0, 64, QByteArray("TELVOR for Windows 11.000UsrData (c)2010 ZUVEN Development Corp."));
    const QString foreignPath = pftest::fileWith(open.dir, QStringLiteral("foreign.tw16"), foreign);
    const QString emptyPath = pftest::fileWith(open.dir, QStringLiteral("empty.tw16"), QByteArray());
    // An empty message marks a file whose signature is known but which cannot be read. For those
    // the loop checks the beginning of the message and leaves the reason open.
    struct Case {
        const char* name;
        QString path;
        QString message;
    };
    const Case cases[] = {
        {"empty path", QString(), u8("ファイルを指定してください")},
        {"missing file", missing, u8("フォルダが見つかりませんでした\rファイル名：") + missing},
        {"a folder", open.dir.path(),
         u8("プロジェクトファイルではなくフォルダが指定されました。\rファイル名：") + open.dir.path()},
        {"unknown signature", foreignPath,
         u8("TELVOR のデータではありません。ファイル形式が違います。\r\r     ") + foreignPath},
        {"empty file", emptyPath, u8("TELVOR のデータではありません。ファイル形式が違います。\r\r     ") + emptyPath},
        {"14.021 file", pftest::fileWith(open.dir, QStringLiteral("v14.tw14"), v14021), {}},
        {"1.00 file", pftest::fileWith(open.dir, QStringLiteral("v1.tlw"), v100), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        msg::ScriptedMessages msgs;
        EXPECT_FALSE(Load_AncFile(open.e.d, c.path).loaded);
        // Exactly one message for each refusal, and the checks below index the first one, so the
        // test has to stop here if there is none.
        ASSERT_EQ(msgs.calls().size(), 1u);
        // A file that could not be read is named, with what is wrong with it.
        if (c.message.isEmpty())
            EXPECT_TRUE(msgs.calls()[0].text.startsWith(kReadFailed + u8("\rファイル名：") + c.path + QLatin1Char('\r')))
                << msgs.calls()[0].text.toStdString();
        else
            EXPECT_EQ(msgs.calls()[0].text, c.message);
        EXPECT_EQ(msgs.calls()[0].style, kWarning);
        EXPECT_EQ(msgs.calls()[0].title, msg::appTitle());
    }
    // Once after the loop is enough: nothing in the loop restores the design, and an engine call
    // made by any case stays recorded.
    open.expectUnchanged();
}

TEST(LoadProject, EveryTruncationIsRefusedAndLeavesTheOpenDesign)
{
    OpenDesign open;
    const QByteArray small = pftest::fixtureFile(QStringLiteral("small16"));
    // Guards the loop below against a fixture too short to put cuts inside many different items.
    ASSERT_GT(small.size(), 1000);
    const QString path = open.dir.filePath(QStringLiteral("cut.tw16"));
    // Equal contents would not show that this object had been replaced by a copy, so its address
    // is compared as well.
    const auto* objects = open.e.d.SuuryouJyouken.get();
    // Runs from an empty file to one byte short of the whole; the whole file is loaded at the end.
    for (qsizetype len = 0; len < small.size(); ++len) {
        // A new file each time: rewriting one in place makes the file system flush it.
        QFile::remove(path);
        testsupport::writeFile(path, small.left(len));
        msg::ScriptedMessages msgs;
        const bool loaded = Load_AncFile(open.e.d, path).loaded;
        // The size is tested before calls()[0] is read, so a load without a message is reported
        // and not indexed. Below 64 bytes the signature is incomplete and the file counts as
        // another kind: 63 bytes give that message, 64 bytes the one about a file that ends too
        // early. The first failure ends the loop, which would otherwise report the same fault for
        // very many lengths.
        if (loaded || msgs.calls().size() != 1
            || msgs.calls()[0].text
                != (len < 64 ? u8("TELVOR のデータではありません。ファイル形式が違います。\r\r     ") + path
                             : kReadFailed + u8("\rファイル名：") + path
                        + u8("\rファイルが途中で終わっているか、項目の数が壊れています。"))) {
            ADD_FAILURE() << "prefix of " << len << " bytes";
            break;
        }
    }
    EXPECT_EQ(open.e.d.SuuryouJyouken.get(), objects);
    open.expectUnchanged();
    // The whole file loads.
    msg::ScriptedMessages msgs;
    // Comes after expectUnchanged because this load succeeds and replaces the open design. It
    // shows that the cuts were what got the earlier files refused.
    testsupport::writeFile(path, small);
    EXPECT_TRUE(Load_AncFile(open.e.d, path).loaded);
}

TEST(LoadProject, DamagedCountsAndTypeCodesAreRefusedAndLeaveTheOpenDesign)
{
    OpenDesign open;
    const QString name = QStringLiteral("small16");
    const QByteArray small = pftest::fixtureFile(name);
    const QString path = open.dir.filePath(QStringLiteral("damaged.tw16"));
    // The label names a marked place in the fixture. The values are negative, far too large, or
    // close to a believable count. A believable one shifts where the following items are read, so
    // the damage may show only later in the file. 0x40000000 entries of 4 bytes would come to 2^32
    // bytes, which wraps to 0 if worked out in 32 bits.
    struct Case {
        const char* label;
        int width; // 2 or 4 bytes
        int32_t value;
    };
    // (A smaller count of the back-fill object's last list, or a thickness list of -1 entries
    // read as none, is no damage the reader can see: it reads fewer entries and ignores what
    // follows the last item.)
    const Case cases[] = {
        {"lineCount", 4, -1},          {"lineCount", 4, 0x7FFFFFFF},   {"lineCount", 4, 4},
        {"lineCount", 4, 2},           {"pointCount0", 4, -5},         {"pointCount0", 4, 0x40000000},
        {"pointCount0", 4, 5},         {"pointCount0", 4, 3},          {"checkCount0", 4, -1},
        {"checkCount0", 4, 1000000},   {"checkCount0", 4, 4},          {"checkCount0", 4, 2},
        {"tisouName0", 2, -1},         {"tisouName0", 2, 32767},       {"tisouName0", 2, 1},
        {"variant0", 2, 99},           {"variant0", 2, 9},             {"variant0", 2, -1},
        {"frameCount", 4, -1},         {"frameCount", 4, 100000},      {"frameCount", 4, 3},
        {"sectionCount0", 4, 0x7FFFFFFF}, {"sectionCount0", 4, 3},     {"sectionCount0", 4, 1},
        {"seinouText1", 2, -2},        {"seinouText1", 2, 30000},
        {"ancTypeCount", 4, -1},       {"ancTypeCount", 4, 40000},     {"ancTypeCount", 4, 3},
        {"ancTypeCount", 4, 1},        {"sakukouCount0", 2, -1},       {"sakukouCount0", 2, 32767},
        {"sakukouCount0", 2, 6},       {"sakukouCount0", 2, 4},        {"uragomeCount0", 2, -1},
        {"uragomeCount0", 2, 32767},   {"uragomeCount0", 2, 6},
        {"thicknessCount", 4, 0x7FFFFFFF}, {"thicknessCount", 4, 3},
        {"title0", 2, -1},              {"title0", 2, 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " = " + std::to_string(c.value));
        QByteArray bytes = small;
        const qsizetype at = pftest::markOf(name, QString::fromLatin1(c.label));
        // The width has to be that of the stored field: four bytes written over a two-byte field
        // would also damage whatever follows it.
        if (c.width == 2)
            pftest::patch<int16_t>(bytes, at, static_cast<int16_t>(c.value));
        else
            pftest::patch<int32_t>(bytes, at, c.value);
        // A value equal to the stored one would leave the file whole and the case would test
        // nothing. This catches it if the fixture's counts change.
        ASSERT_NE(bytes, small);
        QFile::remove(path);
        testsupport::writeFile(path, bytes);
        msg::ScriptedMessages msgs;
        EXPECT_FALSE(Load_AncFile(open.e.d, path).loaded);
        ASSERT_EQ(msgs.calls().size(), 1u);
        // Named, with what is wrong on a line of its own, one full stop to a sentence.
        const QString named = kReadFailed + u8("\rファイル名：") + path + QLatin1Char('\r');
        EXPECT_TRUE(msgs.calls()[0].text.startsWith(named)) << msgs.calls()[0].text.toStdString();
        // Something has to follow the file's name, so a message without a reason fails.
        EXPECT_GT(msgs.calls()[0].text.size(), named.size());
        EXPECT_FALSE(msgs.calls()[0].text.contains(u8("。）"))) << msgs.calls()[0].text.toStdString();
    }
    open.expectUnchanged();
}

TEST(LoadProject, GravitationalUnitFileAsksAndLoadsOnlyOnYes)
{
    QByteArray bytes = pftest::fixtureFile(QStringLiteral("golden16"));
    // The golden file stores 1 here, the value for SI; 0 makes it a file in gravitational units
    // and leaves the rest alone.
    pftest::patch<int16_t>(bytes, pftest::markOf(QStringLiteral("golden16"), QStringLiteral("unitSystem")), 0);
    OpenDesign open;
    const QString path = pftest::fileWith(open.dir, QStringLiteral("gravity.tw16"), bytes);
    const QString question = u8("ファイル名 ： gravity.tw16\r"
                                "これは重力単位で保存されたファイルです。\r"
                                "「TELVOR Version 3」以降は SI単位のみですので重力単位のファイルは読み込めません。\r"
                                "SI単位に変換しますか？\r\r\r"
                                "※ 重力単位のファイルを読み込む場合は「TELVOR Version 2」で読み込んで下さい。");
    {
        msg::ScriptedMessages msgs;
        // The answer has to be queued before the load, because the question is asked and answered
        // inside the call.
        msgs.queue(msg::vbNo);
        EXPECT_FALSE(Load_AncFile(open.e.d, path).loaded);
        ASSERT_EQ(msgs.calls().size(), 1u); // the question only
        EXPECT_EQ(msgs.calls()[0].text, question);
        EXPECT_EQ(msgs.calls()[0].style, msg::vbYesNo + msg::vbInformation);
        open.expectUnchanged();
    }
    // A new recorder, so that the count below holds this load's messages only; the one for the
    // refusal ended with its block.
    msg::ScriptedMessages msgs;
    msgs.queue(msg::vbYes);
    ASSERT_TRUE(Load_AncFile(open.e.d, path).loaded);
    EXPECT_EQ(msgs.calls().size(), 1u);
    // Yes lets the load go on, but the design takes the 0 stored in the file, and the anc and han
    // engines are set to match.
    EXPECT_EQ(open.e.d.UnitSystem, 0);
    EXPECT_EQ(open.e.anc->UnitFlag(), 0);
    EXPECT_FALSE(open.e.han->unitSI());
}

TEST(LoadProject, ReadOnlyFileIsNotedAndLoaded)
{
    // Permissions do not hold back the superuser, so the file would count as writable, no note
    // would come and the message count below would fail.
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser may write every file";
    QTemporaryDir dir;
    const QString path = pftest::fileWith(dir, QStringLiteral("ro.tw16"), pftest::fixtureFile(QStringLiteral("small16")));
    // Takes write permission from the file alone. The folder stays writable, so the temporary
    // directory can still be deleted.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
    EngineDesign e;
    msg::ScriptedMessages msgs;
    EXPECT_TRUE(Load_AncFile(e.d, path).loaded);
    ASSERT_EQ(msgs.calls().size(), 1u);
    EXPECT_EQ(msgs.calls()[0].text, u8("このファイルは読み取り専用ファイルです\r保存する場合は別のファイル名で行ってください"));
}

TEST(LoadProject, CaptionNamesTheFile)
{
    // The caption begins with the program's title, so the title is fixed for the length of this
    // test.
    const testsupport::ScopedAppTitle title(QStringLiteral("TELVOR"));
    // Only the last part of the path appears. The folder has a space, a # and Japanese characters,
    // which would upset a path handled as a URL, where # starts the fragment.
    EXPECT_EQ(ProjectCaption(QStringLiteral("/home/a/現場 #1/slope.tw16")), QStringLiteral("TELVOR - [slope.tw16]"));
}

} // namespace

// A file that starts like a project but is larger than any project is refused by its size, before
// it is read, with a message naming it; a large file of another kind is refused by its first
// bytes alone.
TEST(LoadProject, AFileLargerThanAnyProjectIsRefusedBeforeItIsRead)
{
    OpenDesign open;
    const QByteArray golden = pftest::fixtureFile(QStringLiteral("golden16"));
    const QString huge = open.dir.filePath(QStringLiteral("huge.tw16"));
    // The golden bytes come first and a hole fills the rest, so the file takes hardly any disk
    // space. The qint64 is needed because 2 << 30 is 2,147,483,648, one more than a 32-bit int can
    // hold.
    testsupport::writeSparseFile(huge, golden, qint64(2) << 30);
    const QString justOver = open.dir.filePath(QStringLiteral("over.tw16"));
    testsupport::writeSparseFile(justOver, golden, kMaxProjectFileBytes + 1);
    const QString foreign = open.dir.filePath(QStringLiteral("foreign.tw16"));
    // As large as the first file but without a signature. It gets the message for another kind of
    // file and not the one about size, which fixes the order of the two checks.
    testsupport::writeSparseFile(foreign, QByteArray(64, 'x'), qint64(2) << 30);
    const QString pipe = open.dir.filePath(QStringLiteral("pipe.tw16"));
    // Opening a FIFO for reading normally blocks until a writer appears, so a load that opened it
    // could hang the test. The guard tells afterwards whether it had to step in.
    testsupport::FifoGuard fifo(pipe);
    ASSERT_TRUE(fifo.made());
    struct Case {
        const char* name;
        QString path;
        QString message;
    };
    const Case cases[] = {
        // The file named once, the reason on a line of its own.
        {"two gigabytes", huge,
         kReadFailed + u8("\rファイル名：") + huge + u8("\r大きすぎるため読み込めません（16,777,216 バイトを超えています）。")},
        {"one byte over", justOver,
         kReadFailed + u8("\rファイル名：") + justOver + u8("\r大きすぎるため読み込めません（16,777,216 バイトを超えています）。")},
        {"another kind", foreign, u8("TELVOR のデータではありません。ファイル形式が違います。\r\r     ") + foreign},
        {"a FIFO", pipe, kReadFailed + u8("\rファイル名：") + pipe + u8("\r通常のファイルではありません（FIFO、デバイスなど）。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        msg::ScriptedMessages msgs;
        EXPECT_FALSE(Load_AncFile(open.e.d, c.path).loaded);
        ASSERT_EQ(msgs.calls().size(), 1u);
        EXPECT_EQ(msgs.calls()[0].text, c.message);
    }
    EXPECT_FALSE(fifo.rescued()); // refused at once, never opened
    open.expectUnchanged();

    // Whatever follows the last item up to the limit is still a readable project.
    const QString atLimit = open.dir.filePath(QStringLiteral("limit.tw16"));
    // Exactly the limit, 16,777,216 bytes, is still accepted; one byte more was refused above. The
    // zeros of the hole count as bytes after the last item and are ignored.
    testsupport::writeSparseFile(atLimit, golden, kMaxProjectFileBytes);
    EngineDesign e;
    msg::ScriptedMessages quiet;
    EXPECT_TRUE(Load_AncFile(e.d, atLimit).loaded);
    EXPECT_TRUE(quiet.calls().empty());
}

// The notice of an older file comes only once the file has been read: a truncated or damaged
// older file gets no notice, only the message naming it and what is wrong; a damaged 16.00 file
// is named too.
TEST(LoadProject, TheNoticeOfAnOlderFileComesOnlyAfterItWasRead)
{
    OpenDesign open;
    const QByteArray golden15 = pftest::fixtureFile(QStringLiteral("golden15"));
    QByteArray damaged16 = pftest::fixtureFile(QStringLiteral("golden16"));
    pftest::patch<int32_t>(damaged16, pftest::markOf(QStringLiteral("golden16"), QStringLiteral("lineCount")), 0x7fffffff);
    // Half the file keeps the 15.002 signature whole, so the file is recognised as an older one
    // before the reading fails.
    const QString cut15 = pftest::fileWith(open.dir, QStringLiteral("cut.tw15"), golden15.left(golden15.size() / 2));
    const QString bad16 = pftest::fileWith(open.dir, QStringLiteral("bad.tw16"), damaged16);
    const QString whole15 = pftest::fileWith(open.dir, QStringLiteral("whole.tw15"), golden15);
    const QString reason = u8("ファイルが途中で終わっているか、項目の数が壊れています。");
    // One older file and one current file, cut short and damaged in turn: both have to give the
    // same reason and no notice.
    for (const QString& path : {cut15, bad16}) {
        SCOPED_TRACE(path.toStdString());
        msg::ScriptedMessages msgs;
        int notices = 0;
        LoadHooks hooks;
        hooks.showOldVersionNotice = [&] { ++notices; };
        EXPECT_FALSE(Load_AncFile(open.e.d, path, hooks).loaded);
        EXPECT_EQ(notices, 0);
        ASSERT_EQ(msgs.calls().size(), 1u);
        EXPECT_EQ(msgs.calls()[0].text, kReadFailed + u8("\rファイル名：") + path + QLatin1Char('\r') + reason);
    }
    open.expectUnchanged();

    // A whole older file: the notice comes after the design was taken over.
    EngineDesign e;
    msg::ScriptedMessages msgs;
    bool takenOver = false;
    LoadHooks hooks;
    // Looks at the design at the moment the notice is shown: the modified flag is already 0 and
    // the engine has been told its unit system. If the hook is not called at all, takenOver stays
    // false and the test fails as well.
    hooks.showOldVersionNotice = [&] { takenOver = e.d.DesignModified == 0 && e.anc->count("SetUnitFlag") == 1; };
    // Set before the load, so that the 0 the hook looks for comes from the load and not from the
    // fresh design.
    e.d.DesignModified = -1;
    EXPECT_TRUE(Load_AncFile(e.d, whole15, hooks).loaded);
    EXPECT_TRUE(takenOver);
}
