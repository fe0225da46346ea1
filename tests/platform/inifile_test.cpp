/*
 * Tests the reading and writing of settings files in the two ways inifile.h offers: free functions
 * that are given the file's path on each call, and the IniFile object, which gathers changes in
 * memory until it is saved. Several tests put the same table through both, so that the two cannot
 * drift apart. Written files are mostly compared byte for byte with fixture files, which also
 * shows a write that touched a line it had no business with. The tests of refused input and failed
 * writes check that the file on disk stayed as it was as well as the returned result.
 */
#include "platform/inifile.h"

#include "platformtest_support.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <unistd.h>

using namespace ini;
using testsupport::readFile;
using testsupport::writeFile;

using platformtest::fixture;

namespace {

// A write of one value: the section, the key and the value.
struct Write {
    const char16_t* section;
    const char16_t* key;
    const char16_t* value;
};
// The writes that turn sample.ini into sample_after.ini, in order.
const Write kSampleWrites[] = {
    {u"ANC_Color", u"Color0", u"42"},
    {u"anc_color", u"Color5", u"12648384"},
    {u"Last", u"New", u"x"},
    {u"NewSection", u"Key", u"髙"},
    {u"FormSize", u"Width", u"12630"},
};

// The value at index i belongs to the key "Color" + i, so index 2 is Color2=9894650. The fixture
// color_defaults.ini has to hold the same eleven values: a change here needs the same change
// there.
const int kColorDefaults[11] = {16777215, 13158600, 9894650, 10547420, 15132330, 12648384,
                                15782570, 13806280, 13814010, 13828095, 9223890};

QString s(const char16_t* text) { return QString::fromUtf16(text); }

// Gives each test a temporary folder of its own with a fresh copy of sample.ini, so a test may
// rewrite sample_ without touching the fixture or another test's copy.
class Ini : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to build
        // paths from a folder that was not made.
        ASSERT_TRUE(tmp_.isValid());
        sample_ = path(QStringLiteral("sample.ini"));
        writeFile(sample_, fixture("sample.ini"));
    }
    QString path(const QString& name) const { return tmp_.path() + QLatin1Char('/') + name; }

    // Removes the folder and what the test left in it when the fixture object is destroyed.
    QTemporaryDir tmp_;
    QString sample_;
};

} // namespace

// Asks for each value twice, by path and from one IniFile loaded before the loop, and expects the
// same answer. The default "<default>" is a text no case expects from the file, so a missing key
// (Color5) can be told from one that is present but empty (Color3).
TEST_F(Ini, ReadsValuesLikeThePrivateProfileFunctions)
{
    struct Case {
        const char16_t* section;
        const char16_t* key;
        const char16_t* expected;
    };
    // In Shift-JIS the second bytes of ゾ (83 5D) and ー (81 5B) are those of "]" and "[". A search
    // for brackets that goes byte by byte would cut that section name short, and its key would not
    // be found.
    const Case cases[] = {
        {u"PrintSet", u"PageNo", u"True"},
        {u"printset", u"PAGENO", u"True"},                  // letter case
        {u"ANC_Color", u"Color0", u"16777215"},             // blanks around key and value
        {u"anc_color", u"color1", u"13158600"},             // quotes removed; first of two keys
        {u"anc_color", u"Color2", u"9894650"},              // single quotes
        {u"anc_color", u"Color3", u""},                     // present but empty: not the default
        {u"anc_color", u"Name", u"\u3000髙橋①\u3000"},     // full-width spaces are text
        {u"anc_color", u"Color4", u"15132330"},             // from the section's second part
        {u"anc_color", u"Color5", u"<default>"},
        {u"ゾーン", u"Key", u"1"},                           // "]" and "[" as trail bytes
        {u"FormSize", u"Height", u"8895abc"},
        {u"Last", u"Tail", u"end"},                         // last line without a line end
        {u"PrintSet", u"Color0", u"<default>"},             // key of another section
        {u"NoSuchSection", u"PageNo", u"<default>"},
        {u"設定", u"x", u"<default>"},                       // a comment is no section
    };
    const IniFile file(sample_);
    EXPECT_TRUE(file.exists());
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.section).toStdString() + "/" + QString::fromUtf16(c.key).toStdString());
        EXPECT_EQ(GetPrivateProfileString(s(c.section), s(c.key), QStringLiteral("<default>"), sample_),
                  s(c.expected));
        EXPECT_EQ(file.value(s(c.section), s(c.key), QStringLiteral("<default>")), s(c.expected));
    }
}

// The default is -7, which no case expects as a number read from the file, so a -7 means that the
// default was taken. Height holds "8895abc" and gives 8895, while text without a leading number
// and an empty value give the default and not 0.
TEST_F(Ini, ReadsNumbers)
{
    struct Case {
        const char16_t* section;
        const char16_t* key;
        int expected;
    };
    const Case cases[] = {
        {u"anc_color", u"Color0", 16777215},
        {u"anc_color", u"Color1", 13158600}, // inside quotes
        {u"FormSize", u"Height", 8895},       // the leading number
        {u"FormSize", u"Width", -7},          // not a number: the default
        {u"FormSize", u"Neg", -12},
        {u"FormSize", u"Big", INT_MAX},
        {u"anc_color", u"Color3", -7},        // empty
        {u"FormSize", u"Missing", -7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.key).toStdString());
        EXPECT_EQ(GetPrivateProfileInt(s(c.section), s(c.key), -7, sample_), c.expected);
    }
}

TEST_F(Ini, MissingFileGivesDefaultsAndIsNotCreated)
{
    const QString p = path(QStringLiteral("none.ini"));
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("PrintSet"), QStringLiteral("PageNo"), QString(), p), QString());
    EXPECT_EQ(GetPrivateProfileInt(QStringLiteral("FormSize"), QStringLiteral("Height"), 8895, p), 8895);
    // An IniFile may be made for a path where no file is. As long as nothing was set, its save
    // succeeds without creating the file.
    IniFile f(p);
    EXPECT_FALSE(f.exists());
    EXPECT_TRUE(f.save()); // nothing to write
    EXPECT_FALSE(QFileInfo::exists(p));
}

// A default comes back without its trailing spaces, whether the file, the section or the key
// is missing; leading blanks, tabs and full-width spaces stay. A value that is present is not
// a default.
TEST_F(Ini, ADefaultLosesItsTrailingSpaces)
{
    const QString missingFile = path(QStringLiteral("none.ini"));
    // Only the space character is cut, and the cutting stops at the first other one: "x\t " loses
    // its space and keeps the tab, "   " becomes empty, and the full-width space after 全 stays.
    struct Case {
        const char16_t* def;
        const char16_t* expected;
    } cases[] = {{u"abc  ", u"abc"}, {u"  a b ", u"  a b"}, {u"   ", u""}, {u"x\t ", u"x\t"}, {u"全　", u"全　"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.def).toStdString());
        EXPECT_EQ(GetPrivateProfileString(QStringLiteral("NoSection"), QStringLiteral("Key"), s(c.def), sample_),
                  s(c.expected));
        EXPECT_EQ(GetPrivateProfileString(QStringLiteral("NoSection"), QStringLiteral("Key"), s(c.def), missingFile),
                  s(c.expected));
        IniFile f;
        // Here the section is present and only Key is missing. Given is stored with two blanks
        // behind it and reads as "v" under each of the defaults, since blanks around a value in
        // the file are no part of it.
        f.setBytes("[Sec]\r\nOther=1\r\nGiven=v  \r\n");
        EXPECT_EQ(f.value(QStringLiteral("Sec"), QStringLiteral("Key"), s(c.def)), s(c.expected));
        EXPECT_EQ(f.value(QStringLiteral("Sec"), QStringLiteral("Given"), s(c.def)), QStringLiteral("v"));
    }
}

TEST_F(Ini, WritesChangeOnlyTheirLines)
{
    // Each call changes the file on disk, so the next one works on the result of the one before.
    // The first two writes spell the section ANC_Color and anc_color and must both land in the one
    // section that is there.
    for (const Write& w : kSampleWrites)
        ASSERT_TRUE(WritePrivateProfileString(s(w.section), s(w.key), s(w.value), sample_));
    EXPECT_EQ(readFile(sample_), fixture("sample_after.ini"));
    // Reads the new section back in another letter case; 髙 must come through the file's encoding
    // and back unchanged.
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("newsection"), QStringLiteral("key"), {}, sample_),
              QStringLiteral("髙"));
}

// Makes the same writes as the test above through one object and must end with the same bytes.
// Until save the file on disk is still the old one, while value() already answers with what was
// set.
TEST_F(Ini, IniFileCollectsWritesForOneSave)
{
    IniFile f(sample_);
    for (const Write& w : kSampleWrites)
        ASSERT_TRUE(f.setValue(s(w.section), s(w.key), s(w.value)));
    EXPECT_TRUE(f.isModified());
    EXPECT_EQ(readFile(sample_), fixture("sample.ini"));
    EXPECT_EQ(f.value(QStringLiteral("Last"), QStringLiteral("New")), QStringLiteral("x"));
    ASSERT_TRUE(f.save());
    EXPECT_FALSE(f.isModified());
    EXPECT_EQ(readFile(sample_), fixture("sample_after.ini"));
    // Hidden files are listed too, so a temporary file left behind by the save would show here.
    EXPECT_EQ(QDir(tmp_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("sample.ini")});
}

TEST_F(Ini, RewritingAKeyKeepsTheFilesSpelling)
{
    ASSERT_TRUE(WritePrivateProfileString(QStringLiteral("ANC_COLOR"), QStringLiteral("color1"), QStringLiteral("5"),
                                          sample_));
    const QByteArray after = readFile(sample_);
    // sample.ini has this key twice. The write goes to the first, the one a read finds, and keeps
    // its spelling COLOR1 though the call says color1; the second, Color1=999, and the end of the
    // line before stay as they were.
    EXPECT_TRUE(after.contains("  \nCOLOR1=5\r\nColor1=999\r\n"));
    // Writing the value the file already holds leaves every byte as it is.
    ASSERT_TRUE(WritePrivateProfileString(QStringLiteral("PrintSet"), QStringLiteral("PageNo"), QStringLiteral("True"),
                                          sample_));
    EXPECT_EQ(readFile(sample_), after);
}

TEST_F(Ini, AWriteCreatesAMissingFile)
{
    const QString p = path(QStringLiteral("PrintSet.ini"));
    ASSERT_TRUE(WritePrivateProfileString(QStringLiteral("PrintSet"), QStringLiteral("PageNo"), QStringLiteral("True"), p));
    EXPECT_EQ(readFile(p), fixture("printset_new.ini"));
}

// Builds the same file by eleven changes with one save and by eleven separate writes, the first of
// which has to create the file. Both must give the same bytes.
TEST_F(Ini, ColourFileWrittenKeyByKey)
{
    const QString one = path(QStringLiteral("one.ini"));
    const QString many = path(QStringLiteral("many.ini"));
    IniFile f(one);
    for (int i = 0; i <= 10; ++i) {
        const QString key = QStringLiteral("Color") + QString::number(i);
        const QString value = QString::number(kColorDefaults[i]);
        ASSERT_TRUE(f.setValue(QStringLiteral("ANC_Color"), key, value));
        ASSERT_TRUE(WritePrivateProfileString(QStringLiteral("ANC_Color"), key, value, many));
    }
    ASSERT_TRUE(f.save());
    EXPECT_EQ(readFile(one), fixture("color_defaults.ini"));
    EXPECT_EQ(readFile(many), fixture("color_defaults.ini"));
    // No colour is negative, so the default -1 would show a key that was not found.
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(GetPrivateProfileInt(QStringLiteral("ANC_Color"), QStringLiteral("Color%1").arg(i), -1, one),
                  kColorDefaults[i]);
}

TEST_F(Ini, NamesAndValuesTheFormatCannotHoldAreRefused)
{
    // Each of these would read back as something else: a "]" ends the section name early, a "="
    // ends the key, a key starting with "[" or ";" looks like a section or a comment. A line break
    // starts a new line, so the last value would add a section [Other] of its own.
    const Write cases[] = {
        {u"", u"Key", u"v"},
        {u"  ", u"Key", u"v"},
        {u"PrintSet", u"", u"v"},
        {u"Print]Set", u"Key", u"v"},
        {u"PrintSet", u"Key=1", u"v"},
        {u"PrintSet", u"[Key", u"v"},
        {u"PrintSet", u";Key", u"v"},
        {u"PrintSet", u"Key\n", u"v"},
        {u"Print\r\nSet", u"Key", u"v"},
        {u"PrintSet", u"PageNo", u"False\r\n[Other]\r\nKey=1"},
    };
    IniFile f(sample_);
    for (const Write& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.section).toStdString() + "/" + QString::fromUtf16(c.key).toStdString());
        EXPECT_FALSE(WritePrivateProfileString(s(c.section), s(c.key), s(c.value), sample_));
        EXPECT_FALSE(f.setValue(s(c.section), s(c.key), s(c.value)));
    }
    // A refused setValue must not mark the object as modified either, or a later save would
    // rewrite the file for nothing.
    EXPECT_FALSE(f.isModified());
    EXPECT_EQ(readFile(sample_), fixture("sample.ini"));
}

TEST_F(Ini, FailedWritesLeaveEverythingAsItWas)
{
    // A folder that does not exist: nothing is created.
    const QString nowhere = path(QStringLiteral("no/such/x.ini"));
    EXPECT_FALSE(WritePrivateProfileString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"), nowhere));
    // Looks at the topmost missing folder, so a write that made even part of the path would be
    // noticed.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("no"))));

    // A folder where the file should be reads as empty and is never replaced.
    const QString folder = path(QStringLiteral("folder.ini"));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d"), folder),
              QStringLiteral("d"));
    EXPECT_FALSE(WritePrivateProfileString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"), folder));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(Ini, UnreadableFileIsNotReplaced)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser reads every file";
    // The file can still be written but not read. A write that took the failed read for an empty
    // file would replace all its content with the one new key.
    QFile::setPermissions(sample_, QFileDevice::WriteOwner);
    EXPECT_FALSE(WritePrivateProfileString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"), sample_));
    // Reading must be allowed again before the content can be compared.
    QFile::setPermissions(sample_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readFile(sample_), fixture("sample.ini"));
}

TEST_F(Ini, BytesInAndOut)
{
    IniFile f;
    f.setBytes(QByteArray("[A]\nk=1"));
    EXPECT_EQ(f.value(QStringLiteral("a"), QStringLiteral("K")), QStringLiteral("1"));
    ASSERT_TRUE(f.setValue(QStringLiteral("A"), QStringLiteral("j"), QStringLiteral("2")));
    // The last line had no line end, so it gets CR LF before the new key follows on a line of its
    // own. The LF after [A] stays as it was: existing line ends are not made uniform.
    EXPECT_EQ(f.bytes(), QByteArray("[A]\nk=1\r\nj=2\r\n"));
    EXPECT_FALSE(f.save()); // no file behind it
    const QString p = path(QStringLiteral("b.ini"));
    // Saving under a path also makes it the object's own, as path() shows below.
    ASSERT_TRUE(f.save(p));
    EXPECT_EQ(readFile(p), f.bytes());
    EXPECT_EQ(f.path(), p);
}

// A line ends at CR LF, LF or a CR alone: a file of CR-only lines keeps its keys, and a write
// lands in its own section, with every other byte as it was.
TEST_F(Ini, LinesEndAtCrLfAtLfOrAtACrAlone)
{
    const QString cr = path(QStringLiteral("cr_only.ini"));
    writeFile(cr, fixture("cr_only.ini"));
    const QString mixed = path(QStringLiteral("mixed_ends.ini"));
    writeFile(mixed, fixture("mixed_ends.ini"));
    struct Read {
        const QString* file;
        const char16_t* section;
        const char16_t* key;
        const char16_t* value;
    };
    // "-" is the default and stands for a key that is not found. File is in the section Last and
    // not in Window, which holds only if the header after a lone CR is seen as a line of its own.
    const Read reads[] = {
        {&cr, u"Window", u"Left", u"10"}, {&cr, u"window", u"Top", u"20"}, {&cr, u"Last", u"File", u"a.tw16"},
        {&cr, u"Window", u"File", u"-"},  {&mixed, u"A", u"k1", u"1"},    {&mixed, u"A", u"k2", u"2"},
        {&mixed, u"A", u"k3", u"3"},      {&mixed, u"B", u"k1", u"髙"},   {&mixed, u"A", u"B", u"-"},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(s(r.section).toStdString() + "/" + s(r.key).toStdString());
        EXPECT_EQ(GetPrivateProfileString(s(r.section), s(r.key), QStringLiteral("-"), *r.file), s(r.value));
    }
    ASSERT_TRUE(WritePrivateProfileString(QStringLiteral("Window"), QStringLiteral("Width"), QStringLiteral("300"), cr));
    ASSERT_TRUE(WritePrivateProfileString(QStringLiteral("Last"), QStringLiteral("File"), QStringLiteral("b.tw16"), cr));
    EXPECT_EQ(readFile(cr), fixture("cr_only_after.ini"));
}

// A file of gigabytes named as a settings file is refused by its size: it reads as empty, is
// never rewritten, and the message naming it comes once, however many keys are read.
TEST_F(Ini, AFileLargerThanAnySettingsFileIsToldOnceAndNeverRewritten)
{
    // 2 << 30 is 2147483648, one more than a signed 32-bit number holds, so a size kept in an int
    // would go wrong here. The other two files lie on either side of the limit: one byte over it
    // is refused, exactly at it is read.
    const QString huge = path(QStringLiteral("huge.ini"));
    testsupport::writeSparseFile(huge, "[S]\r\nK=from the file\r\n", qint64(2) << 30);
    const QString justOver = path(QStringLiteral("over.ini"));
    testsupport::writeSparseFile(justOver, "[S]\r\nK=from the file\r\n", kMaxIniFileBytes + 1);
    const QString atLimit = path(QStringLiteral("limit.ini"));
    testsupport::writeSparseFile(atLimit, "[S]\r\nK=from the file\r\n", kMaxIniFileBytes);

    // Has to exist before the first read, so that the messages told from here on can be counted.
    msg::ScriptedMessages messages;
    for (const QString& p : {huge, justOver}) {
        SCOPED_TRACE(p.toStdString());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(GetPrivateProfileString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d"), p),
                      QStringLiteral("d"));
        EXPECT_FALSE(WritePrivateProfileString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"), p));
        IniFile file;
        EXPECT_FALSE(file.load(p));
        // Either step may be the one that refuses; what counts is that the two together do not
        // succeed.
        EXPECT_FALSE(file.setValue(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v")) && file.save());
    }
    EXPECT_EQ(QFileInfo(huge).size(), qint64(2) << 30);
    // 22 is the length of the text at the start of the file: 5 bytes for the section line and 17
    // for the key line, line ends included.
    EXPECT_EQ(readFile(justOver).left(22), QByteArray("[S]\r\nK=from the file\r\n"));
    // Five calls on each file try to read or write it, yet there is one message per file, in the
    // order of the loop. The count is asserted first because the next lines index into the list.
    ASSERT_EQ(messages.calls().size(), 2u);
    EXPECT_TRUE(messages.calls()[0].text.startsWith(QStringLiteral("ファイル「") + huge + QStringLiteral("」は大きすぎる")));
    EXPECT_TRUE(messages.calls()[1].text.startsWith(QStringLiteral("ファイル「") + justOver + QStringLiteral("」は大きすぎる")));

    // At the limit the file is read.
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d"), atLimit),
              QStringLiteral("from the file"));
    // Still two: reading the file at the limit told nothing.
    EXPECT_EQ(messages.calls().size(), 2u);
}
