/*
 * Turns DDE frames into bytes and back, and builds the answers the server sends. Received bytes go
 * into FrameReader::Append, which bounds the length and item count at the head of the buffer; Next
 * then cuts off one whole frame at a time. Once a header breaks the rules the reader drops its
 * buffer and stays bad, since the start of a following frame can no longer be known. Outgoing
 * frames from AckFrame or AdvDataFrame become bytes through EncodeFrame.
 */
#include "platform/ddeprotocol.h"

#include "platform/cp932.h"

#include <cstring>

namespace dde {

namespace {

void putU16(QByteArray& b, uint16_t v)
{
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>((v >> 8) & 0xFF));
}

void putU32(QByteArray& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint32_t getU32(const char* p)
{
    // Reading through unsigned char keeps a byte of 0x80 or more from being sign-extended into the
    // higher bits.
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(u[0]) | (uint32_t(u[1]) << 8) | (uint32_t(u[2]) << 16) | (uint32_t(u[3]) << 24);
}

uint16_t getU16(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint16_t>(u[0] | (u[1] << 8));
}

} // namespace

bool IsClientType(uint16_t type) { return type >= 1 && type <= 6; }
bool IsKnownType(uint16_t type) { return type >= 1 && type <= 8; }

QByteArray EncodeFrame(const DdeFrame& frame)
{
    const qint64 total = kHeaderBytes + qint64(frame.Item.size()) + qint64(frame.Data.size());
    if (total > kMaxFrameBytes || frame.Item.size() > 0xFFFF)
        return {};
    QByteArray b;
    b.reserve(static_cast<qsizetype>(total));
    // The length field does not count itself: a 3-byte item with 2 bytes of data makes 21 bytes in
    // all and stores 17.
    putU32(b, static_cast<uint32_t>(total - 4));
    putU16(b, static_cast<uint16_t>(frame.Type));
    putU16(b, static_cast<uint16_t>(frame.Item.size()));
    putU32(b, frame.Transaction);
    putU32(b, static_cast<uint32_t>(frame.Data.size()));
    b.append(frame.Item);
    b.append(frame.Data);
    return b;
}

bool FrameReader::Append(const QByteArray& bytes)
{
    if (bad_)
        return false;
    buffer_.append(bytes);
    return check();
}

// Looks at the head of the buffer: a length field or an item count outside the bounds marks
// the stream bad at once, before the rest of the frame arrives.
bool FrameReader::check()
{
    if (buffer_.size() < 4)
        return true;
    const uint32_t n = getU32(buffer_.constData());
    // The item count sits at offset 6, so it can be tested only once 8 bytes are held.
    const bool longItem = buffer_.size() >= 8 && getU16(buffer_.constData() + 6) > kMaxItemBytes;
    if (n < uint32_t(kHeaderBytes - 4) || n > uint32_t(kMaxFrameBytes - 4) || longItem) {
        bad_ = true;
        buffer_.clear();
    }
    return !bad_;
}

bool FrameReader::HasFrame() const
{
    return !bad_ && buffer_.size() >= kHeaderBytes && uint64_t(buffer_.size()) >= uint64_t(getU32(buffer_.constData())) + 4;
}

qsizetype FrameReader::Wanted() const
{
    if (bad_)
        return 0;
    if (buffer_.size() < 4)
        return 4 - buffer_.size();
    // check() has bounded the length field.
    const qint64 whole = qint64(getU32(buffer_.constData())) + 4;
    // With an empty buffer the answer is 4; if the length field then reads 17, the next answer is
    // 17, which completes the 21-byte frame.
    return whole > buffer_.size() ? static_cast<qsizetype>(whole - buffer_.size()) : 0;
}

std::optional<DdeFrame> FrameReader::Next()
{
    if (bad_ || !check() || buffer_.size() < kHeaderBytes)
        return std::nullopt;
    const char* p = buffer_.constData();
    const uint32_t n = getU32(p);
    if (uint64_t(buffer_.size()) < uint64_t(n) + 4)
        return std::nullopt;
    const uint16_t type = getU16(p + 4);
    const uint32_t itemLen = getU16(p + 6);
    const uint32_t tid = getU32(p + 8);
    const uint32_t dataLen = getU32(p + 12);
    // The sum is taken in 64 bits so that a huge data count cannot wrap round and match n. Passing
    // this test also keeps both copies below inside the frame.
    if (!IsKnownType(type) || uint64_t(itemLen) + dataLen + 12 != n) {
        bad_ = true;
        buffer_.clear();
        return std::nullopt;
    }
    DdeFrame f;
    f.Type = static_cast<DdeFrameType>(type);
    f.Transaction = tid;
    f.Item = QByteArray(p + kHeaderBytes, static_cast<qsizetype>(itemLen));
    f.Data = QByteArray(p + kHeaderBytes + itemLen, static_cast<qsizetype>(dataLen));
    buffer_.remove(0, static_cast<qsizetype>(n) + 4);
    // Removing the frame exposes the next header, whose length HasFrame and Wanted rely on. The
    // frame already cut out is still returned if this marks the stream bad.
    check();
    return f;
}

QByteArray ReplyBytes(const QString& text)
{
    QByteArray b = cp932::fromUnicode(text);
    b.append('\0');
    return b;
}

QString ReceivedText(const QByteArray& data) { return cp932::toUnicode(data); }

const QStringList& CommandWords()
{
    // MatchCommand returns positions in this list, so inserting or reordering words changes its
    // results.
    static const QStringList words{
        QStringLiteral("TENDON_KIKAKU"),    QStringLiteral("DDE_KOZO_PRINT"),     QStringLiteral("GAISAN_KOHI"),
        QStringLiteral("JUNBI_GAISAN_KOHI"), QStringLiteral("CALC_GAISAN_KOHI"), QStringLiteral("FINISH_GAISAN_KOHI"),
        QStringLiteral("FOREGROUND"),       QStringLiteral("APPLI_END"),          QStringLiteral("SET_TENDON"),
    };
    return words;
}

int MatchCommand(const QString& command)
{
    const QString upper = command.toUpper();
    const QStringList& words = CommandWords();
    // Text after the word is ignored: "foreground x" gives 6.
    for (int i = 0; i < words.size(); ++i)
        if (upper.startsWith(words[i]))
            return i;
    return -1;
}

DdeFrame AckFrame(const DdeFrame& of, std::optional<uint16_t> status)
{
    DdeFrame f;
    f.Type = DdeFrameType::Ack;
    f.Transaction = of.Transaction;
    f.Item = of.Item;
    // Without a status the data stays empty, which differs from sending kNotProcessed as two zero
    // bytes.
    if (status)
        putU16(f.Data, *status);
    return f;
}

DdeFrame AdvDataFrame(const QString& item, const QByteArray& data)
{
    // Transaction keeps its default of 0, as advise data answers no single request.
    DdeFrame f;
    f.Type = DdeFrameType::AdvData;
    f.Item = cp932::fromUnicode(item);
    f.Data = data;
    return f;
}

} // namespace dde
