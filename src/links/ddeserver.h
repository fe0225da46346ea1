#pragma once
// The transport of the DDE service (`basDDEmodule`): a Unix-domain stream socket named
// "TelvorServer" in the user's private folder (the caller gives the folder, checked to be the
// user's own with mode 0700). One conversation at a time, only with a peer of the same user
// (the kernel's SO_PEERCRED of each connection); every frame bounded (ddeprotocol.h). The
// frames arrive through the event loop, also while a modal dialog runs, and go to the
// DdeCallback; replies leave as advise data when a producer posts an item.
//
// A client keeps its conversation as long as it likes while no other client waits. A client
// of the same user that connects meanwhile waits (up to kMaxWaiting of them, further ones are
// closed at once); it gets the service when the conversation ends, or when the conversation
// has been silent for the grace while it waits (no frame from its client and no reply taken,
// while no transaction of it is being served and idleHeld() is false).
//
// Memory stays bounded whatever a client sends: the bytes of one frame at a time are read,
// and none while a frame waits to be served or replies wait for the client. Nothing is sent
// by a blocking call: the frames for the client wait in a queue of the conversation that is
// written as the socket takes it, and a conversation whose queue grows past kMaxQueuedBytes
// (advise data that nobody takes) is dropped.
#include "links/ddecallback.h"
#include "platform/ddeprotocol.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <sys/types.h>

class QSocketNotifier;

namespace dde {

// The message of a second server whose probe found one running (title "エラー", warning).
QString AnotherServerText();

class DdeServer : public QObject {
public:
    // Results of Start.
    static constexpr int16_t kRunning = 0;
    static constexpr int16_t kFailed = 1;
    static constexpr int16_t kAnotherServer = 3;
    // The grace unless set otherwise: a conversation silent for 3 s gives way to a waiting
    // client.
    static constexpr int kDefaultGraceMs = 3000;
    // The most clients of the same user that wait for the conversation to end.
    static constexpr int kMaxWaiting = 4;
    // The most bytes a conversation may have waiting for its client (sixteen whole frames).
    static constexpr qsizetype kMaxQueuedBytes = 16 * kMaxFrameBytes;
    // How long the end of the service waits for the client to take what is still queued.
    static constexpr int kFinalFlushMs = 500;

    explicit DdeServer(QObject* parent = nullptr);
    ~DdeServer() override;

    void setCallback(DdeCallback* callback) { callback_ = callback; }
    // The user whose peers count (default: the process's effective user).
    void setAllowedUid(uid_t uid) { allowedUid_ = uid; }
    // The grace: how long a conversation must have been silent before a waiting client takes
    // its place (ms, above 0).
    void setGrace(int ms) { graceMs_ = ms > 0 ? ms : kDefaultGraceMs; }
    int Grace() const { return graceMs_; }
    // True while the program works for the client in a way the client waits for without a
    // frame (a window or dialog of the service is open); the silence does not count. May be
    // empty.
    std::function<bool()> idleHeld;
    // The clock the silence is measured with (ms, never going back); empty: the steady clock.
    void setClock(std::function<qint64()> now);

    // Probes for a running server (a connection to the socket that is answered gives
    // kAnotherServer; a socket file that nobody answers is removed), then listens.
    // kFailed with the reason when the socket cannot be made.
    int16_t Start(const QString& folder, QString* reason = nullptr);
    // Ends the conversation and the service and removes the socket file.
    void Stop();
    // True while the service listens.
    bool Registered() const { return listenFd_ >= 0; }
    QString SocketPath() const { return path_; }
    bool HasConversation() const { return connFd_ >= 0; }
    bool Connected() const { return connFd_ >= 0 && connected_; }
    // The clients waiting for the conversation to end.
    int Waiting() const { return static_cast<int>(waiting_.size()); }
    // The bytes waiting for the client.
    qsizetype Queued() const { return out_.size(); }
    // The bytes read from the client that wait to be served (at most one frame).
    qsizetype Buffered() const { return reader_.Pending(); }

    // DdePostAdvise: when the client advises the item, its pending text (DdeCallback::AdvReq)
    // is sent as advise data; an empty text sends nothing.
    void PostAdvise(const QString& item);

    // Called when a conversation ends (the client left or broke the protocol).
    std::function<void()> conversationEnded;

private:
    void onAccept();
    void begin(int fd);
    void resetConversation();
    void promote();
    void onReadable();
    void resumeReading();
    void scheduleDrain();
    void drain();
    void dispatch(const DdeFrame& frame);
    void send(const DdeFrame& frame);
    void flush();
    void flushBeforeClosing();
    qint64 now() const;
    void touch();
    void armIdle(int ms);
    void onIdleTimer();
    void pruneWaiting();
    void closeConversation();

    DdeCallback* callback_ = nullptr;
    uid_t allowedUid_;
    QString path_;
    ino_t inode_ = 0;
    int listenFd_ = -1;
    int connFd_ = -1;
    uint64_t generation_ = 0;
    bool connected_ = false;
    bool peerClosed_ = false;
    QSet<QString> advised_;
    FrameReader reader_;
    QByteArray out_; // encoded frames the client has not taken yet
    int serving_ = 0; // transactions of the conversation being served
    bool wasHeld_ = false; // the silence was held at the last look
    int graceMs_ = kDefaultGraceMs;
    std::function<qint64()> clock_;
    QElapsedTimer steady_;
    qint64 lastActivity_ = 0;
    std::vector<int> waiting_; // accepted connections of the same user, oldest first
    QTimer idleTimer_;
    std::unique_ptr<QSocketNotifier> listenNotifier_;
    std::unique_ptr<QSocketNotifier> connNotifier_;
    std::unique_ptr<QSocketNotifier> writeNotifier_;
};

} // namespace dde
