// The slot of the CAD program's quantity data: the byte stream, the message, the name and
// folder of the socket, sending, and the receiver that the quantity window's timer drives.
#include "quantity/mailslot.h"

#include "links/suuryouxml.h"
#include "platform/messages.h"
#include "platform/unixsocket.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <chrono>
#include <cstring>
#include <vector>

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quantity {

// ---- DkByteStream -------------------------------------------------------------------------

bool DkByteStream::SetByteArray(const QByteArray& bytes)
{
    if (bytes.size() > kMaxSize)
        return false;
    buffer_ = bytes;
    // Writing would go on behind the copied bytes, and GetByteArray gives all of them back. The
    // read position stays, so a stream that has been read before needs ResetReadCursor first.
    writePos_ = static_cast<int32_t>(bytes.size());
    return true;
}

QByteArray DkByteStream::GetByteArray() const
{
    // SetSize leaves the write position alone, so after a shrink it can lie beyond the end of the
    // buffer.
    return buffer_.left(std::min<qsizetype>(writePos_, buffer_.size()));
}

bool DkByteStream::SetSize(int32_t n)
{
    // n is the last index, not the count: 7 makes 8 bytes. Hence kMaxSize itself is refused,
    // because it would make one byte too many.
    if (n < -1 || n >= kMaxSize)
        return false;
    buffer_ = QByteArray(static_cast<qsizetype>(n) + 1, '\0');
    return true;
}

bool DkByteStream::put(const void* bytes, int32_t count)
{
    // The sum is formed in 64 bits, so a large position plus a large count cannot wrap round and
    // pass the test.
    if (writePos_ < 0 || static_cast<qint64>(writePos_) + count > buffer_.size())
        return false;
    std::memcpy(buffer_.data() + writePos_, bytes, static_cast<size_t>(count));
    writePos_ += count;
    return true;
}

bool DkByteStream::take(void* bytes, int32_t count)
{
    // The limit is the size of the buffer, not the write position: zero bytes that SetSize made
    // and nobody has written yet can be read too.
    if (readPos_ < 0 || static_cast<qint64>(readPos_) + count > buffer_.size())
        return false;
    std::memcpy(bytes, buffer_.constData() + readPos_, static_cast<size_t>(count));
    readPos_ += count;
    return true;
}

namespace {

// Little-endian bytes of a value and back (the program runs on little-endian machines only,
// but the byte order of the wire is spelled out here).
template <class T>
void toLittle(T value, unsigned char (&out)[sizeof(T)])
{
    // The value goes through its bit pattern, so the same code serves integers and doubles. The
    // lowest byte leaves first: the int16_t value -2 is FFFE and gives the bytes FE, FF.
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(T));
    for (size_t i = 0; i < sizeof(T); ++i)
        out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

template <class T>
T fromLittle(const unsigned char (&in)[sizeof(T)])
{
    // Only the low sizeof(T) bytes are copied back, so the sign comes from T itself: FE, FF read
    // as int16_t is -2 again.
    uint64_t bits = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        bits |= static_cast<uint64_t>(in[i]) << (8 * i);
    T value;
    std::memcpy(&value, &bits, sizeof(T));
    return value;
}

QByteArray utf16le(const QString& text)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    // The loop runs over UTF-16 units, so a character outside the basic plane takes two units and
    // thus four bytes.
    for (QChar c : text) {
        out.append(static_cast<char>(c.unicode() & 0xFF));
        out.append(static_cast<char>(c.unicode() >> 8));
    }
    return out;
}

QString fromUtf16le(const char* bytes, int32_t count)
{
    QString out;
    out.reserve(count / 2);
    // The casts to unsigned char keep a byte of 0x80 or more from being sign-extended over the
    // other half of the unit. An odd last byte would be dropped, though GetString already refuses
    // odd counts.
    for (int32_t i = 0; i + 1 < count; i += 2)
        out.append(QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[i])
                                               | (static_cast<unsigned char>(bytes[i + 1]) << 8))));
    return out;
}

} // namespace

bool DkByteStream::AddByte(uint8_t value) { return put(&value, 1); }

bool DkByteStream::AddInteger(int16_t value)
{
    unsigned char b[2];
    toLittle(value, b);
    return put(b, 2);
}

bool DkByteStream::AddLong(int32_t value)
{
    unsigned char b[4];
    toLittle(value, b);
    return put(b, 4);
}

bool DkByteStream::AddDouble(double value)
{
    unsigned char b[8];
    toLittle(value, b);
    return put(b, 8);
}

bool DkByteStream::AddString(const QString& text)
{
    const QByteArray bytes = utf16le(text);
    // Length and text are tested together before anything is written; otherwise a text that does
    // not fit would leave its length behind alone. "AB" needs 4 + 4 = 8 bytes.
    if (static_cast<qint64>(writePos_) + 4 + bytes.size() > buffer_.size())
        return false;
    return AddLong(static_cast<int32_t>(bytes.size())) && put(bytes.constData(), static_cast<int32_t>(bytes.size()));
}

bool DkByteStream::GetByte(uint8_t& value) { return take(&value, 1); }

bool DkByteStream::GetInteger(int16_t& value)
{
    unsigned char b[2];
    // On failure the caller's value keeps what it held; the other number readers work the same
    // way.
    if (!take(b, 2))
        return false;
    value = fromLittle<int16_t>(b);
    return true;
}

bool DkByteStream::GetLong(int32_t& value)
{
    unsigned char b[4];
    if (!take(b, 4))
        return false;
    value = fromLittle<int32_t>(b);
    return true;
}

bool DkByteStream::GetDouble(double& value)
{
    unsigned char b[8];
    if (!take(b, 8))
        return false;
    value = fromLittle<double>(b);
    return true;
}

bool DkByteStream::GetString(QString& text)
{
    // GetLong moves past the length, so the start is kept to undo that step when the length proves
    // unusable.
    const int32_t start = readPos_;
    int32_t n = 0;
    if (!GetLong(n))
        return false;
    // readPos_ already stands behind the length here, so n is measured against the rest of the
    // buffer. A length of 0 passes and gives an empty text.
    if (n < 0 || n % 2 != 0 || static_cast<qint64>(readPos_) + n > buffer_.size()) {
        readPos_ = start;
        return false;
    }
    text = fromUtf16le(buffer_.constData() + readPos_, n);
    readPos_ += n;
    return true;
}

// ---- the message --------------------------------------------------------------------------

bool DecodeMailslotMessage(const QByteArray& bytes, MailslotMessage& message)
{
    if (bytes.size() > kMaxMailslotMessageBytes)
        return false;
    DkByteStream s;
    if (!s.SetByteArray(bytes))
        return false;
    // Decoding fills a local message, so the caller's one stays as it was when the second text
    // fails after the first succeeded.
    MailslotMessage out;
    for (QString* text : {&out.Text1, &out.Path}) {
        // The length alone first: 0 gives no text at all. GetString then refuses a negative or
        // odd length and one reaching past the end.
        const int32_t at = s.ReadPos();
        // The order of the tests matters: qFromLittleEndian reads four bytes unchecked, so their
        // presence is tested first. This look ahead moves no position, and GetString then reads
        // the same length again.
        if (static_cast<qint64>(at) + 4 > bytes.size()
            || qFromLittleEndian<qint32>(bytes.constData() + at) <= 0 || !s.GetString(*text))
            return false;
    }
    message = std::move(out);
    return true;
}

QByteArray EncodeMailslotMessage(const QString& text1, const QString& path)
{
    // Two lengths of 4 bytes and 2 bytes for each UTF-16 unit: texts of 2 and 6 units give 8 + 2 *
    // 8 = 24. SetSize(23) makes exactly that many, so the two AddString calls fill the buffer to
    // its end. An empty text is encoded with length 0, which DecodeMailslotMessage refuses.
    const qint64 total = 8 + 2 * (static_cast<qint64>(text1.size()) + path.size());
    DkByteStream s;
    if (total > DkByteStream::kMaxSize || !s.SetSize(static_cast<int32_t>(total - 1)) || !s.AddString(text1)
        || !s.AddString(path))
        return QByteArray();
    return s.GetByteArray();
}

// ---- the slot's name and folder -----------------------------------------------------------

QString GetLocalIPAddress()
{
    char host[256] = {};
    // The last byte of the zeroed array is held back, so the name is terminated even if it was
    // cut.
    if (::gethostname(host, sizeof host - 1) != 0)
        return QString();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &found) != 0 || !found)
        return QString();
    QString text;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_family != AF_INET || !a->ai_addr)
            continue;
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
        // In network order the first byte in memory is the first number of the dotted form, so no
        // byte swap is needed.
        const auto* b = reinterpret_cast<const unsigned char*>(&in->sin_addr.s_addr); // network order
        text = QStringLiteral("%1.%2.%3.%4").arg(b[0]).arg(b[1]).arg(b[2]).arg(b[3]);
        // Leaving the loop instead of returning lets the list be freed below.
        break;
    }
    ::freeaddrinfo(found);
    return text;
}

QString MailslotName(const QString& address) { return kMailslotBaseName + address; }

QString DefaultMailslotFolder() { return unixsocket::PrivateFolder(); }

bool CheckMailslotFolder(const QString& folder, bool create, QString* reason)
{
    return unixsocket::CheckPrivateFolder(folder, create, reason);
}

QString MailslotSocketPath(const QString& folder, const QString& name) { return folder + QLatin1Char('/') + name; }

bool SendMailslotData(const QString& socketPath, const QByteArray& bytes, QString* reason)
{
    // Returns false itself, so a failing step is one return statement; the reason is optional.
    auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    sockaddr_un addr{};
    // The path field of a Unix socket address has a fixed size, so a deep folder can make the path
    // too long.
    if (!unixsocket::Address(socketPath, addr))
        return fail(QStringLiteral("スロット名が長すぎます。"));
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return fail(QStringLiteral("ソケットを作成できませんでした。"));
    ssize_t sent = -1;
    do {
        // MSG_DONTWAIT turns a full receiver queue into an error instead of a wait that would hold
        // up the sender. Only an interruption by a signal is tried again.
        sent = ::sendto(fd, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_DONTWAIT,
                        reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    } while (sent < 0 && errno == EINTR);
    // Kept before close, which may overwrite errno.
    const int err = errno;
    ::close(fd);
    if (sent == static_cast<ssize_t>(bytes.size()))
        return true;
    if (sent >= 0)
        return fail(QStringLiteral("データの一部しか送信できませんでした。"));
    // ENOENT means that no socket file is there; ECONNREFUSED means that a file is there but no
    // program holds it any more.
    if (err == ENOENT || err == ECONNREFUSED)
        return fail(QStringLiteral("受信側（TELVORの数量条件画面）が開いていません。"));
    if (err == EAGAIN || err == EWOULDBLOCK)
        return fail(QStringLiteral("受信側が受け取れる状態にありません。しばらくしてから送信してください。"));
    // The datagram is larger than the socket can send in one piece.
    if (err == EMSGSIZE)
        return fail(QStringLiteral("データが大きすぎます。"));
    return fail(QStringLiteral("送信できませんでした（%1）。").arg(QString::fromLocal8Bit(std::strerror(err))));
}

// ---- receiving ----------------------------------------------------------------------------

bool SenderAllowed(const SenderCredentials& sender, uid_t self) { return sender.Present && sender.Uid == self; }

bool ReceiveDatagram(int fd, ReceivedDatagram& datagram)
{
    std::vector<char> buffer(static_cast<size_t>(kMaxMailslotMessageBytes));
    iovec iov{buffer.data(), buffer.size()};
    // Room for the credentials and for a few descriptors that a sender may have attached.
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred)) + CMSG_SPACE(16 * sizeof(int))];
    msghdr m{};
    m.msg_iov = &iov;
    m.msg_iovlen = 1;
    m.msg_control = control;
    m.msg_controllen = sizeof control;
    ssize_t n = -1;
    do {
        // MSG_TRUNC makes the call return the datagram's real length even when the buffer was too
        // small. MSG_CMSG_CLOEXEC keeps passed descriptors from reaching a child program started
        // before they are closed below.
        n = ::recvmsg(fd, &m, MSG_DONTWAIT | MSG_TRUNC | MSG_CMSG_CLOEXEC);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        return false;
    ReceivedDatagram out;
    for (cmsghdr* c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c)) {
        if (c->cmsg_level != SOL_SOCKET)
            continue;
        if (c->cmsg_type == SCM_CREDENTIALS && c->cmsg_len >= CMSG_LEN(sizeof(ucred))) {
            ucred cred{};
            // Copied out because the data of a control message need not be aligned for the
            // structure.
            std::memcpy(&cred, CMSG_DATA(c), sizeof cred);
            out.Sender = {true, cred.pid, cred.uid, cred.gid};
        } else if (c->cmsg_type == SCM_RIGHTS) {
            // cmsg_len includes the header, and CMSG_LEN(0) is the header alone: 12 bytes of data
            // make 3 descriptors of 4 bytes.
            const size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            for (size_t i = 0; i < count; ++i) {
                int passed = -1;
                std::memcpy(&passed, CMSG_DATA(c) + i * sizeof(int), sizeof passed);
                // The kernel has already opened these descriptors in this process; left open, they
                // would add up with the datagrams until no more could be opened.
                if (passed >= 0)
                    ::close(passed);
            }
        }
    }
    out.Length = n;
    // A datagram of 70000 bytes gives Length 70000, Oversize true and the first 65536 bytes. An
    // empty one counts as received, with no bytes, and fails only in decoding.
    out.Oversize = n > kMaxMailslotMessageBytes || (m.msg_flags & MSG_TRUNC) != 0;
    out.Bytes = QByteArray(buffer.data(), static_cast<qsizetype>(std::min<qint64>(n, kMaxMailslotMessageBytes)));
    datagram = std::move(out);
    return true;
}

QString MailslotFailureText()
{
    return QStringLiteral("VELDT5からのデータ転送に失敗しました。") + QLatin1Char('\r')
           + QStringLiteral("もう一度、VELDT5からデータ転送を行うか、TELVORを再起動してからデータ転送を行ってください。");
}

MailslotReceiver::MailslotReceiver(FileHook onFile, MailslotOptions options)
    : onFile_(std::move(onFile)), options_(std::move(options))
{
    // Settled once here, so Tick compares every sender with the same user.
    if (options_.Self == static_cast<uid_t>(-1))
        options_.Self = ::geteuid();
}

MailslotReceiver::~MailslotReceiver() { close(); }

qint64 MailslotReceiver::now() const
{
    if (options_.ClockMs)
        return options_.ClockMs();
    // A steady clock does not jump when the system time is set, so the wait between attempts keeps
    // its length.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool MailslotReceiver::open()
{
    const QString folder = options_.Folder.isEmpty() ? DefaultMailslotFolder() : options_.Folder;
    // The folder is made or checked at each attempt. The reason is not asked for, since Tick shows
    // one fixed text for any failure of open.
    if (!CheckMailslotFolder(folder, true, nullptr))
        return false;
    socketPath_ = MailslotSocketPath(folder, name_);
    sockaddr_un addr{};
    if (!unixsocket::Address(socketPath_, addr))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const int on = 1;
    // Set before bind, so that even the first datagram to arrive carries credentials; without them
    // SenderAllowed turns it away.
    if (::setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0) {
        ::close(fd);
        return false;
    }
    const QByteArray native = QFile::encodeName(socketPath_);
    // Called a second time after a stale file has been removed; a failed bind leaves the
    // descriptor usable for that.
    auto bindTo = [&] { return ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0; };
    bool bound = bindTo();
    if (!bound && errno == EADDRINUSE) {
        // A socket file is there: a live holder answers a connection, a stale file (its
        // program ended without removing it) refuses it and is replaced. Anything else than a
        // socket is left alone.
        struct stat st {};
        // lstat looks at the entry itself, so a link to a socket is not taken for a socket.
        if (::lstat(native.constData(), &st) == 0 && S_ISSOCK(st.st_mode)) {
            const int probe = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            // errno is read straight after connect, before close can change it. Only a refusal
            // counts as stale: if the probe cannot be made or fails in another way, the file stays
            // and open fails.
            const bool refused = probe >= 0 && ::connect(probe, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0
                                 && errno == ECONNREFUSED;
            if (probe >= 0)
                ::close(probe);
            if (refused && ::unlink(native.constData()) == 0)
                bound = bindTo();
        }
    }
    if (!bound) {
        ::close(fd);
        return false;
    }
    struct stat st {};
    // bind creates the file with a mode that depends on the umask, so the mode is narrowed
    // afterwards. If this or the lookup fails, the file just made is removed again, because close
    // does nothing while fd_ is unset.
    if (::chmod(native.constData(), 0600) != 0 || ::lstat(native.constData(), &st) != 0) {
        ::unlink(native.constData());
        ::close(fd);
        return false;
    }
    // Lets close recognise its own file should another one have taken the path. fd_ follows last,
    // so IsOpen turns true only after every step has succeeded.
    boundInode_ = st.st_ino;
    fd_ = fd;
    return true;
}

void MailslotReceiver::close()
{
    // Makes close harmless for a receiver that was never opened, as in the destructor.
    if (fd_ < 0)
        return;
    // The socket file is removed only while it is still the one bound here.
    const QByteArray native = QFile::encodeName(socketPath_);
    struct stat st {};
    if (::lstat(native.constData(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_ino == boundInode_)
        ::unlink(native.constData());
    ::close(fd_);
    fd_ = -1;
}

void MailslotReceiver::Tick()
{
    if (busy_)
        return;
    busy_ = true;
    // Clears the flag on every way out of Tick. A return that left it set would stop all later
    // ticks.
    struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release{busy_};

    if (fd_ < 0) {
        const qint64 t = now();
        // attempted_ lets the first attempt through whatever the clock shows. After an attempt at
        // 5000, ticks up to 5999 return here and the one at 6000 tries again; the message text
        // stays meanwhile.
        if (attempted_ && t - lastAttempt_ < kRetryMs)
            return;
        attempted_ = true;
        lastAttempt_ = t;
        // Resolving the host's name can take long and would hold up the window, so it is not
        // repeated with the retries. Without an address the name is the base name alone, and that
        // counts as known too.
        if (!nameKnown_) {
            name_ = MailslotName(options_.LocalAddress ? options_.LocalAddress() : GetLocalIPAddress());
            nameKnown_ = true;
        }
        if (!open()) {
            messageText_ = kMailslotUnavailableText;
            return;
        }
        // The same tick goes on to receive.
        messageText_.clear();
    }

    ReceivedDatagram datagram;
    // The slot stays open whether nothing waits or the read failed; the next tick tries again.
    if (!ReceiveDatagram(fd_, datagram))
        return;
    // Tested before decoding, so that another user cannot make message boxes appear here.
    if (!SenderAllowed(datagram.Sender, options_.Self))
        return; // another user's datagram: not ours to answer
    MailslotMessage message;
    // Oversize comes first because the bytes are then cut off. A zero character would end the path
    // early in the system's file calls, so a different file from the one named would be opened.
    if (datagram.Oversize || !DecodeMailslotMessage(datagram.Bytes, message) || !QDir::isAbsolutePath(message.Path)
        || message.Path.contains(QChar(0))) {
        msg::MsgBox(MailslotFailureText(), msg::vbInformation);
        return;
    }
    // A whole message names a file that cannot be read: the file and the reason, as the import
    // itself tells them.
    QString reason;
    if (!ConectXML::CheckSuuryouXmlPath(message.Path, &reason)) {
        msg::MsgBox(ConectXML::SuuryouXmlFailedText(message.Path, reason), msg::vbExclamation);
        return;
    }
    // busy_ is still set while the hook runs, so messages that arrive meanwhile wait in the socket
    // for a later tick.
    if (onFile_)
        onFile_(message.Path);
}

} // namespace quantity
