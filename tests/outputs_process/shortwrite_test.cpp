// A workbook whose library's own temporary file was cut short (a file-size limit, a full disk)
// is a failure that is told, and the older workbook stays byte for byte: the result list's
// workbook, the quantity sheets' and the quantity list's, each written over a smaller older
// one under a limit above the finished package's size but below its largest sheet's.
#include "engines/cost/costfileedit.h"
#include "platform/savefile.h"
#include "platform/workbookfile.h"
#include "platform/zippackage.h"
#include "quantity/suuryououtput.h"
#include "results/kekkaxlsx.h"
#include "results/xlsxtemplate.h"

#include "../platform/filesizelimit.h"
#include "../quantity/suuryoureport_fixture.h"
#include "testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Writes a workbook of `size` (0: a small one, 1: a large one) at the path; done or not, with
// the reason.
using ShortWriteBook = std::function<bool(int size, const QString& path, QString* error)>;

bool shortWriteResultList(int size, const QString& path, QString* error)
{
    kekkaxlsx::ResultListTable t;
    for (int i = 0; i < (size == 0 ? 3 : 1500); ++i) {
        QStringList row;
        for (int c = 0; c <= 31; ++c)
            row << QString::number(i * 0.25 + c, 'f', 2);
        t.rows.push_back(row);
    }
    return kekkaxlsx::writeResultList(t, path, error) == outputs::Outcome::Done;
}

bool shortWriteSheets(int size, const QString& path, QString* error)
{
    quantity::SuuryouReportTables report = qtyfixture::makeReport(size == 0 ? 1 : 12, size == 0 ? 3 : 60);
    quantity::SuuryouList list = qtyfixture::loaded(report, -1);
    quantity::SetPrintTargets(list);
    return quantity::WriteSuuryouWorkbook(report, path, error);
}

bool shortWriteList(int size, const QString& path, QString* error)
{
    const quantity::SuuryouReportTables report = qtyfixture::makeReport(size == 0 ? 1 : 60, size == 0 ? 3 : 31);
    return quantity::WriteIchiranWorkbook(report, 0, path, error);
}

// The size of the package and of its largest part unpacked.
struct PackageSizes {
    qint64 package = 0;
    qint64 largestPart = 0;
};

PackageSizes packageSizes(const QString& path)
{
    PackageSizes sizes;
    const QByteArray bytes = testsupport::readFile(path);
    sizes.package = bytes.size();
    zippackage::Reader reader;
    EXPECT_TRUE(reader.open(bytes));
    for (const zippackage::Reader::Entry& e : reader.entries()) {
        QByteArray part;
        EXPECT_EQ(reader.partAt(e.index, qint64(1) << 30, &part), zippackage::Reader::Read::Ok);
        sizes.largestPart = std::max<qint64>(sizes.largestPart, part.size());
    }
    return sizes;
}

struct ShortWriteCase {
    const char* name;
    const char* file;
    ShortWriteBook write;
};

class WorkbookShortWrite : public ::testing::TestWithParam<ShortWriteCase> {};

TEST_P(WorkbookShortWrite, IsToldAndLeavesTheOlderWorkbook)
{
    const ShortWriteCase c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromUtf8(c.file));
    QString error;
    ASSERT_TRUE(c.write(0, path, &error)) << error.toStdString();
    const QByteArray older = testsupport::readFile(path);

    // The same workbook without a limit, for its sizes.
    QTemporaryDir probeDir;
    const QString probe = probeDir.filePath(QString::fromUtf8(c.file));
    ASSERT_TRUE(c.write(1, probe, &error)) << error.toStdString();
    const PackageSizes sizes = packageSizes(probe);
    ASSERT_GT(sizes.largestPart, 2 * sizes.package);
    ASSERT_GT(sizes.package, older.size());
    const qint64 limit = (sizes.package + sizes.largestPart) / 2;

    bool written = true;
    {
        const platformtest::FileSizeLimit fileSizeLimit(static_cast<rlim_t>(limit));
        written = c.write(1, path, &error);
    }
    EXPECT_FALSE(written) << "limit " << limit << ", package " << sizes.package << ", largest part "
                          << sizes.largestPart;
    EXPECT_EQ(error, workbookfile::DiskFullMessage(path));
    EXPECT_EQ(testsupport::readFile(path), older);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromUtf8(c.file)});

    // Without the limit the same workbook replaces the older one.
    ASSERT_TRUE(c.write(1, path, &error)) << error.toStdString();
    EXPECT_TRUE(workbookfile::WholePackage(testsupport::readFile(path)));
}

INSTANTIATE_TEST_SUITE_P(Workbooks, WorkbookShortWrite,
                         ::testing::Values(ShortWriteCase{"resultList", "一覧表.xlsx", shortWriteResultList},
                                           ShortWriteCase{"quantitySheets", "数量計算書.xlsx", shortWriteSheets},
                                           ShortWriteCase{"quantityList", "数量計算一覧表.xlsx", shortWriteList}),
                         [](const ::testing::TestParamInfo<ShortWriteCase>& info) { return std::string(info.param.name); });

// The check itself: a whole package passes; one with an XML part that ends early (its checksum
// that of the cut bytes, as the library stores it), one with a damaged checksum and bytes that
// are no package fail.
TEST(WorkbookPackageCheck, FindsACutPart)
{
    const QByteArray sheet("<?xml version=\"1.0\"?><worksheet><sheetData><row r=\"1\"/><row r=\"2\"/></sheetData></worksheet>");
    QByteArray whole;
    ASSERT_TRUE(zippackage::write({{QStringLiteral("[Content_Types].xml"), QByteArray("<Types/>")},
                                   {QStringLiteral("xl/worksheets/sheet1.xml"), sheet},
                                   {QStringLiteral("xl/media/image1.png"), QByteArray("\x89PNG not xml")}},
                                  &whole));
    EXPECT_TRUE(workbookfile::WholePackage(whole));

    for (const qsizetype cut : {qsizetype(0), qsizetype(40), sheet.indexOf("</sheetData>"), sheet.size() - 1}) {
        SCOPED_TRACE(cut);
        QByteArray cutPackage;
        ASSERT_TRUE(zippackage::write({{QStringLiteral("[Content_Types].xml"), QByteArray("<Types/>")},
                                       {QStringLiteral("xl/worksheets/sheet1.xml"), sheet.left(cut)}},
                                      &cutPackage));
        EXPECT_FALSE(workbookfile::WholePackage(cutPackage));
    }
    // A byte of the stored sheet changed: its checksum no longer fits.
    QByteArray stored;
    ASSERT_TRUE(zippackage::write({{QStringLiteral("a.bin"), QByteArray(4000, 'a')}}, &stored));
    QByteArray damaged = stored;
    damaged[40] = static_cast<char>(damaged[40] ^ 0x10);
    EXPECT_FALSE(workbookfile::WholePackage(damaged));
    EXPECT_FALSE(workbookfile::WholePackage(whole.left(whole.size() / 2)));
    EXPECT_FALSE(workbookfile::WholePackage(QByteArray()));
}

// A save that runs out of room gives the reason every save gives, whichever writer: the
// comparison workbook from its template, a workbook whose own file in the temporary folder does
// not take its bytes (the temporary folder full, here a file-size limit far below the
// workbook), and the cost editor's unit-price file. Each names its file, and the older file
// stays.
struct OutOfRoomCase {
    const char* name;
    const char* file;
    std::function<bool(const QString& path, QString* error)> write;
};

bool outOfRoomComparison(const QString& path, QString* error)
{
    xlsx::TemplateBook book;
    if (!book.open(QStringLiteral(TELVOR_ASSETS_DIR "/TelvorAuto/Default/template比較表.xlsx"), error))
        return false;
    return book.save(path, error) == outputs::Outcome::Done;
}

bool outOfRoomCostFile(const QString& path, QString* error)
{
    Ostrel16::CostFileText text;
    QString why;
    if (!text.parse(QByteArray("TELVOR-ANCESTY,TANKA,1\nEDITION,R05\ncode,name,spec,unit,value,source\n")
                    + QByteArray("A.1,") + QByteArray(4096, 'a') + QByteArray(",,m,1,x\n"),
                    why)) {
        *error = why;
        return false;
    }
    return text.save(path, *error);
}

class OutOfRoom : public ::testing::TestWithParam<OutOfRoomCase> {};

TEST_P(OutOfRoom, SaysTheReasonEverySaveGives)
{
    const OutOfRoomCase c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromUtf8(c.file));
    testsupport::writeFile(path, QByteArray("older"));
    QString error;
    bool written = true;
    {
        const platformtest::FileSizeLimit fileSizeLimit(2048);
        written = c.write(path, &error);
    }
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.contains(savefile::diskFullText())) << error.toStdString();
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
    EXPECT_EQ(testsupport::readFile(path), QByteArray("older"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromUtf8(c.file)});
}

INSTANTIATE_TEST_SUITE_P(
    Writers, OutOfRoom,
    ::testing::Values(OutOfRoomCase{"comparisonWorkbook", "比較表.xlsx", outOfRoomComparison},
                      OutOfRoomCase{"resultList", "一覧表.xlsx",
                                    [](const QString& path, QString* error) { return shortWriteResultList(1, path, error); }},
                      OutOfRoomCase{"quantityList", "数量計算一覧表.xlsx",
                                    [](const QString& path, QString* error) { return shortWriteList(1, path, error); }},
                      OutOfRoomCase{"costFile", "Tanka.t160", outOfRoomCostFile}),
    [](const ::testing::TestParamInfo<OutOfRoomCase>& info) { return std::string(info.param.name); });

} // namespace
