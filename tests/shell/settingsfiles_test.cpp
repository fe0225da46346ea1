// The settings files of the program folder: defaults for a missing file (written where the
// print and colour files ask for it), values kept when a key is missing or unreadable,
// foreign keys and comments kept on writing.
#include "shell/settingsfiles.h"

#include "platform/appfolder.h"
#include "platform/cp932.h"
#include "shellfixtures_support.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace shell;
using shelltest::fixture;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

class SettingsFiles : public ::testing::Test {
protected:
    QString folder() const { return dir_.path() + QLatin1Char('/'); }
    QString file(const QString& name) const { return folder() + name; }
    QTemporaryDir dir_;
};

TEST_F(SettingsFiles, MissingPrintFileGivesTrueAndIsWritten)
{
    int16_t pageNo = 0;
    ReadPrintIni(folder(), pageNo);
    EXPECT_EQ(pageNo, -1);
    EXPECT_EQ(readFile(file(kPrintSetFileName)), fixture(QStringLiteral("printset_default.ini")));
}

TEST_F(SettingsFiles, PageNoValues)
{
    const struct {
        const char* fixture;
        int16_t before;
        int16_t after;
    } cases[] = {
        {"printset_zero.ini", -1, 0},
        {"printset_minusone.ini", 0, -1},
        {"printset_two.ini", 0, -1},          // any number but 0 is True
        {"printset_lowerfalse.ini", -1, 0},   // any letter case
        {"printset_uppertrue.ini", 0, -1},
        {"printset_word.ini", -1, -1},        // neither: unchanged
        {"printset_word.ini", 0, 0},
        {"printset_empty.ini", -1, -1},
        {"printset_nokey.ini", 0, 0},         // the key only in another section
    };
    for (const auto& c : cases) {
        const QByteArray bytes = fixture(QString::fromLatin1(c.fixture));
        writeFile(file(kPrintSetFileName), bytes);
        int16_t pageNo = c.before;
        ReadPrintIni(folder(), pageNo);
        EXPECT_EQ(pageNo, c.after) << c.fixture << " from " << c.before;
        EXPECT_EQ(readFile(file(kPrintSetFileName)), bytes) << "an existing file is only read";
    }
}

TEST_F(SettingsFiles, WritingThePrintOptionKeepsTheRestOfTheFile)
{
    writeFile(file(kPrintSetFileName), fixture(QStringLiteral("printset_nokey.ini")));
    ASSERT_TRUE(WritePrintIni(folder(), 0));
    const QByteArray after = readFile(file(kPrintSetFileName));
    EXPECT_TRUE(after.startsWith(fixture(QStringLiteral("printset_nokey.ini")))) << after.toStdString();
    EXPECT_TRUE(after.contains("[PrintSet]\r\nPageNo=False\r\n"));
    int16_t pageNo = -1;
    ReadPrintIni(folder(), pageNo);
    EXPECT_EQ(pageNo, 0);
}

TEST_F(SettingsFiles, MissingColourFileGivesTheDefaultTableAndIsWritten)
{
    LayerColorTable colors{};
    ReadColorIni(folder(), colors);
    const LayerColorTable expected{16777215, 13158600, 9894650, 10547420, 15132330, 12648384,
                                   15782570, 13806280, 13814010, 13828095, 9223890};
    EXPECT_EQ(colors, expected);
    EXPECT_EQ(readFile(file(kColorFileName)), fixture(QStringLiteral("color_default.ini")));
}

TEST_F(SettingsFiles, ColourFileWithOneKeyKeepsTheOtherEntries)
{
    writeFile(file(kColorFileName), fixture(QStringLiteral("color_only3.ini")));
    LayerColorTable colors{};
    colors[7] = 1234;
    ReadColorIni(folder(), colors);
    LayerColorTable expected{};
    expected[3] = 255;
    expected[7] = 1234; // "abc" cannot be read: unchanged
    EXPECT_EQ(colors, expected);

    // Written back: the comment, the foreign key and section stay, every colour is there.
    colors[3] = 0x00FF00;
    ASSERT_TRUE(WriteColorIni(folder(), colors));
    const QByteArray after = readFile(file(kColorFileName));
    for (const QString& kept : {QStringLiteral("; 地層の既定色\r\n[ANC_Color]\r\n"), QStringLiteral("Memo=地層\r\n"),
                                QStringLiteral("[別の設定]\r\n値=1\r\n")})
        EXPECT_TRUE(after.contains(cp932::fromUnicode(kept))) << kept.toStdString();
    LayerColorTable again{};
    again.fill(-5);
    ReadColorIni(folder(), again);
    EXPECT_EQ(again, colors);
}

TEST_F(SettingsFiles, SystemFile)
{
    // Missing: the automatic-design window's defaults; the result window keeps its height;
    // nothing is written.
    WindowSizeSet sizes;
    sizes.KekkaHeight = 77;
    ReadSystemIni(folder(), sizes);
    EXPECT_EQ(sizes, (WindowSizeSet{2, 8895, 12630, 77}));
    EXPECT_FALSE(QFile::exists(file(kSystemFileName)));

    // Without the result window's section its height stays.
    writeFile(file(kSystemFileName), fixture(QStringLiteral("system_nokekka.ini")));
    sizes = WindowSizeSet{};
    ReadSystemIni(folder(), sizes);
    EXPECT_EQ(sizes, (WindowSizeSet{0, 7000, 11000, 0}));

    writeFile(file(kSystemFileName), fixture(QStringLiteral("system_full.ini")));
    ReadSystemIni(folder(), sizes);
    EXPECT_EQ(sizes, (WindowSizeSet{1, 6000, 9000, 4500}));

    // Written back in place: the comment and the foreign key stay.
    ASSERT_TRUE(WriteSystemIni(folder(), WindowSizeSet{2, 8000, 12000, 3000}));
    const QByteArray after = readFile(file(kSystemFileName));
    EXPECT_TRUE(after.startsWith("; "));
    EXPECT_TRUE(after.contains("WindowState=2\r\nHeight=8000\r\nWidth=12000\r\nExtra=keep\r\n"));
    EXPECT_TRUE(after.contains("[FormSizeKekka]\r\nHeight=3000\r\n"));
    sizes = WindowSizeSet{};
    ReadSystemIni(folder(), sizes);
    EXPECT_EQ(sizes, (WindowSizeSet{2, 8000, 12000, 3000}));
}

TEST_F(SettingsFiles, AFileThatCannotBeWrittenIsLeftAsItWas)
{
    // A folder in the file's place: the writers report false and the readers keep values.
    QDir().mkpath(file(kColorFileName));
    LayerColorTable colors{};
    colors[0] = 5;
    EXPECT_FALSE(WriteColorIni(folder(), colors));
    ReadColorIni(folder(), colors); // not a file: the defaults, whose write fails silently
    EXPECT_EQ(colors, DefaultLayerColors());
    EXPECT_TRUE(QFileInfo(file(kColorFileName)).isDir());
}

// A link under the name of the settings' lock file, dangling or to a file elsewhere: the write
// goes on without the hold and makes or touches nothing where the link points.
TEST_F(SettingsFiles, ALinkInTheLockFilesPlaceIsNeverFollowed)
{
    QTemporaryDir elsewhere;
    const QString target = elsewhere.path() + QStringLiteral("/target");
    for (const bool dangling : {true, false}) {
        SCOPED_TRACE(dangling ? "dangling" : "to a file");
        QFile::remove(target);
        if (!dangling)
            writeFile(target, "theirs");
        QFile::remove(file(appfolder::kSettingsLockName));
        ASSERT_TRUE(QFile::link(target, file(appfolder::kSettingsLockName)));
        ASSERT_TRUE(WriteSystemIni(folder(), WindowSizeSet{2, 8000, 12000, 3000}));
        WindowSizeSet sizes;
        ReadSystemIni(folder(), sizes);
        EXPECT_EQ(sizes, (WindowSizeSet{2, 8000, 12000, 3000}));
        EXPECT_EQ(QFile::exists(target), !dangling);
        if (!dangling) {
            EXPECT_EQ(readFile(target), QByteArray("theirs"));
        }
        EXPECT_TRUE(QFileInfo(file(appfolder::kSettingsLockName)).isSymLink());
    }
}

} // namespace
