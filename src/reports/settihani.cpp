/*
 * Fills the installation-range report of one of four kinds from ready-made texts, as a printed
 * page or a Word document. Both outputs run through writeContent, which picks the fields for the
 * kind, sets their order and hands each name and text to a callback; the callback sets a form
 * field or replaces a placeholder. The public entry points prepare the output and switch on the
 * kind, and the per-kind functions pass a fixed kind on to printKind or writeKind. The maintenance
 * flag picks the form or template as well as the fields, so these must stay in step.
 */
#include "reports/settihani.h"

#include "reports/reportfolder.h"
#include "reports/wordbuilder.h"

#include <QVariant>

namespace reports {

using hanrept::HanReptRangeText;
using hanrept::HanReptReportText;

namespace {

// The totals reuse the cost field names of the ranges with this number behind them, as in
// "概算工費合計11", so the range numbers must stay below it.
constexpr int kTotalNumber = 11;


// Only -1 counts as on; a flag of 1 is off.
bool maintenanceOn(int16_t flag) { return flag == -1; }

// One range field: its base name, the text it takes and the kinds that print it (bit k − 1
// for kind k). The cost fields follow the columns of the list; the maintenance cost is set
// only with the maintenance cost on.
struct RangeField {
    const char16_t* base;
    // Gives a reference into the range passed in, so nothing is copied and the range must outlive
    // the use of the text.
    const QString& (*text)(const HanReptRangeText&);
    unsigned kinds;
    bool maintenance = false;
};

constexpr unsigned K1 = 1u, K2 = 2u, K3 = 4u, K4 = 8u, KAll = K1 | K2 | K3 | K4;

// A new entry reaches the printed page and the Word document alike, so its numbered field belongs
// in the form and the template of every kind in its mask.
const RangeField kRangeFields[] = {
    {u"縦スパン数", [](const HanReptRangeText& r) -> const QString& { return r.TateSpan; }, KAll},
    {u"上張出長", [](const HanReptRangeText& r) -> const QString& { return r.Haridasi.first; }, K1 | K4},
    {u"下張出長", [](const HanReptRangeText& r) -> const QString& { return r.Haridasi.second; }, K1 | K4},
    {u"縦長", [](const HanReptRangeText& r) -> const QString& { return r.TateYoko.first; }, K2 | K3},
    {u"横幅", [](const HanReptRangeText& r) -> const QString& { return r.TateYoko.second; }, K2 | K3},
    {u"梁幅", [](const HanReptRangeText& r) -> const QString& { return r.HariHaba; }, K1 | K2 | K4},
    {u"部材高", [](const HanReptRangeText& r) -> const QString& { return r.BuzaiTaka; }, K1 | K2 | K4},
    {u"主鉄筋", [](const HanReptRangeText& r) -> const QString& { return r.SyuTekkin; }, K1 | K2 | K4},
    {u"本数", [](const HanReptRangeText& r) -> const QString& { return r.Honsuu; }, K1 | K2 | K4},
    {u"スターラップ", [](const HanReptRangeText& r) -> const QString& { return r.Stirrup; }, K1 | K2},
    {u"間隔", [](const HanReptRangeText& r) -> const QString& { return r.StirrupKankaku; }, K1 | K2},
    {u"規格名", [](const HanReptRangeText& r) -> const QString& { return r.Kikaku; }, K3},
    {u"のり面勾配", [](const HanReptRangeText& r) -> const QString& { return r.NoriKoubai; }, KAll},
    {u"取付角", [](const HanReptRangeText& r) -> const QString& { return r.ToritukeKaku; }, KAll},
    {u"アンカー概算工費", [](const HanReptRangeText& r) -> const QString& { return r.AncKingaku; }, KAll},
    {u"反力体概算工費", [](const HanReptRangeText& r) -> const QString& { return r.HanKingaku; }, KAll},
    {u"維持概算工費", [](const HanReptRangeText& r) -> const QString& { return r.IjiKingaku; }, KAll, true},
    {u"概算工費合計", [](const HanReptRangeText& r) -> const QString& { return r.Goukei; }, KAll},
};

// What the printed page and the Word document share: the same texts in the same order, each
// handed to `put` with its field name. The Word document names a field between number signs.
template <class Put>
void writeContent(int16_t kind, const HanReptReportText& s, int16_t maintenanceFlag, bool word, Put put)
{
    const bool maintenance = maintenanceOn(maintenanceFlag);
    put(QStringLiteral("タイトル"), s.Title);
    put(QStringLiteral("アンカー水平間隔"), s.SuiheiKankaku);
    put(QStringLiteral("縦間隔"), s.TateKankaku);
    put(QStringLiteral("設計アンカー力"), s.Td);
    put(QStringLiteral("アンカー傾角"), s.Kakudo);
    if (kind == 3 && s.SemiSquerOn == -1)
        put(QStringLiteral("SemiSquerComment"), SettiHaniSemiSquerNote());
    // The only use of the word switch: the two outputs differ here in the equals sign.
    if (s.ToritukeSeigenOn == -1)
        put(QStringLiteral("取付制限値"),
            word ? SettiHaniWordLimitText(s.ToritukeSeigenText) : SettiHaniLimitText(s.ToritukeSeigenText));

    // Every range that carries anchors, under its own number: a range without anchors
    // (empty span) may stand between two that have them, and its row is left empty.
    const unsigned bit = 1u << (kind - 1);
    for (int i = 1; i <= hanrept::kReportRanges; ++i) {
        const HanReptRangeText& r = s.RangeText[static_cast<size_t>(i) - 1];
        if (r.TateSpan.isEmpty())
            continue;
        for (const RangeField& f : kRangeFields) {
            // For kind 3 the bit is 1 << 2 = 4: "縦長" with K2 | K3 = 6 is printed, while "主鉄筋" with
            // K1 | K2 | K4 = 11 is skipped.
            if ((f.kinds & bit) == 0 || (f.maintenance && !maintenance))
                continue;
            put(QString::fromUtf16(f.base) + QString::number(i), f.text(r));
        }
    }

    const QString total = QString::number(kTotalNumber);
    put(QStringLiteral("アンカー概算工費") + total, s.TotalAncKingaku);
    put(QStringLiteral("反力体概算工費") + total, s.TotalHanKingaku);
    if (maintenance)
        put(QStringLiteral("維持概算工費") + total, s.TotalIjiKingaku);
    put(QStringLiteral("概算工費合計") + total, s.TotalGoukei);
}

void printKind(Vireolib80::ReportApi& r, int16_t kind, const HanReptReportText& s, int16_t maintenanceFlag)
{
    // Start always runs under the form with the maintenance cost, "設置範囲N"; the form that is filled
    // and drawn is named after Start and follows the flag.
    r.setFormName(AutoForm(SettiHaniFormName(kind, -1)));
    r.setCharOverFlow(1);
    r.setPrintMode(2);
    r.Start();
    r.setFormName(AutoForm(SettiHaniFormName(kind, maintenanceFlag)));
    writeContent(kind, s, maintenanceFlag, false,
                 [&r](const QString& field, const QString& text) { r.SetFieldText(field, text); });
    r.DrawForm();
    r.NewPage();
    r.End();
}

void writeKind(word::Builder& b, int16_t kind, const HanReptReportText& s, int16_t maintenanceFlag)
{
    // The template must be appended first, because the replacing works on text that is already in
    // the document. The count from ReplaceText is not checked, so a name the template lacks raises
    // nothing here.
    b.AppendTemplate(SettiHaniFormName(kind, maintenanceFlag) + QStringLiteral(".doc"));
    writeContent(kind, s, maintenanceFlag, true, [&b](const QString& field, const QString& text) {
        b.ReplaceText(QLatin1Char('#') + field + QLatin1Char('#'), QVariant(text), 0);
    });
}

} // namespace

QString SettiHaniFormName(int16_t kind, int16_t maintenanceFlag)
{
    // Kind 2 gives "設置範囲2" with the flag at -1 and "設置範囲2_1" with 0.
    QString name = QStringLiteral("設置範囲") + QString::number(kind);
    if (!maintenanceOn(maintenanceFlag))
        name += QStringLiteral("_1");
    return name;
}

QString SettiHaniLimitText(const QString& limit)
{
    return QStringLiteral("アンカー取付角の制限値 ＝　± ") + limit + QStringLiteral("  (°)");
}

QString SettiHaniWordLimitText(const QString& limit)
{
    return QStringLiteral("アンカー取付角の制限値 =　± ") + limit + QStringLiteral("  (°)");
}

QString SettiHaniSemiSquerNote() { return QStringLiteral("※反力体は45°傾ける"); }

int16_t PrintSettiHani(Vireolib80::ReportApi& report, const HanReptReportText& s, int16_t maintenanceFlag,
                       int16_t& kind)
{
    SetUpLandscape(report);
    // The switch is what keeps the kind within 1 to 4; writeContent relies on that when it shifts
    // by kind − 1. The kind comes in by reference but is not changed.
    switch (kind) {
    case 1: PrintSettiHani1(report, s, maintenanceFlag); break;
    case 2: PrintSettiHani2(report, s, maintenanceFlag); break;
    case 3: PrintSettiHani3(report, s, maintenanceFlag); break;
    case 4: PrintSettiHani4(report, s, maintenanceFlag); break;
    default: break;
    }
    // Also returned for a kind outside 1 to 4, so 1 does not prove that a page was drawn.
    return 1;
}

void PrintSettiHani1(Vireolib80::ReportApi& r, const HanReptReportText& s, int16_t m) { printKind(r, 1, s, m); }
void PrintSettiHani2(Vireolib80::ReportApi& r, const HanReptReportText& s, int16_t m) { printKind(r, 2, s, m); }
void PrintSettiHani3(Vireolib80::ReportApi& r, const HanReptReportText& s, int16_t m) { printKind(r, 3, s, m); }
void PrintSettiHani4(Vireolib80::ReportApi& r, const HanReptReportText& s, int16_t m) { printKind(r, 4, s, m); }

void WriteSettiHani(word::Builder& b, const HanReptReportText& s, int16_t maintenanceFlag, int16_t& kind)
{
    // Set before the switch because the templates are appended by bare file name.
    b.TemplateFolder(AutoFolder());
    switch (kind) {
    case 1: WriteSettiHani1(b, s, maintenanceFlag); break;
    case 2: WriteSettiHani2(b, s, maintenanceFlag); break;
    case 3: WriteSettiHani3(b, s, maintenanceFlag); break;
    case 4: WriteSettiHani4(b, s, maintenanceFlag); break;
    default: break;
    }
    b.Finalize(1);
}

void WriteSettiHani1(word::Builder& b, const HanReptReportText& s, int16_t m) { writeKind(b, 1, s, m); }
void WriteSettiHani2(word::Builder& b, const HanReptReportText& s, int16_t m) { writeKind(b, 2, s, m); }
void WriteSettiHani3(word::Builder& b, const HanReptReportText& s, int16_t m) { writeKind(b, 3, s, m); }
void WriteSettiHani4(word::Builder& b, const HanReptReportText& s, int16_t m) { writeKind(b, 4, s, m); }

} // namespace reports
