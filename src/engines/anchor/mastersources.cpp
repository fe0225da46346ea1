/*
 * Shows three master tables as editable sheets and writes the edits back as UPDATEs; no row is
 * inserted or deleted here. Each load first takes the state of the file into opened_, then reads
 * the rows and keeps their database key in Row::key. Each save passes opened_ to
 * saveInTransaction, which refuses a file that no longer matches, and takes opened_ anew after the
 * commit. The two tendon tables share readTendons and the key of tendonKey, and also run the
 * program-wide reload hook after saving. A load has to precede a save, because the keys and
 * opened_ come from it.
 */
#include "engines/anchor/mastersources.h"

#include "platform/messages.h"
#include "platform/vberror.h"
#include "platform/vbnum.h"
#include "masterdb/basdb.h"

#include <QSqlDatabase>
#include <QSqlError>

#include <algorithm>

#include <cmath>
#include <map>

namespace Ostrel16::screens {

namespace {

std::function<void()>& reloadHook()
{
    // Built on the first call, so a hook can be set during static initialisation elsewhere without
    // depending on the order of construction.
    static std::function<void()> hook;
    return hook;
}

// Used both when the master lists no kinds and when the kinds of a material yield no tendon row.
const QString kNoStandards = QStringLiteral("登録されているテンドン規格がありません。");

// A number of the master as the sheet holds it: in full, the screen rounds what it shows.
QString full(double v) { return vb::CStr(v); }

// Runs the statements of a save in one transaction of the working file.
// The file a screen read, as it read it: a save writes only into that file with those bytes.
basDB::OpenedFile readFrom(const QString& fileName) { return basDB::OpenedFileOf(basDB::MasterDBPath(fileName)); }

// A refusal begins with `notSaved`, which names the screen's table.
bool saveInTransaction(const QString& fileName, const basDB::OpenedFile& opened, const QString& notSaved,
                       const std::function<void(const basDB::ConnectionPtr&)>& work, QString& error)
{
    // Every return after a successful open closes conn, and every false return has set error. On
    // success error is left untouched, so callers go by the return value.
    basDB::ConnectionPtr conn;
    if (!basDB::OpenConnection(conn, basDB::MasterDBPath(fileName))) {
        error = notSaved;
        return false;
    }
    QSqlDatabase db = conn->database();
    if (!db.transaction()) {
        // The driver's text is fetched before CloseConnection, while the connection it belongs to
        // is still open.
        error = notSaved + QLatin1Char('\r') + db.lastError().text();
        basDB::CloseConnection(conn);
        return false;
    }
    try {
        // A file replaced under its name since the screen read it (another program's reset or
        // restore renamed its default in) or changed by another save is not written over.
        QString changed;
        if (!basDB::StillAsOpened(conn, opened, &changed))
            vb::raise(basDB::ErrCommand, QStringLiteral("basDB"), changed);
        // Runs inside the try, between the two checks of the file: a VbError at the tenth row also
        // undoes the nine rows updated before it.
        work(conn);
        // A file moved aside during the save (a start taking it back to its default) holds the
        // rows written: the save is rolled back and fails, naming it.
        QString moved;
        if (!basDB::UnderItsName(conn, &moved))
            vb::raise(basDB::ErrCommand, QStringLiteral("basDB"), moved);
        // A failed commit is raised rather than returned, so that the one handler below rolls
        // back, closes and reports it like a failed statement.
        if (!db.commit())
            vb::raise(basDB::ErrCommand, QStringLiteral("basDB"), db.lastError().text());
    } catch (const vb::VbError& e) {
        // Rolled back before the close, since the transaction belongs to this connection.
        db.rollback();
        basDB::CloseConnection(conn);
        error = notSaved + QLatin1Char('\r') + e.description();
        return false;
    }
    basDB::CloseConnection(conn);
    return true;
}

// Sends an UPDATE through the recordset call, which takes the values for the ? placeholders;
// params must stand in the order of the placeholders. The recordset is closed at once, so none is
// left open when saveInTransaction commits.
void execute(const basDB::ConnectionPtr& conn, const QString& sql, const QVariantList& params)
{
    basDB::RecordsetPtr rs;
    basDB::OpenRecordset(conn, rs, sql, params);
    basDB::CloseRecordset(rs);
}

// The tendons of a material with the names of their method and standard.
struct MasterTendon {
    basDB::TendonRow row;
    QString kindName;
    QString methodName;
    QString standardName;
    // Index into row.drilling, kept as the master gives it; the place that uses it clamps it to 0
    // to 4.
    int16_t drillColumn = 0;
};

// Goes through the kinds of the material, the methods of each kind and the tendons of each method,
// so the rows come out grouped that way. Rows are appended to out without clearing it: pass an
// empty vector.
bool readTendons(int16_t material, std::vector<MasterTendon>& out, QString& error)
{
    const std::vector<int16_t> kinds = kindsOfMaterial(material);
    if (kinds.empty()) {
        // A material of which the shipped master holds no tendon at all says so by name.
        error = materialCaption(material) + QStringLiteral("のテンドン規格は、同梱のマスターデータに含まれていません。");
        return false;
    }
    basDB::TendonDB db;
    const auto allKinds = db.Kinds();
    if (!allKinds) {
        error = kNoStandards;
        return false;
    }
    for (int16_t kind : kinds) {
        QString kindName;
        // A kind that the master does not list leaves kindName empty; its tendons are still read.
        for (const basDB::KindRow& k : *allKinds)
            if (k.code == kind)
                kindName = k.name;
        const auto methods = db.Methods(kind);
        if (!methods)
            return false;
        for (const basDB::MethodRow& m : *methods) {
            const auto info = db.Method(kind, m.code);
            // No single standard is asked for (-1), and each row carries its own code, so the
            // standard's name and drilling column are looked up per row below.
            const auto tendons = db.Tendons(kind, m.code, -1);
            if (!info || !tendons)
                return false;
            for (const basDB::TendonRow& t : *tendons) {
                MasterTendon mt;
                mt.row = t;
                mt.kindName = kindName;
                mt.methodName = m.name;
                // Codes 0 to 6 have a name. Another code, such as 7, keeps the tendon but leaves
                // its standard name empty.
                if (t.standard >= 0 && t.standard < 7)
                    mt.standardName = info->standardNames[static_cast<size_t>(t.standard)];
                mt.drillColumn = info->drillingColumn(t.standard);
                out.push_back(std::move(mt));
            }
        }
    }
    if (out.empty()) {
        error = kNoStandards;
        return false;
    }
    return true;
}

// Identifies a tendon by kind, method, standard and number. The order is that of the WHERE clauses
// in both tendon saves (TD_CODE, TD_MECODE, TD_STCODE, TD_NUM); a change here without one there
// would update other rows.
QVariant tendonKey(const basDB::TendonRow& t)
{
    return QVariantList{t.kind, t.method, t.standard, t.num};
}

// Turns the key back into the four values that a save appends after its SET values.
QVariantList keyParams(const QVariant& key)
{
    return key.toList();
}

using tablekit::Column;
using tablekit::Row;
using tablekit::Sheet;

} // namespace

// The text appears in the screen titles and in the refusal of readTendons; an index outside 0 to 5
// gives an empty string.
QString materialCaption(int16_t index)
{
    switch (index) {
    case 0: return QStringLiteral("PC鋼線より線");
    case 1: return QStringLiteral("複合PC鋼線より線束");
    case 2: return QStringLiteral("PC鋼棒");
    case 3: return QStringLiteral("炭素繊維より線");
    case 4: return QStringLiteral("有機複合材");
    case 5: return QStringLiteral("ﾕｰｻﾞｰ登録");
    default: return QString();
    }
}

// The order counts: for index 2 the tendons of kind 2 are listed before those of kind 5. An empty
// result makes readTendons refuse the material before it asks the database.
std::vector<int16_t> kindsOfMaterial(int16_t index)
{
    // Steel kinds of the shipped master: 1 PC strands, 2 PC bars, 3 deformed bars, 4 19-wire
    // strands, 5 PC bars of class C. The master holds no carbon-fibre or organic composite
    // tendons; the deformed bars are the tendons registered beside the standard materials.
    switch (index) {
    case 0: return {1};
    case 1: return {4};
    case 2: return {2, 5};
    case 5: return {3};
    default: return {};
    }
}

// Replaces the hook set before; an empty function switches reloading off, since reloadMaster tests
// for it.
void setMasterReload(std::function<void()> reload) { reloadHook() = std::move(reload); }

void reloadMaster()
{
    if (reloadHook())
        reloadHook()();
}

// ---------------------------------------------------------------------------------------------
// Tendon standards

bool TendonStandardSource::load(tablekit::Screen& screen, QString& error)
{
    // Taken before the rows are read: a change falling between the two then makes the save refuse.
    // Taken afterwards, that change would pass for what the screen had shown.
    opened_ = readFrom(basDB::kTendonFile);
    std::vector<MasterTendon> tendons;
    if (!readTendons(material_, tendons, error))
        return false;
    // Reset only once the tendons are read, so a failed read leaves the caller's screen as it was.
    screen = tablekit::Screen{};
    screen.title = QStringLiteral("テンドン規格 - ") + materialCaption(material_);
    screen.note = QStringLiteral("荷重は SI 単位（kN）で入力して下さい。支圧板は1番目の種類の寸法です。");
    Sheet sheet;
    // The position of a column is its value in enum Column. The check, save and replyOf address
    // cells by that value, so a column added or moved here must be changed in the enum and in
    // row.cells as well.
    sheet.columns = {
        tablekit::Column::fixed(QStringLiteral("工法"), 22),
        tablekit::Column::fixed(QStringLiteral("規格"), 8),
        tablekit::Column::text(QStringLiteral("呼び名"), 10, 40),
        tablekit::Column::real(QStringLiteral("周長U(mm)"), 1, 0.1, 9999.9, 9),
        tablekit::Column::real(QStringLiteral("引張荷重Tus(kN)"), 1, 0.1, 99999.9, 11),
        tablekit::Column::real(QStringLiteral("降伏荷重Tys(kN)"), 1, 0.1, 99999.9, 11),
        tablekit::Column::integer(QStringLiteral("余長(mm)"), 0, 9999, 8),
        tablekit::Column::integer(QStringLiteral("支圧板 一辺(mm)"), 0, 9999, 10).optional(),
        tablekit::Column::real(QStringLiteral("支圧板 厚さ(mm)"), 1, 0, 999.9, 10).optional(),
    };
    // Returns the message for the first row that breaks the rule, counted from 1, or an empty
    // string when all rows pass. Equal loads are accepted: with Tus 261, a Tys of 261 passes and
    // 261.1 does not.
    sheet.extraCheck = [](const Sheet& s) {
        for (int r = 0; r < static_cast<int>(s.rows.size()); ++r)
            if (s.number(r, Tys) > s.number(r, Tus))
                return QStringLiteral("%1行目の降伏荷重Tysが引張荷重Tusを超えています。").arg(r + 1);
        return QString();
    };
    // Both lists run parallel to sheet.rows; without clearing them, a second load would leave the
    // old entries in front and replyOf would pick the wrong ones.
    drill_.clear();
    kindNames_.clear();
    for (const MasterTendon& t : tendons) {
        Row row;
        // The master holds the loads in newtons and the sheet in kilonewtons: 261000 becomes 261.
        // Only the first of the bearing plates is shown, and a plate size of 0 becomes an empty
        // cell.
        row.cells = {t.methodName,
                     t.standardName,
                     t.row.name,
                     full(t.row.perimeter),
                     full(t.row.tensileLoadSI / 1000.0),
                     full(t.row.yieldLoadSI / 1000.0),
                     vb::CStr(t.row.extraLength),
                     t.row.plateSide[0] > 0 ? full(t.row.plateSide[0]) : QString(),
                     t.row.plateThickness[0] > 0 ? full(t.row.plateThickness[0]) : QString()};
        row.key = tendonKey(t.row);
        sheet.rows.push_back(std::move(row));
        // Keeps the index within the five diameters: a column of 7 takes the fifth, one of -1 the
        // first.
        const int c = std::clamp<int>(t.drillColumn, 0, 4);
        drill_.push_back(t.row.drilling[static_cast<size_t>(c)]);
        kindNames_.push_back(t.kindName);
    }
    screen.sheets.push_back(std::move(sheet));
    return true;
}

bool TendonStandardSource::save(const tablekit::Screen& screen, QString& error)
{
    const Sheet& sheet = screen.sheet();
    const bool ok = saveInTransaction(basDB::kTendonFile, opened_, QStringLiteral("テンドン規格を保存できませんでした。"), [&](const basDB::ConnectionPtr& conn) {
        for (int r = 0; r < static_cast<int>(sheet.rows.size()); ++r) {
            // The values follow the order of the SET list. Loads go back to newtons, 222.5
            // becoming 222500; the rounding removes the tiny fraction that binary multiplication
            // can leave. Method and standard are fixed columns and are not written.
            QVariantList params{sheet.cell(r, Name).trimmed(),
                                sheet.number(r, Perimeter),
                                std::round(sheet.number(r, Tus) * 1000.0),
                                std::round(sheet.number(r, Tys) * 1000.0),
                                static_cast<int>(sheet.number(r, Extra)),
                                sheet.number(r, PlateSide),
                                sheet.number(r, PlateThickness)};
            params += keyParams(sheet.rows[static_cast<size_t>(r)].key);
            execute(conn,
                    QStringLiteral("UPDATE TENDON SET TD_NAME = ?, TD_SYUTYOU = ?, TD_TENLDSI = ?, TD_SURLDSI = ?, "
                                   "TD_REMAIN = ?, TD_PLTLEG1 = ?, TD_PLTTHK1 = ? "
                                   "WHERE TD_CODE = ? AND TD_MECODE = ? AND TD_STCODE = ? AND TD_NUM = ?"),
                    params);
        }
    }, error);
    if (ok) {
        // The commit has just changed the file, so its state is taken again; otherwise the next
        // save from this open screen would be refused as a change by someone else.
        opened_ = readFrom(basDB::kTendonFile);
        reloadMaster();
    }
    return ok;
}

// Name, standard and numbers come from the sheet as it is now, edits included. The drilling
// diameter and the kind have no column there and come from the lists filled by the last load. A
// row outside the sheet gives an empty string.
QString TendonStandardSource::replyOf(const Sheet& sheet, int row) const
{
    if (row < 0 || row >= static_cast<int>(sheet.rows.size()))
        return QString();
    const QString missing = QStringLiteral("-9E+32");
    // Only an empty cell becomes the missing mark; a 0 that was entered is sent as 0.
    auto num = [&](int column) { return sheet.isEmpty(row, column) ? missing : vb::CStr(sheet.number(row, column)); };
    // A row beyond the list counts as diameter 0, which the reply turns into the missing mark.
    const int16_t drill = row < static_cast<int>(drill_.size()) ? drill_[static_cast<size_t>(row)] : 0;
    const QString kind = row < static_cast<int>(kindNames_.size()) ? kindNames_[static_cast<size_t>(row)] : QString();
    return QStringList{sheet.cell(row, Name).trimmed(), kind, sheet.cell(row, Standard), num(Perimeter),
                       drill > 0 ? vb::CStr(drill) : missing, num(Tus), num(Tys)}
        .join(QLatin1Char(','));
}

// ---------------------------------------------------------------------------------------------
// Drilling diameters

bool DrillDiameterSource::load(tablekit::Screen& screen, QString& error)
{
    opened_ = readFrom(basDB::kTendonFile);
    std::vector<MasterTendon> tendons;
    if (!readTendons(material_, tendons, error))
        return false;
    screen = tablekit::Screen{};
    screen.title = QStringLiteral("削孔径の登録 - ") + materialCaption(material_);
    screen.note = QStringLiteral("削孔径1～5は規格ごとの区分（一般地盤、崩壊性地盤など）です。0 または空欄は区分なしです。");
    Sheet sheet;
    sheet.columns = {tablekit::Column::fixed(QStringLiteral("工法"), 22), tablekit::Column::fixed(QStringLiteral("規格"), 8),
                     tablekit::Column::fixed(QStringLiteral("呼び名"), 10)};
    // The first diameter is declared optional like the others; extraCheck is what makes it
    // compulsory, with a message naming the row.
    for (int c = 1; c <= 5; ++c)
        sheet.columns.push_back(tablekit::Column::integer(QStringLiteral("削孔径%1(mm)").arg(c), 0, 999, 9).optional());
    sheet.extraCheck = [](const Sheet& s) {
        for (int r = 0; r < static_cast<int>(s.rows.size()); ++r)
            if (s.number(r, Drill1) <= 0)
                return msg::NotEntered(QStringLiteral("%1行目の削孔径1").arg(r + 1));
        return QString();
    };
    for (const MasterTendon& t : tendons) {
        Row row;
        row.cells = {t.methodName, t.standardName, t.row.name};
        // Diameter c lands in column Drill1 + c, the same arithmetic save uses to read it back. A
        // diameter of 0 is shown as an empty cell.
        for (int c = 0; c < 5; ++c) {
            const int16_t d = t.row.drilling[static_cast<size_t>(c)];
            row.cells << (d > 0 ? vb::CStr(d) : QString());
        }
        row.key = tendonKey(t.row);
        sheet.rows.push_back(std::move(row));
    }
    screen.sheets.push_back(std::move(sheet));
    return true;
}

bool DrillDiameterSource::save(const tablekit::Screen& screen, QString& error)
{
    const Sheet& sheet = screen.sheet();
    const bool ok = saveInTransaction(basDB::kTendonFile, opened_, QStringLiteral("削孔径を保存できませんでした。"), [&](const basDB::ConnectionPtr& conn) {
        for (int r = 0; r < static_cast<int>(sheet.rows.size()); ++r) {
            QVariantList params;
            // Drill1 is column 3, so c = 4 reads column 7 and fills TD_SAKU5. All five are
            // written, whichever of them the standard of the row uses.
            for (int c = 0; c < 5; ++c)
                params << static_cast<int>(std::lround(sheet.number(r, Drill1 + c)));
            params += keyParams(sheet.rows[static_cast<size_t>(r)].key);
            execute(conn,
                    QStringLiteral("UPDATE TENDON SET TD_SAKU1 = ?, TD_SAKU2 = ?, TD_SAKU3 = ?, TD_SAKU4 = ?, "
                                   "TD_SAKU5 = ? WHERE TD_CODE = ? AND TD_MECODE = ? AND TD_STCODE = ? AND TD_NUM = ?"),
                    params);
        }
    }, error);
    if (ok) {
        // TendonStandardSource works on the same file: a screen of it loaded before this save
        // still holds the old state in its own opened_ and has to be loaded again before it can
        // save.
        opened_ = readFrom(basDB::kTendonFile);
        reloadMaster();
    }
    return ok;
}

// ---------------------------------------------------------------------------------------------
// Search table

bool SearchTableSource::load(tablekit::Screen& screen, QString& error)
{
    opened_ = readFrom(basDB::kKensakuFile);
    basDB::ConnectionPtr conn;
    if (!basDB::OpenConnection(conn, basDB::MasterDBPath(basDB::kKensakuFile))) {
        error = QStringLiteral("検索条件一覧表を読み込めませんでした。");
        return false;
    }
    screen = tablekit::Screen{};
    screen.title = QStringLiteral("検索条件一覧表");
    screen.note = QStringLiteral("自動計算で検索する工法と、その表示順です。");
    screen.sheets.emplace_back();
    Sheet& sheet = screen.sheet();
    sheet.columns = {
        tablekit::Column::fixed(QStringLiteral("No."), 4),
        tablekit::Column::fixed(QStringLiteral("工法"), 26),
        tablekit::Column::fixed(QStringLiteral("規格"), 18),
        tablekit::Column::check(QStringLiteral("検索する"), QStringLiteral("1"), QStringLiteral("0"), 7),
        tablekit::Column::integer(QStringLiteral("表示順"), 1, 999, 6).optional(),
    };
    // A searched method needs a place in the display order; an unsearched one may leave it empty.
    sheet.extraCheck = [](const Sheet& s) {
        for (int r = 0; r < static_cast<int>(s.rows.size()); ++r)
            if (s.cell(r, Searched) == QLatin1String("1") && s.isEmpty(r, Order))
                return msg::NotEntered(QStringLiteral("%1行目の表示順").arg(r + 1));
        return QString();
    };
    try {
        // Collects the standard names by method first, so that the second query can give each
        // method one row with its names joined in KikakuID order.
        std::map<int, QStringList> standards;
        basDB::RecordsetPtr rs;
        basDB::OpenRecordset(conn, rs,
                             QStringLiteral("SELECT KouhouID, KikakuName FROM KikakuTypeTBL ORDER BY KouhouID, KikakuID"));
        for (; !rs->eof(); rs->moveNext())
            standards[rs->int16(QStringLiteral("KouhouID"))] << rs->text(QStringLiteral("KikakuName"));
        basDB::CloseRecordset(rs);
        // DispNo IS NULL is 0 for a numbered method and 1 for the rest, so methods without a
        // number come last; equal numbers are ordered by KouhouID.
        basDB::OpenRecordset(conn, rs,
                             QStringLiteral("SELECT KouhouID, KouhouName, DelFlag, DispNo FROM KouhouListTBL "
                                            "ORDER BY DispNo IS NULL, DispNo, KouhouID"));
        for (; !rs->eof(); rs->moveNext()) {
            Row row;
            const int16_t id = rs->int16(QStringLiteral("KouhouID"));
            const QVariant disp = rs->field(QStringLiteral("DispNo"));
            // Shown as searched only with DelFlag 0 and a display number. A method with DelFlag 0
            // but no number appears unchecked, in keeping with extraCheck.
            const bool searched = rs->int16(QStringLiteral("DelFlag")) == 0 && !disp.isNull();
            // For a method without standards, standards[id] creates an empty list and the cell
            // stays empty.
            row.cells = {vb::CStr(id), rs->text(QStringLiteral("KouhouName")),
                         standards[id].join(QStringLiteral("、")), searched ? QStringLiteral("1") : QStringLiteral("0"),
                         disp.isNull() ? QString() : vb::CStr(disp.toInt())};
            row.key = id;
            sheet.rows.push_back(std::move(row));
        }
        basDB::CloseRecordset(rs);
    } catch (const vb::VbError& e) {
        basDB::CloseConnection(conn);
        error = QStringLiteral("検索条件一覧表を読み込めませんでした。") + QLatin1Char('\r') + e.description();
        return false;
    }
    basDB::CloseConnection(conn);
    return true;
}

bool SearchTableSource::save(const tablekit::Screen& screen, QString& error)
{
    const Sheet& sheet = screen.sheet();
    const bool ok = saveInTransaction(basDB::kKensakuFile, opened_, QStringLiteral("検索条件一覧表を保存できませんでした。"), [&](const basDB::ConnectionPtr& conn) {
        for (int r = 0; r < static_cast<int>(sheet.rows.size()); ++r) {
            const bool searched = sheet.cell(r, Searched) == QLatin1String("1");
            // An empty cell is bound as a null QVariant, so DispNo becomes NULL again instead of 0
            // and the method sorts last on the next load.
            const QVariant order = sheet.isEmpty(r, Order) ? QVariant() : QVariant(int(std::lround(sheet.number(r, Order))));
            // DelFlag is the reverse of the check mark: a searched method is stored as 0, one left
            // out as 1.
            execute(conn, QStringLiteral("UPDATE KouhouListTBL SET DelFlag = ?, DispNo = ? WHERE KouhouID = ?"),
                    {searched ? 0 : 1, order, sheet.rows[static_cast<size_t>(r)].key});
        }
    }, error);
    if (ok)
        opened_ = readFrom(basDB::kKensakuFile);
    return ok;
}

} // namespace Ostrel16::screens
