#pragma once
// The quantity report ("計算書作成"): the anchor types of the quantity conditions priced
// through the cost engine's material tables, and the summary, the calculation sheet of every
// anchor type, the aggregate and the list tables built from them (Design::SuuryouReport).
//
// The button runs CmdMakeSuuryouList (suuryouform.h): the input check, the commit, the
// conditions stored from the window, the tendon values of the chosen material, then the
// build below, the results window and the release of the three tables it showed. The build
// itself needs no window and no database: it takes the stored conditions, the window's
// texts and the tendon values as given.
#include "engines/cost/qtytables.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class CDataAncTyouItem;
class CDataSuuryouJyouken;
class Design;

namespace quantity {

class SuuryouForm;

// The six values of the chosen tendon's master row that the cost rows take (a value not
// read is 0): the coupler lengths MAN, FIX and RNG (mm), TD_RSI_Mansyon and
// TD_SSL_Shiatutai as stored, and TD_Kusabi_SentanLen (mm).
struct TendonValues {
    float man = 0;
    float fix = 0;
    float rng = 0;
    float rsiMansyon = 0;
    float sslShiatutai = 0;
    float kusabiSentanLen = 0;
    int16_t strands = 0; // the strands of the tendon (0: not known)
};

// At most this many anchor types are built (the grid's own limit).
inline constexpr int kMaxAncTypes = 100;

// The build on conditions already stored in f.WorkJyouken: the run parameters and the cost
// rows 1 to n (each cleared, then filled), the engine's material tables (d.NewGaisanCalc, or
// the engine's own object), then the four tables of d.SuuryouReport and the types' grout
// volumes. False, with a message and the report and the grout volumes untouched, when there
// are more than 100 anchor types or the material tables do not match the types.
bool BuildSuuryouReport(SuuryouForm& f, Design& d, const TendonValues& tendon);

// The window's operations that "計算書作成" runs before the build, in this order: the input
// check (-1 passed), the conditions stored from the window, the tendon values of the chosen
// material (0 when the master has no row for it). CmdMakeSuuryouList runs the window's own.
struct SuuryouBuildSteps {
    std::function<int16_t(SuuryouForm&)> checkInput;
    std::function<void(SuuryouForm&)> formToData;
    std::function<int16_t(SuuryouForm&, TendonValues&)> tendonValues;
};
SuuryouBuildSteps WindowBuildSteps();

// "計算書作成" with the given steps: the check (nothing happens when it fails), the commit
// (IsCommitted -1), the conditions stored, the tendon values (none: a message, no build),
// the build, the results window (hooks.showList) with the two choices taken back into the
// conditions, and the summary, the sheets and the aggregate released (the list tables stay).
void MakeSuuryouList(SuuryouForm& f, const SuuryouBuildSteps& steps);

// The list tables (d.SuuryouReport.IchiranHyouList, expected new and empty) from the
// material tables of the build, one per anchor type, with the aggregate's lines.
void MakeIchiranTables(SuuryouForm& f, Design& d, const QtyTables::TableList& materials);

// ---- the classes of the work items ----

// "設計荷重(" & the design-load class & ")".
QString GetKajyuuKubunText(float load);
// The drilling-length class 1 (up to 10 m), 2 (up to 20 m) or 3 (beyond), lengths within
// 1e-6 m counting as equal.
int16_t GetSakukouKubun(double length);
// "削孔長(" & the class text & ")"; the class text is empty outside 1 to 3.
QString GetSakukouKubunText(int16_t kubun);
// The name of drilling soil class index + 1 (index 0 to 4); empty outside.
QString GetDoshitsuName(int16_t index);

// The detail texts of the rows, from the window's texts and the stored conditions:
// drilling of soil class k (1 to 5): method , φdiameter , soil-class name;
QString SakukouDetailText(const SuuryouForm& f, int k);
// steel work of drilling-length class c with load L: steel , load class [, protection] ,
// assembly , length class.
QString KouzaiDetailText(const SuuryouForm& f, float load, int16_t c);
// The design load as typed in its box, as a single (0 when the box holds no number).
float TypedTd(const SuuryouForm& f);

// ---- the rows the sheets, the aggregate and the list tables share ----
//
// Every quantity of the report is a figure as it is printed, held in double: a sheet's figures
// come from the lengths as the sheet shows them (0.1 m), a list table's line is the sheet's
// printed figure times the type's count, shown to the line's decimals, and an aggregate line is
// the sum of the list tables' printed figures on that line. So every printed total is the sum
// of the printed lines beside it.
namespace sheetrows {

// The number that v's text shows with `decimals` places (the fixed masks "0.0", "0.00",
// "0.000"; half away from zero on its 15 digits).
double sheetFigure(double v, int decimals);
// The same for a Single, on its own 7 digits (the conditions' moves, loss ratio).
double sheetSingle(float v, int decimals);
// A drilling length as the sheets show it, to 0.1 m; the unset length stays unset.
double sheetLength(double length);
// ΣL of a type as its sheet shows it: the sum of its shown class lengths, to 0.1 m; unset when
// no class length is set.
double sheetSumL(const CDataAncTyouItem& type);
// The anchor length of a type as its sheet's heading shows it, to 0.1 m.
double sheetAnchorLength(const CDataAncTyouItem& type);
// A material quantity of the engine as a sheet shows it, to 0.001; the markers stay.
double sheetMaterial(double v);
// The total of line `row` over the list tables: the sum of the figures it shows in them, to
// `decimals` places; no quantity when no table shows a figure there (none, "－", a text).
double columnTotal(const QtyTables::TableList& lists, int row, int decimals);

// Appends a row with its texts and quantity.
QtyTables::RowPtr addRow(QtyTables::Table& t, const QString& syubetu, const QString& saibetu, const QString& tani,
                         double suuryou, const QString& suuryouText, const QString& bikou = {});
// A separator: a row left as it starts, shown as an empty line.
void addSeparator(QtyTables::Table& t);
// The five drilling rows of a sheet, the aggregate or a list table, quantities `q` of the soil
// classes 1 to 5: `remark` on the first, and on the second where the drilling method comes
// from, as the conditions say it (SakukouNoteText; none when they say nothing).
void addDrillRows(const SuuryouForm& f, QtyTables::Table& t, const double (&q)[5], const QString& remark);
// A quantity as shown: "－" for none, else the value through the mask.
QString quantityText(double v, const QString& mask);
// A count of anchors ("本") as a whole number, "12", or the text of no quantity.
QString countText(double v);
// "f=" & load in "0.0" & "kN".
QString loadRemark(float td);

// The rows after the steel rows: the grout row, a separator, the tensioning row, with the
// boring-machine moves counted a separator and the moves row, then a separator and the row
// "アンカー材一式".
struct TailRows {
    QString groutDetail;
    double grout = QtyTables::kNoQuantity;
    double tension = QtyTables::kNoQuantity;
    double moves = QtyTables::kNoQuantity;
};
void addTailRows(const SuuryouForm& f, QtyTables::Table& t, const TailRows& tail);
// The boring-machine moves of `count` anchors: the job's moves M over its N anchors times the
// count, M / N × count in double, to 0.01 as shown (none when the job counts no anchor). A
// sheet's moves per anchor (count 1) and a list table's moves of its type (count n), so that a
// type of one anchor shows the same figure on both; the list tables' moves need not add up to
// the aggregate's M.
double movesOf(const CDataSuuryouJyouken& w, double count);

// How material row r of the engine's tables stands over the types 1 to materials.Count():
// kept as text by some type, used by none, not computed for some type (the engine could not
// work it out: its total is not computed either), or used; then `total` is the sum of each
// using type's quantity times weight(j).
enum class MaterialUse { KeepText, Unused, Used, NotComputed };
MaterialUse materialTotal(const QtyTables::TableList& materials, int r, const std::function<double(int)>& weight,
                          double* total);
// The row r of the first type whose quantity was not computed (its remark says why).
std::shared_ptr<const QtyTables::Row> notComputedRow(const QtyTables::TableList& materials, int r);

} // namespace sheetrows

} // namespace quantity
