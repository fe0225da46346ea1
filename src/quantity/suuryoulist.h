#pragma once
// The quantity results window ("数量計算結果", `frmSuuryouList`) without the window: the tab
// shown, the four grids as they are displayed (texts and the alignment of every quantity),
// the calculation sheet of one anchor type with "<<" and ">>", the list with one column per
// anchor type plus total and remarks, the two choices the window hands back (output all sheets
// together, the list's heading kind) and which output buttons are enabled.
//
// The report's tables belong to the builder; the window only reads them (their print flags
// are written by the outputs, quantity/suuryououtput.h).
#include "model/design.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace quantity {

// The tabs of the window.
enum ListTab : int { kTabSoukatu = 0, kTabKeisan = 1, kTabSyuukei = 2, kTabIchiran = 3 };

enum class CellAlign { Left, Centre, Right };

// One grid as it is shown: headings (row 0) and cells, columns and rows counted from 1.
struct ShownGrid {
    int cols = 0;
    int rows = 0;
    QStringList headings;            // headings[c - 1]: the heading of column c
    std::vector<QString> cells;      // row-major, rows × cols
    std::vector<CellAlign> aligns;   // row-major, rows × cols

    void resize(int columns, int rowCount);
    // Row 0 gives the heading; outside the grid "".
    QString text(int col, int row) const;
    CellAlign align(int col, int row) const;
    void set(int col, int row, const QString& text, CellAlign align);
};

// True when a quantity text reads as a number (digits with an optional sign, a decimal point
// and thousands separators); "－" and "" do not.
bool ReadsAsNumber(const QString& text);

// The report the window shows: the builder's four tables (any may be missing: read as empty).
using SuuryouReportTables = Design::SuuryouReportTables;

class SuuryouList {
public:
    // The window holds the tables it shows and marks for printing.
    explicit SuuryouList(SuuryouReportTables report);

    // ---- window state ----
    int16_t IkkatuOutput = 0; // -1 all the sheets together, 0 the tab shown only
    int16_t HeaderType = 0;   // 0 by anchor length, 1 by total (tendon) length
    int16_t AncTypeNo = 1;
    int16_t AncTypeCount = 0;
    int tab = kTabSoukatu;

    // ---- controls ----
    std::array<ShownGrid, 4> grid; // SprdList(0) to SprdList(3)
    QString LblAncName;
    QString imTAncNo;
    bool prevEnabled = false;  // CmdNext(0) "<<"
    bool nextEnabled = false;  // CmdNext(1) ">>"
    bool sheetOutputsEnabled = true;  // ChkIkkatu, CmdExcel, CmdPreview, CmdPrinter
    bool listOutputsEnabled = false;  // CmdExcelIchiran, CmdPreviewIchiran, CmdPrinterIchiran

    const SuuryouReportTables& report() const { return report_; }
    SuuryouReportTables& report() { return report_; }
    // The calculation sheets and the list tables (0 when the list is missing).
    int keisanCount() const;
    int ichiranCount() const;

    // ShowForm's opening: the two values handed in, then Form_Load.
    void ShowForm(int16_t printAll, int16_t headerType);
    void FormLoad();
    // SSTab_Click.
    void SelectTab(int index);
    // ChkIkkatu_Click.
    void ChkIkkatuClick(bool checked);
    // CmdNext_Click: 0 "<<", 1 ">>".
    void CmdNext(int index);
    // OptHeaderType_Click.
    void OptHeaderTypeClick(int index);

    void ShowSoukatuHyou();
    void ShowKeisanHyou();
    void ShowSyuukeiHyou();
    void ShowIchiranHyou();
    void SetOutputButtons(int tabShown);

    // The heading of the list's type column i (from 1): "No." i, its length by the heading
    // kind and its count, on three lines.
    QString ichiranHeading(int i) const;

private:
    SuuryouReportTables report_;
};

// The five headings of the summary, calculation-sheet and aggregate grids.
QStringList SheetGridHeadings();

} // namespace quantity
