// The zip package of the Office files: archives written by Python's zipfile read part by
// part (names exact and without regard to case, folders left out, the limit, damaged
// archives), and archives we write read back by Python's zipfile.
#include "platform/zippackage.h"

#include "testsupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using zippackage::Reader;

namespace {

QByteArray zipFixture(const char* name)
{
    return testsupport::readFile(QStringLiteral(TELVOR_FIXTURE_DIR "/zippackage/") + QLatin1String(name));
}

} // namespace

TEST(ZipPackage, PartsAreFoundByNameExactlyOrWithoutRegardToCase)
{
    Reader zip;
    ASSERT_TRUE(zip.open(zipFixture("parts.zip")));
    const struct Case {
        const char* name;
        Reader::Read read;
        QByteArray bytes;
    } cases[] = {
        {"word/document.xml", Reader::Read::Ok, QStringLiteral("<w:document>本文</w:document>").toUtf8()},
        {"[Content_Types].xml", Reader::Read::Ok, "<Types/>"},
        {"word/styles.xml", Reader::Read::Ok, "<w:styles/>"}, // stored as Word/Styles.XML
        {"word/settings.xml", Reader::Read::Missing, "unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray out = "unchanged";
        EXPECT_EQ(zip.part(c.name, 1 << 20, &out), c.read);
        EXPECT_EQ(out, c.bytes);
    }
}

TEST(ZipPackage, EntriesListTheFilesInTheirOrderWithoutFolders)
{
    Reader zip;
    ASSERT_TRUE(zip.open(zipFixture("parts.zip")));
    QStringList names;
    for (const Reader::Entry& e : zip.entries())
        names << e.name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("[Content_Types].xml"), QStringLiteral("word/document.xml"),
                                  QStringLiteral("Word/Styles.XML"), QStringLiteral("xl/media/image1.png")}));
    const Reader::Entry image = zip.entries().back();
    QByteArray bytes;
    ASSERT_EQ(zip.partAt(image.index, 1024, &bytes), Reader::Read::Ok);
    ASSERT_EQ(bytes.size(), 1024);
    EXPECT_EQ(static_cast<uint8_t>(bytes[255]), 255);
}

TEST(ZipPackage, APartOverTheLimitOrDamagedIsRefusedAndLeavesTheOutputAlone)
{
    const struct Case {
        const char* file;
        const char* part;
        qint64 limit;
        Reader::Read read; // Ok here stands for "anything but Ok"
    } cases[] = {
        {"parts.zip", "xl/media/image1.png", 1023, Reader::Read::TooLarge},
        {"bad_crc.zip", "word/document.xml", 1 << 20, Reader::Read::Damaged},
        // The directory says 100 bytes where 5000 are stored: never taken as a good part.
        {"lying_size.zip", "big.bin", 1000, Reader::Read::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Reader zip;
        ASSERT_TRUE(zip.open(zipFixture(c.file)));
        QByteArray out = "unchanged";
        const Reader::Read r = zip.part(c.part, c.limit, &out);
        if (c.read == Reader::Read::Ok) {
            EXPECT_NE(r, Reader::Read::Ok);
        } else {
            EXPECT_EQ(r, c.read);
        }
        EXPECT_EQ(out, QByteArray("unchanged"));
    }
}

TEST(ZipPackage, BytesThatAreNoArchiveDoNotOpen)
{
    for (const QByteArray& bytes : {zipFixture("not_a_zip.bin"), QByteArray("<w:document/>")}) {
        Reader zip;
        EXPECT_FALSE(zip.open(bytes));
        QByteArray out;
        EXPECT_EQ(zip.part("word/document.xml", 100, &out), Reader::Read::Missing);
        EXPECT_TRUE(zip.entries().empty());
    }
}

// Python's zipfile reads what we write: the parts in the order given, deflated, a later part
// of the same name in place of the earlier one, names in UTF-8, every checksum right.
TEST(ZipPackage, WrittenArchivesReadBackInPython)
{
    QByteArray big(200000, 'a');
    for (int i = 0; i < big.size(); i += 7)
        big[i] = static_cast<char>(i % 251);
    const std::vector<std::pair<QString, QByteArray>> parts{
        {QStringLiteral("[Content_Types].xml"), "<Types/>"},
        {QStringLiteral("word/document.xml"), "first"},
        {QStringLiteral("word/media/図1.png"), big},
        {QStringLiteral("empty.xml"), QByteArray()},
        {QStringLiteral("word/document.xml"), "second"},
    };
    QByteArray bytes;
    ASSERT_TRUE(zippackage::write(parts, &bytes));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.zip"));
    testsupport::writeFile(path, bytes);
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, zipfile, hashlib\n"
                            "z = zipfile.ZipFile(sys.argv[1])\n"
                            "assert z.testzip() is None\n"
                            "for i in z.infolist():\n"
                            "    d = z.read(i)\n"
                            "    print(i.filename, i.compress_type, len(d), hashlib.md5(d).hexdigest()[:8])\n"),
             path});
    ASSERT_TRUE(p.waitForFinished(-1));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString md5big = QString::fromLatin1(QCryptographicHash::hash(big, QCryptographicHash::Md5).toHex().left(8));
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()),
              QStringLiteral("[Content_Types].xml 8 8 %1\n"
                             "word/document.xml 8 6 %2\n"
                             "word/media/図1.png 8 200000 %3\n"
                             "empty.xml 8 0 %4\n")
                  .arg(QString::fromLatin1(QCryptographicHash::hash("<Types/>", QCryptographicHash::Md5).toHex().left(8)),
                       QString::fromLatin1(QCryptographicHash::hash("second", QCryptographicHash::Md5).toHex().left(8)),
                       md5big,
                       QString::fromLatin1(QCryptographicHash::hash("", QCryptographicHash::Md5).toHex().left(8))));
    EXPECT_LT(bytes.size(), 100000); // deflated
}

// A template or picture file is read at its own size: at the limit whole, one byte above it
// refused without reading, a missing file told apart; a refused read leaves nothing.
TEST(ZipPackage, FilesAreReadWholeUpToTheLimit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto file = [&](const char* name, qsizetype size) {
        const QString path = dir.filePath(QLatin1String(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'z'));
        return path;
    };
    const struct Case {
        QString path;
        qint64 limit;
        Reader::Read read;
        qsizetype size;
    } cases[] = {
        {file("empty.bin", 0), 10, Reader::Read::Ok, 0},
        {file("at.bin", 1000), 1000, Reader::Read::Ok, 1000},
        {file("above.bin", 1001), 1000, Reader::Read::TooLarge, 0},
        {dir.filePath(QStringLiteral("missing.bin")), 1000, Reader::Read::Missing, 0},
    };
    for (const Case& c : cases) {
        QByteArray out("left over");
        EXPECT_EQ(zippackage::readFile(c.path, c.limit, &out), c.read) << c.path.toStdString();
        EXPECT_EQ(out.size(), c.size) << c.path.toStdString();
    }
}

// A part written in pieces reads back as the pieces one after the other, and compresses as
// the same bytes in one buffer do: empty pieces, no pieces and a piece boundary inside the
// deflate window change nothing.
TEST(ZipPackage, PartsInPiecesAreWrittenAsTheirBytesInOne)
{
    QByteArray text;
    for (int i = 0; text.size() < 300000; ++i)
        text += QByteArray("<w:tc><w:t>") + QByteArray::number(i * 7919 % 10007) + "</w:t></w:tc>";
    const struct Case {
        const char* what;
        std::vector<QByteArray> pieces;
        QByteArray whole;
    } cases[] = {
        {"three pieces", {text.left(100000), text.mid(100000, 150001), text.mid(250001)}, text},
        {"empty pieces between", {QByteArray(), text.left(7), QByteArray(), text.mid(7)}, text},
        {"no pieces", {}, QByteArray()},
        {"only empty pieces", {QByteArray(), QByteArray()}, QByteArray()},
    };
    for (const Case& c : cases) {
        QByteArray pieced;
        QByteArray whole;
        ASSERT_TRUE(zippackage::write(std::vector<zippackage::PiecedPart>{{QStringLiteral("word/document.xml"), c.pieces}},
                                      &pieced))
            << c.what;
        ASSERT_TRUE(zippackage::write({{QStringLiteral("word/document.xml"), c.whole}}, &whole)) << c.what;
        Reader zip;
        ASSERT_TRUE(zip.open(pieced)) << c.what;
        QByteArray read("left over");
        EXPECT_EQ(zip.part("word/document.xml", 1 << 20, &read), Reader::Read::Ok) << c.what;
        EXPECT_EQ(read, c.whole) << c.what;
        EXPECT_EQ(pieced.size(), whole.size()) << c.what; // the same deflated stream
    }
}
