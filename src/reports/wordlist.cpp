#include "reports/wordlist.h"

#include "reports/reportfolder.h"
#include "platform/vberror.h"
#include "platform/vbnum.h"
#include "reports/anchorlist.h"
#include "reports/wordbuilder.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace reports {

namespace {

const QString kListDash = QStringLiteral("-");
constexpr int32_t kFirstDataRow = 6;   // rows 1 to 5 of each title table are its headings
constexpr int32_t kFirstPageRows = 10; // the header page leaves room for 10 rows
constexpr int32_t kPageRows = 25;


// A number or text the program keeps for "no value": the unset sentinels of every type, the
// row object's "-99999", the unset amount and the unset construction days. None of them may
// reach the document.
bool isFillerNumber(double v)
{
    return !std::isfinite(v) || v <= -9e10 || v == -99999.0 || v == -32768.0 || v == vb::kUnsetAmount;
}

bool isFillerText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (t == word::kNoCellValue)
        return true;
    if (!vb::IsNumeric(t))
        return false;
    try {
        return isFillerNumber(vb::CDbl(t));
    } catch (const vb::VbError&) {
        return true; // beyond the range of a Double: no value the list can show
    }
}

// A cell text of the result list that stands for zero ("0", and "0.00" as the list prints a
// missing section; an empty cell holds no section either).
bool isZeroText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QStringLiteral("0"))
        return true;
    if (!vb::IsNumeric(t))
        return false;
    try {
        return vb::CDbl(t) == 0;
    } catch (const vb::VbError&) {
        return false;
    }
}

QString formatted(float v, const char* mask)
{
    return isFillerNumber(v) ? kListDash : vb::Format(v, QString::fromLatin1(mask));
}
QString formatted(double v, const char* mask)
{
    return isFillerNumber(v) ? kListDash : vb::Format(v, QString::fromLatin1(mask));
}

// The Word column of the maintenance cost in each layout (0: none); the templates without
// maintenance cost have no such column, so the items after it move one column left.
int32_t maintenanceColumn(int32_t layout)
{
    switch (layout) {
    case 1: return 18;
    case 2: return 16;
    case 4: return 17;
    case 5: return 17;
    case 6: return 15;
    case 7: return 16;
    default: return 0;
    }
}

// One row of a list table: the row object, placed in the columns of the template it fills.
class ListTableRow final : public word::WordTableRow {
public:
    ListTableRow(int16_t maintenanceFlag, int32_t layout)
        : row(maintenanceFlag), skipped_(maintenanceFlag == -1 ? 0 : maintenanceColumn(layout))
    {
        row.setUseFileFlg(layout);
    }

    int32_t Colums(int32_t item) const override
    {
        const int32_t column = row.Colums(item);
        if (skipped_ == 0 || column < skipped_)
            return column;
        return column == skipped_ ? 0 : column - 1;
    }
    QString Values(int32_t item) const override
    {
        const QString v = row.Values(item);
        // Only the items placed in a column are asked for; none of them shows a filler.
        return isFillerText(v) ? kListDash : v;
    }

    clsAnchorList row;

private:
    int32_t skipped_;
};

} // namespace

AnchorListTitle AnchorListTitleOf(int16_t hanTypeCode, int16_t maintenanceFlag, int16_t withDays)
{
    const bool days = withDays != 0;
    AnchorListTitle t;
    QString family;
    if (hanTypeCode >= 6) {
        family = QStringLiteral("Niji");
        t.layout = days ? 6 : 2;
        t.columns = 17;
    } else if (hanTypeCode == 5) {
        family = QStringLiteral("GRASP");
        t.layout = days ? 7 : 4;
        t.columns = 18;
    } else {
        family = QStringLiteral("Genba");
        t.layout = days ? 5 : 1;
        t.columns = 19;
    }
    t.name = QStringLiteral("List_Title_") + family + (maintenanceFlag == -1 ? QString() : QStringLiteral("0"))
             + (days ? QStringLiteral("_Day") : QString()) + QStringLiteral(".doc");
    return t;
}

void WriteListHeader(word::Builder& b, const CostListContext& c)
{
    auto text = [&b](const char16_t* placeholder, const QVariant& value) {
        b.ReplaceText(QString::fromUtf16(placeholder), value, 0);
    };
    const AncDesignRecord& a = c.Anc;
    const int32_t unit = AncDesignRecord::unitIndex(c.UnitSystem);
    const bool tau = a.designStandard() == 0; // skin friction τ and Fs; else τa of the ground

    text(u"#地区名#", a.siteName());
    text(u"#測線名#", a.surveyLineName());
    text(u"#備考#", a.remarks());
    text(u"#抑止SI#", formatted(a.pr(unit), "###0.0"));
    if (c.ResultCount == 1 && !isFillerNumber(a.tendonValue(0, unit)))
        text(u"#許容付着SI#", formatted(a.tendonValue(0, unit), "0.00"));
    else
        text(u"#なし4#", c.TauBText.isEmpty() ? kListDash : c.TauBText);
    if (tau) {
        text(u"#τTitle#", QStringLiteral("アンカー体の周面摩擦抵抗"));
        text(u"#摩擦抵抗SI#", formatted(a.skinFriction(unit), "0.00"));
    } else {
        text(u"#τTitle#", QStringLiteral("定着地盤の許容摩擦応力度"));
        // The SI entry whatever the unit system, as the design conditions screen keeps it.
        text(u"#摩擦抵抗SI#", formatted(a.allowableFriction(AncDesignRecord::unitIndex(1)), "0.00"));
        text(u"#τa#", QStringLiteral("a"));
    }
    if (c.ThetaMode == 0)
        text(u"#平均角度#", formatted(c.ThetaValue, "#0.00"));
    else
        text(u"#なし3#", c.ThetaText.isEmpty() ? kListDash : c.ThetaText);
    if (a.tighteningEffect() == 1)
        text(u"#tanφ#", formatted(a.tanPhi(), "#0.00000"));
    else
        text(u"#なし2#", kListDash);
    if (a.pullEffect() == 1 && a.tighteningEffect() == 1)
        text(u"#アンカー効果#", QStringLiteral("引き止め効果　+　締め付け効果"));
    else if (a.pullEffect() == 1)
        text(u"#アンカー効果#", QStringLiteral("引き止め効果"));
    else
        text(u"#アンカー効果#", QStringLiteral("締め付け効果"));
    if (a.formulaKind() == 0)
        text(u"#計画安全率#", formatted(a.plannedSafetyFactor(), "0.00"));
    else
        text(u"#なし#", kListDash);
    text(u"#設計安全率#", tau ? formatted(a.safetyFactor(), "#0.0") : kListDash);
    text(u"#テンドンタイプ#", c.ResultCount == 1 ? c.TendonType : kListDash);
    switch (a.anchorRank()) {
    case 0: text(u"#アンカーランク#", QStringLiteral("ランクB")); break;
    case 1: text(u"#アンカーランク#", QStringLiteral("ランクA（常時）")); break;
    case 2: text(u"#アンカーランク#", QStringLiteral("ランクA（地震時）")); break;
    default: break;
    }
}

void SetListUnits(word::Builder& b, int16_t hanEngineType)
{
    auto text = [&b](const char16_t* placeholder, const QString& value) {
        b.ReplaceText(QString::fromUtf16(placeholder), value, 0);
    };
    switch (hanEngineType) {
    case 1:
    case 2:
    case 5:
        text(u"#uetuki#", hanEngineType == 5 ? QStringLiteral("2") : QString());
        text(u"#suuryou_tani#", QStringLiteral("m"));
        text(u"#TateTitle#", QStringLiteral("縦間隔"));
        text(u"#YokoTitle#", QStringLiteral("横間隔"));
        break;
    case 3:
    case 4:
        text(u"#suuryou_tani#", QStringLiteral("基"));
        text(u"#TateTitle#", QStringLiteral("縦長"));
        text(u"#YokoTitle#", QStringLiteral("横長"));
        break;
    case 6: break;
    default: text(u"#suuryou_tani#", QStringLiteral("基")); break;
    }
}

void SetListHanryokuName(word::Builder& b, const QString& hanName, const QString& nijiTypeName)
{
    b.ReplaceText(QStringLiteral("#反力体名#"), hanName + nijiTypeName, 0);
}

void SetAnchorListRow(clsAnchorList& row, const CostListContext& c, int32_t gridRow, int16_t withDays)
{
    const int32_t r = gridRow + 1;
    const bool days = withDays != 0;
    // The cell as the list shows it; a filler as a dash.
    auto cell = [&](int column) {
        const QString t = c.cell(column, gridRow);
        return isFillerText(t) ? kListDash : t;
    };
    auto set = [&row](const char16_t* placeholder, const QVariant& value) {
        row.SetFieldText(QString::fromUtf16(placeholder), value);
    };

    set(u"#番号#", r);
    set(u"#DAN#", cell(2));
    set(u"#SUI#", cell(3));
    set(u"#kaku#", cell(4));
    set(u"#Td_SI#", cell(5));
    set(u"#ANCHOR8#", cell(7));
    set(u"#kettei#", cell(10));
    if (!days) {
        set(u"#danmen_jiyuu#", cell(11));
        set(u"#danmen_teityaku#", cell(12));
        set(u"#danmen_anchor#", cell(13));
    }
    const QString c14 = cell(14);
    set(u"#an_anchor#", c14);
    const bool noSection = isZeroText(cell(22));
    if (!c14.isEmpty()) {
        set(u"#an_kingaku#", cell(15));
        if (days)
            set(u"#AncDay#", cell(28));
        if (!noSection || cell(17).isEmpty()) {
            const QString c16 = cell(16);
            set(u"#han_suu#", vb::IsNumeric(c16) ? vb::Format(c16, QStringLiteral("0.00")) : c16);
        } else {
            set(u"#ba2#", kListDash);
        }
        if (days) {
            set(u"#HanDay#", cell(29));
            set(u"#TotalDay#", cell(30));
        }
        set(u"#han_kingaku#", cell(17));
        set(u"#goukei#", vb::Format(cell(18), QStringLiteral("#,###,###")));
    } else {
        set(u"#an_kingaku#", QString());
        set(u"#han_suu#", QString());
        set(u"#han_kingaku#", QString());
        set(u"#goukei#", QString());
    }
    if (c.MaintenanceFlag == -1)
        set(u"#Iji_kingaku#", c14.isEmpty() ? QString() : cell(26));

    if (cell(11).isEmpty())
        return;
    if (c.HanTypeCode >= 6) {
        set(u"#KikakuName#", cell(25));
    } else if (c.HanTypeCode == 5) {
        const QString c31 = cell(31);
        if (!noSection) {
            const qsizetype comma = c31.indexOf(QLatin1Char(','));
            set(u"#RC#", comma < 0 ? QString() : c31.left(comma));
            set(u"#BP#", comma < 0 ? QString() : c31.mid(comma + 1));
        } else {
            set(u"#RC#", c31);
        }
    } else {
        // The sizes of a site-built body are numbers; anything else is a list the program
        // cannot print, and the whole output stops here with the row named.
        const QString t20 = cell(20);
        const QString t21 = cell(21);
        auto size = [&](const QString& t, const char16_t* what) -> QVariant {
            if (t == kListDash)
                return kListDash; // no value: printed as a dash
            if (!vb::IsNumeric(t))
                vb::raise(vb::ErrTypeMismatch, QStringLiteral("basWordOut.SetAnchorListRow"),
                          QStringLiteral("アンカー一覧表の %1 行目の反力体の%2「%3」が数値ではありません。")
                              .arg(QString::number(r), QString::fromUtf16(what), t));
            return vb::CDbl(t);
        };
        const QVariant tate = size(t20, u"縦の寸法");
        const QVariant yoko = size(t21, u"横の寸法");
        auto zero = [](const QVariant& v) { return v.typeId() == QMetaType::Double && v.toDouble() == 0; };
        if (zero(tate) && zero(yoko))
            return;
        set(u"#han_Tate#", tate);
        set(u"#han_Yoko#", yoko);
        if (!noSection) {
            set(u"#han_Atusa#", vb::Format(cell(22), QStringLiteral("###")) + QStringLiteral("×")
                                    + vb::Format(cell(23), QStringLiteral("###")));
        } else if (!cell(31).isEmpty()) {
            set(u"#han_Atusa#", cell(31));
        } else {
            set(u"#ba#", vb::IsNumeric(cell(16)) ? kListDash : QString());
        }
    }
}

void WriteAnchorList(word::Builder& b, const CostListContext& c, int16_t withDays, int32_t listPages,
                     const QString& hanName)
{
    const int32_t n = std::max<int32_t>(c.PatternCount, 0);
    b.TemplateFolder(AutoFolder());
    const AnchorListTitle title = AnchorListTitleOf(c.HanTypeCode, c.MaintenanceFlag, withDays);

    for (int32_t i = 1; i <= listPages; ++i) {
        int32_t last = (i - 1) * kPageRows + kFirstPageRows;
        int32_t first = last - (kPageRows - 1);
        if (first < 1) {
            b.AppendTemplate(QStringLiteral("List_Header.doc"));
            WriteListHeader(b, c);
            first = 1;
        }
        last = std::min(last, n);

        b.AppendTemplate(title.name);
        SetListUnits(b, c.HanEngineType);
        // The page's rows live until its table is filled.
        std::deque<ListTableRow> rows;
        std::vector<const word::WordTableRow*> collection;
        for (int32_t r = first; r <= last; ++r) {
            ListTableRow& row = rows.emplace_back(c.MaintenanceFlag, title.layout);
            SetAnchorListRow(row.row, c, r - 1, withDays);
            collection.push_back(&row);
        }
        int32_t firstRow = kFirstDataRow;
        b.FillTable(collection, title.columns, static_cast<int32_t>(collection.size()), firstRow, 0);
        b.SetRowBorder(kFirstDataRow - 1, -3, 6);
        b.SetTableBorder(-3, 6);
        b.WordApp().Selection().EndKey(6);
        if (i < listPages)
            b.NewPage();
        SetListHanryokuName(b, hanName, c.NijiTypeName);
    }
    if (c.PrintPageNo == -1)
        b.PageNumbers(1, 0);
    b.PageSetup(10, 10, 10, 10, 10, 10, 297, 210);
}

} // namespace reports
