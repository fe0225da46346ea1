#include "masterdb/basdb.h"
#include "platform/vbnum.h"

#include "platform/appfolder.h"
#include "platform/boundedfile.h"
#include "platform/messages.h"
#include "platform/savefile.h"
#include "platform/vberror.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <set>
#include <pwd.h>
#include <stdio.h>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace basDB {
namespace {

const QString kConnectFailed = QStringLiteral("『データベースに接続できませんでした。』");
const QString kUpdateFailed = QStringLiteral("『データベースを更新できませんでした。』");
const QString kSource = QStringLiteral("basDB");

QString nextConnectionName()
{
    static quint64 counter = 0;
    return QStringLiteral("basDB.%1").arg(++counter);
}

QString nativePath(const QString& path) { return QDir::toNativeSeparators(path); }

QString driverText(const QSqlError& e)
{
    QString t = e.databaseText();
    if (t.isEmpty())
        t = e.driverText();
    if (t.isEmpty())
        t = e.text();
    return t;
}

// Opens an existing database file under a connection name; the driver never creates the
// file (URI mode "rw"). Returns the reason of a failure, empty when open.
QString openExisting(const QString& name, const QString& path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    if (!db.isValid())
        return QStringLiteral("データベース ドライバを読み込めません。");
    // A FIFO or a device is refused before it is opened: opening one would wait for a writer.
    switch (boundedfile::entryAt(path)) {
    case boundedfile::Entry::File: break;
    case boundedfile::Entry::Folder: return boundedfile::folderMessage(path);
    case boundedfile::Entry::Other: return boundedfile::notAFileMessage(path);
    case boundedfile::Entry::Missing: return QStringLiteral("ファイル '%1' が見つかりません。").arg(nativePath(path));
    }
    // So is anything but a file under the names SQLite opens beside it.
    if (const QString side = SideFileRefusal(path); !side.isEmpty())
        return side;
    // Command time-out: 120 seconds of waiting for a lock held by another program.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=120000"));
    QString uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
    db.setDatabaseName(uri + QStringLiteral("?mode=rw"));
    if (!db.open())
        return QStringLiteral("ファイル '%1' を開けません。").arg(nativePath(path));
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        const QSqlError e = probe.lastError();
        if (e.nativeErrorCode() == QLatin1String("26")) // not a database
            return QStringLiteral("データベース形式 '%1' を認識できません。").arg(nativePath(path));
        return driverText(e);
    }
    return {};
}

// The device and inode of the file under `path` (a link followed); false when it cannot be asked.
bool fileIdentity(const QString& path, unsigned long long* device, unsigned long long* inode)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    *device = static_cast<unsigned long long>(st.st_dev);
    *inode = static_cast<unsigned long long>(st.st_ino);
    return true;
}

void dropConnectionName(const QString& name)
{
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// ---- statements of the readers ----------------------------------------------------------

struct Stmt {
    QString sql;
    QVariantList params;
};

template <class Fn>
auto withTendonDB(TendonDB& t, Fn fn) -> std::optional<decltype(fn())>
{
    struct Closer {
        TendonDB& t;
        ~Closer() { t.CloseTendonDB(); }
    } closer{t};
    if (!t.OpenTendonDB())
        return std::nullopt;
    return fn();
}

} // namespace

QString columnName(const char* prefix, int n) { return QLatin1String(prefix) + QString::number(n); }

// ---- files and folders ------------------------------------------------------------------

QStringList MasterDBFiles() { return {kTmstFile, kTendonFile, kNameFile, kKensakuFile}; }
QString DataFolder() { return appfolder::appPath() + QStringLiteral("TelvorData/"); }
QString WorkFolder() { return DataFolder() + QStringLiteral("AncDB00/"); }
QString DefaultFolder() { return DataFolder() + QStringLiteral("Default/"); }
QString MasterDBPath(const QString& fileName) { return WorkFolder() + fileName; }

// ---- Connection --------------------------------------------------------------------------

Connection::Connection(QString name, QString path)
    : name_(std::move(name)), path_(std::move(path))
{
}

Connection::~Connection() { close(); }

bool Connection::isOpen() const
{
    if (!open_ || !QSqlDatabase::contains(name_))
        return false;
    return QSqlDatabase::database(name_, false).isOpen();
}

QSqlDatabase Connection::database() const { return QSqlDatabase::database(name_, false); }

void Connection::close()
{
    for (auto& w : recordsets_)
        if (auto rs = w.lock())
            rs->close();
    recordsets_.clear();
    if (!name_.isEmpty() && QSqlDatabase::contains(name_))
        dropConnectionName(name_);
    open_ = false;
}

// ---- Recordset ---------------------------------------------------------------------------

Recordset::~Recordset() { close(); }

void Recordset::close()
{
    if (query_) {
        query_->finish();
        query_.reset();
    }
    onRow_ = false;
}

void Recordset::moveNext()
{
    if (!onRow_)
        vb::raise(ErrNoCurrentRecord, kSource,
                  QStringLiteral("BOF と EOF のいずれかが True になっているか、または現在のレコードが削除されています。"
                                 "要求された操作には、現在のレコードが必要です。"));
    onRow_ = query_->next();
}

QVariant Recordset::field(const QString& name) const
{
    if (!query_)
        vb::raise(ErrConnectionClosed, kSource, QStringLiteral("オブジェクトが閉じている場合は、操作は許可されません。"));
    const int i = query_->record().indexOf(name);
    if (i < 0)
        vb::raise(ErrItemNotFound, kSource,
                  QStringLiteral("要求された名前、または序数に対応する項目がコレクションで見つかりません。"));
    if (!onRow_)
        vb::raise(ErrNoCurrentRecord, kSource,
                  QStringLiteral("BOF と EOF のいずれかが True になっているか、または現在のレコードが削除されています。"
                                 "要求された操作には、現在のレコードが必要です。"));
    return query_->value(i);
}

QString Recordset::text(const QString& name) const
{
    const QVariant v = field(name);
    return v.isNull() ? QString() : v.toString();
}

double Recordset::number(const QString& name) const
{
    const QVariant v = field(name);
    return v.isNull() ? 0.0 : v.toDouble();
}

int16_t Recordset::int16(const QString& name) const
{
    return vb::CInt(number(name));
}

// ---- operations --------------------------------------------------------------------------

bool ConnectDB(ConnectionPtr& conn, const QString& path)
{
    if (conn && conn->isOpen())
        return true;
    return OpenConnection(conn, path);
}

bool OpenConnection(ConnectionPtr& conn, const QString& path)
{
    conn.reset(); // a former connection of the variable is closed here
    auto c = std::shared_ptr<Connection>(new Connection(nextConnectionName(), path));
    // The file opened is the one under the name before and after the open (the same both times).
    unsigned long long device = 0;
    unsigned long long inode = 0;
    const bool before = fileIdentity(path, &device, &inode);
    const QString reason = openExisting(c->name_, path);
    if (!reason.isEmpty()) {
        c->close();
        msg::MsgBox(reason + kConnectFailed, msg::vbOKOnly);
        return false;
    }
    unsigned long long deviceAfter = 0;
    unsigned long long inodeAfter = 0;
    if (before && fileIdentity(path, &deviceAfter, &inodeAfter) && deviceAfter == device && inodeAfter == inode) {
        c->device_ = device;
        c->inode_ = inode;
    }
    c->open_ = true;
    conn = std::move(c);
    return true;
}

void OpenRecordset(const ConnectionPtr& conn, RecordsetPtr& rs, const QString& sql, const QVariantList& params)
{
    rs = std::shared_ptr<Recordset>(new Recordset());
    if (!conn || !conn->isOpen())
        vb::raise(ErrConnectionClosed, kSource,
                  QStringLiteral("この操作を実行するために接続を使用することはできません。"
                                 "接続が閉じているか、このコンテキストでは無効です。"));
    auto q = std::make_unique<QSqlQuery>(conn->database());
    q->setForwardOnly(true);
    if (!q->prepare(sql))
        vb::raise(ErrCommand, kSource, driverText(q->lastError()));
    for (const QVariant& p : params)
        q->addBindValue(p);
    if (!q->exec())
        vb::raise(ErrCommand, kSource, driverText(q->lastError()));
    const bool select = q->isSelect();
    rs->affected_ = select ? 0 : q->numRowsAffected();
    if (!select)
        return; // an action statement yields no rows: its recordset stays closed
    rs->query_ = std::move(q);
    rs->onRow_ = rs->query_->next();
    auto& list = conn->recordsets_;
    std::erase_if(list, [](const std::weak_ptr<Recordset>& w) { return w.expired(); });
    list.push_back(rs);
}

void CloseRecordset(RecordsetPtr& rs)
{
    if (rs && rs->isOpen())
        rs->close();
    rs.reset();
}

void CloseConnection(ConnectionPtr& conn)
{
    if (conn && conn->isOpen())
        conn->close();
    conn.reset();
}

bool UnderItsName(const ConnectionPtr& conn, QString* reason)
{
    if (!conn)
        return false;
    // The instant before a commit, as a save's rename is one (the tests hold a save there).
    savefile::testing::runBeforeReplace(conn->path());
    unsigned long long device = 0;
    unsigned long long inode = 0;
    const bool same = conn->inode_ != 0 && fileIdentity(conn->path(), &device, &inode) && device == conn->device_
                      && inode == conn->inode_;
    if (!same && reason)
        *reason = QStringLiteral("ファイル「%1」は、保存の途中でほかのプログラムによって別の名前に移されました"
                                 "（起動したプログラムがマスターデータベースを既定のデータに戻すときなど）。"
                                 "保存した内容はこのファイルに入っていません。画面を開き直して、もう一度保存してください。")
                      .arg(nativePath(conn->path()));
    return same;
}

OpenedFile OpenedFileOf(const QString& path)
{
    OpenedFile f;
    if (!fileIdentity(path, &f.device, &f.inode))
        return {};
    qint64 size = 0;
    if (boundedfile::digest(path, savefile::kMaxCopyBytes, &f.sha256, &size) != boundedfile::Read::Ok)
        return {};
    f.size = size;
    return f;
}

bool StillAsOpened(const ConnectionPtr& conn, const OpenedFile& opened, QString* reason)
{
    if (!conn)
        return false;
    const OpenedFile now = OpenedFileOf(conn->path());
    const bool same = opened.known() && now == opened && conn->device_ == opened.device && conn->inode_ == opened.inode;
    if (!same && reason)
        *reason = QStringLiteral("ファイル「%1」は、この画面を開いた後に、ほかのプログラムによって置き換えられたか変更されました"
                                 "（マスターデータベースを既定のデータに戻したときなど）。この画面の内容は保存していません。"
                                 "画面を開き直して、もう一度入力してください。")
                      .arg(nativePath(conn->path()));
    return same;
}

// ---- the tendon master's statements --------------------------------------------------------

void OpenKinds(const ConnectionPtr& tmst, RecordsetPtr& rs)
{
    OpenRecordset(tmst, rs,
                  QStringLiteral("SELECT MT_CODE , MT_MECODE , MT_MENAME , MT_DLTFLG FROM TMST "
                                 "WHERE MT_MECODE = 0 AND MT_CODE <> 9 AND MT_DLTFLG = ? ORDER BY MT_CODE"),
                  {QStringLiteral("0")});
}

void OpenMethods(const ConnectionPtr& tmst, RecordsetPtr& rs, int16_t kind)
{
    OpenRecordset(tmst, rs,
                  QStringLiteral("SELECT MT_CODE , MT_MECODE , MT_MENAME , MT_DLTFLG , MT_MEDISPNO FROM TMST "
                                 "WHERE MT_MECODE <> 0 AND MT_CODE = ? AND MT_DLTFLG = ? "
                                 "ORDER BY MT_CODE, MT_MEDISPNO, MT_MECODE"),
                  {kind, QStringLiteral("0")});
}

void OpenStandards(const ConnectionPtr& tmst, RecordsetPtr& rs, int16_t kind, int16_t method)
{
    OpenRecordset(tmst, rs,
                  QStringLiteral("SELECT MT_CODE , MT_MECODE , MT_STANUM , MT_STANAME1 , MT_STANAME2 , "
                                 "MT_STANAME3 , MT_STANAME4 , MT_STANAME5 FROM TMST "
                                 "WHERE MT_CODE = ? AND MT_MECODE = ?"),
                  {kind, method});
}

void OpenMethodRow(const ConnectionPtr& tmst, RecordsetPtr& rs, int16_t kind, int16_t method)
{
    OpenRecordset(tmst, rs,
                  QStringLiteral("SELECT * FROM TMST WHERE MT_CODE = ? AND MT_MECODE = ? ORDER BY MT_MECODE"),
                  {kind, method});
}

void OpenTendons(const ConnectionPtr& tendon, RecordsetPtr& rs, int16_t kind, int16_t method, int16_t standard)
{
    QString sql = QStringLiteral("SELECT * FROM TENDON WHERE TD_CODE = ? AND TD_MECODE = ?");
    QVariantList params{kind, method};
    if (standard != -1) {
        sql += QStringLiteral(" AND TD_STCODE = ?");
        params << standard;
    }
    sql += QStringLiteral(" ORDER BY TD_NUM, TD_STCODE");
    OpenRecordset(tendon, rs, sql, params);
}

void OpenTendonValues(const ConnectionPtr& tendon, RecordsetPtr& rs, int16_t kind, int16_t method,
                      int16_t standard, int16_t num, UnsetStandard unset)
{
    QString sql = QStringLiteral("SELECT TD_CODE , TD_MECODE , TD_STCODE , TD_NUM , TD_MAN1 , TD_FIX1 , TD_RNG1 , "
                                 "TD_MAN2 , TD_FIX2 , TD_RNG2 , TD_RSI_Mansyon , TD_SSL_Shiatutai , "
                                 "TD_Kusabi_SentanLen , TD_NAME FROM TENDON WHERE TD_CODE = ? AND TD_MECODE = ?");
    QVariantList params{kind, method};
    if (standard != -1 || unset == UnsetStandard::AsCode) {
        sql += QStringLiteral(" AND TD_STCODE = ?");
        params << standard;
    }
    sql += QStringLiteral(" AND TD_NUM = ? ORDER BY TD_NUM, TD_STCODE");
    params << num;
    OpenRecordset(tendon, rs, sql, params);
}

void OpenPlateNames(const ConnectionPtr& name, RecordsetPtr& rs, int16_t kind, int16_t method)
{
    QStringList cols;
    for (int k = 1; k <= 10; ++k)
        cols << columnName("NM_PLATE", k);
    OpenRecordset(name, rs,
                  QStringLiteral("SELECT NM_CODE , NM_MECODE , ") + cols.join(QStringLiteral(" , ")) +
                      QStringLiteral(" FROM NAME WHERE NM_CODE = ? AND NM_MECODE = ? ORDER BY NM_MECODE"),
                  {kind, method});
}

// ---- readers ----------------------------------------------------------------------------

int16_t MethodInfo::drillingColumn(int16_t standard) const
{
    const int i = standard < 0 ? 0 : standard;
    return i < static_cast<int>(sakuf.size()) ? sakuf[i] : 0;
}

bool TendonDB::OpenTendonDB()
{
    if (!ConnectDB(ConnTmst, MasterDBPath(kTmstFile)))
        return false;
    return ConnectDB(ConnTendon, MasterDBPath(kTendonFile));
}

void TendonDB::CloseTendonDB()
{
    CloseConnection(ConnTmst);
    CloseConnection(ConnTendon);
}

std::optional<std::vector<KindRow>> TendonDB::Kinds()
{
    return withTendonDB(*this, [&] {
        std::vector<KindRow> rows;
        RecordsetPtr rs;
        OpenKinds(ConnTmst, rs);
        for (; !rs->eof(); rs->moveNext())
            rows.push_back({rs->int16(QStringLiteral("MT_CODE")), rs->text(QStringLiteral("MT_MENAME"))});
        CloseRecordset(rs);
        return rows;
    });
}

std::optional<std::vector<MethodRow>> TendonDB::Methods(int16_t kind)
{
    return withTendonDB(*this, [&] {
        std::vector<MethodRow> rows;
        RecordsetPtr rs;
        OpenMethods(ConnTmst, rs, kind);
        for (; !rs->eof(); rs->moveNext())
            rows.push_back({rs->int16(QStringLiteral("MT_MECODE")), rs->text(QStringLiteral("MT_MENAME")),
                            rs->int16(QStringLiteral("MT_MEDISPNO"))});
        CloseRecordset(rs);
        return rows;
    });
}

std::optional<StandardList> TendonDB::Standards(int16_t kind, int16_t method)
{
    return withTendonDB(*this, [&] {
        StandardList list;
        RecordsetPtr rs;
        OpenStandards(ConnTmst, rs, kind, method);
        if (!rs->eof()) {
            list.found = true;
            list.count = rs->int16(QStringLiteral("MT_STANUM"));
            for (int i = 0; i < 5; ++i)
                list.names[i] = rs->text(columnName("MT_STANAME", i + 1));
        }
        CloseRecordset(rs);
        return list;
    });
}

std::optional<MethodInfo> TendonDB::Method(int16_t kind, int16_t method)
{
    return withTendonDB(*this, [&] {
        MethodInfo info;
        RecordsetPtr rs;
        OpenMethodRow(ConnTmst, rs, kind, method);
        if (!rs->eof()) {
            info.found = true;
            info.count = rs->int16(QStringLiteral("MT_STANUM"));
            for (int i = 0; i < 7; ++i) {
                info.standardNames[i] = rs->text(columnName("MT_STANAME", i + 1));
                info.sakuf[i] = rs->int16(columnName("MT_SAKUF", i + 1));
            }
            for (int c = 0; c < 5; ++c)
                for (int l = 0; l < 4; ++l)
                    info.typeNames[c][l] = rs->text(columnName("MT_TYPNAME", (c + 1) * 10 + l + 1));
        }
        CloseRecordset(rs);
        return info;
    });
}

std::optional<std::vector<TendonRow>> TendonDB::Tendons(int16_t kind, int16_t method, int16_t standard)
{
    return withTendonDB(*this, [&] {
        std::vector<TendonRow> rows;
        RecordsetPtr rs;
        OpenTendons(ConnTendon, rs, kind, method, standard);
        for (; !rs->eof(); rs->moveNext()) {
            TendonRow r;
            r.kind = rs->int16(QStringLiteral("TD_CODE"));
            r.method = rs->int16(QStringLiteral("TD_MECODE"));
            r.standard = rs->int16(QStringLiteral("TD_STCODE"));
            r.num = rs->int16(QStringLiteral("TD_NUM"));
            r.name = rs->text(QStringLiteral("TD_NAME"));
            r.perimeter = rs->number(QStringLiteral("TD_SYUTYOU"));
            r.tensileLoadSI = rs->number(QStringLiteral("TD_TENLDSI"));
            r.yieldLoadSI = rs->number(QStringLiteral("TD_SURLDSI"));
            r.extraLength = rs->int16(QStringLiteral("TD_REMAIN"));
            for (int k = 0; k < 10; ++k) {
                r.plateSide[k] = rs->number(columnName("TD_PLTLEG", k + 1));
                r.plateThickness[k] = rs->number(columnName("TD_PLTTHK", k + 1));
            }
            for (int c = 0; c < 5; ++c)
                r.drilling[c] = rs->int16(columnName("TD_SAKU", c + 1));
            rows.push_back(std::move(r));
        }
        CloseRecordset(rs);
        return rows;
    });
}

std::optional<TendonValues> TendonDB::Values(int16_t kind, int16_t method, int16_t standard, int16_t num)
{
    return withTendonDB(*this, [&] {
        TendonValues v;
        RecordsetPtr rs;
        OpenTendonValues(ConnTendon, rs, kind, method, standard, num, UnsetStandard::AsCode);
        if (!rs->eof()) {
            auto single = [&](const char* col) { return static_cast<float>(rs->number(QLatin1String(col))); };
            v.found = true;
            v.man1 = single("TD_MAN1");
            v.fix1 = single("TD_FIX1");
            v.rng1 = single("TD_RNG1");
            v.man2 = single("TD_MAN2");
            v.fix2 = single("TD_FIX2");
            v.rng2 = single("TD_RNG2");
            v.rsiMansyon = single("TD_RSI_Mansyon");
            v.sslShiatutai = single("TD_SSL_Shiatutai");
            v.kusabiSentanLen = single("TD_Kusabi_SentanLen");
        }
        CloseRecordset(rs);
        return v;
    });
}

std::optional<std::vector<PlateType>> ReadPlateTypes(int16_t kind, int16_t method)
{
    ConnectionPtr conn;
    struct Closer {
        ConnectionPtr& c;
        ~Closer() { CloseConnection(c); }
    } closer{conn};
    if (!ConnectDB(conn, MasterDBPath(kNameFile)))
        return std::nullopt;
    RecordsetPtr rs;
    OpenPlateNames(conn, rs, kind, method);
    std::vector<PlateType> types;
    for (; !rs->eof(); rs->moveNext())
        for (int k = 1; k <= 10; ++k) {
            const QString name = rs->text(columnName("NM_PLATE", k));
            if (!name.isEmpty())
                types.push_back({static_cast<int16_t>(k), name});
        }
    CloseRecordset(rs);
    return types;
}

// ---- data level and upgrade ------------------------------------------------------------

namespace {

QString versionOf(const ConnectionPtr& conn)
{
    try {
        RecordsetPtr rs;
        OpenRecordset(conn, rs,
                      QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"),
                      {QStringLiteral("FileVersionTBL")});
        const bool has = !rs->eof();
        CloseRecordset(rs);
        if (!has)
            return {};
        OpenRecordset(conn, rs, QStringLiteral("SELECT ID , FileVersion FROM FileVersionTBL ORDER BY ID"));
        const QString v = rs->eof() ? QString() : rs->text(QStringLiteral("FileVersion"));
        CloseRecordset(rs);
        return v;
    } catch (const vb::VbError&) {
        return {};
    }
}

Stmt createVersionTable()
{
    return {QStringLiteral("CREATE TABLE FileVersionTBL ( ID INTEGER , FileVersion TEXT )"), {}};
}
Stmt insertVersion()
{
    return {QStringLiteral("INSERT INTO FileVersionTBL ( ID , FileVersion ) VALUES ( ? , ? )"), {1, kDataLevel}};
}
Stmt setDispNo(const QString& table, const QString& column, const QString& keys, int d, const QVariantList& key)
{
    QVariantList p{d};
    p += key;
    return {QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(table, column, keys), p};
}

std::vector<Stmt> tmstStatements()
{
    std::vector<Stmt> s;
    s.push_back({QStringLiteral("INSERT INTO TMST ( MT_CODE , MT_MECODE , MT_DLTFLG , MT_INTFLG , MT_MENAME , MT_STANUM , "
                                "MT_STANAME1 , MT_STATITL1 , MT_SAKUF1 , MT_TENLD1SI , MT_SURLD1SI , "
                                "MT_STANAME2 , MT_STATITL2 , MT_SAKUF2 , MT_TENLD2SI , MT_SURLD2SI , "
                                "MT_SAKUF3 , MT_SAKUF4 , MT_SAKUF5 , MT_SAKUF6 , MT_SAKUF7 , "
                                "MT_TYPNAME11 , MT_TYPNAME12 , MT_ASS ) VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
                 {1, 18, QStringLiteral("0"), 0, QStringLiteral("KPアンカー"), 2,
                  QStringLiteral("KP5"), QStringLiteral("KP5"), 0, 183000, 156000,
                  QStringLiteral("KP6"), QStringLiteral("KP6"), 0, 261000, 222000,
                  0, 0, 0, 0, 0,
                  QStringLiteral("KPアンカー"), QStringLiteral("標準"), QStringLiteral("メーカー資料　H23")}});
    s.push_back({QStringLiteral("UPDATE TMST SET MT_STANUM = ? WHERE MT_CODE = ? AND MT_MECODE = ?"), {18, 1, 0}});
    s.push_back({QStringLiteral("ALTER TABLE TMST ADD COLUMN MT_MEDISPNO INTEGER"), {}});
    const QString keys = QStringLiteral("MT_CODE = ? AND MT_MECODE = ?");
    static const int kind1[18] = {18, 9, 14, 16, 17, 4, 10, 3, 13, 1, 5, 6, 7, 14, 11, 12, 8, 2};
    for (int m = 1; m <= 18; ++m)
        s.push_back(setDispNo(QStringLiteral("TMST"), QStringLiteral("MT_MEDISPNO"), keys, kind1[m - 1], {1, m}));
    s.push_back(setDispNo(QStringLiteral("TMST"), QStringLiteral("MT_MEDISPNO"), keys, 1, {2, 1}));
    static const int kind3[4] = {3, 2, 4, 1};
    for (int m = 1; m <= 4; ++m)
        s.push_back(setDispNo(QStringLiteral("TMST"), QStringLiteral("MT_MEDISPNO"), keys, kind3[m - 1], {3, m}));
    s.push_back(setDispNo(QStringLiteral("TMST"), QStringLiteral("MT_MEDISPNO"), keys, 1, {4, 1}));
    s.push_back(setDispNo(QStringLiteral("TMST"), QStringLiteral("MT_MEDISPNO"), keys, 1, {5, 1}));
    // The level last: a file shows "11.02" only when everything before has been done.
    s.push_back(createVersionTable());
    s.push_back(insertVersion());
    return s;
}

std::vector<Stmt> tendonStatements()
{
    struct Row {
        const char* name;
        int st, num;
        double syutyou;
        int tenld, surld, leg1, leg2, thk, plth, nut1, nut2, saku1;
    };
    static const Row rows[14] = {
        {"KP5-1", 0, 0, 38.6, 183000, 156000, 200, 200, 19, 87, 118, 60, 90},
        {"KP5-2", 0, 1, 77.2, 366000, 312000, 200, 200, 19, 87, 118, 88, 90},
        {"KP5-3", 0, 2, 115.9, 549000, 468000, 230, 200, 19, 87, 118, 88, 90},
        {"KP5-4", 0, 3, 120.6, 732000, 624000, 250, 230, 19, 87, 118, 88, 90},
        {"KP5-5", 0, 4, 120.6, 915000, 780000, 270, 250, 19, 98, 138, 108, 90},
        {"KP5-6", 0, 5, 163.7, 1098000, 936000, 300, 270, 22, 98, 138, 108, 115},
        {"KP5-7", 0, 6, 163.7, 1281000, 1092000, 320, 300, 25, 98, 138, 108, 115},
        {"KP6-1", 1, 0, 46.3, 261000, 222000, 200, 200, 19, 87, 118, 60, 90},
        {"KP6-2", 1, 1, 92.6, 522000, 444000, 230, 200, 19, 87, 118, 88, 90},
        {"KP6-3", 1, 2, 115.3, 783000, 666000, 250, 250, 19, 98, 138, 108, 90},
        {"KP6-4", 1, 3, 160.6, 1044000, 888000, 300, 270, 22, 98, 138, 108, 115},
        {"KP6-5", 1, 4, 170.9, 1305000, 1110000, 320, 300, 25, 118, 189, 148, 115},
        {"KP6-6", 1, 5, 174.6, 1566000, 1332000, 350, 320, 28, 118, 189, 148, 115},
        {"KP6-7", 1, 6, 174.6, 1827000, 1554000, 380, 350, 32, 118, 189, 148, 115},
    };
    std::vector<Stmt> s;
    const QString sql = QStringLiteral(
        "INSERT INTO TENDON ( TD_CODE , TD_MECODE , TD_STCODE , TD_NUM , TD_FLG , TD_NAME , TD_DIAMETER , "
        "TD_SYUTYOU , TD_TENLD , TD_TENLDSI , TD_SURLD , TD_SURLDSI , TD_REMAIN , TD_PLTLEG1 , TD_PLTLEG2 , "
        "TD_PLTTHK1 , TD_PLTTHK2 , TD_PLTH1 , TD_PLTH2 , TD_NUT1 , TD_NUT2 , TD_SAKU1 ) "
        "VALUES ( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )");
    for (const Row& r : rows)
        s.push_back({sql, {1, 18, r.st, r.num, 1, QString::fromLatin1(r.name), 0, r.syutyou, 0, r.tenld, 0, r.surld,
                           1000, r.leg1, r.leg2, r.thk, r.thk, r.plth, r.plth, r.nut1, r.nut2, r.saku1}});
    s.push_back(createVersionTable());
    s.push_back(insertVersion());
    return s;
}

std::vector<Stmt> nameStatements()
{
    std::vector<Stmt> s;
    s.push_back({QStringLiteral("INSERT INTO NAME ( NM_CODE , NM_MECODE , NM_PLATE1 , NM_PLATE2 , NM_NAT1 , NM_NAT2 ) "
                                "VALUES ( ?, ?, ?, ?, ?, ? )"),
                 {1, 18, QStringLiteral("18N/mm2"), QStringLiteral("24N/mm2"), QStringLiteral("溝付き支圧板"),
                  QStringLiteral("ｱﾝｶｰﾍｯﾄﾞ(RN型)")}});
    s.push_back(createVersionTable());
    s.push_back(insertVersion());
    return s;
}

std::vector<Stmt> kensakuStatements()
{
    std::vector<Stmt> s;
    const QStringList prefixes{QString(), QStringLiteral("Backup")};
    for (const QString& p : prefixes)
        s.push_back({QStringLiteral("INSERT INTO %1KouhouListTBL ( KouhouID , KouhouName , JyoukenID , DelFlag ) "
                                    "VALUES ( ?, ?, ?, ? )").arg(p),
                     {28, QStringLiteral("KPアンカー"), 1, 0}});
    for (const QString& p : prefixes)
        s.push_back({QStringLiteral("ALTER TABLE %1KouhouListTBL ADD COLUMN DispNo INTEGER").arg(p), {}});
    for (const QString& p : prefixes) {
        const QString table = p + QStringLiteral("KouhouListTBL");
        const QString keys = QStringLiteral("KouhouID = ?");
        for (int id = 1; id <= 22; ++id)
            s.push_back(setDispNo(table, QStringLiteral("DispNo"), keys, id == 1 ? 1 : id + 1, {id}));
        s.push_back(setDispNo(table, QStringLiteral("DispNo"), keys, 26, {25}));
        s.push_back(setDispNo(table, QStringLiteral("DispNo"), keys, 2, {28}));
    }
    for (const QString& p : prefixes)
        for (int k = 0; k < 2; ++k)
            s.push_back({QStringLiteral("INSERT INTO %1KikakuTypeTBL ( KouhouID , KikakuID , KikakuName , KouhouTypeID ) "
                                        "VALUES ( ?, ?, ?, ? )").arg(p),
                         {28, k, k == 0 ? QStringLiteral("KP5") : QStringLiteral("KP6"), 1}});
    for (const QString& p : prefixes)
        for (int item : {2, 4, 8, 10})
            s.push_back({QStringLiteral("INSERT INTO %1CheckMarkTBL ( KouhouID , TypeItemID ) VALUES ( ?, ? )").arg(p),
                         {28, item}});
    s.push_back(createVersionTable());
    s.push_back(insertVersion());
    return s;
}

// Runs the statements of one file in one transaction. Returns the reason of a failure,
// empty when committed; on failure nothing of the file has changed.
QString runInTransaction(const ConnectionPtr& conn, const std::vector<Stmt>& statements)
{
    QSqlDatabase db = conn->database();
    if (!db.transaction())
        return driverText(db.lastError());
    try {
        for (const Stmt& st : statements) {
            RecordsetPtr rs;
            OpenRecordset(conn, rs, st.sql, st.params);
            CloseRecordset(rs);
        }
    } catch (const vb::VbError& e) {
        db.rollback();
        return e.description();
    }
    QString moved;
    if (!UnderItsName(conn, &moved)) {
        db.rollback();
        return moved;
    }
    if (!db.commit()) {
        const QString reason = driverText(db.lastError());
        db.rollback();
        return reason;
    }
    return {};
}

} // namespace

QString GetDBVersion(const QString& path)
{
    // A connection of its own that never shows the connect message.
    const QString name = nextConnectionName();
    QString version;
    if (openExisting(name, path).isEmpty()) {
        QSqlQuery q(QSqlDatabase::database(name, false));
        if (q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND lower(name) = 'fileversiontbl'"))
            && q.next()) {
            q.finish();
            if (q.exec(QStringLiteral("SELECT FileVersion FROM FileVersionTBL ORDER BY ID")) && q.next())
                version = q.value(0).toString();
        }
    }
    dropConnectionName(name);
    return version;
}

bool UpgradeMasterDB(const QString& folder, const std::function<void(const QString& file)>& upgraded)
{
    QString dir = folder;
    if (!dir.endsWith(QLatin1Char('/')) && !dir.endsWith(QLatin1Char('\\')))
        dir += QLatin1Char('/');
    using Maker = std::vector<Stmt> (*)();
    const std::pair<QString, Maker> files[4] = {
        {kTmstFile, &tmstStatements},
        {kTendonFile, &tendonStatements},
        {kNameFile, &nameStatements},
        {kKensakuFile, &kensakuStatements},
    };
    for (const auto& [file, make] : files) {
        ConnectionPtr conn;
        if (!ConnectDB(conn, dir + file))
            return false;
        if (versionOf(conn) == kDataLevel) {
            CloseConnection(conn);
            if (upgraded)
                upgraded(file);
            continue;
        }
        const QString reason = runInTransaction(conn, make());
        CloseConnection(conn);
        if (!reason.isEmpty()) {
            msg::MsgBox(QStringLiteral("ファイル '%1' :\r%2").arg(nativePath(dir + file), reason) + kUpdateFailed,
                        msg::vbOKOnly | msg::vbExclamation);
            return false;
        }
        if (upgraded)
            upgraded(file);
    }
    return true;
}

// ---- shipped copies ----------------------------------------------------------------------

namespace {

// Splits a script into statements at the semicolons that stand outside texts, quoted
// names and comments; comments are dropped.
QStringList splitSql(const QString& script)
{
    QStringList out;
    QString cur;
    enum { Normal, Single, Double, Bracket, Line, Block } state = Normal;
    const int n = script.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = script[i];
        const QChar next = i + 1 < n ? script[i + 1] : QChar();
        switch (state) {
        case Normal:
            if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
                state = Line;
                ++i;
                continue;
            }
            if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
                state = Block;
                ++i;
                continue;
            }
            if (c == QLatin1Char(';')) {
                if (!cur.trimmed().isEmpty())
                    out << cur.trimmed();
                cur.clear();
                continue;
            }
            if (c == QLatin1Char('\''))
                state = Single;
            else if (c == QLatin1Char('"'))
                state = Double;
            else if (c == QLatin1Char('['))
                state = Bracket;
            cur += c;
            break;
        case Single:
        case Double:
            cur += c;
            if (c == (state == Single ? QLatin1Char('\'') : QLatin1Char('"'))) {
                if (next == c) { // doubled quote inside the text
                    cur += next;
                    ++i;
                } else {
                    state = Normal;
                }
            }
            break;
        case Bracket:
            cur += c;
            if (c == QLatin1Char(']'))
                state = Normal;
            break;
        case Line:
            if (c == QLatin1Char('\n')) {
                state = Normal;
                cur += c;
            }
            break;
        case Block:
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                state = Normal;
                ++i;
                cur += QLatin1Char(' ');
            }
            break;
        }
    }
    if (!cur.trimmed().isEmpty())
        out << cur.trimmed();
    return out;
}

QString sqlScriptPath(const QString& fileName)
{
    const QString script = QFileInfo(fileName).completeBaseName() + QStringLiteral(".sql");
    const QString own = DefaultFolder() + script;
    if (QFileInfo(own).isFile())
        return own;
    const QString assets = appfolder::assetsPath();
    if (!assets.isEmpty()) {
        const QString shipped = assets + QStringLiteral("TelvorData/Default/") + script;
        if (QFileInfo(shipped).isFile())
            return shipped;
    }
    return own;
}

// The journals SQLite may have left beside a database file that is replaced whole: a journal
// of the old file must not be played into the new one.
void removeJournals(const QString& path)
{
    for (const QString& suffix : JournalSuffixes())
        QFile::remove(path + suffix);
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// The tables of each master file that the readers and the engine read.
QStringList requiredTables(const QString& fileName)
{
    if (fileName == kTmstFile)
        return {QStringLiteral("TMST")};
    if (fileName == kTendonFile)
        return {QStringLiteral("TENDON")};
    if (fileName == kNameFile)
        return {QStringLiteral("NAME")};
    if (fileName == kKensakuFile)
        return {QStringLiteral("KouhouListTBL"), QStringLiteral("KikakuTypeTBL"), QStringLiteral("CheckMarkTBL")};
    return {};
}

// The reason of a file the driver could not read: the file and the driver's words.
QString unreadable(const QString& path, const QSqlError& e)
{
    return QStringLiteral("ファイル '%1' を読み込めません。（%2）").arg(nativePath(path), driverText(e));
}

// SQLite's primary result code of a driver's error (the extended codes carry it in their low byte).
int primaryCode(const QSqlError& e)
{
    bool ok = false;
    const int code = e.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : -1;
}

// SQLite's result codes of a database held by another program (busy, locked), or of a journal
// that a read-only open cannot roll back (read only): the file is not judged.
bool busyCode(const QSqlError& e)
{
    const int code = primaryCode(e);
    return code == 5 || code == 6 || code == 8;
}

// What a file the check could not judge is: held by another program, or waiting for a rollback
// that the start cannot write.
DatabaseState notJudged(const QSqlError& e) { return primaryCode(e) == 8 ? DatabaseState::Unsettled : DatabaseState::Busy; }

// The reason of a file that another program holds.
QString heldText(const QString& path)
{
    return QStringLiteral("ファイル '%1' は、ほかのプログラムが使用中です（書き込みの途中）。").arg(nativePath(path));
}

// The name a kept copy of `fileName` has, in either of its two forms: the program's own,
// "<file>.<kind>-<number>-<yyyyMMdd>T<HHmmss>Z" (the number counts the copies of that database
// up, the UTC date and time are for the reader), and the form of its earlier versions,
// "<file>.<kind>-<yyyyMMdd>-<HHmmss>" in local time with "-<n>" when that second was taken;
// then a journal's ending. Named captures: kind, date, time and n (the earlier form), seq and
// utc (the program's own form), journal.
QRegularExpression keptName(const QString& fileName)
{
    // Anchored at both ends of the name ('$' would let a last line feed through).
    return QRegularExpression(QRegularExpression::anchoredPattern(
        QStringLiteral("%1\\.(?<kind>damaged|replaced)-(?:(?<date>\\d{8})-(?<time>\\d{6})(?:-(?<n>\\d{1,3}))?"
                       "|(?<seq>\\d{6,9})-(?<utc>\\d{8}T\\d{6}Z))(?<journal>-journal|-wal|-shm)?")
            .arg(QRegularExpression::escape(fileName))));
}

// Whether the file is one the user owns, a regular file and no link.
bool ownRegularFile(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid();
}

} // namespace

QStringList JournalSuffixes()
{
    return {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
}

QString DatabaseFileBehind(const QString& path)
{
    const QFileInfo info(path);
    const QString resolved = info.canonicalFilePath();
    return resolved.isEmpty() ? info.absoluteFilePath() : resolved;
}

namespace {
// What stands under the journals' names beside `file` that SQLite must not open: the message
// naming the first, with `database` ("データベース「…」", how the start names the database)
// after it; empty when each is a regular file or nothing.
QString sideFileRefusalBeside(const QString& file, const QString& database)
{
    for (const QString& suffix : JournalSuffixes()) {
        const QString side = file + suffix;
        struct stat st {};
        // Nothing there (or nothing that can be asked, which SQLite cannot open either).
        if (::lstat(QFile::encodeName(side).constData(), &st) != 0 || S_ISREG(st.st_mode))
            continue;
        QString what;
        if (S_ISDIR(st.st_mode))
            what = boundedfile::folderMessage(side);
        else if (S_ISLNK(st.st_mode))
            what = QStringLiteral("ファイル「%1」はシンボリックリンクです（指す先：「%2」）。")
                       .arg(nativePath(side), nativePath(QFileInfo(side).symLinkTarget()));
        else
            what = boundedfile::notAFileMessage(side);
        return what + QStringLiteral("この名前には、%1のジャーナル（SQLite がそばに作る作業用のファイル）"
                                     "しか置けません。")
                          .arg(database);
    }
    return {};
}

// How a database that is a link (or lies in a linked folder) is named: its own name and the
// file SQLite opens through it, beside which SQLite keeps its journals.
QString databaseName(const QString& path) { return QStringLiteral("データベース「%1」").arg(nativePath(path)); }
QString linkedDatabaseName(const QString& path, const QString& file)
{
    return QStringLiteral("データベース「%1」（リンクの先のファイル「%2」）").arg(nativePath(path), nativePath(file));
}

// The user name of `uid`, else its number.
QString userName(uid_t uid)
{
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 16384));
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}

// A journal beside the database `path` (beside the file behind a link) that this user may not
// read and write, while SQLite could not settle the file: the message naming it, its access and
// owner, and what to do; empty when there is none. SQLite takes such a journal for one waiting
// to be rolled back and cannot play it.
QString unreachableJournal(const QString& path)
{
    const QString file = DatabaseFileBehind(path);
    for (const QString& suffix : JournalSuffixes()) {
        const QString side = file + suffix;
        const QByteArray native = QFile::encodeName(side);
        struct stat st {};
        if (::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        // Refused by its access (a read-only disk is the folder's matter, not the journal's).
        if (::faccessat(AT_FDCWD, native.constData(), R_OK | W_OK, AT_EACCESS) == 0 || (errno != EACCES && errno != EPERM))
            continue;
        const QString mode = QStringLiteral("%1").arg(st.st_mode & 07777, 4, 8, QLatin1Char('0'));
        return QStringLiteral("データベース「%1」のジャーナル「%2」を、このプログラムのユーザー「%3」は読み書きできません"
                              "（アクセス権 %4、所有者「%5」）。このジャーナルは、途中で終わった保存をデータベースから"
                              "取り消すのに要るものです。削除したり移したりせず、ユーザー「%3」が読み書きできるように"
                              "アクセス権を直してから（またはその所有者のユーザーで）、もう一度起動してください。")
            .arg(nativePath(path), nativePath(side), userName(::geteuid()), mode, userName(st.st_uid));
    }
    return {};
}
} // namespace

QString SideFileRefusal(const QString& path)
{
    if (const QString beside = sideFileRefusalBeside(path, databaseName(path)); !beside.isEmpty())
        return beside;
    // A link: SQLite keeps the journals beside the file it leads to.
    const QString file = DatabaseFileBehind(path);
    if (file == QFileInfo(path).absoluteFilePath())
        return {};
    return sideFileRefusalBeside(file, linkedDatabaseName(path, file));
}

namespace {
// The bytes SQLite's unix file layer locks, as it lays them out: on a database, its PENDING and
// RESERVED bytes and the range of its SHARED locks (from byte 2^30 on); on a WAL index ("-shm"),
// its eight locks of the WAL and the "dead man switch" byte after them (bytes 120 to 128), of
// which every connection that has the database open in WAL mode holds a shared lock for as long
// as it is open (and on the database a SHARED lock, held between its reads as well).
constexpr off_t kDatabaseLocksFrom = 0x40000000;
constexpr off_t kDatabaseLocksLength = 2 + 510;
constexpr off_t kIndexLocksFrom = 120;
constexpr off_t kIndexLocksLength = 9;

// A descriptor of this process on the regular file `path` (a link followed), to ask the kernel
// about the file's locks. A descriptor this process has open on the file already (one of
// SQLite's) is used as it is and never closed: closing any descriptor of a file lets go of every
// POSIX lock the process holds on it, SQLite's own among them. Only when the process has none
// open is one opened here, and closed again; then the process holds no lock on the file to lose.
class AskedFile {
public:
    explicit AskedFile(const QString& path)
    {
        const QByteArray native = QFile::encodeName(path);
        struct stat st {};
        if (::stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            return;
        fd_ = openAlready(st);
        if (fd_ >= 0)
            return;
        fd_ = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        owned_ = fd_ >= 0;
        struct stat opened {};
        // Replaced between the two looks: a file of its own, asked as it is now.
        if (owned_ && (::fstat(fd_, &opened) != 0 || !S_ISREG(opened.st_mode)))
            close();
    }
    ~AskedFile() { close(); }
    AskedFile(const AskedFile&) = delete;
    AskedFile& operator=(const AskedFile&) = delete;

    bool open() const { return fd_ >= 0; }

    // Whether a process other than this one holds a lock (of any kind: POSIX or one of an open
    // file description) on a byte of [from, from + length): the kernel's own answer (F_GETLK,
    // which leaves the locks of the asking process out), whatever the file system, and whatever
    // device number it shows the file under.
    bool lockedByAnother(off_t from, off_t length) const
    {
        if (fd_ < 0)
            return false;
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = from;
        fl.l_len = length;
        if (::fcntl(fd_, F_GETLK, &fl) != 0)
            return false;
        return fl.l_type != F_UNLCK;
    }

    // Whether the file is a database in WAL mode: its header's read and write versions are 2.
    bool walMode() const
    {
        unsigned char versions[2] = {};
        return fd_ >= 0 && ::pread(fd_, versions, 2, 18) == 2 && versions[0] == 2 && versions[1] == 2;
    }

private:
    // A descriptor of this process on the file `st`, or -1.
    static int openAlready(const struct stat& st)
    {
        DIR* dir = ::opendir("/proc/self/fd");
        if (!dir)
            return -1;
        int found = -1;
        const int listing = ::dirfd(dir);
        while (const dirent* e = ::readdir(dir)) {
            char* end = nullptr;
            const long n = std::strtol(e->d_name, &end, 10);
            if (end == e->d_name || *end != '\0' || n < 0 || n == listing)
                continue;
            struct stat open {};
            if (::fstat(static_cast<int>(n), &open) == 0 && S_ISREG(open.st_mode) && open.st_dev == st.st_dev
                && open.st_ino == st.st_ino) {
                found = static_cast<int>(n);
                break;
            }
        }
        ::closedir(dir);
        return found;
    }
    void close()
    {
        if (owned_ && fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        owned_ = false;
    }

    int fd_ = -1;
    bool owned_ = false;
};

// Whether a connection of another process has the database `path` open in WAL mode: a lock of
// another process on the WAL index's locks, or on the database's own while it is in WAL mode.
// Asked of the kernel about the files themselves (never matched against the system's table of
// locks by device numbers, which a file system such as btrfs gives otherwise to stat).
bool openInWalElsewhere(const QString& path)
{
    const QString file = DatabaseFileBehind(path);
    {
        const AskedFile index(file + QStringLiteral("-shm"));
        if (index.lockedByAnother(kIndexLocksFrom, kIndexLocksLength))
            return true;
    }
    const AskedFile database(file);
    return database.walMode() && database.lockedByAnother(kDatabaseLocksFrom, kDatabaseLocksLength);
}
} // namespace

WriteHold::WriteHold(const QString& path, int waitMs) : path_(path)
{
    // Only a database file whose journals' names hold files or nothing is opened.
    if (boundedfile::entryAt(path) != boundedfile::Entry::File || !SideFileRefusal(path).isEmpty())
        return;
    name_ = nextConnectionName();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(waitMs));
    db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
                       + QStringLiteral("?mode=rw"));
    if (!db.open())
        return;
    QSqlQuery q(db);
    // Not a database, or a file that may not be written: nobody writes it either.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        busy_ = busyCode(q.lastError()) && primaryCode(q.lastError()) != 8;
        return;
    }
    // In WAL mode a connection of another program that merely has the file open (a read
    // transaction of its own, or none) would go on writing the file it opened once that file is
    // moved aside, and its commit would land in the kept copy: such a file is not held.
    if (openInWalElsewhere(path)) {
        openElsewhere_ = true;
        busy_ = true;
    }
}

WriteHold::~WriteHold()
{
    if (name_.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen()) {
            QSqlQuery q(db);
            // Nothing was written: the hold is let go, no journal was made.
            if (!busy_)
                q.exec(QStringLiteral("ROLLBACK"));
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name_);
}

QString WriteHold::reason() const
{
    if (openElsewhere_)
        return QStringLiteral("ファイル '%1' は、ほかのプログラムが開いています（WAL モード）。そのまま移すと、そのプログラムの"
                              "あとの書き込みが移した先のファイルに入ってしまいます。")
            .arg(nativePath(path_));
    return heldText(path_);
}

void SettleDatabase(const QString& path)
{
    if (boundedfile::entryAt(path) != boundedfile::Entry::File || !SideFileRefusal(path).isEmpty())
        return;
    // Beside the file SQLite opens: a link's journals lie beside the file it leads to.
    const QString file = DatabaseFileBehind(path);
    bool journal = false;
    for (const QString& suffix : JournalSuffixes())
        journal = journal || boundedfile::entryAt(file + suffix) == boundedfile::Entry::File;
    if (!journal)
        return;
    const QString name = nextConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // Read and write, never made (URI mode "rw"): SQLite rolls a hot journal back at the
        // first read. A journal whose writer still runs is no hot journal (the writer's lock
        // says so), so a file held by another program is waited for only a moment.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=1000"));
        db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
                           + QStringLiteral("?mode=rw"));
        if (db.open()) {
            QSqlQuery q(db);
            // Whatever it answers, the check that follows judges the file.
            if (q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")))
                q.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

DatabaseState CheckDatabase(const QString& path, const QString& fileName, QString* reason)
{
    setError(reason, {});
    switch (boundedfile::entryAt(path)) {
    case boundedfile::Entry::Missing: return DatabaseState::Missing;
    case boundedfile::Entry::Folder: setError(reason, boundedfile::folderMessage(path)); return DatabaseState::NotAFile;
    case boundedfile::Entry::Other: setError(reason, boundedfile::notAFileMessage(path)); return DatabaseState::NotAFile;
    case boundedfile::Entry::File: break;
    }
    // A FIFO, a folder or a link under a journal's name is refused unopened; the file is not
    // judged by it.
    if (const QString side = SideFileRefusal(path); !side.isEmpty()) {
        setError(reason, side);
        return DatabaseState::NotAFile;
    }
    // A hot journal is rolled back first: the file is judged by its last commit.
    SettleDatabase(path);
    const QString name = nextConnectionName();
    DatabaseState state = DatabaseState::Damaged;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // Read only, never made: a file held by another program is waited for a little.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        db.setDatabaseName(path);
        if (!db.open()) {
            setError(reason, QStringLiteral("ファイル '%1' を開けません。").arg(nativePath(path)));
        } else {
            QSqlQuery q(db);
            QStringList tables;
            if (!q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
                const QSqlError e = q.lastError();
                state = busyCode(e) ? notJudged(e) : DatabaseState::Damaged;
                setError(reason, primaryCode(e) == 26
                                     ? QStringLiteral("データベース形式 '%1' を認識できません。").arg(nativePath(path))
                                     : state == DatabaseState::Busy ? heldText(path)
                                                                    : unreadable(path, e));
            } else {
                while (q.next())
                    tables << q.value(0).toString().toLower();
                q.finish();
                QStringList lacking;
                for (const QString& t : requiredTables(fileName))
                    if (!tables.contains(t.toLower()))
                        lacking << t;
                if (!lacking.isEmpty()) {
                    setError(reason, QStringLiteral("ファイル '%1' に表 %2 がありません。")
                                         .arg(nativePath(path), lacking.join(QStringLiteral("、"))));
                } else if (!q.exec(QStringLiteral("PRAGMA quick_check"))) {
                    const QSqlError e = q.lastError();
                    state = busyCode(e) ? notJudged(e) : DatabaseState::Damaged;
                    setError(reason, state == DatabaseState::Busy ? heldText(path) : unreadable(path, e));
                } else {
                    // One row "ok" for a sound file, else the faults found.
                    QStringList faults;
                    while (q.next())
                        faults << q.value(0).toString();
                    if (faults == QStringList{QStringLiteral("ok")})
                        state = DatabaseState::Usable;
                    else
                        setError(reason, QStringLiteral("ファイル '%1' は壊れています。").arg(nativePath(path)));
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // A file SQLite could not settle or read for a journal this user may not read and write is
    // not judged by it: the journal is named, and nothing is rebuilt.
    if (state == DatabaseState::Damaged || state == DatabaseState::Unsettled) {
        if (const QString journal = unreachableJournal(path); !journal.isEmpty()) {
            setError(reason, journal);
            return DatabaseState::NotAFile;
        }
    }
    return state;
}

// ---- the kept copies of the start ----------------------------------------------------------

bool HoldsBytes(const QString& path)
{
    if (QFileInfo(path).size() > 0)
        return true;
    for (const QString& suffix : JournalSuffixes())
        if (QFileInfo(path + suffix).size() > 0)
            return true;
    return false;
}

bool IsKeptNameOf(const QString& name, const QString& fileName)
{
    const QRegularExpressionMatch m = keptName(fileName).match(name);
    return m.hasMatch() && m.captured(QStringLiteral("journal")).isEmpty();
}

QString FreeKeptName(const QString& path, KeptKind kind)
{
    // The copy's number is one above every number of the database's copies in the folder, of
    // either kind and whatever their dates: no clock set back or ahead and no change of time
    // zone puts a new copy behind an older one (the copies of the earlier form, named by the
    // local time, rank before all numbered ones). The UTC date and time are for the reader.
    qint64 next = 1;
    const QFileInfo info(path);
    const QRegularExpression pattern = keptName(info.fileName());
    for (const QString& entry : info.dir().entryList({info.fileName() + QStringLiteral(".*")},
                                                     QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = pattern.match(entry);
        if (m.hasMatch() && !m.captured(QStringLiteral("seq")).isEmpty())
            next = std::max(next, m.captured(QStringLiteral("seq")).toLongLong() + 1);
    }
    return FreeKeptName(path, kind, next);
}

QString FreeKeptName(const QString& path, KeptKind kind, qint64 from)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    const QString base = path + (kind == KeptKind::Damaged ? QStringLiteral(".damaged-") : QStringLiteral(".replaced-"));
    // The top number is never given: a name with it may be anyone's.
    for (qint64 n = std::max<qint64>(from, 1); n < kLastKeptNumber; ++n) {
        const QString name = base + QStringLiteral("%1-").arg(n, 6, 10, QLatin1Char('0')) + stamp;
        bool taken = boundedfile::entryAt(name) != boundedfile::Entry::Missing || QFileInfo(name).isSymLink();
        for (const QString& suffix : JournalSuffixes())
            taken = taken || QFileInfo::exists(name + suffix) || QFileInfo(name + suffix).isSymLink();
        if (!taken)
            return name;
    }
    return {};
}

int RenameWithoutReplace(const QString& from, const QString& to)
{
    savefile::testing::runBeforeReplace(to);
    const QByteArray f = QFile::encodeName(from);
    const QByteArray t = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the exclusive rename: the name was free a moment ago.
    if (::access(t.constData(), F_OK) == 0)
        return EEXIST;
    return ::rename(f.constData(), t.constData()) == 0 ? 0 : errno;
}

namespace {

int renameNoReplace(const QString& from, const QString& to) { return RenameWithoutReplace(from, to); }

// Whether two names are one regular file (its device and inode), neither a link.
bool sameRegularFile(const QString& a, const QString& b)
{
    struct stat sa {};
    struct stat sb {};
    return ::lstat(QFile::encodeName(a).constData(), &sa) == 0 && ::lstat(QFile::encodeName(b).constData(), &sb) == 0
        && S_ISREG(sa.st_mode) && S_ISREG(sb.st_mode) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Whether anything (a link too) stands under the name.
bool nameTaken(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

bool MoveAsideAs(const QString& path, const QString& keptAs, QString* error)
{
    const auto fail = [&](const QString& from, const QString& to, int code) {
        setError(error, QStringLiteral("ファイル '%1' を '%2' へ移せません。（%3）")
                            .arg(nativePath(from), nativePath(to), QString::fromLocal8Bit(std::strerror(code))));
        return false;
    };
    // The file itself first: it is what the engineer's entries are in. A name that another
    // start took in between is not overwritten. A file under both names (a kill after its
    // second name was made) keeps the kept one.
    if (nameTaken(path)) {
        if (sameRegularFile(path, keptAs)) {
            savefile::testing::runBeforeReplace(path);
            if (::unlink(QFile::encodeName(path).constData()) != 0)
                return fail(path, keptAs, errno);
        } else if (const int code = renameNoReplace(path, keptAs)) {
            return fail(path, keptAs, code);
        }
    }
    for (const QString& suffix : JournalSuffixes()) {
        if (!nameTaken(path + suffix) || nameTaken(keptAs + suffix))
            continue;
        if (const int code = renameNoReplace(path + suffix, keptAs + suffix))
            return fail(path + suffix, keptAs + suffix, code);
    }
    return true;
}

bool KeepBySecondName(const QString& path, const QString& keptAs, QString* error)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && !sameRegularFile(path, keptAs)) {
        savefile::testing::runBeforeReplace(keptAs);
        if (::link(QFile::encodeName(path).constData(), QFile::encodeName(keptAs).constData()) != 0) {
            const int code = errno;
            if (code == EEXIST) {
                setError(error, QStringLiteral("ファイル '%1' を '%2' として残せません。（%3）")
                                    .arg(nativePath(path), nativePath(keptAs), QString::fromLocal8Bit(std::strerror(code))));
                return false;
            }
            return MoveAsideAs(path, keptAs, error);
        }
    } else if (nameTaken(path) && !sameRegularFile(path, keptAs)) {
        return MoveAsideAs(path, keptAs, error);
    }
    for (const QString& suffix : JournalSuffixes()) {
        if (!nameTaken(path + suffix) || nameTaken(keptAs + suffix))
            continue;
        if (const int code = renameNoReplace(path + suffix, keptAs + suffix)) {
            setError(error, QStringLiteral("ファイル '%1' を '%2' へ移せません。（%3）")
                                .arg(nativePath(path + suffix), nativePath(keptAs + suffix), QString::fromLocal8Bit(std::strerror(code))));
            return false;
        }
    }
    return true;
}

bool MoveAside(const QString& path, KeptKind kind, QString* keptAs, QString* error)
{
    keptAs->clear();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = FreeKeptName(path, kind);
        if (name.isEmpty())
            break;
        // Taken in between by another start: the next free name.
        if (nameTaken(path) && renameNoReplace(path, name) == EEXIST)
            continue;
        if (!MoveAsideAs(path, name, error))
            return false;
        *keptAs = name;
        return true;
    }
    setError(error, QStringLiteral("ファイル '%1' を残す名前がありません。").arg(nativePath(path)));
    return false;
}

namespace {

// A kept copy of a database by the parts of its name, to be ordered: the numbered copies of the
// program's own form by their number, after them (older) those of the earlier form by the
// local date and time in their names and the number after it.
struct KeptName {
    QString copy;  // the copy's name without a journal's ending
    QString kind;  // "damaged" or "replaced"
    bool numbered = false; // of the program's own form
    qint64 seq = 0;        // its number
    QString stamp;         // the earlier form's date and time
    QString utc;           // the numbered form's date and time in UTC
    int number = 1;        // the earlier form's number after them
};

std::vector<KeptName> keptNames(const QString& folder, const QString& fileName, QStringList* allFiles)
{
    const QRegularExpression pattern = keptName(fileName);
    std::map<QString, KeptName> copies;
    const QDir dir(folder);
    for (const QString& entry : dir.entryList({fileName + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = pattern.match(entry);
        if (!m.hasMatch())
            continue;
        if (allFiles)
            allFiles->append(entry);
        const QString copy = entry.left(entry.size() - m.capturedLength(QStringLiteral("journal")));
        KeptName& k = copies[copy];
        k.copy = copy;
        k.kind = m.captured(QStringLiteral("kind"));
        k.numbered = !m.captured(QStringLiteral("seq")).isEmpty();
        k.seq = m.captured(QStringLiteral("seq")).toLongLong();
        k.stamp = m.captured(QStringLiteral("date")) + m.captured(QStringLiteral("time"));
        k.utc = m.captured(QStringLiteral("utc"));
        const QString n = m.captured(QStringLiteral("n"));
        k.number = n.isEmpty() ? 1 : n.toInt();
    }
    std::vector<KeptName> out;
    for (auto& [name, k] : copies)
        out.push_back(k);
    // Newest first.
    std::sort(out.begin(), out.end(), [](const KeptName& a, const KeptName& b) {
        if (a.numbered != b.numbered)
            return a.numbered;
        if (a.seq != b.seq)
            return a.seq > b.seq;
        if (a.stamp != b.stamp)
            return a.stamp > b.stamp;
        if (a.number != b.number)
            return a.number > b.number;
        return a.copy > b.copy;
    });
    return out;
}

} // namespace

QStringList KeptCopies(const QString& folder, const QString& fileName)
{
    QStringList out;
    for (const KeptName& k : keptNames(folder, fileName, nullptr))
        if (QFileInfo(QDir(folder).filePath(k.copy)).isFile())
            out << QDir(folder).filePath(k.copy);
    return out;
}

namespace {
// The sweep of the kept copies of `fileName` in `folder`; `own` says which copies are the
// program's (all numbered up to `highestOwn` when it is empty).
int sweepKept(const QString& folder, const QString& fileName, int keep, QStringList* removedCopies, const QStringList& spared,
              qint64 highestOwn, const std::function<bool(const KeptName&)>& own)
{
    QStringList files;
    std::vector<KeptName> copies = keptNames(folder, fileName, &files);
    const bool counted = static_cast<bool>(own);
    // The sweep's own promise, whatever the count says: no copy that is not the count's (an
    // earlier version's, of either form, or a number outside the count's) and no copy newer than
    // one that stays is removed. Beside a copy that is not the count's, nothing of its kind is
    // swept: which of the two is older cannot be told. A copy goes only when its UTC time is no
    // later than that of every copy of its kind that stays.
    std::set<QString> blocked;
    if (counted)
        for (const KeptName& k : copies)
            if (!own(k))
                blocked.insert(k.kind);
    std::erase_if(copies, [highestOwn](const KeptName& k) { return k.numbered && k.seq > highestOwn; });
    if (counted)
        std::erase_if(copies, [&own, &blocked](const KeptName& k) { return !own(k) || blocked.count(k.kind); });
    std::map<QString, QString> earliestStaying;
    if (counted) {
        std::map<QString, int> counted;
        for (const KeptName& k : copies)
            if (++counted[k.kind] <= std::max(keep, 0) || spared.contains(k.copy) || spared.contains(QDir(folder).filePath(k.copy)))
                if (!earliestStaying.count(k.kind) || k.utc < earliestStaying[k.kind])
                    earliestStaying[k.kind] = k.utc;
    }
    const QRegularExpression pattern = keptName(fileName);
    int removed = 0;
    const QDir dir(folder);
    // Newest first: each kind keeps its own newest few.
    std::map<QString, int> seen;
    for (const KeptName& copy : copies) {
        if (++seen[copy.kind] <= std::max(keep, 0))
            continue;
        // A copy this start made is never removed, wherever it ranks.
        if (spared.contains(copy.copy) || spared.contains(dir.filePath(copy.copy)))
            continue;
        // A copy later in time than one that stays stays too (a clock set back), and counts as
        // staying for the older ones.
        if (counted && earliestStaying.count(copy.kind) && copy.utc > earliestStaying[copy.kind])
            continue;
        bool any = false;
        for (const QString& f : files) {
            const QRegularExpressionMatch m = pattern.match(f);
            if (f.left(f.size() - m.capturedLength(QStringLiteral("journal"))) != copy.copy)
                continue;
            const QString path = dir.filePath(f);
            if (ownRegularFile(path) && QFile::remove(path)) {
                ++removed;
                any = true;
            }
        }
        if (any && removedCopies)
            removedCopies->append(dir.filePath(copy.copy));
        if (!any && counted && (!earliestStaying.count(copy.kind) || copy.utc < earliestStaying[copy.kind]))
            earliestStaying[copy.kind] = copy.utc;
    }
    return removed;
}
} // namespace

int SweepKeptCopies(const QString& folder, const QString& fileName, int keep, QStringList* removedCopies,
                    const QStringList& spared, qint64 highestOwn, qint64 lowestOwn)
{
    std::function<bool(const KeptName&)> own;
    if (lowestOwn > 0)
        own = [lowestOwn, highestOwn](const KeptName& k) { return k.numbered && k.seq >= lowestOwn && k.seq <= highestOwn; };
    return sweepKept(folder, fileName, keep, removedCopies, spared, highestOwn, own);
}

int SweepOwnKeptCopies(const QString& folder, const QString& fileName, const QStringList& own, int keep,
                       QStringList* removedCopies, const QStringList& spared)
{
    const std::set<QString> names(own.begin(), own.end());
    return sweepKept(folder, fileName, keep, removedCopies, spared, kLastKeptNumber,
                     [&names](const KeptName& k) { return k.numbered && names.count(k.copy) > 0; });
}

bool BuildDefaultDatabase(const QString& fileName, QString* error)
{
    const QString target = DefaultFolder() + fileName;
    // A FIFO, a folder or a link under a journal's name of the default copy is neither opened
    // nor removed.
    if (const QString side = SideFileRefusal(target); !side.isEmpty()) {
        setError(error, side);
        return false;
    }
    // A default copy that is there is taken unless it is no database of its kind (a cut or
    // empty file): that one is built anew.
    if (QFileInfo(target).isFile() && CheckDatabase(target, fileName) != DatabaseState::Damaged)
        return true;
    const QString scriptPath = sqlScriptPath(fileName);
    QByteArray script;
    switch (boundedfile::read(scriptPath, kMaxSqlScriptBytes, &script)) {
    case boundedfile::Read::Ok: break;
    case boundedfile::Read::TooLarge: setError(error, boundedfile::tooLargeMessage(scriptPath, kMaxSqlScriptBytes)); return false;
    case boundedfile::Read::NotAFile: setError(error, boundedfile::notAFileMessage(scriptPath)); return false;
    default:
        setError(error, QStringLiteral("ファイル '%1' が見つかりません。").arg(nativePath(scriptPath)));
        return false;
    }
    const QStringList statements = splitSql(QString::fromUtf8(script));

    QDir().mkpath(DefaultFolder());
    // Built under a name of this process's own, beside the default copy, which it replaces only
    // once complete: two starts building at once never share a file.
    savefile::NamedTemporary building(target);
    QString reason;
    if (!building.valid()) {
        building.failure(&reason);
        setError(error, QStringLiteral("ファイル '%1' を書き込めません。").arg(nativePath(target)) + QLatin1Char('\n') + reason);
        return false;
    }
    const QString name = nextConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(building.name());
        if (!db.open()) {
            reason = driverText(db.lastError());
        } else {
            QSqlQuery q(db);
            // A failed build is thrown away whole: the journal stays in memory, no file of it
            // is left beside the default copy.
            if (!q.exec(QStringLiteral("PRAGMA journal_mode = MEMORY")))
                reason = driverText(q.lastError());
            q.finish();
            if (reason.isEmpty() && !db.transaction())
                reason = driverText(db.lastError());
            for (int i = 0; i < statements.size() && reason.isEmpty(); ++i) {
                if (!q.exec(statements[i]))
                    reason = QStringLiteral("%1 (%2 番目の文): %3").arg(nativePath(scriptPath)).arg(i + 1).arg(driverText(q.lastError()));
                q.finish();
            }
            if (reason.isEmpty() && !db.commit())
                reason = driverText(db.lastError());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!reason.isEmpty()) {
        setError(error, reason);
        return false;
    }
    removeJournals(target);
    if (building.commit(&reason) != savefile::Failure::None) {
        setError(error, QStringLiteral("ファイル '%1' を書き込めません。").arg(nativePath(target)) + QLatin1Char('\n') + reason);
        return false;
    }
    return true;
}

bool CopyDefaultDatabase(const QString& fileName, QString* error)
{
    if (!BuildDefaultDatabase(fileName, error))
        return false;
    QDir().mkpath(WorkFolder());
    const QString source = DefaultFolder() + fileName;
    const QString target = WorkFolder() + fileName;
    // A journal left beside the old file must not be played into the new one.
    removeJournals(target);
    // The one save: a temporary file of this process's own, renamed over the working file
    // once whole.
    QString why;
    if (!savefile::copyOver(source, target, &why)) {
        setError(error, QStringLiteral("ファイル '%1' を '%2' へコピーできません。").arg(nativePath(source), nativePath(target))
                            + (why.isEmpty() ? QString() : QStringLiteral("（%1）").arg(why)));
        return false;
    }
    return true;
}

bool EnsureDefaultDatabases(QStringList* failed)
{
    const QStringList files = MasterDBFiles();
    auto fail = [&](const QString& rel) {
        if (failed)
            failed->append(rel);
    };
    for (const QString& f : files)
        if (!BuildDefaultDatabase(f))
            fail(QStringLiteral("TelvorData/Default/") + f);
    QDir().mkpath(WorkFolder());
    const bool wholeSet = !QFileInfo(MasterDBPath(kTmstFile)).isFile();
    for (const QString& f : files) {
        if (!wholeSet && QFileInfo(MasterDBPath(f)).isFile())
            continue;
        if (!CopyDefaultDatabase(f))
            fail(QStringLiteral("TelvorData/AncDB00/") + f);
    }
    for (const QString& f : files)
        if (!QFileInfo(MasterDBPath(f)).isFile())
            return false;
    return true;
}

namespace {

QString settleCopyConnectionName()
{
    static std::atomic<int> next{0};
    return QStringLiteral("telvor-readcopy-%1").arg(next.fetch_add(1));
}

} // namespace

// Opens the copy and lets SQLite settle it: the first read rolls a hot journal back or takes up
// the WAL, the checkpoint writes the WAL's frames into the file and the change of journal mode
// removes the WAL. Empty when settled; else SQLite's reason.
QString SettleCopy(const QString& path)
{
    const QString name = settleCopyConnectionName();
    QString reason;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=2000"));
        db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
                           + QStringLiteral("?mode=rw"));
        if (!db.open()) {
            reason = db.lastError().text();
        } else {
            QSqlQuery q(db);
            for (const char* sql : {"SELECT count(*) FROM sqlite_master", "PRAGMA wal_checkpoint(TRUNCATE)",
                                    "PRAGMA journal_mode = DELETE"}) {
                if (!q.exec(QLatin1String(sql))) {
                    reason = q.lastError().text();
                    break;
                }
                while (q.next()) {
                }
                q.finish();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return reason;
}


} // namespace basDB
