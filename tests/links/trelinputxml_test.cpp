// The result exchange file for the stability program: the bytes against the files of an
// independent generator, the replacement of the file by every write, the removal of a file
// that a failed write would leave stale (told once a run), and a write cut off by a kill.
#include "links/trelinputxml.h"

#include "data/trelkekka.h"
#include "model/design.h"
#include "platform/messages.h"

#include "../platform/filesizelimit.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <csignal>
#include <optional>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace ConectXML;

namespace {

// Each case name stands for a pair of fixtures here: trelinput_<name>.json holds the values that
// caseItem() sets on a result item, and trelinput_<name>.xml holds the bytes the writer must
// produce from that item. A changed case needs both files changed together.
const testsupport::FixtureFolder fixture("links");

// Sets a member only when the case names it: a member left out stays at the item's own unset
// value.
template <class Setter>
void num(const QJsonObject& o, const char* key, Setter set)
{
    // Without this check a missing key would read as 0.0 and overwrite the unset value, so the
    // "unset" case could no longer be told from one that really holds zeros.
    if (o.contains(QLatin1String(key)))
        set(o.value(QLatin1String(key)).toDouble());
}

// toInt() gives 0 for a number that is not whole, and the cast narrows to 16 bits, so fixture
// values must be whole and lie within -32768 to 32767.
template <class Setter>
void int16(const QJsonObject& o, const char* key, Setter set)
{
    if (o.contains(QLatin1String(key)))
        set(static_cast<int16_t>(o.value(QLatin1String(key)).toInt()));
}

template <class Setter>
void text(const QJsonObject& o, const char* key, Setter set)
{
    if (o.contains(QLatin1String(key)))
        set(o.value(QLatin1String(key)).toString());
}

// Reads a two-element array [x, y] into the point the caller already owns. An array that is too
// short raises no error: the missing coordinate becomes 0.
void point(const QJsonObject& o, const char* key, CDataXY& p)
{
    if (!o.contains(QLatin1String(key)))
        return;
    const QJsonArray xy = o.value(QLatin1String(key)).toArray();
    p.setXvalue(xy.at(0).toDouble());
    p.setYvalue(xy.at(1).toDouble());
}

// The result item of a generated case.
std::shared_ptr<CDataTRELKekkaItem> caseItem(const char* name)
{
    // Text that does not parse gives an empty object, not an error. The item then simply keeps its
    // unset values, and only the comparison of the bytes can show it.
    const QJsonObject o =
        QJsonDocument::fromJson(fixture(QStringLiteral("trelinput_%1.json").arg(QLatin1String(name)))).object();
    auto item = std::make_shared<CDataTRELKekkaItem>();
    CDataTRELKekkaItem& i = *item;
    int16(o, "AncTaValid", [&](int16_t v) { i.setAncTaValid(v); });
    text(o, "AncName", [&](const QString& v) { i.setAncName(v); });
    text(o, "AncSyubetu", [&](const QString& v) { i.setAncSyubetu(v); });
    text(o, "AncYobina", [&](const QString& v) { i.setAncYobina(v); });
    num(o, "Tys", [&](double v) { i.setTys(v); });
    num(o, "Tus", [&](double v) { i.setTus(v); });
    num(o, "Syutyo", [&](double v) { i.setSyutyo(v); });
    num(o, "Sakukoukei", [&](double v) { i.setSakukoukei(v); });
    // A missing list reads as an empty array, so the loop adds nothing. The ranges are added in
    // the order of the array.
    for (const QJsonValue& rv : o.value(QLatin1String("NoriList")).toArray()) {
        const QJsonObject r = rv.toObject();
        std::shared_ptr<CDataTRELKekkaNoriItem> n = i.NoriList()->AddNew();
        int16(r, "AncNum", [&](int16_t v) { n->setAncNum(v); });
        // The points are changed in place through the item's own pointers; there is no setter for
        // a whole point.
        point(r, "TopPoint", *n->TopPoint());
        point(r, "BottomPoint", *n->BottomPoint());
        int16(r, "haitiType", [&](int16_t v) { n->setHaitiType(v); });
        int16(r, "lineType", [&](int16_t v) { n->setLineType(v); });
        num(r, "AncHanare", [&](double v) { n->setAncHanare(v); });
        num(r, "Tate", [&](double v) { n->setTate(v); });
        num(r, "JyogaiTop", [&](double v) { n->setJyogaiTop(v); });
        num(r, "JyogaiBottom", [&](double v) { n->setJyogaiBottom(v); });
    }
    int16(o, "BookType", [&](int16_t v) { i.setBookType(v); });
    num(o, "Suihei", [&](double v) { i.setSuihei(v); });
    num(o, "kakudo", [&](double v) { i.setKakudo(v); });
    int16(o, "SlopeType", [&](int16_t v) { i.setSlopeType(v); });
    num(o, "SlopeValue", [&](double v) { i.setSlopeValue(v); });
    int16(o, "FormulaType", [&](int16_t v) { i.setFormulaType(v); });
    int16(o, "Hikitome", [&](int16_t v) { i.setHikitome(v); });
    int16(o, "Simetuke", [&](int16_t v) { i.setSimetuke(v); });
    int16(o, "phiType", [&](int16_t v) { i.setPhiType(v); });
    num(o, "Tanphi", [&](double v) { i.setTanphi(v); });
    int16(o, "coefficientType", [&](int16_t v) { i.setCoefficientType(v); });
    num(o, "coefficientTusValue", [&](double v) { i.setCoefficientTusValue(v); });
    num(o, "coefficientTysValue", [&](double v) { i.setCoefficientTysValue(v); });
    num(o, "Td", [&](double v) { i.setTd(v); });
    num(o, "Tau", [&](double v) { i.setTau(v); });
    num(o, "Taub", [&](double v) { i.setTaub(v); });
    num(o, "Fs", [&](double v) { i.setFs(v); });
    num(o, "La", [&](double v) { i.setLa(v); });
    for (const QJsonValue& rv : o.value(QLatin1String("AncTyoList")).toArray()) {
        const QJsonObject r = rv.toObject();
        std::shared_ptr<CDataAncLenItem> a = i.AncTyoList()->AddNew();
        num(r, "Jiyutyo", [&](double v) { a->setJiyutyo(v); });
        num(r, "HanAtusa", [&](double v) { a->setHanAtusa(v); });
    }
    return item;
}

QByteArray expected(const char* name)
{
    return fixture(QStringLiteral("trelinput_%1.xml").arg(QLatin1String(name)));
}

// A program folder and a design whose exchange list holds the given items (result 1 first).
struct Rig {
    // Every rig has a folder of its own, removed with the rig, so a test can check the complete
    // folder listing without meeting files of another test.
    QTemporaryDir dir;
    Design d;
    msg::ScriptedMessages messages;

    explicit Rig(const std::vector<std::shared_ptr<CDataTRELKekkaItem>>& items = {})
    {
        // The told-once state outlives a single write. It is cleared here and again in the
        // destructor, so that a failure told in one test or case neither silences the next nor
        // leaks out of this one.
        ResetTrelInputXmlWarning();
        d.Results.TrelKekkaList = std::make_shared<CDataTRELKekkaList>();
        for (const auto& i : items)
            d.Results.TrelKekkaList->Add(i);
    }
    ~Rig() { ResetTrelInputXmlWarning(); }
    // The trailing slash is needed because the file name is appended to the folder directly.
    QString folder() const { return dir.path() + QLatin1Char('/'); }
    QString file() const { return folder() + kTrelInputXmlName; }
    QByteArray bytes() const { return testsupport::readFile(file()); }
    bool exists() const { return QFileInfo::exists(file()); }
};

const char* const kCases[] = {"full", "unset", "lengths_only"};

} // namespace

TEST(TrelInputXml, WritesTheFileOfTheGeneratorByteForByte)
{
    for (const char* name : kCases) {
        SCOPED_TRACE(name);
        Rig r({caseItem(name)});
        ASSERT_TRUE(WriteTrelInputXml(r.d, r.folder(), 1));
        const QByteArray want = expected(name);
        // readable fixture bytes are required first: an empty expectation would otherwise match an
        // empty or missing output and let the case pass.
        ASSERT_FALSE(want.isEmpty());
        EXPECT_EQ(r.bytes(), want);
        // The item is built afresh here, so the bytes are also checked independently of the item
        // that the file write has already used.
        EXPECT_EQ(TrelInputXmlBytes(*caseItem(name)), want);
        EXPECT_TRUE(r.messages.calls().empty());
    }
}

TEST(TrelInputXml, EveryWriteReplacesTheWholeFile)
{
    // Results 1 to 5; result 5 is the long one, result 2 the short one.
    Rig r({caseItem("unset"), caseItem("lengths_only"), caseItem("unset"), caseItem("unset"), caseItem("full")});
    // The long result goes first and the short one second: a write that only overwrote the start
    // of the file would leave the tail of the long result behind the short one.
    ASSERT_TRUE(WriteTrelInputXml(r.d, r.folder(), 5));
    EXPECT_EQ(r.bytes(), expected("full"));
    ASSERT_TRUE(WriteTrelInputXml(r.d, r.folder(), 2));
    EXPECT_EQ(r.bytes(), expected("lengths_only"));
    // No temporary file stays beside it.
    EXPECT_EQ(QDir(r.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{kTrelInputXmlName});
}

TEST(TrelInputXml, AnEmptyResultListWritesNothingAndKeepsTheFileOfTheSearchBefore)
{
    // A null list pointer and a list without items must behave alike.
    for (const bool noList : {false, true}) {
        SCOPED_TRACE(noList ? "no list" : "an empty list");
        Rig r;
        if (noList)
            r.d.Results.TrelKekkaList.reset();
        // The earlier file has to survive here, unlike after a failed write, where the old file is
        // removed.
        testsupport::writeFile(r.file(), "<earlier/>");
        EXPECT_FALSE(WriteTrelInputXml(r.d, r.folder(), 1));
        EXPECT_EQ(r.bytes(), QByteArray("<earlier/>"));
        EXPECT_TRUE(r.messages.calls().empty());
    }
}

TEST(TrelInputXml, AWriteThatFailsRemovesTheOldFileAndIsToldOnceARun)
{
    struct Case {
        const char* name;
        int16_t number;
        // The limit is in bytes. Only the first case sets one: its result number is valid, so the
        // size alone makes that write fail, while the other cases fail by their number.
        rlim_t sizeLimit; // 0: none
    };
    const Case cases[] = {
        {"the disk takes too little", 1, 200},
        {"result 0", 0, 0},
        {"a result beyond the list", 3, 0},
        {"a negative number", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r({caseItem("full"), caseItem("unset")});
        testsupport::writeFile(r.file(), "<old/>");
        // Attempts 0 and 1 each start with a stale file that must go; attempt 2 starts with none
        // and must still fail without a second message.
        for (int attempt = 0; attempt < 3; ++attempt) {
            // The limit lives for one attempt only, so it does not reach the working write after
            // the loop. The stale file is written while it still applies, which works because its
            // 6 bytes are below 200.
            std::optional<platformtest::FileSizeLimit> limit;
            if (c.sizeLimit)
                limit.emplace(c.sizeLimit);
            EXPECT_FALSE(WriteTrelInputXml(r.d, r.folder(), c.number));
            EXPECT_FALSE(r.exists());
            if (attempt == 0)
                testsupport::writeFile(r.file(), "<old/>"); // a stale file again
        }
        // Three failures, one message. The count is asserted because the next lines index the
        // first call.
        ASSERT_EQ(r.messages.calls().size(), 1u);
        EXPECT_TRUE(r.messages.calls()[0].text.contains(QDir::toNativeSeparators(r.file())))
            << r.messages.calls()[0].text.toStdString();
        EXPECT_EQ(r.messages.calls()[0].style, msg::vbExclamation);
        // Hidden files are listed too, so a temporary file left over by a failed write would show
        // up here.
        EXPECT_EQ(QDir(r.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
        // A write that works afterwards writes the file and says nothing.
        EXPECT_TRUE(WriteTrelInputXml(r.d, r.folder(), 2));
        EXPECT_EQ(r.bytes(), expected("unset"));
        EXPECT_EQ(r.messages.calls().size(), 1u);
    }
}

TEST(TrelInputXml, AFolderInTheFilesPlaceIsToldAndStays)
{
    Rig r({caseItem("full")});
    // A directory under the file's name makes the write fail with something in place that must not
    // be removed as a stale file.
    ASSERT_TRUE(QDir(r.dir.path()).mkdir(kTrelInputXmlName));
    EXPECT_FALSE(WriteTrelInputXml(r.d, r.folder(), 1));
    EXPECT_EQ(r.messages.calls().size(), 1u);
    DeleteTrelInputXml(r.folder()); // only a file is deleted
    EXPECT_TRUE(QFileInfo(r.file()).isDir());
    EXPECT_EQ(r.messages.calls().size(), 1u);
}

TEST(TrelInputXml, DeleteLeavesNoFileAndNeedsNone)
{
    Rig r({caseItem("full")});
    DeleteTrelInputXml(r.folder()); // no file yet
    ASSERT_TRUE(WriteTrelInputXml(r.d, r.folder(), 1));
    DeleteTrelInputXml(r.folder());
    EXPECT_FALSE(r.exists());
    EXPECT_TRUE(r.messages.calls().empty());
}

TEST(TrelInputXml, AReaderAndAKillDuringTheWritesFindTheOldOrTheNewFile)
{
    // A result with many slope ranges makes a long file, so that reads and kills land inside
    // writes.
    std::shared_ptr<CDataTRELKekkaItem> large = caseItem("full");
    // The numbers end at 1999, well within int16_t.
    for (int i = 0; i < 2000; ++i)
        large->NoriList()->AddNew()->setAncNum(static_cast<int16_t>(i));
    Rig r({large, caseItem("unset")});
    // Both images are fixed before the fork, so each read can be compared with complete contents
    // and any mixture or cut-off file counts as bad.
    const QByteArray largeImage = TrelInputXmlBytes(*large);
    const QByteArray smallImage = expected("unset");
    ASSERT_GT(largeImage.size(), 500000);
    // Without a file in place, a read before the child's first finished write would find nothing
    // and be counted as bad.
    ASSERT_TRUE(WriteTrelInputXml(r.d, r.folder(), 2)); // the file before the first write

    // The fixed seed gives the same sequence of waiting times in every run.
    std::mt19937 random(11);
    int reads = 0;
    int larges = 0;
    for (int round = 0; round < 3; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never leaves this loop, so it runs none of the checks or destructors below; in
        // particular it does not remove the shared temporary folder.
        if (child == 0) {
            for (;;) { // writes one after the other until it is killed
                // Large and small results alternate, so every finished write changes the contents
                // and the reader can tell which one it got.
                WriteTrelInputXml(r.d, r.folder(), 1);
                WriteTrelInputXml(r.d, r.folder(), 2);
            }
        }
        // The stability program reading meanwhile.
        QElapsedTimer clock;
        clock.start();
        int bad = 0;
        // At least half a second, and on a loaded machine until the writer has replaced the
        // file once.
        const int least = 500 + static_cast<int>(random() % 100);
        // Remembers the count at the start of the round. With a least time of 542 ms, a round that
        // has seen no large file by then reads on until one appears, or gives up at 20 s.
        const int larger = larges;
        while (clock.elapsed() < least || (larges == larger && clock.elapsed() < 20000)) {
            const QByteArray now = r.bytes();
            ++reads;
            if (now != largeImage && now != smallImage)
                ++bad;
            if (now == largeImage)
                ++larges;
        }
        // SIGKILL cannot be caught, so the child gets no chance to finish or tidy up a write in
        // progress.
        kill(child, SIGKILL);
        int status = 0;
        // Waiting makes sure the child is gone before the last read; that read then sees what the
        // kill left, not a file still being replaced.
        waitpid(child, &status, 0);
        EXPECT_EQ(bad, 0) << "round " << round;
        const QByteArray now = r.bytes();
        EXPECT_TRUE(now == largeImage || now == smallImage) << "round " << round << ": " << now.size() << " bytes";
    }
    EXPECT_GT(larges, 0); // the writes did replace the file
}

// A caller that knows no program folder (an empty or relative folder) writes and deletes
// nothing: the file never lands in the current folder.
TEST(TrelInputXml, WithoutAProgramFolderNothingLandsInTheCurrentFolder)
{
    Rig r({caseItem("full")});
    QTemporaryDir current;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(current.path()));
    // The guard is declared after the temporary folder and so runs before it is removed: the
    // process is back in its old folder by then, also when an assertion ends the test early.
    const auto back = qScopeGuard([&before] { QDir::setCurrent(before); });
    // An empty folder plus the file name would resolve to exactly this file, so a wrong write or
    // delete would change it or make it vanish.
    testsupport::writeFile(current.path() + QLatin1Char('/') + kTrelInputXmlName, "<kept/>");
    for (const QString& folder : {QString(), QStringLiteral("program/")}) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_FALSE(WriteTrelInputXml(r.d, folder, 1));
        DeleteTrelInputXml(folder);
        // Directories are listed as well, so a "program" folder created on the way would be
        // noticed.
        EXPECT_EQ(QDir(current.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{kTrelInputXmlName});
        EXPECT_EQ(testsupport::readFile(current.path() + QLatin1Char('/') + kTrelInputXmlName), "<kept/>");
    }
    // A missing program folder is not told as a failed write: both calls stay silent.
    EXPECT_TRUE(r.messages.calls().empty());
}
