#pragma once
// The outputs of the quantity results window: the print preview and the direct print of the
// quantity sheets (report type 5) and of the quantity list (report type 6), the two workbooks
// ("数量計算書" with the sheets "総括表", "計算書", "集計表(参考)"; "数量計算一覧表" with the sheet
// "一覧表") and the clipboard copy of the grid shown.
//
// The preview, the printer, the save dialog, the wait window and the clipboard lie above this
// layer and come in as OutputHooks; a hook left empty does nothing (an empty save dialog is a
// cancel).
#include "platform/outputs.h"
#include "quantity/suuryoulist.h"

#include <QString>

#include "model/commands.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace quantity {

// Marks the sheet tables to be output: all of them when IkkatuOutput is -1, otherwise only
// the table or tables of the tab shown (the summary, every calculation sheet, the aggregate;
// none on the list tab).
void SetPrintTargets(SuuryouList& list);

// ---- the clipboard text ----

// The text of the grid shown: cells separated by a tab, every line ended by a carriage return.
// On the list tab three heading lines from the tables, otherwise the five column headings.
QString ClipboardText(const SuuryouList& list);

// ---- the workbooks ----

// How the export writes a quantity: a number cell with the text's decimals, or a centred text.
struct PrintoutValue {
    bool isNumber = false;
    double value = 0;
    int decimals = 0;
    bool thousands = false; // the text groups its digits with commas
    QString text;
};
PrintoutValue SetPrintoutValue(const QString& text);

// One block of a sheet as it is laid out: the sheet rows it covers (1-based) and the table
// rows it shows.
struct SheetBlock {
    int firstRow = 0;      // the title row
    int firstTableRow = 0; // 1-based row of the table in the block's first data row
    int tableRows = 0;     // data rows used (at most 31 for the sheets, 30 for the list)
    int page = 0;          // the list's page (from 1); 0 for the sheets
};
// The blocks of one table of `rows` rows on a sheet whose row count is `before`.
std::vector<SheetBlock> SheetBlocks(int rows, int before);
// The blocks of the list of `types` anchor types and `rows` rows, page by page.
std::vector<SheetBlock> IchiranBlocks(int types, int rows);
// The anchor types of list page p (from 1) of `types`: the first and how many.
struct ListPage {
    int firstType = 1;
    int count = 0;
    bool last = false;
};
std::vector<ListPage> IchiranPages(int types);

// Writes the workbook of the quantity sheets (the print flags as set) to `path`, complete or
// not at all (an older file there stays); false with the reason in `error`.
bool WriteSuuryouWorkbook(const SuuryouReportTables& report, const QString& path, QString* error);
// Writes the workbook of the quantity list headed by `headerType`.
bool WriteIchiranWorkbook(const SuuryouReportTables& report, int16_t headerType, const QString& path,
                          QString* error);

// ---- the buttons ----

struct OutputHooks {
    // frmPreview.ShowForm(tate, report type, report number, heading kind), modal.
    std::function<void(commands::PageOrientation orientation, commands::ReportType reportType, int16_t reptNum,
                       int16_t headerType)>
        showPreview;
    // frmPreview.NotShowForm(report type, report number, heading kind), then the preview unloaded.
    std::function<void(commands::ReportType reportType, int16_t reptNum, int16_t headerType)> printNow;
    // The results window enabled (true) or disabled (false) around a print.
    std::function<void(bool enabled)> enableWindow;
    // The save dialog with its default file name: the chosen path, "" when cancelled.
    std::function<QString(const QString& defaultName)> saveDialog;
    // The feedback of the workbooks (null: one of their own, without a wait window): its wait
    // window shows while a workbook is written; it keeps the outcome and why it failed.
    outputs::Feedback* feedback = nullptr;
    // The plain text put on the clipboard.
    std::function<void(const QString& text)> setClipboard;
};

void CmdPreview(SuuryouList& list, const OutputHooks& hooks);
void CmdPrinter(SuuryouList& list, const OutputHooks& hooks);
void CmdPreviewIchiran(SuuryouList& list, const OutputHooks& hooks);
void CmdPrinterIchiran(SuuryouList& list, const OutputHooks& hooks);

// The two workbooks: the save dialog, the workbook written through the one workbook save, then
// the notice that names it and offers to open it. A cancel is silent; every failure shows its
// message.
outputs::Outcome CmdExcel(SuuryouList& list, const OutputHooks& hooks);
outputs::Outcome CmdExcelIchiran(SuuryouList& list, const OutputHooks& hooks);

// The clipboard copy of the tab shown, with its message.
void CmdCopy(const SuuryouList& list, const OutputHooks& hooks);

} // namespace quantity
