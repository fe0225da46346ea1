// The DDE server as a process: TELVOR16 /DDE with scripted dialogs, driven by telvor-dde and
// by a client in Python written from docs/dde-protocol.md, through the cost flow, the tendon
// selection, the print requests and the refusals; and by bad clients of this test's own (raw
// frames on the socket): a silent one, one that does not read its replies, and items at and
// beyond the longest length.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QString jp(const char* s) { return QString::fromUtf8(s); }

// Every wait below ends on its event (a process ending, a socket answering, a frame or a
// close arriving); this bound only ends a wait whose event never comes, so that a loaded
// machine cannot fail a test that would pass.
constexpr int kLong = 120000;

// A cost request the shipped master and cost files accept; fields 19 to 22 as given.
QString costRequest(const QString& settings = QStringLiteral("1,0,Tanka.t160,Bugakari.b160"), const char* anchorLength = "14")
{
    QStringList f;
    f << QStringLiteral("DataVersion 1.00") << QStringLiteral("4S15.2") << jp("PC鋼より線") << jp("φ15.2")
      << QStringLiteral("0") << QString() << QString() << QString() << QString() << QString::fromLatin1(anchorLength)
      << QStringLiteral("7") << QStringLiteral("7") << QStringLiteral("2.5") << QStringLiteral("567.4")
      << QStringLiteral("1") << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0") << settings
      << QStringLiteral("0.5");
    for (int i = 24; i <= 45; ++i)
        f << QString();
    for (int i = 46; i <= 55; ++i)
        f << (i <= 47 ? QStringLiteral("7") : QStringLiteral("0"));
    f << QString() << QString();
    return f.join(QLatin1Char(',')) + QLatin1Char(',');
}

struct Server {
    QTemporaryDir home;
    QTemporaryDir runtime;
    QProcess process;
    QString script;
    QString idleSeconds; // TELVOR_DDE_IDLE when not empty

    QString socketPath() const { return runtime.path() + QStringLiteral("/telvor/TelvorServer"); }

    // True when a connection to the socket is answered.
    bool accepting() const
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strcpy(addr.sun_path, QFile::encodeName(socketPath()).constData());
        const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
        ::close(fd);
        return ok;
    }

    // The scripted answers (an empty file: every dialog cancelled, messages on stderr).
    bool writeScript(const QString& answers) const
    {
        QFile f(home.path() + QStringLiteral("/script.txt"));
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(answers.toUtf8());
        return true;
    }

    QProcessEnvironment env() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("TELVOR_HOME"), home.path());
        e.insert(QStringLiteral("TELVOR_ASSETS"), QStringLiteral(TELVOR_BUILT_ASSETS_DIR));
        e.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        e.insert(QStringLiteral("TELVOR_DDE_SCRIPT"), home.path() + QStringLiteral("/script.txt"));
        e.insert(QStringLiteral("HOME"), home.path()); // the Word documents' folder
        if (idleSeconds.isEmpty())
            e.remove(QStringLiteral("TELVOR_DDE_IDLE"));
        else
            e.insert(QStringLiteral("TELVOR_DDE_IDLE"), idleSeconds);
        return e;
    }

    // Starts TELVOR16 /DDE and waits until its socket answers.
    bool start(const QString& answers, Server* sharing = nullptr)
    {
        if (!writeScript(answers))
            return false;
        QProcessEnvironment e = env();
        if (sharing)
            e.insert(QStringLiteral("XDG_RUNTIME_DIR"), sharing->runtime.path());
        process.setProcessEnvironment(e);
        process.start(QStringLiteral(TELVOR16_PATH), {QStringLiteral("/DDE")});
        if (!process.waitForStarted(kLong))
            return false;
        if (sharing)
            return true;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < kLong) {
            if (accepting())
                return true;
            if (process.state() == QProcess::NotRunning)
                return false;
            QThread::msleep(20);
        }
        return false;
    }

    ~Server()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(3000);
        }
    }
};

struct ClientRun {
    int code = -1;
    QByteArray out;
    QString err;
};

ClientRun runClient(const Server& s, const QStringList& args, int ms = kLong)
{
    QProcess p;
    p.setProcessEnvironment(s.env());
    p.start(QStringLiteral(TELVOR_DDE_PATH), QStringList{QStringLiteral("--socket"), s.socketPath()} + args);
    ClientRun r;
    if (!p.waitForFinished(ms)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("timeout");
        return r;
    }
    r.code = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Waits for the server to end; its exit code, or -1.
int ended(Server& s, int ms)
{
    if (!s.process.waitForFinished(ms))
        return -1;
    return s.process.exitCode();
}

TEST(DdeProcess, CostFlowThroughTelvorDde)
{
    Server s;
    ASSERT_TRUE(s.start(QStringLiteral("settings=ok\nwait=300\n")));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(s.runtime.path() + QStringLiteral("/telvor")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // The settings exchange: the ACK follows the dialog; a command sent meanwhile is served.
    const ClientRun settings = runClient(
        s, {QStringLiteral("--utf8"), QStringLiteral("--advise"), QStringLiteral("GAISAN_KOHI"), QStringLiteral("--execute"),
            QStringLiteral("GAISAN_KOHI"), QStringLiteral("--execute"), QStringLiteral("junbi_gaisan_kohi"),
            QStringLiteral("--wait"), QStringLiteral("GAISAN_KOHI")});
    ASSERT_EQ(settings.code, 0) << settings.err.toStdString();
    const QString reply = QString::fromUtf8(settings.out).trimmed();
    ASSERT_TRUE(reply.startsWith(QStringLiteral("DIALOGRETURN,"))) << reply.toStdString();
    const QString fields = reply.mid(13);
    EXPECT_EQ(fields.count(QLatin1Char(',')), 3);

    // The cost request with the four values received.
    const ClientRun priced = runClient(s, {QStringLiteral("--advise"), QStringLiteral("PRICE_RESULT"),
                                           QStringLiteral("--poke"), QStringLiteral("GAISAN_KOHI"), costRequest(fields),
                                           QStringLiteral("--wait"), QStringLiteral("PRICE_RESULT")});
    ASSERT_EQ(priced.code, 0) << priced.err.toStdString();
    // "<cost>," line items "[EOF]," NUL, and the advise data's own NUL.
    ASSERT_TRUE(priced.out.endsWith(QByteArray("[EOF],\0\0", 8))) << priced.out.toStdString();
    const QList<QByteArray> parts = priced.out.left(priced.out.size() - 8).split(',');
    bool isNumber = false;
    EXPECT_GT(parts[0].toLong(&isNumber), 0);
    EXPECT_TRUE(isNumber);
    EXPECT_EQ((parts.size() - 2) % 7, 0) << priced.out.toStdString(); // seven values a line item
    EXPECT_GE(parts.size(), 9);

    // A refused request, a plain request and an unknown poke item.
    const ClientRun refused = runClient(
        s, {QStringLiteral("--utf8"), QStringLiteral("--advise"), QStringLiteral("PRICE_RESULT"), QStringLiteral("--poke"),
            QStringLiteral("GAISAN_KOHI"), costRequest(fields, "0"), QStringLiteral("--wait"), QStringLiteral("PRICE_RESULT"),
            QStringLiteral("--request"), QStringLiteral("PRICE_RESULT")});
    EXPECT_EQ(refused.code, 4) << refused.err.toStdString(); // a refused request is no success
    EXPECT_EQ(refused.out, QByteArray("-1\n"));
    EXPECT_TRUE(refused.err.contains(QStringLiteral("nodata")));
    const ClientRun unknown = runClient(s, {QStringLiteral("--poke"), QStringLiteral("PRICE_RESULT"), QStringLiteral("x")});
    EXPECT_EQ(unknown.code, 3);

    // The request from a file: CP932 as the protocol's texts are (written by Python's own
    // codec), or UTF-8 when --encoding says so; a UTF-8 file read as CP932 is no success.
    const QString request = costRequest(fields);
    const QString cp932File = s.home.path() + QStringLiteral("/request-cp932.txt");
    const QString utf8File = s.home.path() + QStringLiteral("/request-utf8.txt");
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import sys\nopen(sys.argv[2],'wb').write(sys.argv[1].encode('cp932'))\n"
                             "open(sys.argv[3],'wb').write(sys.argv[1].encode('utf-8'))"),
              request, cp932File, utf8File});
    ASSERT_TRUE(py.waitForFinished(kLong));
    ASSERT_EQ(py.exitCode(), 0);
    const struct FileCase {
        QStringList options;
        QString file;
        bool priced;
    } fileCases[] = {
        {{}, cp932File, true},
        {{QStringLiteral("--encoding"), QStringLiteral("cp932")}, cp932File, true},
        {{QStringLiteral("--encoding"), QStringLiteral("utf8")}, utf8File, true},
        {{}, utf8File, false},
    };
    for (const FileCase& k : fileCases) {
        const ClientRun r = runClient(s, k.options + QStringList{QStringLiteral("--utf8"), QStringLiteral("--advise"),
                                                                 QStringLiteral("PRICE_RESULT"), QStringLiteral("--poke-file"),
                                                                 QStringLiteral("GAISAN_KOHI"), k.file,
                                                                 QStringLiteral("--wait"), QStringLiteral("PRICE_RESULT")});
        SCOPED_TRACE(k.file.toStdString() + " " + k.options.join(QLatin1Char(' ')).toStdString());
        if (k.priced) {
            EXPECT_EQ(r.code, 0) << r.err.toStdString();
            EXPECT_TRUE(r.out.startsWith(priced.out.left(priced.out.indexOf(',') + 1))) << r.out.toStdString();
        } else {
            EXPECT_NE(r.code, 0) << r.out.toStdString();
        }
    }

    // APPLI_END: acknowledged, then the server ends and removes its socket.
    const ClientRun end = runClient(s, {QStringLiteral("--execute"), QStringLiteral("APPLI_END")});
    EXPECT_EQ(end.code, 0) << end.err.toStdString();
    EXPECT_EQ(ended(s, kLong), 0);
    EXPECT_FALSE(QFileInfo::exists(s.socketPath()));
}

// The client's usage names the encoding of the request files and the exit code of a refusal:
// asked for, on standard output with exit code 0; after wrong arguments, on standard error
// with 2.
TEST(DdeProcess, TheClientsUsageSaysHowRequestFilesAreRead)
{
    const struct Case {
        QStringList args;
        int code;
        bool onStdout;
    } cases[] = {
        {{QStringLiteral("--help")}, 0, true},
        {{QStringLiteral("--encoding"), QStringLiteral("latin1")}, 2, false},
        {{QStringLiteral("--poke-file"), QStringLiteral("GAISAN_KOHI")}, 2, false},
    };
    for (const Case& c : cases) {
        QProcess p;
        p.start(QStringLiteral(TELVOR_DDE_PATH), c.args);
        ASSERT_TRUE(p.waitForFinished(kLong));
        EXPECT_EQ(p.exitCode(), c.code) << c.args.join(QLatin1Char(' ')).toStdString();
        const QString text = QString::fromUtf8(c.onStdout ? p.readAllStandardOutput() : p.readAllStandardError());
        EXPECT_TRUE(text.contains(jp("CP932 (Shift_JIS) のテキストとして読みます"))) << text.toStdString();
        EXPECT_TRUE(text.contains(jp("4 待った応答が「-1」"))) << text.toStdString();
    }
}

// Under a file-size limit (ulimit -f) the program and its client live on: both ignore SIGXFSZ
// from their first line, so a write past the limit fails and is told. Each is started as a
// shell would start it, with the signal's default action and a limit.
void startWithFileSizeLimit(QProcess& p, rlim_t bytes)
{
    p.setChildProcessModifier([bytes] {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    });
}

// Whether the running process ignores the signal (its mask in /proc/<pid>/status).
bool ignoresSignal(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigIgn:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

TEST(DdeProcess, TheProgramAndItsClientLiveOnPastTheFileSizeLimit)
{
    // The program: every file of its start fits under the limit; it runs ignoring the signal.
    Server s;
    startWithFileSizeLimit(s.process, 64 * 1024 * 1024);
    ASSERT_TRUE(s.start(QString()));
    EXPECT_TRUE(ignoresSignal(s.process.processId(), SIGXFSZ));
    const ClientRun r = runClient(s, {QStringLiteral("--execute"), QStringLiteral("FOREGROUND")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();

    // The client: its usage to a file that may not grow past 64 bytes. The write past the
    // limit fails; the client ends as it would, not by the signal.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("usage.txt"));
    QProcess client;
    startWithFileSizeLimit(client, 64);
    client.setStandardOutputFile(out);
    client.start(QStringLiteral(TELVOR_DDE_PATH), {QStringLiteral("--help")});
    ASSERT_TRUE(client.waitForFinished(kLong));
    EXPECT_EQ(client.exitStatus(), QProcess::NormalExit) << "ended by signal " << client.exitCode();
    EXPECT_EQ(client.exitCode(), 0);
    EXPECT_EQ(QFileInfo(out).size(), 64);
}

TEST(DdeProcess, PythonClientFromTheProtocolDocument)
{
    Server s;
    ASSERT_TRUE(s.start(QStringLiteral("settings=ok\nwait=500\n")));
    QProcess py;
    py.setProcessEnvironment(s.env());
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral(TELVOR_SOURCE_DIR "/tests/tools/dde_client.py"), s.socketPath(), costRequest(QStringLiteral("%s"))});
    ASSERT_TRUE(py.waitForFinished(kLong));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString() << py.readAllStandardOutput().toStdString();
    EXPECT_EQ(ended(s, kLong), 0);
}

TEST(DdeProcess, SetTendonRoundTripEndsTheServer)
{
    struct Case {
        const char* answer;
        QByteArray expected;
    } cases[] = {
        {"select=PC鋼より線,マルチストランド,標準,4S15.2,1000,\n", QByteArray()},
        {"select=\n", QByteArray("\n")},
    };
    for (const Case& c : cases) {
        Server s;
        ASSERT_TRUE(s.start(QString::fromUtf8(c.answer)));
        const ClientRun r = runClient(s, {QStringLiteral("--utf8"), QStringLiteral("--advise"), QStringLiteral("SET_TENDON"),
                                          QStringLiteral("--poke"), QStringLiteral("SET_TENDON"), jp("PC鋼より線,A,B,C,"),
                                          QStringLiteral("--wait"), QStringLiteral("SET_TENDON")});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        const QByteArray expected = c.expected.isEmpty() ? QString::fromUtf8(c.answer).mid(7).toUtf8() : c.expected;
        EXPECT_EQ(r.out, expected);
        EXPECT_EQ(ended(s, kLong), 0);
        EXPECT_FALSE(QFileInfo::exists(s.socketPath()));
    }
}

TEST(DdeProcess, PrintRequestsEndTheServerAfterTheirOutput)
{
    for (const char* item : {"DDE_GAISAN_PRINT", "DDE_KOZO_PRINT"}) {
        Server s;
        ASSERT_TRUE(s.start(QString()));
        QProcess client;
        client.setProcessEnvironment(s.env());
        client.start(QStringLiteral(TELVOR_DDE_PATH),
                     {QStringLiteral("--socket"), s.socketPath(), QStringLiteral("--poke"), QString::fromLatin1(item),
                      costRequest()});
        ASSERT_TRUE(client.waitForFinished(kLong));
        EXPECT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
        // The output (a printer, or the message that none printed) is made before the ACK; the
        // server's end timer follows it.
        EXPECT_EQ(ended(s, kLong), 0) << item;
        EXPECT_FALSE(QFileInfo::exists(s.socketPath()));
    }
    // The Word document of the cost sheet, in the user's documents folder.
    {
        Server s;
        ASSERT_TRUE(s.start(QString()));
        const ClientRun r = runClient(s, {QStringLiteral("--poke"), QStringLiteral("DDE_KOZO_WORD"), costRequest()});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(ended(s, kLong), 0);
        const QStringList docs = QDir(s.home.path() + QStringLiteral("/Documents"))
                                     .entryList({QStringLiteral("*.docx")}, QDir::Files);
        ASSERT_EQ(docs.size(), 1);
        QProcess py;
        py.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import docx,sys\nd=docx.Document(sys.argv[1])\n"
                                 "print('\\n'.join(p.text for p in d.paragraphs))\n"
                                 "print('\\n'.join(c.text for t in d.tables for r in t.rows for c in r.cells))"),
                  s.home.path() + QStringLiteral("/Documents/") + docs[0]});
        ASSERT_TRUE(py.waitForFinished(kLong));
        const QString text = QString::fromUtf8(py.readAllStandardOutput());
        EXPECT_TRUE(text.contains(jp("概算工事費内訳書"))) << text.toStdString();
        EXPECT_TRUE(text.contains(jp("削孔"))) << text.toStdString();
    }
    // A request the server cannot read says so before it ends.
    Server s;
    ASSERT_TRUE(s.start(QString()));
    const ClientRun r = runClient(s, {QStringLiteral("--poke"), QStringLiteral("DDE_KOZO_WORD"), QStringLiteral("DataVersion 1.0,")});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(ended(s, kLong), 0);
    EXPECT_TRUE(QString::fromUtf8(s.process.readAllStandardError()).contains(jp("印刷要求のデータが正しくないため")));
}

TEST(DdeProcess, ASecondServerIsRefusedWhileTheFirstServes)
{
    Server first;
    ASSERT_TRUE(first.start(QString()));
    Server second;
    ASSERT_TRUE(second.start(QString(), &first));
    EXPECT_EQ(ended(second, kLong), 3);
    EXPECT_TRUE(QString::fromUtf8(second.process.readAllStandardError()).contains(jp("[Error:サーバーエラー]")));
    const ClientRun r = runClient(first, {QStringLiteral("--execute"), QStringLiteral("FOREGROUND")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(first.socketPath()));
}

TEST(DdeProcess, AStaleSocketIsTakenOverAndAnUnusableFolderEndsTheProgram)
{
    {
        // A socket file left by a server that ended without removing it.
        Server stale;
        ASSERT_TRUE(QDir(stale.runtime.path()).mkpath(QStringLiteral("telvor")));
        ::chmod(QFile::encodeName(stale.runtime.path() + QStringLiteral("/telvor")).constData(), 0700);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strcpy(addr.sun_path, QFile::encodeName(stale.socketPath()).constData());
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
        ASSERT_TRUE(stale.start(QString()));
        const ClientRun r = runClient(stale, {QStringLiteral("--execute"), QStringLiteral("APPLI_END")});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(ended(stale, kLong), 0);
    }
    Server s;
    ASSERT_TRUE(QDir(s.runtime.path()).mkpath(QStringLiteral("telvor")));
    ::chmod(QFile::encodeName(s.runtime.path() + QStringLiteral("/telvor")).constData(), 0700);
    {
        QFile stale(s.socketPath()); // not a socket here: refused, not removed
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(s.writeScript(QString()));
    s.process.setProcessEnvironment(s.env());
    s.process.start(QStringLiteral(TELVOR16_PATH), {QStringLiteral("/DDE")});
    EXPECT_EQ(ended(s, kLong), 1);
    EXPECT_TRUE(QString::fromUtf8(s.process.readAllStandardError()).contains(jp("DDEサービスを開始できませんでした。")));
    EXPECT_TRUE(QFileInfo::exists(s.socketPath()));

    // A folder with access for others is refused as well.
    QFile::remove(s.socketPath());
    ::chmod(QFile::encodeName(s.runtime.path() + QStringLiteral("/telvor")).constData(), 0755);
    Server t; // a fresh process object on the same folders
    t.process.setProcessEnvironment(s.env());
    t.process.start(QStringLiteral(TELVOR16_PATH), {QStringLiteral("/DDE")});
    EXPECT_EQ(ended(t, kLong), 1);
}

// A server start whose socket cannot be made shows no message box, also with the real boxes of
// the program (no scripted answers): it writes one line on standard error and ends with its
// code. Cases: the socket's folder open to others, a file in the folder's place, a file in the
// socket's place, a runtime folder that is a file, and a server already answering.
TEST(DdeProcess, AServerStartThatCannotMakeItsSocketShowsNoBoxWritesOneLineAndEnds)
{
    struct Case {
        const char* name;
        std::function<void(Server&)> prepare;
        int code;
        const char* said;
    };
    const auto folder = [](Server& s) {
        const QString f = s.runtime.path() + QStringLiteral("/telvor");
        QDir().mkpath(f);
        return f;
    };
    Server first; // the server that answers in the last case
    const Case cases[] = {
        {"folder open to others",
         [&](Server& s) { ::chmod(QFile::encodeName(folder(s)).constData(), 0755); }, 1, "DDEサービスを開始できませんでした。"},
        {"a file in the folder's place",
         [](Server& s) {
             QFile f(s.runtime.path() + QStringLiteral("/telvor"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         1, "DDEサービスを開始できませんでした。"},
        {"a file in the socket's place",
         [&](Server& s) {
             ::chmod(QFile::encodeName(folder(s)).constData(), 0700);
             QFile f(s.socketPath());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         1, "DDEサービスを開始できませんでした。"},
        {"a runtime folder that is a file",
         [](Server& s) {
             QFile f(s.runtime.path() + QStringLiteral("/file"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         1, "DDEサービスを開始できませんでした。"},
        {"a server already answering",
         [&](Server&) { ASSERT_TRUE(first.start(QString())); }, 3, "[Error:サーバーエラー]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Server s;
        c.prepare(s);
        QProcessEnvironment e = s.env();
        e.remove(QStringLiteral("TELVOR_DDE_SCRIPT")); // the program's real message boxes
        if (first.process.state() != QProcess::NotRunning)
            e.insert(QStringLiteral("XDG_RUNTIME_DIR"), first.runtime.path());
        else if (QFileInfo(s.runtime.path() + QStringLiteral("/file")).isFile())
            e.insert(QStringLiteral("XDG_RUNTIME_DIR"), s.runtime.path() + QStringLiteral("/file"));
        s.process.setProcessEnvironment(e);
        s.process.start(QStringLiteral(TELVOR16_PATH), {QStringLiteral("/DDE")});
        // A message box would wait for a click for good: the bound only ends such a hang.
        ASSERT_EQ(ended(s, kLong), c.code);
        EXPECT_EQ(s.process.exitStatus(), QProcess::NormalExit);
        const QStringList lines = QString::fromUtf8(s.process.readAllStandardError()).split(QLatin1Char('\n'));
        QStringList own;
        for (const QString& line : lines)
            if (line.startsWith(QLatin1String("TELVOR16")))
                own << line;
        ASSERT_EQ(own.size(), 1) << own.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(own[0].contains(jp(c.said))) << own[0].toStdString();
    }
    // The answering server went on serving.
    const ClientRun r = runClient(first, {QStringLiteral("--execute"), QStringLiteral("APPLI_END")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(ended(first, kLong), 0);
}

// The lines a process wrote on standard error that are its own (Qt's and the platform's
// warnings aside).
QStringList ownErrorLines(QProcess& p)
{
    QStringList own;
    for (const QString& line : QString::fromUtf8(p.readAllStandardError()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("TELVOR16")))
            own << line;
    return own;
}

// A DDE start on a program folder whose master databases cannot be loaded shows no message box
// that no one would press: it says why on standard error in one line, naming the databases'
// folder (or the name refused) and what to do, and ends with 1. Cases: an installation without
// its shipped files (no default copy to fill the folder from), a folder of the working databases
// that is a plain file, and a database's name that is a link leading nowhere.
TEST(DdeProcess, AStartWhoseMasterDatabasesCannotBeLoadedSaysWhyOnStandardErrorAndEnds)
{
    enum class Kind { NoShippedFiles, FolderIsAFile, DanglingLink };
    struct Case {
        const char* name;
        Kind kind;
        const char* said;
    };
    const Case cases[] = {
        {"no shipped files", Kind::NoShippedFiles, "/TelvorData/AncDB00/"},
        {"the databases' folder is a file", Kind::FolderIsAFile, "/TelvorData/AncDB00/"},
        {"a database's name is a link leading nowhere", Kind::DanglingLink, "dbTENDON.sqlite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Server s;
        QTemporaryDir emptyAssets;
        ASSERT_TRUE(s.writeScript(QString()));
        QProcessEnvironment e = s.env();
        switch (c.kind) {
        case Kind::NoShippedFiles:
            e.insert(QStringLiteral("TELVOR_ASSETS"), emptyAssets.path());
            break;
        case Kind::FolderIsAFile: {
            ASSERT_TRUE(QDir(s.home.path()).mkpath(QStringLiteral("TelvorData")));
            QFile blocker(s.home.path() + QStringLiteral("/TelvorData/AncDB00"));
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
            break;
        }
        case Kind::DanglingLink:
            ASSERT_TRUE(QDir(s.home.path()).mkpath(QStringLiteral("TelvorData/AncDB00")));
            ASSERT_TRUE(QFile::link(emptyAssets.path() + QStringLiteral("/gone/dbTENDON.sqlite"),
                                    s.home.path() + QStringLiteral("/TelvorData/AncDB00/dbTENDON.sqlite")));
            break;
        }
        s.process.setProcessEnvironment(e);
        s.process.start(QStringLiteral(TELVOR16_PATH), {QStringLiteral("/DDE")});
        // A message box would wait for good: the bound below only ends a hang.
        ASSERT_EQ(ended(s, kLong), 1);
        EXPECT_EQ(s.process.exitStatus(), QProcess::NormalExit);
        const QStringList own = ownErrorLines(s.process);
        ASSERT_EQ(own.size(), 1) << own.join(QLatin1Char('\n')).toStdString();
        const QString& err = own[0];
        EXPECT_TRUE(err.contains(jp("マスターデータベースを読み込めません。"))) << err.toStdString();
        EXPECT_TRUE(err.contains(QDir::toNativeSeparators(QLatin1String(c.said)))) << err.toStdString();
        EXPECT_TRUE(err.contains(jp("起動してください"))) << err.toStdString();
        EXPECT_FALSE(s.accepting()); // no server was started
    }
}

// A listening socket that takes connections and never says a word: a display that accepts and
// then does not answer. Unix: at `path`; TCP: on 127.0.0.1 at the first free port of the X
// displays 60 to 99 (`display` then names it).
struct SilentListener {
    int fd = -1;
    QString path;
    QString display;

    bool listenAt(const QString& at)
    {
        path = at;
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strcpy(addr.sun_path, QFile::encodeName(at).constData());
        return fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 && ::listen(fd, 8) == 0;
    }
    bool listenAsXDisplay()
    {
        for (int n = 60; n < 100; ++n) {
            fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_port = htons(static_cast<uint16_t>(6000 + n));
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 && ::listen(fd, 8) == 0) {
                display = QStringLiteral("127.0.0.1:%1").arg(n);
                return true;
            }
            if (fd >= 0)
                ::close(fd);
            fd = -1;
        }
        return false;
    }
    ~SilentListener()
    {
        if (fd >= 0)
            ::close(fd);
        if (!path.isEmpty())
            ::unlink(QFile::encodeName(path).constData());
    }
};

// A display that is named but answers nothing (no X server on ":77", a Wayland socket that
// does not exist, an X server or a Wayland compositor that accepts the connection and then says
// nothing, a Wayland socket where the windowing system has no Wayland platform) is as none: the
// start says so in one line of its own and ends with 2, never with the windowing system's
// English text and an abort, nor waiting for good.
TEST(DdeProcess, ADisplayThatDoesNotAnswerEndsTheStartWithItsOwnLine)
{
    enum class Listener { None, SilentX, SilentWayland };
    struct Case {
        const char* name;
        const char* platform; // empty: none asked for
        const char* display;  // "silent": the silent X server's
        const char* wayland;
        Listener listener;
        const char* said; // "silent": DISPLAY naming the silent X server
    };
    const Case cases[] = {
        {"DISPLAY naming no server", "", ":77", "", Listener::None, "DISPLAY「:77」"},
        {"xcb asked for, no server", "xcb", ":77", "", Listener::None, "DISPLAY「:77」"},
        {"a Wayland socket that does not exist", "wayland", "", "telvor-no-compositor", Listener::None, "WAYLAND_DISPLAY"},
        {"an X server that accepts and never answers", "", "silent", "", Listener::SilentX, "silent"},
        {"xcb asked for, an X server that never answers", "xcb", "silent", "", Listener::SilentX, "silent"},
        {"a live Wayland socket, no DISPLAY", "", "", "telvor-silent-compositor", Listener::SilentWayland,
         "WAYLAND_DISPLAY「telvor-silent-compositor」"},
        {"wayland asked for, a compositor that never answers", "wayland", "", "telvor-silent-compositor",
         Listener::SilentWayland, "WAYLAND_DISPLAY「telvor-silent-compositor」"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Server s;
        SilentListener listener;
        QString display = QLatin1String(c.display);
        QString said = jp(c.said);
        if (c.listener == Listener::SilentX) {
            ASSERT_TRUE(listener.listenAsXDisplay());
            display = listener.display;
            said = QStringLiteral("DISPLAY「%1」").arg(display);
        } else if (c.listener == Listener::SilentWayland) {
            ASSERT_TRUE(listener.listenAt(s.runtime.path() + QLatin1Char('/') + QLatin1String(c.wayland)));
        }
        QProcessEnvironment e = s.env();
        if (*c.platform)
            e.insert(QStringLiteral("QT_QPA_PLATFORM"), QLatin1String(c.platform));
        else
            e.remove(QStringLiteral("QT_QPA_PLATFORM"));
        e.insert(QStringLiteral("DISPLAY"), display);
        e.insert(QStringLiteral("WAYLAND_DISPLAY"), QLatin1String(c.wayland));
        e.insert(QStringLiteral("XAUTHORITY"), s.home.path() + QStringLiteral("/no-xauthority"));
        s.process.setProcessEnvironment(e);
        s.process.start(QStringLiteral(TELVOR16_PATH), {});
        ASSERT_EQ(ended(s, kLong), 2);
        EXPECT_EQ(s.process.exitStatus(), QProcess::NormalExit);
        const QString err = QString::fromUtf8(s.process.readAllStandardError());
        const QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The program's one line, and no line of the windowing system's.
        ASSERT_EQ(lines.size(), 1) << err.toStdString();
        EXPECT_TRUE(lines[0].startsWith(QLatin1String("TELVOR16: "))) << err.toStdString();
        EXPECT_TRUE(lines[0].contains(jp("画面を表示できる環境（ディスプレイ）がないため起動できません。")))
            << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(said)) << lines[0].toStdString();
        // Nothing of the program folder was made.
        EXPECT_FALSE(QFileInfo::exists(s.home.path() + QStringLiteral("/TelvorData")));
    }
}

// A server started with its standard error piped to a partner that stopped reading it (the
// pipe's reader closed), at a start with something to tell (dbTMST deleted: the set rebuilt,
// which it writes on standard error): the line goes nowhere and the server serves all the same
// (before, the write ended it by SIGPIPE at every such start, before its socket was made).
TEST(DdeProcess, AServerWhoseStandardErrorNoOneReadsServesAllTheSame)
{
    Server first;
    ASSERT_TRUE(first.start(QString()));
    ASSERT_EQ(runClient(first, {QStringLiteral("--execute"), QStringLiteral("APPLI_END")}).code, 0);
    ASSERT_EQ(ended(first, kLong), 0);
    const QString tmst = first.home.path() + QStringLiteral("/TelvorData/AncDB00/dbTMST.sqlite");
    ASSERT_TRUE(QFile::remove(tmst));

    Server s;
    s.process.setChildProcessModifier([] {
        int ends[2];
        if (::pipe(ends) != 0)
            return;
        ::close(ends[0]); // no one reads it
        ::dup2(ends[1], STDERR_FILENO);
        ::close(ends[1]);
    });
    // The first server's program folder, in a runtime folder of its own.
    QProcessEnvironment e = s.env();
    e.insert(QStringLiteral("TELVOR_HOME"), first.home.path());
    e.insert(QStringLiteral("HOME"), first.home.path());
    ASSERT_TRUE(s.writeScript(QString()));
    s.process.setProcessEnvironment(e);
    s.process.start(QStringLiteral(TELVOR16_PATH), {QStringLiteral("/DDE")});
    ASSERT_TRUE(s.process.waitForStarted(kLong));
    QElapsedTimer t;
    t.start();
    while (!s.accepting() && t.elapsed() < kLong)
        if (s.process.waitForFinished(20)) // a server that died is seen at once
            break;
    ASSERT_TRUE(s.accepting()) << "ended by signal: " << (s.process.exitStatus() == QProcess::CrashExit) << " code "
                               << s.process.exitCode();
    EXPECT_TRUE(QFileInfo(tmst).isFile()); // the set was rebuilt
    const ClientRun r = runClient(s, {QStringLiteral("--execute"), QStringLiteral("APPLI_END")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(ended(s, kLong), 0);
    EXPECT_EQ(s.process.exitStatus(), QProcess::NormalExit);
}

// ---- bad clients -------------------------------------------------------------------------------

// A frame as the protocol document lays it out (little-endian counts, then item and data).
QByteArray rawFrame(uint16_t type, const QByteArray& item, const QByteArray& data, uint32_t tid)
{
    QByteArray b;
    auto put = [&b](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    put(uint32_t(12 + item.size() + data.size()), 4);
    put(type, 2);
    put(uint32_t(item.size()), 2);
    put(tid, 4);
    put(uint32_t(data.size()), 4);
    return b + item + data;
}

struct RawFrame {
    uint16_t type = 0;
    uint32_t tid = 0;
    QByteArray item, data;
};

// A client of this test's own on a blocking socket.
struct RawClient {
    int fd = -1;
    QByteArray in;
    bool closed = false;

    explicit RawClient(const QString& path)
    {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strcpy(addr.sun_path, QFile::encodeName(path).constData());
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~RawClient()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // False when the server no longer takes bytes.
    bool send(const QByteArray& b)
    {
        qsizetype done = 0;
        while (done < b.size()) {
            const ssize_t n = ::send(fd, b.constData() + done, size_t(b.size() - done), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            done += n;
        }
        return true;
    }
    // Writes what the socket takes now, without waiting; the bytes taken.
    qsizetype sendSome(const QByteArray& b)
    {
        qsizetype done = 0;
        while (done < b.size()) {
            const ssize_t n = ::send(fd, b.constData() + done, size_t(b.size() - done), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n <= 0)
                break;
            done += n;
        }
        return done;
    }
    // Reads what arrives within ms; false when the server closed the connection.
    bool receive(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, int(std::max<qint64>(1, ms - t.elapsed()))) <= 0)
                continue;
            char buf[65536];
            const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                closed = true;
                return false;
            }
            if (n > 0)
                in.append(buf, n);
        }
        return true;
    }
    // The next whole frame received so far.
    std::optional<RawFrame> take()
    {
        if (in.size() < 16)
            return std::nullopt;
        auto u = [this](int at, int bytes) {
            uint32_t v = 0;
            for (int i = bytes - 1; i >= 0; --i)
                v = (v << 8) | uint8_t(in[at + i]);
            return v;
        };
        const uint32_t n = u(0, 4);
        if (in.size() < qsizetype(n) + 4)
            return std::nullopt;
        RawFrame f;
        f.type = uint16_t(u(4, 2));
        const uint32_t itemLen = u(6, 2);
        f.tid = u(8, 4);
        f.item = in.mid(16, itemLen);
        f.data = in.mid(16 + itemLen, u(12, 4));
        in.remove(0, n + 4);
        return f;
    }
    // The next frame within ms.
    std::optional<RawFrame> next(int ms = kLong)
    {
        QElapsedTimer t;
        t.start();
        for (;;) {
            if (auto f = take())
                return f;
            if (t.elapsed() >= ms || !receive(50))
                return take();
        }
    }
    // Waits until the server closes the connection (reading what comes); the ms it took, or
    // -1 when it stayed open.
    qint64 closedWithin(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            if (!receive(20))
                return t.elapsed();
        return -1;
    }
    bool connectTopic(uint32_t tid = 1)
    {
        send(rawFrame(1, "TelvorServer", "TelvorTopic", tid));
        const auto a = next();
        return a && a->type == 7 && a->tid == tid && a->data == QByteArray("\x00\x80", 2);
    }
};

// Starts telvor-dde with the arguments and returns once its conversation has been accepted
// (its CONNECT answered, told on standard error), or false when it ended before.
bool startConnected(const Server& s, QProcess& p, const QStringList& args)
{
    p.setProcessEnvironment(s.env());
    p.setReadChannel(QProcess::StandardError);
    p.start(QStringLiteral(TELVOR_DDE_PATH), QStringList{QStringLiteral("--socket"), s.socketPath()} + args);
    QByteArray err;
    while (!err.contains("ACK 1 TelvorServer FACK")) {
        if (!p.waitForReadyRead(kLong))
            return false; // it ended first
        err += p.readAllStandardError();
    }
    return true;
}

TEST(DdeProcess, ASilentClientKeepsItsConversationUntilAnotherWaitsThenGivesWayAfterTheGrace)
{
    // Silent before CONNECT and after it, with a grace of 1 s.
    for (const bool connectFirst : {false, true}) {
        SCOPED_TRACE(connectFirst ? "after CONNECT" : "before CONNECT");
        Server s;
        s.idleSeconds = QStringLiteral("1");
        ASSERT_TRUE(s.start(QString()));
        RawClient idle(s.socketPath());
        ASSERT_GE(idle.fd, 0);
        if (connectFirst) {
            ASSERT_TRUE(idle.connectTopic());
        }
        // Alone it stays: twice the grace without a frame closes nothing.
        EXPECT_EQ(idle.closedWithin(2000), -1);
        // A second client waits for it; the silence so far already passes the grace.
        QElapsedTimer t;
        t.start();
        const ClientRun next = runClient(s, {QStringLiteral("--execute"), QStringLiteral("FOREGROUND")});
        EXPECT_EQ(next.code, 0) << next.err.toStdString();
        EXPECT_GE(idle.closedWithin(kLong), 0) << "the idle client was never closed";
        EXPECT_TRUE(idle.in.isEmpty()); // closed without a frame
    }
    // A client that talks keeps the service while the waiting one waits; once it falls
    // silent the waiting one gets the service after the grace, not before.
    Server s;
    s.idleSeconds = QStringLiteral("1");
    ASSERT_TRUE(s.start(QString()));
    RawClient first(s.socketPath());
    ASSERT_TRUE(first.connectTopic());
    RawClient second(s.socketPath());
    ASSERT_TRUE(second.send(rawFrame(1, "TelvorServer", "TelvorTopic", 5)));
    QElapsedTimer t;
    for (uint32_t tid = 10; tid < 14; ++tid) {
        t.start(); // the server hears this frame after this moment
        ASSERT_TRUE(first.send(rawFrame(4, {}, "FOREGROUND", tid)));
        const auto a = first.next();
        ASSERT_TRUE(a);
        EXPECT_EQ(a->tid, tid);
        ASSERT_TRUE(second.receive(400)) << "the waiting client was closed";
        EXPECT_TRUE(second.in.isEmpty()) << tid;
    }
    const auto b = second.next();
    ASSERT_TRUE(b);
    EXPECT_GE(t.elapsed(), 1000); // the whole grace after the first's last frame
    EXPECT_EQ(b->tid, 5u);
    EXPECT_EQ(b->data, QByteArray("\x00\x80", 2));
    EXPECT_GE(first.closedWithin(kLong), 0);
}

TEST(DdeProcess, TheSilenceDoesNotCountWhileADialogRuns)
{
    // The settings dialog stays open 2.5 s with a grace of 1 s while a second client waits:
    // the first gets its ACK and reply, then the second is served.
    Server s;
    s.idleSeconds = QStringLiteral("1");
    ASSERT_TRUE(s.start(QStringLiteral("settings=ok\nwait=2500\n")));
    QProcess first;
    ASSERT_TRUE(startConnected(s, first,
                               {QStringLiteral("--utf8"), QStringLiteral("--advise"), QStringLiteral("GAISAN_KOHI"),
                                QStringLiteral("--execute"), QStringLiteral("GAISAN_KOHI"), QStringLiteral("--execute"),
                                QStringLiteral("JUNBI_GAISAN_KOHI"), QStringLiteral("--wait"), QStringLiteral("GAISAN_KOHI")}));
    RawClient second(s.socketPath());
    ASSERT_TRUE(second.send(rawFrame(1, "TelvorServer", "TelvorTopic", 5)));
    ASSERT_TRUE(first.waitForFinished(kLong));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    EXPECT_TRUE(first.readAllStandardOutput().startsWith("DIALOGRETURN,"));
    const auto b = second.next();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->tid, 5u);
}

TEST(DdeProcess, AClientThatDoesNotReadIsHeldBackAndLosesNoAck)
{
    Server s;
    ASSERT_TRUE(s.start(QString()));
    // Ten transactions whose ACKs repeat an item of 60 000 bytes (600 kB of replies, more than
    // the socket holds), sent by a thread that blocks when the server stops taking them, and
    // read only afterwards.
    RawClient c(s.socketPath());
    ASSERT_TRUE(c.connectTopic());
    const QByteArray item(60000, 'Q');
    bool sentAll = true;
    std::thread sender([&] {
        for (uint32_t tid = 10; tid < 20; ++tid)
            sentAll = c.send(rawFrame(5, item, "x", tid)) && sentAll;
        sentAll = c.send(rawFrame(4, {}, "FOREGROUND", 20)) && sentAll;
    });
    // Read late, every ACK is there, in order and whole.
    for (uint32_t tid = 10; tid <= 20; ++tid) {
        const auto a = c.next();
        ASSERT_TRUE(a) << tid;
        EXPECT_EQ(a->type, 7);
        EXPECT_EQ(a->tid, tid);
        EXPECT_EQ(a->item, tid == 20 ? QByteArray() : item);
        EXPECT_EQ(a->data, tid == 20 ? QByteArray("\x00\x80", 2) : QByteArray("\x00\x00", 2));
    }
    sender.join();
    EXPECT_TRUE(sentAll);
}

TEST(DdeProcess, AClientThatNeitherReadsNorSendsGivesWayToAWaitingOne)
{
    Server s;
    s.idleSeconds = QStringLiteral("1");
    ASSERT_TRUE(s.start(QString()));
    RawClient c(s.socketPath());
    ASSERT_TRUE(c.connectTopic());
    // REQUESTs whose ACKs repeat an item of 65 000 bytes, written as long as the socket takes
    // them, and never read: the server stops reading, the client's socket fills.
    const QByteArray item(65000, 'Q');
    qsizetype taken = 0;
    for (uint32_t tid = 10; tid < 200; ++tid) {
        const QByteArray frame = rawFrame(6, item, {}, tid);
        const qsizetype n = c.sendSome(frame);
        taken += n;
        if (n < frame.size())
            break;
    }
    EXPECT_LT(taken, 190 * (16 + item.size())) << "the server took every byte";
    // The waiting client is served once the first has been silent for the grace.
    const ClientRun next = runClient(s, {QStringLiteral("--execute"), QStringLiteral("FOREGROUND")});
    EXPECT_EQ(next.code, 0) << next.err.toStdString();
    EXPECT_GE(c.closedWithin(kLong), 0);
}

// The server's resident memory (kB) from /proc.
long residentKb(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// A client writing 64 KiB POKEs as fast as it can for 40 s, its replies unread for the first
// half and read for the second: the server's memory stays below 64 MB throughout.
TEST(DdeProcess, MemoryStaysBoundedWhateverAClientWrites)
{
    Server s;
    ASSERT_TRUE(s.start(QString()));
    RawClient c(s.socketPath());
    ASSERT_TRUE(c.connectTopic());
    ::fcntl(c.fd, F_SETFL, ::fcntl(c.fd, F_GETFL) | O_NONBLOCK);
    const QByteArray frame = rawFrame(5, "GAISAN_KOHI", QByteArray(65532 - 12 - 11, 'x'), 9);
    ASSERT_EQ(frame.size(), 65536);
    QElapsedTimer t;
    t.start();
    qsizetype at = 0;
    qint64 sent = 0;
    qint64 lastLook = -1000;
    long peak = 0;
    char sink[65536];
    while (t.elapsed() < 40000) {
        const bool reading = t.elapsed() >= 20000;
        pollfd p{c.fd, short(POLLOUT | (reading ? POLLIN : 0)), 0};
        ::poll(&p, 1, 100);
        if (p.revents & (POLLHUP | POLLERR))
            break;
        if (p.revents & POLLIN)
            while (::recv(c.fd, sink, sizeof sink, MSG_DONTWAIT) > 0) {
            }
        if (p.revents & POLLOUT) {
            const ssize_t n = ::send(c.fd, frame.constData() + at, size_t(frame.size() - at), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                at = (at + n) % frame.size();
                sent += n;
            }
        }
        if (t.elapsed() - lastLook >= 500) {
            lastLook = t.elapsed();
            peak = std::max(peak, residentKb(s.process.processId()));
        }
    }
    ASSERT_GT(peak, 0);
    EXPECT_LT(peak, 64 * 1024) << "peak resident memory in kB";
    EXPECT_GT(sent, 10 * 65536) << "the server served next to nothing";
    EXPECT_EQ(s.process.state(), QProcess::Running);
    std::printf("server peak resident memory %ld kB, %lld bytes sent\n", peak, static_cast<long long>(sent));
}

TEST(DdeProcess, ItemsUpToTheLongestAreAnsweredOnceLongerOnesCloseTheConversation)
{
    struct Case {
        int itemBytes;
        uint16_t type;
        bool answered;
    } cases[] = {
        {65518, 5, true},  // POKE: the ACK repeats the item and has 2 bytes of data
        {65518, 6, true},  // REQUEST: the ACK has no data
        {65519, 5, false}, // an ACK of 65537 bytes could not be sent
        {65520, 6, false},
    };
    Server s;
    ASSERT_TRUE(s.start(QString()));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.itemBytes);
        SCOPED_TRACE(k.type);
        RawClient c(s.socketPath());
        ASSERT_TRUE(c.connectTopic());
        const QByteArray item(k.itemBytes, 'I');
        const QByteArray data = k.type == 5 ? QByteArray(65532 - 12 - k.itemBytes, 'd') : QByteArray();
        // The server looks at the item count in the head of a frame: a long one closes the
        // conversation before the rest of the frame has been taken, so the sending may fail.
        const bool sent = c.send(rawFrame(k.type, item, data, 77));
        if (k.answered) {
            ASSERT_TRUE(sent);
            const auto a = c.next();
            ASSERT_TRUE(a);
            EXPECT_EQ(a->type, 7);
            EXPECT_EQ(a->tid, 77u);
            EXPECT_EQ(a->item, item);
            EXPECT_EQ(a->data, k.type == 5 ? QByteArray("\x00\x00", 2) : QByteArray());
            // Exactly one: the next answer is that of the next transaction.
            c.send(rawFrame(4, {}, "FOREGROUND", 78));
            const auto b = c.next();
            ASSERT_TRUE(b);
            EXPECT_EQ(b->tid, 78u);
        } else {
            EXPECT_GE(c.closedWithin(kLong), 0);
            EXPECT_TRUE(c.in.isEmpty());
        }
    }
}

} // namespace
