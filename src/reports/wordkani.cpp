#include "reports/wordkani.h"

#include "reports/reportfolder.h"
#include "model/design.h"
#include "platform/angles.h"
#include "platform/appfolder.h"
#include "platform/vbraise.h"
#include "platform/vbnum.h"
#include "reports/anchorlist.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace reports {

namespace {

constexpr int kKaniRowsPerPage = 37;
const QString kKaniDash = QStringLiteral("-");

QString dataFolder() { return appfolder::appPath() + QStringLiteral("TelvorData/Form/"); }

QString F(double v, const char* mask) { return vb::Format(v, QString::fromLatin1(mask)); }
QString F(float v, const char* mask) { return vb::Format(v, QString::fromLatin1(mask)); }

bool kaniIsSet(double v) { return std::isfinite(v) && !vb::isUnset(v) && v > -1e37; }

// A value handed over by the section screen as a number, none when it is not one.
bool numberOf(const QVariant& v, double& out)
{
    if (!v.isValid() || v.isNull())
        return false;
    const QString text = word::valueText(v);
    if (!vb::IsNumeric(text))
        return false;
    out = vb::CDbl(text);
    return kaniIsSet(out);
}

struct Writer {
    word::Builder& b;
    const Design& d;
    const word::KaniReportInputs& in;
    const KaniStageRows& stage;
    double totalFree = 0, totalBond = 0, totalAnchor = 0;

    void text(const char16_t* placeholder, const QVariant& value)
    {
        b.ReplaceText(QString::fromUtf16(placeholder), value, 0);
    }

    int rows() const { return std::clamp<int>(stage.Count, 0, KaniStageRows::kMaxRows); }

    void page1();
    void stageTable();
    void stagePages();
    void stageRow(std::deque<clsAnchorList>& rows, int r);
    void fill(std::deque<clsAnchorList>& rows);
    void closeTable();
};

void Writer::page1()
{
    const AncDesignRecord& a = d.AncInput;
    const int32_t unit = AncDesignRecord::unitIndex(d.UnitSystem);
    double counterValue = 0;
    const int16_t counter = numberOf(in.values[4], counterValue) ? vb::CInt(counterValue) : int16_t(0);
    const KekkaRecord& c = KaniShownRecord(d, counter);

    b.TemplateFolder(AutoFolder());
    b.AppendTemplate(QStringLiteral("簡易報告書1.doc"));
    text(u"#地区名#", a.siteName());
    text(u"#測線名#", a.surveyLineName());
    text(u"#備考#", a.remarks());
    b.ReplaceImage(QStringLiteral("#IMAGE#"), in.picturePath, 92.0, 102.0);
    b.TemplateFolder(dataFolder());

    // Each part is chosen by its setting's values 0 and 1; any other value appends none.
    if (a.tighteningEffect() == 1) {
        b.AppendTemplate(QStringLiteral("地すべり1-2.doc"));
        text(u"#tanφ#", F(a.tanPhi(), "0.000"));
        text(u"#φ#", QStringLiteral("(φ=") + F(std::atan(static_cast<double>(a.tanPhi())) * 180.0 / angles::kPi15,
                                                 "0.000")
                          + QStringLiteral("°)"));
    } else if (a.tighteningEffect() == 0) {
        b.AppendTemplate(QStringLiteral("地すべり1-1.doc"));
    }
    text(u"#Tani#", QStringLiteral("kN/m"));
    text(u"#Pr_SI#", F(a.pr(unit), "0.0"));
    text(u"#θ#", F(c.slipAngle(), "0.00"));

    if (a.formulaKind() == 0) {
        b.AppendTemplate(QStringLiteral("地すべり2-1_tate.doc"));
        text(u"#PFs#", F(a.plannedSafetyFactor(), "0.00"));
    } else if (a.formulaKind() == 1) {
        b.AppendTemplate(QStringLiteral("地すべり2-2_tate.doc"));
    }
    text(u"#a#", F(c.horizontalSpacing(), "0.00"));
    text(u"#tate#", F(c.verticalSpacing(), "0.00"));
    text(u"#m#", static_cast<int>(c.rows()));
    text(u"#α#", F(c.inclination(), "0.0"));
    text(u"#効果#", c.effectText());

    const int i = KaniTendonIndex(d, counter);
    b.FinishPart();

    const int16_t cls = c.anchorClass();
    const int16_t book = a.designStandard();
    const bool tauA = book == 1; // another value than 0 and 1 appends no part B
    const float rate = a.frictionIncreaseRate(i);
    const auto tauB = static_cast<float>(KaniTauB(a, c, i, unit));
    const bool hasTauB = kaniIsSet(tauB) && tauB != 0;
    if (cls == 5) {
        if (book == 0) {
            b.AppendTemplate(QStringLiteral("共通B-RSI1.doc"));
            text(u"#アンカーランク#", c.rankText());
            text(u"#τ#", F(a.skinFriction(unit) * rate, "0.000"));
            text(u"#Fs#", F(a.safetyFactor(), "0.0"));
        } else if (tauA) {
            b.AppendTemplate(QStringLiteral("共通B-RSI2.doc"));
            text(u"#τa#", F(a.allowableFriction(unit) * rate, "0.000"));
        }
        text(u"#テンドンタイプ#", c.tendonType());
        text(u"#τb#", hasTauB ? F(tauB, "0.00") : kKaniDash);
        text(u"#τta#", kKaniDash);
        text(u"#τR#", QStringLiteral("[増加率：") + F(rate, "0.0") + QStringLiteral("]"));
    } else {
        if (book == 0) {
            b.AppendTemplate(QStringLiteral("共通B-1.doc"));
            text(u"#アンカーランク#", c.rankText());
            text(u"#τ_SI#", F(a.skinFriction(unit), "0.00"));
            text(u"#Fs#", F(a.safetyFactor(), "0.0"));
        } else if (tauA) {
            b.AppendTemplate(QStringLiteral("共通B-2.doc"));
            text(u"#τa_SI#", F(a.allowableFriction(AncDesignRecord::unitIndex(UnitSystemCode::SI)), "0.00"));
        }
        if (hasTauB)
            text(u"#τb_SI#", F(tauB, "0.00"));
        else
            text(u"#τb_なし#", kKaniDash);
        text(u"#テンドンタイプ#", c.tendonType());
    }
    b.FinishPart();
    b.AppendTemplate(QStringLiteral("共通C.doc"));

    const QString ds = c.tendonDiameter() != 0 ? F(c.tendonDiameter(), "##0.0") : kKaniDash;
    switch (cls) {
    case 0:
        b.AppendTemplate(QStringLiteral("KTB1-2.doc"));
        text(u"#単位#", QStringLiteral("Td (kN/本)"));
        text(u"#傾角#", F(c.inclination(), "0.0"));
        text(u"#Td_SI#", F(c.td(), "0.0"));
        text(u"#規格#", ReportedTendonName(c));
        text(u"#n#", static_cast<int>(c.strandCount()));
        text(u"#dA#", F(c.drillDiameter(), "0"));
        if (c.la() != 0)
            text(u"#sla#", F(c.la(), "0.00"));
        else
            text(u"#laErr#", QStringLiteral("計算不能"));
        text(u"#La#", F(c.bondLength(), "0.0"));
        text(u"#lab#", F(c.lsa(), "0.00"));
        break;
    case 1:
    case 2:
    case 7:
    case 8:
        b.AppendTemplate(QStringLiteral("共通C-21.doc"));
        text(u"#周長#", cls == 1 ? QStringLiteral("周長") : QStringLiteral("見かけ周長"));
        text(u"#lsaKigou#", cls == 7   ? QStringLiteral("L2")
                            : cls == 8 ? QStringLiteral("L2+L3")
                                       : QStringLiteral("lsa"));
        text(u"#傾角#", F(c.inclination(), "0.0"));
        text(u"#Td#", F(c.td(), "0.0"));
        text(u"#規格#", ReportedTendonName(c));
        text(u"#ds#", ds);
        text(u"#dA#", F(c.drillDiameter(), "0"));
        text(u"#lsa#", cls == 7 ? kKaniDash : F(c.lsa(), "0.00"));
        text(u"#la#", F(c.la(), "0.00"));
        text(u"#LargeLa#", F(c.bondLength(), "0.0"));
        break;
    case 3:
    case 4:
    case 6:
        b.AppendTemplate(QStringLiteral("共通C-41.doc"));
        text(u"#支圧体長#", cls == 3   ? QStringLiteral("LM1")
                            : cls == 4 ? QStringLiteral("Lp")
                                       : QStringLiteral("la"));
        text(u"#単位#", QStringLiteral("Td (kN/本)"));
        text(u"#傾角#", c.inclination());
        text(u"#Td_SI#", c.td());
        text(u"#規格#", ReportedTendonName(c));
        text(u"#dA#", F(c.drillDiameter(), "0"));
        text(u"#hr#", kKaniDash);
        text(u"#Shiatu#", cls == 6 ? F(c.la(), "0.0") : kKaniDash);
        text(u"#La#", F(c.bondLength(), "0.0"));
        break;
    case 5:
        b.AppendTemplate(QStringLiteral("共通C-RSI.doc"));
        text(u"#傾角#", c.inclination());
        text(u"#Td#", c.td());
        text(u"#規格#", ReportedTendonName(c));
        text(u"#ds#", ds);
        text(u"#dA#", F(c.drillDiameter(), "0"));
        text(u"#lsa#", F(c.lsa(), "0.00"));
        text(u"#lsaDash#", kKaniDash);
        text(u"#la#", F(c.la(), "0.00"));
        text(u"#LargeLa#", F(c.bondLength(), "0.0"));
        break;
    default: break;
    }
    b.SetRowBorder(4, -1, 6);
    b.SetRowBorder(4, -3, 6);
    b.FinishPart();
    b.NewPage();
}

void Writer::stageRow(std::deque<clsAnchorList>& rows, int r)
{
    const auto i = static_cast<size_t>(r);
    clsAnchorList& row = rows.emplace_back(d.CostSettings.maintenanceOn());
    row.setUseFileFlg(3);
    auto rounded = [](double v) -> QVariant {
        double x = 0;
        return KaniRound(v, 0.01, x) ? QVariant(x) : QVariant(kKaniDash);
    };
    double bond = 0;
    const bool hasBond = numberOf(in.values[3], bond);
    row.SetFieldText(QStringLiteral("#dansu#"), static_cast<int16_t>(r + 1));
    row.SetFieldText(QStringLiteral("#jiyuutyou#"), rounded(stage.FreeLength[i]));
    row.SetFieldText(QStringLiteral("#teityakutyou#"), hasBond ? in.values[3] : QVariant(kKaniDash));
    row.SetFieldText(QStringLiteral("#Anc_tyou#"), rounded(stage.AnchorLength[i]));
    row.SetFieldText(QStringLiteral("#suberi_koubai#"), rounded(stage.SlipGradient[i]));
    if (kaniIsSet(stage.FreeLength[i]))
        totalFree += stage.FreeLength[i];
    if (hasBond)
        totalBond += bond;
    if (kaniIsSet(stage.AnchorLength[i]))
        totalAnchor += stage.AnchorLength[i];
}

void Writer::fill(std::deque<clsAnchorList>& rows)
{
    std::vector<const word::WordTableRow*> pointers;
    for (const clsAnchorList& r : rows)
        pointers.push_back(&r);
    int32_t first = 2;
    b.FillTable(pointers, 5, static_cast<int32_t>(pointers.size()), first, 0);
}

void Writer::closeTable()
{
    b.SetRowBorder(2, -1, 6);
    const int32_t t = b.CurrentTable().Rows().Count();
    b.SetRowBorder(t, -1, 6);
    b.SetTableBorder(-3, 6);
    b.WordApp().Selection().EndKey(6);
}

void Writer::stageTable()
{
    b.TemplateFolder(AutoFolder());
    b.AppendTemplate(QStringLiteral("簡易報告書2.doc"));
    std::deque<clsAnchorList> page;
    const int k = std::min(rows(), kKaniRowsPerPage);
    for (int r = 0; r < k; ++r)
        stageRow(page, r);
    fill(page);
    closeTable();
    if (rows() > kKaniRowsPerPage) {
        b.CurrentTable().Rows().Item(k + 2).Delete();
        text(u"#setumei#", QString());
        b.NewPage();
        stagePages();
    }

    double v = 0;
    KaniRound(totalFree, 0.01, v);
    text(u"#jiyuutyou_kei#", F(v, "###0.00"));
    v = 0;
    KaniRound(totalBond, 0.1, v);
    text(u"#teityakutyou_kei#", F(v, "##0.0"));
    v = 0;
    KaniRound(totalAnchor, 0.01, v);
    text(u"#Anc_tyou_kei#", F(v, "###0.00"));
    // The angle as the screen's total shows it, as the preview prints it.
    text(u"#suberi_koubai_kei#", in.summaryAngle);
    text(u"#koubai_moji#", in.summaryMethod);
    if (in.summaryMethod == QStringLiteral("作図平均")) {
        text(u"#setumei#", QStringLiteral("※作図平均:最下段と最上段のアンカーと、すべり面との交点を結んだ直線の勾配 "));
        text(u"#※#", QStringLiteral("　※"));
    } else if (in.summaryMethod == QStringLiteral("単純平均")) {
        text(u"#setumei#", QStringLiteral("※各段のすべり面勾配の総和を段数で除した角度"));
        text(u"#※#", QStringLiteral("　※"));
    }
}

void Writer::stagePages()
{
    int remaining = rows() - kKaniRowsPerPage;
    for (int p = 0;; ++p) {
        b.AppendTemplate(QStringLiteral("簡易報告書2.doc"));
        const bool last = remaining <= kKaniRowsPerPage;
        const int k = last ? remaining : kKaniRowsPerPage;
        remaining -= kKaniRowsPerPage;
        std::deque<clsAnchorList> page;
        const int from = p * kKaniRowsPerPage + kKaniRowsPerPage;
        for (int r = from; r < from + k; ++r)
            stageRow(page, r);
        fill(page);
        b.WordApp().Selection().EndKey(6);
        if (last) {
            closeTable();
            return;
        }
        b.CurrentTable().Rows().Item(k + 2).Delete();
        text(u"#setumei#", QString());
        b.NewPage();
    }
}

} // namespace

void WriteKaniReport(word::Builder& b, const Design& d, const word::KaniReportInputs& inputs,
                     const KaniStageRows& rows, int16_t printPageNo)
{
    Writer w{b, d, inputs, rows};
    b.TemplateFolder(AutoFolder());
    if (b.Status() == word::kStatusNoTemplates)
        return;
    w.page1();
    w.stageTable();
    if (printPageNo == -1)
        b.PageNumbers(1, 0);
    b.PageSetup(20, 20, 15, 15, 10, 10, 210, 297);
}

} // namespace reports
