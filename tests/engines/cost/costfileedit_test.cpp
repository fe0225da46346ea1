// Editing the cost data files without the screens: a set changes only its line, the format's
// separators are refused, and a file of the current edition needs no conversion.
#include "engines/cost/costfileedit.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace Ostrel16;

namespace {

const char kBugakari[] =
    "TELVOR-ANCESTY,BUGAKARI,1\n"
    "EDITION,H30\n"
    "CODE,NAME,SPEC,UNIT,VALUE,SOURCE\n"
    "A.GROUT,グラウト注入,セメントミルク,m3/日,3,試験値\n"
    "A.LOSS.1,グラウトのロス率,粘性土・砂質土,比率,0.20,試験値\n"
    "H.FRAME1,現場打コンクリートのり枠,打設,m3/日,6,試験値\n"
    "M.INTERVAL,定期点検の間隔,,年,5,試験値\n";

} // namespace

TEST(CostFileText, SetChangesOnlyItsLineAndRefusesWhatTheFormatCannotHold)
{
    CostFileText file;
    QString error;
    ASSERT_TRUE(file.parse(kBugakari, error));
    EXPECT_EQ(file.kind(), QStringLiteral("BUGAKARI"));
    EXPECT_EQ(file.items().size(), 4u);
    EXPECT_FALSE(file.set(QStringLiteral("A.GROUT"), QStringLiteral("3"), QStringLiteral("a,b")));
    EXPECT_FALSE(file.set(QStringLiteral("X.NONE"), QStringLiteral("3"), QString()));
    EXPECT_EQ(file.bytes(), QByteArray(kBugakari));
    EXPECT_TRUE(file.set(QStringLiteral("A.GROUT"), QString(), QStringLiteral("未設定")));
    QByteArray expected(kBugakari);
    expected.replace("m3/日,3,試験値", "m3/日,,未設定");
    EXPECT_EQ(file.bytes(), expected);
    EXPECT_FALSE(CostFileText().parse("EDITION,H30\n", error));
}

TEST(CostFileConversion, ACurrentEditionNeedsNoConversion)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString current = dir.filePath(QStringLiteral("Bugakari.b160"));
    {
        QFile f(current);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kBugakari);
    }
    ConversionReport report;
    QString error;
    const QString target = dir.filePath(QStringLiteral("x.b160"));
    EXPECT_FALSE(convertCostFile(current, current, target, report, error));
    EXPECT_EQ(error, QStringLiteral("このファイルはH30年度版です。変換の必要はありません。"));
    EXPECT_FALSE(QFile::exists(target));
}
