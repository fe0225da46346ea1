// No printed text falls below its form's own size: every report form that ships, each part on
// a page of its own with every field filled with the longest name the master databases hold,
// written to PDF and read back with poppler (pdftotext -bbox): the height of every word is the
// size it was printed at. A text wider than its field wraps or is narrowed, never made smaller.
#include "../../quantity/suuryoureport_fixture.h"
#include "../reports_support.h"
#include "pdfcheck.h"

#include "platform/cp932.h"
#include "reports/reportform.h"
#include "reports/suuryoureports.h"
#include "reports/vireolib.h"
#include "reports/ui/reportrender.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>

using namespace reports;

namespace {

// The text literals of an SQL source, its comments left out.
QStringList sqlLiterals(const QString& sql)
{
    QStringList out;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (sql.at(i) == QLatin1Char('-') && i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char('-')) {
            i = sql.indexOf(QLatin1Char('\n'), i);
            if (i < 0)
                break;
            continue;
        }
        if (sql.at(i) != QLatin1Char('\''))
            continue;
        QString literal;
        for (++i; i < sql.size(); ++i) {
            if (sql.at(i) == QLatin1Char('\'')) {
                if (i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char('\'')) {
                    literal += QLatin1Char('\'');
                    ++i;
                    continue;
                }
                break;
            }
            literal += sql.at(i);
        }
        out << literal;
    }
    return out;
}

// The longest name (by its printed CP932 width) of the shipped master databases' sources.
QString longestMasterText()
{
    QString longest;
    QDirIterator it(reporttest::kAssets + QStringLiteral("/TelvorData/Default"), {QStringLiteral("*.sql")});
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        for (const QString& t : sqlLiterals(QString::fromUtf8(f.readAll())))
            if (cp932::byteLength(t) > cp932::byteLength(longest))
                longest = t;
    }
    return longest;
}

struct Word {
    double height;
    QString text;
};

// The words of a page with their heights (points), as poppler reads them.
std::vector<Word> wordsOf(const QString& pdf, int page)
{
    const QString html = pdfcheck::run(QStringLiteral("pdftotext"),
                                       {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                        QString::number(page), QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="[-\d.]+" yMin="([-\d.]+)" xMax="[-\d.]+" yMax="([-\d.]+)">([^<]*)</word>)re"));
    std::vector<Word> out;
    for (auto m = word.globalMatch(html); m.hasNext();) {
        const auto w = m.next();
        out.push_back({w.captured(2).toDouble() - w.captured(1).toDouble(), w.captured(3)});
    }
    return out;
}

// The smallest text size of a part: its fields' and fixed texts' own sizes.
double smallestSize(const FormPart& part)
{
    double size = 1000;
    for (const FormField& f : part.fields)
        if (!f.image)
            size = std::min(size, f.font.size);
    for (const FormFixedText& t : part.texts)
        size = std::min(size, t.font.size);
    return size;
}

} // namespace

TEST(PrintedSizes, NoTextOfAnyFormPrintsBelowItsFormsSize)
{
    reporttest::ProgramFolder folder(reporttest::kAssets);
    const QString longest = longestMasterText();
    ASSERT_GE(cp932::byteLength(longest), 30) << longest.toStdString();

    // The height poppler gives a word of a 10 pt text: the measure of the sizes below.
    QTemporaryDir dir;
    double perPoint = 0;
    {
        ReportDocument doc;
        ReportPage page;
        page.width = kA4Short;
        page.height = kA4Long;
        page.texts.push_back({{2000, 2000, 10000, 1000}, QStringLiteral("基準"), {QStringLiteral("ＭＳ 明朝"), 10.0, false, false}, HAlign::Left, VAlign::Middle, true, QString()});
        doc.pages.push_back(page);
        const QString pdf = dir.filePath(QStringLiteral("基準.pdf"));
        ASSERT_TRUE(WritePdf(doc, pdf).ok);
        const auto words = wordsOf(pdf, 1);
        ASSERT_EQ(words.size(), 1u);
        perPoint = words[0].height / 10.0;
        ASSERT_GT(perPoint, 0.5);
    }

    int forms = 0, checkedWords = 0;
    QDirIterator it(reporttest::kAssets, {QStringLiteral("*.vfm")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const FormReadResult read = ReadReportForm(path);
        ASSERT_TRUE(read.ok()) << read.error.toStdString();
        ++forms;
        Vireolib80::Report r;
        r.setFormName(path);
        r.setCharOverFlow(1);
        r.Start();
        std::vector<double> smallest;
        for (const FormPart& part : read.form->parts) {
            if (!part.name.isEmpty())
                r.setPageName(part.name);
            for (const FormField& f : part.fields)
                if (!f.image)
                    r.SetFieldText(f.name, longest);
            r.setTopMargin(0);
            r.DrawForm();
            r.NewPage();
            smallest.push_back(smallestSize(part));
        }
        r.End();
        ASSERT_FALSE(r.failed()) << path.toStdString() << ": " << r.failureMessage().toStdString();
        const QString pdf = dir.filePath(QStringLiteral("form%1.pdf").arg(forms));
        ASSERT_TRUE(WritePdf(r.Document(), pdf).ok) << path.toStdString();
        for (int page = 1; page <= r.Document().pageCount(); ++page) {
            const double least = smallest[static_cast<size_t>(page - 1)];
            for (const Word& w : wordsOf(pdf, page)) {
                ++checkedWords;
                EXPECT_GE(w.height / perPoint, least * 0.98)
                    << QFileInfo(path).fileName().toStdString() << " page " << page << ": "
                    << w.text.toStdString() << " printed at " << w.height / perPoint << " pt";
            }
        }
    }
    EXPECT_GE(forms, 60);
    EXPECT_GT(checkedWords, 1000);
}

// The quantity list of the complaint: the 種別 "アンカー鋼材加工・組立、挿入" and a 細別 as long as
// the longest master name print at the form's own sizes (5.5 pt for a long text, 6 pt the
// quantities, 7 pt the rest), their row grown where the 細別 needs the room.
TEST(PrintedSizes, TheQuantityListPrintsItsLongestTextsAtTheFormsSizes)
{
    reporttest::ProgramFolder folder(reporttest::kAssets);
    Design::SuuryouReportTables t = qtyfixture::makeReport(3, 20, [](int) { return 20; });
    const QString detail = QStringLiteral("SEEE F70TA 永久アンカー用 ") + longestMasterText()
        + QStringLiteral(" 設計荷重(400kN以上600kN未満) 削孔長(10m超過、20m以下)");
    for (int i = 1; i <= 3; ++i) {
        QtyTables::Row& row = *t.IchiranHyouList->Item(i)->Item(4);
        row.Syubetu = QStringLiteral("アンカー鋼材加工・組立、挿入");
        row.Saibetu = detail;
    }
    Vireolib80::Report r;
    int16_t header = 0;
    ASSERT_EQ(PrintSuuryouIchiran(r, t, header), 1);
    ASSERT_FALSE(r.failed()) << r.failureMessage().toStdString();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("数量計算一覧表.pdf"));
    ASSERT_TRUE(WritePdf(r.Document(), pdf).ok);
    if (const QString keep = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR"); !keep.isEmpty())
        QFile::copy(pdf, keep + QStringLiteral("/数量計算一覧表_長い細別.pdf"));
    ReportDocument ref;
    ReportPage page;
    page.texts.push_back({{2000, 2000, 10000, 1000}, QStringLiteral("基準"), {QStringLiteral("ＭＳ 明朝"), 10.0, false, false}, HAlign::Left, VAlign::Middle, true, QString()});
    ref.pages.push_back(page);
    const QString refPdf = dir.filePath(QStringLiteral("基準.pdf"));
    ASSERT_TRUE(WritePdf(ref, refPdf).ok);
    const double perPoint = wordsOf(refPdf, 1).at(0).height / 10.0;
    double least = 1000;
    QString smallestWord;
    for (const Word& w : wordsOf(pdf, 1))
        if (w.height / perPoint < least) {
            least = w.height / perPoint;
            smallestWord = w.text;
        }
    std::cout << "smallest printed text of the quantity list: " << least << " pt (" << smallestWord.toStdString()
              << ")\n";
    EXPECT_GE(least, 5.5 * 0.98) << smallestWord.toStdString();
}

namespace {

// The runs of a text that read as numbers ("14218.010", "1,200", "-12.5").
QStringList numbersIn(const QString& text)
{
    static const QRegularExpression number(QStringLiteral(R"([-+]?\d[\d,]*(?:\.\d+)?)"));
    QStringList out;
    for (auto m = number.globalMatch(text); m.hasNext();)
        out << m.next().captured(0);
    return out;
}

// The smallest text size of the forms whose file names start with `stem` in `folder`.
double smallestSizeOfForms(const QString& folder, const QString& stem)
{
    double least = 1000;
    QDirIterator it(folder, {stem + QStringLiteral("*.vfm")}, QDir::Files);
    while (it.hasNext()) {
        const FormReadResult read = ReadReportForm(it.next());
        if (read.ok())
            for (const FormPart& part : read.form->parts)
                least = std::min(least, smallestSize(part));
    }
    return least;
}

} // namespace

// The quantity reports filled with the largest figures their fields take: 13 anchor types of
// 999 anchors, anchors 99.9 m long, quantities of up to five places before the point and a
// total of seven. Every number reads back from the PDF as one word, equal to the figure the
// quantity window shows; a number too wide for its cell is narrowed on one line, never cut
// onto a second ("1200.00" over "0") and never printed smaller than its form's size.
TEST(PrintedSizes, TheQuantityReportsPrintEveryNumberWhole)
{
    reporttest::ProgramFolder folder(reporttest::kAssets);
    const QStringList largest = {QStringLiteral("1200.000"), QStringLiteral("15600.000"), QStringLiteral("14218.010"),
                                 QStringLiteral("99900.000"), QStringLiteral("99999.999")};
    const QString total = QStringLiteral("1298700.000");
    const int types = 13;
    const auto quantity = [&](int type, int row) {
        return type == 0 ? total : largest[(type + row) % largest.size()];
    };
    Design::SuuryouReportTables t = qtyfixture::makeReport(types, 12, [](int) { return 12; }, quantity, 6);
    t.SoukatuHyou->IsPrint = -1;
    t.SyuukeiHyou->IsPrint = -1;
    for (int i = 1; i <= types; ++i)
        t.KeisanHyouList->Item(i)->IsPrint = -1;
    for (int i = 1; i <= types; ++i) {
        QtyTables::Table& list = *t.IchiranHyouList->Item(i);
        list.HonsuuText = QStringLiteral("999本");
        list.AncTyouText = QStringLiteral("99.9m");
        list.TendonTyouText = QStringLiteral("101.5m");
    }
    // Every number the reports are given: the figures, and the numbers of the titles and names.
    QSet<QString> given;
    const auto giveAll = [&given](const QtyTables::Table& table) {
        for (const QString& text : {table.Title, table.AncTyouText, table.TendonTyouText, table.HonsuuText})
            for (const QString& n : numbersIn(text))
                given.insert(n);
        for (int k = 1; k <= table.Count(); ++k)
            for (const QString& text : {table.Item(k)->Syubetu, table.Item(k)->Saibetu, table.Item(k)->SuuryouText,
                                        table.Item(k)->Bikou})
                for (const QString& n : numbersIn(text))
                    given.insert(n);
    };
    giveAll(*t.SoukatuHyou);
    giveAll(*t.SyuukeiHyou);
    for (int i = 1; i <= types; ++i) {
        giveAll(*t.KeisanHyouList->Item(i));
        giveAll(*t.IchiranHyouList->Item(i));
        given.insert(QString::number(i)); // "No.1" of the list's heads
    }

    QTemporaryDir dir;
    ReportDocument ref;
    ReportPage refPage;
    refPage.texts.push_back({{2000, 2000, 10000, 1000}, QStringLiteral("基準"), {QStringLiteral("ＭＳ 明朝"), 10.0, false, false}, HAlign::Left, VAlign::Middle, true, QString()});
    ref.pages.push_back(refPage);
    const QString refPdf = dir.filePath(QStringLiteral("基準.pdf"));
    ASSERT_TRUE(WritePdf(ref, refPdf).ok);
    const double perPoint = wordsOf(refPdf, 1).at(0).height / 10.0;
    const QString forms = reporttest::kAssets + QStringLiteral("/TelvorAuto");

    struct Printed {
        const char* name;
        std::function<int16_t(Vireolib80::Report&)> print;
    };
    int16_t header = 0;
    const Printed reports[] = {
        {"数量計算一覧表", [&](Vireolib80::Report& r) { return PrintSuuryouIchiran(r, t, header); }},
        {"数量計算書", [&](Vireolib80::Report& r) { return PrintSuuryouSheets(r, t); }},
    };
    const double least = smallestSizeOfForms(forms, QStringLiteral("Suuryou"));
    ASSERT_LT(least, 100.0);
    for (const Printed& p : reports) {
        Vireolib80::Report r;
        ASSERT_GE(p.print(r), 1) << p.name;
        ASSERT_FALSE(r.failed()) << r.failureMessage().toStdString();
        const QString pdf = dir.filePath(QString::fromUtf8(p.name) + QStringLiteral(".pdf"));
        ASSERT_TRUE(WritePdf(r.Document(), pdf).ok);
        if (const QString keep = qEnvironmentVariable("TELVOR_SNAPSHOT_DIR"); !keep.isEmpty())
            QFile::copy(pdf, keep + QStringLiteral("/%1_最大値.pdf").arg(QString::fromUtf8(p.name)));
        QSet<QString> printed;
        for (int page = 1; page <= r.Document().pageCount(); ++page) {
            given.insert(QString::number(page));
            for (const Word& w : wordsOf(pdf, page)) {
                EXPECT_GE(w.height / perPoint, least * 0.98)
                    << p.name << " page " << page << ": " << w.text.toStdString() << " printed at "
                    << w.height / perPoint << " pt";
                for (const QString& n : numbersIn(w.text)) {
                    printed.insert(n);
                    EXPECT_TRUE(given.contains(n))
                        << p.name << " page " << page << ": \"" << n.toStdString() << "\" of the word \""
                        << w.text.toStdString() << "\" is no figure of the report";
                }
            }
        }
        for (const QString& figure : largest)
            EXPECT_TRUE(printed.contains(figure)) << p.name << ": " << figure.toStdString();
        EXPECT_TRUE(printed.contains(total)) << p.name << ": " << total.toStdString();
    }
}
