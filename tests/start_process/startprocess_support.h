#pragma once
// The helpers of the tests that run the program's start in processes of its own: the start
// without windows (telvor-first-start, started and then let go), the saves of the master tables
// (telvor-master-save), and what they leave in the program folder.
#include "masterdb/basdb.h"
#include "masterfolder/record.h"
#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include <sys/stat.h>

namespace startprocess {

// The environment of a helper on the program folder `folder`, its home in `home`.
inline QProcessEnvironment environment(const QString& folder, const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TELVOR_HOME"), folder);
    env.insert(QStringLiteral("TELVOR_ASSETS"), QStringLiteral(TELVOR_ASSETS_DIR));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("TMPDIR"), home);
    return env;
}

// The write counter (tests/support/writecounter.cpp) loaded into a helper started with `env`:
// it counts the calls that change the file system under `under`, logs each to `log`, and kills
// the helper just before the `killAt`-th (0: never).
inline void countWrites(QProcessEnvironment& env, const QString& under, const QString& log, int killAt)
{
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TELVOR_WRITE_COUNTER));
    env.insert(QStringLiteral("TELVOR_WRITES_UNDER"), under);
    env.insert(QStringLiteral("TELVOR_WRITES_LOG"), log);
    env.insert(QStringLiteral("TELVOR_KILL_AT_WRITE"), QString::number(killAt));
}

// The calls the write counter logged to `log` (one a line).
inline QStringList countedWrites(const QString& log)
{
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines;
}

// The master databases of a program folder: the working set and the default copies.
inline QStringList masterDatabases(const QString& folder)
{
    QStringList paths;
    for (const QString& f : basDB::MasterDBFiles()) {
        paths << folder + QStringLiteral("/TelvorData/AncDB00/") + f;
        paths << folder + QStringLiteral("/TelvorData/Default/") + f;
    }
    return paths;
}

// One start of the helper on the program folder `folder`, its home in `home`; started, it
// waits for its go.
inline std::unique_ptr<QProcess> firstStart(const QString& folder, const QString& home)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(environment(folder, home));
    p->start(QStringLiteral(TELVOR_FIRST_START), {});
    return p;
}

// Lets a waiting helper start.
inline void go(QProcess& p)
{
    p.write("go\n");
    p.waitForBytesWritten(300000); // now, not at the next wait for this process
    p.closeWriteChannel();
}

// Waits for a helper's end; true when it ended with 0. What it said goes to `said`.
inline bool ended(QProcess& p, QString* said)
{
    // A guard against a hang only: no verdict rests on how long a start takes.
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
    }
    *said += QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Waits for a helper to say it is ready (the limits guard against a hang only).
inline bool ready(QProcess& p)
{
    return p.waitForStarted(300000) && p.waitForReadyRead(300000) && p.readLine().trimmed() == "ready";
}

// Starts the helpers: the first at once, the second once the file `milestone` of the program
// folder is there (the first's work has got that far; empty: at once as well), or once the
// first has ended. True when each ended with 0; what they said goes to `said`.
inline bool startTogether(std::vector<std::unique_ptr<QProcess>>& starts, QString* said, const QString& milestone = {})
{
    for (auto& p : starts)
        if (!ready(*p))
            return false;
    go(*starts.front());
    if (starts.size() > 1) {
        while (!milestone.isEmpty() && !QFileInfo::exists(milestone) && starts.front()->state() == QProcess::Running)
            starts.front()->waitForFinished(1);
        for (size_t i = 1; i < starts.size(); ++i)
            go(*starts[i]);
    }
    bool all = true;
    for (auto& p : starts)
        all = ended(*p, said) && all;
    return all;
}

// One whole start on `folder`: true when it went on; what it said goes to `said`.
inline bool startOnce(const QString& folder, const QString& home, QString* said)
{
    std::vector<std::unique_ptr<QProcess>> one;
    one.push_back(firstStart(folder, home));
    const bool ok = startTogether(one, said);
    // A start that did not end with 0 says how it ended, for the test that fails on it.
    if (!ok)
        *said += QStringLiteral("\n[the start ended %1, code %2: %3]")
                     .arg(one.front()->exitStatus() == QProcess::CrashExit ? QStringLiteral("by a crash or a signal")
                                                                          : QStringLiteral("normally"))
                     .arg(one.front()->exitCode())
                     .arg(one.front()->errorString());
    return ok;
}

// A save of a master table (telvor-master-save with `arguments`) on `folder`: its exit code,
// -1 when it was killed or crashed; the key of the row it changed goes to `key`, what it said on
// standard error to `said`.
inline int masterSave(const QString& folder, const QString& home, const QStringList& arguments, QString* key,
                      QString* said = nullptr)
{
    QProcess p;
    p.setProcessEnvironment(environment(folder, home));
    p.start(QStringLiteral(TELVOR_MASTER_SAVE), arguments);
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
    }
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString& line : out.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("key ")))
            *key = line.mid(4).trimmed();
    if (said)
        *said += QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Copies the program folder `from` into `to` (files and folders; links as links).
inline void copyProgramFolder(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(path);
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (QFileInfo(path).isSymLink())
            QFile::link(QFileInfo(path).symLinkTarget(), target);
        else
            QFile::copy(path, target);
    }
}

// A suite on an engineer's program folder, made once for all its cases: a first start, then the
// extra length 1234 of the first tendon of the テンドン規格 window and the display order 77 of the
// first method of the search table (each suite, `Suite`, has its own).
template <class Suite>
class EngineersFolderSuite : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        home = new QTemporaryDir;
        engineers = home->filePath(QStringLiteral("engineers"));
        QString said;
        ASSERT_TRUE(startOnce(engineers, home->path(), &said)) << said.toStdString();
        ASSERT_EQ(masterSave(engineers, home->path(), {QStringLiteral("tendon-extra"), QStringLiteral("1234")}, &tendonKey, &said), 0)
            << said.toStdString();
        ASSERT_EQ(masterSave(engineers, home->path(), {QStringLiteral("search-order"), QStringLiteral("77")}, &methodKey, &said), 0)
            << said.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete home;
        home = nullptr;
    }

    // A fresh copy of the engineer's folder.
    static QString freshFolder(const QString& name)
    {
        const QString folder = home->filePath(name);
        copyProgramFolder(engineers, folder);
        return folder;
    }

    static bool start(const QString& folder, QString* said) { return startOnce(folder, home->path(), said); }

    static inline QTemporaryDir* home = nullptr;
    static inline QString engineers;
    static inline QString tendonKey;
    static inline QString methodKey;
};

// One start on `folder` in the environment `env` (environment() with more), let go at once; what
// it said goes to `said`. True when it was killed or crashed.
inline bool startEndedBySignal(const QProcessEnvironment& env, QString* said)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TELVOR_FIRST_START), {});
    if (!ready(p))
        return false;
    go(p);
    ended(p, said);
    return p.exitStatus() == QProcess::CrashExit;
}

// One start on `folder` that kills itself just before the `step`-th rename or removal of its
// saves and repairs on a name holding `stepsIn` (telvor-first-start's TELVOR_KILL_AT_STEP).
// True when it was killed there; what it said goes to `said` (its last line names the step).
inline bool startKilledAt(const QString& folder, const QString& home, int step, const QString& stepsIn, QString* said)
{
    QProcessEnvironment env = environment(folder, home);
    env.insert(QStringLiteral("TELVOR_KILL_AT_STEP"), QString::number(step));
    env.insert(QStringLiteral("TELVOR_KILL_STEPS_IN"), stepsIn);
    return startEndedBySignal(env, said) && said->contains(QStringLiteral("killed at %1:").arg(step));
}

// One whole start on `folder` that lists the steps startKilledAt() counts (the renames and
// removals of its saves and repairs on names holding `stepsIn`), so that the kill points of a
// start can be dealt to shards: the steps in order, each the name it was taken on. What else it
// said goes to `said`; `served` tells whether it ended with 0.
inline QStringList startSteps(const QString& folder, const QString& home, const QString& stepsIn, QString* said, bool* served)
{
    QProcessEnvironment env = environment(folder, home);
    env.insert(QStringLiteral("TELVOR_KILL_AT_STEP"), QStringLiteral("0"));
    env.insert(QStringLiteral("TELVOR_KILL_STEPS_IN"), stepsIn);
    env.insert(QStringLiteral("TELVOR_TELL_STEPS"), QStringLiteral("1"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TELVOR_FIRST_START), {});
    *served = false;
    if (!ready(p))
        return {};
    go(p);
    QString all;
    *served = ended(p, &all);
    QStringList steps;
    for (const QString& line : all.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("step ")) && line.contains(QLatin1String(": "))) {
            EXPECT_EQ(line.section(QLatin1Char(' '), 1, 1), QStringLiteral("%1:").arg(steps.size() + 1)) << line.toStdString();
            steps << line.section(QStringLiteral(": "), 1);
        } else if (!line.isEmpty()) {
            *said += line + QLatin1Char('\n');
        }
    }
    return steps;
}

// One start on `folder` with the write counter: killed just before its `killAt`-th call that
// changes a file of the folder (0: not killed), each call logged to `log`. True when it was
// killed; what it said goes to `said`.
inline bool startKilledAtWrite(const QString& folder, const QString& home, int killAt, const QString& log, QString* said)
{
    QProcessEnvironment env = environment(folder, home);
    countWrites(env, folder, log, killAt);
    return startEndedBySignal(env, said);
}

// Whether the start that said `said` was killed at the save of the record `record` (the repair's
// note or the take-over's plan): its temporary file, named "<record>.telvor-save-…", just before
// it takes the record's place. Then the temporary holds the new record whole, and in its place
// is none or a record whole: a writer that wrote the record in place, in pieces, never comes to
// such a kill (and a test that sees none of them over every step sees that).
inline bool killedAtRecordSave(const QString& said, const QString& record)
{
    const QString last = said.trimmed().section(QLatin1Char('\n'), -1);
    const QString marker = record + QStringLiteral(".telvor-save-");
    if (!last.startsWith(QStringLiteral("killed at ")) || !last.contains(marker))
        return false;
    const QString temporary = last.section(QStringLiteral(": "), 1);
    const QByteArray written = testsupport::readFile(temporary);
    EXPECT_FALSE(std::holds_alternative<std::monostate>(masterfolder::record::Parse(written))) << temporary.toStdString()
                                                                                              << written.toStdString();
    if (QFileInfo::exists(record)) {
        const QByteArray inPlace = testsupport::readFile(record);
        EXPECT_FALSE(std::holds_alternative<std::monostate>(masterfolder::record::Parse(inPlace))) << inPlace.toStdString();
    }
    return true;
}

// One start on `folder` with windows that kills itself just before its notice holding `notice`
// (telvor-first-start's TELVOR_KILL_AT_NOTICE); what it said goes to `said`, and it must say it
// was killed there.
inline void startKilledAtNotice(const QString& folder, const QString& home, const QString& notice, QString* said)
{
    QProcess p;
    QProcessEnvironment env = environment(folder, home);
    env.insert(QStringLiteral("TELVOR_START_MODE"), QStringLiteral("window"));
    env.insert(QStringLiteral("TELVOR_KILL_AT_NOTICE"), notice);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TELVOR_FIRST_START), {});
    ASSERT_TRUE(ready(p));
    go(p);
    ended(p, said);
    ASSERT_TRUE(said->contains(QStringLiteral("killed at notice"))) << said->toStdString();
}

// What stands at `path`, asked by lstat alone (a FIFO is never opened): "file:" and the bytes of
// a regular file, "link:" and the target of a link, "other:" and the kind of anything else;
// nothing when nothing stands there.
inline std::optional<QByteArray> entryAt(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    if (S_ISREG(st.st_mode))
        return "file:" + testsupport::readFile(path);
    if (S_ISLNK(st.st_mode))
        return "link:" + QFile::encodeName(QFileInfo(path).symLinkTarget());
    return "other:" + QByteArray::number(static_cast<qulonglong>(st.st_mode & S_IFMT));
}

// The working database `fileName` of `folder`.
inline QString workingDatabase(const QString& folder, const QString& fileName)
{
    return folder + QStringLiteral("/TelvorData/AncDB00/") + fileName;
}

// The one value of `sql` (its "?" bound to `params`) on the database file `path`, opened read
// only and never made; invalid when there is none.
inline QVariant valueIn(const QString& path, const QString& sql, const QVariantList& params = {})
{
    const QString name = QStringLiteral("startprocess ") + path;
    QVariant v;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(path);
        if (QFileInfo(path).isFile() && db.open()) {
            QSqlQuery q(db);
            q.prepare(sql);
            for (const QVariant& p : params)
                q.addBindValue(p);
            if (q.exec() && q.next())
                v = q.value(0);
            q.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return v;
}

// The extra length (余長) of the tendon of `key` ("TD_CODE,TD_MECODE,TD_STCODE,TD_NUM") in the
// dbTENDON file `path`.
inline QVariant extraLength(const QString& path, const QString& key)
{
    QVariantList params;
    for (const QString& k : key.split(QLatin1Char(',')))
        params << k.toInt();
    return valueIn(path,
                   QStringLiteral("SELECT TD_REMAIN FROM TENDON WHERE TD_CODE = ? AND TD_MECODE = ? AND TD_STCODE = ? "
                                  "AND TD_NUM = ?"),
                   params);
}

// The display order (表示順) of the method `key` (KouhouID) in the dbAncKensaku file `path`.
inline QVariant displayOrder(const QString& path, const QString& key)
{
    return valueIn(path, QStringLiteral("SELECT DispNo FROM KouhouListTBL WHERE KouhouID = ?"), {key.toInt()});
}

// The working databases of `folder` that the start would not take as they are (missing,
// damaged, refused), by name.
inline QStringList unusableDatabases(const QString& folder)
{
    QStringList out;
    for (const QString& f : basDB::MasterDBFiles())
        if (basDB::CheckDatabase(workingDatabase(folder, f), f) != basDB::DatabaseState::Usable)
            out << f;
    return out;
}

// The databases of `folder` are the bytes `expected` (in the order of masterDatabases), and
// nothing of a start is left beside them: only the databases and their shipped sources.
inline void expectDatabasesAlone(const QString& folder, const std::vector<QByteArray>& expected)
{
    const QStringList paths = masterDatabases(folder);
    for (int i = 0; i < paths.size(); ++i)
        EXPECT_EQ(testsupport::readFile(paths[i]), expected[static_cast<size_t>(i)]) << paths[i].toStdString();
    for (const char* sub : {"/TelvorData/AncDB00", "/TelvorData/Default"})
        for (const QString& name : QDir(folder + QLatin1String(sub)).entryList(QDir::Files | QDir::Hidden))
            EXPECT_TRUE(name.endsWith(QLatin1String(".sqlite")) || name.endsWith(QLatin1String(".sql")))
                << sub << "/" << name.toStdString();
}

} // namespace startprocess
