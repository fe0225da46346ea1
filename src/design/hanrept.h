#pragma once
// What the reaction-body detail window (`frmHanRept`, "反力体設置範囲別詳細") works out without a
// window: the range list of one pattern of the automatic design as its grid shows it, the
// amounts of each range, the checked range, the texts of the range report (`HanReportStr`),
// the reaction-body records filled from a range for the engine's report and for the hand-over
// to the detailed reaction-body design, and the slope gradient of a range.
//
// A pattern p is numbered from 1 as the approximate cost numbers it: its result record is
// entry p − 1 of `KekkaList`, its group rows entry p − 1 of `GroupRowTable`, its per-tendon
// record entry p of `AncRecords`.
#include "design/hanreportstr.h"
#include "platform/outputs.h"
#include "model/caseresults.h"
#include "records/hangrouprecord.h"
#include "records/haninputset.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class Design;
class HanDesignRecord;
class HanAuxRecord;

namespace hanrept {

// ---- the grid ----

inline constexpr int kRangeRows = 10; // range rows 1 to 10
inline constexpr int kTotalRow = 11;
inline constexpr int kColumns = 17;
inline constexpr int kHeaderRows = 2;
inline constexpr int kCheckCol = 1;
inline constexpr int kRangeCol = 2;
inline constexpr int kSpanCol = 3;
inline constexpr int kSlopeCol = 12;
inline constexpr int kAttachCol = 13;
inline constexpr int kAncCostCol = 14;
inline constexpr int kHanCostCol = 15;
inline constexpr int kMaintCostCol = 16;
inline constexpr int kTotalCostCol = 17;

// The cells of the four amounts of a group record (its 32-bit values at +48).
inline constexpr int kAncCost = 0;
inline constexpr int kHanCost = 1;
inline constexpr int kMaintCost = 2;
inline constexpr int kTotalCost = 3;

// The layout of the list by the reaction-body engine's kind (`HanType`): 1 frames and the
// continuous plate (kinds 1, 2, 5), 2 blocks (3, 4), 4 RC pressure plates (6), 3 every other
// kind (bought products).
int16_t LayoutCode(int16_t hanType);

enum class CellKind {
    CheckBox,
    WholeNumber, // a number cell without decimals
    Decimal,     // a number cell with the column's decimals
    Text,
    Money,       // a number cell with thousands separators and no decimals
};

enum class HAlign { Left, Right, Center };

// One column of the grid as SetColumn / HideColumn leave it.
struct ColumnSpec {
    CellKind kind = CellKind::Text;
    double width = 0; // in the grid's character units
    QString mask;     // display pattern of a number cell
    HAlign hAlign = HAlign::Center;
    bool hidden = false;
};

// A cell of the two header rows, joined with `colSpan` − 1 cells to its right and `rowSpan`
// − 1 below; "\n" breaks a caption into lines.
struct HeaderCell {
    int col = 0;
    int row = 0;
    int colSpan = 1;
    int rowSpan = 1;
    QString text;
};

// The grid of the window: 17 columns, range rows 1 to 10 and the total row 11, cell texts as
// shown (an amount with its thousands separators).
class DetailGrid {
public:
    DetailGrid();

    // The columns and headers of a layout, with or without the maintenance cost column.
    void SetLayout(int16_t layout, bool maintenance);
    int16_t layout() const { return layout_; }

    const ColumnSpec& column(int col) const;
    const std::vector<HeaderCell>& headers() const { return headers_; }
    // The header text of a column in header row 1 or 2 (the cell that covers it).
    QString headerText(int col, int row) const;

    // Cell texts (columns 1 to 17, rows 1 to 11); the check boxes hold "1" when ticked.
    QString text(int col, int row) const;
    // Writes a text as the cell takes it: a number cell shows a number text through its
    // pattern and nothing for any other text; a text cell shows the text.
    void setText(int col, int row, const QString& text);
    // A text written as it stands (the total row's caption in the check-box column).
    void setRawText(int col, int row, const QString& text);
    void clearText();

    static bool valid(int col, int row) { return col >= 1 && col <= kColumns && row >= 1 && row <= kTotalRow; }

private:
    void setColumn(int col, CellKind kind, double width, const QString& mask, HAlign align, const QString& caption1,
                   const QString& caption2 = {});
    void hideColumn(int col) { columns_[static_cast<size_t>(col - 1)].hidden = true; }
    void setHeaderFrame(int16_t layout, bool maintenance);
    void setHeaderProduct(bool maintenance);
    void setHeaderRcPlate(bool maintenance);
    void setCommonColumns(double spanWidth, double moneyWidth, bool maintenance);
    void setCaption(int col, const QString& caption);

    int16_t layout_ = 0;
    std::array<ColumnSpec, kColumns> columns_{};
    std::vector<HeaderCell> headers_;
    std::array<QString, kColumns * kTotalRow> cells_;
};

// ---- the amounts (32-bit yen; -9999999 cannot be computed) ----

inline constexpr int32_t kNoAmount = -9999999;

// The sum of elements first to last: -9999999 when first is below the list's lower bound (0),
// last above its upper bound, an element is -9999999 or the sum does not fit 32 bits; 0 when
// first > last.
int32_t SumAmounts(const std::vector<int32_t>& amounts, int first, int last);
// a + b; -9999999 when either is -9999999 or the sum does not fit 32 bits.
int32_t AddAmount(int32_t a, int32_t b);
// "" for -9999999, else the plain digits.
QString AmountText(int32_t a);

// ---- what the results window prepares ----

// The pattern's values that the results window prepares before it opens the window.
struct DetailSource {
    // The reaction-body groups of the pattern by range: entry r − 1 belongs to range r.
    // The results window sets each group's reaction-body and maintenance cost (+52, +56) and
    // its per-row anchor costs (`Members`, rows 0 to m − 1); the window writes the anchor
    // cost and the total (+48, +60).
    Pavek16::HanGroupSet HanGroups;
    // `HaichiFaceWork` of the pattern laid out once more: the slope-face angle and the anchor
    // attachment angle of each range, degrees.
    caseslots::RangeArray<double> FaceAngles{};
    caseslots::RangeArray<double> AttachAngles{};
    // `HanGroupCount`: the pattern's maintenance total in yen (0 without maintenance costs).
    int32_t HanGroupCount = 0;
};

// ---- the outside of the design layer ----

// What the window calls of the layers above it; the program implements it. The windows it
// opens belong to the window on top, which is this window while it is open.
class HanReptHost {
public:
    virtual ~HanReptHost() = default;
    // The report texts of the range list, which the window fills before each of its outputs
    // and the range report reads.
    virtual HanReptReportText& ReportTexts() = 0;
    // `frmPreview.ShowForm` (landscape, report type 1, the layout code, heading 0): the modal
    // preview of the range list from the report texts.
    virtual void ShowPreview(int16_t layout) = 0;
    // `frmPreview.NotShowForm` (report type 1, the layout code, heading 0): printed at once,
    // then the preview unloaded.
    virtual void PrintNow(int16_t layout) = 0;
    // `basWordOut.WordSettiHani` with the layout code: the output's outcome (Done only when
    // the document was written).
    virtual outputs::Outcome WordSettiHani(int16_t layout) = 0;
    // The wait window of the Word output; its キャンセル stops the output at its next step.
    virtual void ShowWait() = 0;
    virtual void CloseWait() = 0;
    // `basWindow.ForceForegroundWindow` of the window on top (this window).
    virtual void ForceForegroundWindow() = 0;
    // The same for Word's main window.
    virtual void ForceForegroundWord() = 0;
    // The hand-over to the detailed reaction-body design, asked for by the detail window as it
    // closes itself: once the modal loops it ran in (its own and the results window's) have
    // returned, unload the results window (`frmKekka`) and the section window
    // (`coordinate_INPUT`), then `frmMainMenu.cmdCommon_Click(1)`. Never done inside the call.
    virtual void HandOver() = 0;
};

// ---- the window's logic ----

// The confirmation of the hand-over, with its closing carriage return.
QString HandOverQuestion();
inline constexpr const char* kChoiceErrorTitle = "選択エラー";
// The two choice messages.
QString OutOfRangeMessage();
QString NothingCheckedMessage();

// The boxes of Frame1 as shown.
struct BoxTexts {
    QString SuiheiKankaku; // imNumber1 "0.00"
    QString TateKankaku;   // imNumber2 "#0.00"
    QString AncTd;         // imNumber3 "###0.0"
    QString Keikaku;       // imNumber4 "#0.0"
    QString Limit;         // imNToritukekaku "###0.0"
};

class Detail {
public:
    Detail(Design& d, DetailSource& source);

    // The program's adoption flags (the section screen's `SaiyouFlag`); the hand-over sets the
    // second to -1. Null: not kept.
    std::array<int16_t, 2>* SaiyouFlag = nullptr;

    // Form_Load on pattern p: the grid, the layout, the amounts, the boxes, row 1 checked.
    void Load(int16_t pattern);

    int16_t pattern() const { return pattern_; }
    int16_t layout() const { return grid_.layout(); }
    const DetailGrid& grid() const { return grid_; }
    QString caption() const { return caption_; }
    bool maintenance() const { return maintenance_; }
    // The boxes' values (the pattern's result record) and their texts.
    std::array<double, 4> boxValues() const { return boxes_; }
    BoxTexts boxTexts() const;
    // The note "※反力体は45°傾ける" and the attachment-angle limit are shown.
    bool show45() const { return show45_; }
    bool showLimit() const;
    double limit() const;

    // The cell-button event of a check box of column 1: the box of `row` now holds `ticked`.
    // The box of the recorded checked row is cleared and the clicked row becomes the checked
    // row, so that at most one box is ticked.
    void CheckClicked(int row, bool ticked);
    int16_t checkedRow() const { return checkedRow_; }
    // The first ticked row of 1 to 10 becomes the checked row (-1); none ticked: 0.
    int16_t FindCheckedRow();

    // -1 while the Word output runs.
    int16_t busy() const { return busy_; }
    // 0 busy, any other flag idle.
    void SetBusy(int16_t flag) { busy_ = flag == 0 ? int16_t(-1) : int16_t(0); }

    // Copies the window into the report texts: the boxes, the flags, all ten range rows as
    // the grid shows them (a range without anchors keeps its place with an empty span) and
    // the total row.
    void FillReportStrings(HanReptReportText& out) const;

    // The choice checks: the range index (0 to 9) of the checked row, or -1 after the message.
    int16_t CheckChoice();
    // "反力体報告書出力": the engine's report of the checked range, made from the design's
    // reaction-body records filled with the range's body and put back as they were afterwards
    // (the body, its second record and its anchor). False when the checks or the records
    // stopped it.
    bool CmdHanReportOut();
    // "反力体設定へ（詳細計算)" up to the closing of the windows: the question, the records, the
    // section objects, the gradient and the adoption flag. True when the window is to close and
    // hand over.
    bool Command4();

private:
    void fillRow(int row, int16_t rows);
    void fillDimensions(int row, const Pavek16::HanGroupRecord& g);

    Design& d_;
    DetailSource& source_;
    DetailGrid grid_;
    int16_t pattern_ = 0;
    int16_t checkedRow_ = 0;
    int16_t busy_ = 0;
    bool maintenance_ = false;
    bool show45_ = false;
    bool hasBoxes_ = false;
    QString caption_;
    std::array<double, 4> boxes_{};
};

// The group rows of range r (1 to 11) of pattern p: above 0 its anchor rows, -1 a range
// without anchors, anything else nothing to show; 0 when p or r names no entry.
int16_t GroupRows(const Design& d, int16_t pattern, int r);

// Fills the reaction-body records from range `k` (0 to 9) of pattern p: mode 1 for the
// engine's report, 0 for the hand-over. Nothing is written, and false returned, when p names
// no result or no per-tendon record, or the range has no anchor rows.
bool FillHanRecords(Design& d, const DetailSource& source, int16_t pattern, HanDesignRecord& han, HanAuxRecord& aux,
                    int16_t k, Pavek16::HanInputSet& set, int16_t mode);

// The slope gradient n of "1 : n" of slope range k (0 to 9) from the committed range's top and
// bottom point on the ground line, formatted "0.00"; "－" for a range whose ends are not both
// set to ground points, or that is horizontal (no gradient).
QString SlopeGradientText(const Design& d, int16_t k);
// The text SlopeGradientText gives a range without a gradient (unset, level or out of range).
QString NoGradientText();
// The gradient of range k into the reaction-body report values (`HanReportData`).
void SetSlopeGradient(Design& d, int16_t k);

} // namespace hanrept
