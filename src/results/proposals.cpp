/*
 * Carries the rows of the result list into the comparison table in three stages. BuildProposalList
 * turns the displayed rows and their result records into the design's proposal items,
 * HikakuForm::Load lays those items out as grid rows, and CollectProposals copies the ticked ones
 * into the slots of ProposalSet. The grid holds only display texts, so collection goes back to the
 * item with the same number as the row: the proposal list has to stay as it was between Load and
 * CollectProposals. Absent values travel as unset markers and are tested before they are shown or
 * converted.
 */
#include "results/proposals.h"

#include "design/bas_hensu.h"
#include "engines/reaction/hancalc.h"
#include "model/design.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "results/kekkaform.h"

#include <algorithm>

namespace results {

namespace {

constexpr double kUnset = vb::kUnsetDouble;

// The text table is indexed column first, then row, both from 0. A position outside it reads as
// empty text, so short columns need no check by the caller. The result is a reference into the
// form's table, or to the static empty string, and must not be kept across a rebuild of that
// table.
const QString& cellOf(const KekkaForm& form, int column, int row)
{
    static const QString empty;
    const auto& t = form.KekkaGridText;
    if (column < 0 || static_cast<size_t>(column) >= t.size() || row < 0 || static_cast<size_t>(row) >= t[static_cast<size_t>(column)].size())
        return empty;
    return t[static_cast<size_t>(column)][static_cast<size_t>(row)];
}

// A grid text as a number; unset when it is empty or not a number.
double numberOf(const QString& text)
{
    const QString t = text.trimmed();
    // Blank and non-numeric texts both become the unset marker, not 0, so a cell without a price
    // stays distinct from a price of 0.
    if (t.isEmpty() || !vb::IsNumeric(t))
        return kUnset;
    return vb::CDbl(t);
}

// Without an engine the type is 0, which SetHeaders treats like any unlisted type.
int16_t hanEngineType(const Design& d) { return d.HanEngine ? d.HanEngine->HanType() : int16_t(0); }

QString lf() { return QString(QChar(10)); }

} // namespace

QString TooManyTicksMessage() { return QStringLiteral("一度に選択できる個数は、12個までです。"); }
QString NothingTickedMessage() { return QStringLiteral("比較項目にチェックが付いていません。"); }

// Each item mixes two sources: what the user sees (rows, spacing, angle, rounded costs, days) is
// read back from the grid texts, while the exact costs and the remaining data come from the
// records that the row's result index points to. The index is needed because sorting the grid
// separates row order from record order.
void BuildProposalList(Design& d, const KekkaForm& form)
{
    CDataProposalList& list = d.proposals();
    list.InitData();
    const int count = d.Results.KekkaCount;
    // The smallest of the count and both list sizes, because one index is used on both lists
    // below: a count of 10 with 10 results and 8 cost records gives a limit of 8.
    const int resultCount = std::min<int>(count, static_cast<int>(std::min(d.Results.KekkaList.size(), d.Results.KekkaCostList.size())));
    const QString hanName = bas_hensu::GetHanryokuName(d.HanInput, hanEngineType(d), -1);
    for (int b = 1; b <= count; ++b) {
        const int row = b - 1;
        const int index = ReadResultIndex(cellOf(form, col::ResultIndex, row), resultCount);
        if (index < 0)
            continue; // the row names no result: it cannot become a proposal
        const KekkaRecord& r = d.Results.KekkaList[static_cast<size_t>(index)];
        const KekkaCostRecord& c = d.Results.KekkaCostList[static_cast<size_t>(index)];
        auto item = list.AddNew();
        item->setIndex(static_cast<int16_t>(index));
        const double dan = numberOf(cellOf(form, col::Rows, row));
        // An unset value is held back here because the marker lies far outside the 16-bit range
        // that CInt converts to; the item then keeps its own initial value.
        if (dan != kUnset)
            item->setDan(vb::CInt(dan));
        item->setSuiheiKankaku(numberOf(cellOf(form, col::Spacing, row)));
        item->setKakudo(numberOf(cellOf(form, col::Inclination, row)));
        const double td = numberOf(cellOf(form, col::Td, row));
        if (td != kUnset)
            item->setTd(td);
        item->setTateKankaku(r.verticalSpacing());
        item->setSakukoukei(r.drillDiameter());
        item->setLa(r.bondLength());
        item->setAncMethod(r.anchorMethod());
        item->setAncName(r.anchorKind());
        item->setYobina(r.tendonName());
        item->setErrNo(r.status());
        item->setHanryokuName(hanName);
        item->setHanryokuYobina(cellOf(form, col::BodySpec, row));
        // A cost of -1 means not worked out: it is neither stored nor added, since adding it would
        // lower the total by 1. Costs of 1200000 and 300000 with the third at -1 give 1500000.
        // When the sum is 0 the item's total is not set at all.
        double total = 0;
        if (c.anchorCost() != -1) {
            item->setAncMoney(c.anchorCost());
            total += c.anchorCost();
        }
        if (c.bodyCost() != -1) {
            item->setHanMoney(c.bodyCost());
            total += c.bodyCost();
        }
        if (c.maintenanceCost() != -1) {
            item->setIji(c.maintenanceCost());
            total += c.maintenanceCost();
        }
        if (total != 0)
            item->setTotalMoney(total);
        // From here on the displayed figures are stored beside the exact costs set above; the
        // comparison grid shows these, so it agrees with the result list.
        item->setAncMoneyRound(numberOf(cellOf(form, col::AnchorCost, row)));
        const double ancDay = numberOf(cellOf(form, col::AnchorDays, row));
        // Rounds to one decimal by formatting and reading back, so 12.34 becomes 12.3. The unset
        // marker bypasses the formatting and so stays exactly equal to kUnset for later tests.
        item->setAncDay(ancDay == kUnset ? kUnset : vb::CDbl(vb::Format(ancDay, QStringLiteral("0.0"))));
        item->setHanMoneyRound(numberOf(cellOf(form, col::BodyCost, row)));
        item->setHanDay(numberOf(cellOf(form, col::BodyDays, row)));
        item->setIjiRound(numberOf(cellOf(form, col::MaintCost, row)));
        item->setTotalMoneyRound(numberOf(cellOf(form, col::TotalCost, row)));
        item->setTotalDay(numberOf(cellOf(form, col::TotalDays, row)));
    }
}

// ---- the proposal slots ----

void ProposalSet::ResetSlots()
{
    // Assigning a fresh slot brings back the unset defaults declared in ProposalSlot, including
    // Used = 0.
    for (ProposalSlot& s : Slots)
        s = ProposalSlot{};
}

void ProposalSet::Clear()
{
    Title.clear();
    ResetSlots();
}

// ---- the comparison window ----

void HikakuForm::SetHeaders(int16_t hanType)
{
    ResultGrid& g = SpreadBaseList;
    g.setHeader(1, hcol::Index, QStringLiteral("指定"));
    g.setHeader(1, hcol::Tick, QStringLiteral("選択"));
    g.setHeader(2, hcol::Tick, QStringLiteral("1案"));
    // The cost groups are named in header row 1 at their first column only; row 2 below tells the
    // amount and days columns apart.
    g.setHeader(1, hcol::AncMoney, QStringLiteral("アンカー"));
    g.setHeader(1, hcol::HanMoney, QStringLiteral("反力体"));
    g.setHeader(1, hcol::IjiMoney, QStringLiteral("維持管理"));
    g.setHeader(1, hcol::TotalMoney, QStringLiteral("合計"));
    const QString n = lf();
    g.setHeader(1, hcol::Dan, QStringLiteral("段数") + n + QStringLiteral("(段)"));
    g.setHeader(1, hcol::Suihei, QStringLiteral("水平") + n + QStringLiteral("間隔") + n + QStringLiteral("(m)"));
    g.setHeader(1, hcol::Kakudo, QStringLiteral("ｱﾝｶｰ") + n + QStringLiteral("傾角") + n + QStringLiteral("(°)"));
    g.setHeader(1, hcol::Td, QStringLiteral("設計") + n + QStringLiteral("ｱﾝｶｰ力") + n + QStringLiteral("(kN/本)"));
    g.setHeader(1, hcol::AncName, QStringLiteral("ｱﾝｶｰ種別"));
    g.setHeader(1, hcol::Yobina, QStringLiteral("ﾃﾝﾄﾞﾝ規格"));
    // The last line of the body heading depends on how that type's specification is written: type
    // 3, for example, gives the heading, then "[縦長×横長]", then "(m)". Type 0, used when there is no
    // engine, falls to the default.
    QString unit;
    switch (hanType) {
    case 1:
    case 2:
    case 5:
        unit = QStringLiteral("[断面形状]") + n + QStringLiteral("(mm)");
        break;
    case 3:
    case 4:
        unit = QStringLiteral("[縦長×横長]") + n + QStringLiteral("(m)");
        break;
    case 6:
        unit = QStringLiteral("(RC,BP)");
        break;
    default:
        unit = QStringLiteral("(呼び名)");
        break;
    }
    g.setHeader(1, hcol::HanYobina, QStringLiteral("反力体規格") + n + unit);
    const QString money = QStringLiteral("金額") + n + QStringLiteral("(千円)");
    const QString days = QStringLiteral("施工日数") + n + QStringLiteral("(日)");
    for (int c : {hcol::AncMoney, hcol::HanMoney, hcol::IjiMoney, hcol::TotalMoney})
        g.setHeader(2, c, money);
    for (int c : {hcol::AncDay, hcol::HanDay, hcol::TotalDay})
        g.setHeader(2, c, days);
}

void HikakuForm::Load(Design& d)
{
    ResultGrid& g = SpreadBaseList;
    // Starting from a new grid drops the ticks, colours and single-cell type changes of an earlier
    // load.
    g = ResultGrid(hcol::kColumns);
    // Column types are set before any row is filled: setMaxRows copies them into the new rows,
    // whereas setting a type afterwards would replace the filled cells of that column.
    g.setColumnType(hcol::Index, CellType::Text, HAlign::Right);
    g.setColumnType(hcol::Tick, CellType::CheckBox, HAlign::Centre);
    g.setColumnType(hcol::Dan, CellType::Integer, HAlign::Right);
    g.setColumnType(hcol::Suihei, CellType::Number, HAlign::Right, 2);
    g.setColumnType(hcol::Kakudo, CellType::Number, HAlign::Right, 1);
    g.setColumnType(hcol::Td, CellType::Number, HAlign::Right, 1);
    for (int c = hcol::AncName; c <= hcol::HanYobina; ++c)
        g.setColumnType(c, CellType::Text, HAlign::Left);
    for (int c = hcol::AncMoney; c <= hcol::TotalDay; ++c)
        g.setColumnType(c, CellType::Text, HAlign::Right);
    SetHeaders(hanEngineType(d));
    // Hidden columns are still filled below; only their display depends on the cost settings.
    g.setColumnHidden(hcol::AncDay, d.CostSettings.constructionDaysOn() == 0);
    g.setColumnHidden(hcol::HanDay, d.CostSettings.constructionDaysOn() == 0);
    g.setColumnHidden(hcol::TotalDay, d.CostSettings.constructionDaysOn() == 0);
    g.setColumnHidden(hcol::IjiMoney, d.CostSettings.maintenanceOn() == 0);

    const CDataProposalList& list = d.proposals();
    const int rows = list.count();
    g.setMaxRows(rows);
    for (int row = 1; row <= rows; ++row) {
        // Items are numbered from 1 like the grid rows, and CollectProposals relies on this match.
        const CDataProposalItem& it = *list.item(row);
        // Unset values stay empty in the columns without a test of their own.
        // 「指定」 counts the patterns from 1, as the section screen does; the item keeps the
        // result's own index.
        if (it.Index() != vb::kUnsetInt)
            g.setText(hcol::Index, row, QString::number(it.Index() + 1));
        g.setText(hcol::Tick, row, QStringLiteral("0"));
        if (it.Dan() != vb::kUnsetInt)
            g.setNumber(hcol::Dan, row, it.Dan());
        if (it.SuiheiKankaku() != kUnset)
            g.setNumber(hcol::Suihei, row, it.SuiheiKankaku());
        if (it.kakudo() != kUnset)
            g.setNumber(hcol::Kakudo, row, it.kakudo());
        if (it.Td() != kUnset)
            g.setNumber(hcol::Td, row, it.Td());
        g.setText(hcol::AncName, row, it.AncName());
        g.setText(hcol::Yobina, row, it.Yobina());
        const int16_t status = it.ErrNo();
        // The notice takes the place of the body price. It survives the cost loop below only while
        // the item has no rounded body cost, which is so when the result list showed no number in
        // that cell.
        if (status == KekkaStatus::AngleOut) {
            g.makeTextCell(hcol::HanMoney, row, HAlign::Right, kRed);
            g.setText(hcol::HanMoney, row, QStringLiteral("角度OUT"));
        } else if (status != 0) {
            // The red points at the part that failed: codes up to LaOutOfRange mark the tendon,
            // higher ones the reaction body. Only the colour is set, and the setText below leaves
            // it alone.
            g.cell(status <= KekkaStatus::LaOutOfRange ? hcol::Yobina : hcol::HanYobina, row).foreColor = kRed;
        }
        // The search's own "計算不能" gives its reason where its price would be, as the list does.
        const bool stopped = KekkaStatus::stoppedForUnseenGround(status, it.Yobina(), it.Td() != kUnset ? it.Td() : 0.0,
                                                                 it.La() != kUnset ? it.La() : 0.0);
        g.setText(hcol::HanYobina, row, it.HanryokuYobina());
        // Amounts in thousands of yen and days as the result list shows them.
        const double costs[] = {it.AncMoneyRound(), it.AncDay(),  it.HanMoneyRound(), it.HanDay(),
                                it.IjiRound(),      it.TotalMoneyRound(), it.TotalDay()};
        // The formats run parallel to costs, and both follow the column order from AncMoney to
        // TotalDay. Index 3, for example, is column 13 (HanDay) with "0.0". Adding or moving a
        // cost column means changing both arrays and the loop count together.
        static const QString formats[] = {QStringLiteral("#,##0"), QStringLiteral("0.0"), QStringLiteral("#,##0"),
                                          QStringLiteral("0.0"),   QStringLiteral("#,##0"), QStringLiteral("#,##0"),
                                          QStringLiteral("0.0")};
        for (int k = 0; k < 7; ++k)
            if (costs[k] != kUnset)
                g.setText(hcol::AncMoney + k, row, vb::Format(costs[k], formats[k]));
        // The reason is written only where no anchor price was shown, so it cannot replace a
        // figure.
        if (stopped && costs[0] == kUnset) {
            g.makeTextCell(hcol::AncMoney, row, HAlign::Right, kRed);
            g.setText(hcol::AncMoney, row, KekkaStatus::UnseenGroundText());
        }
    }
    HanryokutaiCaption = QStringLiteral("反力体種別（") + bas_hensu::GetHanryokuName(d.HanInput, hanEngineType(d), -1) +
                         QStringLiteral("）");
    // Column 1 is read-only as well: the proposals are collected through it.
    for (int row = 1; row <= rows; ++row) {
        g.cell(hcol::Index, row).locked = true;
        // Starting at Dan leaves the tick column out, the one column the user can still change.
        for (int c = hcol::Dan; c <= hcol::kColumns; ++c)
            g.cell(c, row).locked = true;
    }
    // SetTitle writes to this same entry, so an edited title comes back at the next load.
    TitleText = d.ReportTitles[1];
}

bool HikakuForm::Ticked(int row) const
{
    return SpreadBaseList.contains(hcol::Tick, row) && SpreadBaseList.text(hcol::Tick, row) == QStringLiteral("1");
}

bool HikakuForm::HasCheckedRow() const
{
    for (int row = 1; row <= SpreadBaseList.maxRows(); ++row)
        if (Ticked(row))
            return true;
    return false;
}

// Colours the row from Dan onwards; the index and tick columns keep their own background.
void HikakuForm::MarkRow(int row, bool ticked)
{
    if (!SpreadBaseList.contains(hcol::Tick, row))
        return;
    for (int c = hcol::Dan; c <= hcol::kColumns; ++c)
        SpreadBaseList.cell(c, row).backColor = ticked ? kHighlight : kWhite;
}

bool HikakuForm::SetTick(int row, bool ticked)
{
    if (row < 1 || !SpreadBaseList.contains(hcol::Tick, row))
        return false;
    // The new state is written before counting so that the count includes it. With twelve rows
    // ticked, a thirteenth makes 13, which is over the limit, and the box is set back to "0"
    // below. The row colour changes only after the change is accepted, so a refused row needs no
    // repainting.
    SpreadBaseList.cell(hcol::Tick, row).text = ticked ? QStringLiteral("1") : QStringLiteral("0");
    int count = 0;
    for (int r = 1; r <= SpreadBaseList.maxRows(); ++r)
        if (Ticked(r))
            ++count;
    if (count <= kMaxProposals) {
        MarkRow(row, ticked);
        return true;
    }
    SpreadBaseList.cell(hcol::Tick, row).text = QStringLiteral("0");
    msg::MsgBox(TooManyTicksMessage(), msg::vbInformation);
    return false;
}

void HikakuForm::SetTitle(Design& d, const QString& title)
{
    // Both copies are updated together: CollectProposals takes the title from the form, Load from
    // the design.
    TitleText = title;
    d.ReportTitles[1] = title;
}

void HikakuForm::CollectProposals(Design& d)
{
    // Cleared first, so that fewer ticks than last time leave no old proposals in the later slots.
    Proposals.Clear();
    Proposals.Title = TitleText;
    const CDataProposalList& list = d.proposals();
    const int resultCount = d.Results.KekkaCount;
    int j = 0;
    for (int row = 1; row <= SpreadBaseList.maxRows() && row <= list.count() && j < kMaxProposals; ++row) {
        if (!Ticked(row))
            continue;
        const CDataProposalItem& it = *list.item(row);
        // The index is checked again against the present result count, since the results may have
        // changed after the list was built. A row that fails does not advance j, so the slots stay
        // without gaps: ticks on rows 2, 5 and 7 with row 5 rejected fill slots 0 and 1.
        const int index = it.Index() >= 0 && it.Index() < resultCount ? it.Index() : -1;
        if (index < 0)
            continue;
        ProposalSlot& s = Proposals.Slots[static_cast<size_t>(j)];
        s.Used = vb::True;
        s.Index = static_cast<int16_t>(index);
        s.AncMethod = it.AncMethod();
        // The specification is copied only along with a name; without one both texts stay empty.
        if (!it.HanryokuName().isEmpty()) {
            s.HanryokuName = it.HanryokuName();
            s.HanryokuYobina = it.HanryokuYobina();
        }
        s.AncL1 = it.AncL1();
        s.AncL2 = it.AncL2();
        s.Sakukoukei = it.Sakukoukei();
        s.Dan = it.Dan();
        s.Td = it.Td();
        s.TateKankaku = it.TateKankaku();
        s.SuiheiKankaku = it.SuiheiKankaku();
        s.kakudo = it.kakudo();
        s.La = it.La();
        s.HanMoney = it.HanMoney();
        s.HanDay = it.HanDay();
        s.Iji = it.Iji();
        // Unset force and bond length are passed as 0, as in Load, so both places reach the same
        // verdict for an item.
        if (KekkaStatus::stoppedForUnseenGround(it.ErrNo(), it.Yobina(), it.Td() != kUnset ? it.Td() : 0.0,
                                                it.La() != kUnset ? it.La() : 0.0))
            s.Reason = KekkaStatus::UnseenGroundText();
        ++j;
    }
    Proposals.SlotCount = static_cast<int16_t>(j);
}

} // namespace results
