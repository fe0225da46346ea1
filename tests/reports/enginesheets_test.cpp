// The engines' reports as sheets and pages: every number is the engine's own, formatted for
// print; every field a sheet fills exists in its form and every heading in its Word template;
// long sheets break pages with the column heads again; a missing form or field and a result
// the engine does not have end the report with a message naming them, never with pages.
#include "enginesheets_support.h"

#include "platform/vbnum.h"
#include "reports/reportform.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace reports;
using namespace enginesheets;

namespace {

// Builds the expected text with the mask the sheet should have used, so the tests compare printed
// strings and not raw numbers: 250 with "0.00" must read "250.00". The mask passes through
// Latin-1, so it can hold no Japanese text.
QString f(double v, const char* mask) { return vb::Format(v, QString::fromLatin1(mask)); }

// The line of a sheet whose field `name` is `text`.
const SheetLine* lineNamed(const EngineSheet& s, const QString& field, const QString& text)
{
    // The first match wins, and the pointer refers into `s.lines`, so the sheet must outlive it.
    for (const SheetLine& l : s.lines)
        if (l.field(field) == text)
            return &l;
    // Null means that no line matches; the lengths check relies on this to prove that a row is
    // absent.
    return nullptr;
}

// Looks a value up by the text of its name column. A missing line gives a marker text, so a failed
// comparison shows whether the line was absent or its value wrong.
QString valueOf(const EngineSheet& s, const QString& name)
{
    const SheetLine* l = lineNamed(s, QStringLiteral("名称"), name);
    return l ? l->field(QStringLiteral("値")) : QStringLiteral("<no line %1>").arg(name);
}

// Headings are name and text pairs searched in order. A missing one gives a marker, which no
// expected text equals, so it cannot pass for an empty heading.
QString headingOf(const EngineSheet& s, const QString& field)
{
    for (const auto& [n, text] : s.heading)
        if (n == field)
            return text;
    return QStringLiteral("<no heading %1>").arg(field);
}

EngineSheet costSheet(const Ostrel16::GaisanTable& table, const Ostrel16::GaisanResult& result, int kind)
{
    return CostDetailSheet(table, result, kind);
}

} // namespace

// Runs the engine once for both specifications, then builds a sheet for each and compares it with
// the engine's own result record. The masks fix the printed precision: forces have one decimal,
// grout bond lengths three, and the effect factor four.
TEST(EngineSheets, AnchorDesignCalculationPrintsTheEnginesNumbersOfEachSpecification)
{
    AnchorCase c;
    const std::vector<KekkaRecord> results = c.results();
    // Stops here on a wrong count, because the loop and the last comparison index both results.
    ASSERT_EQ(results.size(), 2u);
    for (int16_t spec = 1; spec <= 2; ++spec) {
        // Specification numbers count from 1 and the results from 0, so specification 2 is
        // `results[1]`.
        const KekkaRecord& r = results[static_cast<size_t>(spec - 1)];
        // A valid result carries -1, the VB value of True, so a comparison with 1 would fail.
        ASSERT_EQ(r.validFlag(), -1) << spec;
        const EngineSheet s = AnchorDesignSheet(*c.engine, c.record, spec, c.lengths);
        ASSERT_TRUE(s.ok()) << s.error.toStdString();
        SCOPED_TRACE(spec);
        EXPECT_EQ(headingOf(s, QStringLiteral("規格")), r.productName());
        EXPECT_EQ(headingOf(s, QStringLiteral("規格番号")), QString::number(spec));
        EXPECT_EQ(valueOf(s, QStringLiteral("設計アンカー力")), f(r.td(), "0.0"));
        EXPECT_EQ(valueOf(s, QStringLiteral("効果係数")), f(r.effectFactor(), "0.0000"));
        EXPECT_EQ(valueOf(s, QStringLiteral("テンドン")), r.tendonName());
        EXPECT_EQ(valueOf(s, QStringLiteral("許容引張力")), f(r.allowableForce(), "0.0"));
        EXPECT_EQ(valueOf(s, QStringLiteral("引張荷重")), f(r.tus(), "0.0"));
        EXPECT_EQ(valueOf(s, QStringLiteral("削孔径")), f(r.drillDiameter(), "0"));
        EXPECT_EQ(valueOf(s, QStringLiteral("テンドンの見掛けの周長")), f(r.perimeter(), "0.0"));
        EXPECT_EQ(valueOf(s, QStringLiteral("地盤とグラウトの定着長")), f(r.la(), "0.000"));
        EXPECT_EQ(valueOf(s, QStringLiteral("テンドンとグラウトの定着長")), f(r.lsa(), "0.000"));
        EXPECT_EQ(valueOf(s, QStringLiteral("アンカー定着長")), f(r.bondLength(), "0.00"));
        EXPECT_EQ(valueOf(s, QStringLiteral("周面摩擦抵抗")), f(r.frictionUsed(), "0.000"));
        // This is a fixed text and not a result field, so it holds only while the worked example
        // record yields 300.
        EXPECT_EQ(valueOf(s, QStringLiteral("必要抑止力")), QStringLiteral("300.00"));
        // The effect is a text: it stands in the wide column of the symbols, not in the values'.
        ASSERT_FALSE(r.effectText().isEmpty());
        const SheetLine* effect = lineNamed(s, QStringLiteral("名称"), QStringLiteral("アンカーの効果"));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->field(QStringLiteral("記号")), r.effectText());
        EXPECT_TRUE(effect->field(QStringLiteral("値")).isEmpty());
        // The two rows of the lengths, and no row for the empty entries after them.
        EXPECT_EQ(valueOf(s, QStringLiteral("第1段")), QStringLiteral("14.25"));
        // The input 15.5 must be padded to two decimals, giving "15.50".
        EXPECT_EQ(valueOf(s, QStringLiteral("第2段")), QStringLiteral("15.50"));
        EXPECT_EQ(lineNamed(s, QStringLiteral("名称"), QStringLiteral("第3段")), nullptr);
        // The -1 given to SetPageNo in AnchorCase reaches the sheet as this flag.
        EXPECT_TRUE(s.pageNumbers);
    }
    // The two specifications are designed differently: the sheets are not one sheet twice.
    EXPECT_NE(results[0].tendonName(), results[1].tendonName());
}

// Asks for specifications outside the two designed ones. The sheet must carry an error naming the
// number and no lines, and the builder must hand on that same error without making a page.
TEST(EngineSheets, AnchorSheetOfASpecificationTheCaseDoesNotHaveNamesIt)
{
    AnchorCase c;
    // With valid numbers 1 and 2, these are the values just below and just above the range, and a
    // negative one.
    for (const int16_t spec : {int16_t(0), int16_t(3), int16_t(-1)}) {
        const EngineSheet s = AnchorDesignSheet(*c.engine, c.record, spec, c.lengths);
        EXPECT_FALSE(s.ok()) << spec;
        EXPECT_TRUE(s.error.contains(QStringLiteral("規格 %1 の設計結果がありません").arg(spec))) << s.error.toStdString();
        EXPECT_TRUE(s.lines.empty());
        const BuiltReport built = BuildEngineSheet(s, formFolder());
        EXPECT_FALSE(built.ok());
        EXPECT_EQ(built.document.pageCount(), 0);
        EXPECT_EQ(built.error, s.error);
    }
}

// Prices the two-row pattern once for each of two work kinds, catches what the engine hands to its
// report output, and then compares the sheet made from each catch with the engine's table and
// totals.
TEST_F(CostTest, CostSheetShowsTheLineItemsAndTotalOfTheWorkKind)
{
    twoRowPattern();
    // Maintenance is switched on before pricing, since the second run needs a maintenance total
    // above zero.
    settings_.setMaintenanceOn(-1);
    // Holds copies, because the handler receives references and the comparisons run only after the
    // calculations have returned.
    struct Seen {
        Ostrel16::GaisanTable table;
        Ostrel16::GaisanResult result;
        int kind = -1;
    };
    std::vector<Seen> seen;
    auto costSheets = std::make_unique<enginesheets::CostSheetsTo>(
        [&](const Ostrel16::GaisanTable& t, const Ostrel16::GaisanResult& r, int k) {
            seen.push_back({t, r, k});
        });
    Ostrel16::AncDB db;
    db.SetAppPath(tmp_.path());
    for (const int kind : {0, 2}) {
        // The work kind is set before each Calc, and it comes back as the handler's third
        // argument.
        mode_.setWorkKind(static_cast<uint8_t>(kind));
        Ostrel16::GaisanResult r;
        db.Calc(settings_, mode_, input_, r);
    }
    costSheets.reset();
    // Each Calc must hand up exactly one sheet; the table of cases below reads both entries.
    ASSERT_EQ(seen.size(), 2u);

    struct Case {
        int kind;
        int32_t total;
        QString name;
    };
    // The work kind decides which field of the result is the total: AnchorCost for kind 0,
    // MaintCost for kind 2.
    const Case cases[] = {{0, seen[0].result.AnchorCost, QStringLiteral("アンカー工")},
                          {2, seen[1].result.MaintCost, QStringLiteral("維持管理工")}};
    for (size_t k = 0; k < 2; ++k) {
        const Case& cs = cases[k];
        const Seen& got = seen[k];
        ASSERT_EQ(got.kind, cs.kind);
        // A zero total would let an unpriced sheet match, so it is ruled out first.
        ASSERT_GT(cs.total, 0);
        const EngineSheet s = costSheet(got.table, got.result, got.kind);
        ASSERT_TRUE(s.ok());
        EXPECT_EQ(headingOf(s, QStringLiteral("工種")), cs.name);
        EXPECT_EQ(headingOf(s, QStringLiteral("合計金額")), f(cs.total, "#,##0"));
        // Table groups are numbered one above the work kind, so kind 0 reads group 1 and kind 2
        // reads group 3. Items within a group also count from 1.
        const int16_t group = static_cast<int16_t>(cs.kind + 1);
        const int16_t n = got.table.ItemCount(group);
        ASSERT_GT(n, 0);
        ASSERT_EQ(static_cast<int>(s.lines.size()), n + 1); // the items and the total
        // Wider than the 32-bit totals, so adding the amounts cannot overflow.
        int64_t sum = 0;
        for (int16_t i = 1; i <= n; ++i) {
            const Ostrel16::GaisanRow& item = *got.table.Item(group, i);
            const SheetLine& l = s.lines[static_cast<size_t>(i - 1)];
            EXPECT_EQ(l.field(QStringLiteral("名称")), item.Field1);
            EXPECT_EQ(l.field(QStringLiteral("規格")), item.Field2);
            // kNoAmount marks an item without an amount. It must print as "-", never as a number,
            // and it stays out of the sum below.
            EXPECT_EQ(l.field(QStringLiteral("金額")), item.Field6 == Ostrel16::kNoAmount ? QStringLiteral("-")
                                                                                         : f(item.Field6, "#,##0"));
            EXPECT_EQ(l.field(QStringLiteral("単価")), item.Field5 == Ostrel16::kNoAmount ? QStringLiteral("-")
                                                                                         : f(item.Field5, "#,##0"));
            if (item.Field6 != Ostrel16::kNoAmount)
                sum += item.Field6;
        }
        // The total printed is the engine's.
        EXPECT_EQ(s.lines.back().field(QStringLiteral("名称")), QStringLiteral("合計"));
        EXPECT_EQ(s.lines.back().field(QStringLiteral("金額")), f(cs.total, "#,##0"));
        if (cs.kind == 0) { // the anchor work is the sum of its line items
            EXPECT_EQ(sum, cs.total);
        }
    }
    // Kind 5 has no cost sheet, so the function must report an error even with a valid table and
    // result.
    EXPECT_FALSE(CostDetailSheet(seen[0].table, seen[0].result, 5).ok());
}

// Prints a frame through the engine and compares the sheet with the record and check items it
// handed up. Calculations that never ran or were refused must give an error instead of a sheet.
TEST(EngineSheets, ReactionBodyReportShowsTheHeadingAndEveryCheckItem)
{
    for (const float td : {250.0f, 1000.0f}) { // a frame that passes, and one that fails a check
        ReactionCase c(td);
        // Fills `printed`, `printedName` and `report`, so it has to run before any of them is
        // read.
        c.print();
        ASSERT_TRUE(c.report.Calculated);
        ASSERT_FALSE(c.report.Items.empty());
        EXPECT_EQ(c.printedName, c.name);
        const EngineSheet s = ReactionBodySheet(c.printed, c.printedName, c.report);
        ASSERT_TRUE(s.ok()) << s.error.toStdString();
        EXPECT_EQ(headingOf(s, QStringLiteral("アンカー工法")), c.report.AncInfo);
        // The force the engine designed with, as the result window shows it (250 → "250.00").
        EXPECT_EQ(headingOf(s, QStringLiteral("設計アンカー力")), f(td, "0.00"));
        EXPECT_EQ(headingOf(s, QStringLiteral("曲げモーメント")), f(c.printed.resultMoment(), "0.00"));
        EXPECT_EQ(headingOf(s, QStringLiteral("せん断力")), f(c.printed.resultShear(), "0.00"));
        EXPECT_EQ(headingOf(s, QStringLiteral("地盤反力度")), f(c.printed.resultPressure(), "0.00"));
        EXPECT_FALSE(headingOf(s, QStringLiteral("曲げモーメント")).isEmpty());
        EXPECT_EQ(headingOf(s, QStringLiteral("テンドン")), QStringLiteral("4S15.2"));
        // The main road names the frame by its main bar, as the range's report does.
        if (c.report.Passed) {
            const QString own = c.calc.ReportName(c.printed, c.report);
            EXPECT_TRUE(own.startsWith(QLatin1Char('D'))) << own.toStdString() << " " << c.printed.rebarTable(4, 1);
        }
        EXPECT_EQ(headingOf(s, QStringLiteral("法勾配")), QStringLiteral("1 : 1.20"));
        EXPECT_EQ(headingOf(s, QStringLiteral("名称")), QStringLiteral("D13"));
        EXPECT_EQ(headingOf(s, QStringLiteral("形式")), c.report.Summary);
        EXPECT_EQ(headingOf(s, QStringLiteral("総合判定")), c.report.Passed ? QStringLiteral("OK") : QStringLiteral("NG"));
        ASSERT_EQ(s.lines.size(), c.report.Items.size());
        bool anyNg = false;
        for (size_t i = 0; i < s.lines.size(); ++i) {
            const Pavek16::ReportItem& item = c.report.Items[i];
            const SheetLine& l = s.lines[i];
            EXPECT_EQ(l.field(QStringLiteral("項目")), item.name);
            EXPECT_EQ(l.field(QStringLiteral("作用値")), f(item.demand, "0.000"));
            // An item that is not checked still prints its acting value, but a full-width dash
            // replaces both its limit and its verdict. A checked item with limit 1.5 prints
            // "1.500".
            EXPECT_EQ(l.field(QStringLiteral("限界値")), item.checked ? f(item.limit, "0.000") : QStringLiteral("－"));
            EXPECT_EQ(l.field(QStringLiteral("単位")), item.unit);
            const QString verdict = !item.checked ? QStringLiteral("－") : item.ok ? QStringLiteral("OK") : QStringLiteral("NG");
            EXPECT_EQ(l.field(QStringLiteral("判定")), verdict);
            anyNg = anyNg || verdict == QStringLiteral("NG");
        }
        // Ties the overall verdict to the printed lines: the report fails exactly when at least
        // one line says NG. The two forces cover both outcomes.
        EXPECT_EQ(anyNg, !c.report.Passed) << td;
    }
    // A report info that no calculation has filled.
    Pavek16::HanReportInfo notCalculated;
    EXPECT_FALSE(ReactionBodySheet(HanDesignRecord(), QString(), notCalculated).ok());
    // A calculation that could not run prints no design sheet and says why.
    ReactionCase refused(0);
    refused.print();
    EXPECT_FALSE(refused.report.Calculated);
    const EngineSheet none = ReactionBodySheet(refused.printed, refused.printedName, refused.report);
    EXPECT_FALSE(none.ok());
    EXPECT_TRUE(none.error.contains(QStringLiteral("設計アンカー力が入力されていません。"))) << none.error.toStdString();
}

// Makes one sheet of each of the four sorts and checks its field names against the form it is
// drawn with and the Word template it is exported to. Renaming a field in only one of these places
// makes the test fail.
TEST_F(CostTest, EveryFieldASheetFillsIsInItsFormAndEveryHeadingInItsTemplate)
{
    twoRowPattern();
    Ostrel16::GaisanTable table;
    Ostrel16::GaisanResult result;
    // Keeps the table and result of the latest sheet; the work kind is ignored because the sheet
    // below is requested for kind 0 explicitly.
    auto costSheets = std::make_unique<enginesheets::CostSheetsTo>(
        [&](const Ostrel16::GaisanTable& t, const Ostrel16::GaisanResult& r, int) {
            table = t;
            result = r;
        });
    Ostrel16::AncDB db;
    db.SetAppPath(tmp_.path());
    Ostrel16::GaisanResult r;
    db.Calc(settings_, mode_, input_, r);
    costSheets.reset();
    AnchorCase anchor;
    ReactionCase reaction;
    reaction.print();
    WaleCase wale;

    const EngineSheet sheets[] = {AnchorDesignSheet(*anchor.engine, anchor.record, 1, anchor.lengths),
                                  CostDetailSheet(table, result, 0),
                                  ReactionBodySheet(reaction.printed, reaction.printedName, reaction.report),
                                  wale.sheet()};
    for (const EngineSheet& s : sheets) {
        SCOPED_TRACE(s.title.toStdString());
        ASSERT_TRUE(s.ok());
        ASSERT_FALSE(s.lines.empty());
        const FormReadResult form = ReadReportForm(formFolder() + s.form);
        ASSERT_TRUE(form.ok()) << form.error.toStdString();
        // A failed ASSERT inside the lambda leaves only the lambda, so the remaining fields are
        // still checked and reported.
        auto expectField = [&](const QString& part, const QString& field) {
            const FormPart* p = form.form->part(part);
            ASSERT_NE(p, nullptr) << part.toStdString();
            EXPECT_NE(p->field(field), nullptr) << part.toStdString() << "/" << field.toStdString();
        };
        for (const auto& [name, text] : s.heading)
            expectField(kPartTitle, name);
        // The page number part contains a field of the same name, hence the constant given twice.
        expectField(kPartPageNo, kPartPageNo);
        ASSERT_NE(form.form->part(kPartColumnHead), nullptr);
        // Each line names the form part that draws it, so its fields are looked up in that part.
        for (const SheetLine& l : s.lines)
            for (const auto& [name, text] : l.fields)
                expectField(l.part, name);

        // The Word template: its source holds every heading placeholder, and its table as many
        // columns as the sheet fills.
        const QString source = QStringLiteral(TELVOR_SOURCE_DIR "/src/reports/wordtemplates/TelvorData/Form/")
                               + s.wordTemplate.chopped(4) + QStringLiteral("/word/document.xml");
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << source.toStdString();
        const QString xml = QString::fromUtf8(file.readAll());
        for (const auto& [name, text] : s.heading) {
            EXPECT_TRUE(xml.contains(QLatin1Char('#') + name + QLatin1Char('#'))) << name.toStdString();
        }
        // Counts the grid columns of the whole document, so another table added to the template
        // would raise the number above `wordColumns`.
        EXPECT_EQ(xml.count(QStringLiteral("<w:gridCol ")), s.wordColumns);
        for (const SheetLine& l : s.lines) {
            // A line may leave columns unfilled but must not have more fields than the table has
            // columns.
            EXPECT_LE(static_cast<int32_t>(l.fields.size()), s.wordColumns);
        }
    }
}

// Gives the sheet 70 anchor rows, enough to run past one page, then checks the page furniture, the
// bottom edge of each text and the order of rows across the breaks.
TEST(EngineSheets, LongSheetsBreakPagesWithTheColumnHeadsAndPageNumbers)
{
    AnchorCase c;
    std::vector<double> lengths;
    // The lengths run from 10.00 to 27.25 and contain no zero, which would be taken as an empty
    // entry and print no row.
    for (int i = 0; i < 70; ++i)
        lengths.push_back(10.0 + 0.25 * i);
    const EngineSheet s = AnchorDesignSheet(*c.engine, c.record, 1, lengths);
    const BuiltReport built = BuildEngineSheet(s, formFolder());
    ASSERT_TRUE(built.ok()) << built.error.toStdString();
    ASSERT_GE(built.document.pageCount(), 2);
    EXPECT_EQ(built.pageCount, built.document.pageCount());
    QStringList all;
    for (int p = 0; p < built.document.pageCount(); ++p) {
        const ReportPage& page = built.document.pages[static_cast<size_t>(p)];
        const QStringList texts = page.textList();
        EXPECT_TRUE(texts.contains(QStringLiteral("記号・算定式"))) << "column heads on page " << p + 1;
        EXPECT_EQ(page.fieldText(kPartPageNo), QStringLiteral("- %1 -").arg(p + 1));
        // The title block belongs to the first page only, while column heads and page numbers
        // repeat.
        EXPECT_EQ(page.hasField(QStringLiteral("表題")), p == 0);
        for (const PageText& t : page.texts) {
            // The lower edge of a text is its top plus its height, and it must not pass the long
            // side of the A4 page.
            EXPECT_LE(t.box.y + t.box.h, kA4Long) << t.text.toStdString();
        }
        // Pages are appended in order, so a position in `all` also tells which text was printed
        // first.
        all += texts;
    }
    // Every line once, in order, none lost at a break.
    for (const QString& text : s.texts())
        if (!text.isEmpty()) {
            EXPECT_TRUE(all.contains(text)) << text.toStdString();
        }
    // Column heads and equal values may recur, so the single printing is checked on a row label
    // that is unique.
    EXPECT_EQ(all.count(QStringLiteral("第70段")), 1);
    EXPECT_LT(all.indexOf(QStringLiteral("第69段")), all.indexOf(QStringLiteral("第70段")));

    // Without the engine's page setting no number is printed.
    c.engine->SetPageNo(0);
    // The sheet takes the page setting when it is made, so it is built anew after SetPageNo; `s`
    // would still ask for numbers.
    const BuiltReport plain = BuildEngineSheet(AnchorDesignSheet(*c.engine, c.record, 1, lengths), formFolder());
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(plain.document.pages[0].fieldText(kPartPageNo), QString());
}

// Builds one sound sheet against an empty folder and then against a form with one field renamed.
// Both must fail without pages, and the message must name the missing form or field.
TEST(EngineSheets, AMissingFormOrFieldIsNamedAndGivesNoPages)
{
    AnchorCase c;
    const EngineSheet s = AnchorDesignSheet(*c.engine, c.record, 1, c.lengths);
    QTemporaryDir dir;
    // Folder and form name are joined by plain concatenation, so the folder has to end with a
    // slash.
    const QString folder = dir.path() + QLatin1Char('/');
    BuiltReport built = BuildEngineSheet(s, folder);
    EXPECT_FALSE(built.ok());
    EXPECT_EQ(built.document.pageCount(), 0);
    EXPECT_TRUE(built.error.contains(QStringLiteral("アンカー設計計算書.vfm"))) << built.error.toStdString();

    // The form without the field of the values.
    QFile in(formFolder() + s.form);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(in.readAll());
    const QString field = QStringLiteral("<field name=\"値\"");
    // Without a match the replacement would change nothing, and the copy would be a complete form.
    ASSERT_TRUE(xml.contains(field));
    // The opening quote is part of the search text, so only the field named exactly 値 is renamed
    // and longer names ending in it stay.
    xml.replace(field, QStringLiteral("<field name=\"値X\""));
    QFile out(folder + s.form);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(xml.toUtf8());
    // Closing writes out the buffered text before the builder opens the same path.
    out.close();
    built = BuildEngineSheet(s, folder);
    EXPECT_FALSE(built.ok());
    EXPECT_EQ(built.document.pageCount(), 0);
    EXPECT_TRUE(built.error.contains(QStringLiteral("「値」"))) << built.error.toStdString();
}
