#pragma once
// The proposals of the comparison table, without a window.
//
// BuildProposalList: the result list's button "比較表" turns every row of the result grid,
// in the order the grid shows them, into one CDataProposalItem of the design's proposal list.
// A row whose result index (column 19) names no result is left out.
//
// HikakuForm: the comparison window "比較表作成" (`frmHikakuReport`) as logic: its pattern
// grid of sixteen columns (one row per proposal, column 2 the tick boxes, at most twelve
// ticks), the title of the table, the caption of the reaction body, and the collection of
// the ticked rows into the twelve proposal slots in grid order.
#include "results/resultgrid.h"

#include <QString>

#include <array>
#include <cstdint>

class Design;

namespace results {

class KekkaForm;

// Rebuilds the design's proposal list from the form's text table (KekkaGridText, refreshed
// by the caller) and the working result and cost records.
void BuildProposalList(Design& d, const KekkaForm& form);

// The most proposals compared at one time.
inline constexpr int kMaxProposals = 12;

// One proposal handed to the comparison sheet. Unset doubles hold -1E+308, unset 16-bit
// integers -32768.
struct ProposalSlot {
    int16_t Used = 0;       // -1 the slot holds a proposal
    int16_t Index = -32768; // the pattern's result index (from 0)
    QString AncMethod;
    QString HanryokuName;
    QString HanryokuYobina;
    int16_t Dan = -32768;
    double kakudo = -1E+308;
    double TateKankaku = -1E+308;
    double SuiheiKankaku = -1E+308;
    double Sakukoukei = -1E+308;
    double La = -1E+308;
    double Td = -1E+308;
    double AncL1 = -1E+308;
    double AncL2 = -1E+308;
    double HanMoney = -1E+308;
    double HanDay = -1E+308;
    double Iji = -1E+308;
    // Why the anchor is not priced: "認識外" for a pattern the search stopped for the ground its
    // anchors drill (KekkaStatus::UnseenGroundText), empty for any other.
    QString Reason;
};

// The proposals of the last comparison output: the title and slots 1 to 12 (index 0 to 11).
struct ProposalSet {
    QString Title;
    std::array<ProposalSlot, kMaxProposals> Slots{};
    int16_t SlotCount = 0;
    // ClearProposals: the title empty and every slot reset.
    void Clear();
    void ResetSlots();
};

// Columns of the comparison grid.
namespace hcol {
inline constexpr int Index = 1, Tick = 2, Dan = 3, Suihei = 4, Kakudo = 5, Td = 6, AncName = 7, Yobina = 8;
inline constexpr int HanYobina = 9, AncMoney = 10, AncDay = 11, HanMoney = 12, HanDay = 13, IjiMoney = 14;
inline constexpr int TotalMoney = 15, TotalDay = 16, kColumns = 16;
} // namespace hcol

// "一度に選択できる個数は、12個までです。"
QString TooManyTicksMessage();
// "比較項目にチェックが付いていません。"
QString NothingTickedMessage();

class HikakuForm {
public:
    // The pattern grid: header rows 1 and 2, one data row a proposal.
    ResultGrid SpreadBaseList{hcol::kColumns};
    QString TitleText;         // imTTitle
    QString HanryokutaiCaption; // LblHanryokutai
    ProposalSet Proposals;

    // Form_Load: headers, hidden cost columns, one row per item of the design's proposal
    // list with its status colours, the caption and the title.
    void Load(Design& d);
    // The run-time header texts by the reaction-body type of the engine.
    void SetHeaders(int16_t hanType);

    // The tick box of `row` as it now shows. A tick beyond twelve is refused: the box is
    // cleared again, the message shown, and false returned.
    bool SetTick(int row, bool ticked);
    bool Ticked(int row) const;
    bool HasCheckedRow() const;
    void MarkRow(int row, bool ticked);

    // A change of the title: stored at once as the comparison table's title of the design.
    void SetTitle(Design& d, const QString& title);

    // Fills the proposal slots from the ticked rows (grid order) and the title.
    void CollectProposals(Design& d);
};

} // namespace results
