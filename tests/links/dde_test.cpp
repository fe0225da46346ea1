// The DDE link: the frames, the callback's answers without sockets, and the transport on a
// real socket served through the event loop.
#include "links/ddecallback.h"
#include "platform/ddeprotocol.h"
#include "links/ddeserver.h"

#include "fakes/fakeanccalc.h"
#include "fakes/fakecost.h"
#include "model/design.h"
#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using dde::DdeFrame;
using dde::DdeFrameType;

QString jp(const char* s) { return QString::fromUtf8(s); }

// ---- the frames -------------------------------------------------------------------------------

TEST(DdeFrames, ReplyBytesAreCp932AndOneNul)
{
    struct Case {
        const char* text;
        qsizetype size;
    } cases[] = {
        {"0123456789", 11},   // 10 ASCII characters
        {"鋼材名", 7},        // 3 Japanese characters, two bytes each
        {"", 1},              // an empty text is the NUL alone
    };
    for (const Case& c : cases) {
        const QByteArray b = dde::ReplyBytes(jp(c.text));
        EXPECT_EQ(b.size(), c.size) << c.text;
        EXPECT_EQ(b.back(), '\0') << c.text;
        EXPECT_EQ(cp932::toUnicode(b.left(b.size() - 1)), jp(c.text));
    }
    // A text that itself ends in NUL keeps it before the terminator.
    const QByteArray withNul = dde::ReplyBytes(QStringLiteral("[EOF],") + QChar(0));
    EXPECT_EQ(withNul, QByteArray("[EOF],\0\0", 8));
}

TEST(DdeFrames, EncodeAndReadBackAlsoByteByByte)
{
    DdeFrame f;
    f.Type = DdeFrameType::Poke;
    f.Transaction = 0x01020304;
    f.Item = cp932::fromUnicode(dde::kItemGaisanKohi);
    f.Data = dde::ReplyBytes(jp("DataVersion 1.00,鋼,"));
    const QByteArray bytes = dde::EncodeFrame(f);
    ASSERT_EQ(bytes.size(), 16 + f.Item.size() + f.Data.size());
    // The header as the protocol lays it out.
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), uint8_t(bytes.size() - 4));
    EXPECT_EQ(bytes[4], char(5));
    EXPECT_EQ(static_cast<uint8_t>(bytes[6]), uint8_t(f.Item.size()));
    EXPECT_EQ(bytes.mid(8, 4), QByteArray("\x04\x03\x02\x01", 4));

    dde::FrameReader r;
    for (char c : bytes + bytes) {
        ASSERT_TRUE(r.Append(QByteArray(1, c)));
    }
    for (int i = 0; i < 2; ++i) {
        const auto g = r.Next();
        ASSERT_TRUE(g.has_value());
        EXPECT_EQ(g->Type, DdeFrameType::Poke);
        EXPECT_EQ(g->Transaction, f.Transaction);
        EXPECT_EQ(g->Item, f.Item);
        EXPECT_EQ(g->Data, f.Data);
    }
    EXPECT_FALSE(r.Next().has_value());
    EXPECT_EQ(r.Pending(), 0);
}

QByteArray header(uint32_t n, uint16_t type, uint16_t itemLen, uint32_t dataLen)
{
    QByteArray b;
    auto u32 = [&b](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    u32(n);
    b.append(char(type & 0xFF));
    b.append(char(type >> 8));
    b.append(char(itemLen & 0xFF));
    b.append(char(itemLen >> 8));
    u32(7);
    u32(dataLen);
    return b;
}

TEST(DdeFrames, BadFramesMakeTheStreamBad)
{
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"longer than 64 KiB", header(65533, 4, 0, 65521)},
        {"shorter than its header", header(11, 4, 0, 0)},
        {"unknown type", header(12, 9, 0, 0)},
        {"type 0", header(12, 0, 0, 0)},
        {"counts disagree", header(14, 4, 1, 0) + QByteArray("ab")},
        // Items whose ACK would not fit in a frame, judged from the header alone.
        {"an item of 65519 bytes", header(12 + 65519, 5, 65519, 0)},
        {"an item of 65520 bytes", header(12 + 65520, 6, 65520, 0)},
    };
    for (const Case& c : cases) {
        dde::FrameReader r;
        r.Append(c.bytes);
        EXPECT_FALSE(r.Next().has_value()) << c.what;
        EXPECT_TRUE(r.Bad()) << c.what;
        EXPECT_FALSE(r.Append(header(12, 4, 0, 0))) << c.what; // nothing is read after it
    }
    // The largest frame is accepted; one byte more is not encoded.
    DdeFrame big;
    big.Type = DdeFrameType::Poke;
    big.Data = QByteArray(dde::kMaxFrameBytes - 16, 'x');
    const QByteArray bytes = dde::EncodeFrame(big);
    ASSERT_EQ(bytes.size(), dde::kMaxFrameBytes);
    dde::FrameReader r;
    r.Append(bytes);
    EXPECT_TRUE(r.Next().has_value());
    big.Data.append('x');
    EXPECT_TRUE(dde::EncodeFrame(big).isEmpty());

    // The longest item is read, and its ACK fits.
    DdeFrame longest;
    longest.Type = DdeFrameType::Poke;
    longest.Item = QByteArray(dde::kMaxItemBytes, 'I');
    longest.Data = QByteArray(2, 'x');
    dde::FrameReader lr;
    lr.Append(dde::EncodeFrame(longest));
    const auto read = lr.Next();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(dde::EncodeFrame(dde::AckFrame(*read, dde::kFack)).size(), dde::kMaxFrameBytes);
}

// ---- the callback -----------------------------------------------------------------------------

struct FakeWindow : dde::DdeWindowHooks {
    bool active = false;
    QString sending;
    QStringList calls;
    bool ActiveDialog() const override { return active; }
    void SetCommandMenu(int16_t mode) override { calls << QStringLiteral("menu %1").arg(mode); }
    void SetCommandEnable(bool flag) override { calls << QStringLiteral("enable %1").arg(flag); }
    void CmdSelect_Option_Gaisan() override { calls << QStringLiteral("option"); }
    void CmdSelect_Execute_Gaisan(const QString& r) override { calls << QStringLiteral("execute ") + r; }
    void RunPrintRequest(const QString& item, const QString& r) override { calls << QStringLiteral("print ") + item + QLatin1Char(' ') + r; }
    void SetTendon(const QString& t) override { calls << QStringLiteral("tendon ") + t; }
    QString SendingText() const override { return sending; }
    void Foreground() override { calls << QStringLiteral("foreground"); }
    void AppliEnd() override { calls << QStringLiteral("end"); }
};

struct CallbackRig {
    Design d;
    std::shared_ptr<Ostrel16::FakeAncCalc> anc = std::make_shared<Ostrel16::FakeAncCalc>();
    std::shared_ptr<Ostrel16::FakeGaisanEngine> cost = std::make_shared<Ostrel16::FakeGaisanEngine>();
    FakeWindow window;
    dde::DdeCallback cb{d, window};
    CallbackRig()
    {
        d.AncEngine = anc;
        d.CostEngine = cost;
    }
};

TEST(DdeCallback, ExecuteMatchesTheWordsInOrderByPrefix)
{
    struct Case {
        QByteArray command;
        int word; // index in CommandWords, -1 none
    } cases[] = {
        {"tendon_kikaku", 0},                  // lower case
        {"TENDON_KIKAKU and more", 0},         // prefix
        {"TENDON", -1},                        // the first six letters only
        {"", -1},                              // empty
        {QByteArray("GAISAN_KOHI\0", 12), 2},  // a closing NUL
        {"JUNBI_GAISAN_KOHI", 3},
        {"calc_gaisan_kohi", 4},
        {"FINISH_GAISAN_KOHI", 5},
        {"FOREGROUND", 6},
        {"APPLI_END", 7},
        {"SET_TENDON", 8},
        {"DDE_KOZO_PRINT", 1},
        {"DDE_KOZO_WORD", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dde::MatchCommand(dde::ReceivedText(c.command)), c.word) << c.command.constData();
        CallbackRig rig;
        EXPECT_EQ(rig.cb.Execute(c.command), c.word >= 0 ? dde::kFack : dde::kNotProcessed) << c.command.constData();
    }
}

TEST(DdeCallback, ExecuteActsAndTheActiveDialogGuardsTheMenus)
{
    struct Case {
        const char* command;
        bool active;
        QStringList calls;
    } cases[] = {
        {"TENDON_KIKAKU", false, {QStringLiteral("menu 1")}},
        {"TENDON_KIKAKU", true, {}},
        {"GAISAN_KOHI", false, {QStringLiteral("menu 3")}},
        {"GAISAN_KOHI", true, {}},
        {"JUNBI_GAISAN_KOHI", true, {QStringLiteral("option")}},
        {"CALC_GAISAN_KOHI", false, {QStringLiteral("enable 0")}},
        {"FINISH_GAISAN_KOHI", false, {QStringLiteral("enable 1")}},
        {"FOREGROUND", false, {QStringLiteral("foreground")}},
        {"APPLI_END", false, {QStringLiteral("end")}},
        {"SET_TENDON", false, {}},
        {"DDE_KOZO_PRINT", false, {}},
    };
    for (const Case& c : cases) {
        CallbackRig rig;
        rig.window.active = c.active;
        EXPECT_EQ(rig.cb.Execute(QByteArray(c.command) + '\0'), dde::kFack) << c.command;
        EXPECT_EQ(rig.window.calls, c.calls) << c.command;
    }
}

TEST(DdeCallback, PokeActsOnTheFiveRequestItemsOnly)
{
    const QByteArray data = cp932::fromUnicode(jp("DataVersion 1.00,鋼,"));
    const QString text = jp("DataVersion 1.00,鋼,");
    struct Case {
        QString item;
        uint16_t answer;
        QStringList calls;
    } cases[] = {
        {dde::kItemGaisanKohi, dde::kFack, {QStringLiteral("execute ") + text}},
        {dde::kItemKozoPrint, dde::kFack, {QStringLiteral("print DDE_KOZO_PRINT ") + text}},
        {dde::kItemKozoWord, dde::kFack, {QStringLiteral("print DDE_KOZO_WORD ") + text}},
        {dde::kItemGaisanPrint, dde::kFack, {QStringLiteral("print DDE_GAISAN_PRINT ") + text}},
        {dde::kItemSetTendon, dde::kFack, {QStringLiteral("tendon ") + text}},
        {dde::kItemPriceResult, dde::kNotProcessed, {}},
        {dde::kItemTendonKikaku, dde::kNotProcessed, {}},
        {QStringLiteral("gaisan_kohi"), dde::kNotProcessed, {}}, // item names compare exactly
    };
    for (const Case& c : cases) {
        CallbackRig rig;
        EXPECT_EQ(rig.cb.Poke(c.item, data), c.answer) << c.item.toStdString();
        EXPECT_EQ(rig.window.calls, c.calls) << c.item.toStdString();
        EXPECT_TRUE(rig.cost->ddeReply.isEmpty());
    }
}

TEST(DdeCallback, AdvReqHandsOutAndClearsThePendingTexts)
{
    CallbackRig rig;
    // TENDON_KIKAKU: the engine's text once, then nothing.
    rig.anc->ddeReply = jp("A,B,C,12.5,90,-9E+32,300");
    EXPECT_EQ(rig.cb.AdvReq(dde::kItemTendonKikaku), dde::ReplyBytes(jp("A,B,C,12.5,90,-9E+32,300")));
    EXPECT_TRUE(rig.anc->ddeReply.isEmpty());
    EXPECT_FALSE(rig.cb.AdvReq(dde::kItemTendonKikaku).has_value());

    // GAISAN_KOHI and PRICE_RESULT share one text: the first asked takes it.
    rig.cost->ddeReply = QStringLiteral("-1");
    EXPECT_EQ(rig.cb.AdvReq(dde::kItemPriceResult), QByteArray("-1\0", 3));
    EXPECT_FALSE(rig.cb.AdvReq(dde::kItemGaisanKohi).has_value());
    EXPECT_FALSE(rig.cb.AdvReq(dde::kItemPriceResult).has_value());

    // SET_TENDON: the window's text, also when empty, and it stays.
    EXPECT_EQ(rig.cb.AdvReq(dde::kItemSetTendon), QByteArray("\0", 1));
    rig.window.sending = jp("PC鋼より線,A,B,C,");
    EXPECT_EQ(rig.cb.AdvReq(dde::kItemSetTendon), dde::ReplyBytes(rig.window.sending));
    EXPECT_EQ(rig.cb.AdvReq(dde::kItemSetTendon), dde::ReplyBytes(rig.window.sending));

    // Other items and plain requests give nothing and change nothing.
    rig.anc->ddeReply = QStringLiteral("X");
    EXPECT_FALSE(rig.cb.AdvReq(dde::kItemKozoPrint).has_value());
    EXPECT_FALSE(rig.cb.Request(dde::kItemTendonKikaku).has_value());
    EXPECT_EQ(rig.anc->ddeReply, QStringLiteral("X"));
}

TEST(DdeCallback, ConnectOnlyToTheServiceAndItsTopic)
{
    CallbackRig rig;
    EXPECT_TRUE(rig.cb.Connect(QStringLiteral("TelvorServer"), QStringLiteral("TelvorTopic")));
    EXPECT_FALSE(rig.cb.Connect(QStringLiteral("TelvorServer"), QStringLiteral("System")));
    EXPECT_FALSE(rig.cb.Connect(QStringLiteral("Other"), QStringLiteral("TelvorTopic")));
    EXPECT_FALSE(rig.cb.Connect(QStringLiteral("TelvorServer"), QStringLiteral("TelvorTopic") + QChar(0)));
}

// ---- the transport ----------------------------------------------------------------------------

// A client on the same thread: the server runs when the client waits.
struct Client {
    int fd = -1;
    dde::FrameReader reader;
    bool closed = false;

    explicit Client(const QString& path)
    {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(path);
        std::memcpy(addr.sun_path, native.constData(), static_cast<size_t>(native.size()));
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~Client()
    {
        if (fd >= 0)
            ::close(fd);
    }
    void sendRaw(const QByteArray& b) { ASSERT_EQ(::send(fd, b.constData(), size_t(b.size()), MSG_NOSIGNAL), b.size()); }
    void send(DdeFrameType type, const QString& item, const QByteArray& data = {}, uint32_t tid = 1)
    {
        DdeFrame f;
        f.Type = type;
        f.Item = cp932::fromUnicode(item);
        f.Data = data;
        f.Transaction = tid;
        sendRaw(dde::EncodeFrame(f));
    }
    // The next frame, serving the server meanwhile; nullopt after 2 s or when closed.
    std::optional<DdeFrame> next(int ms = 2000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            if (auto f = reader.Next())
                return f;
            QCoreApplication::processEvents();
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 5) > 0) {
                char buf[4096];
                const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
                if (n == 0 || (n < 0 && errno == ECONNRESET)) {
                    closed = true;
                    return std::nullopt;
                }
                if (n > 0)
                    reader.Append(QByteArray(buf, n));
            }
        }
        return std::nullopt;
    }
    uint16_t status(const DdeFrame& f) { return uint16_t(uint8_t(f.Data[0]) | (uint8_t(f.Data[1]) << 8)); }
    bool connectTopic(const QString& topic = dde::kTopicName)
    {
        send(DdeFrameType::Connect, dde::kServiceName, cp932::fromUnicode(topic));
        const auto a = next();
        return a && a->Type == DdeFrameType::Ack && status(*a) == dde::kFack;
    }
};

struct ServerRig : CallbackRig {
    QTemporaryDir dir;
    dde::DdeServer server;
    ServerRig() { server.setCallback(&cb); }
    int16_t start() { return server.Start(dir.path()); }
};

TEST(DdeServer, ServesAConversationAndPostsAdviseData)
{
    ServerRig rig;
    ASSERT_EQ(rig.start(), dde::DdeServer::kRunning);
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(rig.server.SocketPath()).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u);

    Client c(rig.server.SocketPath());
    ASSERT_GE(c.fd, 0);
    ASSERT_TRUE(c.connectTopic());
    c.send(DdeFrameType::AdvStart, dde::kItemPriceResult, {}, 2);
    auto a = c.next();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Transaction, 2u);
    EXPECT_EQ(c.status(*a), dde::kFack);

    c.send(DdeFrameType::Execute, {}, QByteArray("tendon_kikaku\0", 14), 3);
    a = c.next();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Transaction, 3u);
    EXPECT_EQ(c.status(*a), dde::kFack);
    EXPECT_EQ(rig.window.calls, QStringList{QStringLiteral("menu 1")});

    c.send(DdeFrameType::Execute, {}, QByteArray("TENDON"), 4);
    a = c.next();
    ASSERT_TRUE(a);
    EXPECT_EQ(c.status(*a), dde::kNotProcessed);

    // A plain request: an ACK without data.
    c.send(DdeFrameType::Request, dde::kItemPriceResult, {}, 5);
    a = c.next();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Transaction, 5u);
    EXPECT_TRUE(a->Data.isEmpty());

    // A post of an advised item sends the text once; an empty text sends nothing; an item
    // without an advise loop keeps its text.
    rig.cost->ddeReply = jp("1200,鋼材,");
    rig.server.PostAdvise(dde::kItemPriceResult);
    a = c.next();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Type, DdeFrameType::AdvData);
    EXPECT_EQ(cp932::toUnicode(a->Item), dde::kItemPriceResult);
    EXPECT_EQ(a->Data, dde::ReplyBytes(jp("1200,鋼材,")));
    rig.server.PostAdvise(dde::kItemPriceResult);
    rig.anc->ddeReply = QStringLiteral("SERVERCLOSE");
    rig.server.PostAdvise(dde::kItemTendonKikaku);
    EXPECT_FALSE(c.next(200).has_value());
    EXPECT_EQ(rig.anc->ddeReply, QStringLiteral("SERVERCLOSE"));

    // Stop removes the socket file.
    rig.server.Stop();
    EXPECT_FALSE(QFile::exists(rig.server.SocketPath()));
}

TEST(DdeServer, ClosesConversationsThatBreakTheRules)
{
    struct Case {
        const char* what;
        std::function<void(Client&)> act;
    } cases[] = {
        {"a frame before CONNECT", [](Client& c) { c.send(DdeFrameType::Execute, {}, "APPLI_END"); }},
        {"another topic",
         [](Client& c) {
             c.send(DdeFrameType::Connect, dde::kServiceName, "System");
             const auto a = c.next();
             ASSERT_TRUE(a);
             EXPECT_EQ(c.status(*a), dde::kNotProcessed);
         }},
        {"a frame above 64 KiB",
         [](Client& c) {
             ASSERT_TRUE(c.connectTopic());
             c.sendRaw(header(65533, 5, 0, 65521));
         }},
        {"a short frame",
         [](Client& c) {
             ASSERT_TRUE(c.connectTopic());
             c.sendRaw(header(8, 5, 0, 0));
         }},
        {"a server type",
         [](Client& c) {
             ASSERT_TRUE(c.connectTopic());
             c.send(DdeFrameType::AdvData, dde::kItemPriceResult, "x");
         }},
    };
    for (const Case& k : cases) {
        ServerRig rig;
        ASSERT_EQ(rig.start(), dde::DdeServer::kRunning);
        Client c(rig.server.SocketPath());
        ASSERT_GE(c.fd, 0);
        k.act(c);
        EXPECT_FALSE(c.next().has_value()) << k.what;
        EXPECT_TRUE(c.closed) << k.what;
        EXPECT_TRUE(rig.window.calls.isEmpty()) << k.what;
        // The server keeps listening: a new conversation is served.
        Client again(rig.server.SocketPath());
        EXPECT_TRUE(again.connectTopic()) << k.what;
    }
}

// The server's clock in these tests: it moves only when the test moves it.
struct TestClock {
    qint64 ms = 0;
    std::function<qint64()> fn() { return [this] { return ms; }; }
};

// One conversation at a time: a second client waits; it gets the service as soon as the first
// has been silent for the grace, not before, and the first is closed without a frame.
TEST(DdeServer, ASecondClientWaitsUntilTheFirstHasBeenSilentForTheGrace)
{
    ServerRig rig;
    TestClock clock;
    rig.server.setClock(clock.fn());
    rig.server.setGrace(3000);
    ASSERT_EQ(rig.start(), dde::DdeServer::kRunning);
    Client first(rig.server.SocketPath());
    ASSERT_TRUE(first.connectTopic());
    Client second(rig.server.SocketPath());
    ASSERT_GE(second.fd, 0);
    second.send(DdeFrameType::Connect, dde::kServiceName, cp932::fromUnicode(dde::kTopicName), 5);
    EXPECT_FALSE(second.next(300).has_value());
    EXPECT_FALSE(second.closed);
    EXPECT_EQ(rig.server.Waiting(), 1);
    // The first still talks; its last frame starts the grace again.
    clock.ms = 2000;
    first.send(DdeFrameType::Execute, {}, "FOREGROUND", 9);
    const auto a = first.next();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Transaction, 9u);
    // 2.9 s of silence: the second still waits (the server looks at least once a second).
    clock.ms = 4900;
    EXPECT_FALSE(second.next(1300).has_value());
    EXPECT_FALSE(second.closed);
    // 3 s: the second is served, the first closed.
    clock.ms = 5000;
    const auto b = second.next(3000);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Transaction, 5u);
    EXPECT_EQ(second.status(*b), dde::kFack);
    EXPECT_FALSE(first.next(500).has_value());
    EXPECT_TRUE(first.closed);
    EXPECT_EQ(rig.server.Waiting(), 0);
}

// Alone, a conversation stays as long as its client wants: ten quiet minutes close nothing.
// The silence still counts: a client that comes after them is served at once.
TEST(DdeServer, ALoneQuietClientKeepsItsConversation)
{
    ServerRig rig;
    TestClock clock;
    rig.server.setClock(clock.fn());
    ASSERT_EQ(rig.start(), dde::DdeServer::kRunning);
    Client first(rig.server.SocketPath());
    ASSERT_TRUE(first.connectTopic());
    first.send(DdeFrameType::AdvStart, dde::kItemPriceResult, {}, 2);
    ASSERT_TRUE(first.next());
    for (int minute = 1; minute <= 10; ++minute) {
        clock.ms = minute * 60000;
        EXPECT_FALSE(first.next(150).has_value()) << minute;
        ASSERT_FALSE(first.closed) << minute;
    }
    EXPECT_TRUE(rig.server.Connected());
    // Its advise link is still there.
    rig.cost->ddeReply = QStringLiteral("1200,");
    rig.server.PostAdvise(dde::kItemPriceResult);
    const auto data = first.next();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Type, DdeFrameType::AdvData);

    // After ten silent minutes a waiting client does not wait the grace again: the server's clock
    // stands still from here, so a server that made it wait would never serve it.
    clock.ms += 600000;
    Client second(rig.server.SocketPath());
    ASSERT_TRUE(second.connectTopic());
    EXPECT_FALSE(first.next(300).has_value());
    EXPECT_TRUE(first.closed);
}

// A conversation whose transaction is being served (its dialog open) is not silent, however
// long it takes: the waiting client gets the service only after the grace that follows.
TEST(DdeServer, ATransactionBeingServedHoldsTheGrace)
{
    ServerRig rig;
    TestClock clock;
    rig.server.setClock(clock.fn());
    rig.server.setGrace(1000);
    bool held = true;
    rig.server.idleHeld = [&held] { return held; };
    ASSERT_EQ(rig.start(), dde::DdeServer::kRunning);
    Client first(rig.server.SocketPath());
    ASSERT_TRUE(first.connectTopic());
    Client second(rig.server.SocketPath());
    second.send(DdeFrameType::Connect, dde::kServiceName, cp932::fromUnicode(dde::kTopicName), 5);
    clock.ms = 600000;
    EXPECT_FALSE(second.next(1300).has_value());
    EXPECT_TRUE(rig.server.Connected());
    held = false;
    EXPECT_FALSE(second.next(1300).has_value()); // the whole grace from the end of the hold
    clock.ms += 1000;
    const auto b = second.next(3000);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Transaction, 5u);
}

// The server reads one frame at a time and nothing while replies wait: a client that sends
// 64 KiB POKEs without reading finds the socket full, while the server holds at most one
// frame and a bounded queue; read late, every ACK is there in order.
TEST(DdeServer, AClientThatDoesNotReadIsHeldBackNotBuffered)
{
    ServerRig rig;
    ASSERT_EQ(rig.start(), dde::DdeServer::kRunning);
    Client c(rig.server.SocketPath());
    ASSERT_TRUE(c.connectTopic());
    ::fcntl(c.fd, F_SETFL, ::fcntl(c.fd, F_GETFL) | O_NONBLOCK);
    const QByteArray item(60000, 'P');
    uint32_t sent = 0;
    qsizetype partial = 0; // bytes of the frame being written
    bool full = false;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 3000 && !full) {
        DdeFrame f;
        f.Type = DdeFrameType::Poke;
        f.Item = item;
        f.Data = QByteArray(65532 - 12 - item.size(), 'd');
        f.Transaction = 100 + sent;
        const QByteArray b = dde::EncodeFrame(f);
        while (partial < b.size()) {
            const ssize_t n = ::send(c.fd, b.constData() + partial, size_t(b.size() - partial), MSG_NOSIGNAL);
            if (n < 0) {
                ASSERT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK) << std::strerror(errno);
                // Let the server take what it will, then try again.
                for (int i = 0; i < 20; ++i)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                EXPECT_LE(rig.server.Buffered(), dde::kMaxFrameBytes);
                EXPECT_LE(rig.server.Queued(), 2 * dde::kMaxFrameBytes);
                if (::send(c.fd, b.constData() + partial, 1, MSG_NOSIGNAL | MSG_DONTWAIT) < 0) {
                    full = true;
                    break;
                }
                ++partial;
                continue;
            }
            partial += n;
        }
        if (partial == b.size()) {
            partial = 0;
            ++sent;
        }
    }
    ASSERT_TRUE(full) << "the server took every byte: " << sent << " frames";
    EXPECT_TRUE(rig.server.Connected());
    // Read late: the ACKs of every whole frame sent arrive, in order.
    ::fcntl(c.fd, F_SETFL, ::fcntl(c.fd, F_GETFL) & ~O_NONBLOCK);
    for (uint32_t k = 0; k < sent; ++k) {
        const auto a = c.next(5000);
        ASSERT_TRUE(a) << k;
        EXPECT_EQ(a->Transaction, 100 + k);
        EXPECT_EQ(a->Item, item);
    }
}

TEST(DdeServer, ASecondServerIsRefusedAndAStaleSocketRemoved)
{
    ServerRig first;
    ASSERT_EQ(first.start(), dde::DdeServer::kRunning);
    CallbackRig other;
    dde::DdeServer second;
    second.setCallback(&other.cb);
    EXPECT_EQ(second.Start(first.dir.path()), dde::DdeServer::kAnotherServer);
    EXPECT_FALSE(second.Registered());
    // The first keeps serving, its socket in place.
    Client c(first.server.SocketPath());
    EXPECT_TRUE(c.connectTopic());

    // A socket file nobody answers (a server that ended without removing it).
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/TelvorServer");
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strcpy(addr.sun_path, QFile::encodeName(path).constData());
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
    }
    ASSERT_TRUE(QFile::exists(path));
    dde::DdeServer third;
    third.setCallback(&other.cb);
    EXPECT_EQ(third.Start(dir.path()), dde::DdeServer::kRunning);
    Client d(path);
    EXPECT_TRUE(d.connectTopic());

    // A file that is no socket is not removed.
    QTemporaryDir plain;
    QFile f(plain.path() + QStringLiteral("/TelvorServer"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    dde::DdeServer fourth;
    QString reason;
    EXPECT_EQ(fourth.Start(plain.path(), &reason), dde::DdeServer::kFailed);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_TRUE(f.exists());
}

TEST(DdeServer, PeersOfAnotherUserAreRefused)
{
    // The server serves only its allowed user: a peer of this process's user is then another.
    {
        ServerRig rig;
        rig.server.setAllowedUid(::geteuid() + 1);
        ASSERT_EQ(rig.start(), dde::DdeServer::kRunning);
        Client c(rig.server.SocketPath());
        ASSERT_GE(c.fd, 0);
        c.send(DdeFrameType::Connect, dde::kServiceName, cp932::fromUnicode(dde::kTopicName));
        EXPECT_FALSE(c.next().has_value());
        EXPECT_TRUE(c.closed);
    }
    if (::geteuid() != 0)
        GTEST_SKIP() << "a process of another user needs root to start";
    // A real process of another user, given access to the socket file (and a way through the
    // test program's own folder, which holds the rig's).
    const QByteArray testRoot = qgetenv("TELVOR_TEST_ROOT");
    if (!testRoot.isEmpty()) {
        ASSERT_EQ(::chmod(testRoot.constData(), 0711), 0);
    }
    const auto closeRoot = qScopeGuard([&testRoot] {
        if (!testRoot.isEmpty())
            ::chmod(testRoot.constData(), 0700);
    });
    ServerRig rig;
    ASSERT_EQ(::chmod(QFile::encodeName(rig.dir.path()).constData(), 0755), 0);
    ASSERT_EQ(rig.start(), dde::DdeServer::kRunning);
    ASSERT_EQ(::chmod(QFile::encodeName(rig.server.SocketPath()).constData(), 0777), 0);
    const QByteArray path = QFile::encodeName(rig.server.SocketPath());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(10);
        Client c(QFile::decodeName(path));
        if (c.fd < 0)
            ::_exit(11);
        DdeFrame f;
        f.Type = DdeFrameType::Connect;
        f.Item = cp932::fromUnicode(dde::kServiceName);
        f.Data = cp932::fromUnicode(dde::kTopicName);
        const QByteArray b = dde::EncodeFrame(f);
        (void)::send(c.fd, b.constData(), size_t(b.size()), MSG_NOSIGNAL);
        char buf[64];
        pollfd p{c.fd, POLLIN, 0};
        if (::poll(&p, 1, 3000) <= 0)
            ::_exit(12);
        const ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
        ::_exit(n == 0 || (n < 0 && errno == ECONNRESET) ? 0 : 13); // closed without a frame
    }
    int status = 0;
    QElapsedTimer t;
    t.start();
    while (::waitpid(child, &status, WNOHANG) == 0 && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(rig.window.calls.isEmpty());
}

} // namespace
