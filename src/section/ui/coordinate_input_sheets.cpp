// The section screen's coordinate sheets and strata table: filling, cell entries, pastes,
// insertion and deletion, line copy, clearing, and the strata events.
#include "section/ui/coordinate_input.h"

#include "data/ui/dkcolordialog.h"
#include "model/design.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "platform/widgets/spreadgrid.h"
#include "platform/widgets/vbcolor.h"
#include "platform/widgets/vbkeys.h"
#include "section/linecopy.h"
#include "section/pointstore.h"
#include "section/zahyoucodes.h"
#include "section/ui/sectiondialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

namespace sectionui {

namespace SectionLine = section::SectionLine;

namespace {

// A canvas that draws nothing, for a recognition before the view is connected.
class NoCanvas : public section::StrataCanvas {
public:
    void Clear() override {}
    void ResetPens() override {}
    void FillPolygon(int32_t, const QString&) override {}
    void LayerLabel(const QString&, double, double) override {}
    void LayerLabels(const std::vector<LayerName>&) override {}
    void DrawSlipAndAnchorage() override {}
    void DrawGridAxes() override {}
    void DrawRanges() override {}
};

// One shared instance is enough, because the canvas holds no state. It is a static so that the
// reference handed out outlives the call.
NoCanvas& noCanvas()
{
    static NoCanvas canvas;
    return canvas;
}

// Blank text gives no value rather than 0, so callers can tell a cell not yet typed from one where
// 0 was typed.
std::optional<double> cellNumber(const SpreadGrid& g, int col, int row)
{
    const QString t = g.text(col, row);
    if (t.trimmed().isEmpty())
        return std::nullopt;
    return section::CellValue(vb::Val(t));
}

} // namespace

// The handlers capture the sheet number by value, since the grid's signals carry only cells. The
// grid must already be in vaSpread3 when this is called.
void coordinate_INPUT::connectSheet(int sheet)
{
    SpreadGrid* g = vaSpread3[static_cast<size_t>(sheet)];
    connect(g, &SpreadGrid::changed, this, [this, sheet](int c, int r) { sheetChanged(sheet, c, r); });
    connect(g, &SpreadGrid::leaveCell, this,
            [this, sheet](int c, int r, int nc, int nr) { sheetLeaveCell(sheet, c, r, nc, nr); });
    connect(g, &SpreadGrid::clicked, this, [this, sheet](int c, int r) { sheetClicked(sheet, c, r); });
    connect(g, &SpreadGrid::rightClicked, this, [this](int, int) {
        // The menu runs until it closes, and what it starts may change Check2. The state is read
        // before and put back after.
        const bool mouse = Check2->isChecked();
        CoordSpreadPopup->exec(QCursor::pos());
        Check2->setChecked(mouse);
    });
    connect(g, &SpreadGrid::keyDown, this, [this, g](int key, int shift) {
        // Bit 2 of shift is Ctrl, tested alone, so Ctrl+Shift (3) passes as well. Delete needs
        // shift to be 0. Deleting and pasting act on the current sheet, copying on the grid that
        // sent the key.
        const bool ctrl = (shift & 2) != 0;
        if (key == vbkeys::vbKeyDelete && shift == 0)
            deleteClicked(false);
        else if (ctrl && key == 'V')
            pasteIntoSheet();
        else if (ctrl && key == 'C')
            g->copySelection();
    });
}

// ---- lines and sheets ---------------------------------------------------------------------------

int16_t coordinate_INPUT::GetZahyouLine() const
{
    // Any other tab counts as the ground line, including the strata table on tab 4, so callers get
    // a valid line on every tab. An empty combo box has index -1, which max turns into the first
    // stratum.
    switch (SSTab1->currentIndex()) {
    case 1: return static_cast<int16_t>(SectionLine::FirstStratum + std::max(0, CmbTisouNo->currentIndex()));
    case 2: return SectionLine::Slip;
    case 3: return SectionLine::Anchorage;
    default: return SectionLine::Ground;
    }
}

// Lines up to 2 use the sheet of the same number; all strata share sheet 3.
int coordinate_INPUT::sheetOfLine(int16_t line) const { return line <= 2 ? line : 3; }

// For sheet 3 this gives the stratum selected in the combo box, which may differ from the one the
// sheet still shows. shownLine_ holds the latter.
int16_t coordinate_INPUT::lineOfSheet(int sheet) const
{
    if (sheet == 3)
        return static_cast<int16_t>(SectionLine::FirstStratum + std::max(0, CmbTisouNo->currentIndex()));
    return static_cast<int16_t>(sheet);
}

SpreadGrid* coordinate_INPUT::currentSheet() const
{
    return vaSpread3[static_cast<size_t>(sheetOfLine(GetZahyouLine()))];
}

// The typed texts must be saved before fillSheet clears the grid. Saving goes by shownLine_, so
// after a change of stratum the rows still go to the stratum that was left. The line now shown is
// settled inside fillSheet, which needs to know the rows taken for its note.
void coordinate_INPUT::SetZahyouSheet()
{
    keepTypedAhead(sheetOfLine(GetZahyouLine()));
    // The lines not shown follow their points too (a copy onto them, a slip circle).
    const int16_t shown = GetZahyouLine();
    // The line numbers are gathered first, because settling rewrites the rows held in typedAhead_
    // and may open a message box, neither of which belongs inside a loop over that map.
    std::vector<int16_t> others;
    for (const auto& [line, rows] : typedAhead_)
        if (line != shown && !rows.empty())
            others.push_back(line);
    for (const int16_t line : others)
        settleTypedAhead(line);
    fillSheet();
}

// Moves the waiting rows of a line clear of its points, then stores those that have become next in
// turn. Returns the row numbers stored, for the note; the list is empty when nothing was waiting
// or nothing could be taken.
std::vector<int> coordinate_INPUT::settleTypedAhead(int16_t line)
{
    const auto found = typedAhead_.find(line);
    if (found == typedAhead_.end() || found->second.empty())
        return {};
    auto& ahead = found->second;
    // A reference, not a copy: the storing loop below looks for row count + 1 again after each
    // store and has to see the new count.
    const int16_t& count = d_.ZahyouCount[static_cast<size_t>(line)];
    // Rows a point took since (an insertion, a copy, a point by the mouse) move down past the
    // line, in their order; rows below keep the rows they were typed in.
    std::map<int, std::array<QString, 2>> moved;
    std::vector<section::UntakenRow> off;
    // The first row that is free for a waiting row. With 5 points and waiting rows 4, 5 and 9, row
    // 4 moves to 6, row 5 to 7, and 9 stays. If all their cells are filled, 6 and 7 then go into
    // the line, while 9 waits for row 8.
    int free = count + 1;
    for (const auto& [row, texts] : ahead) {
        const int to = std::max(row, free);
        if (to > section::kMaxLinePoints) {
            // Reported under the row it was typed in, since it has no new one. The rows are
            // visited in ascending order and free stays as it is, so once one row falls past the
            // limit all later ones do too.
            off.push_back({line, row, !texts[0].trimmed().isEmpty(), !texts[1].trimmed().isEmpty()});
            continue;
        }
        moved[to] = texts;
        free = to + 1;
    }
    ahead = std::move(moved);
    // A row that is the line's next row now (the gap before it closed) goes into the line, with
    // the rows that follow it, as when the rows before it are typed.
    std::vector<int> taken;
    // The search starts afresh each time because erase ends the life of next and of the texts x
    // and y refer to. A half-typed or refused row stops the run and stays waiting, together with
    // the rows after it.
    for (auto next = ahead.find(count + 1); next != ahead.end(); next = ahead.find(count + 1)) {
        const QString& x = next->second[0];
        const QString& y = next->second[1];
        if (x.trimmed().isEmpty() || y.trimmed().isEmpty())
            break;
        if (section::StoreZahyouEntry(d_, line, next->first, section::CellValue(vb::Val(x)),
                                      section::CellValue(vb::Val(y)))
            != section::EntryResult::Stored)
            break;
        taken.push_back(next->first);
        ahead.erase(next);
    }
    // The message comes last, when the waiting rows are already in their final places.
    if (!off.empty())
        msg::MsgBox(section::UntakenRowsPastSheetMessage(d_, off), msg::vbInformation);
    return taken;
}

// Rewrites the whole current sheet from the store and typedAhead_. It does not save what stands in
// the grid, so a caller must run keepTypedAhead first or texts typed since are lost. Settling
// comes before the count is read, as it can add points.
void coordinate_INPUT::fillSheet()
{
    const int16_t line = GetZahyouLine();
    const int sheet = sheetOfLine(line);
    SpreadGrid* g = currentSheet();
    g->setAccessibleName(section::LineLabel(line));
    const std::vector<int> taken = settleTypedAhead(line);
    // While this is set, sheetChanged ignores the texts written here; otherwise each would be
    // stored again as if typed.
    filling_ = true;
    g->setRedraw(false);
    g->clearText(-1, -1);
    const int n = d_.ZahyouCount[static_cast<size_t>(line)];
    for (int p = 0; p < n; ++p) {
        // Points count from 0 and sheet rows from 1, so point 0 stands in row 1.
        const ZahyouPoint& pt = d_.ZahyouXY.at(line, p);
        g->setText(1, p + 1, vb::Format(pt.X, QStringLiteral("0.000")));
        g->setText(2, p + 1, vb::Format(pt.Y, QStringLiteral("0.000")));
        if (section::HasShapeCodes(line))
            g->setText(3, p + 1, basZahyou::GetKeijyouName(section::ShapeCode(d_, line, p)));
    }
    // What was typed past the line's points, where it was typed (the rows the line now holds
    // show its points; a row they took has moved below them).
    for (const auto& [row, texts] : typedAhead_[line]) {
        // The text goes back exactly as typed, without the three-decimal format that marks stored
        // points.
        g->setText(1, row, texts[0]);
        g->setText(2, row, texts[1]);
    }
    // keepTypedAhead relies on this pair: the line the texts belong to, and the last row that
    // shows a point rather than waiting text.
    shownLine_[static_cast<size_t>(sheet)] = line;
    shownCount_[static_cast<size_t>(sheet)] = n;
    g->setRedraw(true);
    filling_ = false;
    showLineNote(sheet, lineNote(line, taken));
}

// Joins up to three parts, one under the other: the rows just taken, what the line itself does
// wrong, and the first waiting row. An empty result hides the note.
QString coordinate_INPUT::lineNote(int16_t line, const std::vector<int>& taken) const
{
    QStringList parts;
    if (const QString t = section::RowsTakenNote(line, taken); !t.isEmpty())
        parts << t;
    if (const QString t = section::LineEntryNote(d_, line, 0); !t.isEmpty())
        parts << t;
    // The first row still waiting for the rows before it.
    if (const auto found = typedAhead_.find(line); found != typedAhead_.end())
        for (const auto& [row, texts] : found->second)
            if (!texts[0].trimmed().isEmpty() && !texts[1].trimmed().isEmpty()) {
                // Rows with only one cell filled are passed over, as they lack a value of their
                // own and not just the rows before them.
                parts << section::WaitingRowNote(d_, line, row);
                break;
            }
    return parts.join(QLatin1Char('\n'));
}

// Rebuilds the waiting rows of the line the sheet shows from its texts, so a row the user has
// emptied drops out. shownLine_ decides the line, because the combo box may already stand on
// another stratum. A value of -1 means the sheet's texts belong to no line, and nothing is
// touched.
void coordinate_INPUT::keepTypedAhead(int sheet)
{
    const int16_t line = shownLine_[static_cast<size_t>(sheet)];
    if (line < 0)
        return;
    const SpreadGrid* g = vaSpread3[static_cast<size_t>(sheet)];
    auto& ahead = typedAhead_[line];
    ahead.clear();
    // Past the points the sheet shows (a deletion since leaves the rows of the points it took
    // showing until the sheet is filled: they were never typed ahead).
    for (int r = shownCount_[static_cast<size_t>(sheet)] + 1; r <= g->maxRows(); ++r) {
        const QString x = g->text(1, r);
        const QString y = g->text(2, r);
        // Half-typed rows are kept too, so a single X or Y survives a change of tab.
        if (!x.isEmpty() || !y.isEmpty())
            ahead[r] = {x, y};
    }
}

// Both go together: if shownLine_ stayed, the next keepTypedAhead would read the same texts back
// from the grid.
void coordinate_INPUT::forgetTypedAhead()
{
    typedAhead_.clear();
    shownLine_.fill(-1);
}

// Lists the waiting rows of every line, including strata not on display, whose rows exist only in
// typedAhead_. Rows holding nothing but spaces are left out.
std::vector<section::UntakenRow> coordinate_INPUT::UntakenRows()
{
    // The sheets shown hold what was typed into them since.
    for (std::size_t sheet = 0; sheet < vaSpread3.size(); ++sheet)
        if (vaSpread3.grids_[sheet])
            keepTypedAhead(static_cast<int>(sheet));
    std::vector<section::UntakenRow> out;
    for (const auto& [line, rows] : typedAhead_)
        for (const auto& [row, texts] : rows) {
            const bool x = !texts[0].trimmed().isEmpty();
            const bool y = !texts[1].trimmed().isEmpty();
            if (x || y)
                out.push_back({line, row, x, y});
        }
    return out;
}

// Returns true when the caller may go on. Agreeing does not discard the rows; DropUntakenRows does
// that. No is the default button, and it leads the user to the first row concerned.
bool coordinate_INPUT::GoOnWithoutUntakenRows(commands::TypedRowsRoad road)
{
    const std::vector<section::UntakenRow> rows = UntakenRows();
    if (rows.empty())
        return true;
    if (msg::MsgBox(section::UntakenRowsQuestion(d_, road, rows),
                    msg::vbYesNo + msg::vbExclamation + msg::vbDefaultButton2)
        != msg::vbYes) {
        showUntakenRow(rows.front());
        return false;
    }
    return true;
}

void coordinate_INPUT::DropUntakenRows()
{
    // Copied first, because forgetTypedAhead sets every entry to -1 and the loop below needs to
    // know which line each sheet shows.
    const std::array<int16_t, 4> shown = shownLine_;
    forgetTypedAhead();
    filling_ = true;
    for (std::size_t sheet = 0; sheet < vaSpread3.size(); ++sheet)
        if (SpreadGrid* g = vaSpread3.grids_[sheet]; g && shown[sheet] >= 0) {
            // The sheet keeps the points of the line it shows, nothing past them.
            const int16_t line = shown[sheet];
            const int n = d_.ZahyouCount[static_cast<size_t>(line)];
            // With 3 points, rows 4 to the last are cleared in all columns. On a full sheet n + 1
            // would lie past the last row, hence the test.
            if (n < g->maxRows())
                g->clearText(1, n + 1, g->maxCols(), g->maxRows());
            // Set again so that later typing in this sheet is still saved under its line.
            shownLine_[sheet] = line;
            shownCount_[sheet] = n;
            showLineNote(static_cast<int>(sheet), section::LineEntryNote(d_, line, 0));
        }
    filling_ = false;
}

// The rows are collected before they are dropped, since the message has to name them.
void coordinate_INPUT::TellDroppedUntakenRows(section::RowsDropped why)
{
    const std::vector<section::UntakenRow> rows = UntakenRows();
    if (rows.empty())
        return;
    DropUntakenRows();
    msg::MsgBox(section::UntakenRowsDroppedMessage(d_, rows, why), msg::vbInformation);
}

// Brings up the pane, stratum, tab and cell of a waiting row, in that order, since the sheet can
// only be filled once the line is selected.
void coordinate_INPUT::showUntakenRow(const section::UntakenRow& r)
{
    if (!sheetPane_->isVisibleTo(this) && hooks.ReplacePane)
        hooks.ReplacePane(1);
    const int sheet = sheetOfLine(r.line);
    // The reverse of the switch in GetZahyouLine: sheet 3, the strata, is tab 1, and sheets 1 and
    // 2 are tabs 2 and 3.
    const int tabs[4] = {0, 2, 3, 1}; // sheet → tab
    if (sheet == 3) {
        // Without the block, strataComboChanged could fill the sheet and move its cell before the
        // tab is settled. The sheet is filled once, just below.
        CmbTisouNo->blockSignals(true);
        CmbTisouNo->setCurrentIndex(r.line - SectionLine::FirstStratum);
        CmbTisouNo->blockSignals(false);
    }
    // A tab that is already current gives no change signal, so the sheet is then filled by a
    // direct call.
    if (SSTab1->currentIndex() != tabs[sheet])
        SSTab1->setCurrentIndex(tabs[sheet]);
    else
        SetZahyouSheet();
    SpreadGrid* g = vaSpread3[static_cast<size_t>(sheet)];
    g->setFocus();
    filling_ = true;
    // The cell goes to whatever is missing: column 2 if only X was typed, otherwise column 1.
    // filling_ keeps sheetLeaveCell from redrawing during the move.
    g->setActiveCell(r.hasX && !r.hasY ? 2 : 1, r.row);
    filling_ = false;
}

void coordinate_INPUT::ClearSheetTexts(int sheet)
{
    SpreadGrid* g = vaSpread3[static_cast<size_t>(sheet)];
    // What was typed past the line's points stays with the line: the rows written next move it
    // below them (SetZahyouSheet).
    keepTypedAhead(sheet);
    // Marks the sheet as showing no line. Otherwise the next keepTypedAhead would read the emptied
    // cells and wipe the rows just saved.
    shownLine_[static_cast<size_t>(sheet)] = -1;
    filling_ = true;
    g->clearText(-1, -1);
    filling_ = false;
}

// Writes to the grid alone; the store is not changed. Sheets with fewer than three columns ignore
// shapeName.
void coordinate_INPUT::FillSheetRow(int sheet, int row, double X, double Y, const QString& shapeName)
{
    SpreadGrid* g = vaSpread3[static_cast<size_t>(sheet)];
    filling_ = true;
    g->setText(1, row, vb::Format(X, QStringLiteral("0.000")));
    g->setText(2, row, vb::Format(Y, QStringLiteral("0.000")));
    if (g->maxCols() >= 3)
        g->setText(3, row, shapeName);
    filling_ = false;
}

// The active cell goes to the row below the last point, ready for the next entry: row 6 after 5
// points, row 1 on an empty line.
void coordinate_INPUT::MoveZahyouSheetEnd()
{
    currentSheet()->setActiveCell(1, d_.ZahyouCount[static_cast<size_t>(GetZahyouLine())] + 1);
}

void coordinate_INPUT::ShowPointMarker(int sheet, int col, int row)
{
    const int16_t line = GetZahyouLine();
    // Only rows that hold a stored point get a marker, and only from the X or Y column. A waiting
    // row has none.
    if (row < 1 || row > d_.ZahyouCount[static_cast<size_t>(line)] || (col != 1 && col != 2))
        return;
    const SpreadGrid* g = vaSpread3[static_cast<size_t>(sheet)];
    if (hooks.DrawPointMarker)
        hooks.DrawPointMarker(vb::Val(g->text(1, row)), vb::Val(g->text(2, row)));
}

// ---- cell entries and pastes ---------------------------------------------------------------------

section::EntryResult coordinate_INPUT::storeCells(int sheet, int row)
{
    SpreadGrid* g = vaSpread3[static_cast<size_t>(sheet)];
    const auto x = cellNumber(*g, 1, row);
    const auto y = cellNumber(*g, 2, row);
    // A row counts once both cells are filled. Typing X alone ends here, and the entry of Y then
    // stores the pair.
    if (!x || !y)
        return section::EntryResult::Ignored;
    const int16_t line = lineOfSheet(sheet);
    // Asked before the store, so that a row without a shape can be given the name of code 0
    // afterwards while a chosen shape stays.
    const bool shapeEmpty = section::HasShapeCodes(line) && g->text(3, row).isEmpty();
    const section::EntryResult r = section::StoreZahyouEntry(d_, line, row, *x, *y, shapeEmpty);
    if (r == section::EntryResult::Stored && shapeEmpty)
        g->setText(3, row, basZahyou::GetKeijyouName(0));
    return r;
}

void coordinate_INPUT::storeRow(int sheet, int row, bool report)
{
    const int16_t line = lineOfSheet(sheet);
    const section::EntryResult r = storeCells(sheet, row);
    if (r == section::EntryResult::Stored) {
        // Rows typed further down while this one was empty follow it into the line, in order.
        const SpreadGrid* g = vaSpread3[static_cast<size_t>(sheet)];
        // With 3 points and rows 5 and 6 already typed, filling row 4 makes the count 4, so 5 is
        // next and then 6. Editing row 2 of 3 ends the loop at once, as 3 is not count + 1.
        for (int next = row + 1; next <= g->maxRows() && next == d_.ZahyouCount[static_cast<size_t>(line)] + 1; ++next)
            if (storeCells(sheet, next) != section::EntryResult::Stored)
                break;
        // Rows just taken now count as points, so keepTypedAhead will not save them as waiting.
        // The value is not lowered here, since rows of deleted points may still be showing.
        shownCount_[static_cast<size_t>(sheet)] =
            std::max(shownCount_[static_cast<size_t>(sheet)], static_cast<int>(d_.ZahyouCount[static_cast<size_t>(line)]));
        if (hooks.DrawLineRed)
            hooks.DrawLineRed(line);
        if (report)
            showLineNote(sheet, section::LineEntryNote(d_, line, row));
    } else if (report && r == section::EntryResult::Gap) {
        // The row stays as typed, to be taken once the rows before it hold their points (told
        // after what the line itself does wrong).
        QString note = section::LineEntryNote(d_, line, 0);
        if (!note.isEmpty())
            note += QLatin1Char('\n');
        showLineNote(sheet, note + section::WaitingRowNote(d_, line, row));
    } else if (report && r == section::EntryResult::Full) {
        msg::MsgBox(section::FullLineMessage(), msg::vbInformation);
    }
}

void coordinate_INPUT::sheetChanged(int sheet, int col, int row)
{
    (void)col;
    if (filling_)
        return;
    // During a paste the rows are only noted; pasteIntoSheet stores them together once all cells
    // have their text.
    if (pasting_) {
        pastedRows_.insert(row);
        return;
    }
    SpreadGrid* g = vaSpread3[static_cast<size_t>(sheet)];
    g->setRedraw(false);
    storeRow(sheet, row, true);
    g->setRedraw(true);
}

// Lets the grid take the clipboard text, stores the touched rows in one go, then fills the sheet
// again from the store.
void coordinate_INPUT::pasteIntoSheet()
{
    SpreadGrid* g = currentSheet();
    const int sheet = sheetOfLine(GetZahyouLine());
    pastedRows_.clear();
    pasting_ = true;
    // The grid tells the cells that did not take their text, in one message.
    g->pasteFromClipboard();
    pasting_ = false;
    std::vector<section::PastedRow> rows;
    for (int r : pastedRows_)
        rows.push_back({r, cellNumber(*g, 1, r), cellNumber(*g, 2, r)});
    pastedRows_.clear();
    const int16_t line = lineOfSheet(sheet);
    const section::PasteResult result = section::PasteZahyouRows(d_, line, rows);
    // The sheet shows what the store holds: refused rows go (the message names them), new points
    // show their shape; what was typed further down before the paste stays.
    keepTypedAhead(sheet);
    // keepTypedAhead has just read the pasted rows as well. Left in, a row 3 pasted after 2 points
    // would be stored by the paste, then moved to row 4 by the settling and stored a second time.
    for (const section::PastedRow& r : rows)
        typedAhead_[line].erase(r.row);
    fillSheet();
    ALL_Redraw();
    // Rows count from 1, so 0 means that none was refused.
    if (result.firstRefusedRow != 0)
        msg::MsgBox(section::PasteRefusedMessage(result), msg::vbInformation);
    if (const QString note = section::LineEntryNote(d_, line, 0); !note.isEmpty() && result.stored > 0)
        msg::MsgBox(note, msg::vbInformation);
}

// A sheet number out of range or a sheet without a label is passed over. Empty text hides the
// label.
void coordinate_INPUT::showLineNote(int sheet, const QString& text)
{
    if (sheet < 0 || sheet >= static_cast<int>(lineNotes_.size()))
        return;
    QLabel* note = lineNotes_[static_cast<size_t>(sheet)];
    if (!note)
        return;
    note->setText(text);
    // Also under the pointer, whole, where the window at its smallest cuts the note short.
    note->setToolTip(text);
    note->setVisible(!text.isEmpty());
}

void coordinate_INPUT::sheetLeaveCell(int sheet, int col, int row, int newCol, int newRow)
{
    (void)col;
    (void)row;
    // A negative newRow gives no cell to mark, and while filling_ is set the move comes from the
    // program, not the user.
    if (newRow < 0 || filling_)
        return;
    ALL_Redraw();
    // The active cell goes where the engineer moves it, any row down: a row typed past the line's
    // next row waits in the sheet (storeRow) and never takes a gap into the line. (Sending the
    // cell back moved the keys typed next into the row left, over its value.)
    ShowPointMarker(sheet, newCol, newRow);
}

void coordinate_INPUT::sheetClicked(int sheet, int col, int row)
{
    if ((sheet == 1 || sheet == 2) && col == 3) {
        // For sheets 1 and 2 the sheet number is also the line number.
        const auto line = static_cast<int16_t>(sheet);
        if (row >= 1 && row <= d_.ZahyouCount[static_cast<size_t>(line)]) {
            if (!shapeDialog_)
                shapeDialog_ = std::make_unique<Enko_type>(this);
            int16_t code = section::ShapeCode(d_, line, row - 1);
            // -1 means the choice was accepted. The dialog starts from the point's code and
            // returns the new one in the same variable; after a cancel the store is untouched.
            if (shapeDialog_->ShowForm(code) == -1) {
                section::SetShapeCode(d_, line, row - 1, code);
                filling_ = true;
                vaSpread3[static_cast<size_t>(sheet)]->setText(3, row, basZahyou::GetKeijyouName(code));
                filling_ = false;
                ALL_Redraw();
                if (hooks.DrawLineRed)
                    hooks.DrawLineRed(line);
            }
        }
    }
    ShowPointMarker(sheet, col, row);
}

// ---- insert, delete, copy, clear ---------------------------------------------------------------

void coordinate_INPUT::afterEdit(int markRow, bool focus)
{
    // The sheet is filled before the cell moves, because the marker below takes its position from
    // the sheet's texts.
    SetZahyouSheet();
    ALL_Redraw();
    SpreadGrid* g = currentSheet();
    if (focus) {
        g->setFocus();
        // With filling_ set, sheetLeaveCell returns early, so the move does not redraw and mark a
        // second time.
        filling_ = true;
        g->setActiveCell(1, markRow);
        filling_ = false;
    }
    // Does nothing if markRow no longer holds a point, as after deleting the last row from the
    // popup menu.
    ShowPointMarker(sheetOfLine(GetZahyouLine()), 1, markRow);
}

// Works only on a row that holds a point; the row below the last is simply typed into. From the
// popup menu there is no question and the focus is left alone.
void coordinate_INPUT::insertClicked(bool popup)
{
    const int16_t line = GetZahyouLine();
    SpreadGrid* g = currentSheet();
    const int row = g->activeRow();
    const int n = d_.ZahyouCount[static_cast<size_t>(line)];
    if (n < 1 || row > n || row < 1)
        return;
    // Checked before the question, so that the user is not asked about an insertion that cannot be
    // made.
    if (n >= section::kMaxLinePoints) {
        msg::MsgBox(section::FullLineMessage(), msg::vbExclamation);
        return;
    }
    if (!popup
        && msg::MsgBox(QString::number(row) + QStringLiteral("行目に座標を挿入します。"),
                       msg::vbYesNo + msg::vbExclamation + msg::vbDefaultButton1)
               != msg::vbYes)
        return;
    section::InsertZahyouPoint(d_, line, row);
    afterEdit(row, !popup);
}

void coordinate_INPUT::deleteClicked(bool popup)
{
    const int16_t line = GetZahyouLine();
    SpreadGrid* g = currentSheet();
    const spread::Block b = g->selection();
    int first = g->activeRow();
    int m = 0;
    // A selection of rows 3 to 5 gives first = 3 and m = 2; the question then names 3～5 and m + 1
    // = 3 rows are passed on. With a single row selected, the active row is used.
    if (b.row2 > b.row) {
        first = b.row;
        m = b.row2 - b.row;
    }
    if (d_.ZahyouCount[static_cast<size_t>(line)] < 1 || first > d_.ZahyouCount[static_cast<size_t>(line)] || first < 1)
        return;
    if (!popup) {
        QString question = QString::number(first);
        if (m > 0)
            question += QStringLiteral("～") + QString::number(first + m);
        question += QStringLiteral("行目の座標を削除してもいいですか？");
        if (msg::MsgBox(question, msg::vbYesNo + msg::vbExclamation + msg::vbDefaultButton2) != msg::vbYes)
            return;
        g->setSelection(g->activeCol(), first, g->activeCol(), first);
    }
    section::DeleteZahyouRows(d_, line, first, m + 1);
    if (popup) {
        // From the popup menu the cell stays at the row deleted, while the other way moves it to
        // the row before. There is none before row 1, so the cell is then left where it is.
        afterEdit(first, true);
        return;
    }
    SetZahyouSheet();
    ALL_Redraw();
    if (first != 1)
        afterEdit(first - 1, true);
}

void coordinate_INPUT::deleteLastClicked()
{
    const int16_t line = GetZahyouLine();
    const int n = d_.ZahyouCount[static_cast<size_t>(line)];
    if (n < 1)
        return;
    section::DeleteZahyouPoint(d_, line, n);
    SetZahyouSheet();
    ALL_Redraw();
    // After the only point is deleted there is no row left to mark.
    if (n - 1 >= 1)
        afterEdit(n - 1, true);
}

void coordinate_INPUT::copyLineClicked()
{
    if (!copyDialog_)
        copyDialog_ = std::make_unique<frmZahyouCopy>(this);
    int16_t moto = 0;
    int16_t saki = 0;
    if (copyDialog_->ShowForm(moto, saki, static_cast<int16_t>(SSTab1->currentIndex()),
                              static_cast<int16_t>(CmbTisouNo->currentIndex()))
        != -1)
        return;
    // The target need not be the line on display. SetZahyouSheet also settles the waiting rows of
    // hidden lines, which the copied points may have reached.
    section::CopyZahyouLine(d_, moto, saki);
    SetZahyouSheet();
    ALL_Redraw();
}

void coordinate_INPUT::suberiToTeityakuClicked()
{
    if (msg::MsgBox(QStringLiteral("定着地盤をすべり面座標に変更してもいいですか？"),
                    msg::vbYesNo + msg::vbExclamation + msg::vbDefaultButton2)
        != msg::vbYes)
        return;
    section::CopySuberiToTeityaku(d_);
    SetZahyouSheet();
    ALL_Redraw();
}

void coordinate_INPUT::ClearZahyouData()
{
    section::ClearZahyouData(d_);
    // Must come before the tab change, which can run SetZahyouSheet: with shownLine_ still set,
    // the old texts would be read back as waiting rows.
    forgetTypedAhead();
    SSTab1->setCurrentIndex(0);
    filling_ = true;
    for (SpreadGrid* g : vaSpread3)
        g->clearText(-1, -1);
    filling_ = false;
}

// Asks nothing itself; allDeleteClicked puts the question first.
void coordinate_INPUT::ClearAllData()
{
    ClearKekkaList();
    section::ClearAllSectionData(d_);
    ClearZahyouData();
    ResetTisouTable();
    ALL_Redraw();
}

void coordinate_INPUT::allDeleteClicked()
{
    if (msg::MsgBox(QStringLiteral("[地表面]から[地質]までのすべてのデータを削除してもよろしいですか？"),
                    msg::vbYesNo + msg::vbExclamation + msg::vbDefaultButton2)
        != msg::vbYes)
        return;
    ClearAllData();
}

// ---- tabs ----------------------------------------------------------------------------------------

void coordinate_INPUT::tabChanged(int tab)
{
    if (FormLoading == -1)
        return;
    (void)tab;
    SetZahyouSheet();
    ALL_Redraw();
    RefreshShownStrata();
}

void coordinate_INPUT::RefreshShownStrata()
{
    // Does nothing unless the strata table's tab is in front, and can be called before the tabs
    // exist. Recognition comes first, as the table is then sized and filled by TisouRowCount,
    // which is handed to it.
    if (!SSTab1 || SSTab1->currentIndex() != 4)
        return;
    RecogniseStrata(0);
    SetTisouRows(TisouRowCount);
    FillTisouRows();
}

void coordinate_INPUT::strataComboChanged(int index)
{
    (void)index;
    // On other tabs the change can wait, since opening the strata tab fills the sheet for the
    // selected stratum.
    if (SSTab1->currentIndex() != 1 || FormLoading == -1)
        return;
    SetZahyouSheet();
    ALL_Redraw();
    MoveZahyouSheetEnd();
}

// ---- strata ----------------------------------------------------------------------------------------

int16_t coordinate_INPUT::Tisou_Ninshiki(section::StrataCanvas& canvas, int16_t nonMessage)
{
    return strata_.Tisou_Ninshiki(canvas, nonMessage);
}

void coordinate_INPUT::Draw_TikeiPolygon(section::StrataCanvas& canvas) { strata_.Draw_TikeiPolygon(canvas); }

int16_t coordinate_INPUT::RecogniseStrata(int16_t checkSoil)
{
    // Without a canvas from the view, recognition still runs and its drawing calls do nothing.
    section::StrataCanvas& canvas = hooks.StrataCanvas ? *hooks.StrataCanvas : noCanvas();
    return strata_.RecogniseStrata(canvas, checkSoil, TisouRowCount);
}

int16_t coordinate_INPUT::RecogniseStrataAnew(int16_t checkSoil)
{
    section::StrataCanvas& canvas = hooks.StrataCanvas ? *hooks.StrataCanvas : noCanvas();
    return strata_.RecogniseStrataAnew(canvas, checkSoil, TisouRowCount);
}

// Sets up only the locked number column; the other columns are written by FillTisouRows. 0 rows
// empties the table.
void coordinate_INPUT::SetTisouRows(int16_t rows)
{
    filling_ = true;
    SpdTisou->setMaxRows(rows);
    for (int r = 1; r <= rows; ++r) {
        SpdTisou->setCellType(1, r, spread::TypeStaticText);
        SpdTisou->setLock(1, r, true);
        SpdTisou->setHAlign(1, r, spread::HAlignCenter);
        SpdTisou->setVAlign(1, r, spread::VAlignCenter);
        SpdTisou->setText(1, r, QString::number(r));
    }
    filling_ = false;
}

void coordinate_INPUT::FillTisouRows()
{
    const section::LayerColorTable defaults =
        shell_.LayerColorDefaults ? *shell_.LayerColorDefaults : shell_.BuiltInLayerColors;
    // Without this, writing a soil name would reach strataCellChanged, which would run ChooseSoil
    // and could replace the stratum's name and colour.
    filling_ = true;
    // The table may have fewer rows than TisouRowCount until SetTisouRows has run, so the smaller
    // number is used.
    for (int r = 1; r <= std::min<int>(TisouRowCount, SpdTisou->maxRows()); ++r) {
        const auto i = static_cast<size_t>(r - 1);
        SpdTisou->setText(2, r, d_.TisouName[i]);
        SpdTisou->setText(3, r, basZahyou::GetTisituName(d_.TisouTishitu[i]));
        SpdTisou->setBackColor(4, r, section::LayerCellColor(d_, r, defaults));
    }
    filling_ = false;
}

void coordinate_INPUT::ResetTisouTable()
{
    ClearStrataTable(d_);
    TisouRowCount = 0;
    SetTisouRows(0);
}

// A new soil in column 3 also brings a name and a colour; an entry in column 2 changes the name
// alone. Both end in a new recognition, other columns do not. The row limits keep the index within
// the layer arrays.
void coordinate_INPUT::strataCellChanged(int col, int row)
{
    if (filling_ || row < 1 || row > section::kMaxLayers)
        return;
    const auto i = static_cast<size_t>(row - 1);
    if (col == 3) {
        const section::LayerColorTable defaults =
            shell_.LayerColorDefaults ? *shell_.LayerColorDefaults : shell_.BuiltInLayerColors;
        const int16_t code = basZahyou::GetTisituCode(SpdTisou->text(3, row));
        const QString name = section::ChooseSoil(d_, row, code, defaults, SpdTisou->text(2, row));
        // Writing the name into column 2 would otherwise come back here and run the recognition a
        // second time.
        filling_ = true;
        SpdTisou->setText(2, row, name);
        SpdTisou->setBackColor(4, row, d_.TisouColor[i]);
        filling_ = false;
    } else if (col == 2) {
        d_.TisouName[i] = SpdTisou->text(2, row);
    } else {
        return;
    }
    Tisou_Ninshiki(hooks.StrataCanvas ? *hooks.StrataCanvas : noCanvas(), 0);
}

void coordinate_INPUT::strataCellClicked(int col, int row)
{
    if (col != 4 || !section::LayerColorPickable(d_, row))
        return;
    const auto i = static_cast<size_t>(row - 1);
    if (!colorChooser_)
        colorChooser_ = std::make_unique<DkColorDialog>();
    // The dialog starts from the colour the cell shows, or from the stored one if the cell has
    // none set.
    const int32_t start = SpdTisou->backColor(4, row).value_or(d_.TisouColor[i]);
    colorChooser_->setColor(start);
    colorChooser_->setCustomColor(0, start);
    // Any result but -1 counts as a cancel and leaves the colour as it was.
    if (colorChooser_->Show(this, DkColorDialog::CC_RGBINIT | DkColorDialog::CC_FULLOPEN) != -1)
        return;
    d_.TisouColor[i] = colorChooser_->Color();
    SpdTisou->setBackColor(4, row, d_.TisouColor[i]);
    Tisou_Ninshiki(hooks.StrataCanvas ? *hooks.StrataCanvas : noCanvas(), 0);
}

void coordinate_INPUT::changeColorClicked()
{
    // The dialog edits the shell's table of default colours, so without one there is nothing to
    // open it on.
    if (!shell_.LayerColorDefaults)
        return;
    DlgTisouColor dialog(*shell_.LayerColorDefaults, shell_.BuiltInLayerColors, shell_.WriteColorIni, this);
    if (dialog.ShowForm() == -1)
        Tisou_Ninshiki(hooks.StrataCanvas ? *hooks.StrataCanvas : noCanvas(), 0);
}

} // namespace sectionui
