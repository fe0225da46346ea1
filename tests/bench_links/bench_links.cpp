// The DDE link's figures: the service from its start to accepting (in the process, and the
// program TELVOR16 /DDE from its launch), an EXECUTE round trip, and a cost request to its
// PRICE_RESULT on the real engines.
#include "platform/ddeprotocol.h"
#include "links/ddeserver.h"
#include "masterdb/basdb.h"
#include "model/design.h"
#include "platform/appfolder.h"
#include "platform/cp932.h"
#include "shell/ddeform.h"
#include "shell/engineobjects.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <cstring>
#include <memory>
#include <optional>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// QCoreApplication keeps references to argc and argv for its whole life, so these are static. The
// object is made on the first call only and never deleted, so every benchmark can call this. The
// result is null when an application already existed.
QCoreApplication* application()
{
    static int argc = 1;
    static char name[] = "bench_links";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app;
}

// Returns a connected descriptor that the caller must close, or -1. A Unix stream connect
// completes once the listening socket has queued it, before the server accepts, so a client on the
// server's own thread does not block here.
int connectTo(const QString& path)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(addr.sun_path, native.constData(), static_cast<size_t>(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A client on the server's thread: waiting serves the server.
struct Client {
    // Not closed by Client: ~RealServer or the launch lambda does that.
    int fd = -1;
    dde::FrameReader reader;
    uint32_t tid = 0;
    // The item goes out as CP932, the data bytes as given. The transaction number is raised first,
    // so the first frame carries 1. MSG_NOSIGNAL turns a closed peer into an error instead of a
    // SIGPIPE that would end the process; the result is dropped, and a failed send shows up as
    // next() returning nothing.
    void send(dde::DdeFrameType type, const QString& item, const QByteArray& data = {})
    {
        dde::DdeFrame f;
        f.Type = type;
        f.Item = cp932::fromUnicode(item);
        f.Data = data;
        f.Transaction = ++tid;
        const QByteArray b = dde::EncodeFrame(f);
        (void)::send(fd, b.constData(), static_cast<size_t>(b.size()), MSG_NOSIGNAL);
    }
    // Waits up to 5 s for a frame of the given type. Frames of other types met on the way are
    // discarded, so callers must ask for the types in the order the server sends them. The
    // transaction number is not compared.
    std::optional<dde::DdeFrame> next(dde::DdeFrameType type)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000) {
            while (auto f = reader.Next())
                if (f->Type == type)
                    return f;
            // The server shares this thread and answers only while events are processed. For the
            // same reason the poll below has a timeout of 0: a blocking wait would stop the server
            // too.
            QCoreApplication::processEvents();
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 0) > 0) {
                char buf[65536];
                const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
                // 0 means that the server closed the connection; waiting out the 5 s would bring
                // nothing more.
                if (n <= 0)
                    return std::nullopt;
                reader.Append(QByteArray(buf, n));
            }
        }
        return std::nullopt;
    }
};

// Stands in for the dialogs so that no window waits for a hand; a tendon selection comes back as
// an empty text.
struct NoDialogs : shell::DdeDialogs {
    void TendonStandard(Design&, int16_t) override {}
    void CostSettings(Design&, int32_t, int32_t, int32_t, int32_t) override {}
    void TendonSelection(QString& text) override { text.clear(); }
};

// The server on the real engines in a program folder of its own.
struct RealServer {
    QTemporaryDir dir;
    QTemporaryDir runtime;
    Design d;
    NoDialogs dialogs;
    std::unique_ptr<shell::DdeForm> form;
    Client client;
    // Stays false when the constructor returns early, so each benchmark checks it before using the
    // client.
    bool ok = false;

    RealServer()
    {
        application();
        const QString folder = dir.path() + QStringLiteral("/");
        appfolder::setAppPath(folder);
        appfolder::setAssetsPath(QStringLiteral(TELVOR_ASSETS_DIR));
        appfolder::provisionFromAssets();
        basDB::EnsureDefaultDatabases();
        QString error;
        if (!shell::StartEngines(d, dir.path(), &error))
            return;
        shell::DdeFormHost host;
        // Work the form hands over for later is dropped and never runs.
        host.later = [](std::function<void()>) {};
        form = std::make_unique<shell::DdeForm>(d, dialogs, host, folder, runtime.path() + QStringLiteral("/telvor"));
        if (form->Form_Load(true) != 0)
            return;
        client.fd = connectTo(form->Server().SocketPath());
        client.send(dde::DdeFrameType::Connect, dde::kServiceName, cp932::fromUnicode(dde::kTopicName));
        ok = client.fd >= 0 && client.next(dde::DdeFrameType::Ack).has_value();
        // Asks for PRICE_RESULT to be sent as AdvData; BM_CostRequestToPriceResult waits for that
        // frame after its Poke.
        client.send(dde::DdeFrameType::AdvStart, dde::kItemPriceResult);
        ok = ok && client.next(dde::DdeFrameType::Ack).has_value();
    }
    // Also runs after an early return of the constructor, when form may be null and fd still -1.
    // The form was built on d, so it goes before the engines are released. The folder paths are
    // process-wide and are emptied for the next user.
    ~RealServer()
    {
        if (client.fd >= 0)
            ::close(client.fd);
        form.reset();
        shell::ReleaseEngines(d);
        appfolder::setAppPath({});
        appfolder::setAssetsPath({});
    }
};

// Builds 57 comma-separated fields, with a comma after the last one too: 23 listed here, 22 empty
// (24 to 45), ten of 0.7 (46 to 55) and two empty.
QString costRequest()
{
    QStringList f{QStringLiteral("DataVersion 1.00"), QStringLiteral("4S15.2"), QString::fromUtf8("PC鋼より線"),
                  QString::fromUtf8("φ15.2"), QStringLiteral("0"), {}, {}, {}, {}, QStringLiteral("14"),
                  QStringLiteral("7"), QStringLiteral("7"), QStringLiteral("2.5"), QStringLiteral("567.4"),
                  QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                  QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("Tanka.t160"), QStringLiteral("Bugakari.b160"),
                  QStringLiteral("0.5")};
    for (int i = 24; i <= 45; ++i)
        f << QString();
    for (int i = 46; i <= 55; ++i)
        f << QStringLiteral("0.7");
    f << QString() << QString();
    return f.join(QLatin1Char(',')) + QLatin1Char(',');
}

// The server is made and destroyed inside the loop, so its teardown is part of the figure along
// with start and connect.
void BM_ServiceStartToAccepting(benchmark::State& state)
{
    application();
    QTemporaryDir dir;
    for (auto _ : state) {
        dde::DdeServer server;
        if (server.Start(dir.path()) != dde::DdeServer::kRunning) {
            state.SkipWithError("the service did not start");
            return;
        }
        const int fd = connectTo(server.SocketPath());
        benchmark::DoNotOptimize(fd);
        if (fd >= 0)
            ::close(fd);
    }
}
BENCHMARK(BM_ServiceStartToAccepting)->Unit(benchmark::kMicrosecond);

void BM_ProgramStartToAccepting(benchmark::State& state)
{
    application();
    QTemporaryDir home, runtime;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("TELVOR_HOME"), home.path());
    e.insert(QStringLiteral("TELVOR_ASSETS"), QStringLiteral(TELVOR_BUILT_ASSETS_DIR));
    e.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString path = runtime.path() + QStringLiteral("/telvor/TelvorServer");
    // One start of the program to the moment its socket answers, then APPLI_END; the
    // milliseconds, or -1 when it did not answer within 30 s.
    auto launch = [&]() -> double {
        QProcess p;
        p.setProcessEnvironment(e);
        QElapsedTimer t;
        t.start();
        p.start(QStringLiteral(TELVOR16_PATH), {QStringLiteral("/DDE")});
        int fd = -1;
        while (fd < 0 && t.elapsed() < 30000 && p.state() != QProcess::NotRunning) {
            fd = connectTo(path);
            // The retry pause limits the resolution: the measured start can be about half a
            // millisecond late.
            if (fd < 0)
                QThread::usleep(500);
        }
        // Taken before APPLI_END is sent, so the program's shutdown is not counted.
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (fd < 0) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
        Client c;
        c.fd = fd;
        c.send(dde::DdeFrameType::Connect, dde::kServiceName, cp932::fromUnicode(dde::kTopicName));
        c.send(dde::DdeFrameType::Execute, {}, dde::ReplyBytes(QStringLiteral("APPLI_END")));
        // The next launch uses the same socket path; a program still listening there would answer
        // in place of the new one and stop the clock too early.
        p.waitForFinished(5000);
        ::close(fd);
        return ms;
    };
    // The first start also fills the new program folder from the shipped files.
    const double first = launch();
    if (first < 0) {
        state.SkipWithError("the program did not accept");
        return;
    }
    double worst = 0;
    for (auto _ : state) {
        const double ms = launch();
        if (ms < 0) {
            state.SkipWithError("the program did not accept");
            return;
        }
        // Manual time is given in seconds: a start of 250 ms is recorded as 0.25.
        state.SetIterationTime(ms / 1000.0);
        worst = std::max(worst, ms);
    }
    state.counters["first_start_ms"] = first;
    state.counters["worst_ms"] = worst;
}
// Five timed starts follow the untimed first one, so a run launches the program six times.
BENCHMARK(BM_ProgramStartToAccepting)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// Client and server take turns on one thread, so the figure holds the work of both sides.
void BM_ExecuteRoundTrip(benchmark::State& state)
{
    RealServer s;
    if (!s.ok) {
        state.SkipWithError("the server did not start");
        return;
    }
    const QByteArray command = dde::ReplyBytes(QStringLiteral("FINISH_GAISAN_KOHI"));
    for (auto _ : state) {
        s.client.send(dde::DdeFrameType::Execute, {}, command);
        if (!s.client.next(dde::DdeFrameType::Ack)) {
            state.SkipWithError("no ACK");
            return;
        }
    }
}
BENCHMARK(BM_ExecuteRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_CostRequestToPriceResult(benchmark::State& state)
{
    RealServer s;
    if (!s.ok) {
        state.SkipWithError("the server did not start");
        return;
    }
    const QByteArray request = dde::ReplyBytes(costRequest());
    QByteArray last;
    for (auto _ : state) {
        s.client.send(dde::DdeFrameType::Poke, dde::kItemGaisanKohi, request);
        // The price must be awaited before the Ack: next() discards other types, so asking for the
        // Ack first would throw away an AdvData frame that arrived ahead of it.
        const auto reply = s.client.next(dde::DdeFrameType::AdvData);
        if (!reply || !s.client.next(dde::DdeFrameType::Ack)) {
            state.SkipWithError("no PRICE_RESULT");
            return;
        }
        last = reply->Data;
    }
    state.counters["reply_bytes"] = double(last.size());
    // The reply's first field as a number, so a reply starting "1234,56" gives 1234; text that is
    // not a number gives 0.
    state.counters["anchor_cost"] = last.left(last.indexOf(',')).toDouble();
}
BENCHMARK(BM_CostRequestToPriceResult)->Unit(benchmark::kMillisecond);

} // namespace
