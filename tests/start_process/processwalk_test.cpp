// A seeded walk of the master folder through real processes: starts, take-overs of an older
// installation, 初期状態に戻す, the tendon restore, the engineer's entries and what other hands
// leave (a hot journal, a folder and a FIFO under kept names, a working file behind a link, a
// record of another program), each road run under the write counter and killed just before a
// write the seed draws among the writes it makes (counted first on a copy of the folder), then a
// start that must serve. After each step every entry the engineer had in a working file is in a
// working file or in a kept copy named to the engineer (or named as removed by the sweep of the
// oldest copies), every working database is usable, and a second start serves saying nothing.
//
// TELVOR_PROCESS_WALK_SEED=<n> replays the walk of that one seed (TELVOR_PROCESS_WALK_STEPS=<n>
// its length); a failing walk prints the line that replays it.
#include "hotjournal.h"
#include "startprocess_support.h"
#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace startprocess;

namespace {

constexpr int kProcessWalkSteps = 8;

// What the engineer typed: the value `value` of the row `key` of the tendons (extra length) or
// of the search's methods (display order).
struct WalkEntry {
    bool tendon;
    QString key;
    int value;
};

QString walkEntryName(const WalkEntry& e)
{
    return QStringLiteral("%1 %2 = %3").arg(e.tendon ? QStringLiteral("tendon") : QStringLiteral("method"), e.key).arg(e.value);
}

int walkEntryValue(const WalkEntry& e, const QString& path)
{
    return e.tendon ? extraLength(path, e.key).toInt() : displayOrder(path, e.key).toInt();
}

// The files of `folder` that hold the entry: its working file, then its kept copies.
QStringList walkWhereIs(const QString& folder, const WalkEntry& e)
{
    const QString fileName = e.tendon ? basDB::kTendonFile : basDB::kKensakuFile;
    QStringList out;
    if (walkEntryValue(e, workingDatabase(folder, fileName)) == e.value)
        out << workingDatabase(folder, fileName);
    for (const QString& kept : basDB::KeptCopies(folder + QStringLiteral("/TelvorData/AncDB00"), fileName))
        if (walkEntryValue(e, kept) == e.value)
            out << kept;
    return out;
}

// Copies the program folder `from` into `to` as it stands, never opening what is not a regular
// file: folders made, links made with their targets as they are, FIFOs made anew.
void walkCopyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(path);
        const QByteArray source = QFile::encodeName(path);
        const QByteArray made = QFile::encodeName(target);
        struct stat st {};
        if (::lstat(source.constData(), &st) != 0)
            continue;
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (S_ISLNK(st.st_mode)) {
            char link[4096];
            const ssize_t n = ::readlink(source.constData(), link, sizeof link - 1);
            if (n > 0) {
                link[n] = '\0';
                (void)::symlink(link, made.constData());
            }
        } else if (S_ISDIR(st.st_mode)) {
            QDir().mkpath(target);
        } else if (S_ISFIFO(st.st_mode)) {
            ::mkfifo(made.constData(), 0600);
        } else if (S_ISREG(st.st_mode)) {
            QFile::copy(path, target);
        }
    }
}

// What a step does besides its road: nothing, an entry of the engineer, or what another hand
// leaves.
enum class WalkHand { None, Enter, HotJournal, Clutter, LinkElsewhere, ForeignRecord, Count };
// The road a step runs under the write counter.
enum class WalkRoad { Start, TakeOver, Reset, Restore, Count };

const char* walkHandName(WalkHand h)
{
    switch (h) {
    case WalkHand::None: return "nothing";
    case WalkHand::Enter: return "an entry";
    case WalkHand::HotJournal: return "a hot journal";
    case WalkHand::Clutter: return "a folder and a FIFO under kept names";
    case WalkHand::LinkElsewhere: return "a working file behind a link";
    case WalkHand::ForeignRecord: return "a record of another program";
    case WalkHand::Count: break;
    }
    return "";
}

const char* walkRoadName(WalkRoad r)
{
    switch (r) {
    case WalkRoad::Start: return "a start";
    case WalkRoad::TakeOver: return "a take-over";
    case WalkRoad::Reset: return "初期状態に戻す";
    case WalkRoad::Restore: return "the tendon restore";
    case WalkRoad::Count: break;
    }
    return "";
}

// The engineer's folder of every walk: a first start, the extra length 1234 of the first tendon
// and the display order 77 of the first method, and the four files of an older installation
// beside the working set (the shipped defaults, each with a table that marks it).
class ProcessWalk : public ::testing::TestWithParam<unsigned> {
public:
    static void SetUpTestSuite()
    {
        made = new QTemporaryDir;
        const QString folder = made->filePath(QStringLiteral("engineers"));
        QString said;
        ASSERT_TRUE(startOnce(folder, made->path(), &said)) << said.toStdString();
        ASSERT_EQ(masterSave(folder, made->path(), {QStringLiteral("tendon-extra"), QStringLiteral("1234")}, &tendonKey, &said), 0)
            << said.toStdString();
        ASSERT_EQ(masterSave(folder, made->path(), {QStringLiteral("search-order"), QStringLiteral("77")}, &methodKey, &said), 0)
            << said.toStdString();
        for (const QString& f : basDB::MasterDBFiles()) {
            const QString older = folder + QStringLiteral("/TelvorData/") + f;
            ASSERT_TRUE(QFile::copy(folder + QStringLiteral("/TelvorData/Default/") + f, older));
            QFile::setPermissions(older, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            const QString name = QStringLiteral("processwalk ") + older;
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(older);
                ASSERT_TRUE(db.open());
                QSqlQuery q(db);
                ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE OlderMark (x INTEGER)")));
                q.finish();
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
    }
    static void TearDownTestSuite()
    {
        delete made;
        made = nullptr;
    }

protected:
    // The road `road` on `folder` under the write counter, killed just before its `killAt`-th
    // write (0: never), each write logged to `log`: true when it was killed; what it said goes
    // to `said`.
    bool runRoad(WalkRoad road, const QString& folder, int killAt, const QString& log, QString* said)
    {
        QProcessEnvironment env = environment(folder, rounds.path());
        countWrites(env, folder, log, killAt);
        if (road == WalkRoad::Start)
            return startEndedBySignal(env, said);
        QStringList arguments{QStringLiteral("0")};
        if (road == WalkRoad::Reset)
            arguments << QStringLiteral("--reset");
        if (road == WalkRoad::Restore)
            arguments << QStringLiteral("--restore");
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TELVOR_TAKE_OVER), arguments);
        if (!p.waitForFinished(300000)) {
            p.kill();
            p.waitForFinished();
        }
        *said += QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::CrashExit;
    }

    // The writes the road makes from the folder as it stands: counted on a copy.
    int countRoad(WalkRoad road, const QString& folder, int step)
    {
        const QString copy = rounds.filePath(QStringLiteral("count-%1").arg(step));
        walkCopyFolder(folder, copy);
        const QString log = rounds.filePath(QStringLiteral("count-%1.log").arg(step));
        QString said;
        runRoad(road, copy, 0, log, &said);
        QDir(copy).removeRecursively();
        return static_cast<int>(countedWrites(log).size());
    }

    void walk(unsigned seed, int steps);

    static inline QTemporaryDir* made = nullptr;
    static inline QString tendonKey;
    static inline QString methodKey;
    QTemporaryDir rounds;
};

void ProcessWalk::walk(unsigned seed, int steps)
{
    std::mt19937 random(seed);
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const QString folder = rounds.filePath(QStringLiteral("prog"));
    walkCopyFolder(made->filePath(QStringLiteral("engineers")), folder);
    const QString work = folder + QStringLiteral("/TelvorData/AncDB00/");
    std::vector<WalkEntry> entries{{true, tendonKey, 1234}, {false, methodKey, 77}};
    QString told; // all that the walk's roads and starts said
    QString path; // the steps so far, for the message of a failure
    for (int i = 0; i < steps; ++i) {
        const WalkHand hand = static_cast<WalkHand>(pick(static_cast<int>(WalkHand::Count)));
        const WalkRoad road = static_cast<WalkRoad>(pick(static_cast<int>(WalkRoad::Count)));
        const QString name = basDB::MasterDBFiles()[pick(4)];
        const unsigned draw = static_cast<unsigned>(random());
        path += QStringLiteral("\n  step %1: %2, then %3").arg(i).arg(QLatin1String(walkHandName(hand)), QString::fromUtf8(walkRoadName(road)));
        switch (hand) {
        case WalkHand::None:
        case WalkHand::Count: break;
        case WalkHand::Enter: {
            const bool tendon = draw % 2 == 0;
            const int value = tendon ? 2000 + i : 100 + i;
            QString key;
            QString said;
            if (masterSave(folder, rounds.path(), {tendon ? QStringLiteral("tendon-extra") : QStringLiteral("search-order"), QString::number(value)}, &key, &said) == 0)
                entries.push_back({tendon, key, value});
            break;
        }
        case WalkHand::HotJournal: {
            const QString db = work + name;
            if (QFileInfo(db).isFile() && !QFileInfo(db).isSymLink() && !QFileInfo::exists(db + QStringLiteral("-journal"))
                && !QFileInfo::exists(db + QStringLiteral("-wal")))
                testsupport::leaveHotJournal(db, {});
            break;
        }
        case WalkHand::Clutter:
            QDir().mkpath(work + name + QStringLiteral(".replaced-999999999-20270101T000000Z"));
            ::mkfifo(QFile::encodeName(work + name + QStringLiteral(".damaged-000777-20261201T000000Z")).constData(), 0600);
            break;
        case WalkHand::LinkElsewhere: {
            // The working file moved to a folder of the program folder, a link (relative, so that
            // a copy of the folder holds its own) in its place.
            const QString db = work + name;
            const QString elsewhere = folder + QStringLiteral("/elsewhere-%1/").arg(i);
            if (QFileInfo(db).isFile() && !QFileInfo(db).isSymLink() && QDir().mkpath(elsewhere)) {
                for (const char* e : {"", "-journal", "-wal", "-shm"})
                    if (QFileInfo::exists(db + QLatin1String(e)))
                        QFile::rename(db + QLatin1String(e), elsewhere + name + QLatin1String(e));
                const QByteArray target = QFile::encodeName(QStringLiteral("../../elsewhere-%1/").arg(i) + name);
                (void)::symlink(target.constData(), QFile::encodeName(db).constData());
            }
            break;
        }
        case WalkHand::ForeignRecord: {
            const QString record = work + QStringLiteral(".telvor-rebuild");
            if (!QFileInfo::exists(record))
                testsupport::writeFile(record, draw % 2 ? QByteArray("TELVOR change 1\nkind reset\nfirst 0\nfile dbTMST.sqlite reset 0\n")
                                                        : QByteArray("{\"form\": \"another hand's\"}"));
            break;
        }
        }
        // Where each entry is before the road: the files that hold it.
        std::vector<QStringList> before;
        for (const WalkEntry& e : entries)
            before.push_back(walkWhereIs(folder, e));
        const int writes = countRoad(road, folder, i);
        const int killAt = writes > 0 ? 1 + static_cast<int>((draw / 2) % static_cast<unsigned>(writes)) : 0;
        path += QStringLiteral(" killed before write %1 of %2").arg(killAt).arg(writes);
        SCOPED_TRACE(QStringLiteral("process walk of seed %1 (replay: TELVOR_PROCESS_WALK_SEED=%1 TELVOR_PROCESS_WALK_STEPS=%2):%3")
                         .arg(seed).arg(steps).arg(path).toStdString());
        QString said;
        if (runRoad(road, folder, killAt, rounds.filePath(QStringLiteral("writes-%1.log").arg(i)), &said))
            path += QStringLiteral(" (killed)");
        QString started;
        ASSERT_TRUE(startOnce(folder, rounds.path(), &started)) << said.toStdString() << started.toStdString();
        said += started;
        told += said;
        EXPECT_EQ(unusableDatabases(folder), QStringList()) << said.toStdString();
        // Every entry the engineer had is still in a file, named to the engineer when it is in
        // no working file; or the sweep of the oldest copies removed the copies that held it,
        // saying so.
        for (size_t k = 0; k < entries.size(); ++k) {
            if (before[k].isEmpty())
                continue;
            const QStringList now = walkWhereIs(folder, entries[k]);
            const QString working = workingDatabase(folder, entries[k].tendon ? basDB::kTendonFile : basDB::kKensakuFile);
            if (now.contains(working))
                continue;
            bool named = false;
            for (const QString& f : now)
                named = named || told.contains(QDir::toNativeSeparators(f));
            bool removedSaying = now.isEmpty();
            for (const QString& f : before[k])
                removedSaying = removedSaying && (f == working || said.contains(QDir::toNativeSeparators(f)));
            EXPECT_TRUE(named || removedSaying) << walkEntryName(entries[k]).toStdString() << " was in "
                                                << before[k].join(QLatin1Char(',')).toStdString() << ", is in "
                                                << now.join(QLatin1Char(',')).toStdString() << ", never named:\n"
                                                << told.toStdString();
        }
        QString again;
        EXPECT_TRUE(startOnce(folder, rounds.path(), &again)) << again.toStdString();
        EXPECT_TRUE(again.isEmpty()) << again.toStdString();
        if (HasFailure())
            return;
    }
    std::printf("process walk of seed %u:%s\n", seed, path.toUtf8().constData());
}

} // namespace

TEST_P(ProcessWalk, AWalkOfRoadsKilledAtRandomWritesLosesNothingAndLeavesQuietStarts)
{
    const bool chosen = qEnvironmentVariableIsSet("TELVOR_PROCESS_WALK_SEED");
    if (chosen && GetParam() != 1u)
        GTEST_SKIP() << "TELVOR_PROCESS_WALK_SEED walks its seed once";
    const unsigned seed = chosen ? static_cast<unsigned>(qEnvironmentVariableIntValue("TELVOR_PROCESS_WALK_SEED")) : GetParam();
    const int steps = qEnvironmentVariableIsSet("TELVOR_PROCESS_WALK_STEPS") ? qEnvironmentVariableIntValue("TELVOR_PROCESS_WALK_STEPS")
                                                                          : kProcessWalkSteps;
    walk(seed, steps);
}

// Seed 15 sets aside a fourth record of another program, which the start that tells it sweeps.
INSTANTIATE_TEST_SUITE_P(Seeds, ProcessWalk, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 15u),
                         [](const ::testing::TestParamInfo<unsigned>& info) { return "Seed" + std::to_string(info.param); });
