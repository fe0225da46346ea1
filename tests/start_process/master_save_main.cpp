// A save of a master table as the program makes it, in a process of its own, on the program
// folder TELVOR_HOME: the tests make the engineer's entries with it, and kill it inside its
// transaction.
//
//   telvor-master-save tendon-extra <mm> [--killed]
//       the テンドン規格 window's save (PC鋼線より線): the extra length (余長) of its first row set
//       to <mm>, every row written back in one transaction of dbTENDON. Says "key <TD_CODE>,
//       <TD_MECODE>,<TD_STCODE>,<TD_NUM>" of that row on its standard output. With --killed the
//       process kills itself (SIGKILL) inside the transaction, once SQLite has synced its rollback
//       journal and written some of the transaction's pages into the file (a save of a file
//       whose page cache is small spills its pages before the commit).
//   telvor-master-save search-order <n>
//       the 検索条件一覧表 window's save: the display order (表示順) of its first row set to <n>,
//       in one transaction of dbAncKensaku. Says "key <KouhouID>".
//
// With --hold-before-commit (either save) it says "committing" on its standard output just
// before its commit, once it holds the writers' hold of the file, and goes on when a line
// arrives on its standard input (the tests move the file aside in between). With
// --hold-after-open it says "opened" once its window's table is read, and goes on (the change
// made and saved) when a line arrives: the tests reset or restore the databases in between, as
// another program does while the window is open.
//
// Ends with 0 when the save was made, 1 when it failed (its message on standard error), 2 for
// wrong arguments.
#include "engines/anchor/mastersources.h"
#include "masterdb/basdb.h"
#include "platform/messages.h"
#include "platform/savefile.h"

#include <QCoreApplication>
#include <QFile>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

// The bytes of a file, or nothing.
QByteArray bytesOf(const QByteArray& path)
{
    QByteArray out;
    if (FILE* f = std::fopen(path.constData(), "rb")) {
        char buf[65536];
        size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            out.append(buf, static_cast<qsizetype>(n));
        std::fclose(f);
    }
    return out;
}

// Kills this process once the journal of `path` starts with SQLite's magic (it is synced) and
// the file no longer holds `committed`: the transaction's pages are being written into it.
void killWhenPagesAreWritten(const QString& path, const QByteArray& committed, std::atomic<bool>& stop)
{
    static const QByteArray magic = QByteArray::fromHex("d9d505f920a163d7");
    const QByteArray journal = QFile::encodeName(path + QStringLiteral("-journal"));
    const QByteArray file = QFile::encodeName(path);
    while (!stop) {
        if (bytesOf(journal).startsWith(magic) && bytesOf(file) != committed)
            ::kill(::getpid(), SIGKILL);
    }
}

// Says `what` on standard output and waits until a line arrives on standard input.
void sayAndWait(const char* what)
{
    std::printf("%s\n", what);
    std::fflush(stdout);
    char line[64];
    if (!std::fgets(line, sizeof line, stdin))
        return;
}

// Holds the save just before its commit until a line arrives.
void holdBeforeCommit(const QString& name)
{
    if (name.endsWith(QLatin1String(".sqlite")))
        sayAndWait("committing");
}

// Holds the window open, its table read, until a line arrives.
void holdAfterOpen(const QStringList& args)
{
    if (args.contains(QStringLiteral("--hold-after-open")))
        sayAndWait("opened");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("TELVOR16"));
    msg::setPresenter([](const msg::Request& r) {
        std::fprintf(stderr, "%s\n", r.text.toUtf8().constData());
        return msg::defaultAnswer(r);
    });
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 2)
        return 2;
    bool number = false;
    const int value = args.at(1).toInt(&number);
    if (!number)
        return 2;

    if (args.contains(QStringLiteral("--hold-before-commit")))
        savefile::testing::setBeforeReplace(holdBeforeCommit);

    tablekit::Screen screen;
    QString error;
    if (args.at(0) == QLatin1String("tendon-extra")) {
        Ostrel16::screens::TendonStandardSource source(0);
        if (!source.load(screen, error)) {
            std::fprintf(stderr, "%s\n", error.toUtf8().constData());
            return 1;
        }
        holdAfterOpen(args);
        tablekit::Sheet& sheet = screen.sheets.front();
        sheet.setCell(0, Ostrel16::screens::TendonStandardSource::Extra, QString::number(value));
        QStringList key;
        for (const QVariant& v : sheet.rows.front().key.toList())
            key << v.toString();
        std::printf("key %s\n", key.join(QLatin1Char(',')).toUtf8().constData());
        std::fflush(stdout);
        std::atomic<bool> stop{false};
        std::thread watcher;
        if (args.contains(QStringLiteral("--killed"))) {
            const QString path = basDB::MasterDBPath(basDB::kTendonFile);
            const QByteArray committed = bytesOf(QFile::encodeName(path));
            watcher = std::thread([&stop, path, committed] { killWhenPagesAreWritten(path, committed, stop); });
        }
        const bool saved = source.save(screen, error);
        stop = true;
        if (watcher.joinable())
            watcher.join();
        if (!saved) {
            std::fprintf(stderr, "%s\n", error.toUtf8().constData());
            return 1;
        }
        return 0;
    }
    if (args.at(0) == QLatin1String("search-order")) {
        Ostrel16::screens::SearchTableSource source;
        if (!source.load(screen, error)) {
            std::fprintf(stderr, "%s\n", error.toUtf8().constData());
            return 1;
        }
        holdAfterOpen(args);
        tablekit::Sheet& sheet = screen.sheets.front();
        sheet.setCell(0, Ostrel16::screens::SearchTableSource::Searched, QStringLiteral("1"));
        sheet.setCell(0, Ostrel16::screens::SearchTableSource::Order, QString::number(value));
        std::printf("key %s\n", sheet.rows.front().key.toString().toUtf8().constData());
        std::fflush(stdout);
        if (!source.save(screen, error)) {
            std::fprintf(stderr, "%s\n", error.toUtf8().constData());
            return 1;
        }
        return 0;
    }
    return 2;
}
