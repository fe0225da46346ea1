// The bounded read of a whole file: a file above the limit of its kind is refused by its size,
// before a byte of it is read, whatever its size; one at the limit is read whole. What is no
// regular file (a FIFO, a device) is refused unopened, with a message naming it.
#include "platform/boundedfile.h"
#include "bridge/stability.h"
#include "platform/cadfile.h"
#include "platform/cadsink.h"
#include "platform/drawsurface.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "platform/savefile.h"
#include "platform/vberror.h"
#include "platform/vbfile.h"
#include "platform/zippackage.h"
#include "reports/reportform.h"

#include "fifoguard.h"
#include "testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using testsupport::u8;

TEST(BoundedFile, ReadsAFileUpToItsLimitAndRefusesEveryLargerOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray body("0123456789");
    const QString small = dir.filePath(QStringLiteral("small.bin"));
    testsupport::writeFile(small, body);
    const QString empty = dir.filePath(QStringLiteral("empty.bin"));
    testsupport::writeFile(empty, QByteArray());
    // Two gigabytes that start like something worth reading (a hole after the first bytes).
    const QString huge = dir.filePath(QStringLiteral("huge.bin"));
    testsupport::writeSparseFile(huge, body, qint64(2) << 30);
    const testsupport::FifoGuard fifo(dir.filePath(QStringLiteral("pipe.bin")));
    ASSERT_TRUE(fifo.made());
    const QString linkToSmall = dir.filePath(QStringLiteral("link.bin"));
    ASSERT_TRUE(QFile::link(small, linkToSmall));
    const QString linkToFifo = dir.filePath(QStringLiteral("linkpipe.bin"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("pipe.bin")), linkToFifo));
    struct Case {
        const char* name;
        QString path;
        qint64 limit;
        boundedfile::Read expected;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"under the limit", small, 11, boundedfile::Read::Ok, body},
        {"at the limit", small, 10, boundedfile::Read::Ok, body},
        {"one byte over", small, 9, boundedfile::Read::TooLarge, {}},
        {"an empty file", empty, 0, boundedfile::Read::Ok, {}},
        {"two gigabytes", huge, 64 * 1024 * 1024, boundedfile::Read::TooLarge, {}},
        {"a device without an end", QStringLiteral("/dev/zero"), 1024, boundedfile::Read::NotAFile, {}},
        {"a FIFO without a writer", dir.filePath(QStringLiteral("pipe.bin")), 1024, boundedfile::Read::NotAFile, {}},
        {"a link to a FIFO", linkToFifo, 1024, boundedfile::Read::NotAFile, {}},
        {"a link to a file", linkToSmall, 10, boundedfile::Read::Ok, body},
        {"a folder", dir.path(), 1024, boundedfile::Read::Missing, {}},
        {"no file", dir.filePath(QStringLiteral("none.bin")), 1024, boundedfile::Read::Missing, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray out("left from before");
        EXPECT_EQ(boundedfile::read(c.path, c.limit, &out), c.expected);
        EXPECT_EQ(out, c.bytes);
    }
    EXPECT_FALSE(fifo.rescued()); // refused at once, never opened
}

// The head of a file, for a reader that tells another kind by its first bytes: opened as the
// whole read opens it.
TEST(BoundedFile, TheHeadOfAFileIsReadOnlyFromARegularFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString small = dir.filePath(QStringLiteral("small.bin"));
    testsupport::writeFile(small, QByteArray("0123456789"));
    const QString huge = dir.filePath(QStringLiteral("huge.bin"));
    testsupport::writeSparseFile(huge, QByteArray("HEAD"), qint64(2) << 30);
    const testsupport::FifoGuard fifo(dir.filePath(QStringLiteral("pipe.bin")));
    ASSERT_TRUE(fifo.made());
    struct Case {
        const char* name;
        QString path;
        boundedfile::Read expected;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"the first bytes", small, boundedfile::Read::Ok, "0123"},
        {"of a huge file", huge, boundedfile::Read::Ok, "HEAD"},
        {"a FIFO", dir.filePath(QStringLiteral("pipe.bin")), boundedfile::Read::NotAFile, {}},
        {"no file", dir.filePath(QStringLiteral("none.bin")), boundedfile::Read::Missing, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray out("left from before");
        EXPECT_EQ(boundedfile::readHead(c.path, 4, &out), c.expected);
        EXPECT_EQ(out, c.bytes);
    }
    QByteArray out;
    EXPECT_EQ(boundedfile::readHead(small, 64, &out), boundedfile::Read::Ok);
    EXPECT_EQ(out, QByteArray("0123456789"));
    EXPECT_FALSE(fifo.rescued());
}

// A file compared with the bytes kept of it: the same bytes, and every way of other ones (a
// byte changed on either side of a block's edge, at the head or at the end, one byte more or
// less); what is no regular file is refused unopened.
TEST(BoundedFile, AFileIsComparedWithBytesBlockByBlock)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray kept(200 * 1024 + 17, Qt::Uninitialized);
    for (qsizetype i = 0; i < kept.size(); ++i)
        kept[i] = static_cast<char>((i * 131 + i / 251) & 0xff);
    const QString path = dir.filePath(QStringLiteral("p.tw16"));
    auto changedAt = [&kept](qsizetype at) {
        QByteArray b = kept;
        b[at] = static_cast<char>(b.at(at) ^ 0x01);
        return b;
    };
    const testsupport::FifoGuard fifo(dir.filePath(QStringLiteral("pipe.bin")));
    ASSERT_TRUE(fifo.made());
    const QString huge = dir.filePath(QStringLiteral("huge.bin"));
    testsupport::writeSparseFile(huge, kept.left(16), qint64(2) << 30);
    struct Case {
        const char* name;
        QByteArray onDisk;
        QByteArray expected;
        boundedfile::Match match;
    };
    const Case cases[] = {
        {"the same bytes", kept, kept, boundedfile::Match::Same},
        {"the first byte changed", changedAt(0), kept, boundedfile::Match::Differs},
        {"the last byte of a block changed", changedAt(65535), kept, boundedfile::Match::Differs},
        {"the first byte of the next block changed", changedAt(65536), kept, boundedfile::Match::Differs},
        {"the last byte changed", changedAt(kept.size() - 1), kept, boundedfile::Match::Differs},
        {"one byte shorter", kept.chopped(1), kept, boundedfile::Match::Differs},
        {"one byte longer", kept + 'x', kept, boundedfile::Match::Differs},
        {"a whole number of blocks", kept.left(131072), kept.left(131072), boundedfile::Match::Same},
        {"both empty", QByteArray(), QByteArray(), boundedfile::Match::Same},
        {"an empty file", QByteArray(), kept, boundedfile::Match::Differs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeFile(path, c.onDisk);
        EXPECT_EQ(boundedfile::compare(path, c.expected), c.match);
    }
    const QString link = dir.filePath(QStringLiteral("link.tw16"));
    ASSERT_TRUE(QFile::link(path, link));
    testsupport::writeFile(path, kept);
    EXPECT_EQ(boundedfile::compare(link, kept), boundedfile::Match::Same);
    EXPECT_EQ(boundedfile::compare(huge, kept), boundedfile::Match::Differs);
    EXPECT_EQ(boundedfile::compare(dir.filePath(QStringLiteral("pipe.bin")), kept), boundedfile::Match::NotAFile);
    EXPECT_EQ(boundedfile::compare(QStringLiteral("/dev/zero"), kept), boundedfile::Match::NotAFile);
    EXPECT_EQ(boundedfile::compare(dir.path(), kept), boundedfile::Match::Missing);
    EXPECT_EQ(boundedfile::compare(dir.filePath(QStringLiteral("none")), kept), boundedfile::Match::Missing);
    EXPECT_FALSE(fifo.rescued());
}

// The digest of a file read in blocks: the SHA-256 of its bytes (the published values of "abc"
// and of nothing, and across blocks the digest of the same bytes held whole) with its size; a
// file over the limit is refused by its size, a FIFO unopened, a folder and a missing name as
// missing.
TEST(BoundedFile, AFileIsDigestedBlockByBlockWithinItsLimit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("d.sqlite"));
    QByteArray large(600 * 1024 + 3, Qt::Uninitialized);
    for (qsizetype i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>((i * 197 + i / 509) & 0xff);
    const struct {
        const char* name;
        QByteArray bytes;
        QByteArray sha256; // hex
    } cases[] = {
        {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"nothing", QByteArray(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"three blocks and a piece", large, QCryptographicHash::hash(large, QCryptographicHash::Sha256).toHex()},
        {"two whole blocks", large.left(512 * 1024),
         QCryptographicHash::hash(large.left(512 * 1024), QCryptographicHash::Sha256).toHex()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeFile(path, c.bytes);
        QByteArray sha;
        qint64 size = -1;
        ASSERT_EQ(boundedfile::digest(path, c.bytes.size(), &sha, &size), boundedfile::Read::Ok);
        EXPECT_EQ(sha.toHex(), c.sha256);
        EXPECT_EQ(size, c.bytes.size());
        if (!c.bytes.isEmpty()) {
            EXPECT_EQ(boundedfile::digest(path, c.bytes.size() - 1, &sha, &size), boundedfile::Read::TooLarge);
            EXPECT_TRUE(sha.isEmpty());
        }
    }
    const QString huge = dir.filePath(QStringLiteral("huge.sqlite"));
    testsupport::writeSparseFile(huge, QByteArray("SQLite format 3"), qint64(2) << 30);
    const testsupport::FifoGuard fifo(dir.filePath(QStringLiteral("pipe.sqlite")));
    ASSERT_TRUE(fifo.made());
    QByteArray sha;
    qint64 size = 0;
    EXPECT_EQ(boundedfile::digest(huge, savefile::kMaxCopyBytes, &sha, &size), boundedfile::Read::TooLarge);
    EXPECT_EQ(boundedfile::digest(dir.filePath(QStringLiteral("pipe.sqlite")), savefile::kMaxCopyBytes, &sha, &size),
              boundedfile::Read::NotAFile);
    EXPECT_EQ(boundedfile::digest(dir.path(), savefile::kMaxCopyBytes, &sha, &size), boundedfile::Read::Missing);
    EXPECT_EQ(boundedfile::digest(dir.filePath(QStringLiteral("none")), savefile::kMaxCopyBytes, &sha, &size),
              boundedfile::Read::Missing);
    EXPECT_FALSE(fifo.rescued());
}

// What stands under a name, asked without opening it: for a file a library opens itself (a
// database), which is refused before it is handed over when it is no regular file.
TEST(BoundedFile, WhatStandsUnderANameIsToldWithoutOpeningIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("file.sqlite"));
    testsupport::writeFile(file, QByteArray("bytes"));
    const QString link = dir.filePath(QStringLiteral("link.sqlite"));
    ASSERT_TRUE(QFile::link(file, link));
    const QString folder = dir.filePath(QStringLiteral("folder.sqlite"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const testsupport::FifoGuard fifo(dir.filePath(QStringLiteral("pipe.sqlite")));
    ASSERT_TRUE(fifo.made());
    EXPECT_EQ(boundedfile::entryAt(file), boundedfile::Entry::File);
    EXPECT_EQ(boundedfile::entryAt(link), boundedfile::Entry::File);
    EXPECT_EQ(boundedfile::entryAt(folder), boundedfile::Entry::Folder);
    EXPECT_EQ(boundedfile::entryAt(dir.filePath(QStringLiteral("pipe.sqlite"))), boundedfile::Entry::Other);
    EXPECT_EQ(boundedfile::entryAt(QStringLiteral("/dev/null")), boundedfile::Entry::Other);
    EXPECT_EQ(boundedfile::entryAt(dir.filePath(QStringLiteral("none.sqlite"))), boundedfile::Entry::Missing);
    EXPECT_EQ(boundedfile::entryAt(QString()), boundedfile::Entry::Missing);
    EXPECT_EQ(boundedfile::folderMessage(folder), u8("ファイル「%1」はフォルダーです。").arg(QDir::toNativeSeparators(folder)));
    EXPECT_FALSE(fifo.rescued());
}

// A FIFO named where a file of the readers is expected (an INI file, a file opened by number,
// a CAD document, a drawing, a stability document of the bridge library, a report form, the
// source of a copy) is refused unopened, and the message names it and says what it is.
TEST(BoundedFile, EveryReaderRefusesAFifoAtOnceNamingIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("pipe.dat"));
    testsupport::FifoGuard fifo(path);
    ASSERT_TRUE(fifo.made());
    const QString expected = boundedfile::notAFileMessage(path);
    struct Case {
        const char* reader;
        std::function<QString()> run; // the message the reader gave
    };
    const Case cases[] = {
        {"INI file",
         [&] {
             msg::ScriptedMessages messages;
             ini::IniFile file(path);
             EXPECT_FALSE(file.exists());
             return messages.calls().empty() ? QString() : messages.calls()[0].text;
         }},
        {"file opened by number",
         [&] {
             try {
                 vb::ScopedFile file(path, vb::OpenMode::Binary);
             } catch (const vb::VbError& e) {
                 return e.description();
             }
             return QString();
         }},
        {"CAD document",
         [&] {
             cad::CadDocument doc;
             EXPECT_EQ(doc.OpenFile(path), 0);
             return doc.LastFileError();
         }},
        {"drawing",
         [&] {
             draw::DrawSurface surface;
             QString reason;
             EXPECT_FALSE(surface.LoadDrawing(path, &reason));
             return reason;
         }},
        {"stability document (データ互換 → VorarIDO)",
         [&] {
             trelstab::setDocumentPathChooser([&] { return path; });
             msg::ScriptedMessages messages;
             EXPECT_EQ(TrelIn_OpenSelect(nullptr), 0);
             trelstab::setDocumentPathChooser(nullptr);
             if (messages.calls().size() != 1u)
                 return QString();
             const QString text = messages.calls()[0].text;
             // The library's own first line, then the file and the reason.
             EXPECT_TRUE(text.startsWith(testsupport::u8("VorarIDOファイルの読み込みに失敗しました。\n"))) << text.toStdString();
             return text.section(QLatin1Char('\n'), 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reader);
        fifo.rearm();
        EXPECT_TRUE(c.run().startsWith(expected));
        EXPECT_FALSE(fifo.rescued());
    }
    // The report form names the file on a line of its own, below what it is.
    fifo.rearm();
    const reports::FormReadResult form = reports::ReadReportForm(path);
    EXPECT_EQ(form.error, reports::BadFormMessage(path, boundedfile::notAFileReason()));
    EXPECT_TRUE(form.error.contains(QDir::toNativeSeparators(path)));
    EXPECT_FALSE(fifo.rescued());
    fifo.rearm();
    QByteArray bytes;
    EXPECT_EQ(zippackage::readFile(path, 1024, &bytes), zippackage::Reader::Read::Missing); // a template or picture
    EXPECT_FALSE(fifo.rescued());
    fifo.rearm();
    const QString target = dir.filePath(QStringLiteral("copy.dat"));
    EXPECT_FALSE(savefile::copyOver(path, target));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(fifo.rescued());
}

// The tests' FIFO guard judges what a reader did, not how long the test took: a reader that opens
// the FIFO (and would wait in its open for ever) is let go and counted, however slow the machine;
// asking what the name is, as the bounded reader does first, is no opening.
TEST(FifoGuard, AReaderThatOpensTheFifoIsLetGoAndCounted)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("pipe.dat"));
    testsupport::FifoGuard fifo(path);
    ASSERT_TRUE(fifo.made());
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    ASSERT_EQ(::stat(native.constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_FALSE(fifo.rescued());
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC); // waits for a writer
    ASSERT_GE(fd, 0);
    char byte = 0;
    EXPECT_EQ(::read(fd, &byte, 1), 0); // the guard wrote nothing
    ::close(fd);
    EXPECT_TRUE(fifo.rescued());
    fifo.rearm();
    EXPECT_FALSE(fifo.rescued());
}

TEST(BoundedFile, TheMessageNamesTheFileAndTheLimit)
{
    EXPECT_EQ(boundedfile::tooLargeMessage(QStringLiteral("/data/a b.tw16"), 16 * 1024 * 1024),
              u8("ファイル「/data/a b.tw16」は大きすぎるため読み込めません（16,777,216 バイトを超えています）。"));
    EXPECT_EQ(boundedfile::tooLargeReason(1024), u8("大きすぎるため読み込めません（1,024 バイトを超えています）。"));
    EXPECT_EQ(boundedfile::notAFileMessage(QStringLiteral("/data/pipe")),
              u8("ファイル「/data/pipe」は通常のファイルではありません（FIFO、デバイスなど）。"));
}

// The readers of the CAD export's document file and of a drawing file refuse a file of two
// gigabytes by its size, with the message naming it, and keep what they held.
TEST(BoundedFile, TheDrawingReadersRefuseAFileLargerThanTheirKindByItsSize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString huge = dir.filePath(QStringLiteral("huge.tvcad"));
    testsupport::writeSparseFile(huge, QByteArray(cadfile::kMagic, cadfile::kMagicSize), qint64(2) << 30);

    cad::CadDocument doc;
    EXPECT_EQ(doc.OpenFile(huge), 0);
    EXPECT_EQ(doc.LastFileError(), boundedfile::tooLargeMessage(huge, cadfile::kMaxFileBytes));

    draw::DrawSurface surface;
    QString reason;
    EXPECT_FALSE(surface.LoadDrawing(huge, &reason));
    EXPECT_TRUE(reason.startsWith(QStringLiteral("ファイル「") + huge + QStringLiteral("」は大きすぎる"))) << reason.toStdString();
}
