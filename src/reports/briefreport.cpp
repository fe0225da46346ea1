#include "reports/briefreport.h"

#include "platform/drawsurface.h"
#include "reports/reportfolder.h"
#include "engines/anchor/anchorstandard.h"
#include "layout/casework.h"
#include "model/design.h"
#include "platform/angles.h"
#include "platform/appfolder.h"
#include "platform/vbraise.h"
#include "platform/vbnum.h"

#include <algorithm>
#include <cmath>

namespace reports {

using Vireolib80::Report;

namespace {

const QString kSource = QStringLiteral("basPreview.PrintKaniReport");
// Values the result record does not carry (the second bond length of anchor class 7, hr,
// the bearing value, lsa' and τta) print as a dash rather than as a number.
const QString kDash = QStringLiteral("-");
constexpr int kRowsPerPage = 37;


QString dataForm(const QString& name)
{
    return appfolder::appPath() + QStringLiteral("TelvorData/Form/") + name + QStringLiteral(".vfm");
}

void advance(Report& r, double height, int16_t zoom)
{
    r.setTopMargin(r.TopMargin() + height * zoom / 100.0);
}

bool isSetValue(double v) { return std::isfinite(v) && !vb::isUnset(v) && v > -1e37; }

struct Totals {
    double free = 0, bond = 0, anchor = 0;
};

// A stage value rounded to the hundredth, or a dash when it is unset.
void setRounded(Report& r, const QString& field, double value)
{
    double rounded = 0;
    if (KaniRound(value, 0.01, rounded))
        r.SetFieldText(field, rounded);
    else
        r.SetFieldText(field, kDash);
}

void stageRow(Report& r, const KaniScreenValues& s, int row, Totals& t)
{
    const auto i = static_cast<size_t>(row);
    r.SetFieldText(QStringLiteral("dansu"), static_cast<int32_t>(row + 1));
    setRounded(r, QStringLiteral("jiyuutyou"), s.Stage.FreeLength[i]);
    if (isSetValue(s.BondLength))
        r.SetFieldText(QStringLiteral("teityakutyou"), s.BondLength);
    else
        r.SetFieldText(QStringLiteral("teityakutyou"), kDash);
    setRounded(r, QStringLiteral("Anc_tyou"), s.Stage.AnchorLength[i]);
    setRounded(r, QStringLiteral("suberi_koubai"), s.Stage.SlipGradient[i]);
    if (isSetValue(s.Stage.FreeLength[i]))
        t.free += s.Stage.FreeLength[i];
    if (isSetValue(s.BondLength))
        t.bond += s.BondLength;
    if (isSetValue(s.Stage.AnchorLength[i]))
        t.anchor += s.Stage.AnchorLength[i];
}

int stageRowCount(const KaniScreenValues& s)
{
    return std::clamp<int>(s.Stage.Count, 0, KaniStageRows::kMaxRows);
}

// basPreview.PrintKaniStagePages: the continuation pages, from row 38 on.
void PrintKaniStagePages(Report& r, int16_t zoom, const KaniScreenValues& s, Totals& t)
{
    const int rows = stageRowCount(s);
    int row = kRowsPerPage;
    int16_t page = 3;
    while (row < rows) {
        DrawPageNoForm(r, page, s);
        r.setFormName(AutoForm(QStringLiteral("簡易報告書2タイトル")));
        r.DrawForm();
        r.setFormName(AutoForm(QStringLiteral("簡易報告書2枠")));
        for (int k = 0; k < kRowsPerPage && row < rows; ++k, ++row) {
            advance(r, 600, zoom);
            stageRow(r, s, row, t);
            r.DrawForm();
        }
        if (row < rows) {
            r.NewPage();
            ++page;
        }
    }
}

// The tendon entry's value of a per-tendon table, none when unset or not above 0.
bool hasValue(double v) { return isSetValue(v) && v != 0; }

} // namespace

KaniStageRows KaniStageRowsOf(const layout::CaseWork& work)
{
    KaniStageRows s;
    s.Count = static_cast<int16_t>(std::clamp<int>(work.HaichiDanCount, 0, KaniStageRows::kMaxRows));
    for (size_t i = 0; i < static_cast<size_t>(KaniStageRows::kMaxRows); ++i) {
        s.AnchorLength[i] = work.RowTotalLengths[i];
        s.SlipGradient[i] = work.RowSlipAngles[i];
        s.FreeLength[i] = work.RowFreeLengths[i];
    }
    return s;
}

bool KaniRound(double value, double step, double& rounded)
{
    if (!isSetValue(value))
        return false;
    // Halves to the even step, in double: no row's value is too large to round.
    const double perUnit = std::nearbyint(1.0 / step);
    rounded = std::nearbyint(value * perUnit) / perUnit;
    return true;
}

int16_t KaniPageCount(int32_t rows)
{
    if (rows <= kRowsPerPage)
        return 2;
    return static_cast<int16_t>(2 + (rows - kRowsPerPage + kRowsPerPage - 1) / kRowsPerPage);
}

const KekkaRecord& KaniShownRecord(const Design& d, int16_t counter)
{
    const auto& list = d.Results.KekkaMasterList;
    if (counter < 1 || static_cast<size_t>(counter) > list.size())
        vb::raise(vb::ErrSubscript, kSource,
                  QStringLiteral("表示中の結果（%1 番）が結果一覧にありません。").arg(counter));
    return list[static_cast<size_t>(counter - 1)];
}

int KaniResultsPerPattern(const std::vector<KekkaRecord>& list)
{
    int n = 0;
    while (static_cast<size_t>(n) < list.size() && list[static_cast<size_t>(n)].entryIndex() == n
           && n < AncDesignRecord::kTendonEntries)
        ++n;
    return list.empty() ? 0 : std::max(n, 1);
}

int KaniTendonIndex(const Design& d, int16_t counter)
{
    const KekkaRecord& r = KaniShownRecord(d, counter);
    const int own = r.entryIndex();
    if (own >= 0 && own < AncDesignRecord::kTendonEntries)
        return own;
    const int n = KaniResultsPerPattern(d.Results.KekkaMasterList);
    if (n == 0)
        return 0;
    return (counter - 1) % n;
}

double KaniTauB(const AncDesignRecord& a, const KekkaRecord& c, int entry, int32_t unit)
{
    const double own = a.tendonValue(entry, unit);
    if (hasValue(own))
        return own;
    if (hasValue(c.bondStress()))
        return unit == 0 ? c.bondStress() / Ostrel16::standard::kStressToSI : c.bondStress();
    return 0;
}

void DrawPageNoForm(Report& r, int16_t pageNo, const KaniScreenValues& s)
{
    r.setTopMargin(0);
    r.setFormName(AutoForm(QStringLiteral("PageNo")));
    if (s.PrintPageNo == -1)
        r.SetFieldText(QStringLiteral("Page"), static_cast<int32_t>(pageNo));
    r.DrawForm();
}

void DrawEllSymbol(const QString& fieldName, Report& r, const KaniScreenValues& s)
{
    QString text;
    if (s.PrinterHasMTExtra == 1) {
        r.setFontItalic(0);
        r.setFontName(QStringLiteral("MT Extra"));
        text = QStringLiteral(" ");
    } else if (s.PrinterHasTimes == 1) {
        r.setFontItalic(1);
        r.setFontName(QStringLiteral("Times New Roman"));
        text = QStringLiteral(" ");
    } else {
        text = QStringLiteral("l");
    }
    const int32_t result = r.SetFieldText(fieldName, text);
    if (text == QStringLiteral(" ") && result == 0) {
        r.setFieldName(fieldName);
        r.setFontsize(r.FieldEy() - r.FieldSy() > 300 ? 120 : 80);
        const auto sx = static_cast<float>(r.FieldSx()), sy = static_cast<float>(r.FieldSy());
        const auto ex = static_cast<float>(r.FieldEx()), ey = static_cast<float>(r.FieldEy());
        r.DrawText(sx, sy, ex, ey, 0, 0, 2, 0, 0, 0, 0, QStringLiteral("l"));
    }
    r.setFontName(QStringLiteral("ＭＳ 明朝"));
}

void PrintKaniPage1(Report& r, int16_t zoom, const Design& d, const KaniScreenValues& s, const QImage& picture)
{
    const AncDesignRecord& in = d.AncInput;
    const int32_t unit = AncDesignRecord::unitIndex(d.UnitSystem);
    const KekkaRecord& c = KaniShownRecord(d, s.Counter);

    DrawPageNoForm(r, 1, s);

    // The head: site texts and the section picture.
    r.setFormName(AutoForm(QStringLiteral("簡易報告書1")));
    r.SetFieldText(QStringLiteral("地区名"), in.siteName());
    r.SetFieldText(QStringLiteral("測線名"), in.surveyLineName());
    r.SetFieldText(QStringLiteral("備考"), in.remarks());
    r.SetFieldImage(QStringLiteral("IMAGE"), picture);
    r.DrawForm();
    advance(r, 16500, zoom);

    // Landslide part 1: with the tightening effect, tan φ and φ.
    double height = 2000;
    if (in.tighteningEffect() == 1) {
        r.setFormName(dataForm(QStringLiteral("地すべり1-2")));
        height = 2500;
        const float tanphi = in.tanPhi();
        r.SetFieldText(QStringLiteral("tanφ"), tanphi);
        r.SetFieldText(QStringLiteral("φ"), QStringLiteral("(φ=")
                                                 + vb::Format(std::atan(static_cast<double>(tanphi)) * 180.0
                                                                  / angles::kPi15,
                                                              QStringLiteral("0.000"))
                                                 + QStringLiteral("°)"));
    } else {
        r.setFormName(dataForm(QStringLiteral("地すべり1-1")));
    }
    r.SetFieldText(QStringLiteral("単位"), QStringLiteral("kN/m"));
    r.SetFieldText(QStringLiteral("Pr_SI"), in.pr(unit));
    r.SetFieldText(QStringLiteral("θ"), vb::Format(c.slipAngle(), QStringLiteral("#0.00")));
    r.DrawForm();
    advance(r, height, zoom);

    // Landslide part 2: with the planned safety factor or without.
    if (in.formulaKind() == 0) {
        r.setFormName(dataForm(QStringLiteral("地すべり2-1_tate")));
        height = 3000;
        r.SetFieldText(QStringLiteral("PFs"), in.plannedSafetyFactor());
    } else {
        r.setFormName(dataForm(QStringLiteral("地すべり2-2_tate")));
        height = 2500;
    }
    r.SetFieldText(QStringLiteral("a"), c.horizontalSpacing());
    r.SetFieldText(QStringLiteral("tate"), c.verticalSpacing());
    r.SetFieldText(QStringLiteral("m"), static_cast<int32_t>(c.rows()));
    r.SetFieldText(QStringLiteral("α"), c.inclination());
    r.SetFieldText(QStringLiteral("効果"), c.effectText());
    r.DrawForm();
    advance(r, height, zoom);

    const int i = KaniTendonIndex(d, s.Counter);
    const int16_t cls = c.anchorClass();
    const bool tauA = in.designStandard() != AncDesignRecord::kStandardGeotechnical;
    const float rate = in.frictionIncreaseRate(i);
    const double tauB = KaniTauB(in, c, i, unit);

    // Common part B: the friction of the anchor body and the tendon's bond.
    if (cls == 5) {
        if (!tauA) {
            r.setFormName(dataForm(QStringLiteral("共通B-RSI1")));
            height = 4500;
            r.SetFieldText(QStringLiteral("アンカーランク"), c.rankText());
            r.SetFieldText(QStringLiteral("τ"), in.skinFriction(unit) * rate);
            r.SetFieldText(QStringLiteral("Fs"), in.safetyFactor());
        } else {
            r.setFormName(dataForm(QStringLiteral("共通B-RSI2")));
            height = 4000;
            r.SetFieldText(QStringLiteral("τa"), in.allowableFriction(unit) * rate);
        }
        r.SetFieldText(QStringLiteral("テンドンタイプ"), c.tendonType());
        for (const char16_t* f : {u"記号1", u"記号2", u"記号3"})
            r.SetFieldText(QString::fromUtf16(f), QStringLiteral("N/mm"));
        if (hasValue(tauB))
            r.SetFieldText(QStringLiteral("τb"), static_cast<float>(tauB));
        else
            r.SetFieldText(QStringLiteral("τb"), kDash);
        r.SetFieldText(QStringLiteral("τta"), kDash);
        r.SetFieldText(QStringLiteral("τR"),
                       QStringLiteral("[増加率：") + vb::Format(rate, QStringLiteral("0.0")) + QStringLiteral("]"));
    } else {
        if (!tauA) {
            r.setFormName(dataForm(QStringLiteral("共通B-1")));
            height = 3000;
            r.SetFieldText(QStringLiteral("アンカーランク"), c.rankText());
            r.SetFieldText(QStringLiteral("τ_SI"), in.skinFriction(unit));
            r.SetFieldText(QStringLiteral("Fs"), in.safetyFactor());
        } else {
            r.setFormName(dataForm(QStringLiteral("共通B-2")));
            height = 2500;
            r.SetFieldText(QStringLiteral("τa_SI"), in.allowableFriction(AncDesignRecord::unitIndex(UnitSystemCode::SI)));
        }
        if (hasValue(tauB))
            r.SetFieldText(QStringLiteral("τb_SI"), static_cast<float>(tauB));
        else
            r.SetFieldText(QStringLiteral("τb_なし"), kDash);
        r.SetFieldText(QStringLiteral("テンドンタイプ"), c.tendonType());
        r.SetFieldText(QStringLiteral("記号1"), QStringLiteral("N/mm"));
        r.SetFieldText(QStringLiteral("記号2"), QStringLiteral("N/mm"));
    }
    r.DrawForm();

    // Common part C: the heading of the anchor data.
    r.setFormName(dataForm(QStringLiteral("共通C")));
    advance(r, height, zoom);
    r.DrawForm();
    advance(r, 500, zoom);

    // The lower part by the anchor class.
    const float ds = c.tendonDiameter();
    auto setDs = [&](const QString& field, const QString& none) {
        if (ds != 0)
            r.SetFieldText(field, vb::Format(ds, QStringLiteral("##0.0")));
        else if (!none.isEmpty())
            r.SetFieldText(none, kDash);
    };
    switch (cls) {
    case 0:
        r.setFormName(dataForm(QStringLiteral("KTB1-2")));
        DrawEllSymbol(QStringLiteral("エル"), r, s);
        DrawEllSymbol(QStringLiteral("エル_2"), r, s);
        r.SetFieldText(QStringLiteral("単位"), QStringLiteral("Td (kN/本)"));
        r.SetFieldText(QStringLiteral("傾角"), c.inclination());
        r.SetFieldText(QStringLiteral("Td_SI"), c.td());
        r.SetFieldText(QStringLiteral("規格"), ReportedTendonName(c));
        r.SetFieldText(QStringLiteral("n"), static_cast<int32_t>(c.strandCount()));
        r.SetFieldText(QStringLiteral("dA"), c.drillDiameter());
        r.SetFieldText(QStringLiteral("la"), c.la());
        r.SetFieldText(QStringLiteral("La"), c.bondLength());
        r.SetFieldText(QStringLiteral("lab"), c.lsa());
        r.DrawForm();
        break;
    case 1:
    case 2:
    case 7:
    case 8:
        r.setFormName(dataForm(QStringLiteral("共通C-21")));
        DrawEllSymbol(QStringLiteral("エル_2"), r, s);
        r.SetFieldText(QStringLiteral("周長"), cls == 1 ? QStringLiteral("周長") : QStringLiteral("見かけ周長"));
        if (cls == 7)
            r.SetFieldText(QStringLiteral("LsaSoeji2"), QStringLiteral("L2"));
        else if (cls == 8)
            r.SetFieldText(QStringLiteral("LsaSoeji2"), QStringLiteral("L2+L3"));
        else {
            DrawEllSymbol(QStringLiteral("エル_1"), r, s);
            r.SetFieldText(QStringLiteral("LsaSoeji"), QStringLiteral("sa"));
        }
        r.DrawForm();
        advance(r, 1000, zoom);
        r.setFormName(dataForm(QStringLiteral("共通C-22")));
        r.SetFieldText(QStringLiteral("傾角"), c.inclination());
        r.SetFieldText(QStringLiteral("Td_SI"), c.td());
        r.SetFieldText(QStringLiteral("規格"), ReportedTendonName(c));
        setDs(QStringLiteral("ds"), QStringLiteral("ds_なし"));
        r.SetFieldText(QStringLiteral("dA"), c.drillDiameter());
        r.SetFieldText(QStringLiteral("lsa"), cls == 7 ? kDash : vb::Format(c.lsa(), QStringLiteral("0.00")));
        r.SetFieldText(QStringLiteral("la"), vb::Format(c.la(), QStringLiteral("0.00")));
        r.SetFieldText(QStringLiteral("La"), c.bondLength());
        r.DrawForm();
        break;
    case 3:
    case 4:
    case 6:
        r.setFormName(dataForm(QStringLiteral("共通C-41")));
        r.SetFieldText(QStringLiteral("支圧体長"), cls == 3   ? QStringLiteral("LM1")
                                                   : cls == 4 ? QStringLiteral("Lp")
                                                              : QStringLiteral("la"));
        r.DrawForm();
        advance(r, 1000, zoom);
        r.setFormName(dataForm(QStringLiteral("共通C-42")));
        r.SetFieldText(QStringLiteral("傾角"), c.inclination());
        r.SetFieldText(QStringLiteral("Td"), c.td());
        r.SetFieldText(QStringLiteral("規格"), ReportedTendonName(c));
        r.SetFieldText(QStringLiteral("dA"), c.drillDiameter());
        r.SetFieldText(QStringLiteral("hr"), kDash);
        r.SetFieldText(QStringLiteral("Shiatu"), cls == 6 ? vb::Format(c.la(), QStringLiteral("0.0")) : kDash);
        r.SetFieldText(QStringLiteral("La"), c.bondLength());
        r.DrawForm();
        break;
    case 5:
        r.setFormName(dataForm(QStringLiteral("共通C-RSI1")));
        DrawEllSymbol(QStringLiteral("エル_1"), r, s);
        DrawEllSymbol(QStringLiteral("エル_2"), r, s);
        DrawEllSymbol(QStringLiteral("エル_3"), r, s);
        r.DrawForm();
        advance(r, 1000, zoom);
        r.setFormName(dataForm(QStringLiteral("共通C-RSI2")));
        r.SetFieldText(QStringLiteral("傾角"), c.inclination());
        r.SetFieldText(QStringLiteral("Td"), c.td());
        r.SetFieldText(QStringLiteral("規格"), ReportedTendonName(c));
        setDs(QStringLiteral("ds"), QString());
        r.SetFieldText(QStringLiteral("dA"), c.drillDiameter());
        r.SetFieldText(QStringLiteral("lsa"), c.lsa());
        r.SetFieldText(QStringLiteral("lsaDash"), kDash);
        r.SetFieldText(QStringLiteral("la"), c.la());
        r.SetFieldText(QStringLiteral("La"), c.bondLength());
        r.DrawForm();
        break;
    default: break;
    }
    r.NewPage();
}

void PrintKaniStageTable(Report& r, int16_t zoom, const KaniScreenValues& s)
{
    Totals t;
    const int rows = stageRowCount(s);
    DrawPageNoForm(r, 2, s);
    r.setFormName(AutoForm(QStringLiteral("簡易報告書2タイトル")));
    r.DrawForm();
    r.setFormName(AutoForm(QStringLiteral("簡易報告書2枠")));
    for (int row = 0; row < std::min(rows, kRowsPerPage); ++row) {
        advance(r, 600, zoom);
        stageRow(r, s, row, t);
        r.DrawForm();
    }
    if (rows > kRowsPerPage) {
        r.NewPage();
        PrintKaniStagePages(r, zoom, s, t);
    }

    // The totals below the last row; the 2540 keeps its size at every zoom.
    r.setTopMargin(r.TopMargin() + 2540 + 600.0 * zoom / 100.0);
    r.setFormName(AutoForm(QStringLiteral("簡易報告書2合計")));
    double v = 0;
    KaniRound(t.free, 0.01, v);
    r.SetFieldText(QStringLiteral("jiyuutyou_kei"), v);
    v = 0;
    KaniRound(t.bond, 0.1, v);
    r.SetFieldText(QStringLiteral("teityakutyou_kei"), v);
    v = 0;
    KaniRound(t.anchor, 0.01, v);
    r.SetFieldText(QStringLiteral("Anc_tyou_kei"), v);
    r.SetFieldText(QStringLiteral("suberi_koubai_kei"), s.SummaryAngle);
    r.SetFieldText(QStringLiteral("koubai_moji"), s.SummaryMethod);
    if (s.SummaryMethod == QStringLiteral("作図平均")) {
        r.SetFieldText(QStringLiteral("setumei"),
                       QStringLiteral("※作図平均:最下段と最上段のアンカーと、すべり面との交点を結んだ直線の勾配 "));
        r.SetFieldText(QStringLiteral("※"), QStringLiteral("※"));
    } else if (s.SummaryMethod == QStringLiteral("単純平均")) {
        r.SetFieldText(QStringLiteral("setumei"), QStringLiteral("※各段のすべり面勾配の総和を段数で除した角度"));
        r.SetFieldText(QStringLiteral("※"), QStringLiteral("※"));
    }
    r.DrawForm();
    r.NewPage();
}

int16_t PrintKaniReport(Report& r, int16_t& zoom, Design& d, const KaniScreenValues& s)
{
    r.setOutDevice(5);
    r.setImageWidth(0);
    r.setImageHeight(0);
    r.setTopMargin(0);
    r.setFormName(AutoForm(QStringLiteral("簡易報告書1")));
    r.setCharOverFlow(1);
    r.setPrintMode(2);
    // The record of the case is looked up before anything is made.
    KaniShownRecord(d, s.Counter);

    // The section picture, in memory: the page shares it, nothing is written or encoded.
    const QImage picture = s.Picture ? s.Picture() : QImage();
    if (picture.isNull())
        vb::raise(vb::ErrPathFileAccess, kSource, QStringLiteral("断面図の画像を作成できませんでした。"));

    r.Start();
    PrintKaniPage1(r, zoom, d, s, picture);
    PrintKaniStageTable(r, zoom, s);
    r.End();
    return KaniPageCount(stageRowCount(s));
}

} // namespace reports
