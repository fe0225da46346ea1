#include "masterdb/basdb.h"

#include "platform/appfolder.h"
#include "platform/messages.h"
#include "platform/vberror.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QProcess>
#include <QTemporaryDir>

#include "fifoguard.h"
#include "hotjournal.h"
#include "testfolders.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

const QString kConnectFailed = QStringLiteral("『データベースに接続できませんでした。』");
const QString kUpdateFailed = QStringLiteral("『データベースを更新できませんでした。』");

// The bytes of the four master files in a folder, in the order of MasterDBFiles.
QList<QByteArray> masterFileBytes(const QString& dir)
{
    QList<QByteArray> out;
    for (const QString& f : basDB::MasterDBFiles())
        out << readFile(dir + f);
    return out;
}

int openBasdbConnections()
{
    int n = 0;
    for (const QString& name : QSqlDatabase::connectionNames())
        if (name.startsWith(QLatin1String("basDB.")))
            ++n;
    return n;
}

// Runs statements on a database file through the driver directly (not through basDB).
void runSql(const QString& path, const QStringList& statements)
{
    const QString name = QStringLiteral("test.%1").arg(reinterpret_cast<quintptr>(&statements));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString& s : statements)
            ASSERT_TRUE(q.exec(s)) << s.toStdString() << " : " << q.lastError().text().toStdString();
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QString columns(const char* prefix, int from, int to, const char* type)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QStringLiteral("%1%2 %3").arg(QLatin1String(prefix)).arg(i).arg(QLatin1String(type));
    return out.join(QStringLiteral(", "));
}

// The table layouts of the data level before "11.02": no MT_MEDISPNO, no DispNo and no
// FileVersionTBL.
QString oldTmstTable(bool withDispNo)
{
    QStringList typ;
    for (int c = 1; c <= 5; ++c)
        for (int l = 1; l <= 4; ++l)
            typ << QStringLiteral("MT_TYPNAME%1%2 TEXT DEFAULT ''").arg(c).arg(l);
    return QStringLiteral("CREATE TABLE TMST (MT_CODE INTEGER NOT NULL, MT_MECODE INTEGER NOT NULL, "
                          "MT_MENAME TEXT DEFAULT '', MT_DLTFLG TEXT DEFAULT '0', MT_INTFLG INTEGER DEFAULT 0, "
                          "MT_STANUM INTEGER DEFAULT 0, ")
        + columns("MT_STANAME", 1, 7, "TEXT DEFAULT ''") + QStringLiteral(", MT_STATITL1 TEXT, MT_STATITL2 TEXT, ")
        + columns("MT_SAKUF", 1, 7, "INTEGER DEFAULT 0")
        + QStringLiteral(", MT_TENLD1SI REAL, MT_TENLD2SI REAL, MT_SURLD1SI REAL, MT_SURLD2SI REAL, ")
        + typ.join(QStringLiteral(", ")) + QStringLiteral(", MT_ASS TEXT DEFAULT ''")
        + (withDispNo ? QStringLiteral(", MT_MEDISPNO INTEGER") : QString())
        + QStringLiteral(", PRIMARY KEY (MT_CODE, MT_MECODE))");
}

QString tendonTable()
{
    return QStringLiteral("CREATE TABLE TENDON (TD_CODE INTEGER NOT NULL, TD_MECODE INTEGER NOT NULL, "
                          "TD_STCODE INTEGER NOT NULL, TD_NUM INTEGER NOT NULL, TD_FLG INTEGER DEFAULT 0, "
                          "TD_NAME TEXT DEFAULT '', TD_DIAMETER REAL DEFAULT 0, TD_SYUTYOU REAL DEFAULT 0, "
                          "TD_TENLD REAL DEFAULT 0, TD_TENLDSI REAL DEFAULT 0, TD_SURLD REAL DEFAULT 0, "
                          "TD_SURLDSI REAL DEFAULT 0, TD_REMAIN INTEGER DEFAULT 0, ")
        + columns("TD_PLTLEG", 1, 10, "REAL DEFAULT 0") + QStringLiteral(", ")
        + columns("TD_PLTTHK", 1, 10, "REAL DEFAULT 0") + QStringLiteral(", ")
        + columns("TD_PLTH", 1, 10, "REAL DEFAULT 0") + QStringLiteral(", ")
        + columns("TD_NUT", 1, 10, "REAL DEFAULT 0") + QStringLiteral(", ")
        + columns("TD_SAKU", 1, 5, "INTEGER DEFAULT 0")
        + QStringLiteral(", TD_MAN1 REAL DEFAULT 0, TD_FIX1 REAL DEFAULT 0, TD_RNG1 REAL DEFAULT 0, "
                         "TD_MAN2 REAL DEFAULT 0, TD_FIX2 REAL DEFAULT 0, TD_RNG2 REAL DEFAULT 0, "
                         "TD_RSI_Mansyon REAL DEFAULT 0, TD_SSL_Shiatutai REAL DEFAULT 0, "
                         "TD_Kusabi_SentanLen REAL DEFAULT 0, PRIMARY KEY (TD_CODE, TD_MECODE, TD_STCODE, TD_NUM))");
}

struct OldSet {
    bool tmstHasDispNo = false;   // makes the ALTER TABLE of dbTMST fail half-way
    bool tendonHasKpRow = false;  // makes the fifth insert of dbTENDON fail
};

// Writes the four files of an older installation into a folder.
void makeOldDatabases(const QString& dir, const OldSet& o = {})
{
    QDir().mkpath(dir);
    QStringList tmst{oldTmstTable(o.tmstHasDispNo)};
    const int methods[6] = {0, 17, 1, 4, 1, 1};
    for (int k = 1; k <= 5; ++k) {
        tmst << QStringLiteral("INSERT INTO TMST (MT_CODE, MT_MECODE, MT_MENAME, MT_STANUM) VALUES (%1, 0, '鋼材%1', %2)")
                    .arg(k).arg(methods[k]);
        for (int m = 1; m <= methods[k]; ++m)
            tmst << QStringLiteral("INSERT INTO TMST (MT_CODE, MT_MECODE, MT_MENAME, MT_STANUM, MT_STANAME1, "
                                   "MT_STANAME2) VALUES (%1, %2, '工法%1-%2', 2, 'A', 'B')").arg(k).arg(m);
    }
    runSql(dir + basDB::kTmstFile, tmst);

    QStringList tendon{tendonTable()};
    for (int n = 0; n < 3; ++n)
        tendon << QStringLiteral("INSERT INTO TENDON (TD_CODE, TD_MECODE, TD_STCODE, TD_NUM, TD_NAME, TD_REMAIN) "
                                 "VALUES (1, 10, 0, %1, 'T%1', 1000)").arg(n);
    if (o.tendonHasKpRow)
        tendon << QStringLiteral("INSERT INTO TENDON (TD_CODE, TD_MECODE, TD_STCODE, TD_NUM, TD_NAME) "
                                 "VALUES (1, 18, 0, 4, 'registered by the user')");
    runSql(dir + basDB::kTendonFile, tendon);

    runSql(dir + basDB::kNameFile,
           {QStringLiteral("CREATE TABLE NAME (NM_CODE INTEGER NOT NULL, NM_MECODE INTEGER NOT NULL, ")
                + columns("NM_PLATE", 1, 10, "TEXT DEFAULT ''") + QStringLiteral(", ")
                + columns("NM_NAT", 1, 10, "TEXT DEFAULT ''") + QStringLiteral(", PRIMARY KEY (NM_CODE, NM_MECODE))"),
            QStringLiteral("INSERT INTO NAME (NM_CODE, NM_MECODE, NM_PLATE1) VALUES (1, 10, 'P')")});

    QStringList kens;
    for (const QString& p : {QString(), QStringLiteral("Backup")}) {
        kens << QStringLiteral("CREATE TABLE %1KouhouListTBL (KouhouID INTEGER PRIMARY KEY, KouhouName TEXT, "
                               "JyoukenID INTEGER, DelFlag INTEGER)").arg(p)
             << QStringLiteral("CREATE TABLE %1KikakuTypeTBL (KouhouID INTEGER, KikakuID INTEGER, KikakuName TEXT, "
                               "KouhouTypeID INTEGER, PRIMARY KEY (KouhouID, KikakuID))").arg(p)
             << QStringLiteral("CREATE TABLE %1CheckMarkTBL (KouhouID INTEGER, TypeItemID INTEGER, "
                               "PRIMARY KEY (KouhouID, TypeItemID))").arg(p);
        for (int id = 1; id <= 27; ++id)
            kens << QStringLiteral("INSERT INTO %1KouhouListTBL VALUES (%2, '工法%2', 1, 0)").arg(p).arg(id);
    }
    runSql(dir + basDB::kKensakuFile, kens);
}

QVariant scalar(const QString& path, const QString& sql)
{
    basDB::ConnectionPtr c;
    if (!basDB::OpenConnection(c, path))
        return {};
    basDB::RecordsetPtr rs;
    basDB::OpenRecordset(c, rs, sql);
    QVariant v = rs->eof() ? QVariant() : rs->field(QStringLiteral("v"));
    basDB::CloseRecordset(rs);
    basDB::CloseConnection(c);
    return v;
}

class BasDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // A program folder whose name needs quoting and URI escapes.
        home = tmp.path() + QStringLiteral("/O'Brien #1 テスト?/");
        ASSERT_TRUE(QDir().mkpath(home));
        appfolder::setAppPath(home);
        appfolder::setAssetsPath(tmp.path() + QStringLiteral("/no-assets"));
        QDir().mkpath(basDB::DefaultFolder());
        for (const QString& f : basDB::MasterDBFiles()) {
            const QString base = QFileInfo(f).completeBaseName() + QStringLiteral(".sql");
            ASSERT_TRUE(QFile::copy(QStringLiteral(TELVOR_ASSETS_DIR "/TelvorData/Default/") + base,
                                    basDB::DefaultFolder() + base));
        }
    }
    void TearDown() override
    {
        EXPECT_EQ(openBasdbConnections(), 0) << "a connection was left open";
        appfolder::setAppPath({});
        appfolder::setAssetsPath({});
    }
    void provision()
    {
        QStringList failed;
        ASSERT_TRUE(basDB::EnsureDefaultDatabases(&failed)) << failed.join(QLatin1Char(',')).toStdString();
    }

    QTemporaryDir tmp;
    QString home;
};

// ---- shipped copies and provisioning -----------------------------------------------------

TEST_F(BasDbTest, ProvisioningBuildsDefaultsFromSqlAndCopiesTheWorkingSet)
{
    msg::ScriptedMessages sm;
    provision();
    for (const QString& f : basDB::MasterDBFiles()) {
        EXPECT_TRUE(QFileInfo(basDB::DefaultFolder() + f).isFile()) << f.toStdString();
        EXPECT_EQ(readFile(basDB::MasterDBPath(f)), readFile(basDB::DefaultFolder() + f)) << f.toStdString();
        EXPECT_EQ(basDB::GetDBVersion(basDB::MasterDBPath(f)), QStringLiteral("11.02"));
    }
    EXPECT_TRUE(sm.calls().empty());
    EXPECT_TRUE(QDir(basDB::DefaultFolder()).entryList({QStringLiteral("*.telvor-save-*")}, QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QDir(basDB::WorkFolder()).entryList({QStringLiteral("*.telvor-save-*")}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(BasDbTest, MissingWorkingFilesAreRestoredFromTheirDefaults)
{
    provision();
    const QByteArray marker("edited by the user");
    struct Case {
        const char* what;
        QString removed;
        bool tendonKept; // the edited dbTENDON survives
    } cases[] = {
        {"dbTMST missing: the whole set comes back", basDB::kTmstFile, false},
        {"only dbNAME missing: only dbNAME comes back", basDB::kNameFile, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(basDB::MasterDBPath(basDB::kTendonFile), marker);
        QFile::remove(basDB::MasterDBPath(c.removed));
        provision();
        EXPECT_EQ(readFile(basDB::MasterDBPath(c.removed)), readFile(basDB::DefaultFolder() + c.removed));
        EXPECT_EQ(readFile(basDB::MasterDBPath(basDB::kTendonFile)) == marker, c.tendonKept);
    }
}

TEST_F(BasDbTest, DefaultCopyRestoreReplacesTheWorkingFileWhole)
{
    provision();
    writeFile(basDB::MasterDBPath(basDB::kTendonFile), "edited");
    writeFile(basDB::MasterDBPath(basDB::kTendonFile) + QStringLiteral("-journal"), "stale journal");
    QFile::remove(basDB::DefaultFolder() + basDB::kTendonFile); // rebuilt from the SQL first
    QString error;
    ASSERT_TRUE(basDB::CopyDefaultDatabase(basDB::kTendonFile, &error)) << error.toStdString();
    EXPECT_EQ(readFile(basDB::MasterDBPath(basDB::kTendonFile)), readFile(basDB::DefaultFolder() + basDB::kTendonFile));
    EXPECT_FALSE(QFileInfo::exists(basDB::MasterDBPath(basDB::kTendonFile) + QStringLiteral("-journal")));
    basDB::TendonDB t;
    auto rows = t.Tendons(1, 18, 0);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), 7u);
}

TEST_F(BasDbTest, ABrokenScriptOrMissingDefaultLeavesNoFileAndKeepsTheWorkingCopy)
{
    provision();
    writeFile(basDB::MasterDBPath(basDB::kNameFile), "working copy");
    QFile::remove(basDB::DefaultFolder() + basDB::kNameFile);
    writeFile(basDB::DefaultFolder() + QStringLiteral("dbNAME.sql"),
               "CREATE TABLE NAME (NM_CODE INTEGER);\nINSERT INTO NAME VALUES (1;\n");
    QString error;
    EXPECT_FALSE(basDB::BuildDefaultDatabase(basDB::kNameFile, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("2 番目の文"))) << error.toStdString();
    EXPECT_FALSE(basDB::CopyDefaultDatabase(basDB::kNameFile, &error));
    EXPECT_FALSE(QFileInfo::exists(basDB::DefaultFolder() + basDB::kNameFile));
    // Nothing of the failed build is left beside the default copies.
    EXPECT_EQ(QDir(basDB::DefaultFolder()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("dbNAME")),
              QStringList{QStringLiteral("dbNAME.sql")});
    EXPECT_EQ(readFile(basDB::MasterDBPath(basDB::kNameFile)), QByteArray("working copy"));

    QFile::remove(basDB::DefaultFolder() + QStringLiteral("dbNAME.sql"));
    EXPECT_FALSE(basDB::CopyDefaultDatabase(basDB::kNameFile, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("dbNAME.sql"))) << error.toStdString();
    QStringList failed;
    QFile::remove(basDB::MasterDBPath(basDB::kNameFile));
    EXPECT_FALSE(basDB::EnsureDefaultDatabases(&failed));
    EXPECT_TRUE(failed.contains(QStringLiteral("TelvorData/AncDB00/dbNAME.sqlite")));
}

// What the start finds of a master file: a sound database of its kind, none, or one it must
// rebuild (empty, cut, not a database, another file's tables); one another program holds is
// left as it is. Looking writes nothing.
TEST_F(BasDbTest, CheckDatabaseTellsASoundFileFromADamagedOne)
{
    provision();
    const QByteArray tendon = readFile(basDB::MasterDBPath(basDB::kTendonFile));
    const QString path = tmp.filePath(QStringLiteral("look.sqlite"));
    struct Case {
        const char* what;
        QByteArray bytes; // empty with missing: no file
        bool missing;
        QString kind;
        basDB::DatabaseState state;
    };
    using S = basDB::DatabaseState;
    const Case cases[] = {
        {"sound", tendon, false, basDB::kTendonFile, S::Usable},
        {"missing", {}, true, basDB::kTendonFile, S::Missing},
        {"empty", {}, false, basDB::kTendonFile, S::Damaged},
        {"text", "not a database at all, but long enough to hold a header of one......", false, basDB::kTendonFile, S::Damaged},
        {"cut in half", tendon.left(tendon.size() / 2), false, basDB::kTendonFile, S::Damaged},
        {"first page only", tendon.left(4096), false, basDB::kTendonFile, S::Damaged},
        {"another file's tables", readFile(basDB::MasterDBPath(basDB::kTmstFile)), false, basDB::kTendonFile, S::Damaged},
        {"the search lists", readFile(basDB::MasterDBPath(basDB::kKensakuFile)), false, basDB::kKensakuFile, S::Usable},
        {"the search lists as NAME", readFile(basDB::MasterDBPath(basDB::kKensakuFile)), false, basDB::kNameFile, S::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        if (!c.missing)
            writeFile(path, c.bytes);
        QString reason;
        EXPECT_EQ(basDB::CheckDatabase(path, c.kind, &reason), c.state);
        EXPECT_EQ(reason.isEmpty(), c.state == S::Usable || c.state == S::Missing) << reason.toStdString();
        if (c.state == S::Damaged) {
            EXPECT_TRUE(reason.contains(QDir::toNativeSeparators(path))) << reason.toStdString();
        }
        if (c.missing) {
            EXPECT_FALSE(QFileInfo::exists(path));
        } else {
            EXPECT_EQ(readFile(path), c.bytes);
        }
    }
    EXPECT_EQ(openBasdbConnections(), 0);

    // Held by another program's write: left as it is.
    writeFile(path, tendon);
    const QString holder = QStringLiteral("holder");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holder);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM TENDON")));
        EXPECT_EQ(basDB::CheckDatabase(path, basDB::kTendonFile), S::Busy);
        ASSERT_TRUE(q.exec(QStringLiteral("ROLLBACK")));
        db.close();
    }
    QSqlDatabase::removeDatabase(holder);
    EXPECT_EQ(basDB::CheckDatabase(path, basDB::kTendonFile), S::Usable);
}

// The one value a statement gives on a database file, read through the driver directly.
QVariant valueOf(const QString& path, const QString& sql)
{
    const QString name = QStringLiteral("value ") + path;
    QVariant v;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                v = q.value(0);
            q.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return v;
}

// A save killed inside its transaction leaves a hot journal beside the file, which a read-only
// look cannot roll back ("attempt to write a readonly database"). The check has SQLite roll it
// back first and finds the file sound, with what it held at its last commit; the journal is
// gone because SQLite played it back, not because anyone deleted it.
TEST_F(BasDbTest, CheckDatabaseRollsAHotJournalBackInsteadOfCallingTheFileDamaged)
{
    provision();
    const QString path = basDB::MasterDBPath(basDB::kTendonFile);
    runSql(path, {QStringLiteral("UPDATE TENDON SET TD_REMAIN = 4321 WHERE TD_CODE = 1 AND TD_NUM = 1")});
    ASSERT_TRUE(testsupport::leaveHotJournal(path, {QStringLiteral("UPDATE TENDON SET TD_REMAIN = 9999")}));
    ASSERT_FALSE(testsupport::readsReadOnly(path)) << "the case of a hot journal";
    QString reason;
    EXPECT_EQ(basDB::CheckDatabase(path, basDB::kTendonFile, &reason), basDB::DatabaseState::Usable) << reason.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));
    EXPECT_EQ(valueOf(path, QStringLiteral("SELECT min(TD_REMAIN) FROM TENDON WHERE TD_CODE = 1 AND TD_NUM = 1")).toInt(), 4321);
    EXPECT_EQ(valueOf(path, QStringLiteral("SELECT count(*) FROM TENDON WHERE TD_REMAIN = 9999")).toInt(), 0);
    EXPECT_FALSE(valueOf(path, QStringLiteral("SELECT count(*) FROM HotJournalFiller")).isValid());
    EXPECT_TRUE(testsupport::readsReadOnly(path));
}

// A FIFO, a device or a folder under a database's name is refused by what it is, named, and
// never opened (opening a FIFO would wait for a writer).
TEST_F(BasDbTest, AFifoOrAFolderUnderADatabaseNameIsRefusedUnopened)
{
    provision();
    const QString fifoPath = tmp.filePath(QStringLiteral("fifo.sqlite"));
    testsupport::FifoGuard fifo(fifoPath);
    ASSERT_TRUE(fifo.made());
    QString reason;
    EXPECT_EQ(basDB::CheckDatabase(fifoPath, basDB::kTendonFile, &reason), basDB::DatabaseState::NotAFile);
    EXPECT_TRUE(reason.contains(QDir::toNativeSeparators(fifoPath))) << reason.toStdString();
    {
        msg::ScriptedMessages sm;
        basDB::ConnectionPtr conn;
        EXPECT_FALSE(basDB::OpenConnection(conn, fifoPath));
        ASSERT_EQ(sm.calls().size(), 1u);
        EXPECT_TRUE(sm.calls()[0].text.contains(QStringLiteral("通常のファイルではありません"))) << sm.calls()[0].text.toStdString();
    }
    EXPECT_FALSE(fifo.rescued()) << "the FIFO was opened";

    const QString folder = tmp.filePath(QStringLiteral("folder.sqlite"));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(basDB::CheckDatabase(folder, basDB::kTendonFile, &reason), basDB::DatabaseState::NotAFile);
    EXPECT_EQ(reason, QStringLiteral("ファイル「%1」はフォルダーです。").arg(QDir::toNativeSeparators(folder)));
}

// Under the names SQLite opens beside a sound database (its journals): a FIFO is opened by
// nothing that looks at the database, a folder does not make the sound file damaged; each is
// named with its database, and a default copy with one beside it is neither built over nor used.
TEST_F(BasDbTest, WhatLiesUnderAJournalsNameIsRefusedUnopenedAndTheFileNotJudgedByIt)
{
    provision();
    const QString path = basDB::MasterDBPath(basDB::kTendonFile);
    const QByteArray sound = testsupport::readFile(path);
    for (const QString& suffix : basDB::JournalSuffixes()) {
        SCOPED_TRACE(suffix.toStdString());
        {
            testsupport::FifoGuard fifo(path + suffix);
            ASSERT_TRUE(fifo.made());
            QString reason;
            EXPECT_EQ(basDB::CheckDatabase(path, basDB::kTendonFile, &reason), basDB::DatabaseState::NotAFile);
            EXPECT_TRUE(reason.contains(QDir::toNativeSeparators(path + suffix) + QStringLiteral("」は通常のファイルではありません")))
                << reason.toStdString();
            EXPECT_TRUE(reason.contains(QDir::toNativeSeparators(path))) << reason.toStdString();
            basDB::SettleDatabase(path);
            EXPECT_EQ(basDB::GetDBVersion(path), QString());
            {
                msg::ScriptedMessages sm;
                basDB::ConnectionPtr conn;
                EXPECT_FALSE(basDB::OpenConnection(conn, path));
                ASSERT_EQ(sm.calls().size(), 1u);
                EXPECT_TRUE(sm.calls()[0].text.contains(QDir::toNativeSeparators(path + suffix))) << sm.calls()[0].text.toStdString();
            }
            {
                basDB::WriteHold hold(path, 0);
                EXPECT_FALSE(hold.busy());
            }
            EXPECT_FALSE(fifo.rescued()) << "the FIFO was opened";
        }
        ASSERT_TRUE(QDir().mkdir(path + suffix));
        QString reason;
        EXPECT_EQ(basDB::CheckDatabase(path, basDB::kTendonFile, &reason), basDB::DatabaseState::NotAFile);
        EXPECT_TRUE(reason.contains(QStringLiteral("」はフォルダーです"))) << reason.toStdString();
        ASSERT_TRUE(QDir().rmdir(path + suffix));
        EXPECT_EQ(basDB::CheckDatabase(path, basDB::kTendonFile), basDB::DatabaseState::Usable);
        EXPECT_EQ(testsupport::readFile(path), sound);

        const QString defaultCopy = basDB::DefaultFolder() + basDB::kTendonFile;
        ASSERT_TRUE(QFile::link(tmp.filePath(QStringLiteral("elsewhere")), defaultCopy + suffix));
        QString error;
        EXPECT_FALSE(basDB::BuildDefaultDatabase(basDB::kTendonFile, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("」はシンボリックリンクです"))) << error.toStdString();
        EXPECT_TRUE(QFileInfo(defaultCopy + suffix).isSymLink());
        ASSERT_TRUE(QFile::remove(defaultCopy + suffix));
    }
}

// A file the start replaces is moved aside whole with its journals under a name of the start's
// own, a new one each time.
TEST_F(BasDbTest, MoveAsideKeepsTheFileWholeWithItsJournals)
{
    const QString path = tmp.filePath(QStringLiteral("dbTENDON.sqlite"));
    writeFile(path, "the engineer's file");
    writeFile(path + QStringLiteral("-journal"), "its journal");
    QString first;
    QString error;
    ASSERT_TRUE(basDB::MoveAside(path, basDB::KeptKind::Damaged, &first, &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(first).fileName().startsWith(QStringLiteral("dbTENDON.sqlite.damaged-"))) << first.toStdString();
    EXPECT_EQ(readFile(first), "the engineer's file");
    EXPECT_EQ(readFile(first + QStringLiteral("-journal")), "its journal");
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));

    writeFile(path, "a second file");
    QString second;
    ASSERT_TRUE(basDB::MoveAside(path, basDB::KeptKind::Replaced, &second, &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo(second).fileName().startsWith(QStringLiteral("dbTENDON.sqlite.replaced-"))) << second.toStdString();
    EXPECT_EQ(readFile(second), "a second file");
    EXPECT_EQ(readFile(first), "the engineer's file");
    EXPECT_EQ(basDB::KeptCopies(tmp.path(), basDB::kTendonFile).size(), 2);
}

// The sweep leaves the newest few kept copies of each kind of a database (by the time in their
// names) and removes the older ones with their journals: copies of damaged files, however many,
// never push out a copy of a replaced one. It touches nothing it cannot prove its own: a name of
// another form or of another database, a link, a folder.
TEST_F(BasDbTest, TheSweepLeavesTheNewestKeptCopiesOfEachKindAndNothingElse)
{
    const QDir dir(tmp.path() + QStringLiteral("/kept"));
    ASSERT_TRUE(QDir().mkpath(dir.path()));
    const QString t = basDB::kTendonFile;
    const QStringList copies = {
        t + QStringLiteral(".damaged-20240101-000000"),
        t + QStringLiteral(".damaged-20240101-000000-journal"),
        t + QStringLiteral(".replaced-20240102-000000"),
        t + QStringLiteral(".damaged-20240103-000000"),
        t + QStringLiteral(".damaged-20240103-000000-journal"),
        t + QStringLiteral(".damaged-20240103-000000-2"),
        t + QStringLiteral(".replaced-20240104-120000"),
        t + QStringLiteral(".damaged-20240105-000000"),
        t + QStringLiteral(".damaged-20240106-000000-journal"), // the journals of a missing file
    };
    for (const QString& c : copies)
        writeFile(dir.filePath(c), c.toUtf8());
    const QStringList foreign = {
        t + QStringLiteral(".damaged-2024"),
        t + QStringLiteral(".backup"),
        t + QStringLiteral(".damaged-20200101-000000.mine"),
        t + QStringLiteral(".damaged-20200101-000000\n"),
        basDB::kNameFile + QStringLiteral(".damaged-20200101-000000"),
        QStringLiteral("x") + t + QStringLiteral(".damaged-20200101-000000"),
    };
    for (const QString& f : foreign)
        writeFile(dir.filePath(f), "not the start's");
    writeFile(tmp.filePath(QStringLiteral("elsewhere")), "a file of the user's");
    ASSERT_TRUE(QFile::link(tmp.filePath(QStringLiteral("elsewhere")), dir.filePath(t + QStringLiteral(".damaged-20190101-000000"))));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(t + QStringLiteral(".damaged-20180101-000000"))));

    EXPECT_EQ(basDB::KeptCopies(dir.path(), t),
              (QStringList{dir.filePath(t + QStringLiteral(".damaged-20240105-000000")),
                           dir.filePath(t + QStringLiteral(".replaced-20240104-120000")),
                           dir.filePath(t + QStringLiteral(".damaged-20240103-000000-2")),
                           dir.filePath(t + QStringLiteral(".damaged-20240103-000000")),
                           dir.filePath(t + QStringLiteral(".replaced-20240102-000000")),
                           dir.filePath(t + QStringLiteral(".damaged-20240101-000000")),
                           dir.filePath(t + QStringLiteral(".damaged-20190101-000000"))}));
    QStringList removed;
    EXPECT_EQ(basDB::SweepKeptCopies(dir.path(), t, basDB::kKeptCopies, &removed), 4);
    EXPECT_EQ(removed, (QStringList{dir.filePath(t + QStringLiteral(".damaged-20240103-000000")),
                                    dir.filePath(t + QStringLiteral(".damaged-20240101-000000"))}));
    QStringList left = dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot);
    left.sort();
    QStringList expected = foreign;
    expected << t + QStringLiteral(".damaged-20240106-000000-journal") << t + QStringLiteral(".damaged-20240105-000000")
             << t + QStringLiteral(".damaged-20240103-000000-2") << t + QStringLiteral(".replaced-20240104-120000")
             << t + QStringLiteral(".replaced-20240102-000000") << t + QStringLiteral(".damaged-20190101-000000")
             << t + QStringLiteral(".damaged-20180101-000000");
    expected.sort();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(readFile(tmp.filePath(QStringLiteral("elsewhere"))), "a file of the user's");
    EXPECT_EQ(basDB::SweepKeptCopies(dir.path(), t, basDB::kKeptCopies), 0);
}

// A new kept copy is numbered one above every copy of its database in the folder, whatever the
// dates in their names: copies of the earlier form dated ahead by a clock, or numbered copies
// made under a clock set ahead, never rank above it, and the sweep never removes it. The earlier
// form's copies keep their meaning, older than every numbered one; a copy the sweeping start made
// is never removed, wherever it ranks.
TEST_F(BasDbTest, KeptCopiesAreOrderedByTheirNumberWhateverTheClock)
{
    const QDir dir(tmp.path() + QStringLiteral("/numbered"));
    ASSERT_TRUE(QDir().mkpath(dir.path()));
    const QString t = basDB::kTendonFile;
    const QString path = dir.filePath(t);
    // The earlier form, dated ahead by a clock.
    const QStringList earlier = {t + QStringLiteral(".replaced-20991231-235959"), t + QStringLiteral(".replaced-20991231-235959-2"),
                                 t + QStringLiteral(".replaced-20980101-000000")};
    for (const QString& c : earlier)
        writeFile(dir.filePath(c), c.toUtf8());
    const QString first = basDB::FreeKeptName(path, basDB::KeptKind::Replaced);
    const QRegularExpression form(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(path) + QStringLiteral("\\.replaced-000001-\\d{8}T\\d{6}Z")));
    EXPECT_TRUE(form.match(first).hasMatch()) << first.toStdString();
    EXPECT_TRUE(basDB::IsKeptNameOf(QFileInfo(first).fileName(), t));
    writeFile(first, "the engineer's newest");
    // A numbered copy made under a clock set ahead, and one of the other kind.
    writeFile(dir.filePath(t + QStringLiteral(".damaged-000041-20991231T235959Z")), "damaged, clock ahead");
    writeFile(dir.filePath(t + QStringLiteral(".damaged-000041-20991231T235959Z-journal")), "its journal");
    const QString next = basDB::FreeKeptName(path, basDB::KeptKind::Replaced);
    EXPECT_TRUE(QFileInfo(next).fileName().startsWith(t + QStringLiteral(".replaced-000042-"))) << next.toStdString();
    writeFile(next, "newer still");
    EXPECT_EQ(basDB::KeptCopies(dir.path(), t),
              (QStringList{next, dir.filePath(t + QStringLiteral(".damaged-000041-20991231T235959Z")), first,
                           dir.filePath(earlier[1]), dir.filePath(earlier[0]), dir.filePath(earlier[2])}));
    // Four replaced copies: the oldest of the earlier form goes, never a numbered one.
    QStringList removed;
    EXPECT_EQ(basDB::SweepKeptCopies(dir.path(), t, basDB::kKeptCopies, &removed), 2);
    EXPECT_EQ(removed, (QStringList{dir.filePath(earlier[0]), dir.filePath(earlier[2])}));
    EXPECT_EQ(readFile(first), "the engineer's newest");
    // A copy the sweeping start made stays even where it ranks beyond the few kept.
    removed.clear();
    EXPECT_EQ(basDB::SweepKeptCopies(dir.path(), t, 1, &removed, {QFileInfo(first).fileName()}), 1);
    EXPECT_EQ(removed, QStringList{dir.filePath(earlier[1])});
    EXPECT_EQ(readFile(first), "the engineer's newest");
    EXPECT_EQ(readFile(next), "newer still");
    // Names only like a numbered copy's are none of the start's.
    for (const char* other : {".damaged-7-20260101T000000Z", ".damaged-000007-20260101T000000", ".damaged-000007-20260101-000000",
                              ".damaged-0000000007-20260101T000000Z", ".damaged-000007-20260101T000000Z.bak"})
        EXPECT_FALSE(basDB::IsKeptNameOf(t + QLatin1String(other), t)) << other;
}

// A missing file's journals are moved aside on their own; moved again after a kill, a move
// finishes what it began (the file moved, its journal not) and overwrites nothing.
TEST_F(BasDbTest, MoveAsideOfAMissingFileMovesItsJournalsAndFinishesAfterAKill)
{
    const QString path = tmp.filePath(QStringLiteral("dbTENDON.sqlite"));
    writeFile(path + QStringLiteral("-journal"), "a journal without its file");
    QString kept;
    QString error;
    ASSERT_TRUE(basDB::MoveAside(path, basDB::KeptKind::Damaged, &kept, &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(kept));
    EXPECT_EQ(readFile(kept + QStringLiteral("-journal")), "a journal without its file");
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));

    // Killed between its renames: the file is at its kept name, the journal still beside the
    // missing file.
    const QString second = basDB::FreeKeptName(path, basDB::KeptKind::Damaged);
    ASSERT_NE(second, kept);
    writeFile(second, "the file");
    writeFile(path + QStringLiteral("-journal"), "its journal");
    ASSERT_TRUE(basDB::MoveAsideAs(path, second, &error)) << error.toStdString();
    EXPECT_EQ(readFile(second), "the file");
    EXPECT_EQ(readFile(second + QStringLiteral("-journal")), "its journal");
    // A name that is taken is never overwritten.
    writeFile(path, "another file");
    EXPECT_FALSE(basDB::MoveAsideAs(path, second, &error));
    EXPECT_EQ(readFile(second), "the file");
    EXPECT_EQ(readFile(path), "another file");
}

// A default copy that is empty or cut (a start killed or raced before) is built anew from its
// SQL, under a name of this process's own that leaves nothing behind.
TEST_F(BasDbTest, ADamagedDefaultCopyIsBuiltAnew)
{
    provision();
    const QString def = basDB::DefaultFolder() + basDB::kNameFile;
    const QByteArray whole = readFile(def);
    for (const QByteArray& damaged : {QByteArray(), whole.left(whole.size() / 2)}) {
        writeFile(def, damaged);
        QString error;
        ASSERT_TRUE(basDB::BuildDefaultDatabase(basDB::kNameFile, &error)) << error.toStdString();
        EXPECT_EQ(readFile(def), whole);
        EXPECT_EQ(QDir(basDB::DefaultFolder()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("dbNAME")),
                  (QStringList{QStringLiteral("dbNAME.sql"), QStringLiteral("dbNAME.sqlite")}));
    }
}

// ---- connections and recordsets ------------------------------------------------------------

TEST_F(BasDbTest, ConnectDbOnAnOpenConnectionIgnoresThePath)
{
    provision();
    msg::ScriptedMessages sm;
    basDB::ConnectionPtr c;
    ASSERT_TRUE(basDB::ConnectDB(c, basDB::MasterDBPath(basDB::kTmstFile)));
    const basDB::Connection* first = c.get();
    EXPECT_TRUE(basDB::ConnectDB(c, home + QStringLiteral("nowhere.sqlite")));
    EXPECT_EQ(c.get(), first);
    EXPECT_TRUE(sm.calls().empty());
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("nowhere.sqlite")));

    // Each connection has a name of its own, given back on close.
    basDB::ConnectionPtr second;
    ASSERT_TRUE(basDB::OpenConnection(second, basDB::MasterDBPath(basDB::kTmstFile)));
    EXPECT_NE(second->connectionName(), c->connectionName());
    EXPECT_EQ(openBasdbConnections(), 2);
    basDB::CloseConnection(second);
    basDB::CloseConnection(c);
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(openBasdbConnections(), 0);
}

TEST_F(BasDbTest, AFileThatCannotBeOpenedGivesTheConnectMessage)
{
    provision();
    const QString missing = basDB::WorkFolder() + QStringLiteral("dbMISSING.sqlite");
    const QString garbage = basDB::WorkFolder() + QStringLiteral("garbage.sqlite");
    writeFile(garbage, QByteArray(4096, 'x'));
    struct Case {
        QString path;
        QString reason;
    } cases[] = {
        {missing, QStringLiteral("ファイル '%1' が見つかりません。").arg(QDir::toNativeSeparators(missing))},
        {garbage, QStringLiteral("データベース形式 '%1' を認識できません。").arg(QDir::toNativeSeparators(garbage))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        msg::ScriptedMessages sm;
        basDB::ConnectionPtr conn;
        EXPECT_FALSE(basDB::ConnectDB(conn, c.path));
        EXPECT_EQ(conn, nullptr);
        ASSERT_EQ(sm.calls().size(), 1u);
        EXPECT_EQ(sm.calls()[0].text, c.reason + kConnectFailed);
        EXPECT_EQ(sm.calls()[0].style, msg::vbOKOnly);
        EXPECT_EQ(sm.calls()[0].title, msg::appTitle());
    }
    EXPECT_FALSE(QFileInfo::exists(missing)) << "opening must never create the file";
    EXPECT_EQ(readFile(garbage), QByteArray(4096, 'x'));
}

TEST_F(BasDbTest, ClosingNoneOrClosedObjectsDoesNothing)
{
    provision();
    basDB::RecordsetPtr rs;
    basDB::ConnectionPtr c;
    EXPECT_NO_THROW(basDB::CloseRecordset(rs));
    EXPECT_NO_THROW(basDB::CloseConnection(c));
    ASSERT_TRUE(basDB::OpenConnection(c, basDB::MasterDBPath(basDB::kTmstFile)));
    basDB::OpenRecordset(c, rs, QStringLiteral("SELECT MT_CODE FROM TMST"));
    basDB::RecordsetPtr keep = rs;
    basDB::ConnectionPtr keepConn = c;
    basDB::CloseConnection(c); // closes its recordsets too
    EXPECT_FALSE(keep->isOpen());
    EXPECT_FALSE(keepConn->isOpen());
    EXPECT_NO_THROW(basDB::CloseRecordset(rs));
    EXPECT_NO_THROW(basDB::CloseConnection(keepConn));
    EXPECT_NO_THROW(basDB::CloseConnection(keepConn));
}

TEST_F(BasDbTest, StatementErrorsReachTheCaller)
{
    provision();
    basDB::ConnectionPtr c;
    basDB::RecordsetPtr rs;
    struct Case {
        const char* what;
        std::function<void()> run;
        int32_t number;
    } cases[] = {
        {"no connection", [&] { basDB::OpenRecordset(nullptr, rs, QStringLiteral("SELECT 1")); }, basDB::ErrConnectionClosed},
        {"bad column", [&] { basDB::OpenRecordset(c, rs, QStringLiteral("SELECT NOPE FROM TMST")); }, basDB::ErrCommand},
        {"duplicate key", [&] {
             basDB::OpenRecordset(c, rs, QStringLiteral("INSERT INTO TMST (MT_CODE, MT_MECODE) VALUES (?, ?)"), {1, 0});
         }, basDB::ErrCommand},
        {"unknown field", [&] {
             basDB::OpenRecordset(c, rs, QStringLiteral("SELECT MT_CODE FROM TMST"));
             rs->field(QStringLiteral("MT_NOPE"));
         }, basDB::ErrItemNotFound},
        {"read past the end", [&] {
             basDB::OpenRecordset(c, rs, QStringLiteral("SELECT MT_CODE FROM TMST WHERE MT_CODE = ?"), {-5});
             rs->field(QStringLiteral("MT_CODE"));
         }, basDB::ErrNoCurrentRecord},
    };
    ASSERT_TRUE(basDB::OpenConnection(c, basDB::MasterDBPath(basDB::kTmstFile)));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        try {
            k.run();
            ADD_FAILURE() << "no error";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), k.number);
            EXPECT_FALSE(e.description().isEmpty());
        }
        basDB::CloseRecordset(rs);
    }
    basDB::CloseConnection(c);
}

TEST_F(BasDbTest, KeysWithQuotesAreBoundNotSpliced)
{
    provision();
    basDB::ConnectionPtr c;
    basDB::RecordsetPtr rs;
    ASSERT_TRUE(basDB::OpenConnection(c, basDB::MasterDBPath(basDB::kTendonFile)));
    basDB::OpenRecordset(c, rs,
                         QStringLiteral("INSERT INTO TENDON (TD_CODE, TD_MECODE, TD_STCODE, TD_NUM, TD_NAME) VALUES (?, ?, ?, ?, ?)"),
                         {1, 10, 0, 50, QStringLiteral("O'Brien")});
    EXPECT_EQ(rs->recordsAffected(), 1);
    const QString select = QStringLiteral("SELECT TD_NUM, TD_NAME FROM TENDON WHERE TD_NAME = ?");
    struct Case {
        QString key;
        int rows;
    } cases[] = {{QStringLiteral("O'Brien"), 1}, {QStringLiteral("x' OR '1'='1"), 0}, {QStringLiteral("'; DROP TABLE TENDON; --"), 0}};
    for (const Case& k : cases) {
        basDB::OpenRecordset(c, rs, select, {k.key});
        int n = 0;
        for (; !rs->eof(); rs->moveNext()) {
            EXPECT_EQ(rs->text(QStringLiteral("TD_NAME")), QStringLiteral("O'Brien"));
            ++n;
        }
        EXPECT_EQ(n, k.rows) << k.key.toStdString();
        basDB::CloseRecordset(rs);
    }
    basDB::CloseConnection(c);
    basDB::TendonDB t;
    auto rows = t.Tendons(1, 10, 0);
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->back().name, QStringLiteral("O'Brien"));
}

// ---- readers on the shipped content --------------------------------------------------------

TEST_F(BasDbTest, KindAndMethodListsOfTheShippedData)
{
    provision();
    basDB::TendonDB t;
    auto kinds = t.Kinds();
    ASSERT_TRUE(kinds);
    std::vector<int> codes;
    for (const auto& k : *kinds)
        codes.push_back(k.code);
    EXPECT_EQ(codes, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(kinds->front().name, QStringLiteral("PC鋼より線"));
    EXPECT_EQ(t.ConnTmst, nullptr);
    EXPECT_EQ(t.ConnTendon, nullptr);

    auto methods = t.Methods(1);
    ASSERT_TRUE(methods);
    ASSERT_EQ(methods->size(), 20u);
    EXPECT_EQ((*methods)[0].code, 10);
    EXPECT_EQ((*methods)[1].code, 18);
    EXPECT_EQ((*methods)[1].name, QStringLiteral("KPアンカー"));
    std::vector<int> at14;
    for (const auto& m : *methods)
        if (m.dispNo == 14)
            at14.push_back(m.code);
    EXPECT_EQ(at14, (std::vector<int>{3, 14}));
    auto kind3 = t.Methods(3);
    ASSERT_TRUE(kind3);
    std::vector<int> order;
    for (const auto& m : *kind3)
        order.push_back(m.code);
    EXPECT_EQ(order, (std::vector<int>{4, 2, 1, 3}));

    // Standards: several, exactly one, and a method that does not exist.
    auto kp = t.Standards(1, 18);
    ASSERT_TRUE(kp);
    EXPECT_TRUE(kp->found);
    EXPECT_EQ(kp->count, 2);
    EXPECT_EQ(kp->names[0], QStringLiteral("KP5"));
    EXPECT_EQ(kp->names[1], QStringLiteral("KP6"));
    auto bars = t.Standards(2, 1);
    ASSERT_TRUE(bars);
    EXPECT_EQ(bars->count, 4);
    auto single = t.Standards(4, 1);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->count, 1);
    auto none = t.Standards(1, 99);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->found);
}

TEST_F(BasDbTest, TendonRowsCarryThePublicStandardValues)
{
    provision();
    basDB::TendonDB t;
    struct Case {
        int kind, method, standard, num;
        const char* name;
        double tus, tys, perimeter;
        int remain, drilling1;
    } cases[] = {
        // JIS G 3536 seven-wire strands, scaled by the strand count; the apparent perimeter of
        // the ring of n strands, pi x d x (1 + 1 / sin(pi / n)): 3 x 12.7 mm 86.0, 12 x 15.2 mm 232.3
        {1, 10, 0, 0, "1S12.7", 183000, 156000, 39.9, 1000, 115},
        {1, 10, 0, 2, "3S12.7", 549000, 468000, 86.0, 1000, 115},
        {1, 10, 1, 11, "12S15.2", 3132000, 2664000, 232.3, 1200, 146},
        {1, 1, 0, 0, "1S12.7", 183000, 156000, 39.9, 1000, 90}, // simple protection: smaller hole
        {1, 4, 0, 0, "1S9.5", 102000, 86800, 29.8, 1000, 90},
        // JIS G 3536 nineteen-wire strands
        {4, 1, 0, 0, "1S17.8", 387000, 330000, 55.9, 1000, 115},
        {4, 1, 0, 3, "1S28.6", 949000, 807000, 89.8, 1000, 115},
        // JIS G 3109 B種1号 930/1080 and C種1号 1080/1230 on the nominal areas
        {2, 1, 0, 0, "φ23", 448700, 386400, 72.3, 500, 90},
        {2, 1, 2, 3, "φ36", 1099400, 946700, 113.1, 500, 135},
        {5, 1, 0, 1, "φ26", 653000, 573400, 81.7, 500, 115},
        // JIS G 3112 deformed bars, nominal perimeter
        {3, 2, 0, 0, "D22", 189700, 133500, 70.0, 500, 115},
        // The 11.02 rows of method 18
        {1, 18, 1, 6, "KP6-7", 1827000, 1554000, 174.6, 1000, 115},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = t.Tendons(c.kind, c.method, c.standard);
        ASSERT_TRUE(rows);
        auto it = std::find_if(rows->begin(), rows->end(), [&](const basDB::TendonRow& r) { return r.num == c.num; });
        ASSERT_NE(it, rows->end());
        EXPECT_EQ(it->name, QString::fromUtf8(c.name));
        EXPECT_DOUBLE_EQ(it->tensileLoadSI, c.tus);
        EXPECT_DOUBLE_EQ(it->yieldLoadSI, c.tys);
        EXPECT_NEAR(it->perimeter, c.perimeter, 1e-9);
        EXPECT_EQ(it->extraLength, c.remain);
        EXPECT_EQ(it->drilling[0], c.drilling1);
        EXPECT_GE(it->plateSide[0], it->plateSide[1]); // the weaker concrete needs the larger plate
        EXPECT_GT(it->plateThickness[0], 0);
    }
    // TD_NUM order, and standard -1 lists the tendons of every standard.
    auto strands = t.Tendons(1, 10, 0);
    ASSERT_TRUE(strands);
    ASSERT_EQ(strands->size(), 12u);
    for (size_t i = 0; i < strands->size(); ++i)
        EXPECT_EQ((*strands)[i].num, static_cast<int16_t>(i));
    auto all = t.Tendons(1, 10, -1);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 24u);
    // Every drilling diameter is one of the reference diameters.
    for (const auto& r : *all)
        for (int d : {r.drilling[0], r.drilling[1]})
            EXPECT_TRUE(d == 90 || d == 115 || d == 135 || d == 146 || d == 165) << d;
    EXPECT_EQ(t.ConnTendon, nullptr);
}

TEST_F(BasDbTest, MethodRowPlateTypesAndCostValues)
{
    provision();
    basDB::TendonDB t;
    auto kp = t.Method(1, 18);
    ASSERT_TRUE(kp);
    EXPECT_TRUE(kp->found);
    EXPECT_EQ(kp->typeNames[0][0], QStringLiteral("KPアンカー"));
    EXPECT_EQ(kp->typeNames[0][1], QStringLiteral("標準"));
    EXPECT_EQ(kp->drillingColumn(-1), 0);
    EXPECT_EQ(kp->drillingColumn(1), 0);

    auto plates = basDB::ReadPlateTypes(1, 18);
    ASSERT_TRUE(plates);
    ASSERT_EQ(plates->size(), 2u);
    EXPECT_EQ((*plates)[0].column, 1);
    EXPECT_EQ((*plates)[0].name, QStringLiteral("18N/mm2"));
    EXPECT_EQ((*plates)[1].name, QStringLiteral("24N/mm2"));
    auto kindRow = basDB::ReadPlateTypes(1, 0);
    ASSERT_TRUE(kindRow);
    EXPECT_TRUE(kindRow->empty());

    struct Case {
        int kind, method, standard, num;
        bool found;
        float man2, kusabi, ssl, rsi;
    } cases[] = {
        {2, 1, 2, 0, true, 2000, 0, 0, 0},   // bar anchor, long anchorage body
        {1, 19, 0, 4, true, 0, 200, 0, 0},   // wedge restraint, 5 strands
        {1, 15, 1, 2, true, 0, 0, 2, 0},     // core type, 3 strands: two bearing bodies
        {1, 17, 0, 5, true, 0, 0, 0, 2},     // re-injection, 6 strands
        {1, 10, 0, 99, false, 0, 0, 0, 0},
        {1, 10, -1, 0, false, 0, 0, 0, 0},   // the standard condition applies to -1 too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << "/" << c.method << "/" << c.standard << "/" << c.num);
        auto v = t.Values(c.kind, c.method, c.standard, c.num);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->found, c.found);
        EXPECT_EQ(v->man2, c.man2);
        EXPECT_EQ(v->kusabiSentanLen, c.kusabi);
        EXPECT_EQ(v->sslShiatutai, c.ssl);
        EXPECT_EQ(v->rsiMansyon, c.rsi);
    }
}

// The cost values' statement takes standard -1 as any standard for the quantity conditions
// and as the code -1 for the tendon selection; a given standard is the same for both.
TEST_F(BasDbTest, CostValuesStatementTakesTheUnsetStandardAsAskedFor)
{
    provision();
    basDB::ConnectionPtr c;
    ASSERT_TRUE(basDB::OpenConnection(c, basDB::MasterDBPath(basDB::kTendonFile)));
    struct Case {
        int16_t standard;
        basDB::UnsetStandard unset;
        bool found;
        int16_t stcode;
    } cases[] = {
        {-1, basDB::UnsetStandard::Any, true, 0},
        {-1, basDB::UnsetStandard::AsCode, false, 0},
        {1, basDB::UnsetStandard::Any, true, 1},
        {1, basDB::UnsetStandard::AsCode, true, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.standard << " " << static_cast<int>(k.unset));
        basDB::RecordsetPtr rs;
        basDB::OpenTendonValues(c, rs, 1, 18, k.standard, 2, k.unset);
        ASSERT_EQ(!rs->eof(), k.found);
        if (k.found) {
            EXPECT_EQ(rs->int16(QStringLiteral("TD_STCODE")), k.stcode);
            EXPECT_EQ(rs->int16(QStringLiteral("TD_NUM")), 2);
        }
        basDB::CloseRecordset(rs);
    }
    basDB::CloseConnection(c);
}

TEST_F(BasDbTest, DeletedRowsAndKindNineAreNeverListed)
{
    provision();
    basDB::ConnectionPtr c;
    basDB::RecordsetPtr rs;
    ASSERT_TRUE(basDB::OpenConnection(c, basDB::MasterDBPath(basDB::kTmstFile)));
    const QString insert = QStringLiteral("INSERT INTO TMST (MT_CODE, MT_MECODE, MT_MENAME, MT_DLTFLG, MT_MEDISPNO) "
                                          "VALUES (?, ?, ?, ?, ?)");
    const QVariantList rows[] = {
        {9, 0, QStringLiteral("予備"), QStringLiteral("0"), 0},
        {6, 0, QStringLiteral("廃止鋼材"), QStringLiteral("1"), 0},
        {1, 21, QStringLiteral("廃止工法"), QStringLiteral("1"), 0},
    };
    for (const QVariantList& r : rows) {
        basDB::OpenRecordset(c, rs, insert, r);
        basDB::CloseRecordset(rs);
    }
    basDB::CloseConnection(c);
    basDB::TendonDB t;
    auto kinds = t.Kinds();
    ASSERT_TRUE(kinds);
    for (const auto& k : *kinds)
        EXPECT_TRUE(k.code != 9 && k.code != 6) << k.code;
    auto methods = t.Methods(1);
    ASSERT_TRUE(methods);
    EXPECT_EQ(methods->size(), 20u);
    for (const auto& m : *methods)
        EXPECT_NE(m.code, 21);
}

TEST_F(BasDbTest, AMissingWorkingFileGivesNoListAndOneMessage)
{
    provision();
    struct Case {
        QString removed;
    } cases[] = {{basDB::kTendonFile}, {basDB::kTmstFile}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed.toStdString());
        QFile::remove(basDB::MasterDBPath(c.removed));
        msg::ScriptedMessages sm;
        basDB::TendonDB t;
        EXPECT_FALSE(t.Kinds().has_value());
        EXPECT_EQ(t.ConnTmst, nullptr);
        EXPECT_EQ(t.ConnTendon, nullptr);
        // dbTMST failing first: dbTENDON is not tried, so one message only.
        ASSERT_EQ(sm.calls().size(), 1u);
        EXPECT_EQ(sm.calls()[0].text,
                  QStringLiteral("ファイル '%1' が見つかりません。").arg(QDir::toNativeSeparators(basDB::MasterDBPath(c.removed)))
                      + kConnectFailed);
        ASSERT_TRUE(basDB::CopyDefaultDatabase(c.removed));
    }
    QFile::remove(basDB::MasterDBPath(basDB::kNameFile));
    msg::ScriptedMessages sm;
    EXPECT_FALSE(basDB::ReadPlateTypes(1, 18).has_value());
    EXPECT_EQ(sm.calls().size(), 1u);
}

// ---- upgrade to the data level "11.02" ----------------------------------------------------

TEST_F(BasDbTest, UpgradeBringsOlderFilesToTheDataLevel)
{
    provision();
    basDB::TendonDB t;
    auto shipped = t.Tendons(1, 18, -1); // the KP rows of the shipped copy
    ASSERT_TRUE(shipped);
    makeOldDatabases(basDB::DataFolder()); // an older installation beside the working set
    for (const QString& f : basDB::MasterDBFiles())
        ASSERT_TRUE(QFile::remove(basDB::MasterDBPath(f)) && QFile::copy(basDB::DataFolder() + f, basDB::MasterDBPath(f)));
    msg::ScriptedMessages sm;
    ASSERT_TRUE(basDB::UpgradeMasterDB(basDB::WorkFolder()));
    EXPECT_TRUE(sm.calls().empty());
    for (const QString& f : basDB::MasterDBFiles())
        EXPECT_EQ(basDB::GetDBVersion(basDB::MasterDBPath(f)), QStringLiteral("11.02")) << f.toStdString();

    auto methods = t.Methods(1);
    ASSERT_TRUE(methods);
    ASSERT_EQ(methods->size(), 18u);
    EXPECT_EQ((*methods)[0].code, 10);
    EXPECT_EQ((*methods)[0].dispNo, 1);
    EXPECT_EQ((*methods)[1].code, 18);
    EXPECT_EQ((*methods)[1].dispNo, 2);
    for (const auto& m : *methods)
        EXPECT_NE(m.dispNo, 15);
    const QString tmst = basDB::MasterDBPath(basDB::kTmstFile);
    EXPECT_EQ(scalar(tmst, QStringLiteral("SELECT MT_STANUM AS v FROM TMST WHERE MT_CODE = 1 AND MT_MECODE = 0")).toInt(), 18);
    EXPECT_EQ(scalar(tmst, QStringLiteral("SELECT group_concat(MT_MEDISPNO) AS v FROM (SELECT MT_MEDISPNO FROM TMST "
                                          "WHERE MT_CODE = 3 AND MT_MECODE > 0 ORDER BY MT_MECODE)")).toString(),
              QStringLiteral("3,2,4,1"));
    EXPECT_EQ(scalar(tmst, QStringLiteral("SELECT MT_DLTFLG AS v FROM TMST WHERE MT_CODE = 1 AND MT_MECODE = 18")).toString(),
              QStringLiteral("0"));
    EXPECT_EQ(scalar(tmst, QStringLiteral("SELECT MT_ASS AS v FROM TMST WHERE MT_CODE = 1 AND MT_MECODE = 18")).toString(),
              QStringLiteral("メーカー資料　H23"));

    // The KP rows that the upgrade writes are the ones that the shipped copy carries.
    auto upgraded = t.Tendons(1, 18, -1);
    ASSERT_TRUE(upgraded);
    ASSERT_EQ(upgraded->size(), 14u);
    ASSERT_EQ(shipped->size(), upgraded->size());
    for (size_t i = 0; i < shipped->size(); ++i) {
        const auto& a = (*upgraded)[i];
        const auto& b = (*shipped)[i];
        SCOPED_TRACE(b.name.toStdString());
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.standard, b.standard);
        EXPECT_EQ(a.perimeter, b.perimeter);
        EXPECT_EQ(a.tensileLoadSI, b.tensileLoadSI);
        EXPECT_EQ(a.yieldLoadSI, b.yieldLoadSI);
        EXPECT_EQ(a.extraLength, b.extraLength);
        EXPECT_EQ(a.plateSide, b.plateSide);
        EXPECT_EQ(a.plateThickness, b.plateThickness);
        EXPECT_EQ(a.drilling, b.drilling);
    }
    auto plates = basDB::ReadPlateTypes(1, 18);
    ASSERT_TRUE(plates);
    EXPECT_EQ(plates->size(), 2u);

    const QString kens = basDB::MasterDBPath(basDB::kKensakuFile);
    for (const QString& p : {QString(), QStringLiteral("Backup")}) {
        SCOPED_TRACE(p.toStdString());
        EXPECT_EQ(scalar(kens, QStringLiteral("SELECT group_concat(ifnull(DispNo, '-')) AS v FROM (SELECT DispNo FROM "
                                              "%1KouhouListTBL ORDER BY KouhouID)").arg(p)).toString(),
                  QStringLiteral("1,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,-,-,26,-,-,2"));
        EXPECT_EQ(scalar(kens, QStringLiteral("SELECT group_concat(KikakuName) AS v FROM %1KikakuTypeTBL WHERE KouhouID = 28").arg(p))
                      .toString(),
                  QStringLiteral("KP5,KP6"));
        EXPECT_EQ(scalar(kens, QStringLiteral("SELECT group_concat(TypeItemID) AS v FROM %1CheckMarkTBL WHERE KouhouID = 28").arg(p))
                      .toString(),
                  QStringLiteral("2,4,8,10"));
    }

    // A second run finds the level and changes nothing.
    const QList<QByteArray> before = masterFileBytes(basDB::WorkFolder());
    EXPECT_TRUE(basDB::UpgradeMasterDB(basDB::WorkFolder()));
    EXPECT_EQ(masterFileBytes(basDB::WorkFolder()), before);
    EXPECT_TRUE(sm.calls().empty());
}

TEST_F(BasDbTest, AFailedUpgradeLeavesTheFileAsItWas)
{
    struct Case {
        const char* what;
        OldSet set;
        QString failing;
        int upgradedBefore; // files committed before the failing one
        QString reason;
    } cases[] = {
        {"ALTER TABLE of dbTMST after its insert and update", {true, false}, basDB::kTmstFile, 0,
         QStringLiteral("duplicate column name")},
        {"fifth tendon insert of dbTENDON", {false, true}, basDB::kTendonFile, 1, QStringLiteral("UNIQUE")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString dir = home + QStringLiteral("old-%1/").arg(c.upgradedBefore);
        makeOldDatabases(dir, c.set);
        const QList<QByteArray> before = masterFileBytes(dir);
        msg::ScriptedMessages sm;
        EXPECT_FALSE(basDB::UpgradeMasterDB(dir));
        ASSERT_EQ(sm.calls().size(), 1u);
        const msg::Request& m = sm.calls()[0];
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("ファイル '%1' :\r").arg(QDir::toNativeSeparators(dir + c.failing))))
            << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(c.reason)) << m.text.toStdString();
        EXPECT_TRUE(m.text.endsWith(kUpdateFailed));
        EXPECT_EQ(m.style, msg::vbOKOnly | msg::vbExclamation);
        const QStringList files = basDB::MasterDBFiles();
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(files[i].toStdString());
            if (i < c.upgradedBefore) {
                EXPECT_EQ(basDB::GetDBVersion(dir + files[i]), QStringLiteral("11.02"));
            } else {
                EXPECT_EQ(readFile(dir + files[i]), before[i]) << "changed although its upgrade failed or never ran";
                EXPECT_EQ(basDB::GetDBVersion(dir + files[i]), QString());
                EXPECT_FALSE(QFileInfo::exists(dir + files[i] + QStringLiteral("-journal")));
            }
        }
    }
}

TEST_F(BasDbTest, UpgradeStopsWhereAFileCannotBeOpened)
{
    const QString dir = home + QStringLiteral("old/");
    makeOldDatabases(dir);
    QFile::remove(dir + basDB::kTmstFile);
    const QList<QByteArray> before = masterFileBytes(dir);
    msg::ScriptedMessages sm;
    EXPECT_FALSE(basDB::UpgradeMasterDB(dir));
    ASSERT_EQ(sm.calls().size(), 1u);
    EXPECT_TRUE(sm.calls()[0].text.endsWith(kConnectFailed));
    EXPECT_EQ(masterFileBytes(dir), before);
    EXPECT_FALSE(QFileInfo::exists(dir + basDB::kTmstFile));
}

TEST_F(BasDbTest, ShippedFilesAreAtTheLevelAndNeedNoUpgrade)
{
    provision();
    const QList<QByteArray> before = masterFileBytes(basDB::WorkFolder());
    msg::ScriptedMessages sm;
    EXPECT_TRUE(basDB::UpgradeMasterDB(basDB::WorkFolder()));
    EXPECT_TRUE(sm.calls().empty());
    EXPECT_EQ(masterFileBytes(basDB::WorkFolder()), before);
}

} // namespace

namespace {

// A folder on a file system of one kind, made for the test: the disk's ("tmp", the disk folder of
// the test program), a tmpfs mounted for it, or a btrfs made in a loop file and
// mounted (whose files stat shows under their subvolume's device, not the device the system's
// table of locks names). `why` says why it could not be made (the test is then skipped with it).
class FileSystemFolder {
public:
    explicit FileSystemFolder(const std::string& kind)
    {
        if (!dir_.isValid()) {
            why_ = "no temporary folder";
            return;
        }
        if (kind == "tmp") {
            path_ = dir_.filePath(QStringLiteral("db"));
            QDir().mkpath(path_);
            return;
        }
        const QString mountPoint = dir_.filePath(QStringLiteral("mounted"));
        QDir().mkpath(mountPoint);
        QString out;
        if (kind == "tmpfs") {
            if (!run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                               QStringLiteral("size=16m"), QStringLiteral("telvor-test"), mountPoint},
                     &out)) {
                why_ = "a tmpfs cannot be mounted here: " + out.toStdString();
                return;
            }
        } else {
            const QString image = dir_.filePath(QStringLiteral("btrfs.img"));
            QFile file(image);
            if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(128) << 20)) {
                why_ = "no room for the loop file of a btrfs";
                return;
            }
            file.close();
            if (!run(QStringLiteral("mkfs.btrfs"), {QStringLiteral("-q"), image}, &out)) {
                why_ = "mkfs.btrfs (btrfs-progs) cannot make a btrfs: " + out.toStdString();
                return;
            }
            if (!run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), image, mountPoint}, &out)) {
                why_ = "a btrfs in a loop file cannot be mounted here: " + out.toStdString();
                return;
            }
        }
        mounted_ = mountPoint;
        path_ = mountPoint + QStringLiteral("/db");
        QDir().mkpath(path_);
    }
    ~FileSystemFolder()
    {
        if (!mounted_.isEmpty()) {
            QString out;
            if (!run(QStringLiteral("umount"), {mounted_}, &out))
                run(QStringLiteral("umount"), {QStringLiteral("-l"), mounted_}, &out);
        }
    }
    FileSystemFolder(const FileSystemFolder&) = delete;
    FileSystemFolder& operator=(const FileSystemFolder&) = delete;

    const std::string& why() const { return why_; }
    QString path() const { return path_; }

private:
    static bool run(const QString& program, const QStringList& args, QString* out)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        if (!p.waitForStarted(10000)) {
            *out = program + QStringLiteral(" cannot be started");
            return false;
        }
        p.waitForFinished(120000);
        *out = QString::fromLocal8Bit(p.readAll()).trimmed();
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    // On the disk: the test programs' own folders lie in memory, and "tmp" stands for the disk's
    // file system.
    QTemporaryDir dir_{testsupport::diskFolder().isEmpty() ? QDir::tempPath() + QStringLiteral("/fs-XXXXXX")
                                                            : testsupport::diskFolder() + QStringLiteral("/fs-XXXXXX")};
    QString path_;
    QString mounted_;
    std::string why_;
};

// Another program (Python's sqlite3, a process of its own) that opens the database in WAL mode
// and holds it open with a read done, until it is told to write (a line on its input) or killed.
class WalHolder {
public:
    explicit WalHolder(const QString& path)
    {
        static const char* script = R"(import sqlite3, sys
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute("PRAGMA journal_mode=WAL")
db.execute("SELECT count(*) FROM Marker").fetchone()
print("open", flush=True)
if sys.stdin.readline():
    db.execute("UPDATE Marker SET Text = 'written by the other program'")
    print("written", flush=True)
    sys.stdin.readline()
db.close()
)";
        p_.setProcessChannelMode(QProcess::MergedChannels);
        p_.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), path});
        open_ = p_.waitForStarted(10000) && p_.waitForReadyRead(30000) && p_.readLine().trimmed() == "open";
    }
    ~WalHolder()
    {
        p_.closeWriteChannel();
        if (!p_.waitForFinished(30000)) {
            p_.kill();
            p_.waitForFinished();
        }
    }
    WalHolder(const WalHolder&) = delete;
    WalHolder& operator=(const WalHolder&) = delete;

    bool open() const { return open_; }
    // What it answered to the write: "written", or Python's error.
    QByteArray write()
    {
        p_.write("write\n");
        p_.waitForReadyRead(30000);
        p_.waitForReadyRead(200);
        return p_.readAll().trimmed();
    }
    // Killed as a crash ends it: the kernel lets go of its locks.
    void kill()
    {
        p_.kill();
        p_.waitForFinished(30000);
    }

private:
    QProcess p_;
    bool open_ = false;
};

// Whether a process other than this test's could take a lock of its own on the byte of the WAL
// index every open connection holds a shared lock of (another Python process, asking with lockf).
bool anotherCouldLockIndex(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import fcntl, sys\nf = open(sys.argv[1] + '-shm', 'r+b')\n"
                            "try:\n    fcntl.lockf(f, fcntl.LOCK_EX | fcntl.LOCK_NB, 1, 128)\n    print('free')\n"
                            "except OSError:\n    print('held')\n"),
             path});
    p.waitForFinished(30000);
    return p.readAll().trimmed() == "free";
}

class OpenElsewhere : public ::testing::TestWithParam<std::string> {};

} // namespace

// A database another program holds open in WAL mode is seen on every file system, asked of the
// kernel about the locks SQLite holds (never by matching device numbers, which btrfs shows to
// stat otherwise than in the system's table of locks): the writers' hold counts it busy and
// names the file; once that program has ended (or was killed) the file is free. The connections
// of this process are not another program, and asking leaves their locks held.
TEST_P(OpenElsewhere, AnotherProgramsWalConnectionIsSeenAndOursAreNot)
{
    if (!QFileInfo(QStringLiteral("/usr/bin/python3")).isExecutable())
        GTEST_SKIP() << "python3 is needed to be the other program";
    const FileSystemFolder fs(GetParam());
    if (!fs.why().empty())
        GTEST_SKIP() << fs.why();
    const QString path = fs.path() + QStringLiteral("/dbTENDON.sqlite");
    runSql(path, {QStringLiteral("CREATE TABLE Marker (Text TEXT)"), QStringLiteral("INSERT INTO Marker VALUES ('first')")});

    {
        WalHolder other(path);
        ASSERT_TRUE(other.open());
        basDB::WriteHold hold(path, 0);
        EXPECT_TRUE(hold.busy());
        EXPECT_TRUE(hold.reason().contains(QStringLiteral("ほかのプログラムが開いています"))) << hold.reason().toStdString();
        EXPECT_TRUE(hold.reason().contains(QDir::toNativeSeparators(path))) << hold.reason().toStdString();
    }
    {
        WalHolder other(path);
        ASSERT_TRUE(other.open());
        ASSERT_EQ(other.write(), "written");
        EXPECT_TRUE(basDB::WriteHold(path, 0).busy());
        other.kill();
        EXPECT_FALSE(basDB::WriteHold(path, 0).busy());
    }

    // This process's own connection, open in WAL mode with a read done: not another program's,
    // and still holding its lock once the hold was asked and let go.
    const QString own = QStringLiteral("own WAL connection");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), own);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode = WAL")));
        q.finish();
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM Marker")));
        ASSERT_TRUE(q.next());
        q.finish();
        ASSERT_FALSE(anotherCouldLockIndex(path));
        {
            basDB::WriteHold hold(path, 0);
            EXPECT_FALSE(hold.busy()) << hold.reason().toStdString();
        }
        EXPECT_FALSE(anotherCouldLockIndex(path)) << "asking let go of this process's own lock";
        db.close();
    }
    QSqlDatabase::removeDatabase(own);
    EXPECT_FALSE(basDB::WriteHold(path, 0).busy());
}

INSTANTIATE_TEST_SUITE_P(FileSystems, OpenElsewhere, ::testing::Values("tmp", "tmpfs", "btrfs"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The sweep of kept copies against a count (the first and last numbers it gave) keeps its promise
// itself: beside a copy of the same kind that is not the count's (an earlier version's of either
// form, a number outside the count), none of that kind goes; a copy whose UTC time is later than
// one that stays stays; only the count's oldest copies beyond the newest few go.
TEST_F(BasDbTest, TheSweepAgainstACountRemovesNoCopyNewerThanOneThatStays)
{
    const QString t = basDB::kTendonFile;
    const auto numbered = [&](const char* kind, int n, const char* utc) {
        return t + QStringLiteral(".%1-%2-%3").arg(QLatin1String(kind)).arg(n, 6, 10, QLatin1Char('0')).arg(QLatin1String(utc));
    };
    const struct {
        const char* what;
        QStringList copies;
        qint64 first, last;
        QStringList removed; // by name
    } cases[] = {
        {"the count's copies alone: the oldest beyond three go",
         {numbered("replaced", 11, "20261201T000000Z"), numbered("replaced", 12, "20261202T000000Z"),
          numbered("replaced", 13, "20261203T000000Z"), numbered("replaced", 14, "20261204T000000Z"),
          numbered("replaced", 15, "20261205T000000Z")},
         11, 15, {numbered("replaced", 12, "20261202T000000Z"), numbered("replaced", 11, "20261201T000000Z")}},
        {"an earlier version's numbered copy of 14 Dec below the count's: nothing of that kind goes",
         {numbered("replaced", 7, "20261214T000000Z"), numbered("replaced", 11, "20261216T000000Z"),
          numbered("replaced", 12, "20261217T000000Z"), numbered("replaced", 13, "20261217T120000Z"),
          numbered("replaced", 14, "20261217T120100Z")},
         11, 14, {}},
        {"an earlier version's dated copy: nothing of that kind goes, the other kind is swept",
         {t + QStringLiteral(".replaced-20261214-000000"), numbered("replaced", 11, "20261216T000000Z"),
          numbered("replaced", 12, "20261217T000000Z"), numbered("replaced", 13, "20261217T120000Z"),
          numbered("replaced", 14, "20261217T120100Z"), numbered("damaged", 15, "20261218T000000Z"),
          numbered("damaged", 16, "20261218T010000Z"), numbered("damaged", 17, "20261218T020000Z"),
          numbered("damaged", 18, "20261218T030000Z")},
         11, 18, {numbered("damaged", 15, "20261218T000000Z")}},
        {"a copy later in time than one that stays (a clock set back since) stays",
         {numbered("replaced", 11, "20261220T000000Z"), numbered("replaced", 12, "20261201T000000Z"),
          numbered("replaced", 13, "20261202T000000Z"), numbered("replaced", 14, "20261203T000000Z"),
          numbered("replaced", 15, "20261204T000000Z")},
         11, 15, {numbered("replaced", 12, "20261201T000000Z")}},
        {"a numbered name above the count (anyone's): nothing of that kind goes",
         {numbered("replaced", 11, "20261201T000000Z"), numbered("replaced", 12, "20261202T000000Z"),
          numbered("replaced", 13, "20261203T000000Z"), numbered("replaced", 14, "20261204T000000Z"),
          numbered("replaced", 999999999, "20261205T000000Z")},
         11, 14, {}},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QDir dir(tmp.path() + QStringLiteral("/sweep%1").arg(++round));
        ASSERT_TRUE(QDir().mkpath(dir.path()));
        for (const QString& name : c.copies)
            writeFile(dir.filePath(name), name.toUtf8());
        QStringList removed;
        basDB::SweepKeptCopies(dir.path(), t, basDB::kKeptCopies, &removed, {}, c.last, c.first);
        QStringList expected;
        for (const QString& name : c.removed)
            expected << dir.filePath(name);
        EXPECT_EQ(removed, expected);
        for (const QString& name : c.copies)
            EXPECT_EQ(QFileInfo::exists(dir.filePath(name)), !c.removed.contains(name)) << name.toStdString();
    }
}

// The top number is never given, also where every number below it is taken from a start.
TEST_F(BasDbTest, TheTopNumberOfAKeptCopyIsNeverGiven)
{
    const QDir dir(tmp.path() + QStringLiteral("/top"));
    ASSERT_TRUE(QDir().mkpath(dir.path()));
    const QString path = dir.filePath(basDB::kTendonFile);
    const QString below = basDB::FreeKeptName(path, basDB::KeptKind::Replaced, basDB::kLastKeptNumber - 1);
    EXPECT_TRUE(QFileInfo(below).fileName().contains(QStringLiteral("-999999998-"))) << below.toStdString();
    EXPECT_EQ(basDB::FreeKeptName(path, basDB::KeptKind::Replaced, basDB::kLastKeptNumber), QString());
}
