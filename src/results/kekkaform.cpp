/*
 * Builds the result list as three grids that share their row numbers: a list grid with a column
 * for each value, a mirror grid for its hidden columns and a totals grid. Load sets labels and
 * headers, reprices the patterns when the design asks for it, writes the rows in search order and
 * then sorts them; the mirror and totals rows are filled by the sort step. After a sort a row
 * number no longer tells the pattern, so each way back to the design reads the zero-based index
 * stored in the row. CheckedRow holds the ticked row in the present order, and the click handlers
 * keep tick, highlight and exchange file in step with it. The clipboard text and the table for the
 * workbook are read from the grids as they stand.
 */
#include "results/kekkaform.h"

#include "design/bas_gaisan.h"
#include "design/bas_hensu.h"
#include "engines/cost/estimator.h"
#include "engines/reaction/hancalc.h"
#include "model/design.h"
#include "platform/messages.h"
#include "platform/vbnum.h"

#include <algorithm>
#include <numeric>

namespace results {

namespace {

const QChar kLf(10);
const QChar kTab(9);

QString fmt(float v, const char* mask) { return vb::Format(v, QString::fromLatin1(mask)); }
QString fmt(double v, const char* mask) { return vb::Format(v, QString::fromLatin1(mask)); }

// A cost-settings Boolean.
bool on(int16_t flag) { return flag != 0; }

// Header texts of column 31 and of mirror column 10 by the engine's type number.
struct TypeHeaders {
    // Second line of the top header of the reaction-body specification column.
    const char* kind;
    // Unit in header row 4 of that same column.
    const char* unit31;
    // Unit in header row 4 of mirror column 10, the quantity; it differs from unit31 because one
    // column shows a size and the other an amount.
    const char* unitMirror;
};

// Any number outside 1 to 6, including the 0 that engineType gives without an engine, takes the
// default texts.
TypeHeaders typeHeaders(int16_t engineType)
{
    switch (engineType) {
    case 1:
    case 2:
        return {"(断面形状)", "(mm)", "(m)"};
    case 3:
    case 4:
        return {"(縦長×横長)", "(m)", "(基)"};
    case 5:
        return {"(断面形状)", "(mm)", "(㎡)"};
    case 6:
        return {"(RC,BP)", "-", "(基)"};
    default:
        return {"(呼び名)", "-", "(基)"};
    }
}

// Without an engine the type is 0, which matches none of the size formats in FillRow and selects
// the default headers.
int16_t engineType(const Design& d)
{
    return d.HanEngine ? d.HanEngine->HanType() : 0;
}

// N(x) of the RC pressure-plate text: rounded to a whole number, at least two digits.
QString twoDigits(float x)
{
    // The inner format rounds to a whole number and the outer one pads it: 3.7 becomes "4" and
    // then "04". A value of 100 or more keeps all its digits.
    return vb::Format(fmt(x, "#0"), QStringLiteral("00"));
}

// Sort classes of a cell text: numbers first, then other texts, empty cells last.
int sortClass(const QString& t)
{
    // The class is compared before the value in ApplySort, so a "-" or a message text is not read
    // as a number and blanks gather at the end.
    if (t.isEmpty())
        return 2;
    return vb::IsNumeric(t) ? 0 : 1;
}

} // namespace

QString SelectionErrorTitle() { return QStringLiteral("選択エラー"); }
QString NoCheckMessage() { return QStringLiteral("選択対象がチェックされていません。１つ選択してください。"); }
QString CopiedMessage() { return QStringLiteral("クリップボードにコピーしました。"); }
QString NoResultsToOutputMessage()
{
    return QStringLiteral("出力する計算結果がありません。自動計算を実行してから出力してください。");
}
QString NoResultsToChooseMessage()
{
    return QStringLiteral("選択できる計算結果がありません。自動計算を実行してから選択してください。");
}
QString NoMaintenancePageMessage() { return QStringLiteral("維持管理についてのページは、このプログラムに含まれていません。"); }
QString NoComparisonPageMessage()
{
    return QStringLiteral("アンカー工法の比較についてのWebページは、このプログラムに含まれていません。");
}

// Turns the text of an index cell into a zero-based index below count, or -1 when it is blank, not
// a number, fractional or out of range. With count 5, "4" gives 4, while "5", "2.5" and "-1" give
// -1. Callers use the result to index the result lists, so the upper bound matters.
int ReadResultIndex(const QString& text, int count)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || !vb::IsNumeric(t))
        return -1;
    const double v = vb::CDbl(t);
    if (v != vb::Int(v) || v < 0 || v >= count)
        return -1;
    return static_cast<int>(v);
}

// ---- labels and headers ----

void KekkaForm::SetLabels(const Design& d)
{
    HourglassPointer = false;
    KekkaLabels l;
    // The required force is stored per unit system; unitIndex picks the entry that belongs to the
    // design's current one.
    l.Pr = QStringLiteral("必要抑止力 = ") + fmt(d.AncInput.pr(AncDesignRecord::unitIndex(d.UnitSystem)), "0.0") +
           QStringLiteral(" (kN/m)");
    l.FrameName = QStringLiteral("反力体種別 ( ") + bas_hensu::GetHanryokuName(d.HanInput, engineType(d), 1) +
                  QStringLiteral(" )");
    l.TdLimitVisible = on(d.AncInput.tdLimitFlag());
    l.TdLimit = QStringLiteral("Td制限 ") + fmt(d.AncInput.tdLimit(), "0.0") + QStringLiteral(" (kN/本)");
    l.AncJyoukenVisible = d.AncCheckArgs.First == 0;
    l.MaintButtonEnabled = on(d.CostSettings.maintenanceOn());
    l.DaysOptionVisible = d.CostSettings.constructionDaysOn() == vb::True;
    const int16_t code = d.HanInput.hanTypeIndex();
    l.GenbaCommentVisible = code == 0 || code == 1 || code == 4;
    l.NijiListVisible = code >= 6;
    Labels = l;
}

// Replaces all three grids with new ones, so texts, ticks, colours and the redraw state of the old
// ones are gone afterwards. Rows must be filled after this call.
void KekkaForm::SetGridHeaders(const Design& d)
{
    // A negative count means no rows here, as in Load.
    const int rows = std::max<int>(d.Results.KekkaCount, 0);
    ResultGrid& b = SpreadBaseList;
    b = ResultGrid(col::kListColumns);
    SpreadKekka = ResultGrid(col::kMirrorColumns);
    SpreadTotal = ResultGrid(col::kTotalColumns);

    // Cell types of the columns.
    b.setColumnType(col::Check, CellType::CheckBox, HAlign::Centre);
    b.setColumnType(col::Rows, CellType::Integer, HAlign::Right);
    b.setColumnType(col::Spacing, CellType::Number, HAlign::Right, 2);
    b.setColumnType(col::Inclination, CellType::Number, HAlign::Right, 1);
    b.setColumnType(col::Td, CellType::Number, HAlign::Right, 1);
    b.setColumnType(col::AnchorKind, CellType::Text, HAlign::Left);
    b.setColumnType(col::Tendon, CellType::Text, HAlign::Left);
    for (int c = col::Lsa; c <= col::LengthPer10m; ++c)
        b.setColumnType(c, CellType::Text, HAlign::Right);
    for (int c : {col::AnchorCost, col::BodyCost, col::TotalCost, col::MaintCost})
        b.setColumnType(c, CellType::Currency, HAlign::Right);
    b.setColumnType(col::BodyQuantity, CellType::Number, HAlign::Right, 2);
    b.setColumnType(col::ResultIndex, CellType::Integer, HAlign::Right);
    for (int c = col::Size1; c <= col::Size4; ++c)
        b.setColumnType(c, CellType::Number, HAlign::Right, 2);
    b.setColumnType(col::RowBefore, CellType::Integer, HAlign::Right);
    b.setColumnType(col::ProductText, CellType::Text, HAlign::Left);
    for (int c = col::AnchorDaysStored; c <= col::TotalDays; ++c)
        b.setColumnType(c, CellType::Text, HAlign::Right);
    b.setColumnType(col::BodySpec, CellType::Text, HAlign::Left);
    for (int c = 1; c <= col::kMirrorColumns; ++c)
        SpreadKekka.setColumnType(c, CellType::Text, HAlign::Right);
    // The total amount shows its thousands separators like every other amount of the list.
    SpreadTotal.setColumnType(1, CellType::Currency, HAlign::Right);
    SpreadTotal.setColumnType(2, CellType::Text, HAlign::Right);

    // Hidden columns 8 to 30.
    for (int c = col::Lsa; c <= col::kListColumns; ++c)
        b.setColumnHidden(c, true);
    // The loop above runs through the last column, so the specification column has to be shown
    // again after it.
    b.setColumnHidden(col::BodySpec, false);

    // One width for each of columns 1 to 7, read at c - 1; the array and the loop bound must
    // change together.
    const double widths[] = {3.2, 4.5, 4.5, 6.5, 7.0, 9.2, 8.8};
    for (int c = 1; c <= 7; ++c)
        b.setColumnWidth(c, widths[c - 1]);
    b.setColumnWidth(col::BodySpec, 10.0);
    for (int c = 1; c <= col::kMirrorColumns; ++c)
        SpreadKekka.setColumnWidth(c, 7.8);
    for (int c = 1; c <= col::kTotalColumns; ++c)
        SpreadTotal.setColumnWidth(c, 7.5);

    // The three grids get the same number of rows, since row r of each describes the same pattern.
    b.setMaxRows(rows);
    SpreadKekka.setMaxRows(rows);
    SpreadTotal.setMaxRows(rows);

    // Header texts.
    b.setCorner(QStringLiteral("No."));
    const QString lf(kLf);
    // Columns 11 to 17 get no text here: they are hidden in the list, and their headings stand in
    // the mirror grid.
    const std::pair<int, QString> row1[] = {
        {1, QStringLiteral("指定")},
        {2, QStringLiteral("段数")},
        {3, QStringLiteral("水平") + lf + QStringLiteral("間隔")},
        {4, QStringLiteral("ｱﾝｶｰ") + lf + QStringLiteral("傾角")},
        {5, QStringLiteral("設計") + lf + QStringLiteral("ｱﾝｶｰ力")},
        {6, QStringLiteral("ｱﾝｶｰ種別")},
        {7, QStringLiteral("ﾃﾝﾄﾞﾝ規格")},
        {8, QStringLiteral("lsa")},
        {9, QStringLiteral("la")},
        {10, QStringLiteral("La")},
        {18, QStringLiteral("合計金額")},
        {19, QStringLiteral("ソート番号")},
        {20, QStringLiteral("縦")},
        {21, QStringLiteral("横")},
        {22, QStringLiteral("厚さ")},
        {23, QStringLiteral("梁幅")},
        {24, QStringLiteral("行番号")},
        {25, QStringLiteral("二次製品規格名")},
        {26, QStringLiteral("維持管理金額")},
        {27, QStringLiteral("アンカー施工日数の判定Index")},
        {28, QStringLiteral("アンカー施工日数")},
        {29, QStringLiteral("反力体施工日数")},
        {30, QStringLiteral("施工日数合計")},
    };
    for (const auto& [c, t] : row1)
        b.setHeader(1, c, t);
    const std::pair<int, QString> row4[] = {
        {2, QStringLiteral("m(段)")}, {3, QStringLiteral("a(m)")},        {4, QStringLiteral("α(°)")},
        {5, QStringLiteral("Td(kN/本)")}, {6, QStringLiteral("-")},        {7, QStringLiteral("-")},
    };
    for (const auto& [c, t] : row4)
        b.setHeader(4, c, t);
    // The headings depend on the engine's type number and not on the type index of the input,
    // which FillRow uses beside it for the cell texts.
    const TypeHeaders th = typeHeaders(engineType(d));
    b.setHeader(1, col::BodySpec, QStringLiteral("反力体規格") + lf + QString::fromUtf8(th.kind));
    b.setHeader(4, col::BodySpec, QString::fromUtf8(th.unit31));

    struct MirrorHeader {
        int row;
        int col;
        const char* text;
    };
    const MirrorHeader mirror[] = {
        {1, 1, "1本当り ｱﾝｶｰ体長"}, {1, 4, "1断面当り ｱﾝｶｰ長"}, {1, 7, "施工延長 １０.０m当り 参考工費"},
        {2, 1, "ｱﾝｶｰ体長(計算値)"}, {2, 3, "(決定値)"},         {2, 4, "自由長"},
        {2, 5, "ｱﾝｶｰ体長"},         {2, 6, "合計"},             {2, 7, "ｱﾝｶｰ"},
        {2, 10, "反力体"},           {2, 13, "維持管理"},        {3, 7, "ｱﾝｶｰ長"},
        {3, 8, "金額"},              {3, 9, "施工日数"},         {3, 10, "数量"},
        {3, 11, "金額"},             {3, 12, "施工日数"},        {3, 13, "金額"},
        {4, 1, "lsa(m)"},            {4, 2, "la(m)"},            {4, 3, "La(m)"},
        {4, 4, "lf(m)"},             {4, 5, "La(m)"},            {4, 6, "L(m)"},
        {4, 7, "(m)"},               {4, 8, "(千円)"},           {4, 9, "(日)"},
        {4, 11, "(千円)"},           {4, 12, "(日)"},            {4, 13, "(千円)"},
    };
    for (const MirrorHeader& h : mirror)
        SpreadKekka.setHeader(h.row, h.col, QString::fromUtf8(h.text));
    // Set apart from the table above because the unit of the quantity changes with the engine
    // type.
    SpreadKekka.setHeader(4, 10, QString::fromUtf8(th.unitMirror));
    SpreadTotal.setHeader(1, 1, QStringLiteral("合計"));
    SpreadTotal.setHeader(2, 1, QStringLiteral("金額"));
    SpreadTotal.setHeader(4, 1, QStringLiteral("(千円)"));
    SpreadTotal.setHeader(2, 2, QStringLiteral("施工日数"));
    SpreadTotal.setHeader(4, 2, QStringLiteral("(日)"));

    const bool maint = on(d.CostSettings.maintenanceOn());
    const bool days = on(d.CostSettings.constructionDaysOn());
    // Columns are hidden and not removed, so the column numbers used by ApplySort stay the same
    // whatever the cost settings are.
    if (!maint)
        SpreadKekka.setColumnHidden(13, true);
    if (!days) {
        SpreadKekka.setColumnHidden(9, true);
        SpreadKekka.setColumnHidden(12, true);
        SpreadTotal.setColumnHidden(2, true);
    }
    // The last visible mirror column: 13 with maintenance, otherwise 12 with construction days,
    // otherwise 11. ApplySort and MarkCheckedRow put the active cell there, so it must not name a
    // hidden column.
    KekkaLastCol = maint ? 13 : days ? 12 : 11;
}

// ---- the costs of the first opening after a search ----

void KekkaForm::RecalcCosts(Design& d)
{
    // Prices each pattern with the cost engine and stores the amounts and days that FillRow later
    // reads. A value of -1 marks a missing amount, and the later steps test for exactly that
    // number.
    CaseResults& res = d.Results;
    // The lists may be shorter than the count; the smallest of the three bounds the loop, so
    // patterns beyond it keep their stored costs.
    const int n = std::min<int>({res.KekkaCount, static_cast<int>(res.KekkaList.size()),
                                 static_cast<int>(res.KekkaCostList.size())});
    const bool maint = on(d.CostSettings.maintenanceOn());
    // Every pattern is priced from the same cost files: they are found and checked once.
    const Ostrel16::CostFilesHold files;
    // The cost calculation is created once for all patterns and released after the loop;
    // SetGaisanData runs between the two.
    bas_Gaisan::CreateGaisanCalc(d);
    for (int i = 1; i <= n; ++i) {
        // The engine counts patterns from 1, while the lists below are read at i - 1.
        if (!bas_Gaisan::SetGaisanData(d, i, 0, 1, 1)) {
            // A pattern the cost engine could not take: no value, never the last pattern's.
            d.GaisanResult0 = {};
            d.GaisanResult1 = {};
            d.GaisanResultMaint = {};
        }
        const Ostrel16::GaisanResult& r0 = d.GaisanResult0;
        const Ostrel16::GaisanResult& r1 = d.GaisanResult1;
        KekkaCostRecord& c = res.KekkaCostList[static_cast<size_t>(i - 1)];
        const int16_t s = res.KekkaList[static_cast<size_t>(i - 1)].status();
        // A pattern with status 1 to 6 gets no anchor price. From 7 on the anchor price stands but
        // the body price below does not, because that one needs status 0.
        const bool anchorOk = s == 0 || s >= 7;
        c.setAnchorCost(r0.AnchorCost >= 0 && anchorOk ? r0.AnchorCost : -1);
        c.setBodyCost(r1.HanCost >= 0 && s == 0 ? r1.HanCost : -1);
        // The quantity is stored as the engine gives it, whatever the status; FillRow decides
        // whether it can be shown.
        c.setBodyQuantity(r1.HanQuantity);
        c.setMaintenanceCost(maint && d.GaisanResultMaint.MaintCost >= 0 ? d.GaisanResultMaint.MaintCost : -1);
        // The two marks for missing days are kept apart because they look different later: -1
        // becomes "-" in the mirror grid, while kNoDays leaves the cell blank.
        if (r0.AnchorDays >= 0 && anchorOk)
            c.setAnchorDays(r0.AnchorDays);
        else
            c.setAnchorDays(r0.AnchorDays == kNoDays ? kNoDays : -1.0f);
        c.setBodyDays(r1.HanDays >= 0 && s == 0 ? r1.HanDays : -1.0f);
        const float stored = c.anchorDays();
        // A total needs both parts, otherwise adding a mark would give a false number of days.
        // Anchor days of 12 and body days of 3.5 give 15.5; anchor days of -1 give kNoDays.
        if (stored == kNoDays || stored == -1.0f || r1.HanDays == -1.0f)
            c.setTotalDays(kNoDays);
        else
            c.setTotalDays(r0.AnchorDays + r1.HanDays);
        // The second cost list may hold fewer entries, so the copy is made only where one exists.
        if (static_cast<size_t>(i - 1) < res.KekkaMasterCostList.size())
            res.KekkaMasterCostList[static_cast<size_t>(i - 1)] = c;
    }
    bas_Gaisan::ReleaseGaisanCalc(d);
    // Clears the request that Load tests, so the next opening shows the stored costs without
    // pricing again.
    d.GaisanFlags[1] = 0;
}

// ---- one row ----

void KekkaForm::FillRow(Design& d, int j)
{
    // Writes pattern j, counted from 0, into grid row j + 1. This placing is right only before
    // ApplySort has moved rows. Besides the grid it changes the design: the stored lengths, the
    // anchor cost and the specification text may be overwritten.
    CaseResults& res = d.Results;
    // An index beyond either list leaves its grid row blank.
    if (j < 0 || static_cast<size_t>(j) >= res.KekkaList.size() || static_cast<size_t>(j) >= res.KekkaCostList.size())
        return;
    const KekkaRecord& R = res.KekkaList[static_cast<size_t>(j)];
    KekkaCostRecord& C = res.KekkaCostList[static_cast<size_t>(j)];
    HanPatternSpec noSpec;
    // A pattern without a specification works on the empty local one, and changes to its text end
    // with this call. Otherwise P refers to the design's own entry and changes to it stay.
    HanPatternSpec& P = static_cast<size_t>(j) < res.PatternSpecs.size() ? res.PatternSpecs[static_cast<size_t>(j)] : noSpec;
    const int16_t s = R.status();
    const int r = j + 1;
    ResultGrid& g = SpreadBaseList;
    const bool maint = on(d.CostSettings.maintenanceOn());
    const int16_t typeCode = d.HanInput.hanTypeIndex();

    // 1. The pattern.
    g.setNumber(col::ResultIndex, r, j);
    g.setNumber(col::Rows, r, R.rows());
    g.setText(col::Spacing, r, fmt(R.horizontalSpacing(), "0.00"));
    g.setText(col::Inclination, r, fmt(R.inclination(), "0.0"));
    // A zero anchor force leaves the cell blank instead of showing "0.0".
    if (R.td() != 0)
        g.setText(col::Td, r, fmt(R.td(), "0.0"));
    g.setText(col::AnchorKind, r, R.anchorKind());

    // 2, 3. The reaction-body specification.
    g.makeTextCell(col::BodySpec, r, HAlign::Left, kBlack);
    // Statuses 1 to 6 show no specification, even if the pattern still holds sizes.
    if (s >= 1 && s <= 6) {
        g.setText(col::BodySpec, r, QString());
    } else if (typeCode == 5) {
        // The factors turn the stored sizes into two-digit groups. BeamWidth 3, Thickness 400,
        // VerticalSize 0.22 and HorizontalSize 0.025 give 30, 40, 22 and 25, hence
        // "RC3040,BP2225".
        if (P.Thickness != 0)
            g.setText(col::BodySpec, r,
                      QStringLiteral("RC") + twoDigits(P.BeamWidth * 10) + twoDigits(P.Thickness / 10) +
                          QStringLiteral(",BP") + twoDigits(P.VerticalSize * 100) + twoDigits(P.HorizontalSize * 1000));
    } else if (typeCode < 5) {
        if (P.VerticalSize != 0 || P.HorizontalSize != 0) {
            // Thickness decides between a size text and the dash. Types 1, 2 and 5 show thickness
            // × beam width, such as "400×300"; types 3 and 4 show height × width with two
            // decimals, such as "2.00×1.50". Another type number leaves the cell blank.
            if (P.Thickness != 0) {
                const int16_t t = engineType(d);
                if (t == 1 || t == 2 || t == 5)
                    g.setText(col::BodySpec, r, fmt(P.Thickness, "###") + QStringLiteral("×") + fmt(P.BeamWidth, "###"));
                else if (t == 3 || t == 4)
                    g.setText(col::BodySpec, r,
                              fmt(P.VerticalSize, "0.00") + QStringLiteral("×") + fmt(P.HorizontalSize, "0.00"));
            } else {
                g.setText(col::BodySpec, r, QStringLiteral("   -   "));
            }
        }
    } else {
        g.setText(col::BodySpec, r, P.Text);
    }

    // 4. The tendon specification and the lengths (none for a pattern without a design, which
    // the hand-overs that need one refuse, IsDesigned).
    if (KekkaStatus::replacesTendonName(s)) {
        g.cell(col::Tendon, r).foreColor = kRed;
        g.setText(col::Tendon, r, R.tendonName());
        // The lengths are zeroed in the stored record as well. The zero length per 10 m then sends
        // the steps below to their branches without prices, quantities or days.
        C.setFreeLength(0);
        C.setSectionLength(0);
        C.setLengthPer10m(0);
    } else {
        g.cell(col::Tendon, r).foreColor = kBlack;
        g.setText(col::Tendon, r, R.tendonName());
        // These two calculated lengths show "-" when there is none; the decided and summed lengths
        // that follow stay blank instead.
        g.setText(col::Lsa, r, R.lsa() > 0 ? fmt(R.lsa(), "0.00") : QStringLiteral("-"));
        g.setText(col::LaCalc, r, R.la() > 0 ? fmt(R.la(), "0.00") : QStringLiteral("-"));
        if (R.bondLength() > 0)
            g.setText(col::LaDecided, r, fmt(R.bondLength(), "0.0"));
        if (C.freeLength() > 0)
            g.setText(col::FreeLength, r, fmt(C.freeLength(), "0.00"));
        if (C.bondLength() > 0)
            g.setText(col::BondLength, r, fmt(C.bondLength(), "0.0"));
        if (C.sectionLength() > 0)
            g.setText(col::TotalLength, r, fmt(C.sectionLength(), "0.00"));
        if (C.lengthPer10m() > 0)
            g.setText(col::LengthPer10m, r, fmt(C.lengthPer10m(), "0.00"));
    }

    // 5. Costs in thousands of yen.
    double A = 0;
    // The price is cut down to whole thousands, not rounded: 1,234,567 yen shows as 1234. Without
    // a length per 10 m a stored price is not shown.
    if (C.lengthPer10m() > 0 && C.anchorCost() != -1) {
        A = vb::Int(C.anchorCost() / 1000.0);
        g.setNumber(col::AnchorCost, r, A);
    } else if (StoppedForUnseenGround(R)) {
        // The search's own "計算不能": the tendon in red, its reason where its price would be.
        g.makeTextCell(col::AnchorCost, r, HAlign::Right, kRed);
        g.setText(col::AnchorCost, r, KekkaStatus::UnseenGroundText());
        // Also removes the price from the record, so that the total below stays 0 and its cell
        // blank.
        C.setAnchorCost(-1);
    } else {
        g.setText(col::AnchorCost, r, QString());
        C.setAnchorCost(-1);
    }
    // A quantity counts only with a height, a value that is not negative and a PlacementFlag of
    // -1; the choice of texts in step 6 rests on this.
    const bool hasQ = P.VerticalSize != 0 && C.bodyQuantity() >= 0 && P.PlacementFlag == -1;
    // A missing body price becomes 0 here and is shown as a blank cell; whether a total can be
    // formed is tested on the record, not on this 0.
    const double B = C.bodyCost() != -1 ? vb::Int(C.bodyCost() / 1000.0) : 0.0;
    double M = 0;
    double T = 0;
    if (maint) {
        // Maintenance is rounded where the other two amounts are cut: 12,600 yen counts as 13 here
        // but would count as 12 in A or B.
        M = C.maintenanceCost() != -1 ? vb::CLng(C.maintenanceCost() / 1000.0) : 0;
        // The total adds the amounts already in thousands, so the row adds up as displayed: 1234,
        // 567 and 13 give 1814. If one price is missing T stays 0 and no partial sum appears.
        if (C.anchorCost() != -1 && C.bodyCost() != -1 && C.maintenanceCost() != -1)
            T = A + B + M;
    } else if (C.anchorCost() != -1 && C.bodyCost() != -1) {
        T = A + B;
    }
    // Zero stands for no value in these columns and is written as a blank, which the sort then
    // places after the numbers.
    auto amountOrEmpty = [&g, r](int c, double v) {
        if (v == 0)
            g.setText(c, r, QString());
        else
            g.setNumber(c, r, v);
    };

    // The length per 10 m, possibly zeroed in step 4, separates patterns with an anchor design
    // from those whose cost cells are all cleared.
    if (C.lengthPer10m() != 0) {
        // 6.
        if (s == KekkaStatus::AngleOut && hasQ) {
            // The colour is set on the list cell although the column is hidden, because
            // CopyMirrorCell carries text and colour to the visible mirror cell.
            g.makeTextCell(col::BodyQuantity, r, HAlign::Left, kRed);
            g.setText(col::BodyQuantity, r, QStringLiteral("角度OUT "));
            g.setText(col::BodyCost, r, QString());
            g.setText(col::BodyDays, r, QString());
            g.setText(col::TotalDays, r, QString());
        } else if (P.PlacementFlag == 0 && !hasQ) {
            g.makeTextCell(col::BodySpec, r, HAlign::Left, kRed);
            // For these statuses the reason replaces the specification text in the pattern itself,
            // so step 8 writes the same reason into the product text column.
            if (s == KekkaStatus::NoOverhang || s == KekkaStatus::NoAllowableSpec || s == KekkaStatus::NoPlaceableSpec)
                P.Text = KekkaStatus::text(s);
            g.setText(col::BodySpec, r, P.Text);
            g.setText(col::BodyDays, r, QString());
            g.setText(col::TotalDays, r, QString());
            amountOrEmpty(col::BodyCost, B);
        } else {
            if (hasQ)
                g.setText(col::BodyQuantity, r, fmt(C.bodyQuantity(), "0.00"));
            else
                g.setText(col::BodyQuantity, r, QString());
            // Neither mark for missing days may appear as a number, so the cell is left as it is.
            if (C.bodyDays() != -1.0f && C.bodyDays() != kNoDays)
                g.setText(col::BodyDays, r, fmt(C.bodyDays(), "0.0"));
            if (C.totalDays() != kNoDays)
                g.setText(col::TotalDays, r, fmt(C.totalDays(), "0.0"));
            amountOrEmpty(col::BodyCost, B);
        }
        if (C.maintenanceCost() == -1)
            g.setText(col::MaintCost, r, QString());
        else
            amountOrEmpty(col::MaintCost, M);
        amountOrEmpty(col::TotalCost, T);
        // The raw value is kept, -1 included: ApplySort reads this column to choose between the
        // days and a "-".
        g.setText(col::AnchorDaysStored, r, fmt(C.anchorDays(), "0.0"));
        if (C.anchorDays() == -1.0f)
            g.setText(col::AnchorDays, r, QString());
        else if (C.anchorDays() != kNoDays)
            g.setText(col::AnchorDays, r, fmt(C.anchorDays(), "0.0"));
    } else {
        // 7.
        for (int c : {col::BodyQuantity, col::BodyCost, col::TotalCost, col::AnchorDaysStored, col::AnchorDays,
                      col::BodyDays, col::TotalDays})
            g.setText(c, r, QString());
    }

    // 8. The pattern's sizes, the row before sorting, the product text.
    g.setText(col::Size1, r, fmt(P.VerticalSize, "0.00"));
    g.setText(col::Size2, r, fmt(P.HorizontalSize, "0.00"));
    g.setText(col::Size3, r, fmt(P.Thickness, "0.00"));
    g.setText(col::Size4, r, fmt(P.BeamWidth, "0.00"));
    // The place in search order, written before sorting; ApplySort uses it to order rows with
    // equal keys.
    g.setNumber(col::RowBefore, r, r);
    // Written after step 6, which may have replaced the text.
    g.setText(col::ProductText, r, P.Text);
}

// ---- opening ----

void KekkaForm::Load(Design& d, bool isCalc)
{
    // After a new calculation the choice starts at the first row; otherwise CheckedRow keeps its
    // value from the earlier opening.
    if (isCalc)
        CheckedRow = 1;
    // A kept row can lie beyond the present results; 0 means that no row is ticked.
    if (d.Results.KekkaCount <= 0 || CheckedRow < 0 || CheckedRow > d.Results.KekkaCount)
        CheckedRow = 0;
    // Set before rows are read, because RowOfResult and the other index readers take it as their
    // upper bound.
    count_ = std::max<int>(d.Results.KekkaCount, 0);
    BusyFlag = 0;
    ControlsEnabled = true;
    HourglassPointer = true;
    for (ResultGrid* g : {&SpreadBaseList, &SpreadKekka, &SpreadTotal})
        g->setRedraw(false);
    SetLabels(d);
    SetGridHeaders(d);
    // SetGridHeaders has put new grids in place, so drawing has to be stopped again on them.
    for (ResultGrid* g : {&SpreadBaseList, &SpreadKekka, &SpreadTotal})
        g->setRedraw(false);

    // Must come before the rows are filled, since FillRow reads the costs stored here.
    if (d.GaisanFlags[1] == 1)
        RecalcCosts(d);
    for (int j = 0; j < count_; ++j)
        FillRow(d, j);

    if (count_ > 0) {
        // Called without sort keys too, because it is the step that fills the mirror and totals
        // grids. CheckedRow is applied afterwards and so means a place in the sorted list.
        ApplySort(d.Results.KekkaSortKeys);
        // The pattern a hand-over adopted is the row ticked whenever the results hold it (after
        // a new search too, and after the project was opened again and searched).
        bool chosen = isCalc;
        // The adopted pattern is known by its zero-based index and has to be looked up in the
        // sorted rows.
        if (const int adopted = AdoptedResultOf(d); adopted >= 0 && adopted < count_)
            if (const int row = RowOfResult(adopted); row > 0) {
                CheckedRow = static_cast<int16_t>(row);
                chosen = true;
            }
        // The list's own choice never falls on a stopped pattern while a designed one is shown;
        // the engineer's tick kept from an earlier opening stays.
        if (chosen)
            CheckedRow = static_cast<int16_t>(RowOffStopped(d, CheckedRow));
        MarkCheckedRow(CheckedRow);
        if (CheckedRow != 0) {
            // The row number is a place in the sorted list, so the pattern is taken from the index
            // cell. The false marks the opening; Close makes the same call with true.
            const int index = ReadResultIndex(SpreadBaseList.text(col::ResultIndex, CheckedRow), count_);
            if (index >= 0 && showResult)
                showResult(static_cast<int16_t>(index), false);
        }
    }
    MoveHighlight(CheckedRow, CheckedRow);

    // Locking starts at column 2 in the list grid, which leaves the check boxes usable; the other
    // two grids are locked completely.
    SpreadBaseList.lockColumns(2, col::kListColumns);
    SpreadKekka.lockColumns(1, col::kMirrorColumns);
    SpreadTotal.lockColumns(1, col::kTotalColumns);
    for (ResultGrid* g : {&SpreadBaseList, &SpreadKekka, &SpreadTotal})
        g->setRedraw(true);
    HourglassPointer = false;
}

// ---- sorting ----

void KekkaForm::ApplySort(const KekkaSortKeySet& keys)
{
    // Sorts the list grid by up to three keys, finds the ticked row again and rebuilds the other
    // two grids from it. Every reordering must pass through here, or the three grids would show
    // different patterns on one row.
    for (ResultGrid* g : {&SpreadBaseList, &SpreadKekka, &SpreadTotal})
        g->setRedraw(false);
    ResultGrid& b = SpreadBaseList;
    std::vector<std::pair<int, bool>> sortKeys; // column, descending
    for (int k = 1; k <= 3; ++k) {
        const int c = keys.Key[static_cast<size_t>(k)];
        // A key of 99 or one outside the grid is skipped, and the keys after it move up in
        // priority.
        if (c == 99 || c < 1 || c > b.maxCols())
            continue;
        sortKeys.emplace_back(c, keys.Order[static_cast<size_t>(k)] != 0);
    }
    const int rows = b.maxRows();
    if (!sortKeys.empty()) {
        // Each key cell read once: its class, its number, its text.
        struct KeyCell {
            int kind;
            double number;
            QString text;
        };
        // Indexed by row number from 1, entry 0 unused. Reading the texts beforehand spares the
        // comparison from parsing the same cell again and again.
        std::vector<std::vector<KeyCell>> cells(static_cast<size_t>(rows) + 1);
        std::vector<double> before(static_cast<size_t>(rows) + 1);
        for (int r = 1; r <= rows; ++r) {
            for (const auto& key : sortKeys) {
                QString t = b.text(key.first, r);
                const int kind = sortClass(t);
                // The values in the braces are evaluated from left to right, so the number is read
                // from t before the text is moved out of it.
                cells[static_cast<size_t>(r)].push_back({kind, kind == 0 ? vb::CDbl(t) : 0.0, std::move(t)});
            }
            before[static_cast<size_t>(r)] = vb::Val(b.text(col::RowBefore, r));
        }
        std::vector<int> order(static_cast<size_t>(rows));
        std::iota(order.begin(), order.end(), 1);
        std::stable_sort(order.begin(), order.end(), [&](int ra, int rb) {
            for (size_t k = 0; k < sortKeys.size(); ++k) {
                const KeyCell& a = cells[static_cast<size_t>(ra)][k];
                const KeyCell& c = cells[static_cast<size_t>(rb)][k];
                // The class decides before the direction is looked at. In descending order 12,
                // "-", blank and 30 become 30, 12, "-", blank.
                if (a.kind != c.kind)
                    return a.kind < c.kind; // numbers, texts, empty cells: in both directions
                int r = 0;
                if (a.kind == 0)
                    r = a.number < c.number ? -1 : a.number > c.number ? 1 : 0;
                else if (a.kind == 1)
                    r = QString::compare(a.text, c.text);
                // An equal key falls through to the next one; the direction is applied only to a
                // real difference, which keeps the comparison a valid strict ordering.
                if (r != 0)
                    return sortKeys[k].second ? r > 0 : r < 0;
            }
            // Equal rows keep the order of the search.
            return before[static_cast<size_t>(ra)] < before[static_cast<size_t>(rb)];
        });
        // The vector holds the former row numbers in their new sequence.
        b.reorderRows(order);
    }

    for (int r = 1; r <= rows; ++r) {
        // The ticked pattern may now stand on another row, so CheckedRow and the active cells
        // follow the tick. With no tick, CheckedRow is left alone, which Load relies on when it
        // sorts before ticking.
        if (b.checked(r)) {
            CheckedRow = static_cast<int16_t>(r);
            b.setActiveCell(1, r);
            SpreadKekka.setActiveCell(KekkaLastCol, r);
            SpreadTotal.setActiveCell(1, r);
        }
        // Eight neighbouring list columns starting at Lsa go to mirror columns 1 to 8; the column
        // numbers must stay consecutive for this.
        for (int c = 0; c < 8; ++c)
            CopyMirrorCell(col::Lsa + c, 1 + c, r);
        // The stored text "-1.0" reads as -1 and shows as a dash; other values take the display
        // column, blank or not.
        if (vb::Val(b.text(col::AnchorDaysStored, r)) == -1) {
            SpreadKekka.makeTextCell(9, r, HAlign::Right, SpreadKekka.cell(9, r).foreColor);
            SpreadKekka.setText(9, r, QStringLiteral("-"));
        } else {
            CopyMirrorCell(col::AnchorDays, 9, r);
        }
        CopyMirrorCell(col::BodyQuantity, 10, r);
        CopyMirrorCell(col::BodyCost, 11, r);
        CopyMirrorCell(col::BodyDays, 12, r);
        CopyMirrorCell(col::MaintCost, 13, r);
        SpreadTotal.setText(1, r, b.text(col::TotalCost, r));
        SpreadTotal.setText(2, r, b.text(col::TotalDays, r));
    }
    for (ResultGrid* g : {&SpreadBaseList, &SpreadKekka, &SpreadTotal})
        g->setRedraw(true);
}

// Copies format and colour along with the text, so red messages in hidden list columns remain red
// where they are seen. A position outside either grid is ignored.
void KekkaForm::CopyMirrorCell(int sourceCol, int mirrorCol, int row)
{
    if (!SpreadBaseList.contains(sourceCol, row) || !SpreadKekka.contains(mirrorCol, row))
        return;
    const GridCell& s = SpreadBaseList.cell(sourceCol, row);
    GridCell& m = SpreadKekka.cell(mirrorCol, row);
    m.type = s.type;
    m.align = s.align;
    m.foreColor = s.foreColor;
    // Amounts carry no decimals in the mirror, whatever the source cell says.
    m.decimals = s.type == CellType::Currency ? 0 : s.decimals;
    m.text = s.text;
}

void KekkaForm::FillGridText()
{
    const int cols = SpreadBaseList.maxCols();
    const int rows = SpreadBaseList.maxRows();
    // Indexed by column first and then by row, with columns counted from 1 and rows from 0: column
    // 2 of grid row 1 is at [2][0]. Columns 0 and 1 stay empty because the check box has no text
    // to copy.
    KekkaGridText.assign(static_cast<size_t>(cols) + 1, std::vector<QString>(static_cast<size_t>(rows) + 1));
    for (int i = 1; i <= rows; ++i)
        for (int j = 2; j <= cols; ++j)
            KekkaGridText[static_cast<size_t>(j)][static_cast<size_t>(i - 1)] = SpreadBaseList.text(j, i);
}

bool KekkaForm::HasRowsToOutput() const
{
    if (SpreadBaseList.maxRows() > 0)
        return true;
    msg::MsgBox(NoResultsToOutputMessage(), msg::vbOKOnly + msg::vbInformation);
    return false;
}

bool KekkaForm::HasRowsToChoose() const
{
    if (SpreadBaseList.maxRows() > 0)
        return true;
    msg::MsgBox(NoResultsToChooseMessage(), msg::vbOKOnly + msg::vbInformation);
    return false;
}

void KekkaForm::SortAfterDialog(const KekkaSortKeySet& keys, int16_t dialogResult)
{
    // A dialog result other than -1 leaves the order as it was.
    if (SpreadBaseList.maxRows() < 1 || dialogResult != -1)
        return;
    ApplySort(keys);
    // Reordering does not tell the highlight where to go, so it is cleared and painted again on
    // the row that ApplySort found. Without a tick no row is highlighted.
    ClearHighlight();
    if (FindCheckedRow() > 0)
        MoveHighlight(CheckedRow, CheckedRow);
}

// ---- selection ----

int KekkaForm::RowOfResult(int index) const
{
    // Returns 0 when no row holds the index. An unreadable cell reads as -1, so the index passed
    // in must be 0 or more, as Load ensures.
    for (int r = 1; r <= SpreadBaseList.maxRows(); ++r)
        if (ReadResultIndex(SpreadBaseList.text(col::ResultIndex, r), count_) == index)
            return r;
    return 0;
}

int KekkaForm::RowOffStopped(const Design& d, int row) const
{
    // Finds the pattern shown on a row, or null when its index cannot be read or lies beyond the
    // list; such rows are passed over below.
    const auto record = [&](int r) -> const KekkaRecord* {
        const int index = ReadResultIndex(SpreadBaseList.text(col::ResultIndex, r), count_);
        if (index < 0 || static_cast<size_t>(index) >= d.Results.KekkaList.size())
            return nullptr;
        return &d.Results.KekkaList[static_cast<size_t>(index)];
    };
    const KekkaRecord* ticked = row > 0 ? record(row) : nullptr;
    if (!ticked || !StoppedForUnseenGround(*ticked))
        return row;
    // Takes the first designed pattern in the displayed order, so the present sort decides which
    // one is chosen. If there is none, the given row is kept.
    for (int r = 1; r <= SpreadBaseList.maxRows(); ++r)
        if (const KekkaRecord* k = record(r); k && DesignedResult(*k))
            return r;
    return row;
}

int KekkaForm::FindCheckedRow() const
{
    for (int r = 1; r <= SpreadBaseList.maxRows(); ++r)
        if (SpreadBaseList.checked(r))
            return r;
    return 0;
}

void KekkaForm::MarkCheckedRow(int row)
{
    if (!SpreadBaseList.contains(1, row))
        return;
    SpreadBaseList.setChecked(row, true);
    SpreadBaseList.setActiveCell(1, row);
    SpreadKekka.setActiveCell(KekkaLastCol, row);
    SpreadTotal.setActiveCell(1, row);
}

void KekkaForm::ClearHighlight()
{
    SpreadBaseList.clearBackColors();
    SpreadKekka.clearBackColors();
    SpreadTotal.clearBackColors();
}

void KekkaForm::MoveHighlight(int32_t oldRow, int32_t newRow)
{
    for (ResultGrid* g : {&SpreadBaseList, &SpreadKekka, &SpreadTotal})
        g->setRedraw(false);
    if (newRow == -1) {
        ClearHighlight();
    } else {
        // Without a known old row, everything is cleared and the new row serves as the old one
        // too.
        if (oldRow == 0 || oldRow == -1) {
            ClearHighlight();
            oldRow = newRow;
        }
        // Column 1 (the check box) of the list grid is never coloured.
        SpreadBaseList.paintRows(2, oldRow, oldRow, kWhite);
        // Painted after the white: when both rows are the same, the reverse order would wipe out
        // the highlight.
        SpreadBaseList.paintRows(2, newRow, newRow, kHighlight);
        for (ResultGrid* g : {&SpreadKekka, &SpreadTotal}) {
            g->paintRows(1, oldRow, oldRow, kWhite);
            g->paintRows(1, newRow, newRow, kHighlight);
        }
    }
    for (ResultGrid* g : {&SpreadBaseList, &SpreadKekka, &SpreadTotal})
        g->setRedraw(true);
}

void KekkaForm::OnClick(int col, int row)
{
    // Only clicks on a check box in a pattern row count. The boxes act as a single choice: after
    // this exactly the clicked row is ticked, and clicking the ticked row cannot untick it.
    if (col != 1 || row <= 0 || row > SpreadBaseList.maxRows())
        return;
    SpreadBaseList.setActiveCell(1, row);
    if (row == CheckedRow) {
        SpreadBaseList.setChecked(row, true);
        // The old row is passed as 0 because the change notification may have cleared the colours;
        // this clears and repaints everything.
        MoveHighlight(0, row);
    } else {
        const int32_t old = CheckedRow;
        CheckedRow = static_cast<int16_t>(row);
        for (int r = 1; r <= SpreadBaseList.maxRows(); ++r)
            SpreadBaseList.setChecked(r, r == row);
        MoveHighlight(old, row);
    }
    // The exchange file follows the ticked row, whatever order the notifications came in.
    SyncTrelInputXml(row, 0);
}

void KekkaForm::OnButtonClicked(int col, int row, int buttonDown)
{
    // A change on a row other than the ticked one is left to OnClick, which moves the choice.
    if (col != 1 || row <= 0 || row != CheckedRow)
        return;
    if (buttonDown != 0) {
        MoveHighlight(row, row);
        SyncTrelInputXml(row, 0);
    } else {
        ClearHighlight();
        // The flag -1 asks for the exchange file to be deleted, as no row is ticked at this
        // moment.
        SyncTrelInputXml(row, -1);
    }
}

void KekkaForm::ClickCheckBox(int row)
{
    if (!SpreadBaseList.contains(1, row))
        return;
    // Flips the box and sends both notifications in turn. On the ticked row the first removes
    // highlight and exchange file, and the second ticks the row again and restores both; on
    // another row the first does nothing and the second moves the choice.
    const bool now = !SpreadBaseList.checked(row);
    SpreadBaseList.setChecked(row, now);
    OnButtonClicked(1, row, now ? 1 : 0);
    OnClick(1, row);
}

void KekkaForm::OnTopLeftChange(int newTop)
{
    // The grids scroll together, so that the parts of one pattern stay on one line.
    for (ResultGrid* g : {&SpreadBaseList, &SpreadKekka, &SpreadTotal})
        g->setTopRow(newTop);
}

bool KekkaForm::SyncTrelInputXml(int row, int16_t flag)
{
    // Deletion needs no row, so it comes before the index is read.
    if (flag == -1) {
        if (deleteExchange)
            deleteExchange();
        return true;
    }
    const int index = ReadResultIndex(SpreadBaseList.text(col::ResultIndex, row), count_);
    if (index < 0)
        return false;
    // The exchange writer counts patterns from 1: index 3 is passed as 4. Without a callback the
    // method still returns true; false means that the row holds no usable index.
    if (writeExchange)
        writeExchange(static_cast<int16_t>(index + 1));
    return true;
}

int KekkaForm::CheckedResultIndex(const Design& d) const
{
    // Goes by the tick in the grid and not by CheckedRow, so an unticked list gives -1 even if a
    // row number is still remembered.
    const int row = FindCheckedRow();
    if (row == 0)
        return -1;
    return ReadResultIndex(SpreadBaseList.text(col::ResultIndex, row), d.Results.KekkaCount);
}

void KekkaForm::SetReadyState(int16_t ready)
{
    // Zero means busy: the controls are disabled and the hourglass is on until a call with another
    // value. The callback comes last and finds all three states set.
    const bool busy = ready == 0;
    BusyFlag = busy ? vb::True : vb::False;
    ControlsEnabled = !busy;
    HourglassPointer = busy;
    if (readyChanged)
        readyChanged();
}

bool KekkaForm::Close(Design& d)
{
    // A refused close changes nothing.
    if (!CanClose())
        return false;
    if (CheckedRow > 0) {
        // The sorted row is turned back into its pattern, which is reported with true before the
        // record count is reset.
        const int index = ReadResultIndex(SpreadBaseList.text(col::ResultIndex, CheckedRow), d.Results.KekkaCount);
        if (index >= 0 && showResult)
            showResult(static_cast<int16_t>(index), true);
    }
    d.AncRecordCount = 0;
    return true;
}

// ---- clipboard ----

QString KekkaForm::ClipboardText() const
{
    const int rows = SpreadBaseList.maxRows();
    if (rows < 1)
        return {};
    QString out;
    // Each field is followed by a tab, the last one included, so every line ends with a tab before
    // its line feed.
    auto field = [&out](const QString& t) {
        out += t;
        out += kTab;
    };
    const ResultGrid* grids[] = {&SpreadBaseList, &SpreadKekka, &SpreadTotal};
    for (int h = 1; h <= ResultGrid::kHeaderRows; ++h) {
        field(h == 1 ? QStringLiteral("No.") : QString());
        // Only visible columns are copied, in the order list, mirror, totals. Line feeds inside
        // headers are removed because each would start a new line in the pasted table.
        for (const ResultGrid* g : grids)
            for (int c : g->visibleColumns())
                field(QString(g->header(h, c)).remove(kLf));
        out += kLf;
    }
    for (int i = 1; i <= rows; ++i) {
        // The number is the place in the present order, not the pattern's index.
        field(QString::number(i));
        for (int c : SpreadBaseList.visibleColumns()) {
            // The check box column has no text of its own, so a mark is written for the ticked row
            // and an empty field keeps the columns aligned.
            if (c == col::Check)
                field(SpreadBaseList.checked(i) ? QStringLiteral("●") : QString());
            else
                field(SpreadBaseList.text(c, i));
        }
        for (const ResultGrid* g : {&SpreadKekka, &SpreadTotal})
            for (int c : g->visibleColumns())
                field(g->text(c, i));
        out += kLf;
    }
    return out;
}

kekkaxlsx::ResultListTable KekkaForm::ListTable(const Design& d)
{
    // Refreshes the stored texts first; without it the table would show the order and contents of
    // an earlier call.
    FillGridText();
    kekkaxlsx::ResultListTable t;
    const int cols = SpreadBaseList.maxCols();
    const int rows = SpreadBaseList.maxRows();
    t.rows.reserve(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        QStringList row;
        row.reserve(cols + 1);
        // Turns the column-first storage into rows and keeps columns 0 and 1 as empty texts, so
        // each text stands at its grid column number.
        for (int c = 0; c <= cols; ++c)
            row.push_back(KekkaGridText[static_cast<size_t>(c)][static_cast<size_t>(i)]);
        t.rows.push_back(std::move(row));
    }
    // Counted from 1, unlike the rows above: a value of 3 refers to t.rows[2], and 0 means no row.
    t.checkedRow = CheckedRow;
    t.constructionDays = on(d.CostSettings.constructionDaysOn());
    t.maintenance = on(d.CostSettings.maintenanceOn());
    t.hanType = engineType(d);
    return t;
}

} // namespace results
