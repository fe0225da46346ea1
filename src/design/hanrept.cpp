#include "design/hanrept.h"

#include "design/bas_hensu.h"
#include "design/singlebody.h"
#include "engines/reaction/hancalc.h"
#include "engines/reaction/hanreportinfo.h"
#include "geometry/mathmodule.h"
#include "model/design.h"
#include "platform/messages.h"
#include "platform/vberror.h"
#include "platform/vbnum.h"
#include "ranges/rangemeasure.h"

#include <cmath>
#include <limits>

namespace hanrept {

namespace {

const QString kNoGradient = QStringLiteral("－");
const QString kDash = QStringLiteral("-");

int16_t engineKind(const Design& d) { return d.HanEngine ? d.HanEngine->HanType() : int16_t(0); }

// A 64-bit amount as a 32-bit field: -9999999 when it does not fit.
int32_t toAmount(int64_t v)
{
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return kNoAmount;
    return static_cast<int32_t>(v);
}

QString whole(double v) { return vb::Format(v, QStringLiteral("0")); }

// The ground point of a 1-based point number, when the ground line has it.
bool groundPoint(const Design& d, int16_t number, PointXY& out)
{
    if (number < 1 || number > d.ZahyouCount[0] || number > ZahyouTable::kPoints)
        return false;
    const ZahyouPoint& p = d.ZahyouXY.at(0, number - 1);
    out = {p.X, p.Y};
    return true;
}

// A shown text as the report takes it: a value that stands for "not set" (the unset markers
// of the records and engines, the amount that cannot be computed) is no figure to print and
// becomes an empty text.
QString reportText(const QString& shown)
{
    if (!vb::IsNumeric(shown))
        return shown;
    double v = 0;
    try {
        v = vb::CDbl(shown);
    } catch (const vb::VbError&) {
        return QString();
    }
    if (!std::isfinite(v) || v <= -1e37 || v == vb::kUnsetInt || v == -99999.0 || v == kNoAmount)
        return QString();
    return shown;
}

const KekkaRecord* kekkaOf(const Design& d, int16_t pattern)
{
    if (pattern < 1 || static_cast<size_t>(pattern) > d.Results.KekkaList.size())
        return nullptr;
    return &d.Results.KekkaList[static_cast<size_t>(pattern) - 1];
}

// The reaction-body records a report of a range is made from, put back as they were once the
// report is out, whichever way it ends: a report only looks.
class ReportRecordsKept {
public:
    explicit ReportRecordsKept(Design& d)
        : d_(d), han_(d.HanInput), aux_(d.HanAuxInput), anchor_(d.SlopeBodyAnchor)
    {
    }
    ~ReportRecordsKept()
    {
        d_.HanInput = han_;
        d_.HanAuxInput = aux_;
        d_.SlopeBodyAnchor = anchor_;
    }
    ReportRecordsKept(const ReportRecordsKept&) = delete;
    ReportRecordsKept& operator=(const ReportRecordsKept&) = delete;

private:
    Design& d_;
    const HanDesignRecord han_;
    const HanAuxRecord aux_;
    const BodyAnchor anchor_;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// The grid

int16_t LayoutCode(int16_t hanType)
{
    switch (hanType) {
    case 1:
    case 2:
    case 5: return 1;
    case 3:
    case 4: return 2;
    case 6: return 4;
    default: return 3;
    }
}

DetailGrid::DetailGrid() { SetLayout(0, true); }

const ColumnSpec& DetailGrid::column(int col) const
{
    static const ColumnSpec none;
    return col >= 1 && col <= kColumns ? columns_[static_cast<size_t>(col - 1)] : none;
}

QString DetailGrid::headerText(int col, int row) const
{
    for (const HeaderCell& h : headers_) {
        if (col >= h.col && col < h.col + h.colSpan && row >= h.row && row < h.row + h.rowSpan)
            return h.text;
    }
    return {};
}

QString DetailGrid::text(int col, int row) const
{
    return valid(col, row) ? cells_[static_cast<size_t>((row - 1) * kColumns + col - 1)] : QString();
}

void DetailGrid::setRawText(int col, int row, const QString& text)
{
    if (valid(col, row))
        cells_[static_cast<size_t>((row - 1) * kColumns + col - 1)] = text;
}

void DetailGrid::setText(int col, int row, const QString& text)
{
    if (!valid(col, row))
        return;
    const ColumnSpec& c = column(col);
    switch (c.kind) {
    case CellKind::WholeNumber:
    case CellKind::Decimal:
    case CellKind::Money:
        setRawText(col, row, vb::IsNumeric(text) ? vb::Format(vb::CDbl(text), c.mask) : QString());
        break;
    default: setRawText(col, row, text); break;
    }
}

void DetailGrid::clearText()
{
    for (QString& c : cells_)
        c.clear();
}

void DetailGrid::setCaption(int col, const QString& caption)
{
    for (auto it = headers_.begin(); it != headers_.end();) {
        if (it->col == col && it->colSpan == 1)
            it = headers_.erase(it);
        else
            ++it;
    }
    headers_.push_back({col, 1, 1, kHeaderRows, caption});
}

void DetailGrid::setColumn(int col, CellKind kind, double width, const QString& mask, HAlign align,
                           const QString& caption1, const QString& caption2)
{
    if (!caption1.isEmpty())
        setCaption(col, caption2.isEmpty() ? caption1 : caption1 + QLatin1Char('\n') + caption2);
    ColumnSpec& c = columns_[static_cast<size_t>(col - 1)];
    c.kind = kind;
    c.width = width;
    c.mask = mask;
    c.hAlign = align;
    c.hidden = false;
}

void DetailGrid::setCommonColumns(double spanWidth, double moneyWidth, bool maintenance)
{
    const QString none;
    setColumn(kCheckCol, CellKind::CheckBox, 2.25, none, HAlign::Center, QStringLiteral("指定"));
    setColumn(kRangeCol, CellKind::WholeNumber, 2.25, QStringLiteral("0"), HAlign::Center, QStringLiteral("範囲"));
    setColumn(kSpanCol, CellKind::WholeNumber, spanWidth, QStringLiteral("0"), HAlign::Center,
              QStringLiteral("縦ｽﾊﾟﾝ数"));
    setColumn(kSlopeCol, CellKind::Text, 5.5, none, HAlign::Center, QStringLiteral("のり面\n勾配\n(°)"));
    setColumn(kAttachCol, CellKind::Text, 5.5, none, HAlign::Center, QStringLiteral("ｱﾝｶｰ\n取付角\n(°)"));
    const QString money = QStringLiteral("#,##0");
    for (int col = kAncCostCol; col <= kTotalCostCol; ++col)
        setColumn(col, CellKind::Money, moneyWidth, money, HAlign::Right, none);
    if (!maintenance) {
        setColumn(kMaintCostCol, CellKind::Text, moneyWidth, none, HAlign::Center, none);
        hideColumn(kMaintCostCol);
    }
}

void DetailGrid::setHeaderFrame(int16_t layout, bool maintenance)
{
    const bool frames = layout == 1;
    setCommonColumns(5.38, maintenance ? 8 : 10.5, maintenance);
    const QString length = QStringLiteral("#0.00");
    const QString m = QStringLiteral("(m)");
    setColumn(4, CellKind::Decimal, 7.5, length, HAlign::Center,
              frames ? QStringLiteral("上張出し長") : QStringLiteral("縦長"), m);
    setColumn(5, CellKind::Decimal, 7.5, length, HAlign::Center,
              frames ? QStringLiteral("下張出し長") : QStringLiteral("横長"), m);
    setColumn(6, CellKind::WholeNumber, 5, QStringLiteral("0"), HAlign::Center, QStringLiteral("梁幅"),
              QStringLiteral("(mm)"));
    setColumn(7, CellKind::WholeNumber, 5, QStringLiteral("0"), HAlign::Center, QStringLiteral("梁高"),
              QStringLiteral("(mm)"));
    setColumn(8, CellKind::Text, 5.63, {}, HAlign::Center, {});
    setColumn(9, CellKind::Text, 3.63, {}, HAlign::Center, {});
    setColumn(10, CellKind::Text, 5.63, {}, HAlign::Center, {});
    setColumn(11, CellKind::Text, 7, {}, HAlign::Center, {});
}

void DetailGrid::setHeaderProduct(bool maintenance)
{
    setCommonColumns(7, maintenance ? 9 : 12, maintenance);
    const QString length = QStringLiteral("#0.00");
    const QString m = QStringLiteral("(m)");
    setColumn(4, CellKind::Decimal, 7, length, HAlign::Center, QStringLiteral("縦長"), m);
    setColumn(5, CellKind::Decimal, 7, length, HAlign::Center, QStringLiteral("横長"), m);
    setColumn(6, CellKind::Text, 27, {}, HAlign::Center, QStringLiteral("規格名"));
    for (int col = 7; col <= 11; ++col)
        hideColumn(col);
}

void DetailGrid::setHeaderRcPlate(bool maintenance)
{
    setCommonColumns(6.7, maintenance ? 9 : 12, maintenance);
    const QString metres = QStringLiteral("#0.000");
    const QString plate = QStringLiteral("RC受圧板");
    const QString base = QStringLiteral("ﾍﾞｰｽﾌﾟﾚｰﾄ");
    setColumn(4, CellKind::Decimal, 7.5, metres, HAlign::Center, plate, QStringLiteral("辺長(m)"));
    setColumn(5, CellKind::Decimal, 7.5, metres, HAlign::Center, plate, QStringLiteral("厚さ(m)"));
    setColumn(6, CellKind::WholeNumber, 7.5, QStringLiteral("0"), HAlign::Center, base, QStringLiteral("辺長(mm)"));
    setColumn(7, CellKind::WholeNumber, 7.5, QStringLiteral("0"), HAlign::Center, base, QStringLiteral("厚さ(mm)"));
    setColumn(8, CellKind::Text, 6, {}, HAlign::Center, {});
    setColumn(9, CellKind::Text, 5, {}, HAlign::Center, {});
    hideColumn(10);
    hideColumn(11);
}

void DetailGrid::SetLayout(int16_t layout, bool maintenance)
{
    layout_ = layout;
    columns_.fill(ColumnSpec{});
    // The designed headers: the two groups of the rebar columns and the costs.
    headers_ = {
        {8, 1, 2, 1, QStringLiteral("主鉄筋")},
        {8, 2, 1, 1, QStringLiteral("呼び径")},
        {9, 2, 1, 1, QStringLiteral("本数")},
        {10, 1, 2, 1, QStringLiteral("ｽﾀｰﾗｯﾌﾟ")},
        {10, 2, 1, 1, QStringLiteral("呼び径")},
        {11, 2, 1, 1, QStringLiteral("間隔(mm)")},
        {14, 1, 4, 1, QStringLiteral("概算工事費（円／延長10m当り）")},
        {14, 2, 1, 1, QStringLiteral("アンカー ")},
        {15, 2, 1, 1, QStringLiteral("反力体")},
        {16, 2, 1, 1, QStringLiteral("維持管理")},
        {17, 2, 1, 1, QStringLiteral("合計")},
    };
    switch (layout) {
    case 1:
    case 2: setHeaderFrame(layout, maintenance); break;
    case 3: setHeaderProduct(maintenance); break;
    case 4: setHeaderRcPlate(maintenance); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Amounts

int32_t SumAmounts(const std::vector<int32_t>& amounts, int first, int last)
{
    if (first < 0 || last >= static_cast<int>(amounts.size()))
        return kNoAmount;
    int64_t sum = 0;
    for (int i = first; i <= last; ++i) {
        const int32_t v = amounts[static_cast<size_t>(i)];
        if (v == kNoAmount)
            return kNoAmount;
        sum += v;
    }
    return toAmount(sum);
}

int32_t AddAmount(int32_t a, int32_t b)
{
    if (a == kNoAmount || b == kNoAmount)
        return kNoAmount;
    return toAmount(static_cast<int64_t>(a) + b);
}

QString AmountText(int32_t a) { return a == kNoAmount ? QString() : vb::Format(a, QStringLiteral("0")); }

// ---------------------------------------------------------------------------------------------
// Messages

QString HandOverQuestion()
{
    return QStringLiteral("今すぐ計算結果を閉じ、選択している条件で反力体の詳細計算を行いますか？\r");
}

QString OutOfRangeMessage() { return QStringLiteral("選択したチェックは範囲外です。指定し直してください。"); }

QString NothingCheckedMessage() { return QStringLiteral("選択対象がチェックされていません。1つ選択してください。"); }

// ---------------------------------------------------------------------------------------------
// The window's logic

int16_t GroupRows(const Design& d, int16_t pattern, int r)
{
    const std::vector<GroupRowEntry>& table = d.Results.GroupRowTable;
    if (pattern < 1 || static_cast<size_t>(pattern) > table.size() || r < 1 || r > caseslots::kRangeSlots)
        return 0;
    return table[static_cast<size_t>(pattern) - 1][static_cast<size_t>(r) - 1];
}

Detail::Detail(Design& d, DetailSource& source) : d_(d), source_(source) {}

void Detail::Load(int16_t pattern)
{
    pattern_ = pattern;
    grid_.clearText();
    caption_ = bas_hensu::GetHanryokuName(d_.HanInput, 0, 0) + QStringLiteral("反力体設置範囲別詳細　");
    maintenance_ = d_.CostSettings.maintenanceOn() == -1;
    const int16_t layout = LayoutCode(engineKind(d_));
    grid_.SetLayout(layout, maintenance_);
    show45_ = layout == 3 && d_.NijiConditions.SemiSquare45 == -1;

    // The vertical spans of every range with anchors; a range without anchors shows an empty
    // span cell.
    for (int r = 1; r <= kRangeRows; ++r) {
        const int16_t m = GroupRows(d_, pattern, r);
        if (m > 0)
            grid_.setText(kSpanCol, r, whole(m - 1));
        else if (m == -1)
            grid_.setText(kSpanCol, r, QString());
    }
    grid_.setRawText(kCheckCol, kTotalRow, QStringLiteral("合 計   "));

    // Each range with anchors fills its own row from its own group, so that the range numbers
    // stay those of the slope ranges.
    int32_t totalAnc = 0;
    int32_t totalHan = 0;
    for (int r = 1; r <= kRangeRows; ++r) {
        const int16_t m = GroupRows(d_, pattern, r);
        if (m <= 0)
            continue;
        fillRow(r, m);
        const Pavek16::HanGroupRecord& g = source_.HanGroups[static_cast<size_t>(r) - 1];
        totalAnc = AddAmount(totalAnc, g.ScreenValues(kAncCost));
        totalHan = AddAmount(totalHan, g.ScreenValues(kHanCost));
    }
    grid_.setText(kAncCostCol, kTotalRow, AmountText(totalAnc));
    grid_.setText(kHanCostCol, kTotalRow, AmountText(totalHan));
    int32_t total = AddAmount(totalAnc, totalHan);
    if (maintenance_) {
        grid_.setText(kMaintCostCol, kTotalRow, AmountText(source_.HanGroupCount));
        total = AddAmount(total, source_.HanGroupCount);
    } else {
        grid_.setText(kMaintCostCol, kTotalRow, kDash);
    }
    grid_.setText(kTotalCostCol, kTotalRow, AmountText(total));

    boxes_ = {};
    hasBoxes_ = false;
    if (const KekkaRecord* k = kekkaOf(d_, pattern)) {
        boxes_ = {k->horizontalSpacing(), k->verticalSpacing(), k->td(), k->inclination()};
        hasBoxes_ = true;
    }

    grid_.setText(kCheckCol, 1, QStringLiteral("1"));
    checkedRow_ = 1;
}

void Detail::fillRow(int row, int16_t rows)
{
    Pavek16::HanGroupRecord& g = source_.HanGroups[static_cast<size_t>(row) - 1];
    grid_.setText(kRangeCol, row, whole(row));
    fillDimensions(row, g);
    const QString angle = QStringLiteral("0.0");
    grid_.setText(kSlopeCol, row, vb::Format(source_.FaceAngles[static_cast<size_t>(row) - 1], angle));
    grid_.setText(kAttachCol, row, vb::Format(source_.AttachAngles[static_cast<size_t>(row) - 1], angle));
    // A dimension or angle the engine left unset shows as an empty cell, never as its marker.
    for (int col = 4; col <= kAttachCol; ++col)
        grid_.setText(col, row, reportText(grid_.text(col, row)));

    const int32_t anc = SumAmounts(g.Members, 0, rows - 1);
    g.setScreenValues(kAncCost, anc);
    const int32_t han = g.ScreenValues(kHanCost);
    grid_.setText(kAncCostCol, row, AmountText(anc));
    grid_.setText(kHanCostCol, row, AmountText(han));
    int32_t total = AddAmount(anc, han);
    if (maintenance_) {
        const int32_t maint = g.ScreenValues(kMaintCost);
        grid_.setText(kMaintCostCol, row, AmountText(maint));
        total = AddAmount(total, maint);
    } else {
        grid_.setText(kMaintCostCol, row, kDash);
    }
    g.setScreenValues(kTotalCost, total);
    grid_.setText(kTotalCostCol, row, AmountText(total));
}

void Detail::fillDimensions(int row, const Pavek16::HanGroupRecord& g)
{
    const QString length = QStringLiteral("#0.00");
    switch (grid_.layout()) {
    case 1:
    case 2:
        grid_.setText(4, row, vb::Format(g.Length1(), length));
        grid_.setText(5, row, vb::Format(g.Length2(), length));
        grid_.setText(6, row, vb::Format(g.SectionYoko(), QStringLiteral("0")));
        grid_.setText(7, row, vb::Format(g.SectionTate(), QStringLiteral("0")));
        grid_.setText(8, row, g.Spec1Name());
        grid_.setText(9, row, whole(g.Spec1No()));
        grid_.setText(10, row, g.Spec2Name().isEmpty() ? kDash : g.Spec2Name());
        grid_.setText(11, row, g.Spec2No() == 0 ? kDash : whole(g.Spec2No()));
        break;
    case 3:
        grid_.setText(4, row, g.Length1() == 0 ? QString() : vb::Format(g.Length1(), length));
        grid_.setText(5, row, g.Length2() == 0 ? QString() : vb::Format(g.Length2(), length));
        grid_.setText(6, row, g.ProductName());
        break;
    case 4: {
        const QString metres = QStringLiteral("#0.000");
        grid_.setText(4, row, vb::Format(g.SectionYoko(), metres));
        grid_.setText(5, row, vb::Format(g.SectionTate() / 1000.0f, metres));
        grid_.setText(6, row, whole(g.Length1() * 1000));
        grid_.setText(7, row, whole(g.Length2() * 1000));
        grid_.setText(8, row, g.Spec1Name());
        grid_.setText(9, row, whole(g.Spec1No()));
        break;
    }
    default: break;
    }
}

BoxTexts Detail::boxTexts() const
{
    BoxTexts t;
    if (hasBoxes_) {
        t.SuiheiKankaku = vb::Format(boxes_[0], QStringLiteral("0.00"));
        t.TateKankaku = vb::Format(boxes_[1], QStringLiteral("#0.00"));
        t.AncTd = vb::Format(boxes_[2], QStringLiteral("###0.0"));
        t.Keikaku = vb::Format(boxes_[3], QStringLiteral("#0.0"));
    }
    t.Limit = vb::Format(d_.AttachAngleLimit, QStringLiteral("###0.0"));
    return t;
}

bool Detail::showLimit() const { return d_.AttachAngleLimitOn == -1; }

double Detail::limit() const { return d_.AttachAngleLimit; }

void Detail::CheckClicked(int row, bool ticked)
{
    if (row < 1 || row > kRangeRows)
        return;
    grid_.setText(kCheckCol, row, ticked ? QStringLiteral("1") : QStringLiteral("0"));
    if (checkedRow_ >= 1 && checkedRow_ <= kRangeRows)
        grid_.setText(kCheckCol, checkedRow_, QStringLiteral("0"));
    checkedRow_ = static_cast<int16_t>(row);
}

int16_t Detail::FindCheckedRow()
{
    for (int row = 1; row <= kRangeRows; ++row) {
        if (grid_.text(kCheckCol, row) == QStringLiteral("1")) {
            checkedRow_ = static_cast<int16_t>(row);
            return -1;
        }
    }
    return 0;
}

void Detail::FillReportStrings(HanReptReportText& out) const
{
    out.Title = bas_hensu::GetHanryokuName(d_.HanInput, 0, 0);
    const BoxTexts b = boxTexts();
    out.SuiheiKankaku = reportText(b.SuiheiKankaku);
    out.TateKankaku = reportText(b.TateKankaku);
    out.Td = reportText(b.AncTd);
    out.Kakudo = reportText(b.Keikaku);
    out.SemiSquerOn = show45_ ? int16_t(-1) : int16_t(0);
    out.ToritukeSeigenOn = d_.AttachAngleLimitOn;
    out.ToritukeSeigenText = reportText(vb::Format(d_.AttachAngleLimit, QStringLiteral("0.0")));
    const int16_t layout = grid_.layout();
    // Every range row, also one without anchors between two with anchors: the report lists
    // the ranges by their own numbers.
    for (int i = 1; i <= kRangeRows; ++i) {
        HanReptRangeText& row = out.RangeText[static_cast<size_t>(i) - 1];
        auto t = [&](int col) { return reportText(grid_.text(col, i)); };
        row.TateSpan = t(kSpanCol);
        if (layout == 1 || layout == 4)
            row.Haridasi = {t(4), t(5)};
        else
            row.TateYoko = {t(4), t(5)};
        if (layout == 3)
            row.Kikaku = t(6);
        else
            row.HariHaba = t(6);
        row.BuzaiTaka = t(7);
        row.SyuTekkin = t(8);
        row.Honsuu = t(9);
        row.Stirrup = t(10);
        row.StirrupKankaku = t(11);
        row.NoriKoubai = t(kSlopeCol);
        row.ToritukeKaku = t(kAttachCol);
        row.AncKingaku = t(kAncCostCol);
        row.HanKingaku = t(kHanCostCol);
        row.IjiKingaku = t(kMaintCostCol);
        row.Goukei = t(kTotalCostCol);
    }
    out.TotalAncKingaku = reportText(grid_.text(kAncCostCol, kTotalRow));
    out.TotalHanKingaku = reportText(grid_.text(kHanCostCol, kTotalRow));
    out.TotalIjiKingaku = reportText(grid_.text(kMaintCostCol, kTotalRow));
    out.TotalGoukei = reportText(grid_.text(kTotalCostCol, kTotalRow));
}

int16_t Detail::CheckChoice()
{
    const QString title = QString::fromUtf8(kChoiceErrorTitle);
    if (checkedRow_ < 1 || checkedRow_ > kRangeRows || grid_.text(kSpanCol, checkedRow_).isEmpty()) {
        msg::MsgBox(OutOfRangeMessage(), msg::vbOKOnly + msg::vbExclamation, title);
        return -1;
    }
    if (FindCheckedRow() == 0) {
        msg::MsgBox(NothingCheckedMessage(), msg::vbOKOnly + msg::vbExclamation, title);
        return -1;
    }
    return static_cast<int16_t>(checkedRow_ - 1);
}

bool Detail::CmdHanReportOut()
{
    const int16_t k = CheckChoice();
    if (k < 0 || !d_.HanEngine)
        return false;
    const ReportRecordsKept kept(d_);
    Pavek16::HanInputSet set;
    if (!FillHanRecords(d_, source_, pattern_, d_.HanInput, d_.HanAuxInput, k, set, 1))
        return false;
    // For the report the records hold the range's body: its anchor is recorded with it, and the
    // report is headed from the records as the main window's 反力体計算 heads it (the gradient of
    // range k).
    singlebody::RecordRangeAnchor(d_, *kekkaOf(d_, pattern_), k);
    singlebody::MakeReportHeading(d_);
    const int16_t kind = engineKind(d_);
    const Pavek16::HanGroupRecord& g = source_.HanGroups[static_cast<size_t>(k)];
    QString name;
    if (kind >= 1 && kind <= 5)
        name = g.Spec1Name();
    else if (kind != 6)
        name = g.ProductName();
    d_.HanEngine->GetChoiceObject()->SetChoice(d_.CostSettings);
    d_.HanEngine->PrintReport(d_.HanInput, d_.HanAuxInput, name, set, *d_.HanReportData);
    return true;
}

bool Detail::Command4()
{
    const int16_t k = CheckChoice();
    if (k < 0)
        return false;
    if (msg::MsgBox(HandOverQuestion(), msg::vbYesNo + msg::vbInformation) != msg::vbYes)
        return false;
    Pavek16::HanInputSet set;
    if (!FillHanRecords(d_, source_, pattern_, d_.HanInput, d_.HanAuxInput, k, set, 0))
        return false;
    singlebody::RecordRangeAnchor(d_, *kekkaOf(d_, pattern_), k);
    if (d_.HanInput.hanTypeIndex() <= 4) {
        HanSectionObjectSet& own = d_.HanSectionObjects;
        if (own.DanmenCommon)
            own.DanmenCommon->CopyFrom(*set.DanmenCommon());
        if (own.TekkinRange)
            own.TekkinRange->CopyFrom(*set.TekkinRange());
        if (own.StirrupRange)
            own.StirrupRange->CopyFrom(*set.StirrupRange());
        if (own.SeinouKeisuu)
            own.SeinouKeisuu->CopyFrom(*set.SeinouKeisuu());
    }
    SetSlopeGradient(d_, k);
    if (SaiyouFlag)
        (*SaiyouFlag)[1] = -1;
    return true;
}

// ---------------------------------------------------------------------------------------------
// The reaction-body records of a range

bool FillHanRecords(Design& d, const DetailSource& source, int16_t pattern, HanDesignRecord& han, HanAuxRecord& aux,
                    int16_t k, Pavek16::HanInputSet& set, int16_t mode)
{
    const KekkaRecord* kekka = kekkaOf(d, pattern);
    if (!kekka || k < 0 || k >= kRangeRows || static_cast<size_t>(pattern) >= d.AncRecords.size()
        || GroupRows(d, pattern, k + 1) <= 0)
        return false;
    // The pattern's own per-tendon record, as the approximate cost of the pattern takes it.
    const AncTendonResult& tendon = d.AncRecords[static_cast<size_t>(pattern)];
    const Pavek16::HanGroupRecord& g = source.HanGroups[static_cast<size_t>(k)];
    const int16_t kind = engineKind(d);

    han.setTd(kekka->td());

    // Matrix A: counts, spacings, lengths.
    han.setGeometry(1, 1, g.TateSpan());
    han.setGeometry(1, 2, g.YokoSpan());
    han.setGeometry(2, 1, static_cast<float>(g.TatePitch()));
    han.setGeometry(2, 2, static_cast<float>(g.YokoPitch()));
    if (kind == 1 || kind == 2 || kind == 5) {
        const auto third = static_cast<float>(g.HaridashiLeftValue());
        const auto fourth = static_cast<float>(g.HaridashiRightValue());
        if (han.halfPitchOverhang() == 0) {
            han.setGeometry(3, 1, static_cast<float>(g.Length1()));
            han.setGeometry(3, 2, third);
            han.setGeometry(4, 1, static_cast<float>(g.Length2()));
            han.setGeometry(4, 2, fourth);
        } else {
            han.setGeometry(3, 1, fourth);
            han.setGeometry(4, 1, fourth);
            han.setGeometry(3, 2, third);
            han.setGeometry(4, 2, third);
        }
    } else if (kind == 3 || kind == 4) {
        const auto first = static_cast<float>(g.Length1() / 2);
        const auto second = static_cast<float>(g.Length2() / 2);
        han.setGeometry(3, 1, first);
        han.setGeometry(4, 1, first);
        han.setGeometry(3, 2, second);
        han.setGeometry(4, 2, second);
    } else if (kind == 6) {
        const auto plateSide = static_cast<float>(g.SectionYoko() * 1000.0);
        const float plateThickness = g.SectionTate();
        const auto baseSide = static_cast<float>(g.Length1() * 1000);
        const auto baseThickness = static_cast<float>(g.Length2() * 1000);
        const bool complete = plateSide != 0 && plateThickness != 0 && baseSide != 0 && baseThickness != 0;
        han.setRcPlateSide(complete ? vb::CStr(plateSide) : QString());
        han.setRcPlateThickness(complete ? vb::CStr(plateThickness) : QString());
        han.setBasePlateSide(complete ? vb::CStr(baseSide) : QString());
        han.setBasePlateThickness(complete ? vb::CStr(baseThickness) : QString());
        han.setRcPlateBars(complete ? vb::CStr(g.Spec1No()) : QString());
        han.setLargeDrill(kekka->drillDiameter() < 100 ? int16_t(0) : int16_t(1));
    }

    // Matrix B: the section and its bar counts.
    han.setRebarTable(1, 1, g.SectionYoko());
    han.setRebarTable(1, 2, g.SectionYoko());
    han.setRebarTable(2, 1, g.SectionTate());
    han.setRebarTable(2, 2, g.SectionTate());
    han.setRebarTable(3, 1, g.RebarValue1());
    han.setRebarTable(3, 2, g.RebarValue2());

    // Matrix C and the values taken over from the anchor calculation.
    const float tendonValue = mode == 0 ? 0.0f : static_cast<float>(tendon.plateSide());
    han.setGroupValue(1, tendonValue);
    han.setTakenTendonValue(tendonValue);
    han.setTakenSpans(0);
    han.setClearedValueA(0);
    han.setClearedValueB(0);
    han.setClearedValueC(0);

    // The tendon of the pattern in the second record.
    const int32_t group = HanAuxRecord::kSlopeAnchorCopyGroup;
    aux.setGroupValue(group, 1, tendon.steelCode());
    aux.setGroupValue(group, 2, tendon.methodCode());
    aux.setGroupValue(group, 3, tendon.standardCode());
    aux.setGroupValue(group, 4, tendon.tendonNumber());
    aux.setGroupValue(group, 5, -1);
    aux.setGroupValue(group, 6, -1);
    aux.copyGroup(HanAuxRecord::kSlopeAnchorCopyGroup, HanAuxRecord::kSlopeAnchorGroup);

    const int16_t steel = tendon.steelCode();
    const int16_t method = tendon.methodCode();
    int16_t count = 0;
    if (steel == 2 && method == 1)
        count = 1;
    else if (steel == 1 && (method == 6 || method == 8 || method == 10 || method == 18))
        count = 2;
    else if (steel == 1 && (method == 7 || method == 15 || method == 16 || method == 20))
        count = 3;
    han.setCalcCount(count);

    // The box-out diameter of the kind and the virtual beam of the plates.
    switch (kind) {
    case 1:
    case 2: han.setGroupValue(2, d.FrameConditions.BoxOutD1); break;
    case 3:
        han.setGroupValue(2, d.PlateConditions.BoxOutD1);
        han.setKasouhariType(d.PlateConditions.KasouhariType);
        han.setKasouhariLimit(d.PlateConditions.KasouhariLimit);
        break;
    case 4: han.setGroupValue(2, d.CrossConditions.BoxOutD1); break;
    case 5:
        han.setGroupValue(2, d.ContinuousConditions.BoxOutD1);
        han.setKasouhariType(d.ContinuousConditions.KasouhariType);
        han.setKasouhariLimit(d.ContinuousConditions.KasouhariLimit);
        break;
    default: break;
    }

    // The section of the range for the kinds that have one.
    if (kind <= 5) {
        if (han.rebarTable(1, 1) != 0 && han.rebarTable(1, 2) != 0) {
            if (g.Refs.DanmenCommonRef)
                set.setDanmenCommon(g.Refs.DanmenCommonRef);
            if (g.Refs.TekkinRangeRef)
                set.setTekkinRange(g.Refs.TekkinRangeRef);
            if (g.Refs.StirrupRangeRef)
                set.setStirrupRange(g.Refs.StirrupRangeRef);
        }
        if (d.HanSectionObjects.SeinouKeisuu)
            set.SeinouKeisuu()->CopyFrom(*d.HanSectionObjects.SeinouKeisuu);
        const int16_t product = han.hanTypeIndex();
        if (product >= 0 && product <= 4)
            han.setTekkinLength(d.TekkinLengthType[static_cast<size_t>(product)]);
        auto orZero = [](float v) { return v == vb::kUnsetSingle ? 0.0f : v; };
        const float cover = orZero(g.SectionValues(0));
        const float depth = orZero(g.SectionValues(1));
        han.setSectionValues(1, 1, cover);
        han.setSectionValues(1, 2, cover);
        han.setSectionValues(2, 1, depth);
        han.setSectionValues(2, 2, depth);
    }

    if (d.HanSectionObjects.Uragome)
        set.setUragome(d.HanSectionObjects.Uragome);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The slope gradient

QString SlopeGradientText(const Design& d, int16_t k)
{
    if (k < 0 || static_cast<size_t>(k) >= d.NorimenRanges.size())
        return kNoGradient;
    const NorimenRange& range = d.NorimenRanges[static_cast<size_t>(k)];
    PointXY top;
    PointXY bottom;
    if (!groundPoint(d, range.TopIndex, top) || !groundPoint(d, range.BottomIndex, bottom))
        return kNoGradient;
    if (top.Y == bottom.Y)
        return kNoGradient;
    float angle = static_cast<float>(MathModule::GetAngle2P(bottom, top));
    if (ranges::IsSlopeDownRight(d) != 0)
        angle = -angle;
    const double t = std::tan(static_cast<double>(angle));
    if (t == 0 || !std::isfinite(1.0 / t))
        return kNoGradient;
    return vb::Format(1.0 / t, QStringLiteral("0.00"));
}

QString NoGradientText()
{
    return kNoGradient;
}

void SetSlopeGradient(Design& d, int16_t k)
{
    if (d.HanReportData)
        d.HanReportData->SlopeGradient = SlopeGradientText(d, k);
}

} // namespace hanrept
