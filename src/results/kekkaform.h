#pragma once
// The result list of the automatic design (`frmKekka`, "自動計算結果") without its window: the
// three grids side by side — the list grid `SpreadBaseList` (31 columns, 8 to 30 hidden), the
// mirror grid `SpreadKekka` (13 columns) and the total grid `SpreadTotal` (2 columns) — their
// filling from the case results with the pricing of every pattern on the first opening after
// a search, the one ticked row with its highlight, the sort by the project's keys, the text
// table of the sorted list (`KekkaGridText`), the clipboard text and the busy state.
//
// Columns of the list grid (the sort keys and the outputs name them by number):
//   1 check box, 2 rows m, 3 spacing a, 4 inclination α, 5 Td, 6 anchor kind, 7 tendon
//   specification or status text, 8 lsa, 9 la, 10 La, 11 lf, 12 bond length, 13 L, 14 anchor
//   length per 10 m, 15 anchor cost, 16 reaction-body quantity, 17 reaction-body cost, 18 total
//   cost (thousand yen), 19 result index, 20 to 23 the pattern's four sizes, 24 row before
//   sorting, 25 product name, 26 maintenance cost, 27 anchor days as stored, 28 anchor days,
//   29 reaction-body days, 30 total days, 31 reaction-body specification.
// A grid row names its result only through column 19; every read of it goes through
// ReadResultIndex, which refuses an index that names no result.
#include "results/kekkaxlsx.h"
#include "results/resultgrid.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class Design;
struct KekkaSortKeySet;

namespace results {

namespace col {
inline constexpr int Check = 1, Rows = 2, Spacing = 3, Inclination = 4, Td = 5, AnchorKind = 6, Tendon = 7;
inline constexpr int Lsa = 8, LaCalc = 9, LaDecided = 10, FreeLength = 11, BondLength = 12, TotalLength = 13;
inline constexpr int LengthPer10m = 14, AnchorCost = 15, BodyQuantity = 16, BodyCost = 17, TotalCost = 18;
inline constexpr int ResultIndex = 19, Size1 = 20, Size2 = 21, Size3 = 22, Size4 = 23, RowBefore = 24;
inline constexpr int ProductText = 25, MaintCost = 26, AnchorDaysStored = 27, AnchorDays = 28, BodyDays = 29;
inline constexpr int TotalDays = 30, BodySpec = 31;
inline constexpr int kListColumns = 31, kMirrorColumns = 13, kTotalColumns = 2;
} // namespace col

// The construction days without any value, as the cost rows store them (a Single).
inline constexpr float kNoDays = -9E10f;

// "選択エラー" and its message, for a missing or refused choice of a row.
QString SelectionErrorTitle();
QString NoCheckMessage(); // "選択対象がチェックされていません。１つ選択してください。"
QString CopiedMessage();  // "クリップボードにコピーしました。"
// The maker's pages that the result list and the comparison window name are not part of this
// program: their buttons say so, as the help menu's web entries do.
// An output of the whole list asked for while it holds no pattern (after a hand-over, or with a
// project opened again): it says so and writes nothing.
QString NoResultsToOutputMessage(); // "出力する計算結果がありません。…"
// A button that works on one ticked row pressed while the list holds no pattern: it says the
// list is empty, in the form of the output's message, instead of asking for a tick.
QString NoResultsToChooseMessage(); // "選択できる計算結果がありません。…"
QString NoMaintenancePageMessage(); // "維持管理についてのページは、このプログラムに含まれていません。"
QString NoComparisonPageMessage();  // "アンカー工法の比較についてのWebページは、…"

// The result index a grid cell of column 19 holds: a whole number from 0 to count − 1, else -1
// (empty, negative, not a number, or beyond the results).
int ReadResultIndex(const QString& text, int count);

// The labels above the grids (filled at load).
struct KekkaLabels {
    QString Pr;          // LblPr
    QString FrameName;   // LblFrameName
    bool TdLimitVisible = false;
    QString TdLimit;     // LblTdLimit
    bool AncJyoukenVisible = false;  // CmdAncJyouken 0 to 2
    bool MaintButtonEnabled = false; // CmdGaisan(2)
    bool DaysOptionVisible = false;  // OptIchiranType(1) shown and enabled
    bool GenbaCommentVisible = false;
    bool NijiListVisible = false;
};

class KekkaForm {
public:
    ResultGrid SpreadBaseList{col::kListColumns};
    ResultGrid SpreadKekka{col::kMirrorColumns};
    ResultGrid SpreadTotal{col::kTotalColumns};
    KekkaLabels Labels;

    // Grid row (from 1) of the ticked row, 0 none; kept between openings.
    int16_t CheckedRow = 0;
    // The column of SpreadKekka made active with the ticked row (13, 12 or 11).
    int32_t KekkaLastCol = 11;
    // -1 while an output runs: the window refuses to close and its controls are disabled.
    int16_t BusyFlag = 0;
    bool ControlsEnabled = true;
    bool HourglassPointer = false;

    // The text table of the list grid in its shown order: [column 0..31][row 0..count], row
    // index i − 1 for grid row i (FillGridText).
    std::vector<std::vector<QString>> KekkaGridText;

    // The section form shows result `index` (coordinate_INPUT.Index_Set): on the load only shown,
    // on the close chosen (the adopted result).
    std::function<void(int16_t index, bool chosen)> showResult;
    // The result-exchange file: written for result number `number` (from 1), or deleted.
    std::function<void(int16_t number)> writeExchange;
    std::function<void()> deleteExchange;
    // The busy state changed (SetReadyState), so that the window shows it at once.
    std::function<void()> readyChanged;

    // ShowForm and the load: isCalc true right after a completed search. Prices every
    // pattern first when byte 1 of GaisanFlags is 1, fills, sorts, ticks and paints. The row
    // ticked is the pattern a hand-over adopted whenever the results hold it (AdoptedResultOf),
    // else row 1 after a search, else the row ticked when the list last closed.
    void Load(Design& d, bool isCalc);

    // Each load step on its own.
    void SetLabels(const Design& d);
    void SetGridHeaders(const Design& d);
    static void RecalcCosts(Design& d);
    void FillRow(Design& d, int j);

    // Sorting and the mirror grids.
    void ApplySort(const KekkaSortKeySet& keys);
    void CopyMirrorCell(int sourceCol, int mirrorCol, int row);
    void FillGridText();
    // False, after saying so, when the list holds no pattern to output.
    bool HasRowsToOutput() const;
    // False, after saying so, when the list holds no pattern to choose.
    bool HasRowsToChoose() const;

    // Selection.
    int FindCheckedRow() const;
    // The displayed row (from 1) that shows result `index`; 0 for none.
    int RowOfResult(int index) const;
    // The row the list ticks for `row` (from 1): `row`, unless it shows a pattern the search
    // stopped for the ground its anchors drill (StoppedForUnseenGround) while the list shows a
    // designed one (DesignedResult), when the first such row in the shown order.
    int RowOffStopped(const Design& d, int row) const;
    void MarkCheckedRow(int row);
    void ClearHighlight();
    void MoveHighlight(int32_t oldRow, int32_t newRow);
    // The grid's notifications and the user's click on a check box (the control switches the
    // box, then notifies its button, then the click).
    void OnClick(int col, int row);
    void OnButtonClicked(int col, int row, int buttonDown);
    void ClickCheckBox(int row);
    // Scrolling of any one grid moves the other two with it.
    void OnTopLeftChange(int newTop);
    // Writes (flag other than -1) or deletes (-1) the exchange file for the row; false when
    // the row's index is refused (nothing written; the caller shows the selection error).
    bool SyncTrelInputXml(int row, int16_t flag);
    // The result index of the ticked row, -1 when no row is ticked or its index is refused.
    int CheckedResultIndex(const Design& d) const;

    // The busy state of long outputs.
    void SetReadyState(int16_t ready);
    bool CanClose() const { return BusyFlag == 0; }
    // The close button: hands the ticked row's result to the section form, clears the
    // collected per-tendon records. False (nothing done) while busy.
    bool Close(Design& d);

    // The sort button after the sort dialog returned `dialogResult` (-1 OK).
    void SortAfterDialog(const KekkaSortKeySet& keys, int16_t dialogResult);

    // The clipboard text of the visible table (empty when the list has no rows).
    QString ClipboardText() const;
    // The list workbook's table: the text table refreshed from the list grid in its shown
    // order, the ticked row and the cost settings and reaction-body type that shape the sheet.
    kekkaxlsx::ResultListTable ListTable(const Design& d);

private:
    int count_ = 0;
};

} // namespace results
