// The template workbook editor on the shipped comparison template, and on the same template
// saved again by LibreOffice (shared strings, its own drawing and print-area writing) when
// LibreOffice is installed. Every result is read back by openpyxl (tests/tools/check_xlsx.py).
#include "results/xlsxtemplate.h"

#include "testsupport.h"
#include "xlsx_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using xlsx::TemplateBook;

QString shippedTemplate()
{
    return QStringLiteral(TELVOR_ASSETS_DIR) + QStringLiteral("/TelvorAuto/Default/template比較表.xlsx");
}

// The shipped template as LibreOffice writes it back; empty without LibreOffice (or without
// its spreadsheet part). One conversion serves every test process of a build: it is kept in
// the build folder while it is newer than the template.
QString libreOfficeCopy()
{
    static QTemporaryDir dir;
    static QString path = [] {
        const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (office.isEmpty() || !dir.isValid())
            return QString();
        const QString cache = QDir::cleanPath(QStringLiteral(TELVOR_FIXTURE_DIR "/../xlsx_cache/hikaku_lo.xlsx"));
        const QFileInfo cached(cache);
        if (cached.isFile() && cached.lastModified() >= QFileInfo(shippedTemplate()).lastModified())
            return cache;
        const QString in = dir.filePath(QStringLiteral("in/hikaku.xlsx"));
        QDir().mkpath(dir.filePath(QStringLiteral("in")));
        QFile::copy(shippedTemplate(), in);
        QProcess p;
        p.start(office, {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                         QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                         QStringLiteral("xlsx:Calc MS Excel 2007 XML"), QStringLiteral("--outdir"), dir.path(), in});
        p.waitForFinished(-1);
        const QString out = dir.filePath(QStringLiteral("hikaku.xlsx"));
        if (!QFileInfo::exists(out))
            return QString();
        QDir().mkpath(QFileInfo(cache).path());
        const QString staged = cache + QStringLiteral(".%1").arg(QCoreApplication::applicationPid());
        if (QFile::copy(out, staged))
            std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(cache).constData());
        QFile::remove(staged);
        return out;
    }();
    return path;
}

constexpr long long kEmu = xlsx::kEmuPerPoint;

class TemplateEditing : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        source = std::string(GetParam()) == "ours" ? shippedTemplate() : libreOfficeCopy();
        if (source.isEmpty())
            GTEST_SKIP() << "LibreOffice Calc is not installed (or could not convert the template)";
        QString error;
        ASSERT_TRUE(book.open(source, &error)) << error.toStdString();
    }

    QJsonArray saveAndRead()
    {
        QString error;
        const QString out = dir.filePath(QStringLiteral("out.xlsx"));
        EXPECT_EQ(book.save(out, &error), outputs::Outcome::Done) << error.toStdString();
        return xlsxcheck::sheets(out);
    }

    QTemporaryDir dir;
    QString source;
    TemplateBook book;
};

// Copied sheets share the template's strings; writing a placeholder on one sheet must leave
// the same placeholder of the other sheet as it was, and clearing only touches named keys.
TEST_P(TemplateEditing, PlaceholdersAreWrittenPerCellOnCopiedSheets)
{
    QString error;
    ASSERT_EQ(book.copySheet(1, 1, QStringLiteral("2"), &error), 2) << error.toStdString();
    ASSERT_TRUE(book.renameSheet(1, QStringLiteral("1"), &error)) << error.toStdString();
    ASSERT_TRUE(book.setTextAt(1, QStringLiteral("ItemNo1"), QStringLiteral("第1案"), &error));
    ASSERT_TRUE(book.setTextAt(2, QStringLiteral("ItemNo1"), QStringLiteral("第4案"), &error));
    ASSERT_TRUE(book.setTextAt(2, QStringLiteral("Title"), QStringLiteral("比較 #1# 工区"), &error));
    book.clearPlaceholders(2, {QStringLiteral("Title"), QStringLiteral("1"), QStringLiteral("ItemNo2"),
                               QStringLiteral("ItemNo3")});
    // A key that the sheet does not hold is a failure that names the key.
    EXPECT_FALSE(book.setTextAt(1, QStringLiteral("NoSuch9"), QStringLiteral("x"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("#NoSuch9#"))) << error.toStdString();

    const QJsonArray sheets = saveAndRead();
    ASSERT_EQ(sheets.size(), 2);
    const QJsonObject s1 = sheets[0].toObject(), s2 = sheets[1].toObject();
    EXPECT_EQ(s1.value(QStringLiteral("name")).toString(), QStringLiteral("1"));
    EXPECT_EQ(s2.value(QStringLiteral("name")).toString(), QStringLiteral("2"));
    EXPECT_EQ(xlsxcheck::text(s1, QStringLiteral("B3")), QStringLiteral("第1案"));
    EXPECT_EQ(xlsxcheck::text(s2, QStringLiteral("B3")), QStringLiteral("第4案"));
    EXPECT_EQ(xlsxcheck::text(s1, QStringLiteral("J3")), QStringLiteral("#ItemNo2#"));
    EXPECT_EQ(xlsxcheck::text(s2, QStringLiteral("J3")), QString());
    EXPECT_EQ(xlsxcheck::text(s1, QStringLiteral("B1")), QStringLiteral("#Title#"));
    EXPECT_EQ(xlsxcheck::text(s2, QStringLiteral("B1")), QStringLiteral("比較 #1# 工区"));
    // The copy keeps the layout and has its own print area.
    EXPECT_EQ(xlsxcheck::merged(s2), xlsxcheck::merged(s1));
    EXPECT_TRUE(s2.value(QStringLiteral("print_area")).toString().endsWith(QStringLiteral("$A$1:$Y$43")))
        << s2.value(QStringLiteral("print_area")).toString().toStdString();
    EXPECT_EQ(s2.value(QStringLiteral("paper")).toInt(), 8);
    EXPECT_EQ(xlsxcheck::cell(s2, QStringLiteral("B3")).value(QStringLiteral("align")).toString(),
              QStringLiteral("center"));
}

// Row 19 copied 7 times: rows 20-26 are copies (merges, heights, formats), the rows below
// with their merges and the print area move down, and plain cells go where they are told.
TEST_P(TemplateEditing, RowCopiesMoveTheRowsBelow)
{
    QString error;
    ASSERT_TRUE(book.insertRowCopies(1, 19, 7, &error)) << error.toStdString();
    ASSERT_TRUE(book.setCell(1, 26, 8, QStringLiteral("1234567"), &error));
    ASSERT_TRUE(book.setCell(1, 26, 9, QStringLiteral("-  "), &error));
    ASSERT_TRUE(book.setCell(1, 27, 4, QStringLiteral("維持管理工"), &error));
    ASSERT_TRUE(book.setCell(1, 60, 30, QStringLiteral("12.5"), &error)); // a new row and column
    EXPECT_TRUE(book.insertRowCopies(1, 19, 0, &error));

    const QJsonObject s = saveAndRead()[0].toObject();
    const QStringList merged = xlsxcheck::merged(s);
    for (int row : {19, 20, 26, 27, 50})
        EXPECT_TRUE(merged.contains(QStringLiteral("D%1:E%1").arg(row))) << row;
    EXPECT_FALSE(merged.contains(QStringLiteral("D51:E51")));
    EXPECT_TRUE(merged.contains(QStringLiteral("B18:C18")));
    EXPECT_EQ(s.value(QStringLiteral("heights")).toObject().value(QStringLiteral("26")).toDouble(), 15.0);
    EXPECT_EQ(xlsxcheck::cell(s, QStringLiteral("H26")).value(QStringLiteral("fmt")).toString(), QStringLiteral("#,##0"));
    EXPECT_EQ(xlsxcheck::cell(s, QStringLiteral("H26")).value(QStringLiteral("t")).toString(), QStringLiteral("n"));
    EXPECT_EQ(xlsxcheck::cell(s, QStringLiteral("H26")).value(QStringLiteral("v")).toDouble(), 1234567.0);
    EXPECT_EQ(xlsxcheck::text(s, QStringLiteral("I26")), QStringLiteral("-  "));
    EXPECT_EQ(xlsxcheck::text(s, QStringLiteral("D27")), QStringLiteral("維持管理工"));
    EXPECT_EQ(xlsxcheck::cell(s, QStringLiteral("AD60")).value(QStringLiteral("v")).toDouble(), 12.5);
    EXPECT_EQ(xlsxcheck::cell(s, QStringLiteral("I50")).value(QStringLiteral("border")).toString(), QStringLiteral("LRTB"));
    EXPECT_EQ(xlsxcheck::text(s, QStringLiteral("H18")), QStringLiteral("金額(円)"));
    EXPECT_TRUE(s.value(QStringLiteral("print_area")).toString().endsWith(QStringLiteral("$A$1:$Y$50")))
        << s.value(QStringLiteral("print_area")).toString().toStdString();
}

// Pictures stand at their placeholder cells at the size asked for, move with inserted rows,
// are copied with their sheet and stay apart from the pictures of the copy.
TEST_P(TemplateEditing, PicturesStandAtTheirCells)
{
    const QString png = dir.filePath(QStringLiteral("p.png"));
    xlsxcheck::writePng(png, 120, 60, 96);
    QString error;
    ASSERT_TRUE(book.setPictureAt(1, QStringLiteral("Image11"), png, 220, 220, &error)) << error.toStdString();
    ASSERT_TRUE(book.setPictureScaledAt(1, QStringLiteral("Pr1"), png, 100, &error)) << error.toStdString();
    ASSERT_EQ(book.copySheet(1, 1, QStringLiteral("2"), &error), 2) << error.toStdString();
    ASSERT_TRUE(book.setPictureScaledAt(2, QStringLiteral("HanImg1"), png, 50, &error)) << error.toStdString();
    ASSERT_TRUE(book.insertRowCopies(1, 5, 2, &error));
    // A missing picture file adds nothing and still empties the cell.
    ASSERT_TRUE(book.setPictureAt(1, QStringLiteral("Image1"), dir.filePath(QStringLiteral("none.png")), 220, 220,
                                  &error));

    const QJsonArray sheets = saveAndRead();
    ASSERT_EQ(sheets.size(), 2);
    const QJsonObject s1 = sheets[0].toObject(), s2 = sheets[1].toObject();
    auto pictures = [](const QJsonObject& s) { return s.value(QStringLiteral("pictures")).toArray(); };
    ASSERT_EQ(pictures(s1).size(), 2);
    ASSERT_EQ(pictures(s2).size(), 3);
    const QJsonObject drawing = pictures(s1)[0].toObject();
    EXPECT_EQ(drawing.value(QStringLiteral("col")).toInt(), 4);
    EXPECT_EQ(drawing.value(QStringLiteral("row")).toInt(), 4);
    EXPECT_EQ(drawing.value(QStringLiteral("cx")).toDouble(), 220.0 * kEmu);
    EXPECT_EQ(drawing.value(QStringLiteral("cy")).toDouble(), 220.0 * kEmu);
    EXPECT_TRUE(drawing.value(QStringLiteral("png")).toBool());
    // 120 × 60 pixels at 96 dpi are 90 × 45 points; the row of #Pr1# (11) moved to 13.
    const QJsonObject own = pictures(s1)[1].toObject();
    EXPECT_EQ(own.value(QStringLiteral("row")).toInt(), 13);
    EXPECT_EQ(own.value(QStringLiteral("col")).toInt(), 2);
    EXPECT_EQ(own.value(QStringLiteral("cx")).toDouble(), 90.0 * kEmu);
    EXPECT_EQ(own.value(QStringLiteral("cy")).toDouble(), 45.0 * kEmu);
    // The copy kept its own anchors (no row was inserted there) and got a third at half size.
    EXPECT_EQ(pictures(s2)[1].toObject().value(QStringLiteral("row")).toInt(), 11);
    const QJsonObject half = pictures(s2)[2].toObject();
    EXPECT_EQ(half.value(QStringLiteral("col")).toInt(), 6);
    EXPECT_EQ(half.value(QStringLiteral("cx")).toDouble(), 45.0 * kEmu);
    EXPECT_EQ(xlsxcheck::text(s1, QStringLiteral("D4")), QString());
    EXPECT_EQ(xlsxcheck::text(s1, QStringLiteral("B4")), QString());
    EXPECT_EQ(xlsxcheck::text(s2, QStringLiteral("F4")), QString());
    EXPECT_EQ(xlsxcheck::text(s1, QStringLiteral("F4")), QStringLiteral("#HanImg1#"));
}

TEST_P(TemplateEditing, BadPicturesAndMissingKeysAreRefusedWithAMessage)
{
    const QString bad = dir.filePath(QStringLiteral("bad.png"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    QString error;
    EXPECT_FALSE(book.setPictureAt(1, QStringLiteral("Image1"), bad, 220, 220, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("画像ファイルを読み込めません"))) << error.toStdString();
    const QString png = dir.filePath(QStringLiteral("p.png"));
    xlsxcheck::writePng(png, 10, 10);
    EXPECT_FALSE(book.setPictureAt(1, QStringLiteral("Image4"), png, 220, 220, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("#Image4#"))) << error.toStdString();
    EXPECT_EQ(book.copySheet(1, 1, book.sheetName(1), &error), 0);
    EXPECT_FALSE(book.setTextAt(3, QStringLiteral("Title"), QStringLiteral("x"), &error));
    // Nothing of the refused calls reached the sheet.
    const QJsonObject s = saveAndRead()[0].toObject();
    EXPECT_TRUE(s.value(QStringLiteral("pictures")).toArray().isEmpty());
    EXPECT_EQ(xlsxcheck::text(s, QStringLiteral("B4")), QStringLiteral("#Image1#"));
}

INSTANTIATE_TEST_SUITE_P(Sources, TemplateEditing, ::testing::Values("ours", "libreoffice"),
                         [](const auto& info) { return std::string(info.param); });

// The shipped template holds every placeholder of the three positions and the cost block.
TEST(ComparisonTemplate, HoldsEveryPlaceholderAndTheCostBlock)
{
    TemplateBook book;
    QString error;
    ASSERT_TRUE(book.open(shippedTemplate(), &error)) << error.toStdString();
    ASSERT_EQ(book.sheetCount(), 1);
    EXPECT_TRUE(book.setTextAt(1, QStringLiteral("Title"), QStringLiteral("t"), &error)) << error.toStdString();
    const QStringList keys = {"ItemNo", "HanImg", "Image", "Pr", "AncName", "HanryokuName", "AncLen", "d",
                              "Dansu", "Td", "TateKankaku", "SuiheiKankaku", "Kakudo", "La"};
    for (int n = 1; n <= 3; ++n) {
        for (const QString& key : keys)
            EXPECT_TRUE(book.setTextAt(1, key + QString::number(n), QStringLiteral("x"), &error)) << error.toStdString();
        EXPECT_TRUE(book.setTextAt(1, QStringLiteral("Image%1%1").arg(n), QStringLiteral("x"), &error))
            << error.toStdString();
    }
    const QJsonObject s = xlsxcheck::sheets(shippedTemplate())[0].toObject();
    EXPECT_EQ(s.value(QStringLiteral("paper")).toInt(), 8);
    EXPECT_EQ(s.value(QStringLiteral("orientation")).toString(), QStringLiteral("landscape"));
    for (int n = 1; n <= 3; ++n) {
        const int c = 8 * (n - 1);
        for (int row = 19; row <= 43; ++row) {
            EXPECT_EQ(xlsxcheck::cell(s, xlsx::cellRef(row, c + 8)).value(QStringLiteral("fmt")).toString(),
                      QStringLiteral("#,##0"));
            EXPECT_EQ(xlsxcheck::cell(s, xlsx::cellRef(row, c + 9)).value(QStringLiteral("fmt")).toString(),
                      QStringLiteral("0.0"));
        }
        EXPECT_FALSE(xlsxcheck::cell(s, xlsx::cellRef(44, c + 8)).contains(QStringLiteral("fmt")));
    }
}

TEST(TemplateFiles, OpenAndSaveFailuresKeepOlderFiles)
{
    QTemporaryDir dir;
    TemplateBook book;
    QString error;
    EXPECT_FALSE(book.open(dir.filePath(QStringLiteral("none.xlsx")), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("テンプレートファイルが見つかりません。"))) << error.toStdString();
    const QString junk = dir.filePath(QStringLiteral("junk.xlsx"));
    QFile j(junk);
    ASSERT_TRUE(j.open(QIODevice::WriteOnly));
    j.write("PK\x03\x04 broken");
    j.close();
    EXPECT_FALSE(book.open(junk, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("読み込めません"))) << error.toStdString();

    ASSERT_TRUE(book.open(shippedTemplate(), &error));
    const QString target = dir.filePath(QStringLiteral("比較表.xlsx"));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older workbook");
    old.close();
    int asked = 0;
    EXPECT_EQ(book.save(target, &error, [&] { return ++asked >= 3; }), outputs::Outcome::Cancelled);
    EXPECT_EQ(testsupport::readFile(target), QByteArray("older workbook"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // junk and the older file
    // A folder that does not exist is no file in use.
    EXPECT_EQ(book.save(dir.filePath(QStringLiteral("no/such/folder/x.xlsx")), &error), outputs::Outcome::Failed);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Excelファイルを作成できませんでした。"))) << error.toStdString();
    EXPECT_EQ(book.save(target, &error), outputs::Outcome::Done);
    EXPECT_EQ(xlsxcheck::sheets(target).size(), 1);
}

TEST(CellReferences, ReadAndWrite)
{
    struct Case {
        const char* text;
        bool ok;
        int row, column;
    };
    for (const Case& c : {Case{"A1", true, 1, 1}, Case{"$AB$12", true, 12, 28}, Case{"XFD1048576", true, 1048576, 16384},
                          Case{"A0", false, 0, 0}, Case{"1A", false, 0, 0}, Case{"ABCD1", false, 0, 0},
                          Case{"A1:B2", false, 0, 0}}) {
        int row = 0, column = 0;
        EXPECT_EQ(xlsx::parseCellRef(QString::fromLatin1(c.text), &row, &column), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(row, c.row) << c.text;
            EXPECT_EQ(column, c.column) << c.text;
            EXPECT_EQ(xlsx::cellRef(row, column), QString::fromLatin1(c.text).remove(QLatin1Char('$')));
        }
    }
}

} // namespace

// A damaged sheet whose rows carry numbers beyond the sheet's end (up to the largest integer)
// is refused for row copies with a message, never shifted past the end.
TEST(TemplateFiles, RowCopiesIntoASheetWithRowsBeyondItsEndAreRefused)
{
    TemplateBook book;
    QString error;
    ASSERT_TRUE(book.open(QStringLiteral(TELVOR_FIXTURE_DIR "/fuzz_xlsxtemplate/extreme.xlsx"), &error))
        << error.toStdString();
    error.clear();
    EXPECT_FALSE(book.insertRowCopies(1, 2, 3, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("収まりません"))) << error.toStdString();
}
