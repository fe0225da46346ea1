#include "data/dkfileio.h"
#include "data/dkfileutil.h"
#include "platform/cp932.h"
#include "platform/vbfile.h"

#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using testsupport::expectError;
using testsupport::fixture;

namespace {

template <class T>
void expectSecondInstanceRefused(const char* className)
{
    T::instance();
    try {
        T second;
        ADD_FAILURE() << "second " << className << " was created";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), -2147220504);
        EXPECT_EQ(e.source(), QLatin1String(className));
        EXPECT_EQ(e.description(), QStringLiteral("インスタンスを生成することは出来ません。"));
    }
}

} // namespace

TEST(DkFileIO, OnlyOneInstance)
{
    expectSecondInstanceRefused<DkFileIO>("DkFileIO");
    // The program-wide instance stays usable.
    vb::ScopedFile f(QByteArray("\x02\x00" "ab", 4));
    EXPECT_EQ(DkFileIO::instance().GetFileStr(f.number()), QStringLiteral("ab"));
}

TEST(DkFileUtil, OnlyOneInstance)
{
    expectSecondInstanceRefused<DkFileUtil>("DkFileUtil");
    EXPECT_EQ(DkFileUtil::instance().GetFileExt(QStringLiteral("a.b")), QStringLiteral("b"));
}

TEST(DkFileIO, ReadsTheTypedFieldsInOrder)
{
    const QByteArray bytes = fixture("dkfileio_fields.bin");
    vb::ScopedFile f(bytes);
    const DkFileIO& io = DkFileIO::instance();
    const int16_t n = f.number();
    EXPECT_EQ(io.GetFileLong(n), -123456789);
    EXPECT_EQ(f.file().pos(), 4);
    EXPECT_EQ(io.GetFileInt(n), -2);
    EXPECT_EQ(io.GetFileCur(n).raw, 12345678);
    EXPECT_EQ(io.GetFileDbl(n), 3.75);
    EXPECT_EQ(io.GetFileBool(n), -1);
    EXPECT_EQ(f.file().pos(), 24);
    EXPECT_EQ(io.GetFileStr(n), QString());
    EXPECT_EQ(io.GetFileStr(n), QStringLiteral("足場工"));
    EXPECT_EQ(io.GetFileStr(n), QStringLiteral("Anchor 1-A"));
    EXPECT_EQ(f.file().pos(), bytes.size());
    expectError([&] { io.GetFileInt(n); }, 62);
}

TEST(DkFileIO, WritesTheTextFieldsOfTheFixture)
{
    vb::ScopedFile f{QByteArray()};
    const DkFileIO& io = DkFileIO::instance();
    f.file().writeInt32(-123456789);
    f.file().writeInt16(-2);
    f.file().writeInt64(12345678);
    f.file().writeDouble(3.75);
    f.file().writeBool(-1);
    io.PutFileStr(f.number(), QString());
    io.PutFileStr(f.number(), QStringLiteral("足場工"));
    io.PutFileStr(f.number(), QStringLiteral("Anchor 1-A"));
    EXPECT_EQ(f.file().bytes(), fixture("dkfileio_fields.bin"));
}

TEST(DkFileIO, EmptyTextIsTwoZeroBytes)
{
    vb::ScopedFile f{QByteArray()};
    DkFileIO::instance().PutFileStr(f.number(), QString());
    EXPECT_EQ(f.file().bytes(), QByteArray("\x00\x00", 2));
    f.file().seek(0);
    EXPECT_EQ(DkFileIO::instance().GetFileStr(f.number()), QString());
    EXPECT_EQ(f.file().pos(), 2);
}

TEST(DkFileIO, DoubleByteTextCountsItsBytes)
{
    vb::ScopedFile f{QByteArray()};
    const QString text = QStringLiteral("足場工");
    DkFileIO::instance().PutFileStr(f.number(), text);
    f.file().writeInt16(0x1234); // what follows the field
    const QByteArray b = f.file().bytes();
    ASSERT_EQ(b.size(), 10);
    EXPECT_EQ(b.left(2), QByteArray("\x06\x00", 2));
    EXPECT_EQ(b.mid(2, 6), cp932::fromUnicode(text));
    f.file().seek(0);
    EXPECT_EQ(DkFileIO::instance().GetFileStr(f.number()), text);
    EXPECT_EQ(f.file().pos(), 8);
}

TEST(DkFileIO, TextOver32767BytesRaises6BeforeWriting)
{
    struct Case {
        QString text;
        bool fits;
    };
    const Case cases[] = {
        {QString(32767, QLatin1Char('a')), true},
        {QString(32768, QLatin1Char('a')), false},
        {QString(16383, QChar(0x8DB3)) + QLatin1Char('a'), true}, // 足 × 16383 + a = 32767 bytes
        {QString(16384, QChar(0x8DB3)), false},                  // 32768 bytes
    };
    for (const Case& c : cases) {
        vb::ScopedFile f(QByteArray("old", 3));
        f.file().seek(1);
        if (c.fits) {
            DkFileIO::instance().PutFileStr(f.number(), c.text);
            EXPECT_EQ(f.file().size(), 1 + 2 + 32767);
        } else {
            expectError([&] { DkFileIO::instance().PutFileStr(f.number(), c.text); }, 6);
            EXPECT_EQ(f.file().bytes(), QByteArray("old", 3));
            EXPECT_EQ(f.file().pos(), 1);
        }
    }
}

TEST(DkFileIO, TextPastTheEndOrNegativeCountRaises62)
{
    for (const char* name : {"dkfileio_text_past_end.bin", "dkfileio_text_negative.bin"}) {
        vb::ScopedFile f(fixture(name));
        expectError([&] { DkFileIO::instance().GetFileStr(f.number()); }, 62);
    }
}

TEST(DkFileIO, ShortTypedReadsRaise62)
{
    const DkFileIO& io = DkFileIO::instance();
    const std::function<void(int16_t)> reads[] = {
        [&](int16_t n) { io.GetFileLong(n); }, [&](int16_t n) { io.GetFileInt(n); },
        [&](int16_t n) { io.GetFileCur(n); },  [&](int16_t n) { io.GetFileDbl(n); },
        [&](int16_t n) { io.GetFileBool(n); }, [&](int16_t n) { io.GetFileStr(n); },
    };
    for (const auto& read : reads) {
        vb::ScopedFile f(QByteArray("\x01", 1));
        expectError([&] { read(f.number()); }, 62);
    }
}

TEST(DkFileIO, FileNumberNotOpenRaises52)
{
    expectError([] { DkFileIO::instance().GetFileStr(511); }, 52);
    expectError([] { DkFileIO::instance().PutFileStr(511, QStringLiteral("x")); }, 52);
}

TEST(DkFileUtil, PathParts)
{
    struct Case {
        const char* path;
        const char* fileName;
        const char* dir;
        const char* ext;
        const char* withoutExt;
    };
    const Case cases[] = {
        {"C:/Work/plan.dat", "plan.dat", "C:/Work/", "dat", "C:/Work/plan"},
        {"C:/Work/plan", "", "C:/Work/plan", "", "C:/Work/plan"},
        {"C:plan.dat", "plan.dat", "C:", "dat", "C:plan"},
        {"plan.dat", "plan.dat", "plan.dat", "dat", "plan"},
        {"C:/Work.1/", "", "C:/Work.1/", "1/", "C:/Work"},
        {"C:/Work.1/plan", "plan", "C:/Work.1/", "1/plan", "C:/Work"},
        {"plan.", "plan.", "plan.", "", "plan."},
        {"/home/u/a.b.tlv", "a.b.tlv", "/home/u/", "tlv", "/home/u/a.b"},
        {"", "", "", "", ""},
        {".", ".", ".", "", "."},
        // Stored paths with "\\" separators (older project files, other programs), and both kinds.
        {"C:\\Work\\plan.dat", "plan.dat", "C:\\Work\\", "dat", "C:\\Work\\plan"},
        {"C:\\Work\\plan", "", "C:\\Work\\plan", "", "C:\\Work\\plan"},
        {"C:\\Work.1\\", "", "C:\\Work.1\\", "1\\", "C:\\Work"},
        {"C:\\Work.1\\plan", "plan", "C:\\Work.1\\", "1\\plan", "C:\\Work"},
        {"D:\\data/sub\\計画.tw16", "計画.tw16", "D:\\data/sub\\", "tw16", "D:\\data/sub\\計画"},
        {"/home/u\\a.tw16", "a.tw16", "/home/u\\", "tw16", "/home/u\\a"},
    };
    const DkFileUtil& u = DkFileUtil::instance();
    for (const Case& c : cases) {
        const QString p = QString::fromUtf8(c.path);
        EXPECT_EQ(u.GetFileName(p), QString::fromUtf8(c.fileName)) << c.path;
        EXPECT_EQ(u.GetDir(p), QString::fromUtf8(c.dir)) << c.path;
        EXPECT_EQ(u.GetFileExt(p), QString::fromUtf8(c.ext)) << c.path;
        EXPECT_EQ(u.ExtractExt(p), QString::fromUtf8(c.withoutExt)) << c.path;
    }
}

TEST(DkFileUtil, ClosingSeparator)
{
    struct Case {
        const char* in;
        const char* added;
        const char* removed;
    };
    const Case cases[] = {
        {"", "/", ""},
        {"C:/Work/", "C:/Work/", "C:/Work"},
        {"C:/Work", "C:/Work/", "C:/Work"},
        {"C:/", "C:/", "C:"},
        {"/", "/", ""},
        {"C:\\Work\\", "C:\\Work\\", "C:\\Work"},
        {"C:\\Work", "C:\\Work/", "C:\\Work"},
        {"\\", "\\", ""},
    };
    const DkFileUtil& u = DkFileUtil::instance();
    for (const Case& c : cases) {
        EXPECT_EQ(u.AddLastEnMark(QString::fromUtf8(c.in)), QString::fromUtf8(c.added)) << c.in;
        EXPECT_EQ(u.ExtractLastEnMark(QString::fromUtf8(c.in)), QString::fromUtf8(c.removed)) << c.in;
    }
}

TEST(DkFileUtil, DirExFindsFilesAndNeverFails)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString root = tmp.path();
    for (const char* name : {"plan.dat", "b.tlv", ".hidden.dat", "[x].dat", "noext", "計画.tlv"}) {
        QFile f(root + QLatin1Char('/') + QString::fromUtf8(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(root).mkdir(QStringLiteral("sub.d")));

    struct Case {
        const char* rel; // below the temporary folder; "@" stands for the folder itself
        int16_t attributes;
        const char* found;
    };
    const Case cases[] = {
        {"@/plan.dat", 0, "plan.dat"},
        {"@/PLAN.DAT", 0, ""},
        {"@/missing.dat", 0, ""},
        {"@/*.tlv", 0, "b.tlv"},
        {"@/p?an.dat", 0, "plan.dat"},
        {"@/p?n.dat", 0, ""},
        {"@/*.dat", 0, "[x].dat"},
        {"@/[x].dat", 0, "[x].dat"},
        {"@/x.dat", 0, ""},
        {"@/計画.*", 0, "計画.tlv"},
        {"@/noext", 0, "noext"},
        {"@/noext.*", 0, "noext"},
        {"@/.hidden.dat", 0, ""},
        {"@/.hidden.dat", DkFileUtil::vbHidden, ".hidden.dat"},
        {"@/.h*", 0, ""},
        {"@/sub.d", 0, ""},
        {"@/sub.d", DkFileUtil::vbDirectory, "sub.d"},
        {"@/sub.*", 0, ""},
        {"@/", 0, "[x].dat"},
        {"@/nofolder/plan.dat", 0, ""},
        {"@/no*/plan.dat", 0, ""},
        {"@/sub.d/plan.dat", 0, ""},
        {"", 0, ""},
        {"   ", 0, ""},
        {"/nonexistent-root-folder/x/*.dat", 0, ""},
        // A stored folder written with "\\" separators.
        {"@\\plan.dat", 0, "plan.dat"},
        {"@\\*.tlv", 0, "b.tlv"},
        {"@\\sub.d\\plan.dat", 0, ""},
        {"@\\", 0, "[x].dat"},
    };
    const DkFileUtil& u = DkFileUtil::instance();
    for (const Case& c : cases) {
        QString p = QString::fromUtf8(c.rel);
        p.replace(QLatin1Char('@'), root);
        EXPECT_EQ(u.DirEx(p, c.attributes), QString::fromUtf8(c.found)) << c.rel;
    }
    // Names the file system cannot hold are simply not found.
    EXPECT_EQ(u.DirEx(root + QStringLiteral("/a") + QChar(0) + QStringLiteral("b"), 0), QString());
    EXPECT_EQ(u.DirEx(QString(5000, QLatin1Char('x')), 0), QString());
}
