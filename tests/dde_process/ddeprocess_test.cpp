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

#include <cstring>
#include <optional>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QString jp(const char* s) { return QString::fromUtf8(s); }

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
        if (!process.waitForStarted(5000))
            return false;
        if (sharing)
            return true;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 20000) {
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

ClientRun runClient(const Server& s, const QStringList& args, int ms = 20000)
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
    ASSERT_EQ(refused.code, 0) << refused.err.toStdString();
    EXPECT_EQ(refused.out, QByteArray("-1\n"));
    EXPECT_TRUE(refused.err.contains(QStringLiteral("nodata")));
    const ClientRun unknown = runClient(s, {QStringLiteral("--poke"), QStringLiteral("PRICE_RESULT"), QStringLiteral("x")});
    EXPECT_EQ(unknown.code, 3);

    // APPLI_END: acknowledged, then the server ends and removes its socket.
    const ClientRun end = runClient(s, {QStringLiteral("--execute"), QStringLiteral("APPLI_END")});
    EXPECT_EQ(end.code, 0) << end.err.toStdString();
    EXPECT_EQ(ended(s, 5000), 0);
    EXPECT_FALSE(QFileInfo::exists(s.socketPath()));
}

TEST(DdeProcess, PythonClientFromTheProtocolDocument)
{
    Server s;
    ASSERT_TRUE(s.start(QStringLiteral("settings=ok\nwait=500\n")));
    QProcess py;
    py.setProcessEnvironment(s.env());
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral(TELVOR_SOURCE_DIR "/tests/tools/dde_client.py"), s.socketPath(), costRequest(QStringLiteral("%s"))});
    ASSERT_TRUE(py.waitForFinished(30000));
    EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString() << py.readAllStandardOutput().toStdString();
    EXPECT_EQ(ended(s, 5000), 0);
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
        EXPECT_EQ(ended(s, 5000), 0);
        EXPECT_FALSE(QFileInfo::exists(s.socketPath()));
    }
}

TEST(DdeProcess, PrintRequestsEndTheServerWithinASecondAfterTheirOutput)
{
    for (const char* item : {"DDE_GAISAN_PRINT", "DDE_KOZO_PRINT"}) {
        Server s;
        ASSERT_TRUE(s.start(QString()));
        QProcess client;
        client.setProcessEnvironment(s.env());
        client.start(QStringLiteral(TELVOR_DDE_PATH),
                     {QStringLiteral("--socket"), s.socketPath(), QStringLiteral("--poke"), QString::fromLatin1(item),
                      costRequest()});
        ASSERT_TRUE(client.waitForFinished(20000));
        EXPECT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
        // The output (a printer, or the message that none printed) is made before the ACK.
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(ended(s, 3000), 0) << item;
        EXPECT_LT(t.elapsed(), 1300) << item;
        EXPECT_FALSE(QFileInfo::exists(s.socketPath()));
    }
    // The Word document of the cost sheet, in the user's documents folder.
    {
        Server s;
        ASSERT_TRUE(s.start(QString()));
        const ClientRun r = runClient(s, {QStringLiteral("--poke"), QStringLiteral("DDE_KOZO_WORD"), costRequest()});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(ended(s, 5000), 0);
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
        ASSERT_TRUE(py.waitForFinished(30000));
        const QString text = QString::fromUtf8(py.readAllStandardOutput());
        EXPECT_TRUE(text.contains(jp("概算工事費内訳書"))) << text.toStdString();
        EXPECT_TRUE(text.contains(jp("削孔"))) << text.toStdString();
    }
    // A request the server cannot read says so before it ends.
    Server s;
    ASSERT_TRUE(s.start(QString()));
    const ClientRun r = runClient(s, {QStringLiteral("--poke"), QStringLiteral("DDE_KOZO_WORD"), QStringLiteral("DataVersion 1.0,")});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(ended(s, 3000), 0);
    EXPECT_TRUE(QString::fromUtf8(s.process.readAllStandardError()).contains(jp("印刷要求のデータが正しくないため")));
}

TEST(DdeProcess, ASecondServerIsRefusedWhileTheFirstServes)
{
    Server first;
    ASSERT_TRUE(first.start(QString()));
    Server second;
    ASSERT_TRUE(second.start(QString(), &first));
    EXPECT_EQ(ended(second, 20000), 3);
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
        EXPECT_EQ(ended(stale, 5000), 0);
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
    EXPECT_EQ(ended(s, 20000), 1);
    EXPECT_TRUE(QString::fromUtf8(s.process.readAllStandardError()).contains(jp("DDEサービスを開始できませんでした。")));
    EXPECT_TRUE(QFileInfo::exists(s.socketPath()));

    // A folder with access for others is refused as well.
    QFile::remove(s.socketPath());
    ::chmod(QFile::encodeName(s.runtime.path() + QStringLiteral("/telvor")).constData(), 0755);
    Server t; // a fresh process object on the same folders
    t.process.setProcessEnvironment(s.env());
    t.process.start(QStringLiteral(TELVOR16_PATH), {QStringLiteral("/DDE")});
    EXPECT_EQ(ended(t, 20000), 1);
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
    std::optional<RawFrame> next(int ms = 5000)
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

TEST(DdeProcess, ASilentClientIsClosedAfterTheIdleLimitAndTheNextIsServed)
{
    // Silent before CONNECT and after it: closed after the limit of 1 s, not before.
    for (const bool connectFirst : {false, true}) {
        SCOPED_TRACE(connectFirst ? "after CONNECT" : "before CONNECT");
        Server s;
        s.idleSeconds = QStringLiteral("1");
        ASSERT_TRUE(s.start(QString()));
        RawClient idle(s.socketPath());
        ASSERT_GE(idle.fd, 0);
        QElapsedTimer t;
        t.start();
        if (connectFirst)
            ASSERT_TRUE(idle.connectTopic());
        // Meanwhile a second client is turned away at once.
        RawClient refused(s.socketPath());
        ASSERT_GE(refused.fd, 0);
        EXPECT_GE(refused.closedWithin(500), 0);
        ASSERT_GE(idle.closedWithin(5000), 0) << "the idle client was never closed";
        // The whole limit since its connection or its last frame, and not much more.
        EXPECT_GE(t.elapsed(), 950);
        EXPECT_LT(t.elapsed(), 2500);
        EXPECT_TRUE(idle.in.isEmpty()); // closed without a frame
        const ClientRun next = runClient(s, {QStringLiteral("--execute"), QStringLiteral("FOREGROUND")});
        EXPECT_EQ(next.code, 0) << next.err.toStdString();
    }
}

TEST(DdeProcess, TheIdleClockStandsWhileADialogRunsAndTheDefaultIsLong)
{
    // The settings dialog stays open 2.5 s with a limit of 1 s: its ACK and reply still come.
    {
        Server s;
        s.idleSeconds = QStringLiteral("1");
        ASSERT_TRUE(s.start(QStringLiteral("settings=ok\nwait=2500\n")));
        const ClientRun r = runClient(s, {QStringLiteral("--utf8"), QStringLiteral("--advise"), QStringLiteral("GAISAN_KOHI"),
                                          QStringLiteral("--execute"), QStringLiteral("GAISAN_KOHI"),
                                          QStringLiteral("--execute"), QStringLiteral("JUNBI_GAISAN_KOHI"),
                                          QStringLiteral("--wait"), QStringLiteral("GAISAN_KOHI")});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith("DIALOGRETURN,")) << r.out.toStdString();
    }
    // Without the setting (and with one out of range) a pause of 2 s keeps the conversation.
    for (const char* setting : {"", "0"}) {
        Server s;
        s.idleSeconds = QString::fromLatin1(setting);
        ASSERT_TRUE(s.start(QString()));
        RawClient c(s.socketPath());
        ASSERT_TRUE(c.connectTopic());
        EXPECT_EQ(c.closedWithin(2000), -1) << setting;
        c.send(rawFrame(4, {}, "FOREGROUND", 7));
        const auto a = c.next();
        ASSERT_TRUE(a) << setting;
        EXPECT_EQ(a->tid, 7u);
    }
}

TEST(DdeProcess, AClientThatDoesNotReadNeitherBlocksTheServerNorLosesItsAcks)
{
    Server s;
    ASSERT_TRUE(s.start(QString()));
    // Ten transactions whose ACKs repeat an item of 60 000 bytes (600 kB of replies, more than
    // the socket holds), and not a byte read.
    RawClient c(s.socketPath());
    ASSERT_TRUE(c.connectTopic());
    const QByteArray item(60000, 'Q');
    for (uint32_t tid = 10; tid < 20; ++tid)
        ASSERT_TRUE(c.send(rawFrame(5, item, "x", tid)));
    ASSERT_TRUE(c.send(rawFrame(4, {}, "FOREGROUND", 20)));
    // The server goes on serving its socket: a second client is turned away at once.
    QThread::msleep(300);
    RawClient other(s.socketPath());
    ASSERT_GE(other.fd, 0);
    const qint64 refused = other.closedWithin(3000);
    EXPECT_GE(refused, 0);
    EXPECT_LT(refused, 1000);
    // Read late, every ACK is there, in order and whole.
    for (uint32_t tid = 10; tid <= 20; ++tid) {
        const auto a = c.next();
        ASSERT_TRUE(a) << tid;
        EXPECT_EQ(a->type, 7);
        EXPECT_EQ(a->tid, tid);
        EXPECT_EQ(a->item, tid == 20 ? QByteArray() : item);
        EXPECT_EQ(a->data, tid == 20 ? QByteArray("\x00\x80", 2) : QByteArray("\x00\x00", 2));
    }
}

TEST(DdeProcess, AClientWhoseUnreadRepliesPassTheBoundIsDropped)
{
    Server s;
    ASSERT_TRUE(s.start(QString()));
    RawClient c(s.socketPath());
    ASSERT_TRUE(c.connectTopic());
    // Forty ACKs of 65 kB each: 2.6 MB that are never read.
    const QByteArray item(65000, 'Q');
    QElapsedTimer t;
    t.start();
    for (uint32_t tid = 10; tid < 50; ++tid)
        if (!c.send(rawFrame(6, item, {}, tid)))
            break; // dropped while still sending
    // Dropped: the next client is served at once.
    const ClientRun next = runClient(s, {QStringLiteral("--execute"), QStringLiteral("FOREGROUND")}, 5000);
    EXPECT_EQ(next.code, 0) << next.err.toStdString();
    EXPECT_LT(t.elapsed(), 4000);
    // What reached the dropped client ends early: the connection is closed.
    int acks = 0;
    while (c.next(2000))
        ++acks;
    EXPECT_TRUE(c.closed);
    EXPECT_LT(acks, 40);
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
            EXPECT_GE(c.closedWithin(3000), 0);
            EXPECT_TRUE(c.in.isEmpty());
        }
    }
}

} // namespace
