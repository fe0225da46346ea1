#pragma once
// The tendon master as the quantity conditions read it: the queries of the four material
// lists and of the reference dialogs over an open connection, the option-frame rule, the
// match of the CAD program's material names, and the three reference dialogs
// ("削孔径の参照", "緊張余長の参照", "プレート規格の参照") without their windows.
//
// Every code enters a statement as a bound parameter. A tendon list always uses the filter
// and the order of the nominal-name list (steel, method, the standard only when it is not -1,
// by TD_NUM), so the n-th row of a dialog is the n-th item of `CmbYobina`.
#include "masterdb/basdb.h"
#include "platform/messages.h"
#include "platform/vberror.h"
#include "quantity/suuryouform.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

namespace quantity {

// Runs one read of an operation on open connections; a statement that fails is reported
// (its description, critical icon) and gives false (the caller closes the connections).
template <class F>
bool ReportedRead(F&& read)
{
    try {
        read();
        return true;
    } catch (const vb::VbError& e) {
        msg::MsgBox(e.description(), msg::vbCritical);
        return false;
    }
}

// ---- queries ----------------------------------------------------------------------------

struct MasterItem {
    int16_t code = 0;
    QString name;
};
// Steel kinds in use (MT_MECODE 0, MT_CODE not 9, MT_DLTFLG '0'), by MT_CODE.
std::vector<MasterItem> QueryKouzai(const basDB::ConnectionPtr& tmst);
// Methods in use of a steel kind, by MT_MEDISPNO.
std::vector<MasterItem> QueryKouhou(const basDB::ConnectionPtr& tmst, int16_t steel);
// The standards of a method: `found` when its row exists, `count` its MT_STANUM and the
// names MT_STANAME1 to MT_STANAME5.
struct KikakuRow {
    bool found = false;
    int16_t count = 0;
    std::array<QString, 5> names;
};
KikakuRow QueryKikaku(const basDB::ConnectionPtr& tmst, int16_t steel, int16_t method);

// One tendon of a material with its reference values (mm, as stored; 0 none).
struct TendonListRow {
    int16_t standard = 0;
    int16_t num = 0;
    QString name;
    std::array<double, 5> saku{};
    double remain = 0;
    std::array<double, 10> plateSide{};
    std::array<double, 10> plateThick{};
};
// The tendons of a material in the nominal-name list's filter and order.
std::vector<TendonListRow> QueryTendons(const basDB::ConnectionPtr& tendon, int16_t steel, int16_t method,
                                        int16_t standard);

// The six values of one tendon row that the quantity sheets take over.
struct TendonValueRow {
    float man1 = 0, fix1 = 0, rng1 = 0, man2 = 0, fix2 = 0, rng2 = 0;
    float rsiMansyon = 0, sslShiatutai = 0, kusabiSentanLen = 0;
    int16_t strands = 0; // the strands of the tendon, as its name gives them
};
// The first row of the nominal-name list's filter with TD_NUM `nominal`; false when none.
bool QueryTendonValues(const basDB::ConnectionPtr& tendon, int16_t steel, int16_t method, int16_t standard,
                       int16_t nominal, TendonValueRow& out);

// The drilling types of a method: the type (0 to 4) the standard drills with (MT_SAKUF of
// the standard, MT_SAKUF1 for -1; -1 when not numeric or beyond the five types) and the
// heading of each type (its non-empty MT_TYPNAME lines joined by a carriage return, a blank
// when all four are empty).
struct DrillTypes {
    bool found = false;
    int typeIndex = -1;
    std::array<QString, 5> headings;
};
DrillTypes QueryDrillTypes(const basDB::ConnectionPtr& tmst, int16_t steel, int16_t method, int16_t standard);

// ---- rules ------------------------------------------------------------------------------

// The option frame a material shows (at most one).
OptionFrame OptionFrameFor(int16_t steel, int16_t method, int16_t standard);

// The material lists of the conditions window as they are shown (the first part of
// DataToForm): fills the four lists top-down, matches the CAD program's material names of
// WorkJyouken against them (a name not found clears its code), sets the four window codes
// and selects each list's item by code. The four CAD names are emptied afterwards, so that
// a later refresh never overrides a material chosen since.
void MatchMaterialLists(SuuryouForm& f);

// ---- the reference dialogs without their windows -----------------------------------------

// The cell texts of a grid; column 0 holds the row headings, row 0 the column headings.
class ReferenceGrid {
public:
    explicit ReferenceGrid(int maxCols = 0, int maxRows = 0) : cols_(maxCols) { setMaxRows(maxRows); }
    int maxCols() const { return cols_; }
    int maxRows() const { return rows_; }
    void setMaxRows(int rows);
    QString text(int col, int row) const;
    void setText(int col, int row, const QString& text);
    // Rows 0 to maxRows, cells joined by TAB, lines by LF (for tests and the window).
    QString table() const;

private:
    int cols_ = 0;
    int rows_ = 0;
    std::vector<QString> cells_;
};

struct ReferenceArgs {
    basDB::ConnectionPtr tendon; // the conditions window's open TENDON connection
    int16_t steel = -1;
    int16_t method = -1;
    int16_t standard = -1;
    int16_t row = 0; // the tendon to preselect, from 1; 0 none
    QString methodName;
    QString standardName;
    QString label; // the plate dialog's label text
};

// "削孔径の参照": the tendons with their drilling diameters by drilling type, a marker row of
// the standard's type, the common diameters, and the box `imNFai`.
class SakukoukeiList {
public:
    explicit SakukoukeiList(ReferenceArgs args);
    ~SakukoukeiList();
    SakukoukeiList(const SakukoukeiList&) = delete;
    SakukoukeiList& operator=(const SakukoukeiList&) = delete;

    // The load: labels, drilling types, tendons, the preselected cell. False when the
    // dialog's own TMST connection failed (its message shown; no data shown).
    bool Load();
    enum class Grid { Kikaku, Fai };
    // The active cell moved (the grid's leave-cell notification): only a diameter cell puts
    // its value into `imNFai`; any other cell empties it.
    void LeaveCell(Grid grid, int oldCol, int oldRow, int newCol, int newRow);
    // "代入": true when the dialog closes with the diameter; false after the message.
    bool Dainyuu();

    ReferenceArgs args;
    QString LblKouhou, LblKikaku;
    ReferenceGrid SprdKikaku{6, 1}; // columns 1 "呼び名", 2 to 6 drilling types 1 to 5; row 1 marker
    ReferenceGrid SprdFai{5, 1};    // row 1 "削孔径 (mm)"
    int16_t TypeColumn = 0;
    int activeCol = 0, activeRow = 0;
    QString imNFai;
    int16_t result = 0;
    int32_t diameter = 0;

private:
    bool isDiameterCell(Grid grid, int col, int row) const;
    basDB::ConnectionPtr own_;
};

// "緊張余長の参照": the tendons with their surplus lengths.
class YotyouList {
public:
    explicit YotyouList(ReferenceArgs args);
    void Load();
    void SetActiveCell(int col, int row);
    bool Dainyuu();

    ReferenceArgs args;
    QString LblKouhou, LblKikaku;
    ReferenceGrid SprdKikaku{2, 0}; // 1 "呼び名", 2 "余長\n(mm)"
    int activeCol = 0, activeRow = 0;
    int16_t result = 0;
    int32_t surplusMm = 0;
};

// "プレート規格の参照": the plate kinds of the method (item data: the kind's column 1 to 10)
// and the tendons with their plate side and thickness for the chosen kind.
class PlateList {
public:
    explicit PlateList(ReferenceArgs args);
    ~PlateList();
    PlateList(const PlateList&) = delete;
    PlateList& operator=(const PlateList&) = delete;

    // False when the dialog's own NAME connection failed (its message shown).
    bool Load();
    // A plate kind chosen in `CmbPlateType`: the grid shows that kind's column.
    void CmbPlateTypeClick(int index);
    void SetActiveCell(int col, int row);
    bool Dainyuu();

    ReferenceArgs args;
    QString LblKouhou;
    ListBox CmbPlateType;
    ReferenceGrid SprdKikaku{3, 0}; // 1 "呼び名", 2 side, 3 thickness
    int activeCol = 0, activeRow = 0;
    int16_t result = 0;
    int32_t plateSide = 0;
    int32_t plateThick = 0;

private:
    void SetPlateGrid(int column);
    basDB::ConnectionPtr own_;
};

} // namespace quantity
