// The Word brief design report written with the real builder from the program's own
// templates, read back by another program (tests/tools/docx_report.py): page 1 with the case's
// values, the stage tables of 37 rows a page with the totals on the last, values rounded in
// double with halves to even and unset ones as "-", no placeholder left over, the picture and
// the page set-up.
#include "briefcase.h"
#include "platform/drawsurface.h"
#include "word_testsupport.h"

#include "reports/wordkani.h"
#include "reports/wordout.h"
#include "reports/wordwriters.h"

#include <QJsonArray>
#include <QMap>

using namespace reports;

namespace {

class WordKani : public wordtest::BuilderFixture {
protected:
    void SetUp() override
    {
        wordtest::BuilderFixture::SetUp();
        builder.setDefaultTemplateFolder(QStringLiteral(TELVOR_BUILT_ASSETS_DIR "/TelvorAuto/"));
    }

    // Writes the report of the case through the Word output frame; the document read back.
    QJsonObject write(briefcase::Case& c)
    {
        briefcase::ProgramFolder folder(QStringLiteral(TELVOR_BUILT_ASSETS_DIR));
        word::WordOut out(builder, ProgramWordWriters(c.d));
        word::KaniReportInputs in;
        in.values[3] = c.screen.BondLength;
        in.values[4] = c.screen.Counter;
        in.summaryAngle = c.screen.SummaryAngle;
        in.summaryMethod = c.screen.SummaryMethod;
        in.picturePath = briefcase::picture();
        ReportRequest request;
        request.Brief = c.screen;
        request.BriefWord = in;
        result = out.WordKaniReport(request);
        messagesShown = messages.calls().size();
        if (builder.savedFile().isEmpty())
            return {};
        return wordtest::readDocx(builder.savedFile());
    }

    word::WordOutResult result = word::WordOutResult::Failed;
    size_t messagesShown = 0;
};

// The stage tables of the document: those whose first row is the stage heading.
std::vector<QJsonArray> stageTables(const QJsonObject& doc)
{
    std::vector<QJsonArray> out;
    for (const QJsonValue& t : doc[QStringLiteral("tables")].toArray()) {
        const QJsonArray rows = t.toArray();
        if (!rows.isEmpty() && rows[0].toArray()[0].toString() == QStringLiteral("段数"))
            out.push_back(rows);
    }
    return out;
}

QStringList cells(const QJsonArray& row) { return wordtest::strings(row); }

} // namespace

TEST_F(WordKani, StagePagesHold37RowsAndTheLastOneTheTotals)
{
    struct Row {
        int rows;
        std::vector<int> perPage;
    };
    for (const Row& t : {Row{0, {0}}, Row{37, {37}}, Row{38, {37, 1}}, Row{75, {37, 37, 1}}, Row{101, {37, 37, 27}}}) {
        briefcase::Case c(t.rows);
        const QJsonObject doc = write(c);
        ASSERT_EQ(result, word::WordOutResult::Done) << t.rows;
        EXPECT_TRUE(doc[QStringLiteral("bad_parts")].toArray().isEmpty());
        EXPECT_TRUE(doc[QStringLiteral("placeholders")].toArray().isEmpty())
            << t.rows << ": " << QJsonDocument(doc[QStringLiteral("placeholders")].toArray()).toJson().toStdString();
        const std::vector<QJsonArray> tables = stageTables(doc);
        ASSERT_EQ(tables.size(), t.perPage.size()) << t.rows;
        int row = 0;
        double free = 0, anchor = 0;
        for (size_t p = 0; p < tables.size(); ++p) {
            const bool last = p + 1 == tables.size();
            // Heading, the rows, and the totals only on the last page.
            ASSERT_EQ(tables[p].size(), 1 + t.perPage[p] + (last ? 1 : 0)) << t.rows << " page " << p;
            for (int k = 0; k < t.perPage[p]; ++k, ++row) {
                const QStringList r = cells(tables[p][1 + k].toArray());
                EXPECT_EQ(r[0], QString::number(row + 1));
                EXPECT_EQ(r[1], vb::Format(briefcase::Case::freeLength(row), QStringLiteral("###0.00")));
                EXPECT_EQ(r[2], QStringLiteral("4.5"));
                free += briefcase::Case::freeLength(row);
                anchor += briefcase::Case::anchorLength(row);
            }
        }
        const QStringList totals = cells(tables.back().last().toArray());
        EXPECT_EQ(totals[0], QStringLiteral("合計"));
        EXPECT_EQ(totals[1], vb::Format(free, QStringLiteral("###0.00"))) << t.rows;
        EXPECT_EQ(totals[2], vb::Format(4.5 * t.rows, QStringLiteral("##0.0"))) << t.rows;
        EXPECT_EQ(totals[3], vb::Format(anchor, QStringLiteral("###0.00"))) << t.rows;
        EXPECT_TRUE(totals[4].startsWith(QStringLiteral("30.00"))) << totals[4].toStdString();
        EXPECT_TRUE(totals[4].contains(QStringLiteral("単純平均")));
        EXPECT_EQ(doc[QStringLiteral("page_breaks")].toInt(), static_cast<int>(tables.size())) << t.rows;
    }
}

TEST_F(WordKani, PageOneCarriesTheCaseThePictureAndThePageSetUp)
{
    briefcase::Case c(12, 1);
    c.d.UnitSystem = UnitSystemCode::Gravitational;
    c.d.AncInput.setDesignStandard(AncDesignRecord::kStandardBuilding);
    c.d.AncInput.setTighteningEffect(1);
    c.d.AncInput.setTanPhi(1.0f);
    const QJsonObject doc = write(c);
    ASSERT_EQ(result, word::WordOutResult::Done);
    const QString text = wordtest::allText(doc);
    for (const char* expected : {"北斜面地区", "No.12 測線", "地すべり対策工 詳細設計", "(φ=45.000°)", "15.3 kN/m", "30.00°",
                                 "3.00 m", "10 段", "36.9°", "引き止め効果", "0.30 N/mm²",
                                 "0.11 N/mm²", "Fタイプ", "周長", "250.0", "F100", "12.7", "135", "2.35", "3.96", "4.5",
                                 "※各段のすべり面勾配の総和を段数で除した角度"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_TRUE(doc[QStringLiteral("placeholders")].toArray().isEmpty());
    const QJsonArray pictures = doc[QStringLiteral("pictures")].toArray();
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_DOUBLE_EQ(pictures[0].toObject()[QStringLiteral("width")].toDouble(), 92.0);
    EXPECT_DOUBLE_EQ(pictures[0].toObject()[QStringLiteral("height")].toDouble(), 102.0);
    const QJsonObject section = doc[QStringLiteral("sections")].toArray().last().toObject();
    EXPECT_DOUBLE_EQ(section[QStringLiteral("width")].toDouble(), 210.0);
    EXPECT_DOUBLE_EQ(section[QStringLiteral("height")].toDouble(), 297.0);
    EXPECT_TRUE(doc[QStringLiteral("page_field")].toBool());
}

// The figures the preview prints in the format it prints them: tan φ "0.000" (0.267949 → 0.268),
// the planned safety factor "0.00", the summary angle as the screen's total shows it (12.1).
TEST_F(WordKani, FiguresAreWrittenAsThePreviewPrintsThem)
{
    briefcase::Case c(3);
    c.d.AncInput.setTighteningEffect(1);
    c.d.AncInput.setTanPhi(0.267949f);
    c.d.AncInput.setFormulaKind(0);
    c.d.AncInput.setPlannedSafetyFactor(1.2f);
    c.screen.SummaryAngle = QStringLiteral("12.1");
    const QJsonObject doc = write(c);
    ASSERT_EQ(result, word::WordOutResult::Done);
    const QString text = wordtest::allText(doc);
    EXPECT_TRUE(text.contains(QStringLiteral("0.268"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("0.267949"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1.20"))) << text.toStdString();
    const std::vector<QJsonArray> tables = stageTables(doc);
    ASSERT_FALSE(tables.empty());
    const QStringList totals = cells(tables.back().last().toArray());
    EXPECT_TRUE(totals[4].startsWith(QStringLiteral("12.1"))) << totals[4].toStdString();
    EXPECT_FALSE(totals[4].startsWith(QStringLiteral("12.10"))) << totals[4].toStdString();
}

// Every anchor class and both standards write a whole document without a placeholder left.
TEST_F(WordKani, EveryClassAndStandardLeavesNoPlaceholder)
{
    for (int16_t cls = 0; cls <= 9; ++cls)
        for (uint8_t standard : {0, 1}) {
            briefcase::Case c(3, cls);
            c.d.AncInput.setDesignStandard(standard);
            c.d.AncInput.setFormulaKind(standard);
            c.screen.PrintPageNo = 0;
            const QJsonObject doc = write(c);
            ASSERT_EQ(result, word::WordOutResult::Done) << cls << " " << int(standard);
            EXPECT_TRUE(doc[QStringLiteral("placeholders")].toArray().isEmpty()) << cls;
            EXPECT_FALSE(doc[QStringLiteral("page_field")].toBool());
        }
}

// A value beyond 327.675 is written like any other (rounded in double, halves to even) and
// the rows after it follow; an unset value is a dash.
TEST_F(WordKani, LargeValuesRoundInDoubleAndUnsetOnesAreADash)
{
    briefcase::Case c(3);
    c.screen.Stage.FreeLength[0] = 400.125;
    c.screen.Stage.AnchorLength[0] = 0.125;
    c.screen.Stage.FreeLength[1] = vb::kUnsetDouble;
    c.screen.Stage.FreeLength[2] = 6.75;
    const QJsonObject doc = write(c);
    ASSERT_EQ(result, word::WordOutResult::Done);
    const std::vector<QJsonArray> tables = stageTables(doc);
    ASSERT_EQ(tables.size(), 1u);
    ASSERT_EQ(tables[0].size(), 5);
    EXPECT_EQ(cells(tables[0][1].toArray())[1], QStringLiteral("400.12"));
    EXPECT_EQ(cells(tables[0][1].toArray())[3], QStringLiteral("0.12"));
    EXPECT_EQ(cells(tables[0][2].toArray())[1], QStringLiteral("-"));
    EXPECT_EQ(cells(tables[0][3].toArray())[1], QStringLiteral("6.75"));
    EXPECT_EQ(cells(tables[0][4].toArray())[1], QStringLiteral("406.88"));
}

TEST_F(WordKani, ACounterNamingNoResultFailsWithItsNumberAndLeavesNoFile)
{
    briefcase::Case c(3);
    c.screen.Counter = 9;
    write(c);
    EXPECT_EQ(result, word::WordOutResult::Failed);
    EXPECT_TRUE(outputFiles().isEmpty());
    ASSERT_EQ(messagesShown, 1u);
    EXPECT_TRUE(messages.calls().back().text.contains(QStringLiteral("9 番"))) << messages.calls().back().text.toStdString();
}

namespace {

// The templates appended and the texts replaced, in order.
class PartsBuilder final : public wordtest::NullBuilder {
public:
    QStringList templates;
    QMap<QString, QString> texts;
    void AppendTemplate(const QString& name) override { templates << name; }
    int32_t ReplaceText(const QString& key, const QVariant& value, int16_t) override
    {
        texts[key] = value.toString();
        return 1;
    }
};

} // namespace

// Each part is chosen by its setting's values 0 and 1 only: another value appends no template
// (and a BookType of 2 is not the building standard's part).
TEST(WordKaniParts, SettingsOutsideZeroAndOneAppendNoPart)
{
    struct Case {
        const char* name;
        uint8_t tightening, formula, book;
        QStringList present, absent;
    };
    const QString s11 = QStringLiteral("地すべり1-1.doc"), s12 = QStringLiteral("地すべり1-2.doc");
    const QString s21 = QStringLiteral("地すべり2-1_tate.doc"), s22 = QStringLiteral("地すべり2-2_tate.doc");
    const QString b1 = QStringLiteral("共通B-1.doc"), b2 = QStringLiteral("共通B-2.doc");
    const Case cases[] = {
        {"all 0", 0, 0, 0, {s11, s21, b1}, {s12, s22, b2}},
        {"all 1", 1, 1, 1, {s12, s22, b2}, {s11, s21, b1}},
        {"all 2", 2, 2, 2, {}, {s11, s12, s21, s22, b1, b2}},
        {"only the standard 3", 0, 1, 3, {s11, s22}, {b1, b2}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        briefcase::Case c(3);
        c.d.AncInput.setTighteningEffect(k.tightening);
        c.d.AncInput.setFormulaKind(k.formula);
        c.d.AncInput.setDesignStandard(k.book);
        PartsBuilder b;
        word::KaniReportInputs in;
        in.values[3] = c.screen.BondLength;
        in.values[4] = c.screen.Counter;
        WriteKaniReport(b, c.d, in, c.screen.Stage, 0);
        for (const QString& t : k.present)
            EXPECT_TRUE(b.templates.contains(t)) << t.toStdString();
        for (const QString& t : k.absent)
            EXPECT_FALSE(b.templates.contains(t)) << t.toStdString();
        EXPECT_TRUE(b.templates.contains(QStringLiteral("共通C.doc")));
    }
}

// τb of the report: the tendon specification's own value, else the one the engine designed the
// shown pattern with; a dash only when neither exists.
TEST(WordKaniParts, BondStressFromTheSpecificationOrThePatternsRecord)
{
    struct Case {
        const char* name;
        float own;
        double designed;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"own value", 1.2f, 0.8, "#τb_SI#", "1.20"},
        {"the pattern's", vb::kUnsetSingle, 0.8, "#τb_SI#", "0.80"},
        {"neither", vb::kUnsetSingle, 0.0, "#τb_なし#", "-"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        briefcase::Case c(3);
        for (int i = 0; i < 3; ++i)
            c.d.AncInput.setTendonValue(i, 1, k.own);
        for (KekkaRecord& r : c.d.Results.KekkaMasterList)
            r.setBondStress(k.designed);
        c.d.Results.KekkaList = c.d.Results.KekkaMasterList;
        PartsBuilder b;
        word::KaniReportInputs in;
        in.values[3] = c.screen.BondLength;
        in.values[4] = c.screen.Counter;
        WriteKaniReport(b, c.d, in, c.screen.Stage, 0);
        EXPECT_EQ(b.texts.value(QString::fromUtf8(k.key), QStringLiteral("<none>")), QString::fromUtf8(k.expected));
    }
}
