// "計算書作成": the quantity report of the anchor types through the cost engine.
#include "quantity/suuryoubuilder.h"

#include "data/suuryoujyouken.h"
#include "design/bas_gaisan.h"
#include "engines/cost/gaisancalc.h"
#include "model/design.h"
#include "platform/angles.h"
#include "platform/decimalround.h"
#include "platform/messages.h"
#include "platform/vberror.h"
#include "platform/vbnum.h"
#include "quantity/suuryouform.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace quantity {

namespace {

using QtyTables::kKeepText;
using QtyTables::kNoQuantity;
using QtyTables::kNotUsed;
using QtyTables::RowPtr;
using QtyTables::Table;
using namespace sheetrows;

const QString kNoQuantityText = QStringLiteral("－");

// The number in a box; false when the box is empty or holds no number.
bool boxValue(const SuuryouForm& f, Box b, double* v)
{
    const QString& text = f.box(b);
    if (text.trimmed().isEmpty() || !vb::IsNumeric(text))
        return false;
    *v = vb::CDbl(text);
    return true;
}

double boxValueOr0(const SuuryouForm& f, Box b)
{
    double v = 0;
    return boxValue(f, b, &v) ? v : 0.0;
}

// A length as a quantity: the unset length has none.
double lengthQuantity(double length) { return vb::isUnset(length) ? kNoQuantity : length; }

QString lossRemark(float k) { return QStringLiteral("ロス率 K=") + vb::Format(k, QStringLiteral("0.0")); }

QString sumLengthRemark(double length)
{
    return QStringLiteral("ΣL=") + (vb::isUnset(length) ? kNoQuantityText : vb::Format(length, QStringLiteral("0.0"))) +
           QStringLiteral("m");
}

// The grout of one anchor: V = (φ/1000)² × π / 4 × ΣL × (1 + K), ΣL as the sheet shows it,
// kept to 0.01 m3 as shown.
double groutVolume(double fai, double sumL, float k)
{
    const double v = (fai / 1000.0) * (fai / 1000.0) * angles::kPi15 / 4.0 * sumL * (1.0 + static_cast<double>(k));
    return sheetFigure(v, 2);
}

// The message of a build that cannot go on; the report stays as it was.
void refuse(const QString& text) { msg::MsgBox(text, msg::vbInformation); }

// The run parameters of the build, written whole: anchor work of n rows, the second Td
// element, the design load of the conditions and the cost settings' run values.
void setRunParameters(Design& d, int n, float td)
{
    Ostrel16::GaisanMode m;
    const GaisanSettings& c = d.CostSettings;
    m.setWorkKind(0);
    m.setTdChoice(1);
    m.setPatternRun(0);
    m.setAnchorRowCount(static_cast<int16_t>(n));
    m.setHanRowCount(0);
    m.setVersion(1);
    m.setTd(static_cast<double>(td));
    m.setRunSetting(c.runSetting());
    m.setEngineText(c.engineText());
    m.setEngineLong(c.engineLong());
    for (int k = 0; k < 3; ++k)
        m.setRunCode(k, c.runCode(k));
    d.GaisanMode = m;
}

GaisanSettings quantitySettings(const SuuryouForm& f, const Design& d)
{
    GaisanSettings s;
    s.setOldAssociationMethod(0);
    s.setDrillingKind(static_cast<uint8_t>(std::max(0, f.CmbSakukouType.listIndex)));
    s.setAssemblyKind(static_cast<uint8_t>(std::max(0, f.CmbKumitate.listIndex)));
    s.setProductivityFile(d.CostSettings.productivityFile());
    s.setUnitPriceFile(d.CostSettings.unitPriceFile());
    s.setAnchorageMethod(static_cast<int16_t>(std::max(0, f.CmbTeityaku.listIndex)));
    s.setPedestalOn(f.CmbKakudoDaiza.listIndex == 0 ? vb::True : vb::False);
    return s;
}

AncTendonResult tendonRecord(const SuuryouForm& f)
{
    AncTendonResult r;
    r.setStandardPosition(static_cast<int16_t>(f.KikakuCode + 1));
    r.setNamePosition(static_cast<int16_t>(f.YobinaCode + 1));
    r.setSteelCode(f.KouzaiCode);
    r.setMethodCode(f.KouhouCode);
    r.setStandardCode(f.KikakuCode);
    r.setRestraintSetting(static_cast<uint8_t>(f.WorkJyouken->SEEEKousoku()));
    return r;
}

float mmToM(float v) { return static_cast<float>(static_cast<double>(v) / 1000.0); }

// Cost row i of anchor type `type`: cleared whole, then filled from the conditions, the
// window's boxes and the tendon values.
void fillCostRow(const SuuryouForm& f, Ostrel16::GaisanAncRow& row, const CDataAncTyouItem& type,
                 const AncTendonResult& r, const TendonValues& tv)
{
    const CDataSuuryouJyouken& w = *f.WorkJyouken;
    row = Ostrel16::GaisanAncRow{};
    bas_Gaisan::SetKouzaiCode(row, r);
    bas_Gaisan::SetKouzaiSize(row, r);
    bas_Gaisan::SetKouzaiNum(row, tv.strands);
    row.DrillDiameter = vb::CInt(boxValueOr0(f, Box::Sakukoukei));
    double v = 0;
    if (boxValue(f, Box::PlateThick, &v))
        row.PlateThickness = static_cast<float>(v / 1000.0);
    row.TendonLengthA = mmToM(tv.man);
    row.TendonLengthB = mmToM(tv.fix);
    row.TendonLengthC = mmToM(tv.rng);
    row.SurplusLength = static_cast<float>(boxValueOr0(f, Box::Yotyou));
    // The lengths as the sheets show them (0.1 m); the row keeps them as Singles, and the
    // engine reads each back as the length written.
    row.FreeLength = static_cast<float>(sheetAnchorLength(type) - w.La());
    row.BondLength = static_cast<float>(boxValueOr0(f, Box::La));
    // The drilled length of each drilling class, on a soil code of that class: the engine
    // fills the drilled hole with grout.
    static constexpr int kClassSoilCode[5] = {2, 4, 7, 8, 9};
    for (int k = 1; k <= 5; ++k) {
        const double length = sheetLength(type.SakukouList()->item(k));
        if (!vb::isUnset(length) && length > 0.0)
            row.DrillLengths[kClassSoilCode[k - 1]] = static_cast<float>(length);
    }
    row.HanCostType = w.HanryokuType() == 0 ? 6 : w.HanryokuType() == 1 ? 13 : 1;
    if (boxValue(f, Box::Extenshion, &v))
        row.ExtensionKits = vb::CByte(v);
    if (boxValue(f, Box::Heisokutyou, &v))
        row.CoreClosureLength = static_cast<float>(v);
    if (boxValue(f, Box::PlateH, &v))
        row.PlateWidth = static_cast<float>(v / 1000.0);
    row.TendonValueA = tv.sslShiatutai;
    row.TendonValueD = tv.rsiMansyon;
    row.AnchorageMethod = static_cast<int16_t>(std::max(0, f.CmbTeityaku.listIndex));
    // The master keeps the wedge tip length in mm; the row takes metres (once).
    row.TendonValueE = mmToM(tv.kusabiSentanLen);
    if (boxValue(f, Box::KusabiKousokugu, &v))
        row.WedgeRestraintLength = static_cast<float>(v);
    // The design load of the conditions in the element the run parameters choose.
    row.Td[1] = w.Td();
}

// The material tables fit the build: one per anchor type, each with the same materials in
// the same order (kind and unit of every row). The message of the first misfit otherwise.
QString checkMaterials(const QtyTables::TableList* materials, int n)
{
    const QString cannot = QStringLiteral("\r数量計算書を作成できません。");
    if (!materials || materials->Count() != n)
        return QStringLiteral("アンカータイプごとの材料表が揃っていません。") + cannot;
    if (n == 0)
        return {};
    const auto first = materials->Item(1);
    for (int j = 2; j <= n; ++j) {
        const auto t = materials->Item(j);
        bool same = t->Count() == first->Count();
        for (int r = 1; same && r <= first->Count(); ++r) {
            const auto a = first->Item(r);
            const auto b = t->Item(r);
            same = a->Syubetu == b->Syubetu && a->Tani == b->Tani;
        }
        if (!same)
            return QStringLiteral("アンカータイプごとの材料表の行が一致していません。") + cannot;
    }
    return {};
}

void buildSummary(SuuryouForm& f, Table& t, const CDataAncTyouList& types, int count)
{
    const CDataSuuryouJyouken& w = *f.WorkJyouken;
    t.Title = QStringLiteral("アンカー工 総括表");
    t.IsPrint = f.PrintSoukatuWork;
    for (int j = 1; j <= count; ++j) {
        const auto type = types.item(j);
        const double honsuu = type->AncHonsuu();
        addRow(t, j == 1 ? QStringLiteral("アンカー設置") : QString(), type->GetAncName(), QStringLiteral("本"), honsuu,
               countText(honsuu), type->Bikou());
    }
    if (w.IsAshiba() == vb::True) {
        addSeparator(t);
        addRow(t, QStringLiteral("足場工"), {}, QStringLiteral("空m3"), w.Ashiba(),
               vb::Format(w.Ashiba(), QStringLiteral("0.0")));
    }
}

// The calculation sheet of one anchor of `type`; stores the type's grout volume.
void buildSheet(SuuryouForm& f, Table& t, CDataAncTyouItem& type, const Table& material)
{
    const CDataSuuryouJyouken& w = *f.WorkJyouken;
    // Every figure of the sheet comes from the lengths as it shows them.
    const double sumL = sheetSumL(type);
    t.Title = type.GetAncName();
    t.AncTyouText = vb::Format(type.AnchorTyou(), QStringLiteral("0.0")) + QStringLiteral("m");
    t.IsPrint = f.PrintSoukatuWork;
    double drill[5];
    for (int k = 1; k <= 5; ++k)
        drill[k - 1] = lengthQuantity(sheetLength(type.SakukouList()->item(k)));
    addDrillRows(f, t, drill, sumLengthRemark(sumL));
    addSeparator(t);
    addRow(t, QStringLiteral("アンカー鋼材加工・組立、挿入"), KouzaiDetailText(f, TypedTd(f), GetSakukouKubun(sumL)),
           QStringLiteral("本"), 1.0, countText(1.0), loadRemark(w.Td()));
    addSeparator(t);

    const double v = vb::isUnset(sumL) ? 0.0 : groutVolume(w.fai(), sumL, w.LossRitu());
    type.setGrout(v);
    TailRows tail;
    tail.groutDetail = QStringLiteral("V＝π×φ^2/4×ΣL×(1＋K)");
    tail.grout = v;
    tail.tension = 1.0;
    tail.moves = movesOf(w, 1.0);
    addTailRows(f, t, tail);

    for (int r = 1; r <= material.Count(); ++r) {
        const auto m = material.Item(r);
        if (m->Suuryou == kNotUsed)
            continue;
        RowPtr row = t.AddRow();
        row->CopyFrom(*m);
        if (m->Suuryou != kKeepText) {
            row->Suuryou = sheetMaterial(m->Suuryou);
            row->SuuryouText = quantityText(row->Suuryou, QStringLiteral("0.000"));
        }
    }
}

// The aggregate of all anchors of the job: every quantity the sum of the figures its line
// shows in the list tables (built before it, line for line), so that each total equals the
// sum of the printed lines beside it.
void buildAggregate(SuuryouForm& f, Table& t, const QtyTables::TableList& lists, const QtyTables::TableList& materials)
{
    const CDataSuuryouJyouken& w = *f.WorkJyouken;
    t.Title = QStringLiteral("アンカー設置 集計表(参考)");
    t.IsPrint = f.PrintSoukatuWork;
    // The line the next row added takes.
    const auto next = [&t] { return t.Count() + 1; };
    double drill[5];
    double sumL = vb::kUnsetDouble;
    for (int k = 1; k <= 5; ++k) {
        drill[k - 1] = columnTotal(lists, next() + k - 1, 1);
        if (drill[k - 1] != kNoQuantity)
            sumL = sheetFigure((vb::isUnset(sumL) ? 0.0 : sumL) + drill[k - 1], 1);
    }
    addDrillRows(f, t, drill, sumLengthRemark(sumL));
    addSeparator(t);

    // Anchors per drilling-length class (classes 1 to 3; none where no type falls).
    const float tdTyped = TypedTd(f);
    for (int16_t c = 1; c <= 3; ++c) {
        const double perClass = columnTotal(lists, next(), 0);
        addRow(t, c == 1 ? QStringLiteral("アンカー鋼材加工・組立、挿入") : QString(), KouzaiDetailText(f, tdTyped, c),
               QStringLiteral("本"), perClass, countText(perClass), c == 1 ? loadRemark(tdTyped) : QString());
    }
    addSeparator(t);

    // The grout line follows the steel rows' separator; the moves are the job's.
    TailRows tail;
    tail.grout = columnTotal(lists, next(), 2);
    tail.tension = w.TotalAncHonsuu();
    tail.moves = sheetSingle(w.Isetu(), 2);
    addTailRows(f, t, tail);

    // The materials: a line for every material some type uses, with the total of all
    // anchors and the texts of the first type's row.
    const int sheets = materials.Count();
    const int m = sheets > 0 ? materials.Item(1)->Count() : 0;
    for (int r = 1; r <= m; ++r) {
        double total = 0;
        const MaterialUse use = materialTotal(materials, r, [](int) { return 1.0; }, &total);
        const auto first = materials.Item(1)->Item(r);
        if (use == MaterialUse::KeepText) {
            t.AddRow()->CopyFrom(*first);
        } else if (use == MaterialUse::Used) {
            const double sum = columnTotal(lists, next(), 3);
            RowPtr row = t.AddRow();
            row->CopyFrom(*first);
            row->Suuryou = sum;
            row->SuuryouText = quantityText(sum, QStringLiteral("0.000"));
        } else if (use == MaterialUse::NotComputed) {
            RowPtr row = t.AddRow();
            row->CopyFrom(*notComputedRow(materials, r));
        }
    }
}

} // namespace

// ---- the shared rows ----
namespace sheetrows {

double sheetFigure(double v, int decimals)
{
    double out = 0;
    return decimalround::RoundDecimals(v, decimals, out) ? out : v;
}

double sheetSingle(float v, int decimals)
{
    double out = 0;
    return decimalround::RoundSingleDecimals(v, decimals, out) ? out : static_cast<double>(v);
}

double sheetLength(double length) { return vb::isUnset(length) ? length : sheetFigure(length, 1); }

double sheetSumL(const CDataAncTyouItem& type)
{
    double total = vb::kUnsetDouble;
    for (int k = 1; k <= SakukouLengths::kCount; ++k) {
        const double v = sheetLength(type.SakukouList()->item(k));
        if (vb::isUnset(v))
            continue;
        total = (vb::isUnset(total) ? 0.0 : total) + v;
    }
    return vb::isUnset(total) ? total : sheetFigure(total, 1);
}

double sheetAnchorLength(const CDataAncTyouItem& type) { return sheetFigure(type.AnchorTyou(), 1); }

double sheetMaterial(double v)
{
    if (v == kNoQuantity || v == kNotUsed || v == kKeepText)
        return v;
    return sheetFigure(v, 3);
}

double columnTotal(const QtyTables::TableList& lists, int row, int decimals)
{
    double total = kNoQuantity;
    for (int j = 1; j <= lists.Count(); ++j) {
        const QtyTables::Table& table = *lists.Item(j);
        if (row > table.Count())
            continue;
        const double v = table.Item(row)->Suuryou;
        if (v == kNoQuantity || v == kNotUsed || v == kKeepText)
            continue;
        total = (total == kNoQuantity ? 0.0 : total) + v;
    }
    return total == kNoQuantity ? total : sheetFigure(total, decimals);
}

MaterialUse materialTotal(const QtyTables::TableList& materials, int r, const std::function<double(int)>& weight,
                          double* total)
{
    double sum = kKeepText;
    bool notComputed = false;
    for (int j = 1; j <= materials.Count(); ++j) {
        const double v = materials.Item(j)->Item(r)->Suuryou;
        if (v == kNotUsed)
            continue;
        if (v == kKeepText)
            return MaterialUse::KeepText;
        if (v == kNoQuantity) {
            notComputed = true;
            continue;
        }
        if (static_cast<float>(sum) == kKeepText)
            sum = 0;
        sum += static_cast<double>(v) * weight(j);
    }
    if (notComputed)
        return MaterialUse::NotComputed;
    if (static_cast<float>(sum) == kKeepText)
        return MaterialUse::Unused;
    *total = sum;
    return MaterialUse::Used;
}

std::shared_ptr<const QtyTables::Row> notComputedRow(const QtyTables::TableList& materials, int r)
{
    for (int j = 1; j <= materials.Count(); ++j) {
        const auto row = materials.Item(j)->Item(r);
        if (row->Suuryou == kNoQuantity)
            return row;
    }
    return materials.Item(1)->Item(r);
}

RowPtr addRow(Table& t, const QString& syubetu, const QString& saibetu, const QString& tani, double suuryou,
              const QString& suuryouText, const QString& bikou)
{
    RowPtr r = t.AddRow();
    r->Syubetu = syubetu;
    r->Saibetu = saibetu;
    r->Tani = tani;
    r->Suuryou = suuryou;
    r->SuuryouText = suuryouText;
    r->Bikou = bikou;
    return r;
}

void addSeparator(Table& t) { t.AddRow(); }

void addDrillRows(const SuuryouForm& f, Table& t, const double (&q)[5], const QString& remark)
{
    const QString basis = SakukouNoteText(f.WorkJyouken->SakukoutypeNote());
    for (int k = 1; k <= 5; ++k) {
        addRow(t, k == 1 ? QStringLiteral("削孔") : QString(), SakukouDetailText(f, k), QStringLiteral("m"), q[k - 1],
               quantityText(q[k - 1], QStringLiteral("0.0")), k == 1 ? remark : k == 2 ? basis : QString());
    }
}

QString quantityText(double v, const QString& mask) { return v == kNoQuantity ? kNoQuantityText : vb::Format(v, mask); }

QString countText(double v) { return quantityText(v, QStringLiteral("0")); }

QString loadRemark(float td) { return QStringLiteral("f=") + vb::Format(td, QStringLiteral("0.0")) + QStringLiteral("kN"); }

void addTailRows(const SuuryouForm& f, Table& t, const TailRows& tail)
{
    const CDataSuuryouJyouken& w = *f.WorkJyouken;
    addRow(t, QStringLiteral("グラウト注入打設"), tail.groutDetail, QStringLiteral("m3"), tail.grout,
           quantityText(tail.grout, QStringLiteral("0.00")), lossRemark(w.LossRitu()));
    addSeparator(t);
    addRow(t, QStringLiteral("緊張・定着・頭部処理"), GetKajyuuKubunText(w.Td()), QStringLiteral("本"), tail.tension,
           countText(tail.tension), loadRemark(w.Td()));
    if (w.IsIsetu() == vb::True) {
        addSeparator(t);
        addRow(t, QStringLiteral("ボーリングマシン移設"), QString(), QStringLiteral("回"), tail.moves,
               quantityText(tail.moves, QStringLiteral("0.00")), QString());
    }
    addSeparator(t);
    addRow(t, QStringLiteral("アンカー材一式"), QStringLiteral("(") + f.CmbYobina.text() + QStringLiteral(")"),
           QStringLiteral("式"), kNoQuantity, kNoQuantityText);
}

double movesOf(const CDataSuuryouJyouken& w, double count)
{
    const double total = w.TotalAncHonsuu();
    if (total == 0.0)
        return kNoQuantity;
    return sheetFigure(static_cast<double>(w.Isetu()) / total * count, 2);
}

} // namespace sheetrows

bool BuildSuuryouReport(SuuryouForm& f, Design& d, const TendonValues& tendon)
{
    CDataSuuryouJyouken& w = *f.WorkJyouken;
    CDataAncTyouList& types = *w.AnctyouList();
    if (types.size() > static_cast<size_t>(kMaxAncTypes)) {
        refuse(QStringLiteral("アンカータイプ数は、100までです。"));
        return false;
    }
    const int n = static_cast<int>(types.size());

    // The engine sees only this build's values: the run parameters whole, rows 1 to n
    // cleared and filled.
    setRunParameters(d, n, w.Td());
    const GaisanSettings settings = quantitySettings(f, d);
    const AncTendonResult record = tendonRecord(f);
    for (int i = 1; i <= n; ++i)
        fillCostRow(f, d.GaisanInput.anc(i), *types.item(i), record, tendon);

    std::shared_ptr<Ostrel16::IGaisanCalc> calc =
        d.NewGaisanCalc ? d.NewGaisanCalc() : std::make_shared<Ostrel16::GaisanCalc>();
    QtyTables::TableListPtr materials;
    try {
        materials = calc->GetDrillInfo(settings, d.GaisanMode, d.GaisanInput, w.RSITyuunyuuType(), 0);
    } catch (const vb::VbError& e) {
        refuse(QStringLiteral("材料表を作成できませんでした。\r") + e.description());
        return false;
    }
    const QString misfit = checkMaterials(materials.get(), n);
    if (!misfit.isEmpty()) {
        refuse(misfit);
        return false;
    }

    Design::SuuryouReportTables& report = d.SuuryouReport;
    report.SoukatuHyou = std::make_shared<Table>();
    report.KeisanHyouList = std::make_shared<QtyTables::TableList>();
    report.SyuukeiHyou = std::make_shared<Table>();
    report.IchiranHyouList = std::make_shared<QtyTables::TableList>();

    buildSummary(f, *report.SoukatuHyou, types, materials->Count());
    for (int j = 1; j <= materials->Count(); ++j) {
        report.KeisanHyouList->Add();
        buildSheet(f, *report.KeisanHyouList->Item(j), *types.item(j), *materials->Item(j));
    }
    // The list tables first: the aggregate is their total column.
    MakeIchiranTables(f, d, *materials);
    buildAggregate(f, *report.SyuukeiHyou, *report.IchiranHyouList, *materials);
    return true;
}

SuuryouBuildSteps WindowBuildSteps()
{
    SuuryouBuildSteps steps;
    steps.checkInput = [](SuuryouForm& f) { return CheckInput(f); };
    steps.formToData = [](SuuryouForm& f) { FormToData(f); };
    steps.tendonValues = [](SuuryouForm& f, TendonValues& tv) {
        return GetTendonValues(f, f.KouzaiCode, f.KouhouCode, f.KikakuCode, f.YobinaCode, f.WorkJyouken->SEEEKousoku(),
                               tv.man, tv.fix, tv.rng, tv.rsiMansyon, tv.sslShiatutai, tv.kusabiSentanLen,
                               &tv.strands);
    };
    return steps;
}

void MakeSuuryouList(SuuryouForm& f, const SuuryouBuildSteps& steps)
{
    if (steps.checkInput(f) == 0)
        return;
    if (f.hooks.setBusy)
        f.hooks.setBusy(true);
    f.IsCommitted = vb::True;
    steps.formToData(f);

    TendonValues tv;
    bool built = false;
    if (steps.tendonValues(f, tv) == 0)
        refuse(QStringLiteral("選択されたアンカー材料がマスターデータにありません。\r数量計算書を作成できません。"));
    else if (f.design)
        built = BuildSuuryouReport(f, *f.design, tv);
    if (f.hooks.setBusy)
        f.hooks.setBusy(false);
    if (!built)
        return;

    if (f.hooks.showList)
        f.hooks.showList(f.PrintSoukatuWork, f.HeaderTypeWork);
    f.WorkJyouken->setInputType(f.HeaderTypeWork);
    f.WorkJyouken->setIchiranHeaderType(f.HeaderTypeWork);

    // The list tables stay for the printed list; the rest goes with the results window.
    Design::SuuryouReportTables& report = f.design->SuuryouReport;
    report.SoukatuHyou.reset();
    report.KeisanHyouList.reset();
    report.SyuukeiHyou.reset();
}

void CmdMakeSuuryouList(SuuryouForm& f) { MakeSuuryouList(f, WindowBuildSteps()); }

} // namespace quantity
