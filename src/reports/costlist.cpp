#include "reports/costlist.h"

#include "reports/reportfolder.h"
#include "platform/vbraise.h"
#include "platform/vbnum.h"
#include "records/kekkarecord.h"
#include "reports/reportpages.h"

#include <algorithm>
#include <cmath>

namespace reports {

using Vireolib80::ReportApi;

namespace {

const QString kCostDash = QStringLiteral("-");
// Page 1 holds the header of this height and 10 rows, every later page 25 rows; each row
// steps this far down (both times the preview's scale).
constexpr double kHeaderHeight = 8700;
constexpr double kRowStep = 520;
constexpr int32_t kRowsOnFirstPage = 10;
constexpr int32_t kCostRowsPerPage = 25;
// No column of the list holds a negative number of this size; the program's fillers of unset
// values (-99999, -32768, -9999999 and its thousands, -9E+10, -1E+38, -1E+308) all lie below it.
constexpr double kFillerLimit = -9999;

enum class Family { Niji, Grasp, Genba };

Family familyOf(int16_t hanTypeCode)
{
    if (hanTypeCode >= 6)
        return Family::Niji;
    if (hanTypeCode == 5)
        return Family::Grasp;
    return Family::Genba;
}

// "Niji", "GRASP" or "Genba", then "0" without the maintenance cost and "_Day" with days.
QString variant(Family f, int16_t maintenanceFlag, int16_t withDays)
{
    QString s = f == Family::Niji ? QStringLiteral("Niji") : f == Family::Grasp ? QStringLiteral("GRASP")
                                                                                 : QStringLiteral("Genba");
    if (maintenanceFlag != -1)
        s += QLatin1Char('0');
    if (withDays != 0)
        s += QStringLiteral("_Day");
    return s;
}

// A grid text as the list prints it: a filler of an unset value prints as a dash.
QString shown(const QString& text)
{
    if (!text.isEmpty() && vb::IsNumeric(text) && vb::CDbl(text) <= kFillerLimit)
        return kCostDash;
    return text;
}

// A reaction body without a section: its thickness column reads as the number 0 ("0", or
// "0.00" as the result list writes it).
bool noSection(const QString& thickness)
{
    return vb::IsNumeric(thickness) && vb::CDbl(thickness) == 0;
}

// A grid text read as a number; a text that is not one counts as 0.
double costNumberOf(const QString& text)
{
    return vb::IsNumeric(text) ? vb::CDbl(text) : 0.0;
}

// A header value of the design record: the number for the field's mask, or a dash when the
// record holds the unset filler.
bool isShownNumber(double v) { return std::isfinite(v) && v > -1E+37; }

void setNumber(ReportApi& r, const QString& field, float v)
{
    if (isShownNumber(v))
        r.SetFieldText(field, v);
    else
        r.SetFieldText(field, kCostDash);
}

void setNumber(ReportApi& r, const QString& field, double v)
{
    if (isShownNumber(v))
        r.SetFieldText(field, v);
    else
        r.SetFieldText(field, kCostDash);
}

// The page-number form is the footer of the portrait reports (the number centred at the foot
// of a 210 × 297 mm page); the list moves it onto the foot of its landscape page, centred.
void PrintCostListPageNo(ReportApi& r, const CostListContext& c, int16_t page)
{
    r.setLeftMargin((kA4Long - kA4Short) / 2.0);
    r.setTopMargin(kA4Short - kA4Long);
    r.setFormName(AutoForm(QStringLiteral("ページ")));
    if (c.PrintPageNo == -1)
        r.SetFieldText(QStringLiteral("ページ"), static_cast<int32_t>(page));
    r.DrawForm();
    r.setLeftMargin(0);
    r.setTopMargin(0);
}

void PrintCostListHeader(ReportApi& r, const CostListContext& c)
{
    const AncDesignRecord& a = c.Anc;
    const int32_t unit = AncDesignRecord::unitIndex(c.UnitSystem);
    const bool tauA = a.designStandard() != 0;
    r.setFormName(AutoForm(QStringLiteral("List_Header")));
    r.SetFieldText(QStringLiteral("地区名"), a.siteName());
    r.SetFieldText(QStringLiteral("測線名"), a.surveyLineName());
    r.SetFieldText(QStringLiteral("備考"), a.remarks());
    setNumber(r, QStringLiteral("抑止SI"), a.pr(unit));
    // τb: the one tendon specification's own value when it has one, else what the patterns
    // were designed with.
    if (c.ResultCount == 1 && isShownNumber(a.tendonValue(0, unit)))
        setNumber(r, QStringLiteral("許容付着ＳＩ"), a.tendonValue(0, unit));
    else
        r.SetFieldText(QStringLiteral("なし４"), c.TauBText.isEmpty() ? kCostDash : c.TauBText);
    if (tauA) {
        r.SetFieldText(QStringLiteral("τTitle"), QStringLiteral("定着地盤の許容摩擦応力度"));
        r.SetFieldText(QStringLiteral("τa"), QStringLiteral("a"));
    } else {
        r.SetFieldText(QStringLiteral("τTitle"), QStringLiteral("アンカー体の周面摩擦抵抗"));
    }
    setNumber(r, QStringLiteral("摩擦抵抗ＳＩ"), tauA ? a.allowableFriction(unit) : a.skinFriction(unit));
    if (c.ThetaMode == 0)
        setNumber(r, QStringLiteral("平均角度"), c.ThetaValue);
    else
        r.SetFieldText(QStringLiteral("なし３"), c.ThetaText.isEmpty() ? kCostDash : c.ThetaText);
    const bool tightening = a.tighteningEffect() == 1;
    if (tightening)
        setNumber(r, QStringLiteral("tanφ"), a.tanPhi());
    else
        r.SetFieldText(QStringLiteral("なし２"), kCostDash);
    QString effect;
    if (a.pullEffect() == 1 && tightening)
        effect = QStringLiteral("引き止め効果　+　締め付け効果");
    else if (a.pullEffect() == 1)
        effect = QStringLiteral("引き止め効果");
    else
        effect = QStringLiteral("締め付け効果");
    r.SetFieldText(QStringLiteral("アンカー効果"), effect);
    if (a.formulaKind() == 0)
        setNumber(r, QStringLiteral("計画安全率"), a.plannedSafetyFactor());
    else
        r.SetFieldText(QStringLiteral("なし"), kCostDash);
    if (!tauA)
        setNumber(r, QStringLiteral("設計安全率"), a.safetyFactor());
    else
        r.SetFieldText(QStringLiteral("なし5"), kCostDash);
    r.SetFieldText(QStringLiteral("テンドンタイプ"), c.ResultCount == 1 ? c.TendonType : kCostDash);
    switch (a.anchorRank()) {
    case AncDesignRecord::kRankB: r.SetFieldText(QStringLiteral("アンカーランク"), QStringLiteral("ランクB")); break;
    case AncDesignRecord::kRankANormal:
        r.SetFieldText(QStringLiteral("アンカーランク"), QStringLiteral("ランクA（常時）"));
        break;
    case AncDesignRecord::kRankAEarthquake:
        r.SetFieldText(QStringLiteral("アンカーランク"), QStringLiteral("ランクA（地震時）"));
        break;
    default: break;
    }
    r.SetFieldText(QStringLiteral("反力体名"), c.HanName + c.NijiTypeName);
    r.DrawForm();
}

// The unit of the reaction-body quantity and the headings of its two size columns.
void PrintCostListTitle(ReportApi& r, const CostListContext& c)
{
    const int16_t t = c.HanEngineType;
    if (t == 1 || t == 2) {
        r.SetFieldText(QStringLiteral("suuryou_tani"), QStringLiteral("(m)"));
        r.SetFieldText(QStringLiteral("TateTitle"), QStringLiteral("縦間隔"));
        r.SetFieldText(QStringLiteral("YokoTitle"), QStringLiteral("横間隔"));
    } else if (t == 3 || t == 4) {
        r.SetFieldText(QStringLiteral("suuryou_tani"), QStringLiteral("(基)"));
        r.SetFieldText(QStringLiteral("TateTitle"), QStringLiteral("縦長"));
        r.SetFieldText(QStringLiteral("YokoTitle"), QStringLiteral("横長"));
    } else if (t == 5) {
        r.SetFieldText(QStringLiteral("suuryou_tani"), QStringLiteral("(㎡)"));
        r.SetFieldText(QStringLiteral("TateTitle"), QStringLiteral("縦間隔"));
        r.SetFieldText(QStringLiteral("YokoTitle"), QStringLiteral("横間隔"));
    } else {
        r.SetFieldText(QStringLiteral("suuryou_tani"), QStringLiteral("(基)"));
    }
    r.DrawForm();
}

// One pattern: the grid's texts of row `row` (0-based) in the fields of the current row form.
void PrintCostListRow(ReportApi& r, const CostListContext& c, int32_t row, int16_t withDays)
{
    auto G = [&c, row](int column) { return shown(c.cell(column, row)); };
    const bool days = withDays != 0;
    const QString empty;

    r.SetFieldText(QStringLiteral("番号"), static_cast<int32_t>(row + 1));
    r.SetFieldText(QStringLiteral("DAN"), G(2));
    r.SetFieldText(QStringLiteral("SUI"), G(3));
    r.SetFieldText(QStringLiteral("kaku"), G(4));
    r.SetFieldText(QStringLiteral("Td_SI"), G(5));
    r.SetFieldText(QStringLiteral("ANCHOR8"), G(7));
    r.SetFieldText(QStringLiteral("kettei"), G(10));
    if (!days) {
        r.SetFieldText(QStringLiteral("danmen_jiyuu"), G(11));
        r.SetFieldText(QStringLiteral("danmen_teityaku"), G(12));
        r.SetFieldText(QStringLiteral("danmen_anchor"), G(13));
    }
    const QString perTen = G(14);
    r.SetFieldText(QStringLiteral("an_anchor"), perTen);
    const bool hasCost = !perTen.isEmpty();
    const bool sectionless = noSection(G(22));
    if (hasCost) {
        if (days)
            r.SetFieldText(QStringLiteral("AncDay"), G(28));
        r.SetFieldText(QStringLiteral("an_kingaku"), G(15));
        if (!sectionless || G(17).isEmpty()) {
            r.SetFieldText(QStringLiteral("han_suu"), vb::Format(G(16), QStringLiteral("0.00")));
        } else {
            r.SetFieldText(QStringLiteral("ba2"), kCostDash);
            r.SetFieldText(QStringLiteral("han_suu"), empty);
        }
        r.SetFieldText(QStringLiteral("han_kingaku"), G(17));
        r.SetFieldText(QStringLiteral("goukei"), vb::Format(G(18), QStringLiteral("#,###,###")));
        if (days) {
            r.SetFieldText(QStringLiteral("HanDay"), G(29));
            r.SetFieldText(QStringLiteral("TotalDay"), G(30));
        }
    } else {
        // A pattern the search stopped for the ground its anchors drill gives its reason where
        // its price would be, as the list shows it; any other unpriced pattern nothing.
        const bool stopped = G(15) == KekkaStatus::UnseenGroundText();
        r.SetFieldText(QStringLiteral("an_kingaku"), stopped ? G(15) : empty);
        r.SetFieldText(QStringLiteral("han_suu"), empty);
        r.SetFieldText(QStringLiteral("han_kingaku"), empty);
        r.SetFieldText(QStringLiteral("goukei"), empty);
    }
    if (c.MaintenanceFlag == -1)
        r.SetFieldText(QStringLiteral("Iji_kingaku"), hasCost ? G(26) : empty);

    if (!G(11).isEmpty()) {
        switch (familyOf(c.HanTypeCode)) {
        case Family::Niji: r.SetFieldText(QStringLiteral("KikakuName"), G(25)); break;
        case Family::Grasp: {
            const QString spec = G(31);
            if (!sectionless) {
                const qsizetype comma = spec.indexOf(QLatin1Char(','));
                r.SetFieldText(QStringLiteral("RC"), comma < 0 ? empty : spec.left(comma));
                r.SetFieldText(QStringLiteral("BP"), comma < 0 ? empty : spec.mid(comma + 1));
            } else {
                r.SetFieldText(QStringLiteral("RC"), spec);
            }
            break;
        }
        case Family::Genba:
            if (costNumberOf(G(20)) != 0 || costNumberOf(G(21)) != 0) {
                r.SetFieldText(QStringLiteral("han_Tate"), vb::Format(G(20), QStringLiteral("0.00")));
                r.SetFieldText(QStringLiteral("han_Yoko"), vb::Format(G(21), QStringLiteral("0.00")));
                if (!sectionless) {
                    r.SetFieldText(QStringLiteral("han_Atusa"), vb::Format(G(22), QStringLiteral("###")));
                    r.SetFieldText(QStringLiteral("ba"), QStringLiteral("×"));
                    r.SetFieldText(QStringLiteral("Haba"), vb::Format(G(23), QStringLiteral("###")));
                } else if (!G(31).isEmpty()) {
                    r.SetFieldText(QStringLiteral("han_suu_2"), G(31));
                } else {
                    r.SetFieldText(QStringLiteral("ba"), vb::IsNumeric(G(16)) ? kCostDash : empty);
                }
            }
            break;
        }
    }
    r.DrawForm();
}

void PrintCostListPage(ReportApi& r, const CostListContext& c, int16_t page, int16_t scale, int16_t withDays)
{
    const Family family = familyOf(c.HanTypeCode);
    const QString suffix = variant(family, c.MaintenanceFlag, withDays);
    const int32_t n = std::max<int32_t>(c.PatternCount, 0);

    r.setTopMargin(0);
    PrintCostListPageNo(r, c, page);
    int32_t first = kCostRowsPerPage * page - 39;
    int32_t last = kCostRowsPerPage * page - 15;
    int16_t y = 0;
    if (first < 0) {
        PrintCostListHeader(r, c);
        first = 1;
        y = vb::CInt(kHeaderHeight * scale / 100.0);
    }
    last = std::min(last, n);

    r.setFormName(AutoForm(QStringLiteral("List_Title_") + suffix));
    r.setTopMargin(y);
    if (family == Family::Grasp)
        r.DrawForm();
    else
        PrintCostListTitle(r, c);

    r.setFormName(AutoForm(QStringLiteral("List_Row_") + suffix));
    for (int32_t i = first; i <= last; ++i) {
        r.setTopMargin(y + kRowStep * scale / 100.0);
        y = vb::CInt(r.TopMargin());
        PrintCostListRow(r, c, i - 1, withDays);
    }

    r.setFormName(AutoForm(family == Family::Genba ? QStringLiteral("List_EndLine_Genba")
                                                   : QStringLiteral("List_EndLine_Niji")));
    r.DrawForm();
    r.NewPage();
}

} // namespace

int16_t CostListPageCount(int32_t patterns)
{
    if (patterns <= kRowsOnFirstPage)
        return 1;
    const int64_t more = patterns - kRowsOnFirstPage;
    return vb::CInt(static_cast<double>(1 + (more + kCostRowsPerPage - 1) / kCostRowsPerPage));
}

int16_t PrintCostList(ReportApi& report, const CostListContext& c, int16_t& reportScale, int16_t& withDays)
{
    SetUpLandscape(report);
    report.setFormName(AutoForm(QStringLiteral("List_Title_Niji")));
    report.setCharOverFlow(1);
    report.setPrintMode(2);
    report.Start();

    const int16_t pages = CostListPageCount(c.PatternCount);
    for (int16_t p = 1; p <= pages; ++p)
        PrintCostListPage(report, c, p, reportScale, withDays);
    report.End();
    return pages;
}

} // namespace reports
