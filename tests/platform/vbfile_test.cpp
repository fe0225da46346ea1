/*
 * Checks the Basic-style file layer in two halves. The first half drives BinaryFile, a byte buffer
 * with a position, against fixture files: each format is read, written again and compared byte by
 * byte, and failed calls must leave position and contents alone. The second half opens such
 * buffers under file numbers through the single FileTable, directly or through ScopedFile, and
 * checks what reaches the disk. There the order matters: a number is opened, used through File(n),
 * then closed to store the data or abandoned to drop it. As the table is shared by the whole
 * process, the test class clears it after each test.
 */
#include "platform/vbfile.h"

#include "platformtest_support.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <unistd.h>

using namespace vb;
using testsupport::errorOf;
using testsupport::readFile;
using testsupport::writeFile;

using platformtest::fixture;

namespace {

// The order is that of the records in binary_texts.bin, because the test reads them one after
// another. The null QString stands for the empty text: Qt compares null and empty strings as
// equal.
const QString kTexts[] = {QString(), QStringLiteral("髙①～"), QStringLiteral("ABC"), QStringLiteral("ｱｲｳ")};

// The values stored in binary_variants.bin, in the same order. A new type code needs an entry here
// and a record at the same place in the fixture, or every later read is out of step.
std::vector<Variant> expectedVariants()
{
    Variant empty;
    Variant null;
    null.type = vbNull;
    Variant currency;
    currency.type = vbCurrency;
    // Basic's Currency counts ten-thousandths in a whole number, so -15000 is -1.5.
    currency.integer = -15000;
    Variant date;
    date.type = vbDate;
    // A Basic date is a count of days, with the time of day as the fraction; .5 is noon.
    date.real = 45000.5;
    Variant byte;
    byte.type = vbByte;
    byte.integer = 200;
    return {empty,
            null,
            Variant::fromInt16(-32768),
            Variant::fromInt32(-9999999),
            Variant::fromSingle(-1E+38f),
            Variant::fromDouble(-1E+308),
            currency,
            date,
            Variant::fromText(QStringLiteral("測点")),
            Variant::fromBool(true),
            byte};
}

} // namespace

// ---------------------------------------------------------------------------
// BinaryFile

TEST(BinaryFile, EveryWidthIsLittleEndian)
{
    const QByteArray bytes = fixture("binary_widths.bin");
    BinaryFile in(bytes);
    EXPECT_EQ(in.readByte(), 0xAB);
    // A negative value shows both the sign and the byte order: -2 is stored as FE FF, which would
    // read as -257 with the bytes swapped.
    EXPECT_EQ(in.readInt16(), -2);
    EXPECT_EQ(in.readInt32(), 0x12345678);
    EXPECT_EQ(in.readInt64(), -0x0102030405060708LL);
    EXPECT_EQ(in.readSingle(), -1E+38f);
    EXPECT_EQ(in.readDouble(), -1E+308);
    EXPECT_EQ(in.readBool(), -1);
    EXPECT_EQ(in.readCurrency(), Currency::fromDouble(12345.6789));
    // Reaching the end exactly proves the widths taken together: 1 + 2 + 4 + 8 + 4 + 8 + 2 + 8 =
    // 37 bytes.
    EXPECT_TRUE(in.atEnd());

    // The same values in the same order must give the fixture's bytes again. Comparing hex texts
    // makes a failure show which byte differs.
    BinaryFile out;
    out.writeByte(0xAB);
    out.writeInt16(-2);
    out.writeInt32(0x12345678);
    out.writeInt64(-0x0102030405060708LL);
    out.writeSingle(-1E+38f);
    out.writeDouble(-1E+308);
    out.writeBool(-1);
    out.writeCurrency(Currency::fromDouble(12345.6789));
    EXPECT_EQ(out.bytes().toHex(' '), bytes.toHex(' '));
}

TEST(BinaryFile, TextFieldsAreCountAndCodePageBytes)
{
    const QByteArray bytes = fixture("binary_texts.bin");
    ASSERT_GE(bytes.size(), 4);
    // The length is passed because the bytes contain zeros, at which a plain C string would end.
    EXPECT_EQ(bytes.left(2), QByteArray("\x00\x00", 2)); // the empty text
    // The count is in bytes, not characters: three characters of two bytes each give 6, stored low
    // byte first.
    EXPECT_EQ(bytes.mid(2, 2), QByteArray("\x06\x00", 2)); // three double-byte characters
    BinaryFile in(bytes);
    BinaryFile out;
    for (const QString& t : kTexts) {
        EXPECT_EQ(in.readText(), t);
        out.writeText(t);
    }
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(out.bytes().toHex(' '), bytes.toHex(' '));
}

TEST(BinaryFile, VariantsOfEveryTypeCode)
{
    const QByteArray bytes = fixture("binary_variants.bin");
    BinaryFile in(bytes);
    BinaryFile out;
    for (const Variant& v : expectedVariants()) {
        SCOPED_TRACE(v.type);
        EXPECT_EQ(in.readVariant(), v);
        out.writeVariant(v);
    }
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(out.bytes().toHex(' '), bytes.toHex(' '));
}

TEST(BinaryFile, ShortReadsRaise62AndKeepThePosition)
{
    struct Case {
        const char* name;
        // Each tail is too short for its read, many by a single byte. In the text and variant rows
        // the count or type code can still be read, so the failure comes after part of the field
        // was consumed: "text body" announces 6 bytes and holds 3.
        QByteArray tail; // what follows the position
        std::function<void(BinaryFile&)> read;
    };
    const Case cases[] = {
        {"byte", {}, [](BinaryFile& f) { f.readByte(); }},
        {"int16", QByteArray(1, 'x'), [](BinaryFile& f) { f.readInt16(); }},
        {"int32", QByteArray(3, 'x'), [](BinaryFile& f) { f.readInt32(); }},
        {"int64", QByteArray(7, 'x'), [](BinaryFile& f) { f.readInt64(); }},
        {"single", QByteArray(3, 'x'), [](BinaryFile& f) { f.readSingle(); }},
        {"double", QByteArray(7, 'x'), [](BinaryFile& f) { f.readDouble(); }},
        {"bool", QByteArray(1, 'x'), [](BinaryFile& f) { f.readBool(); }},
        {"currency", QByteArray(7, 'x'), [](BinaryFile& f) { f.readCurrency(); }},
        {"bytes", QByteArray(4, 'x'), [](BinaryFile& f) { f.readBytes(5); }},
        {"text count", QByteArray(1, '\x03'), [](BinaryFile& f) { f.readText(); }},
        {"text body", QByteArray("\x06\x00\x91\xaa\x93", 5), [](BinaryFile& f) { f.readText(); }},
        {"variant type", QByteArray(1, '\x02'), [](BinaryFile& f) { f.readVariant(); }},
        {"variant long", QByteArray("\x03\x00\x01\x02", 4), [](BinaryFile& f) { f.readVariant(); }},
        {"variant double", QByteArray("\x05\x00\x01", 3), [](BinaryFile& f) { f.readVariant(); }},
        {"variant text", QByteArray("\x08\x00\x04\x00ab", 6), [](BinaryFile& f) { f.readVariant(); }},
        {"line at end", {}, [](BinaryFile& f) { f.readLine(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two leading bytes put the start at 2, so a read that fell back to 0 instead of its
        // own start would be noticed.
        BinaryFile f(QByteArray("PP") + c.tail);
        f.seek(2);
        EXPECT_EQ(errorOf([&] { c.read(f); }), ErrInputPastEnd);
        // A caller may catch the error and try another read from the same place, so even a read
        // that fails after its count or type code must put the position back.
        EXPECT_EQ(f.pos(), 2);
    }
}

TEST(BinaryFile, BadTextCountsRaise62)
{
    // A negative count and a count far beyond the data; neither may be taken as a size.
    const QByteArray cases[] = {QByteArray("\xff\xff" "abc", 5), QByteArray("\xff\x7f" "abcdefghij", 12),
                                QByteArray("\x00\x80", 2)};
    // As signed 16-bit counts, low byte first, these are -1, 32767 with only 10 bytes behind it,
    // and -32768.
    for (const QByteArray& b : cases) {
        SCOPED_TRACE(b.left(2).toHex().toStdString());
        BinaryFile f(b);
        EXPECT_EQ(errorOf([&] { f.readText(); }), ErrInputPastEnd);
        EXPECT_EQ(f.pos(), 0);
    }
}

TEST(BinaryFile, UnknownVariantTypeRaises13)
{
    // Two bytes follow the type code 9, so the refusal is about the type and not about a short
    // file.
    BinaryFile f(QByteArray("\x09\x00\x00\x00", 4));
    EXPECT_EQ(errorOf([&] { f.readVariant(); }), ErrTypeMismatch);
    EXPECT_EQ(f.pos(), 0);
    Variant v;
    v.type = 12;
    BinaryFile out;
    EXPECT_EQ(errorOf([&] { out.writeVariant(v); }), ErrTypeMismatch);
    // The type must be checked before its code is written, otherwise a stray two-byte code would
    // stay in the output.
    EXPECT_EQ(out.size(), 0);
}

TEST(BinaryFile, TextsOverTheCountLimitRaise6BeforeWriting)
{
    // The limit counts encoded bytes, not characters: the first text has one byte per character
    // and just fits, the second has far fewer characters but two bytes for each.
    const QString longest(kMaxTextBytes, QLatin1Char('a'));
    const QString tooLong = QString(kMaxTextBytes / 2, QChar(u'測')) + QStringLiteral("測"); // 32768 bytes
    BinaryFile f(QByteArray("0123", 4));
    f.seek(2);
    EXPECT_EQ(errorOf([&] { f.writeText(tooLong); }), ErrOverflow);
    EXPECT_EQ(errorOf([&] { f.writeVariant(Variant::fromText(tooLong)); }), ErrOverflow);
    // The size is checked before the count is written. A refused text leaves no half-written
    // field, and the file does not count as modified.
    EXPECT_EQ(f.pos(), 2);
    EXPECT_EQ(f.bytes(), QByteArray("0123", 4));
    EXPECT_FALSE(f.modified());

    f.writeText(longest);
    // The 2 bytes before the position stay, then come the 2-byte count and the text, which
    // overwrite the old "23" and extend the file.
    EXPECT_EQ(f.size(), 2 + 2 + kMaxTextBytes);
    f.seek(2);
    EXPECT_EQ(f.readText(), longest);
}

TEST(BinaryFile, RequireAvailable)
{
    // From position 2, 12 of the 14 bytes remain: 3 items of 4 bytes fit exactly, 4 items need 16
    // and fail. For the huge count the product would wrap to -8 in 64 bits, which a plain
    // comparison with 12 would let through.
    BinaryFile f(QByteArray(14, '\0'));
    f.seek(2);
    // errorOf gives 0 when the call raises nothing.
    EXPECT_EQ(errorOf([&] { f.requireAvailable(3, 4); }), 0);
    EXPECT_EQ(errorOf([&] { f.requireAvailable(0, 8); }), 0);
    EXPECT_EQ(errorOf([&] { f.requireAvailable(13, 1); }), ErrInputPastEnd);
    EXPECT_EQ(errorOf([&] { f.requireAvailable(4, 4); }), ErrInputPastEnd);
    EXPECT_EQ(errorOf([&] { f.requireAvailable(-1, 4); }), ErrInputPastEnd);
    // A count whose byte total overflows 64 bits is still refused.
    EXPECT_EQ(errorOf([&] { f.requireAvailable(std::numeric_limits<qint64>::max() / 2, 8); }), ErrInputPastEnd);
    EXPECT_EQ(f.pos(), 2);
}

TEST(BinaryFile, WritesOverwriteOrExtend)
{
    BinaryFile f(QByteArray("abcdef"));
    f.seek(4);
    // The first two bytes replace "ef" and the other two extend the file from 6 to 8 bytes.
    f.writeInt32(0x34333231); // "1234"
    EXPECT_EQ(f.bytes(), QByteArray("abcd1234"));
    // A seek beyond the end is allowed. The write that follows fills bytes 8 and 9 with zeros, so
    // the file grows to 11 bytes.
    f.seek(10);
    f.writeByte('z');
    EXPECT_EQ(f.bytes(), QByteArray("abcd1234\0\0z", 11));
    EXPECT_EQ(errorOf([&] { f.seek(-1); }), ErrBadRecordNumber);
}

TEST(BinaryFile, LineInputTakesEveryLineEnd)
{
    BinaryFile f(fixture("lines.txt"));
    const QString expected[] = {QStringLiteral("one"), QStringLiteral("二"), QString(), QStringLiteral("three"),
                                QStringLiteral("four")};
    for (const QString& line : expected)
        EXPECT_EQ(f.readLine(), line);
    // One read past the last line is an error, not an empty line, so a loop over the lines must
    // ask atEnd() first.
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(errorOf([&] { f.readLine(); }), ErrInputPastEnd);
}

TEST(BinaryFile, SequentialLinesMatchTheTextFile)
{
    const QByteArray bytes = fixture("sequential.txt");
    BinaryFile out;
    out.writeQuotedLine(QStringLiteral("自動保存のためのIniファイル"));
    out.writeLine(QString());
    out.writeLine(QString::number(10));
    out.writeLine(QStringLiteral("[Webページ参照]"));
    EXPECT_EQ(out.bytes().toHex(' '), bytes.toHex(' '));

    BinaryFile in(bytes);
    // readLine gives the line as it stands: the quotes that writeQuotedLine added are part of the
    // text and are not stripped.
    EXPECT_EQ(in.readLine(), QStringLiteral("\"自動保存のためのIniファイル\""));
    EXPECT_EQ(in.readLine(), QString());
    EXPECT_EQ(in.readLine(), QStringLiteral("10"));
    EXPECT_EQ(in.readLine(), QStringLiteral("[Webページ参照]"));
    EXPECT_TRUE(in.atEnd());
}

// ---------------------------------------------------------------------------
// FileTable

namespace {

// Gives each test an empty temporary folder and leaves the shared file table with no open numbers.
class Files : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp_.isValid()); }
    void TearDown() override
    {
        // A test that failed halfway may leave numbers open, which would shift FreeFile for the
        // next test. They are abandoned, not closed, so that nothing is written during the
        // clean-up; for a number that is not open this must do nothing.
        for (int16_t n = 1; n <= 511; ++n)
            FileTable::instance().abandon(n);
    }
    QString path(const QString& name) const { return tmp_.path() + QLatin1Char('/') + name; }
    FileTable& table() { return FileTable::instance(); }

    QTemporaryDir tmp_;
};

} // namespace

TEST_F(Files, OpenErrors)
{
    const QString existing = path(QStringLiteral("a.bin"));
    writeFile(existing, "abc");
    struct Case {
        const char* name;
        int16_t fnum;
        QString path;
        OpenMode mode;
        int error;
    };
    // Valid numbers run from 1 to 511, so 0 and 512 are the nearest bad ones. A missing file is an
    // error only for Input; for Output and Binary the missing folder is the error.
    const Case cases[] = {
        {"missing input", 1, path(QStringLiteral("none.bin")), OpenMode::Input, ErrFileNotFound},
        {"number 0", 0, existing, OpenMode::Input, ErrBadFileNumber},
        {"number 512", 512, existing, OpenMode::Input, ErrBadFileNumber},
        {"empty path", 1, QStringLiteral("  "), OpenMode::Binary, ErrPathFileAccess},
        {"output, missing folder", 1, path(QStringLiteral("no/such/a.bin")), OpenMode::Output, ErrPathNotFound},
        {"binary, missing folder", 1, path(QStringLiteral("no/such/a.bin")), OpenMode::Binary, ErrPathNotFound},
        {"output onto a folder", 1, tmp_.path(), OpenMode::Output, ErrPathFileAccess},
        {"binary onto a folder", 1, tmp_.path(), OpenMode::Binary, ErrPathFileAccess},
        {"input of a folder", 1, tmp_.path(), OpenMode::Input, ErrPathFileAccess},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf([&] { table().open(c.fnum, c.path, c.mode); }), c.error);
        // A failed open must not keep the number, and isOpen must answer false even for the
        // numbers out of range.
        EXPECT_FALSE(table().isOpen(c.fnum));
    }
    // Opening for writing does not create missing folders.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("no"))));
}

TEST_F(Files, NumbersInUse)
{
    const QString p = path(QStringLiteral("a.bin"));
    writeFile(p, "abc");
    const int16_t n = FreeFile();
    table().open(n, p, OpenMode::Input);
    EXPECT_TRUE(table().isOpen(n));
    EXPECT_EQ(table().path(n), p);
    EXPECT_NE(FreeFile(), n);
    // The number is what is in use, not the path: any second open on it fails, in memory too, and
    // the first file stays open.
    EXPECT_EQ(errorOf([&] { table().open(n, p, OpenMode::Binary); }), ErrFileAlreadyOpen);
    EXPECT_EQ(errorOf([&] { table().openMemory(n); }), ErrFileAlreadyOpen);
    Close(n);
    EXPECT_FALSE(table().isOpen(n));
    EXPECT_EQ(FreeFile(), n);
    EXPECT_EQ(errorOf([&] { File(n); }), ErrBadFileNumber);
    EXPECT_EQ(errorOf([&] { Close(n); }), 0); // closing a closed number does nothing
}

TEST_F(Files, FreeFileIsTheLowestFreeNumber)
{
    const int16_t a = FreeFile();
    table().openMemory(a);
    const int16_t b = FreeFile();
    table().openMemory(b);
    // This holds only while a + 1 is free as well, which the clean-up after each test ensures.
    EXPECT_EQ(b, a + 1);
    Close(a);
    EXPECT_EQ(FreeFile(), a);
    Close(b);
}

TEST_F(Files, OutputReplacesTheFileOnlyAtClose)
{
    const QString p = path(QStringLiteral("design.anc"));
    writeFile(p, "old contents");

    // Abandoned halfway (a failed save): the old file stays as it was.
    {
        ScopedFile f(p, OpenMode::Output);
        // Output starts empty although the old file is still on the disk; its contents are not
        // loaded.
        EXPECT_EQ(f.file().size(), 0);
        f.file().writeText(QStringLiteral("new"));
        EXPECT_EQ(readFile(p), QByteArray("old contents"));
        // f goes out of scope without close(), as on an exception
    }
    EXPECT_EQ(readFile(p), QByteArray("old contents"));

    const int16_t n = FreeFile();
    table().open(n, p, OpenMode::Output);
    File(n).writeBytes("new");
    table().abandon(n);
    EXPECT_EQ(readFile(p), QByteArray("old contents"));

    // An abandoned number is free at once and can be opened again.
    table().open(n, p, OpenMode::Output);
    File(n).writeBytes("new");
    EXPECT_EQ(readFile(p), QByteArray("old contents"));
    Close(n);
    EXPECT_EQ(readFile(p), QByteArray("new"));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(tmp_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("design.anc")});
}

TEST_F(Files, OutputOfNothingLeavesAnEmptyFile)
{
    const QString p = path(QStringLiteral("empty.txt"));
    ScopedFile f(p, OpenMode::Output);
    // close() has to create the file even though nothing was written and the buffer was never
    // modified.
    f.close();
    EXPECT_TRUE(QFileInfo::exists(p));
    EXPECT_EQ(readFile(p), QByteArray());
}

TEST_F(Files, BinaryReadModifyWrite)
{
    const QString p = path(QStringLiteral("data.bin"));
    writeFile(p, QByteArray("\x01\x00\x02\x00\x03\x00", 6));
    {
        ScopedFile f(p, OpenMode::Binary);
        EXPECT_EQ(f.file().readInt16(), 1);
        f.file().seek(2);
        f.file().writeInt16(-2);
        // Position 6 is the end of the three 16-bit values, so this write appends a fourth, while
        // the one at 2 replaced the second.
        f.file().seek(6);
        f.file().writeInt16(4);
        f.close();
    }
    EXPECT_EQ(readFile(p), QByteArray("\x01\x00\xfe\xff\x03\x00\x04\x00", 8));

    // A binary file that was only read is not written back.
    {
        ScopedFile f(p, OpenMode::Binary);
        f.file().readInt32();
        // The file is changed behind the open buffer; a close that wrote the old bytes back would
        // undo this change.
        writeFile(p, "changed meanwhile");
        f.close();
    }
    EXPECT_EQ(readFile(p), QByteArray("changed meanwhile"));

    // A missing binary file is created, empty.
    const QString fresh = path(QStringLiteral("fresh.bin"));
    ScopedFile f(fresh, OpenMode::Binary);
    EXPECT_EQ(f.file().size(), 0);
    f.close();
    EXPECT_TRUE(QFileInfo::exists(fresh));
}

TEST_F(Files, InputIsNeverWritten)
{
    const QString p = path(QStringLiteral("in.bin"));
    writeFile(p, "abcd");
    ScopedFile f(p, OpenMode::Input);
    EXPECT_EQ(f.file().readBytes(4), QByteArray("abcd"));
    f.file().seek(0);
    // The write is accepted but changes only the buffer, which close() drops for a file opened for
    // Input.
    f.file().writeBytes("zz");
    f.close();
    EXPECT_EQ(readFile(p), QByteArray("abcd"));
}

TEST_F(Files, MemoryFilesWriteNothing)
{
    ScopedFile f(QByteArray("\x05\x00", 2));
    EXPECT_EQ(f.file().readInt16(), 5);
    f.file().writeInt16(7);
    // A file in memory has a number like the others but no path, so close() has nowhere to write.
    EXPECT_TRUE(table().path(f.number()).isEmpty());
    f.close();
    EXPECT_TRUE(QDir(tmp_.path()).isEmpty());
}

TEST_F(Files, ReadOnlyFolderRaises75AtOpen)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    const QString folder = path(QStringLiteral("ro"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Without the write right no file can be created in the folder. The error has to come at the
    // open, before the caller has produced data that could not be stored.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(errorOf([&] { table().open(1, folder + QStringLiteral("/a.bin"), OpenMode::Output); }),
              ErrPathFileAccess);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A file too large to be held while it is open is refused at the open, before it is read, with
// a message that names it.
TEST_F(Files, AFileLargerThanTheLimitIsRefusedAtTheOpen)
{
    const QString huge = path(QStringLiteral("huge.bin"));
    // 2 << 30 is 2147483648 bytes. The file is sparse, so it takes hardly any space on the disk.
    testsupport::writeSparseFile(huge, "TELVOR", qint64(2) << 30);
    const QString atLimit = path(QStringLiteral("limit.bin"));
    testsupport::writeSparseFile(atLimit, "TELVOR", kMaxOpenFileBytes);
    for (const OpenMode mode : {OpenMode::Input, OpenMode::Binary}) {
        try {
            table().open(1, huge, mode);
            ADD_FAILURE() << "opened";
        } catch (const VbError& e) {
            EXPECT_EQ(e.number(), ErrPathFileAccess);
            EXPECT_TRUE(e.description().contains(huge)) << e.description().toStdString();
        }
        EXPECT_FALSE(table().isOpen(1));
    }
    // The limit itself is still allowed. The whole file is then held in memory, so this test needs
    // that much of it.
    table().open(2, atLimit, OpenMode::Input);
    EXPECT_EQ(table().file(2).bytes().size(), kMaxOpenFileBytes);
    table().close(2);
}
