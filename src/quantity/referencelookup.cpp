// The reference-value buttons of the quantity conditions: drilling diameter, surplus length
// and plate size from the tendon master, and the three reference dialogs without their
// windows.
#include "quantity/tendonmaster.h"

#include "masterdb/platekinds.h"
#include "platform/messages.h"
#include "platform/vbnum.h"
#include "platform/vbraise.h"

#include <algorithm>
#include <cmath>

namespace quantity {

namespace {

const QString kChooseRow = QStringLiteral("代入する規格を選択して下さい。");

// Guards the CDbl calls below: blank text counts as no number before IsNumeric is asked.
bool numeric(const QString& text) { return !text.trimmed().isEmpty() && vb::IsNumeric(text); }

// A row of `grid` to make active: 0 (none) when it is not one of its rows 0 to maxRows.
int gridRowOf(const ReferenceGrid& grid, int row) { return row >= 0 && row <= grid.maxRows() ? row : 0; }

// "代入" needs a chosen row; without one the message asks for it.
bool rowChosen(int row)
{
    // Row 0 holds the headings and also stands for no choice.
    if (row > 0)
        return true;
    msg::MsgBox(kChooseRow, msg::vbInformation);
    return false;
}

// A whole-number cell's value into `into` when the cell holds a number; else `into` stays.
void takeWhole(const QString& cell, int32_t& into)
{
    // Cells left empty by wholeCell or storedCell therefore change nothing in the result.
    if (numeric(cell))
        into = vb::CLng(vb::CDbl(cell));
}

// A whole-number reference value as its cell shows it: empty when it rounds to 0.
QString wholeCell(double v)
{
    // The test is made on the rounded number, so 0.4 also gives an empty cell instead of a 0.
    const int32_t n = vb::CLng(v);
    return n == 0 ? QString() : vb::Format(static_cast<double>(n), QStringLiteral("0"));
}

// A plate size as stored; empty when it rounds to 0.
QString storedCell(double v) { return vb::CLng(v) == 0 ? QString() : vb::Format(v, QString()); }

} // namespace

// ---- ReferenceGrid -----------------------------------------------------------------------------

void ReferenceGrid::setMaxRows(int rows)
{
    rows_ = std::max(0, rows);
    // rows_ and cols_ are the highest indices, with heading row 0 and heading column 0 besides:
    // cols_ = 3 and rows_ = 2 make 4 * 3 = 12 cells. Cells lie row by row, so a change in the
    // number of rows leaves the remaining ones in place.
    cells_.resize(static_cast<size_t>(cols_ + 1) * static_cast<size_t>(rows_ + 1));
}

QString ReferenceGrid::text(int col, int row) const
{
    // A position outside the grid reads as empty, so callers can ask for the active cell without
    // testing it first.
    if (col < 0 || col > cols_ || row < 0 || row > rows_)
        return {};
    // With cols_ = 3, column 2 of row 1 is cell 1 * 4 + 2 = 6.
    return cells_[static_cast<size_t>(row) * (cols_ + 1) + col];
}

void ReferenceGrid::setText(int col, int row, const QString& text)
{
    if (col < 0 || col > cols_ || row < 0 || row > rows_)
        return;
    cells_[static_cast<size_t>(row) * (cols_ + 1) + col] = text;
}

QString ReferenceGrid::table() const
{
    QStringList lines;
    // Starts at 0, so the heading row and heading column are part of the text.
    for (int r = 0; r <= rows_; ++r) {
        QStringList cells;
        for (int c = 0; c <= cols_; ++c)
            cells << text(c, r);
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

// ---- "削孔径の参照" ---------------------------------------------------------------------------

SakukoukeiList::SakukoukeiList(ReferenceArgs a) : args(std::move(a))
{
    SprdKikaku.setText(1, 0, QStringLiteral("呼び名"));
    SprdFai.setText(0, 1, QStringLiteral("削孔径 (mm)"));
    // These go into columns 1 to 5 of row 1, the cells that isDiameterCell accepts for this grid.
    const int common[5] = {90, 115, 135, 146, 165};
    for (int i = 0; i < 5; ++i)
        SprdFai.setText(i + 1, 1, vb::Format(static_cast<double>(common[i]), QStringLiteral("0")));
}

// The connection opened by Load lives as long as the list, so its failing returns need not close
// it.
SakukoukeiList::~SakukoukeiList() { basDB::CloseConnection(own_); }

bool SakukoukeiList::Load()
{
    LblKouhou = QStringLiteral("工法名　：　") + args.methodName;
    LblKikaku = QStringLiteral("規格名　：　") + args.standardName;
    if (!basDB::ConnectDB(own_, basDB::MasterDBPath(basDB::kTmstFile)))
        return false;
    // Declared outside the read, because the grid is filled from it only after the read has
    // succeeded.
    std::vector<TendonListRow> tendons;
    const bool ok = ReportedRead([&] {
        const DrillTypes types = QueryDrillTypes(own_, args.steel, args.method, args.standard);
        if (types.typeIndex >= 0) {
            // Columns 0 and 1 hold the number and the name, so type 0 is column 2. The 1 in row 1
            // marks that column; with a negative index no column is marked and TypeColumn keeps
            // its value.
            TypeColumn = static_cast<int16_t>(types.typeIndex + 2);
            SprdKikaku.setText(TypeColumn, 1, QStringLiteral("1"));
        }
        if (types.found)
            for (int i = 0; i < 5; ++i)
                SprdKikaku.setText(i + 2, 0, types.headings[i]);
        tendons = QueryTendons(args.tendon, args.steel, args.method, args.standard);
    });
    if (!ok)
        return false;
    // Row 0 has the headings and row 1 the mark, so tendons start at row 2: three of them fill
    // rows 2 to 4, and the highest row is 4.
    SprdKikaku.setMaxRows(static_cast<int>(tendons.size()) + 1);
    for (size_t k = 0; k < tendons.size(); ++k) {
        const int row = static_cast<int>(k) + 2;
        SprdKikaku.setText(0, row, vb::Format(static_cast<double>(k + 1), QStringLiteral("0")));
        SprdKikaku.setText(1, row, tendons[k].name);
        for (int i = 0; i < 5; ++i)
            SprdKikaku.setText(i + 2, row, wholeCell(tendons[k].saku[i]));
    }
    activeCol = TypeColumn;
    // args.row counts tendons from 1, so tendon 1 is grid row 2. With no preselection (0), or one
    // beyond the list, the active row is the mark row 1.
    activeRow = args.row + 1 <= SprdKikaku.maxRows() ? args.row + 1 : 1;
    const QString first = SprdKikaku.text(activeCol, activeRow);
    // A preselected tendon offers its diameter at once, so Dainyuu works without a click. With no
    // tendon, no diameter column or an empty cell nothing is offered.
    imNFai = args.row != 0 && isDiameterCell(Grid::Kikaku, activeCol, activeRow) && numeric(first) ? first
                                                                                                  : QString();
    return true;
}

bool SakukoukeiList::isDiameterCell(Grid grid, int col, int row) const
{
    if (grid == Grid::Fai)
        return col >= 1 && col <= 5 && row == 1;
    // Leaves out the number and name columns as well as the heading and mark rows; the mark is
    // itself a number and would otherwise pass as a diameter.
    return col >= 2 && col <= 6 && row >= 2 && row <= SprdKikaku.maxRows();
}

void SakukoukeiList::LeaveCell(Grid grid, int oldCol, int oldRow, int newCol, int newRow)
{
    if (newCol == oldCol && newRow == oldRow)
        return;
    // -1 is no cell. Returning here keeps the diameter chosen so far, so that Dainyuu can still
    // take it.
    if (newCol == -1 || newRow == -1)
        return;
    // Only this grid has an active cell to keep; the grid of common diameters just supplies a
    // value.
    if (grid == Grid::Kikaku) {
        activeCol = newCol;
        activeRow = newRow;
    }
    const QString t = grid == Grid::Kikaku ? SprdKikaku.text(newCol, newRow) : SprdFai.text(newCol, newRow);
    // Moving to a heading, a name or an empty cell clears the earlier diameter, so a value no
    // longer selected is not taken over.
    imNFai = isDiameterCell(grid, newCol, newRow) && numeric(t) ? t : QString();
}

bool SakukoukeiList::Dainyuu()
{
    if (!numeric(imNFai)) {
        msg::MsgBox(kChooseRow, msg::vbInformation);
        return false;
    }
    // -1 is the value CmdFai, CmdYotyou and CmdSankou look for before they fill a box.
    result = -1;
    diameter = vb::CLng(vb::CDbl(imNFai));
    return true;
}

// ---- "緊張余長の参照" -------------------------------------------------------------------------

YotyouList::YotyouList(ReferenceArgs a) : args(std::move(a))
{
    SprdKikaku.setText(1, 0, QStringLiteral("呼び名"));
    SprdKikaku.setText(2, 0, QStringLiteral("余長") + QChar(10) + QStringLiteral("(mm)"));
}

void YotyouList::Load()
{
    LblKouhou = QStringLiteral("工法名　：　") + args.methodName;
    LblKikaku = QStringLiteral("規格名　：　") + args.standardName;
    std::vector<TendonListRow> tendons;
    // tendons is assigned only once the query has returned. After a failed read the grid has just
    // its headings, no row is active, and Dainyuu asks for a choice.
    ReportedRead([&] { tendons = QueryTendons(args.tendon, args.steel, args.method, args.standard); });
    SprdKikaku.setMaxRows(static_cast<int>(tendons.size()));
    for (size_t k = 0; k < tendons.size(); ++k) {
        // There is no mark row in this grid, so tendon 1 is row 1 and args.row needs no shift.
        const int row = static_cast<int>(k) + 1;
        SprdKikaku.setText(0, row, vb::Format(static_cast<double>(row), QStringLiteral("0")));
        SprdKikaku.setText(1, row, tendons[k].name);
        SprdKikaku.setText(2, row, wholeCell(tendons[k].remain));
    }
    // Must follow setMaxRows, because a row beyond the current grid becomes 0.
    SetActiveCell(1, args.row);
}

void YotyouList::SetActiveCell(int col, int row)
{
    activeCol = col;
    activeRow = gridRowOf(SprdKikaku, row);
}

bool YotyouList::Dainyuu()
{
    if (!rowChosen(activeRow))
        return false;
    result = -1;
    // A tendon without a surplus length has an empty cell, and surplusMm then keeps its value.
    takeWhole(SprdKikaku.text(2, activeRow), surplusMm);
    return true;
}

// ---- "プレート規格の参照" ---------------------------------------------------------------------

PlateList::PlateList(ReferenceArgs a) : args(std::move(a))
{
    SprdKikaku.setText(1, 0, QStringLiteral("呼び名"));
    SprdKikaku.setText(2, 0, QStringLiteral("プレート辺長") + QChar(10) + QStringLiteral("(mm)"));
    SprdKikaku.setText(3, 0, QStringLiteral("プレート厚さ") + QChar(10) + QStringLiteral("(mm)"));
}

PlateList::~PlateList() { basDB::CloseConnection(own_); }

bool PlateList::Load()
{
    if (!basDB::ConnectDB(own_, basDB::MasterDBPath(basDB::kNameFile)))
        return false;
    LblKouhou = args.label;
    CmbPlateType.clear();
    const bool ok = ReportedRead([&] {
        basDB::RecordsetPtr rs;
        basDB::OpenPlateNames(own_, rs, args.steel, args.method);
        for (; !rs->eof(); rs->moveNext())
            for (int k = 1; k <= 10; ++k) {
                // A record has ten name fields, and k goes along as the item's data. With names in
                // fields 1 and 3 only, items 0 and 1 carry 1 and 3, and these numbers choose the
                // size columns later.
                const QString name = rs->text(basDB::columnName("NM_PLATE", k));
                if (!name.isEmpty())
                    CmbPlateType.addItem(basDB::PlateKindText(name), k);
            }
        basDB::CloseRecordset(rs);
    });
    if (!ok)
        return false;
    if (CmbPlateType.count() > 0) {
        CmbPlateType.listIndex = 0;
        // Goes the same way as a user's choice, so the grid shows the first kind from the start.
        CmbPlateTypeClick(0);
    } else {
        // 0 is no kind and leaves only the heading row.
        SetPlateGrid(0);
    }
    // Comes after the grid is filled, since the row is checked against its size.
    SetActiveCell(1, args.row);
    return true;
}

void PlateList::CmbPlateTypeClick(int index)
{
    if (index < 0 || index >= CmbPlateType.count())
        return;
    CmbPlateType.listIndex = index;
    // The kind's number is the item's data: the list skips the kinds without a name.
    SetPlateGrid(CmbPlateType.itemData[index]);
}

void PlateList::SetPlateGrid(int column)
{
    std::vector<TendonListRow> tendons;
    // Without a plate kind there is no column pair to show, and no row to take.
    if (column >= 1 && column <= 10)
        ReportedRead([&] { tendons = QueryTendons(args.tendon, args.steel, args.method, args.standard); });
    // Going down to the heading row first drops every cell of the kind shown before.
    SprdKikaku.setMaxRows(0);
    SprdKikaku.setMaxRows(static_cast<int>(tendons.size()));
    for (size_t j = 0; j < tendons.size(); ++j) {
        const int row = static_cast<int>(j) + 1;
        SprdKikaku.setText(0, row, vb::Format(static_cast<double>(row), QStringLiteral("0")));
        SprdKikaku.setText(1, row, tendons[j].name);
        // The kinds count from 1 and the arrays from 0, so kind 3 reads element 2. A column
        // outside 1 to 10 never gets here, because tendons is then empty.
        SprdKikaku.setText(2, row, storedCell(tendons[j].plateSide[column - 1]));
        SprdKikaku.setText(3, row, storedCell(tendons[j].plateThick[column - 1]));
    }
    // The new list may be shorter, as after a failed read; row 0 makes Dainyuu ask for a choice
    // again.
    if (activeRow > SprdKikaku.maxRows())
        activeRow = 0;
}

void PlateList::SetActiveCell(int col, int row)
{
    activeCol = col;
    activeRow = gridRowOf(SprdKikaku, row);
}

bool PlateList::Dainyuu()
{
    if (!rowChosen(activeRow))
        return false;
    result = -1;
    // The cells show the sizes as stored, with decimals if they have some; the values taken over
    // are whole numbers.
    takeWhole(SprdKikaku.text(2, activeRow), plateSide);
    takeWhole(SprdKikaku.text(3, activeRow), plateThick);
    return true;
}

// ---- the buttons ------------------------------------------------------------------------

namespace {

// Step 1 of every lookup: a material must be chosen down to its standard where it has some.
bool materialChosen(const SuuryouForm& f)
{
    // The standard counts only while its box is enabled, so a method without standards passes with
    // nothing chosen there.
    if (f.CmbKouzai.listIndex < 0 || f.CmbKouhouName.listIndex < 0 ||
        (f.CmbKikaku.enabled && f.CmbKikaku.listIndex < 0)) {
        msg::MsgBox(QStringLiteral("アンカー材料を選択してから、参照して下さい。"), msg::vbInformation);
        return false;
    }
    return true;
}

// Opens the window's connections for a lookup; a failed open (its message shown) stops it.
bool openForLookup(SuuryouForm& f)
{
    // OpenTendonDB reports success with -1. After a failure the connections are closed here,
    // because the callers return at once and do not reach their own CloseTendonDB.
    if (OpenTendonDB(f) == -1)
        return true;
    CloseTendonDB(f);
    return false;
}

// No chosen tendon (-1) becomes 0, which the lists treat as no preselection; the first tendon (0)
// becomes row 1.
int16_t preselectRow(const SuuryouForm& f) { return static_cast<int16_t>(f.CmbYobina.listIndex + 1); }

// A returned whole number into a box in the box's pattern; 0 empties the box.
void setBoxValue(SuuryouForm& f, Box box, double value)
{
    f.box(box) = value == 0 ? QString() : vb::Format(value, boxSpec(box).pattern);
}

} // namespace

void CmdFai(SuuryouForm& f)
{
    if (!materialChosen(f))
        return;
    const QString methodName = f.CmbKouhouName.text();
    const QString standardName = f.CmbKikaku.text();
    if (!openForLookup(f))
        return;
    int32_t diameter = 0;
    // Without a hook the result is 0, which leaves the box alone just as a dialog closed without
    // taking a value does.
    const int16_t r = f.hooks.showSakukoukeiList
                          ? f.hooks.showSakukoukeiList(f.KouzaiCode, f.KouhouCode, f.KikakuCode, preselectRow(f),
                                                       methodName, standardName, diameter)
                          : int16_t(0);
    if (r == -1) {
        setBoxValue(f, Box::Sakukoukei, diameter);
        // Follows the change of the box, so that the rows are worked out with the new diameter.
        RecalcAnchorRows(f);
    }
    // Reached whether or not a value was taken, so each successful open has its close.
    CloseTendonDB(f);
}

void CmdYotyou(SuuryouForm& f)
{
    if (!materialChosen(f))
        return;
    const QString methodName = f.CmbKouhouName.text();
    const QString standardName = f.CmbKikaku.text();
    if (!openForLookup(f))
        return;
    int32_t surplus = 0;
    const int16_t r = f.hooks.showYotyouList ? f.hooks.showYotyouList(f.KouzaiCode, f.KouhouCode, f.KikakuCode,
                                                                      preselectRow(f), methodName, standardName,
                                                                      surplus)
                                             : int16_t(0);
    if (r == -1) {
        // The list gives millimetres and the box takes a thousandth of that: 1500 becomes 1.5. A
        // surplus of 0 empties the box.
        setBoxValue(f, Box::Yotyou, static_cast<double>(surplus) / 1000.0);
        RecalcAnchorRows(f);
    }
    CloseTendonDB(f);
}

void CmdSankou(SuuryouForm& f)
{
    if (!materialChosen(f))
        return;
    const QString standardName = f.CmbKikaku.text();
    QString label = QStringLiteral("工法名　　　　 ：　") + f.CmbKouhouName.text();
    // The standard appears in brackets only when there is one, so a method without standards shows
    // no empty pair.
    if (!standardName.isEmpty())
        label += QStringLiteral("  [") + standardName + QStringLiteral("]");
    if (!openForLookup(f))
        return;
    int32_t side = 0;
    int32_t thick = 0;
    const int16_t r = f.hooks.showPlateList ? f.hooks.showPlateList(f.KouzaiCode, f.KouhouCode, f.KikakuCode,
                                                                    preselectRow(f), label, side, thick)
                                            : int16_t(0);
    // Both sizes are taken together, and one that stayed 0 empties its box.
    if (r == -1) {
        setBoxValue(f, Box::PlateH, side);
        setBoxValue(f, Box::PlateThick, thick);
    }
    CloseTendonDB(f);
}

} // namespace quantity
