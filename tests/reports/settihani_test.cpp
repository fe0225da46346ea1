// The installation-range report: its call sequence on the recording report library and on a
// recording Word builder, case by case (ranges, maintenance cost, the note, the limit, the
// kinds); the printed page on the real library with the shipped forms of every kind and
// variant; the Word document through the real builder from the program's templates, read back
// by another program.
#include "fakes/recordingreport.h"
#include "word_testsupport.h"

#include "model/design.h"
#include "platform/appfolder.h"
#include "platform/vberror.h"
#include "platform/vbnum.h"
#include "reports/settihani.h"
#include "reports/vireolib.h"
#include "reports/wordout.h"
#include "reports/wordwriters.h"
#include "reports_support.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <set>

using namespace reports;
using reporttest::kAssets;
using hanrept::HanReptRangeText;
using hanrept::HanReptReportText;

namespace {

// The program folder of a test: a given folder, or a temporary one.
class TempProgramFolder {
public:
    explicit TempProgramFolder(const QString& folder = {})
    {
        appfolder::setAppPath(folder.isEmpty() ? temp_.path() + QLatin1Char('/') : folder);
    }
    ~TempProgramFolder() { appfolder::setAppPath(QString()); }
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;
    static QString templates() { return appfolder::appPath() + QStringLiteral("TelvorAuto/"); }

private:
    QTemporaryDir temp_;
};

// Range i of a pattern with anchors: every text of every kind, costs that add up.
HanReptRangeText filledRange(int i, bool maintenance)
{
    HanReptRangeText r;
    const QString n = QString::number(i);
    r.TateSpan = QString::number(i + 1);
    r.Haridasi = {QStringLiteral("1.%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("0.%1").arg(i + 40)};
    r.TateYoko = {QStringLiteral("2.%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("3.%1").arg(i + 50)};
    r.HariHaba = QString::number(300 + i);
    r.BuzaiTaka = QString::number(400 + i);
    r.SyuTekkin = QStringLiteral("D1") + n;
    r.Honsuu = QString::number(2 + i);
    r.Stirrup = i % 2 ? QStringLiteral("D10") : QStringLiteral("-");
    r.StirrupKankaku = i % 2 ? QString::number(100 + i) : QStringLiteral("-");
    r.Kikaku = QStringLiteral("ＫＰ－") + n;
    r.NoriKoubai = QStringLiteral("%1.5").arg(40 + i);
    r.ToritukeKaku = QStringLiteral("%1.0").arg(60 + i);
    const QString mask = QStringLiteral("#,##0");
    const int anc = 100000 * i, han = 200000 * i + 1234, iji = maintenance ? 1000 * i : 0;
    r.AncKingaku = vb::Format(anc, mask);
    r.HanKingaku = vb::Format(han, mask);
    r.IjiKingaku = maintenance ? vb::Format(iji, mask) : QStringLiteral("-");
    r.Goukei = vb::Format(anc + han + iji, mask);
    return r;
}

struct Pattern {
    HanReptReportText s;
    std::vector<int> filled;
};

// The record as the window writes it: the named ranges filled, the others with an empty span
// (their other texts left from an earlier output), the totals the sums of the filled ranges.
Pattern pattern(std::vector<int> filled, bool maintenance = true, int16_t semi = 0, int16_t limit = -1)
{
    Pattern p;
    p.filled = filled;
    HanReptReportText& s = p.s;
    s.Title = QStringLiteral("(現場打コンクリートのり枠工)");
    s.SuiheiKankaku = QStringLiteral("2.50");
    s.TateKankaku = QStringLiteral("3.00");
    s.Td = QStringLiteral("412.3");
    s.Kakudo = QStringLiteral("35.0");
    s.SemiSquerOn = semi;
    s.ToritukeSeigenOn = limit;
    s.ToritukeSeigenText = QStringLiteral("12.5");
    for (int i = 1; i <= 10; ++i) {
        HanReptRangeText& r = s.RangeText[static_cast<size_t>(i - 1)];
        r = filledRange(i, maintenance);
        r.TateSpan.clear(); // no anchors; the rest left from an earlier output, never printed
        r.AncKingaku = QStringLiteral("999,999,999");
    }
    double anc = 0, han = 0, iji = 0, all = 0;
    for (int i : filled) {
        const HanReptRangeText r = filledRange(i, maintenance);
        anc += vb::CDbl(r.AncKingaku);
        han += vb::CDbl(r.HanKingaku);
        if (maintenance)
            iji += vb::CDbl(r.IjiKingaku);
        all += vb::CDbl(r.Goukei);
        s.RangeText[static_cast<size_t>(i - 1)] = r;
    }
    const QString mask = QStringLiteral("#,##0");
    s.TotalAncKingaku = vb::Format(anc, mask);
    s.TotalHanKingaku = vb::Format(han, mask);
    s.TotalIjiKingaku = maintenance ? vb::Format(iji, mask) : QStringLiteral("-");
    s.TotalGoukei = vb::Format(all, mask);
    return p;
}

std::vector<int> oneTo(int n)
{
    std::vector<int> v;
    for (int i = 1; i <= n; ++i)
        v.push_back(i);
    return v;
}

// The range fields of a kind in the order the page sets them.
QStringList rangeBases(int kind, bool maintenance)
{
    QStringList b{QStringLiteral("縦スパン数")};
    if (kind == 1 || kind == 4)
        b << QStringLiteral("上張出長") << QStringLiteral("下張出長");
    if (kind == 2 || kind == 3)
        b << QStringLiteral("縦長") << QStringLiteral("横幅");
    if (kind != 3)
        b << QStringLiteral("梁幅") << QStringLiteral("部材高") << QStringLiteral("主鉄筋") << QStringLiteral("本数");
    if (kind == 1 || kind == 2)
        b << QStringLiteral("スターラップ") << QStringLiteral("間隔");
    if (kind == 3)
        b << QStringLiteral("規格名");
    b << QStringLiteral("のり面勾配") << QStringLiteral("取付角") << QStringLiteral("アンカー概算工費")
      << QStringLiteral("反力体概算工費");
    if (maintenance)
        b << QStringLiteral("維持概算工費");
    b << QStringLiteral("概算工費合計");
    return b;
}

QString rangeValue(const HanReptRangeText& r, const QString& base)
{
    const std::pair<const char16_t*, QString> values[] = {
        {u"縦スパン数", r.TateSpan},      {u"上張出長", r.Haridasi.first},     {u"下張出長", r.Haridasi.second},
        {u"縦長", r.TateYoko.first},      {u"横幅", r.TateYoko.second},        {u"梁幅", r.HariHaba},
        {u"部材高", r.BuzaiTaka},         {u"主鉄筋", r.SyuTekkin},            {u"本数", r.Honsuu},
        {u"スターラップ", r.Stirrup},     {u"間隔", r.StirrupKankaku},         {u"規格名", r.Kikaku},
        {u"のり面勾配", r.NoriKoubai},    {u"取付角", r.ToritukeKaku},         {u"アンカー概算工費", r.AncKingaku},
        {u"反力体概算工費", r.HanKingaku}, {u"維持概算工費", r.IjiKingaku},    {u"概算工費合計", r.Goukei},
    };
    for (const auto& [name, value] : values)
        if (QString::fromUtf16(name) == base)
            return value;
    ADD_FAILURE() << "no range field " << base.toStdString();
    return {};
}

// The fields a page or document sets, in order, as (name, text) — from the recording of
// either backend.
using Fields = std::vector<std::pair<QString, QString>>;

Fields printedFields(const testsupport::RecordingReport& r)
{
    Fields out;
    for (const QString& c : r.calls) {
        if (!c.startsWith(QStringLiteral("Field ")))
            continue;
        const int eq = c.indexOf(QLatin1Char('='));
        out.emplace_back(c.mid(6, eq - 6), c.mid(eq + 1));
    }
    return out;
}

// A field name: its base name and its number.
const QRegularExpression& numberedField()
{
    static const QRegularExpression numbered(QStringLiteral("^(\\D+)(\\d+)$"));
    return numbered;
}

// The range numbers that have at least one field set.
std::set<int> rangesSet(const Fields& fields)
{
    std::set<int> out;
    for (const auto& f : fields) {
        const auto m = numberedField().match(f.first);
        if (m.hasMatch() && m.captured(2).toInt() <= 10)
            out.insert(m.captured(2).toInt());
    }
    return out;
}

QString rangeValueOf(const Fields& fields, const QString& name)
{
    for (const auto& f : fields)
        if (f.first == name)
            return f.second;
    return QStringLiteral("<not set>");
}

bool isSet(const Fields& fields, const QString& name)
{
    for (const auto& f : fields)
        if (f.first == name)
            return true;
    return false;
}

// The Word builder's calls as lines ("AppendTemplate 設置範囲1.doc", "ReplaceText #タイトル#=…").
class RecordingWordBuilder : public wordtest::NullBuilder {
public:
    QStringList calls;
    QString failOn; // a placeholder whose replacement fails

    void Start() override { calls << QStringLiteral("Start"); }
    void TemplateFolder(const QString& folder) override { calls << QStringLiteral("TemplateFolder ") + folder; }
    void AppendTemplate(const QString& name) override { calls << QStringLiteral("AppendTemplate ") + name; }
    int32_t ReplaceText(const QString& p, const QVariant& v, int16_t flag) override
    {
        if (p == failOn)
            vb::raise(vb::ErrInvalidProcedureCall, QStringLiteral("ReplaceText"), p);
        calls << QStringLiteral("ReplaceText ") + p + QLatin1Char('=') + word::valueText(v)
                     + (flag == 0 ? QString() : QStringLiteral(" flag ") + QString::number(flag));
        return 1;
    }
    void FillTable(const std::vector<const word::WordTableRow*>&, int32_t, int32_t, int32_t&, int32_t) override
    {
        calls << QStringLiteral("FillTable");
    }
    void SetRowBorder(int32_t, int32_t, int32_t) override { calls << QStringLiteral("SetRowBorder"); }
    void SetTableBorder(int32_t, int32_t) override { calls << QStringLiteral("SetTableBorder"); }
    void NewPage() override { calls << QStringLiteral("NewPage"); }
    void FinishPart() override { calls << QStringLiteral("FinishPart"); }
    void Finalize(int32_t v) override { calls << QStringLiteral("Finalize ") + QString::number(v); }
    void PageNumbers(int32_t, int32_t) override { calls << QStringLiteral("PageNumbers"); }
    void PageSetup(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) override
    {
        calls << QStringLiteral("PageSetup");
    }
    void Finish() override { calls << QStringLiteral("Finish"); }
    void Fail(const QString&) override { calls << QStringLiteral("Fail"); }

    // The placeholders replaced, without their number signs, with their texts.
    Fields replaced() const
    {
        Fields out;
        for (const QString& c : calls) {
            if (!c.startsWith(QStringLiteral("ReplaceText #")))
                continue;
            const int close = c.indexOf(QStringLiteral("#="));
            out.emplace_back(c.mid(13, close - 13), c.mid(close + 2));
        }
        return out;
    }
};

struct Recorded {
    testsupport::RecordingReport report;
    RecordingWordBuilder word;
    int16_t pages = 0;
};

// The page and the document of a pattern (within a test's program folder).
Recorded record(const Pattern& p, int16_t kind, int16_t maintenanceFlag)
{
    Recorded r;
    int16_t k = kind;
    r.pages = PrintSettiHani(r.report, p.s, maintenanceFlag, k);
    k = kind;
    WriteSettiHani(r.word, p.s, maintenanceFlag, k);
    return r;
}

} // namespace

// The set-up, the form with the maintenance cost before Start and the chosen one after it, the
// header, the ranges, the totals, then the one page drawn and closed.
TEST(SettiHani, PrintsTheSetUpTheFormsAndOnePageInOrder)
{
    TempProgramFolder folder;
    const Pattern p = pattern({1}, false, 0, -1);
    const Recorded r = record(p, 2, 0);
    EXPECT_EQ(r.pages, 1);
    const QStringList head{
        QStringLiteral("OutDevice=5"),
        QStringLiteral("SetPrinter=1"),
        QStringLiteral("ImageFileName=ANC_SET.rdf"),
        QStringLiteral("ImageWidth=0"),
        QStringLiteral("ImageHeight=0"),
        QStringLiteral("TopMargin=0"),
        QStringLiteral("LeftMargin=0"),
        QStringLiteral("SetPrinter=3"),
        QStringLiteral("PrinterDevMode=2,9,2970,2100,,,1,,1,,,1,"),
        QStringLiteral("FormName=設置範囲2.vfm"),
        QStringLiteral("CharOverFlow=1"),
        QStringLiteral("PrintMode=2"),
        QStringLiteral("Start"),
        QStringLiteral("FormName=設置範囲2_1.vfm"),
        QStringLiteral("Field タイトル=(現場打コンクリートのり枠工)"),
        QStringLiteral("Field アンカー水平間隔=2.50"),
        QStringLiteral("Field 縦間隔=3.00"),
        QStringLiteral("Field 設計アンカー力=412.3"),
        QStringLiteral("Field アンカー傾角=35.0"),
        QStringLiteral("Field 取付制限値=アンカー取付角の制限値 ＝　± 12.5  (°)"),
        QStringLiteral("Field 縦スパン数1=2"),
        QStringLiteral("Field 縦長1=2.01"),
        QStringLiteral("Field 横幅1=3.51"),
        QStringLiteral("Field 梁幅1=301"),
        QStringLiteral("Field 部材高1=401"),
        QStringLiteral("Field 主鉄筋1=D11"),
        QStringLiteral("Field 本数1=3"),
        QStringLiteral("Field スターラップ1=D10"),
        QStringLiteral("Field 間隔1=101"),
        QStringLiteral("Field のり面勾配1=41.5"),
        QStringLiteral("Field 取付角1=61.0"),
        QStringLiteral("Field アンカー概算工費1=100,000"),
        QStringLiteral("Field 反力体概算工費1=201,234"),
        QStringLiteral("Field 概算工費合計1=301,234"),
        QStringLiteral("Field アンカー概算工費11=100,000"),
        QStringLiteral("Field 反力体概算工費11=201,234"),
        QStringLiteral("Field 概算工費合計11=301,234"),
        QStringLiteral("DrawForm"),
        QStringLiteral("NewPage"),
        QStringLiteral("End"),
    };
    EXPECT_EQ(r.report.calls, head);
    // The Word document: the folder, the chosen template once, the same texts, Finalize(1);
    // no page set-up of its own.
    const QStringList word{
        QStringLiteral("TemplateFolder ") + TempProgramFolder::templates(),
        QStringLiteral("AppendTemplate 設置範囲2_1.doc"),
    };
    ASSERT_GE(r.word.calls.size(), 3);
    EXPECT_EQ(r.word.calls.mid(0, 2), word);
    EXPECT_EQ(r.word.calls.last(), QStringLiteral("Finalize 1"));
    EXPECT_EQ(r.word.calls.count(QStringLiteral("Finalize 1")), 1);
    EXPECT_TRUE(rangeValueOf(r.word.replaced(), QStringLiteral("取付制限値"))
                == QStringLiteral("アンカー取付角の制限値 =　± 12.5  (°)"));
}

// The cases of the page: which ranges, which form, the note, the limit and the maintenance
// fields; the Word document names the same fields with the same texts in the same order.
TEST(SettiHani, RangesFormsNoteAndLimitByCase)
{
    TempProgramFolder folder;
    struct Case {
        const char* what;
        int16_t kind;
        std::vector<int> filled;
        bool maintenance;
        int16_t semi;
        int16_t limit;
        const char* form;
        bool note;
    };
    const Case cases[] = {
        {"ranges 1 to 3", 1, {1, 2, 3}, true, 0, -1, "設置範囲1.vfm", false},
        {"no range with anchors", 2, {}, true, 0, -1, "設置範囲2.vfm", false},
        {"all ten ranges", 4, oneTo(10), true, 0, -1, "設置範囲4.vfm", false},
        {"an empty range between filled ones", 3, {1, 2, 4}, true, 0, -1, "設置範囲3.vfm", false},
        {"an empty range 2 before range 3", 1, {1, 3}, true, 0, -1, "設置範囲1.vfm", false},
        {"only the last range", 2, {10}, true, 0, -1, "設置範囲2.vfm", false},
        {"maintenance cost off", 1, {1, 2, 3}, false, 0, -1, "設置範囲1_1.vfm", false},
        {"maintenance cost off, kind 4", 4, {2, 5}, false, 0, -1, "設置範囲4_1.vfm", false},
        {"kind 3 with the note", 3, {1}, true, -1, -1, "設置範囲3.vfm", true},
        {"kind 3 without maintenance, the note", 3, {1}, false, -1, 0, "設置範囲3_1.vfm", true},
        {"kind 1 never prints the note", 1, {1}, true, -1, -1, "設置範囲1.vfm", false},
        {"kind 2 never prints the note", 2, {1}, true, -1, -1, "設置範囲2.vfm", false},
        {"kind 4 never prints the note", 4, {1}, true, -1, -1, "設置範囲4.vfm", false},
        {"limit off", 2, {1, 2}, true, 0, 0, "設置範囲2.vfm", false},
    };
    for (const Case& c : cases) {
        const Pattern p = pattern(c.filled, c.maintenance, c.semi, c.limit);
        const Recorded r = record(p, c.kind, c.maintenance ? -1 : 0);
        const Fields fields = printedFields(r.report);
        EXPECT_EQ(r.pages, 1) << c.what;
        EXPECT_EQ(r.report.form(), QString::fromUtf8(c.form)) << c.what;
        EXPECT_EQ(r.report.callsStartingWith(QStringLiteral("FormName=")).first(),
                  QStringLiteral("FormName=設置範囲%1.vfm").arg(c.kind))
            << c.what;
        EXPECT_EQ(rangesSet(fields), std::set<int>(c.filled.begin(), c.filled.end())) << c.what;
        // Each listed range: exactly the kind's fields, with the range's own texts.
        for (int i : c.filled) {
            QStringList names;
            for (const auto& f : fields) {
                const auto m = numberedField().match(f.first);
                if (m.hasMatch() && m.captured(2).toInt() == i)
                    names << m.captured(1);
            }
            EXPECT_EQ(names, rangeBases(c.kind, c.maintenance)) << c.what << ", range " << i;
            for (const QString& base : names)
                EXPECT_EQ(rangeValueOf(fields, base + QString::number(i)),
                          rangeValue(p.s.RangeText[static_cast<size_t>(i - 1)], base))
                    << c.what << ", " << base.toStdString() << i;
        }
        // The totals always, under the number 11.
        EXPECT_EQ(rangeValueOf(fields, QStringLiteral("アンカー概算工費11")), p.s.TotalAncKingaku) << c.what;
        EXPECT_EQ(rangeValueOf(fields, QStringLiteral("反力体概算工費11")), p.s.TotalHanKingaku) << c.what;
        EXPECT_EQ(rangeValueOf(fields, QStringLiteral("概算工費合計11")), p.s.TotalGoukei) << c.what;
        EXPECT_EQ(isSet(fields, QStringLiteral("維持概算工費11")), c.maintenance) << c.what;
        if (c.maintenance) {
            EXPECT_EQ(rangeValueOf(fields, QStringLiteral("維持概算工費11")), p.s.TotalIjiKingaku) << c.what;
        }
        for (const auto& f : fields)
            if (!c.maintenance) {
                EXPECT_FALSE(f.first.startsWith(QStringLiteral("維持"))) << c.what << ": " << f.first.toStdString();
            }
        EXPECT_EQ(isSet(fields, QStringLiteral("SemiSquerComment")), c.note) << c.what;
        if (c.note) {
            EXPECT_EQ(rangeValueOf(fields, QStringLiteral("SemiSquerComment")), QStringLiteral("※反力体は45°傾ける"));
        }
        EXPECT_EQ(isSet(fields, QStringLiteral("取付制限値")), c.limit == -1) << c.what;
        // One page, drawn once.
        EXPECT_EQ(r.report.count(QStringLiteral("DrawForm")), 1) << c.what;
        EXPECT_EQ(r.report.count(QStringLiteral("NewPage")), 1) << c.what;
        EXPECT_EQ(r.report.calls.last(), QStringLiteral("End")) << c.what;

        // Word: the template of the variant, the same fields and texts in the same order; only
        // the limit line's equals sign differs.
        EXPECT_EQ(r.word.calls.count(QStringLiteral("AppendTemplate ") + QString::fromUtf8(c.form).replace(
                                         QStringLiteral(".vfm"), QStringLiteral(".doc"))),
                  1)
            << c.what;
        Fields inWord = r.word.replaced();
        for (auto& f : inWord)
            if (f.first == QStringLiteral("取付制限値")) {
                EXPECT_TRUE(f.second.contains(QStringLiteral(" =　± "))) << c.what;
                f.second.replace(QStringLiteral(" =　± "), QStringLiteral(" ＝　± "));
            }
        EXPECT_EQ(inWord, fields) << c.what;
        EXPECT_EQ(r.word.calls.last(), QStringLiteral("Finalize 1")) << c.what;
        EXPECT_EQ(r.word.calls.count(QStringLiteral("PageSetup")) + r.word.calls.count(QStringLiteral("PageNumbers")),
                  0)
            << c.what;
    }
}

// Ranges 1, 2 and 4 carry anchors and range 3 none: range 4 is printed, and the printed range
// costs add up to the printed totals — on paper and in Word.
TEST(SettiHani, EveryRangeWithAnchorsIsPrintedAndTheRangesAddUpToTheTotals)
{
    TempProgramFolder folder;
    for (const bool maintenance : {true, false}) {
        const Pattern p = pattern({1, 2, 4}, maintenance);
        for (int16_t kind = 1; kind <= 4; ++kind) {
            const Recorded r = record(p, kind, maintenance ? -1 : 0);
            for (const Fields& fields : {printedFields(r.report), r.word.replaced()}) {
                EXPECT_EQ(rangeValueOf(fields, QStringLiteral("縦スパン数4")), QStringLiteral("5")) << kind;
                EXPECT_FALSE(isSet(fields, QStringLiteral("縦スパン数3"))) << kind;
                QStringList costs{QStringLiteral("アンカー概算工費"), QStringLiteral("反力体概算工費"),
                                  QStringLiteral("概算工費合計")};
                if (maintenance)
                    costs << QStringLiteral("維持概算工費");
                for (const QString& cost : costs) {
                    double sum = 0;
                    for (int i = 1; i <= 10; ++i)
                        if (isSet(fields, cost + QString::number(i)))
                            sum += vb::CDbl(rangeValueOf(fields, cost + QString::number(i)));
                    EXPECT_EQ(sum, vb::CDbl(rangeValueOf(fields, cost + QStringLiteral("11"))))
                        << cost.toStdString() << " kind " << kind << (maintenance ? " with" : " without")
                        << " maintenance";
                }
            }
        }
    }
}

// A kind outside 1 to 4 sets the report up and starts nothing (page count still 1); the Word
// document gets its folder and Finalize(1) and no template.
TEST(SettiHani, AKindOutside1To4OnlySetsUp)
{
    TempProgramFolder folder;
    for (int16_t kind : {int16_t(0), int16_t(5)}) {
        const Recorded r = record(pattern({1, 2}), kind, -1);
        EXPECT_EQ(r.pages, 1);
        EXPECT_EQ(r.report.calls.size(), 9) << r.report.calls.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(r.report.calls.last(), QStringLiteral("PrinterDevMode=2,9,2970,2100,,,1,,1,,,1,"));
        EXPECT_EQ(r.report.count(QStringLiteral("Start")), 0);
        EXPECT_EQ(r.word.calls,
                  (QStringList{QStringLiteral("TemplateFolder ") + TempProgramFolder::templates(), QStringLiteral("Finalize 1")}));
    }
}

// An empty cost (one that cannot be computed) is set as an empty field and replaces its
// placeholder by nothing; a field the library refuses ends the page with the library's error,
// and a failing replacement ends the document before Finalize.
TEST(SettiHani, EmptyCostsStayEmptyAndFailuresReachTheCaller)
{
    TempProgramFolder folder;
    Pattern p = pattern({1, 2});
    p.s.RangeText[1].AncKingaku.clear();
    p.s.RangeText[1].Goukei.clear();
    p.s.TotalAncKingaku.clear();
    p.s.TotalGoukei.clear();
    const Recorded r = record(p, 1, -1);
    for (const Fields& fields : {printedFields(r.report), r.word.replaced()}) {
        EXPECT_EQ(rangeValueOf(fields, QStringLiteral("アンカー概算工費2")), QString());
        EXPECT_EQ(rangeValueOf(fields, QStringLiteral("概算工費合計2")), QString());
        EXPECT_EQ(rangeValueOf(fields, QStringLiteral("アンカー概算工費11")), QString());
        EXPECT_EQ(rangeValueOf(fields, QStringLiteral("概算工費合計11")), QString());
        EXPECT_EQ(rangeValueOf(fields, QStringLiteral("反力体概算工費2")), p.s.RangeText[1].HanKingaku);
    }

    testsupport::RecordingReport refusing;
    refusing.refuseFields << QStringLiteral("本数2");
    int16_t kind = 1;
    EXPECT_THROW(PrintSettiHani(refusing, p.s, -1, kind), vb::VbError);
    EXPECT_EQ(refusing.count(QStringLiteral("End")), 0);
    EXPECT_EQ(refusing.count(QStringLiteral("DrawForm")), 0);

    RecordingWordBuilder failing;
    failing.failOn = QStringLiteral("#本数2#");
    EXPECT_THROW(WriteSettiHani(failing, p.s, -1, kind), vb::VbError);
    EXPECT_EQ(failing.calls.count(QStringLiteral("Finalize 1")), 0);
}

// ---- the real report library and the shipped forms ----

// Every kind and variant, with every range, the note and the limit set: each field the page
// fills is in its form, the page is one landscape A4 page, and every text is on it inside the
// paper.
TEST(SettiHaniForms, EveryKindAndVariantFindsEveryFieldAndFitsOneLandscapePage)
{
    TempProgramFolder folder(kAssets);
    for (int16_t kind = 1; kind <= 4; ++kind)
        for (const bool maintenance : {true, false}) {
            const Pattern p = pattern(oneTo(10), maintenance, -1, -1);
            Vireolib80::Report report;
            int16_t k = kind;
            QString error;
            try {
                EXPECT_EQ(PrintSettiHani(report, p.s, maintenance ? -1 : 0, k), 1);
            } catch (const vb::VbError& e) {
                error = e.description();
            }
            const std::string what = SettiHaniFormName(kind, maintenance ? -1 : 0).toStdString();
            ASSERT_TRUE(error.isEmpty()) << what << ": " << error.toStdString();
            ASSERT_FALSE(report.failed()) << what << ": " << report.failureMessage().toStdString();
            const ReportDocument& doc = report.Document();
            ASSERT_EQ(doc.pageCount(), 1) << what;
            const ReportPage& page = doc.pages[0];
            EXPECT_TRUE(page.landscape()) << what;
            EXPECT_EQ(page.width, 29700) << what;
            EXPECT_EQ(page.fieldText(QStringLiteral("タイトル")), p.s.Title) << what;
            EXPECT_EQ(page.fieldText(QStringLiteral("取付制限値")), SettiHaniLimitText(QStringLiteral("12.5"))) << what;
            EXPECT_EQ(page.hasField(QStringLiteral("SemiSquerComment")), kind == 3) << what;
            for (int i = 1; i <= 10; ++i)
                for (const QString& base : rangeBases(kind, maintenance))
                    EXPECT_EQ(page.fieldText(base + QString::number(i)),
                              rangeValue(p.s.RangeText[static_cast<size_t>(i - 1)], base))
                        << what << " " << base.toStdString() << i;
            EXPECT_EQ(page.fieldText(QStringLiteral("概算工費合計11")), p.s.TotalGoukei) << what;
            EXPECT_EQ(page.hasField(QStringLiteral("維持概算工費11")), maintenance) << what;
            EXPECT_TRUE(page.textList().contains(QStringLiteral("合 計"))) << what;
            for (const PageText& t : page.texts) {
                EXPECT_GE(t.box.x, 0) << what << " " << t.text.toStdString();
                EXPECT_GE(t.box.y, 0) << what << " " << t.text.toStdString();
                EXPECT_LE(t.box.x + t.box.w, page.width) << what << " " << t.text.toStdString();
                EXPECT_LE(t.box.y + t.box.h, page.height) << what << " " << t.text.toStdString();
            }
        }
}

// A form without the maintenance cost has no maintenance field: setting one is refused.
TEST(SettiHaniForms, TheVariantsWithoutMaintenanceHaveNoMaintenanceField)
{
    TempProgramFolder folder(kAssets);
    for (int16_t kind = 1; kind <= 4; ++kind) {
        const Pattern p = pattern({1}, true);
        Vireolib80::Report report;
        int16_t k = kind;
        // The record holds maintenance texts but the flag asks for the "_1" form: had the page
        // set a maintenance field, the form would refuse it.
        EXPECT_NO_THROW(PrintSettiHani(report, p.s, 0, k));
        EXPECT_FALSE(report.failed());
        Vireolib80::Report direct;
        direct.setFormName(kAssets + QStringLiteral("/TelvorAuto/") + SettiHaniFormName(kind, 0)
                           + QStringLiteral(".vfm"));
        direct.Start();
        direct.setFormName(kAssets + QStringLiteral("/TelvorAuto/") + SettiHaniFormName(kind, 0)
                           + QStringLiteral(".vfm"));
        EXPECT_THROW(direct.SetFieldText(QStringLiteral("維持概算工費1"), QStringLiteral("1")), vb::VbError)
            << kind;
    }
}

// ---- the Word document through the real builder ----

namespace {

class SettiHaniWord : public wordtest::BuilderFixture {
protected:
    void SetUp() override
    {
        wordtest::BuilderFixture::SetUp();
        builder.setDefaultTemplateFolder(QStringLiteral(TELVOR_BUILT_ASSETS_DIR "/TelvorAuto/"));
    }

    QJsonObject write(const HanReptReportText& s, int16_t kind, int16_t maintenanceFlag)
    {
        TempProgramFolder folder(QStringLiteral(TELVOR_BUILT_ASSETS_DIR));
        Design d;
        d.CostSettings.setMaintenanceOn(maintenanceFlag);
        word::WordOut out(builder, ProgramWordWriters(d));
        ReportRequest request;
        request.ReportType = commands::ReportType::RangeList;
        request.Variant = kind;
        request.Ranges = s;
        result = out.WordSettiHani(request);
        if (builder.savedFile().isEmpty())
            return {};
        return wordtest::readDocx(builder.savedFile());
    }

    word::WordOutResult result = word::WordOutResult::Failed;
};

// The range table of a document: the table whose last row begins with "合 計".
QJsonArray rangeTable(const QJsonObject& doc)
{
    for (const QJsonValue& t : doc[QStringLiteral("tables")].toArray()) {
        const QJsonArray rows = t.toArray();
        if (!rows.isEmpty() && rows.last().toArray()[0].toString() == QStringLiteral("合 計"))
            return rows;
    }
    return {};
}

} // namespace

// Every kind and variant: the parts well-formed, no placeholder left, one landscape A4 section,
// the header values, and the range table with each range's texts in its own row (range 3
// empty between 2 and 4) and the totals in the last row.
TEST_F(SettiHaniWord, EveryKindAndVariantFillsItsTable)
{
    for (int16_t kind = 1; kind <= 4; ++kind)
        for (const bool maintenance : {true, false}) {
            const Pattern p = pattern({1, 2, 4}, maintenance, -1, -1);
            const QJsonObject doc = write(p.s, kind, maintenance ? -1 : 0);
            const std::string what = SettiHaniFormName(kind, maintenance ? -1 : 0).toStdString();
            ASSERT_EQ(result, word::WordOutResult::Done) << what;
            EXPECT_TRUE(doc[QStringLiteral("bad_parts")].toArray().isEmpty()) << what;
            EXPECT_TRUE(doc[QStringLiteral("placeholders")].toArray().isEmpty())
                << what << ": " << wordtest::strings(doc[QStringLiteral("placeholders")]).join(' ').toStdString();
            const QJsonArray sections = doc[QStringLiteral("sections")].toArray();
            ASSERT_EQ(sections.size(), 1) << what;
            EXPECT_TRUE(sections[0].toObject()[QStringLiteral("landscape")].toBool()) << what;
            EXPECT_NEAR(sections[0].toObject()[QStringLiteral("width")].toDouble(), 297, 0.5) << what;

            const QString text = wordtest::allText(doc);
            EXPECT_FALSE(text.contains(QLatin1Char('#'))) << what;
            for (const QString& v : {p.s.Title, p.s.SuiheiKankaku, p.s.Td, SettiHaniWordLimitText(QStringLiteral("12.5"))})
                EXPECT_TRUE(text.contains(v)) << what << ": " << v.toStdString();
            EXPECT_EQ(text.contains(SettiHaniSemiSquerNote()), kind == 3) << what;
            EXPECT_EQ(text.contains(QStringLiteral("維持管理")), maintenance) << what;

            const QJsonArray table = rangeTable(doc);
            ASSERT_EQ(table.size(), 2 + 10 + 1) << what;
            for (int i = 1; i <= 10; ++i) {
                const QStringList row = wordtest::strings(table[1 + i]);
                EXPECT_EQ(row.first(), QString::number(i)) << what;
                const bool filled = i == 1 || i == 2 || i == 4;
                QStringList cells;
                for (const QString& base : rangeBases(kind, maintenance))
                    cells << (filled ? rangeValue(p.s.RangeText[static_cast<size_t>(i - 1)], base) : QString());
                EXPECT_EQ(row.mid(1), cells) << what << " range " << i;
            }
            QStringList totals = wordtest::strings(table.last());
            totals.removeDuplicates(); // the merged caption cell reads once per column it spans
            QStringList expected{QStringLiteral("合 計"), p.s.TotalAncKingaku, p.s.TotalHanKingaku};
            if (maintenance)
                expected << p.s.TotalIjiKingaku;
            expected << p.s.TotalGoukei;
            EXPECT_EQ(totals, expected) << what;
        }
}
