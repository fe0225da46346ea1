#include "links/ddeserver.h"

#include "platform/cp932.h"
#include "platform/unixsocket.h"

#include <QFile>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace dde {

QString AnotherServerText()
{
    return QStringLiteral("コンピュータの再起動を行って下さい。") + QChar(13) + QStringLiteral("[Error:サーバーエラー]")
        + QChar(13) + QChar(13) + QStringLiteral("再起動を行っても改善されない場合はご連絡ください。");
}

DdeServer::DdeServer(QObject* parent) : QObject(parent), allowedUid_(::geteuid())
{
    steady_.start();
    idleTimer_.setSingleShot(true);
    QObject::connect(&idleTimer_, &QTimer::timeout, this, [this] { onIdleTimer(); });
}

DdeServer::~DdeServer() { Stop(); }

void DdeServer::setClock(std::function<qint64()> now)
{
    clock_ = std::move(now);
    touch();
}

qint64 DdeServer::now() const { return clock_ ? clock_() : steady_.elapsed(); }

int16_t DdeServer::Start(const QString& folder, QString* reason)
{
    auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return kFailed;
    };
    Stop();
    path_ = folder + QLatin1Char('/') + kSocketName;
    sockaddr_un addr{};
    if (!unixsocket::Address(path_, addr))
        return fail(QStringLiteral("ソケットのパス「%1」が長すぎます。").arg(path_));
    const QByteArray native = QFile::encodeName(path_);

    // The probe: a server that answers a connection is running.
    struct stat st {};
    if (::lstat(native.constData(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode))
            return fail(QStringLiteral("「%1」はソケットではありません。").arg(path_));
        const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (probe < 0)
            return fail(QString::fromLocal8Bit(std::strerror(errno)));
        const bool answered = ::connect(probe, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
        const int err = errno;
        ::close(probe);
        if (answered)
            return kAnotherServer;
        if (err != ECONNREFUSED && err != ENOENT)
            return fail(QString::fromLocal8Bit(std::strerror(err)));
        // Nobody answers: a socket left by a server that ended without removing it.
        ::unlink(native.constData());
    }

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    const mode_t old = ::umask(077);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    const int bindErr = errno;
    ::umask(old);
    if (!bound || ::listen(fd, 4) != 0) {
        const int err = bound ? errno : bindErr;
        ::close(fd);
        return fail(QString::fromLocal8Bit(std::strerror(err)));
    }
    if (::lstat(native.constData(), &st) == 0)
        inode_ = st.st_ino;
    listenFd_ = fd;
    listenNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read, this);
    QObject::connect(listenNotifier_.get(), &QSocketNotifier::activated, this, [this] { onAccept(); });
    return kRunning;
}

void DdeServer::Stop()
{
    for (const int fd : waiting_)
        ::close(fd);
    waiting_.clear();
    flushBeforeClosing();
    closeConversation();
    if (listenNotifier_) {
        listenNotifier_->setEnabled(false);
        listenNotifier_.release()->deleteLater();
    }
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        // Only our own socket file goes (a newer server may have taken the name).
        const QByteArray native = QFile::encodeName(path_);
        struct stat st {};
        if (::lstat(native.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_ino == inode_)
            ::unlink(native.constData());
    }
}

// True when the peer of a conversation has gone and left nothing unread (a probe of a
// starting server, or a client that ended).
static bool peerGone(int fd)
{
    pollfd p{fd, POLLIN | POLLRDHUP, 0};
    if (::poll(&p, 1, 0) <= 0 || (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) == 0)
        return false;
    char c = 0;
    const ssize_t n = ::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

void DdeServer::onAccept()
{
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            break;
        ucred cred{};
        socklen_t len = sizeof cred;
        const bool known = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && len == sizeof cred;
        if (!known || cred.uid != allowedUid_) {
            // Another user's process: closed without a word.
            ::close(fd);
            continue;
        }
        if (connFd_ >= 0 && peerGone(connFd_))
            closeConversation();
        if (connFd_ < 0) {
            begin(fd);
            continue;
        }
        pruneWaiting();
        if (static_cast<int>(waiting_.size()) >= kMaxWaiting) {
            ::close(fd);
            continue;
        }
        // It waits; the conversation gives way when it has been silent for the grace.
        waiting_.push_back(fd);
    }
    if (!waiting_.empty() && !idleTimer_.isActive())
        armIdle(0);
}

// The state of one conversation back to that of a new one, under a new generation (so that work
// posted for the last one finds it gone).
void DdeServer::resetConversation()
{
    ++generation_;
    connected_ = false;
    peerClosed_ = false;
    advised_.clear();
    reader_ = FrameReader();
    out_.clear();
    serving_ = 0;
    wasHeld_ = false;
}

// Starts the conversation of an accepted connection.
void DdeServer::begin(int fd)
{
    connFd_ = fd;
    resetConversation();
    connNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read, this);
    QObject::connect(connNotifier_.get(), &QSocketNotifier::activated, this, [this] { onReadable(); });
    writeNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write, this);
    writeNotifier_->setEnabled(false);
    QObject::connect(writeNotifier_.get(), &QSocketNotifier::activated, this, [this] { flush(); });
    touch();
    if (!waiting_.empty())
        armIdle(graceMs_);
}

// The oldest waiting client that is still there gets the service.
void DdeServer::promote()
{
    pruneWaiting();
    if (connFd_ >= 0 || listenFd_ < 0 || waiting_.empty())
        return;
    const int fd = waiting_.front();
    waiting_.erase(waiting_.begin());
    begin(fd);
}

// Waiting clients that have left are forgotten.
void DdeServer::pruneWaiting()
{
    std::erase_if(waiting_, [](int fd) {
        if (!peerGone(fd))
            return false;
        ::close(fd);
        return true;
    });
}

void DdeServer::onReadable()
{
    if (connFd_ < 0)
        return;
    char buf[16384];
    // One frame at a time, and none while a frame or replies wait.
    while (out_.isEmpty() && !reader_.HasFrame()) {
        const qsizetype want = std::min<qsizetype>(reader_.Wanted(), qsizetype(sizeof buf));
        const ssize_t n = ::recv(connFd_, buf, static_cast<size_t>(want), MSG_DONTWAIT);
        if (n > 0) {
            if (!reader_.Append(QByteArray(buf, static_cast<qsizetype>(n)))) {
                closeConversation();
                return;
            }
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            peerClosed_ = true; // the client left; a frame it sent before is still served
        break;
    }
    if (connNotifier_ && (peerClosed_ || !out_.isEmpty() || reader_.HasFrame()))
        connNotifier_->setEnabled(false);
    // The frames are served from the event queue, not from the notifier: a modal dialog in
    // the service of one frame runs the event loop, which serves the frames after it.
    if (reader_.HasFrame() || peerClosed_)
        scheduleDrain();
}

// Reading goes on once the frame held has been taken and every reply has left.
void DdeServer::resumeReading()
{
    if (connFd_ >= 0 && connNotifier_ && !peerClosed_ && out_.isEmpty() && !reader_.HasFrame())
        connNotifier_->setEnabled(true);
}

void DdeServer::scheduleDrain()
{
    QMetaObject::invokeMethod(this, [this] { drain(); }, Qt::QueuedConnection);
}

void DdeServer::drain()
{
    const uint64_t gen = generation_;
    while (connFd_ >= 0 && gen == generation_) {
        auto f = reader_.Next();
        if (!f)
            break;
        touch();
        // The frame is taken off before it is served: the next one is read meanwhile, also
        // while this one runs a dialog.
        resumeReading();
        dispatch(*f);
    }
    if (connFd_ >= 0 && gen == generation_ && (reader_.Bad() || (peerClosed_ && !reader_.HasFrame())))
        closeConversation();
}

void DdeServer::dispatch(const DdeFrame& frame)
{
    const uint64_t gen = generation_;
    // The silence does not count while the transaction is served (its dialog may run long)
    // and starts again when it has been answered.
    struct Serving {
        DdeServer& s;
        uint64_t gen;
        explicit Serving(DdeServer& server) : s(server), gen(server.generation_) { ++s.serving_; }
        ~Serving()
        {
            if (s.generation_ == gen) {
                --s.serving_;
                s.touch();
            }
        }
    } serving(*this);
    const QString item = cp932::toUnicode(frame.Item);
    auto ack = [&](std::optional<uint16_t> status) {
        if (gen == generation_)
            send(AckFrame(frame, status));
    };
    if (!callback_) {
        closeConversation();
        return;
    }
    if (!connected_) {
        if (frame.Type != DdeFrameType::Connect) {
            closeConversation();
            return;
        }
        const bool ok = callback_->Connect(item, ReceivedText(frame.Data));
        ack(ok ? kFack : kNotProcessed);
        if (ok)
            connected_ = true;
        else
            closeConversation();
        return;
    }
    switch (frame.Type) {
    case DdeFrameType::Connect:
        ack(kNotProcessed);
        return;
    case DdeFrameType::AdvStart:
        if (callback_->AdvStart(item)) {
            advised_.insert(item);
            ack(kFack);
        } else {
            ack(kNotProcessed);
        }
        return;
    case DdeFrameType::AdvStop:
        ack(advised_.remove(item) ? kFack : kNotProcessed);
        return;
    case DdeFrameType::Execute:
        ack(callback_->Execute(frame.Data));
        return;
    case DdeFrameType::Poke:
        ack(callback_->Poke(item, frame.Data));
        return;
    case DdeFrameType::Request:
        ack(std::nullopt);
        return;
    default:
        // ACK and advise data travel from the server only.
        closeConversation();
        return;
    }
}

// Queues the frame and writes what the socket takes; a client that leaves more than
// kMaxQueuedBytes untaken is dropped.
void DdeServer::send(const DdeFrame& frame)
{
    if (connFd_ < 0)
        return;
    const QByteArray bytes = EncodeFrame(frame);
    if (bytes.isEmpty()) {
        closeConversation();
        return;
    }
    out_.append(bytes);
    flush();
    if (connFd_ >= 0 && out_.size() > kMaxQueuedBytes)
        closeConversation();
}

// Writes the queue as far as the socket takes it without waiting; the rest goes when the
// socket is writable again.
void DdeServer::flush()
{
    if (connFd_ < 0)
        return;
    qsizetype done = 0;
    while (done < out_.size()) {
        const ssize_t n = ::send(connFd_, out_.constData() + done, static_cast<size_t>(out_.size() - done),
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        closeConversation();
        return;
    }
    out_.remove(0, done);
    if (done > 0)
        touch(); // the client takes its replies
    if (writeNotifier_)
        writeNotifier_->setEnabled(!out_.isEmpty());
    resumeReading();
}

// At the end of the service: what is still queued gets a short while to leave.
void DdeServer::flushBeforeClosing()
{
    QElapsedTimer t;
    t.start();
    while (connFd_ >= 0 && !out_.isEmpty()) {
        const qint64 left = kFinalFlushMs - t.elapsed();
        if (left <= 0)
            return;
        pollfd p{connFd_, POLLOUT, 0};
        if (::poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR)
            return;
        flush();
    }
}

void DdeServer::touch() { lastActivity_ = now(); }

void DdeServer::armIdle(int ms) { idleTimer_.start(std::clamp(ms, 0, 1000)); }

// Looked at at least once a second while a client waits: the conversation gives way when it
// has been silent for the grace; alone it stays.
void DdeServer::onIdleTimer()
{
    pruneWaiting();
    if (connFd_ < 0) {
        promote();
        return;
    }
    if (waiting_.empty())
        return;
    if (serving_ > 0 || (idleHeld && idleHeld())) {
        wasHeld_ = true;
        touch();
        armIdle(graceMs_);
        return;
    }
    if (wasHeld_) {
        // Free again: the client has the whole grace from now.
        wasHeld_ = false;
        touch();
    }
    const qint64 silent = now() - lastActivity_;
    if (silent >= graceMs_) {
        closeConversation();
        return;
    }
    armIdle(static_cast<int>(graceMs_ - silent));
}

void DdeServer::PostAdvise(const QString& item)
{
    if (!Connected() || !callback_ || !advised_.contains(item))
        return;
    const std::optional<QByteArray> data = callback_->AdvReq(item);
    if (data)
        send(AdvDataFrame(item, *data));
}

void DdeServer::closeConversation()
{
    if (connFd_ < 0)
        return;
    // The notifiers may be the sender of the signal being served: they go later.
    connNotifier_->setEnabled(false);
    connNotifier_.release()->deleteLater();
    if (writeNotifier_) {
        writeNotifier_->setEnabled(false);
        writeNotifier_.release()->deleteLater();
    }
    idleTimer_.stop();
    ::close(connFd_);
    connFd_ = -1;
    resetConversation();
    if (conversationEnded)
        conversationEnded();
    // The next waiting client is served from the event queue (this may run inside the
    // service of a frame of the conversation that ended).
    if (!waiting_.empty())
        armIdle(0);
}

} // namespace dde
