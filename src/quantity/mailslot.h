#pragma once
// The receipt of quantity data from the CAD program. While the quantity conditions window is
// open, the CAD program writes a quantity-condition file and sends its path as one datagram
// to the slot of this program; the window's timer calls MailslotReceiver::Tick every 100 ms,
// which opens the slot when needed, takes at most one message and hands the named file to the
// window's hook (which imports it with ConectXML::ReadSuuryouXml and refreshes).
//
// The slot is a Unix datagram socket named "VELDT5_TO_TELVOR_DATA" followed by the host's
// dotted IPv4 address (nothing when there is none), in the folder "telvor" of
// $XDG_RUNTIME_DIR, or without that variable in the folder "telvor-<uid>" of the temporary
// folder. The folder is the user's own with mode 0700 (a folder of another owner or with a
// wider mode is refused), the socket has mode 0600. Only datagrams whose kernel-given
// credentials (SCM_CREDENTIALS) name the same user count. docs/cad-quantity-link.md describes
// the transport for the sending side.
//
// One message is two texts, each a 32-bit little-endian byte count followed by UTF-16LE bytes
// (no terminator): text 1 (not used here) and the full path of the file; bytes after text 2 are
// ignored. DkByteStream reads and writes such values.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

#include <sys/types.h>

namespace quantity {

// ---- DkByteStream -------------------------------------------------------------------------

// A byte buffer with a write and a read position. Values are little-endian: Byte 1 byte,
// Integer 2 bytes, Long 4 bytes (signed), Double 8 bytes; a text is a Long byte count followed
// by that many bytes of UTF-16LE. Writing never grows the buffer (SetSize sizes it) and never
// writes past its end; reading never reads past its end. An operation that does not fit
// fails, returns false and changes no position.
class DkByteStream {
public:
    // The largest buffer SetSize makes.
    static constexpr int32_t kMaxSize = 16 * 1024 * 1024;

    // The buffer := a copy of the bytes; WritePos := their count; ReadPos unchanged. False,
    // nothing changed, for more than kMaxSize bytes.
    bool SetByteArray(const QByteArray& bytes);
    // The first WritePos bytes of the buffer (fewer when the buffer is shorter).
    QByteArray GetByteArray() const;
    // The buffer := n + 1 zero bytes (n = -1: none); positions unchanged. False, nothing
    // changed, for n below -1 or a buffer beyond kMaxSize.
    bool SetSize(int32_t n);

    bool AddByte(uint8_t value);
    bool AddInteger(int16_t value);
    bool AddLong(int32_t value);
    bool AddDouble(double value);
    // AddLong(the text's UTF-16LE byte count), then those bytes: both or nothing.
    bool AddString(const QString& text);

    bool GetByte(uint8_t& value);
    bool GetInteger(int16_t& value);
    bool GetLong(int32_t& value);
    bool GetDouble(double& value);
    // n := GetLong, then n bytes as UTF-16LE text. Fails (ReadPos where it was) for a negative
    // or odd n or one reaching past the end.
    bool GetString(QString& text);

    void ResetReadCursor() { readPos_ = 0; }
    int32_t WritePos() const { return writePos_; }
    int32_t ReadPos() const { return readPos_; }
    int32_t Size() const { return static_cast<int32_t>(buffer_.size()); }

private:
    bool put(const void* bytes, int32_t count);
    bool take(void* bytes, int32_t count);

    QByteArray buffer_;
    int32_t writePos_ = 0;
    int32_t readPos_ = 0;
};

// ---- the message --------------------------------------------------------------------------

// The largest message that is decoded (64 KiB).
constexpr int32_t kMaxMailslotMessageBytes = 64 * 1024;

struct MailslotMessage {
    QString Text1;
    QString Path;
};

// Decodes a message: true only when it is at most kMaxMailslotMessageBytes long and both
// lengths are above 0, even and inside it.
bool DecodeMailslotMessage(const QByteArray& bytes, MailslotMessage& message);
// The bytes of a message of the two texts; empty when they do not fit in a DkByteStream.
QByteArray EncodeMailslotMessage(const QString& text1, const QString& path);

// ---- the slot's name and folder -----------------------------------------------------------

inline const QString kMailslotBaseName = QStringLiteral("VELDT5_TO_TELVOR_DATA");

// The dotted IPv4 address of the host: the first AF_INET address of the host's name, or the
// empty text when there is none.
QString GetLocalIPAddress();
// kMailslotBaseName followed by the address.
QString MailslotName(const QString& address);

// The folder of the slots: $XDG_RUNTIME_DIR/telvor, else <temporary folder>/telvor-<uid>.
QString DefaultMailslotFolder();
// True when `folder` is a folder (not a link) owned by the user with no access for others
// (mode 0700 or narrower). With `create`, a missing folder is made with mode 0700 first.
// False with the reason otherwise.
bool CheckMailslotFolder(const QString& folder, bool create, QString* reason);
// The socket's path: folder + "/" + name.
QString MailslotSocketPath(const QString& folder, const QString& name);

// ---- sending ------------------------------------------------------------------------------

// Sends the bytes as one datagram to the socket at `socketPath` without waiting. False with
// the reason when no slot is there, the receiver cannot take it now, or the send fails.
bool SendMailslotData(const QString& socketPath, const QByteArray& bytes, QString* reason);

// ---- receiving ----------------------------------------------------------------------------

// The sender's credentials as the kernel gave them with a datagram.
struct SenderCredentials {
    bool Present = false; // false: the datagram came without SCM_CREDENTIALS
    pid_t Pid = 0;
    uid_t Uid = 0;
    gid_t Gid = 0;
};

// True when a datagram with these credentials counts for the user `self`: the kernel gave
// credentials and they name that user.
bool SenderAllowed(const SenderCredentials& sender, uid_t self);

// One datagram as received.
struct ReceivedDatagram {
    QByteArray Bytes;     // at most kMaxMailslotMessageBytes
    qint64 Length = 0;    // its real length
    bool Oversize = false;
    SenderCredentials Sender;
};

// Takes the next datagram from the socket `fd` (SO_PASSCRED on) without waiting; file
// descriptors passed with it are closed at once. False when none waits (or on an error).
bool ReceiveDatagram(int fd, ReceivedDatagram& datagram);

// What the timer works with.
struct MailslotOptions {
    // The folder of the slot; empty: DefaultMailslotFolder().
    QString Folder;
    // The host's address; unset: GetLocalIPAddress().
    std::function<QString()> LocalAddress;
    // Milliseconds of a steady clock; unset: the system's steady clock.
    std::function<qint64()> ClockMs;
    // The user whose datagrams count; unset (-1): the process's effective user.
    uid_t Self = static_cast<uid_t>(-1);
};

// The text shown while the slot cannot be opened.
inline const QString kMailslotUnavailableText = QStringLiteral("[VELDT5からの受信不可]");

class MailslotReceiver {
public:
    // Called with the path of a received file that exists as a regular file of at most 4 MiB.
    using FileHook = std::function<void(const QString& path)>;
    // The smallest time between two attempts to open the slot.
    static constexpr qint64 kRetryMs = 1000;

    explicit MailslotReceiver(FileHook onFile, MailslotOptions options = {});
    ~MailslotReceiver(); // closes the slot and removes its socket file
    MailslotReceiver(const MailslotReceiver&) = delete;
    MailslotReceiver& operator=(const MailslotReceiver&) = delete;

    // One timer tick: opens the slot when it is not open (at most once a second; the address
    // is looked up on the first attempt only), then takes at most one message. A message
    // that cannot be decoded or names no absolute path shows the failure message of the
    // transfer; one that names a file that cannot be read (missing, no regular file, larger
    // than 4 MiB) shows the import's message naming the file and the reason; one from another
    // user is dropped. A tick that starts while another runs (a
    // message box's event loop) does nothing.
    void Tick();

    bool IsOpen() const { return fd_ >= 0; }
    // kMailslotUnavailableText while the slot cannot be opened, else empty.
    QString MessageText() const { return messageText_; }
    // The slot's name and its socket's path (empty before the first attempt).
    QString SlotName() const { return name_; }
    QString SocketPath() const { return socketPath_; }
    // The socket (for tests), -1 when closed.
    int SocketFd() const { return fd_; }

private:
    bool open();
    void close();
    qint64 now() const;

    FileHook onFile_;
    MailslotOptions options_;
    int fd_ = -1;
    ino_t boundInode_ = 0;
    bool attempted_ = false;
    qint64 lastAttempt_ = 0;
    bool nameKnown_ = false;
    bool busy_ = false;
    QString name_;
    QString socketPath_;
    QString messageText_;
};

// The message of a transfer that failed (information icon, application title).
QString MailslotFailureText();

} // namespace quantity
