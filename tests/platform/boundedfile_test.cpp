// The bounded read of a whole file: a file above the limit of its kind is refused by its size,
// before a byte of it is read, whatever its size; one at the limit is read whole.
#include "platform/boundedfile.h"
#include "platform/cadfile.h"
#include "platform/cadsink.h"
#include "platform/drawsurface.h"

#include "testsupport.h"

#include <QTemporaryDir>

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
        {"a device without an end", QStringLiteral("/dev/zero"), 1024, boundedfile::Read::TooLarge, {}},
        {"a folder", dir.path(), 1024, boundedfile::Read::Missing, {}},
        {"no file", dir.filePath(QStringLiteral("none.bin")), 1024, boundedfile::Read::Missing, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray out("left from before");
        EXPECT_EQ(boundedfile::read(c.path, c.limit, &out), c.expected);
        EXPECT_EQ(out, c.bytes);
    }
}

TEST(BoundedFile, TheMessageNamesTheFileAndTheLimit)
{
    EXPECT_EQ(boundedfile::tooLargeMessage(QStringLiteral("/data/a b.tw16"), 16 * 1024 * 1024),
              u8("ファイル「/data/a b.tw16」は大きすぎるため読み込めません（16,777,216 バイトを超えています）。"));
    EXPECT_EQ(boundedfile::tooLargeReason(1024), u8("大きすぎるため読み込めません（1,024 バイトを超えています）。"));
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
