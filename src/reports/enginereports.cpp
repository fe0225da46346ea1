/*
 * Turns the results of the anchor, cost and reaction-body calculations into an EngineSheet, a
 * neutral list of heading fields and lines, and then puts that sheet on a printed report or into a
 * Word document. The three sheet builders do no output; a calculation that has nothing to show
 * comes back as a sheet with its error text set, which both writers refuse by raising.
 * PrintEngineSheet lays the lines out page by page on a form, and BuildEngineSheet wraps it so
 * that a failure becomes text instead of an exception. WriteEngineSheet fills a template table
 * from the same lines, so field order matters there while the form goes by field name.
 */
#include "reports/enginereports.h"

#include "platform/appfolder.h"
#include "platform/vberror.h"
#include "platform/vbnum.h"
#include "engines/reaction/resultview.h"
#include "records/kekkarecord.h"
#include "reports/wordbuilder.h"

#include <cmath>
#include <exception>

namespace reports {

namespace {

// Heights of the parts in 0.01 mm, the same in every engine form.
constexpr double kColumnHeadHeight = 700;
// PrintEngineSheet gives this height to lines whose part is kPartHeading and kLineHeight to the
// other lines. A part drawn taller in the form than its height here would run into the line below
// it.
constexpr double kHeadingHeight = 800;
constexpr double kLineHeight = 600;
// Lines end above the page-number part.
constexpr double kPageBottom = 27600;

// These names do two jobs: they select the part of the form through setPageName, and kPartHeading
// also decides the line height. They must match the part names in the form files.
const QString kPartHeading = QStringLiteral("見出し");
const QString kPartItem = QStringLiteral("項目");
const QString kPartCost = QStringLiteral("明細");
const QString kPartCheck = QStringLiteral("照査");

// The mask is read as Latin-1, so a mask with Japanese text would not survive this helper; such
// text is added outside it.
QString fmt(double v, const char* mask) { return vb::Format(v, QString::fromLatin1(mask)); }

// ---- the anchor design calculation ----

class AnchorLines {
public:
    // Keeps a reference to the caller's vector, so the helper must not outlive the sheet whose
    // lines it appends to.
    explicit AnchorLines(std::vector<SheetLine>& lines) : lines_(lines) {}
    // The heading part holds one field with the same name as the part itself, hence the constant
    // twice. In the Word table such a line fills the first column and leaves the rest empty.
    void heading(const QString& text) { lines_.push_back({kPartHeading, {{kPartHeading, text}}}); }
    // The four fields stand in the order of the four Word columns, because SheetRow takes them by
    // position. Changing their order moves the Word cells but not the printed form, which finds
    // them by name.
    void item(const QString& name, const QString& symbol, const QString& value, const QString& unit = {})
    {
        lines_.push_back({kPartItem,
                          {{QStringLiteral("名称"), name},
                           {QStringLiteral("記号"), symbol},
                           {QStringLiteral("値"), value},
                           {QStringLiteral("単位"), unit}}});
    }

private:
    std::vector<SheetLine>& lines_;
};

// Both tests are needed: the unset filler is a finite number, and a NaN or infinity would not
// equal it.
bool isSet(float v) { return std::isfinite(v) && v != vb::kUnsetSingle; }

// Rows of the anchor lengths: entries up to the last positive one.
int rowCount(const std::vector<double>& lengths)
{
    // Only trailing entries are cut, so a gap in the middle keeps its place. With lengths 12.5, 0,
    // 11, 0 the result is 3, and the second row is later printed as a dash instead of the third
    // row moving up to its number.
    int n = static_cast<int>(lengths.size());
    while (n > 0 && !(std::isfinite(lengths[static_cast<size_t>(n - 1)]) && lengths[static_cast<size_t>(n - 1)] > 0))
        --n;
    return n;
}

// ---- the cost sheet ----

QString workKindName(int kind)
{
    // An empty name means an unknown kind; CostDetailSheet relies on that as its range check. A
    // new kind therefore needs a name here as well as a case for its total there.
    switch (kind) {
    case 0: return QStringLiteral("アンカー工");
    case 1: return QStringLiteral("反力体工");
    case 2: return QStringLiteral("維持管理工");
    default: return QString();
    }
}

// Only the marker kNoAmount becomes a dash. A real amount of 0 prints as "0", and 1234567 prints
// as "1,234,567".
QString amountText(int32_t yen)
{
    return yen == Ostrel16::kNoAmount ? QStringLiteral("-") : fmt(static_cast<double>(yen), "#,##0");
}

// Shared by the item lines and the closing total, which keeps the seven fields in the column order
// of the Word table for both.
SheetLine costLine(const QString& name, const QString& spec, const QString& unit, const QString& quantity,
                   const QString& price, const QString& amount, const QString& remarks)
{
    return {kPartCost,
            {{QStringLiteral("名称"), name},
             {QStringLiteral("規格"), spec},
             {QStringLiteral("単位"), unit},
             {QStringLiteral("数量"), quantity},
             {QStringLiteral("単価"), price},
             {QStringLiteral("金額"), amount},
             {QStringLiteral("摘要"), remarks}}};
}

// ---- the Word table ----

class SheetRow : public word::WordTableRow {
public:
    // Stores the address of the line, not a copy, so the sheet must stay alive and its lines
    // unmoved while the table is filled.
    SheetRow(const SheetLine& line, int32_t columns) : line_(&line), columns_(columns) {}
    // Items count from 0 and table columns from 1, so item 0 goes to column 1; 0 is the answer for
    // an item outside the table.
    int32_t Colums(int32_t item) const override { return item >= 0 && item < columns_ ? item + 1 : 0; }
    QString Values(int32_t item) const override
    {
        // Two kinds of absence are kept apart: an item outside the columns returns kNoCellValue,
        // while a column for which the line has no field returns an empty text.
        if (item < 0 || item >= columns_)
            return word::kNoCellValue;
        return item < static_cast<int32_t>(line_->fields.size()) ? line_->fields[static_cast<size_t>(item)].second
                                                                  : QString();
    }

private:
    const SheetLine* line_;
    int32_t columns_;
};

} // namespace

// The first field of that name wins. A missing field and a field with empty text give the same
// result, so the caller cannot tell them apart.
QString SheetLine::field(const QString& name) const
{
    for (const auto& [n, text] : fields)
        if (n == name)
            return text;
    return QString();
}

// Collects the values without their names, first the heading and then the lines in sheet order.
// The sheet's title and error text are not among them unless a field repeats them.
QStringList EngineSheet::texts() const
{
    QStringList out;
    for (const auto& f : heading)
        out << f.second;
    for (const SheetLine& l : lines)
        for (const auto& f : l.fields)
            out << f.second;
    return out;
}

// Builds the calculation sheet for one specification, counted from 1. The formulas are only texts
// beside figures the engine has already calculated, so changing a formula here does not change its
// value. Conditions on the design kind, the standard and a given Td decide which lines appear.
EngineSheet AnchorDesignSheet(const Ostrel16::AncCalc& engine, const AncDesignRecord& record, int16_t spec,
                              const std::vector<double>& lengths)
{
    EngineSheet s;
    s.title = QStringLiteral("アンカー設計計算書");
    s.form = QStringLiteral("アンカー設計計算書.vfm");
    s.wordTemplate = QStringLiteral("アンカー設計計算書.doc");
    s.wordColumns = 4;
    s.wordFirstRow = 2;
    s.pageNumbers = engine.PageNo() == -1;
    const int16_t count = engine.ResultCount();
    // Besides refusing a wrong number, this guards the code below: once it is passed, count is at
    // least 1, so the vector size and the index spec - 1 are valid. With no results every spec is
    // refused.
    if (spec < 1 || spec > count) {
        s.error = QStringLiteral("アンカー設計計算書を作成できません。\n規格 %1 の設計結果がありません（設計結果 %2 件）。")
                      .arg(spec)
                      .arg(count);
        return s;
    }
    // The vector gets its full size before the call, one record for each result, and the record
    // wanted is then picked by its position.
    std::vector<KekkaRecord> results(static_cast<size_t>(count));
    engine.GetResults(results);
    const KekkaRecord& r = results[static_cast<size_t>(spec - 1)];
    const bool retaining = record.designKind() == AncDesignRecord::kEarthRetainingAnchors;
    const bool building = record.designStandard() == AncDesignRecord::kStandardBuilding;
    const bool si = AncDesignRecord::unitIndex(engine.UnitFlag()) != 0;
    const bool tdGiven = record.tdSiteiFlag() != 0;
    // False means that no tendon was found. The sheet is still made, but section 3 then ends with
    // the status text and section 4 is left out, since its figures depend on a tendon.
    const bool found = r.validFlag() == vb::True;

    s.heading = {{QStringLiteral("表題"), r.captionPrefix() + QStringLiteral("　設計計算書")},
                 {QStringLiteral("規格"), r.productName()},
                 {QStringLiteral("テンドン種別"), r.tendonType()},
                 {QStringLiteral("規格番号"), QString::number(spec)}};

    AnchorLines a(s.lines);
    a.heading(QStringLiteral("1. 設計条件"));
    a.item(QStringLiteral("設計基準"), QString(), building ? QStringLiteral("建築基準") : QStringLiteral("地盤工学会基準"));
    // When Td was given directly, the force it would be derived from plays no part, so its line is
    // omitted here and section 2 shows Td as a specified value.
    if (!tdGiven) {
        const float pr = record.pr(engine.UnitFlag());
        a.item(retaining ? QStringLiteral("支点反力") : QStringLiteral("必要抑止力"), retaining ? QStringLiteral("R")
                                                                                        : QStringLiteral("Pr"),
               isSet(pr) ? fmt(pr, "0.00") : QStringLiteral("-"), si ? QStringLiteral("kN/m") : QStringLiteral("tf/m"));
    }
    a.item(QStringLiteral("水平間隔"), QStringLiteral("a"), fmt(r.horizontalSpacing(), "0.00"), QStringLiteral("m"));
    if (!retaining)
        a.item(QStringLiteral("段数"), QStringLiteral("m"), fmt(r.rows(), "0"), QStringLiteral("段"));
    a.item(QStringLiteral("アンカー傾角"), QStringLiteral("α"), fmt(r.inclination(), "0.0"), QStringLiteral("°"));
    // Slip surface, friction and anchor effect belong to slope stabilising; an earth-retaining
    // anchor gets its force from the support reaction and has none of these lines.
    if (!retaining) {
        a.item(QStringLiteral("すべり面勾配"), QStringLiteral("θ"),
               vb::isUnset(r.slipAngle()) ? QStringLiteral("-") : fmt(r.slipAngle(), "0.00"), QStringLiteral("°"));
        if (record.tighteningEffect() == 1 && isSet(record.tanPhi()))
            a.item(QStringLiteral("すべり面の摩擦係数"), QStringLiteral("tanφ"), fmt(record.tanPhi(), "0.0000"));
        // A text, not a figure: it stands in the wide column of the symbols and formulas, where
        // "引き止め効果　+　締め付け効果" reads whole (the value column is sized for numbers).
        if (!r.effectText().isEmpty())
            a.item(QStringLiteral("アンカーの効果"), r.effectText(), QString());
    }
    a.item(QStringLiteral("アンカーランク"), QString(), r.rankText());
    // The symbol must agree with the la formula in section 4: the building standard uses an
    // allowable stress τa with no factor, the other one uses τ and brings in Fs, which is why Fs
    // gets a line only there.
    a.item(building ? QStringLiteral("許容摩擦応力度") : QStringLiteral("周面摩擦抵抗"),
           building ? QStringLiteral("τa") : QStringLiteral("τ"), fmt(r.frictionUsed(), "0.000"),
           QStringLiteral("N/mm²"));
    if (!building)
        a.item(QStringLiteral("設計安全率"), QStringLiteral("Fs"), fmt(r.safetyFactorUsed(), "0.00"));

    a.heading(QStringLiteral("2. 設計アンカー力"));
    if (tdGiven) {
        a.item(QStringLiteral("設計アンカー力（指定値）"), QStringLiteral("Td"), fmt(r.td(), "0.0"), QStringLiteral("kN/本"));
    } else if (retaining) {
        a.item(QStringLiteral("設計アンカー力"), QStringLiteral("Td = R・a / cosα"), fmt(r.td(), "0.0"),
               QStringLiteral("kN/本"));
    } else {
        // The two formula texts differ only in PFs: kind 0 multiplies cosβ by the planned safety
        // factor, while the other form leaves it out.
        a.item(QStringLiteral("効果係数"),
               record.formulaKind() == 0 ? QStringLiteral("f = PFs・cosβ + sinβ・tanφ")
                                         : QStringLiteral("f = cosβ + sinβ・tanφ"),
               fmt(r.effectFactor(), "0.0000"));
        a.item(QStringLiteral("設計アンカー力"), QStringLiteral("Td = Pr・a / (f・m)"), fmt(r.td(), "0.0"),
               QStringLiteral("kN/本"));
    }

    a.heading(QStringLiteral("3. テンドンの検討"));
    a.item(QStringLiteral("テンドン種別"), QString(), r.tendonType());
    a.item(QStringLiteral("テンドン"), QString(),
           found ? r.tendonName() : KekkaStatus::text(KekkaStatus::NoTendon));
    if (found) {
        a.item(QStringLiteral("引張荷重"), QStringLiteral("Tus"), fmt(r.tus(), "0.0"), QStringLiteral("kN"));
        a.item(QStringLiteral("降伏荷重"), QStringLiteral("Tys"), fmt(r.tys(), "0.0"), QStringLiteral("kN"));
        // The coefficients are written into the formula with two decimals, so 0.6 and 0.9 would
        // read "Ta = min(0.60・Tus, 0.90・Tys)". Both go into a single arg call, which replaces the
        // two markers in one pass.
        a.item(QStringLiteral("許容引張力"),
               QStringLiteral("Ta = min(%1・Tus, %2・Tys)")
                   .arg(fmt(r.tusCoefficient(), "0.00"), fmt(r.tysCoefficient(), "0.00")),
               fmt(r.allowableForce(), "0.0"), QStringLiteral("kN"));
        // The engine chose the smallest tendon whose Ta carries Td.
        a.item(QStringLiteral("判定"), QStringLiteral("Td ≦ Ta"), QStringLiteral("OK"));

        a.heading(QStringLiteral("4. 定着長の検討"));
        a.item(QStringLiteral("削孔径"), QStringLiteral("dA"), fmt(r.drillDiameter(), "0"), QStringLiteral("mm"));
        a.item(QStringLiteral("テンドンの見掛けの周長"), QStringLiteral("U"), fmt(r.perimeter(), "0.0"),
               QStringLiteral("mm"));
        // Without a positive bond stress, lsa = Td / (U・τba) has no meaning, so the stress and the
        // length both print as a dash rather than as 0.
        const bool bondChecked = r.bondStress() > 0;
        a.item(QStringLiteral("許容付着応力度"), QStringLiteral("τba"),
               bondChecked ? fmt(r.bondStress(), "0.00") : QStringLiteral("-"), QStringLiteral("N/mm²"));
        a.item(QStringLiteral("地盤とグラウトの定着長"),
               building ? QStringLiteral("la = Td / (π・dA・τa)") : QStringLiteral("la = Td・Fs / (π・dA・τ)"),
               fmt(r.la(), "0.000"), QStringLiteral("m"));
        a.item(QStringLiteral("テンドンとグラウトの定着長"), QStringLiteral("lsa = Td / (U・τba)"),
               bondChecked ? fmt(r.lsa(), "0.000") : QStringLiteral("-"), QStringLiteral("m"));
        a.item(QStringLiteral("アンカー定着長"), QStringLiteral("La ≧ max(la, lsa)"), fmt(r.bondLength(), "0.00"),
               QStringLiteral("m"));
        // The verdict comes from the engine's flag and is not worked out again here, so it cannot
        // disagree with the result because of rounding in the printed lengths.
        a.item(QStringLiteral("判定"), QStringLiteral("La ≦ 上限値"),
               r.overLimitFlag() != 0 ? KekkaStatus::text(KekkaStatus::LaOutOfRange) : QStringLiteral("OK"));
    }

    // The lengths come from the caller and not from the result record, so this section is printed
    // even when no tendon was found. It is dropped with its heading when no length is positive.
    const int rows = rowCount(lengths);
    if (rows > 0) {
        a.heading(QStringLiteral("5. アンカー長"));
        for (int i = 0; i < rows; ++i) {
            const double l = lengths[static_cast<size_t>(i)];
            a.item(QStringLiteral("第%1段").arg(i + 1), QStringLiteral("L%1").arg(i + 1),
                   std::isfinite(l) && l > 0 ? fmt(l, "0.00") : QStringLiteral("-"), QStringLiteral("m"));
        }
    }
    return s;
}

// Builds the breakdown of one kind of work: 0 anchors, 1 reaction bodies, 2 maintenance. Any other
// value gives a sheet with an error text and no lines.
EngineSheet CostDetailSheet(const Ostrel16::GaisanTable& table, const Ostrel16::GaisanResult& result, int workKind)
{
    EngineSheet s;
    s.title = QStringLiteral("概算工事費内訳書");
    s.form = QStringLiteral("概算工事費内訳書.vfm");
    s.wordTemplate = QStringLiteral("概算工事費内訳書.doc");
    s.wordColumns = 7;
    s.wordFirstRow = 2;
    const QString kind = workKindName(workKind);
    if (kind.isEmpty()) {
        s.error = QStringLiteral("概算工事費内訳書を作成できません。\n工種 %1 はありません。").arg(workKind);
        return s;
    }
    // The title with the kind in brackets also becomes the image file name of the report, which
    // keeps the kinds apart. The heading field uses the plain title because the kind has a field
    // of its own.
    s.title += QStringLiteral("（%1）").arg(kind);
    int32_t total = Ostrel16::kNoAmount;
    float days = Ostrel16::kNoQuantity;
    // Maintenance has no day count, so days keeps its marker. The default branch can only be kind
    // 2, since unknown kinds have already returned.
    switch (workKind) {
    case 0:
        total = result.AnchorCost;
        days = result.AnchorDays;
        break;
    case 1:
        total = result.HanCost;
        days = result.HanDays;
        break;
    default: total = result.MaintCost; break;
    }
    s.heading = {{QStringLiteral("表題"), QStringLiteral("概算工事費内訳書")},
                 {QStringLiteral("工種"), kind},
                 {QStringLiteral("合計金額"), amountText(total)},
                 {QStringLiteral("施工日数"), days >= 0 ? fmt(days, "0.0") : QStringLiteral("-")}};

    // Groups in the table count from 1 while work kinds count from 0, so kind 0 reads group 1. The
    // items within a group also count from 1.
    const int16_t group = static_cast<int16_t>(workKind + 1);
    const int16_t n = table.ItemCount(group);
    for (int16_t i = 1; i <= n; ++i) {
        const auto r = table.Item(group, i);
        // An item the table does not deliver is passed over, and the lines after it close up
        // without a blank row.
        if (!r)
            continue;
        // The sign test also turns a negative quantity other than the marker into a dash; a
        // quantity of 0 is still shown as a figure.
        const bool hasQuantity = r->Field4 != Ostrel16::kNoQuantity && r->Field4 >= 0.0f;
        s.lines.push_back(costLine(r->Field1, r->Field2, r->Field3,
                                   hasQuantity ? Ostrel16::costQuantityText(r->Field4, r->Field3)
                                               : QStringLiteral("-"),
                                   amountText(r->Field5),
                                   amountText(r->Field6), r->Field7));
    }
    // The closing line takes the engine's total and does not add up the lines above, so it always
    // agrees with the total in the heading.
    s.lines.push_back(costLine(QStringLiteral("合計"), QString(), QString(), QString(), QString(), amountText(total),
                               QString()));
    return s;
}

// Takes its texts ready-made from the calculation's report and only arranges them, for either a
// reaction body or a steel wale. The wale flag selects the title, the files, the title height and
// the extra heading fields.
EngineSheet ReactionBodySheet(const HanDesignRecord& record, const QString& name, const Pavek16::HanReportInfo& report)
{
    (void)record;
    EngineSheet s;
    // The steel wale of the earth-retaining anchors has a sheet of its own: its title, and no
    // slope or ground pressure, which a wale does not have.
    const bool wale = report.Wale;
    s.title = wale ? QStringLiteral("鋼製腹起こし工計算書") : QStringLiteral("反力体設計計算書");
    // Both file names are derived from the title, so rewording the title also requires renaming
    // the form and the template.
    s.form = s.title + QStringLiteral(".vfm");
    s.wordTemplate = s.title + QStringLiteral(".doc");
    s.wordColumns = 5;
    s.wordFirstRow = 2;
    s.titleHeight = wale ? 4500 : 5500;
    s.pageNumbers = report.PageNumbers;
    // The engine's own summary is the preferred reason; the general sentence is used only when the
    // summary is empty.
    if (!report.Calculated) {
        // A calculation that could not run designed nothing: no design sheet, and why.
        s.error = s.title + QStringLiteral("を作成できません。\n")
            + (report.Summary.isEmpty() ? (wale ? QStringLiteral("鋼製腹起こしの計算が行われていません。")
                                                : QStringLiteral("反力体の計算が行われていません。"))
                                        : report.Summary);
        return s;
    }
    // The figures as the result window shows them (the engine wrote them once).
    s.heading = {{QStringLiteral("表題"), s.title},
                 {QStringLiteral("アンカー工法"), report.AncInfo},
                 {QStringLiteral("テンドン"), report.TendonSpec},
                 {QStringLiteral("アンカー傾角"), report.Angle},
                 {QStringLiteral("削孔径"), report.DrillDiameter},
                 {QStringLiteral("設計アンカー力"), report.AncValue},
                 {QStringLiteral("曲げモーメント"), report.MomentValue},
                 {QStringLiteral("せん断力"), report.ShearValue},
                 {QStringLiteral("形式"), report.Summary},
                 {QStringLiteral("総合判定"), report.Passed ? QStringLiteral("OK") : QStringLiteral("NG")}};
    if (!wale) {
        // Inserted directly after the sheet title, so that the kind of body comes second in
        // texts(). The writers look heading fields up by name and do not depend on this position.
        s.heading.insert(s.heading.begin() + 1, {QStringLiteral("反力体の種類"), report.TypeName});
        s.heading.push_back({QStringLiteral("法勾配"), report.SlopeGradient.isEmpty()
                                                          ? QString()
                                                          : QStringLiteral("1 : ") + report.SlopeGradient});
        s.heading.push_back({QStringLiteral("地盤反力度"), report.PressureValue});
        s.heading.push_back({QStringLiteral("名称"), name});
    }
    // There is one line for each check, in the engine's order. The demand, limit and verdict texts
    // come from the helpers beside ReportItem, so no comparison is made here.
    for (const Pavek16::ReportItem& item : report.Items) {
        s.lines.push_back({kPartCheck,
                           {{QStringLiteral("項目"), item.name},
                            {QStringLiteral("作用値"), Pavek16::demandText(item)},
                            {QStringLiteral("限界値"), Pavek16::limitText(item)},
                            {QStringLiteral("単位"), item.unit},
                            {QStringLiteral("判定"), Pavek16::judgementText(item)}}});
    }
    return s;
}

// The path ends in a slash because PrintEngineSheet joins the form name to it directly; a
// different folder passed in must end the same way.
QString EngineFormFolder() { return appfolder::appPath() + QStringLiteral("TelvorData/Form/"); }

// Draws the whole report from Start to End and returns its page count. Errors pass to the caller
// as exceptions; BuildEngineSheet is the variant that catches them.
int16_t PrintEngineSheet(Vireolib80::Report& report, const EngineSheet& sheet, const QString& formFolder)
{
    // Checked before the report is touched, so a sheet without results never starts a report.
    if (!sheet.ok())
        vb::raise(vb::ErrInvalidProcedureCall, sheet.title, sheet.error);
    const QString form = formFolder + sheet.form;
    report.setOutDevice(5);
    report.setImageFileName(sheet.title);
    report.setImageWidth(0);
    report.setImageHeight(0);
    report.setTopMargin(0);
    if (sheet.tate == 0)
        report.setPrinterDevMode(QStringLiteral("2,9,2970,2100,,,1,,1,,,1,"));
    report.setFormName(form);
    report.setCharOverFlow(1);
    report.setPrintMode(2);
    report.Start();

    int16_t page = 0;
    double top = 0;
    // Draws one part at the current height and then moves down by the height given. Because top is
    // captured by reference, successive calls stack below each other.
    auto part = [&](const QString& name, const SheetFields& fields, double height) {
        report.setPageName(name);
        for (const auto& [field, text] : fields)
            report.SetFieldText(field, text);
        report.setTopMargin(top);
        report.DrawForm();
        top += height;
    };
    auto beginPage = [&] {
        ++page;
        top = 0;
        // The height 0 leaves top unchanged, so the title or column heads still start at the top
        // edge. The part is drawn even without page numbers, with an empty text.
        part(kPartPageNo,
             {{kPartPageNo, sheet.pageNumbers ? QStringLiteral("- %1 -").arg(page) : QString()}}, 0);
        if (page == 1)
            part(kPartTitle, sheet.heading, sheet.titleHeight);
        part(kPartColumnHead, {}, kColumnHeadHeight);
    };
    beginPage();
    for (const SheetLine& line : sheet.lines) {
        const double height = line.part == kPartHeading ? kHeadingHeight : kLineHeight;
        // The test comes before drawing, so a line is never split, and one that ends exactly at
        // the limit still fits. With a title height of 5500, page 1 starts its lines at 5500 + 700
        // = 6200 and holds 35 of height 600, ending at 27200; the next would reach 27800. A later
        // page starts at 700 and holds 44.
        if (top + height > kPageBottom) {
            report.NewPage();
            beginPage();
        }
        part(line.part, line.fields, height);
    }
    // The loop closes a page only when another one follows, so the last page is closed here,
    // before End.
    report.NewPage();
    report.setMaxPage(page);
    report.End();
    return report.maxPage();
}

// Failure can show itself in three ways: an exception, a report marked as failed, or one that
// never finished. Each later test runs only while no error is recorded, so the first reason is
// kept. The page count may already be set when a later test fails, so success must be judged by
// ok().
BuiltReport BuildEngineSheet(const EngineSheet& sheet, const QString& formFolder)
{
    BuiltReport out;
    Vireolib80::Report report;
    try {
        out.pageCount = PrintEngineSheet(report, sheet, formFolder);
    } catch (const vb::VbError& e) {
        // This error already carries a message for the user and is passed on unchanged; other
        // exceptions get an introductory sentence.
        out.error = e.description();
    } catch (const std::exception& e) {
        out.error = QStringLiteral("帳票を作成できませんでした。\n%1").arg(QString::fromLocal8Bit(e.what()));
    }
    if (out.error.isEmpty() && report.failed())
        out.error = report.failureMessage();
    if (out.error.isEmpty() && !report.finished())
        out.error = QStringLiteral("%1を最後まで作成できませんでした。").arg(sheet.title);
    if (out.ok())
        out.document = report.Document();
    return out;
}

// Appends the sheet's template to the document in the builder, replaces its markers, fills the
// table and sets up the page. The steps follow that order because the markers and the table come
// from the template.
void WriteEngineSheet(word::Builder& b, const EngineSheet& sheet, const QString& templateFolder)
{
    if (!sheet.ok())
        vb::raise(vb::ErrInvalidProcedureCall, sheet.title, sheet.error);
    b.TemplateFolder(templateFolder);
    // Returns without an exception when the templates are not found; the builder keeps that
    // status, and the caller has to look at it.
    if (b.Status() == word::kStatusNoTemplates)
        return;
    b.AppendTemplate(sheet.wordTemplate);
    // Markers in the template are the field names between # signs, so the field 規格 replaces
    // "#規格#".
    for (const auto& [name, text] : sheet.heading)
        b.ReplaceText(QLatin1Char('#') + name + QLatin1Char('#'), text, 0);
    std::vector<SheetRow> rows;
    rows.reserve(sheet.lines.size());
    for (const SheetLine& line : sheet.lines)
        rows.emplace_back(line, sheet.wordColumns);
    std::vector<const word::WordTableRow*> pointers;
    pointers.reserve(rows.size());
    // The addresses are taken only after all rows are in place, since a vector that grows could
    // move its elements and leave the pointers invalid.
    for (const SheetRow& r : rows)
        pointers.push_back(&r);
    int32_t first = sheet.wordFirstRow;
    b.FillTable(pointers, sheet.wordColumns, static_cast<int32_t>(pointers.size()), first, 0);
    if (sheet.pageNumbers)
        b.PageNumbers(1, 1);
    // With tate 0 the page is landscape, so 297 and 210 change places and the two pairs of margins
    // are swapped with them.
    if (sheet.tate == 0)
        b.PageSetup(15, 15, 20, 20, 10, 10, 297, 210);
    else
        b.PageSetup(20, 20, 15, 15, 10, 10, 210, 297);
}

} // namespace reports
