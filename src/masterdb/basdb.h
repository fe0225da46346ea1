#pragma once
// basDB: access to the tendon master databases (SQLite files under TelvorData/ of the
// program folder).
//
// The four files: dbTMST (steel kinds, methods, standards), dbTENDON (tendons with loads,
// extra lengths, plate sizes and drilling diameters), dbNAME (plate and head names per
// method) and dbAncKensaku (method lists of the anchor search). The working set lies in
// TelvorData/AncDB00/, the shipped copies in TelvorData/Default/; the shipped copies are
// built from the readable SQL scripts (<base>.sql) that ship beside them.
//
// Connections and recordsets are held by the caller in variables that are "none"
// (nullptr) when closed. A reader connects before each list query and closes again right
// after. Every value that enters a statement is a bound parameter.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSqlDatabase;
class QSqlQuery;

namespace basDB {

// ---- files and folders ------------------------------------------------------------------

inline const QString kTmstFile = QStringLiteral("dbTMST.sqlite");
inline const QString kTendonFile = QStringLiteral("dbTENDON.sqlite");
inline const QString kNameFile = QStringLiteral("dbNAME.sqlite");
inline const QString kKensakuFile = QStringLiteral("dbAncKensaku.sqlite");
// The data level that the upgrade brings the files to.
inline const QString kDataLevel = QStringLiteral("11.02");

// The four files in the order TMST, TENDON, NAME, AncKensaku.
QStringList MasterDBFiles();
// <program folder>/TelvorData/ (older installation), .../AncDB00/ (working set) and
// .../Default/ (shipped copies); each ends with "/".
QString DataFolder();
QString WorkFolder();
QString DefaultFolder();
// Full path of a working file: program folder, "TelvorData/", "AncDB00/", file name.
QString MasterDBPath(const QString& fileName);

// ---- connections and recordsets -----------------------------------------------------------

class Recordset;

struct OpenedFile;

// One open database file. Each connection has a name of its own, which is given back to
// the driver when the connection closes.
class Connection {
public:
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool isOpen() const;
    const QString& path() const { return path_; }
    const QString& connectionName() const { return name_; }
    // The driver's handle (transactions); invalid once closed.
    QSqlDatabase database() const;
    // Closes every recordset still open on it, then the file.
    void close();

private:
    friend bool OpenConnection(std::shared_ptr<Connection>& conn, const QString& path);
    friend void OpenRecordset(const std::shared_ptr<Connection>& conn, std::shared_ptr<Recordset>& rs,
                              const QString& sql, const QVariantList& params);
    Connection(QString name, QString path);

    QString name_;
    QString path_;
    bool open_ = false;
    // The file the connection opened (device and inode), 0 when it could not be told.
    unsigned long long device_ = 0;
    unsigned long long inode_ = 0;
    std::vector<std::weak_ptr<Recordset>> recordsets_;
    friend bool UnderItsName(const std::shared_ptr<Connection>& conn, QString* reason);
    friend bool StillAsOpened(const std::shared_ptr<Connection>& conn, const OpenedFile& opened, QString* reason);
};
using ConnectionPtr = std::shared_ptr<Connection>;

// The rows of one statement, walked forward from the first row until eof().
class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool isOpen() const { return query_ != nullptr; }
    bool eof() const { return !onRow_; }
    void moveNext();
    // Number of rows changed by an INSERT, UPDATE or DELETE.
    int recordsAffected() const { return affected_; }
    // The field of the current row by column name. Error 3265 for a name that the
    // statement does not return, 3021 when there is no current row.
    QVariant field(const QString& name) const;
    // Typed reads: a NULL gives 0 or "".
    QString text(const QString& name) const;
    double number(const QString& name) const;
    int16_t int16(const QString& name) const; // rounded half to even; error 6 beyond 16 bits
    void close();

private:
    friend void OpenRecordset(const std::shared_ptr<Connection>& conn, std::shared_ptr<Recordset>& rs,
                              const QString& sql, const QVariantList& params);
    Recordset() = default;

    std::unique_ptr<QSqlQuery> query_;
    bool onRow_ = false;
    int affected_ = 0;
};
using RecordsetPtr = std::shared_ptr<Recordset>;

// Error numbers raised by OpenRecordset and Recordset.
enum ErrNumber : int32_t {
    ErrCommand = -2147217900, // the statement failed
    ErrConnectionClosed = 3709,
    ErrNoCurrentRecord = 3021,
    ErrItemNotFound = 3265,
};

// True at once when conn exists and is open (the path is then not looked at); otherwise
// OpenConnection and its result.
bool ConnectDB(ConnectionPtr& conn, const QString& path);
// Opens a new connection on an existing database file. On failure: a message (OK button,
// application title) of the reason followed by "『データベースに接続できませんでした。』",
// conn none, False. A missing file is never created.
bool OpenConnection(ConnectionPtr& conn, const QString& path);
// Runs one statement, forward-only and read-only for a SELECT; every "?" of the text takes
// the next value of params. Errors are not handled here: vb::VbError reaches the caller
// (ErrCommand with the driver's reason, ErrConnectionClosed without an open connection).
void OpenRecordset(const ConnectionPtr& conn, RecordsetPtr& rs, const QString& sql,
                   const QVariantList& params = {});
// Close when it exists and is open, then none; never raises.
void CloseRecordset(RecordsetPtr& rs);
void CloseConnection(ConnectionPtr& conn);
// Whether the file under the connection's name is still the file it opened: false when the
// file was moved aside (or replaced) since, with `reason` naming it. A save asks just before its
// commit, while it holds the writers' hold (its first change took it): a start moves a database
// aside only with that hold (WriteHold), so a save that passes writes into the file under the
// name, and one whose file was moved aside is rolled back and fails instead of landing in the
// kept copy.
bool UnderItsName(const ConnectionPtr& conn, QString* reason = nullptr);

// What a screen of a master table saw of its file when it read it: the file under the name
// (device and inode) and its bytes (size and SHA-256). A save compares it with the file it opens:
// a file replaced under its name since (a reset or a restore of another program renames its
// default in), or changed by another program's save, is not written over with what the screen
// read before.
struct OpenedFile {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    qint64 size = -1;
    QByteArray sha256;
    bool known() const { return size >= 0; }
    friend bool operator==(const OpenedFile&, const OpenedFile&) = default;
};
// The file under `path` now (a link followed); not known() when it cannot be read.
OpenedFile OpenedFileOf(const QString& path);
// Whether the connection's file is `opened` (the one under its name when it was opened, with
// the same bytes now): false, with `reason` naming the file, when it was replaced or changed.
bool StillAsOpened(const ConnectionPtr& conn, const OpenedFile& opened, QString* reason);

// ---- the tendon master's statements --------------------------------------------------------
//
// Every list of the tendon master is read by one statement, written once here; each opens rs
// on conn (OpenRecordset, so its errors reach the caller) and leaves the walk and the close to
// the caller, which reads the columns it needs.

// dbTMST: the steel kinds in use (MT_DLTFLG '0'), kind 9 left out, by MT_CODE.
void OpenKinds(const ConnectionPtr& tmst, RecordsetPtr& rs);
// dbTMST: the methods in use of a kind, by MT_CODE, MT_MEDISPNO, MT_MECODE.
void OpenMethods(const ConnectionPtr& tmst, RecordsetPtr& rs, int16_t kind);
// dbTMST: MT_STANUM and MT_STANAME1 to MT_STANAME5 of a method.
void OpenStandards(const ConnectionPtr& tmst, RecordsetPtr& rs, int16_t kind, int16_t method);
// dbTMST: every column of a method's row.
void OpenMethodRow(const ConnectionPtr& tmst, RecordsetPtr& rs, int16_t kind, int16_t method);
// dbTENDON: every column of the tendons of a method by TD_NUM, TD_STCODE; standard -1 lists
// those of every standard.
void OpenTendons(const ConnectionPtr& tendon, RecordsetPtr& rs, int16_t kind, int16_t method, int16_t standard);
// How the cost values' statement takes standard -1: as any standard, or as the code -1.
enum class UnsetStandard { Any, AsCode };
// dbTENDON: the cost values of the tendon numbered num (TD_MAN1 … TD_Kusabi_SentanLen), by
// TD_NUM, TD_STCODE.
void OpenTendonValues(const ConnectionPtr& tendon, RecordsetPtr& rs, int16_t kind, int16_t method,
                      int16_t standard, int16_t num, UnsetStandard unset);
// dbNAME: NM_PLATE1 to NM_PLATE10 of a method.
void OpenPlateNames(const ConnectionPtr& name, RecordsetPtr& rs, int16_t kind, int16_t method);
// The column name NM_PLATE<k> (k 1 to 10) and the like.
QString columnName(const char* prefix, int n);

// ---- readers ----------------------------------------------------------------------------

struct KindRow {
    int16_t code = 0;   // MT_CODE
    QString name;       // MT_MENAME
};
struct MethodRow {
    int16_t code = 0;   // MT_MECODE
    QString name;       // MT_MENAME
    int16_t dispNo = 0; // MT_MEDISPNO
};
// The standards of a method: MT_STANUM and MT_STANAME1 to MT_STANAME5.
struct StandardList {
    bool found = false; // the method row exists
    int16_t count = 0;  // MT_STANUM
    std::array<QString, 5> names;
};
// The whole method row of TMST.
struct MethodInfo {
    bool found = false;
    int16_t count = 0;                    // MT_STANUM
    std::array<QString, 7> standardNames; // MT_STANAME1..7
    std::array<int16_t, 7> sakuf{};       // MT_SAKUF1..7: drilling column (0 = TD_SAKU1) per standard
    std::array<std::array<QString, 4>, 5> typeNames; // MT_TYPNAME<c><l>: column c, line l
    // The drilling column (0 to 4) of a standard; standard -1 takes that of the first.
    int16_t drillingColumn(int16_t standard) const;
};
// One tendon row of TENDON.
struct TendonRow {
    int16_t kind = 0, method = 0, standard = 0, num = 0; // TD_CODE, TD_MECODE, TD_STCODE, TD_NUM
    QString name;                // TD_NAME
    double perimeter = 0;        // TD_SYUTYOU, mm
    double tensileLoadSI = 0;    // TD_TENLDSI, N
    double yieldLoadSI = 0;      // TD_SURLDSI, N
    int16_t extraLength = 0;     // TD_REMAIN, mm
    std::array<double, 10> plateSide{};      // TD_PLTLEG1..10, mm, 0 = none
    std::array<double, 10> plateThickness{}; // TD_PLTTHK1..10, mm, 0 = none
    std::array<int16_t, 5> drilling{};       // TD_SAKU1..5, mm, 0 = none
};
// The cost values of one tendon that the quantity sheets take over.
struct TendonValues {
    bool found = false;
    float man1 = 0, fix1 = 0, rng1 = 0, man2 = 0, fix2 = 0, rng2 = 0; // TD_MAN1 ... TD_RNG2
    float rsiMansyon = 0;      // TD_RSI_Mansyon
    float sslShiatutai = 0;    // TD_SSL_Shiatutai
    float kusabiSentanLen = 0; // TD_Kusabi_SentanLen
};
// A plate type of a method: its column k (1 to 10) of TD_PLTLEG<k>/TD_PLTTHK<k> and its name.
struct PlateType {
    int16_t column = 0;
    QString name;
};

// The pair of connections of a window that lists tendons: dbTMST and dbTENDON of the
// working set. Every list operation opens both, runs one statement, walks it and closes
// both again; a failed connect (its message shown) gives no list (nullopt). Statement
// errors reach the caller as vb::VbError, with both connections closed.
class TendonDB {
public:
    TendonDB() = default;
    ~TendonDB() { CloseTendonDB(); }
    TendonDB(const TendonDB&) = delete;
    TendonDB& operator=(const TendonDB&) = delete;

    // Connects ConnTmst and, only when that worked, ConnTendon; True when both are open.
    bool OpenTendonDB();
    // Closes ConnTmst, then ConnTendon.
    void CloseTendonDB();

    // Steel kinds in use (MT_DLTFLG '0'), kind 9 left out, by MT_CODE.
    std::optional<std::vector<KindRow>> Kinds();
    // Methods in use of a kind, by display order (MT_MEDISPNO, then MT_MECODE).
    std::optional<std::vector<MethodRow>> Methods(int16_t kind);
    std::optional<StandardList> Standards(int16_t kind, int16_t method);
    std::optional<MethodInfo> Method(int16_t kind, int16_t method);
    // Tendons of a method by TD_NUM; standard -1 lists those of every standard.
    std::optional<std::vector<TendonRow>> Tendons(int16_t kind, int16_t method, int16_t standard);
    // The cost values of one tendon (the standard condition is always applied, -1 too).
    std::optional<TendonValues> Values(int16_t kind, int16_t method, int16_t standard, int16_t num);

    ConnectionPtr ConnTmst;
    ConnectionPtr ConnTendon;
};

// Plate types of a method from dbNAME (own connection, closed again): the non-empty
// NM_PLATE1..10 in column order.
std::optional<std::vector<PlateType>> ReadPlateTypes(int16_t kind, int16_t method);

// ---- data level and upgrade ------------------------------------------------------------

// The data level of a database file: FileVersion of FileVersionTBL, "" when the file has
// none or cannot be read. Shows no message.
QString GetDBVersion(const QString& path);

// Brings the four files of a folder to the data level "11.02", file after file in the
// order TMST, TENDON, NAME, AncKensaku. A file already at that level is left untouched.
// The statements of one file run in one transaction whose last step writes the level, so
// a file is either upgraded whole or left as it was. A file that cannot be opened (its
// connect message shown) or whose statements fail (message of the reason followed by
// "『データベースを更新できませんでした。』") stops the upgrade there. True when all four are
// at the level afterwards. `upgraded`, when given, is called with each file's name once the
// file is at the level.
bool UpgradeMasterDB(const QString& folder, const std::function<void(const QString& file)>& upgraded = {});

// ---- shipped copies ----------------------------------------------------------------------

// The largest SQL source of a default database read (the shipped ones hold under 250 KB).
constexpr qint64 kMaxSqlScriptBytes = 16 * 1024 * 1024;

// What a master file is as the start finds it.
enum class DatabaseState {
    Usable,   // an SQLite database with the tables of its kind, sound by SQLite's quick check
    Missing,  // no file of that name
    Damaged,  // it cannot be opened, is no database (an empty or cut file) or lacks a table
    Busy,     // another program holds it (a write of its own under way): still held after a
              // wait of a few seconds
    Unsettled, // a journal beside it still waits to be rolled back where the start cannot
               // write (a read-only folder): left as it is
    NotAFile, // a FIFO, a device or a folder under its name: refused unopened; also a file whose
              // journal SQLite could not play because this user may not read and write it
              // (the reason names the journal, its access and its owner)
};
// Looks at the file `path` as the master file `fileName` (kTmstFile …); `reason` names the
// file and what is wrong with it. A journal that a write killed in its transaction left beside
// it (a hot journal) is first rolled back by SQLite (SettleDatabase), so that such a file is
// judged by what it held at its last commit; nothing else is written.
DatabaseState CheckDatabase(const QString& path, const QString& fileName, QString* reason = nullptr);

// The endings of the files SQLite keeps beside a database ("-journal", "-wal", "-shm").
QStringList JournalSuffixes();
// What stands under the names SQLite opens beside the database `path` of its own accord (its
// journals, JournalSuffixes), asked of each name alone (lstat: nothing opened, no link followed):
// each must be a regular file or nothing. The message naming the first that is not (a FIFO, a
// device, a folder, a symbolic link) and the database it belongs to; empty when none. Every open
// of a master database asks it first: SQLite would open a FIFO there and wait for good, and take
// a folder there for a fault of the database.
// A database that is a symbolic link (or lies in a linked folder) is opened by SQLite at the file
// it leads to, and its journals lie beside that file: the names beside it are asked as well.
QString SideFileRefusal(const QString& path);
// The file SQLite opens for the database `path`: the file a link leads to (every link on the way
// followed), else the absolute path itself.
QString DatabaseFileBehind(const QString& path);

// The writers' hold of a database: SQLite's RESERVED lock (BEGIN IMMEDIATE), which a program
// writing the file holds from its first change to its commit. The start takes it on a working
// database before it moves it aside and keeps it until the file is moved, so that no other
// program is in the middle of a write to the file it moves (that write's commit would land in
// the kept copy). Waits up to `waitMs` for a writer to finish. A file in WAL mode that another
// program has open (a connection of its own, reading or not) counts as busy too: once the file
// were moved, that program's later writes would land in the kept copy.
class WriteHold {
public:
    WriteHold(const QString& path, int waitMs);
    ~WriteHold();
    WriteHold(const WriteHold&) = delete;
    WriteHold& operator=(const WriteHold&) = delete;

    // Another program held the file all the wait long: it is writing it.
    bool busy() const { return busy_; }
    // The reason of a busy file, naming it.
    QString reason() const;

private:
    QString path_;
    QString name_;
    bool busy_ = false;
    bool openElsewhere_ = false;
};
// Lets SQLite roll back what a write killed inside its transaction (kill -9, a crash, a power
// cut) left beside the database `path`: when a journal lies beside it, the file is opened for
// reading and writing (never made) and read once, which plays a hot journal back and removes
// it. A journal that a running program's write still needs is not hot and stays. A file that
// is missing or no regular file is not touched.
void SettleDatabase(const QString& path);

// ---- the kept copies of the start ----------------------------------------------------------
//
// A working database that the start replaces while it holds bytes is kept first beside it,
// moved whole with its journals (a copy that opens, of any size):
// "<file>.damaged-<number>-<yyyyMMdd>T<HHmmss>Z" for a damaged one,
// "<file>.replaced-<number>-<yyyyMMdd>T<HHmmss>Z" for one the missing dbTMST took back to its
// default, each journal as "<copy>-journal" and so on. The number (six digits or more) is one
// above the highest of the database's copies in the folder: the copies are ordered by it, so no
// clock set back or ahead and no change of time zone puts a new copy behind an older one. The
// date and time, in UTC, are for the reader. Copies named by earlier versions of the program,
// "<file>.damaged-<yyyyMMdd>-<HHmmss>" in local time ("-<n>" added when that second was taken),
// keep their meaning: they are kept copies of the same kinds, older than every numbered copy,
// ordered among themselves by the date, time and number in their names.

// How many kept copies of each kind of each database the start leaves: the newest, by the
// order above. The two kinds are counted apart, so that copies of damaged files never push out
// a copy of a sound file that the missing dbTMST replaced.
constexpr int kKeptCopies = 3;
// The highest number a kept copy is given.
constexpr qint64 kLastKeptNumber = 999999999;
enum class KeptKind { Damaged, Replaced };
// True when the file `path` or a journal beside it holds bytes.
bool HoldsBytes(const QString& path);
// A kept name for `path` of the kind `kind` that nothing in its folder has yet, neither as a
// copy nor as a copy's journal, numbered above every kept copy of that database there.
QString FreeKeptName(const QString& path, KeptKind kind);
// The first name of `path`'s kept copies of the kind `kind`, numbered `from` or above, that
// nothing in its folder has yet (neither as a copy nor as a copy's journal); empty when every
// number up to kLastKeptNumber is taken. The numbers of the files in the folder are not looked
// at: the caller's count gives `from` (masterfolder/keptcopies.h).
QString FreeKeptName(const QString& path, KeptKind kind, qint64 from);
// Whether `name` (a bare file name) is of either form of a kept copy of the database
// `fileName` (not of a copy's journal).
bool IsKeptNameOf(const QString& name, const QString& fileName);
// Renames the entry `from` (a link itself, never what it leads to) to `to` unless anything
// stands under `to`; 0, or errno's value on failure (EEXIST: taken).
int RenameWithoutReplace(const QString& from, const QString& to);
// Moves `path` (when it is there) aside to `keptAs`, never over a name that is taken, then each
// of its journals that is there to the copy's name with its ending (when that name is free).
// Done again after a kill, it finishes what the first one began.
// A working file that a kill left under both names (KeepBySecondName) loses its working name.
bool MoveAsideAs(const QString& path, const QString& keptAs, QString* error = nullptr);
// Gives `path` (a regular file, when it is there) the second name `keptAs` (a hard link, never
// over a name that is taken), so that the working name keeps the file until something is renamed
// over it, then moves each of its journals that is there to the copy's name with its ending (when
// that name is free). Where the file system makes no second name, the file is moved aside
// (MoveAsideAs). Done again after a kill, it finishes what the first one began.
bool KeepBySecondName(const QString& path, const QString& keptAs, QString* error = nullptr);
// Moves `path` with its journals aside under a new kept name in its folder; true with the
// copy's path in `keptAs`. The journals are moved after the file, each to the copy's name with
// its ending. When the file itself is missing, its journals alone are moved.
bool MoveAside(const QString& path, KeptKind kind, QString* keptAs, QString* error = nullptr);
// The kept copies of the database `fileName` in `folder` (files named in either form, journals
// left out), newest first.
QStringList KeptCopies(const QString& folder, const QString& fileName);
// Removes the kept copies of `fileName` in `folder` beyond the newest `keep` of each kind, each
// with its journals: only regular files of the user (no links) whose names are of that form for
// that database, and never a copy named in `spared` (the copies of the start that sweeps, by
// name or path). Returns the number of files removed; the paths of the copies removed go to
// `removed`. A numbered copy above `highestOwn` (the last number the program's count gave) is
// none of the program's: it is neither counted nor removed. With `lowestOwn` (the first number
// the count gave) above 0, only the numbered copies from it to `highestOwn` are counted and
// removed: those below it and those of the earlier form were made before the count.
int SweepKeptCopies(const QString& folder, const QString& fileName, int keep = kKeptCopies,
                    QStringList* removed = nullptr, const QStringList& spared = {}, qint64 highestOwn = kLastKeptNumber,
                    qint64 lowestOwn = 0);
// The same sweep, the program's own copies being the numbered copies named in `own` (bare names,
// as its record of the copies it made names them): only they are counted and removed, and beside a
// copy of a kind that is not among them (an earlier version's, the engineer's) nothing of that
// kind goes.
int SweepOwnKeptCopies(const QString& folder, const QString& fileName, const QStringList& own, int keep = kKeptCopies,
                       QStringList* removed = nullptr, const QStringList& spared = {});

// Builds TelvorData/Default/<base>.sqlite from <base>.sql (looked up in the program folder's
// TelvorData/Default/, else in the shipped assets) when the database is missing or damaged
// (CheckDatabase). It is built under a temporary name of this process's own
// (savefile::NamedTemporary) and appears only once complete. True when the default database
// exists afterwards.
bool BuildDefaultDatabase(const QString& fileName, QString* error = nullptr);
// Copies the default copy of one file over the working file (building the default copy
// first when missing or damaged); the working file is replaced whole or not at all, through
// the one save (savefile::copyOver). It keeps nothing of the file it replaces: the program's
// own roads go through the master folder's PutBackDefaultsRecorded, which keeps the engineer's bytes;
// this one fills the folders the tests make.
bool CopyDefaultDatabase(const QString& fileName, QString* error = nullptr);
// Start-up provisioning: builds the missing default databases; when the working dbTMST is
// missing, copies all four default copies into AncDB00 (the working dbTMST decides for the
// set); any other working file that is missing is copied from its default copy alone.
// Names that could not be built or copied go to failed. True when all four working files
// exist afterwards.
bool EnsureDefaultDatabases(QStringList* failed = nullptr);

// Opens the copy `path` (a file of the program's own, beside its copied journals) and lets SQLite
// settle it: the first read rolls a hot journal back or takes up the WAL, the checkpoint writes
// the WAL's frames into the file and the change of journal mode removes the WAL. Empty when
// settled; else SQLite's reason (masterfolder's CopyAsRead; the master folder's SQL is all here).
QString SettleCopy(const QString& path);

} // namespace basDB
