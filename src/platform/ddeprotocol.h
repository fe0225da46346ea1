#pragma once
// The frames of the DDE link (docs/dde-protocol.md): the server "TelvorServer" answers one
// client program over a Unix-domain stream socket. Every frame is
//
//   +0  4 bytes  N: the byte count after this field (little-endian), 16 <= 4 + N <= 65536
//   +4  2 bytes  type (DdeFrameType)
//   +6  2 bytes  I: the byte count of the item, at most kMaxItemBytes
//   +8  4 bytes  transaction id, chosen by the client and echoed by the ACK
//   +12 4 bytes  D: the byte count of the data; N = 12 + I + D
//   +16 I bytes  item (CP932, no NUL)
//   +16+I D bytes data
//
// Texts cross in CP932; a reply text travels as its CP932 bytes followed by one NUL byte.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace dde {

inline const QString kServiceName = QStringLiteral("TelvorServer");
inline const QString kTopicName = QStringLiteral("TelvorTopic");
// The socket's name in the user's private folder.
inline const QString kSocketName = QStringLiteral("TelvorServer");

// The items (the names of the service).
inline const QString kItemTendonKikaku = QStringLiteral("TENDON_KIKAKU");
inline const QString kItemGaisanKohi = QStringLiteral("GAISAN_KOHI");
inline const QString kItemPriceResult = QStringLiteral("PRICE_RESULT");
inline const QString kItemKozoPrint = QStringLiteral("DDE_KOZO_PRINT");
inline const QString kItemKozoWord = QStringLiteral("DDE_KOZO_WORD");
inline const QString kItemGaisanPrint = QStringLiteral("DDE_GAISAN_PRINT");
inline const QString kItemSetTendon = QStringLiteral("SET_TENDON");

enum class DdeFrameType : uint16_t {
    Connect = 1,  // item: service, data: topic
    AdvStart = 2, // item: the item to advise
    AdvStop = 3,
    Execute = 4,  // data: the command
    Poke = 5,     // item, data: the request
    Request = 6,  // item
    Ack = 7,      // server: a transaction's answer (its id and item echoed)
    AdvData = 8,  // server: advise data of an item
};

// The answer word of an ACK: processed (DDE_FACK) or not.
constexpr uint16_t kFack = 0x8000;
constexpr uint16_t kNotProcessed = 0;

// The largest frame, its length field included (64 KiB).
constexpr int32_t kMaxFrameBytes = 64 * 1024;
constexpr int32_t kHeaderBytes = 16;
// The longest item: the ACK repeats the item and adds its 2-byte status, and must fit in a
// frame as well.
constexpr int32_t kMaxItemBytes = kMaxFrameBytes - kHeaderBytes - 2;

struct DdeFrame {
    DdeFrameType Type = DdeFrameType::Ack;
    uint32_t Transaction = 0;
    QByteArray Item; // CP932
    QByteArray Data;
};

// True for the types a client may send.
bool IsClientType(uint16_t type);
// True for every type of the table.
bool IsKnownType(uint16_t type);

// The bytes of a frame; empty when it would exceed kMaxFrameBytes.
QByteArray EncodeFrame(const DdeFrame& frame);

// Reads frames from a byte stream as it arrives. Bad() is set for good on a frame that is too
// long, too short, of an unknown type, whose item is longer than kMaxItemBytes or whose counts
// disagree; nothing is read after it.
class FrameReader {
public:
    // Appends received bytes; false when the stream is bad (now or before).
    bool Append(const QByteArray& bytes);
    // The next whole frame, if there is one.
    std::optional<DdeFrame> Next();
    bool Bad() const { return bad_; }
    // Bytes held that do not yet make a frame.
    qsizetype Pending() const { return buffer_.size(); }
    // True when a whole frame is held (Next() gives it).
    bool HasFrame() const;
    // How many more bytes the frame at the head needs to be whole: 0 when it is whole or the
    // stream is bad. A reader that appends no more than this holds at most one frame.
    qsizetype Wanted() const;

private:
    bool check();
    QByteArray buffer_;
    bool bad_ = false;
};

// A reply text as it travels: CP932 bytes and one NUL (11 bytes for 10 ASCII characters, 7
// for 3 Japanese ones). A text that itself ends in NUL keeps it before the terminator.
QByteArray ReplyBytes(const QString& text);
// Received data as a text: all bytes converted from CP932 as they are (a NUL the client sent
// stays part of the text).
QString ReceivedText(const QByteArray& data);

// The command words of EXECUTE in the order they are tested.
const QStringList& CommandWords();
// The index in CommandWords() of the word the command text, upper-cased, begins with; -1 when
// it begins with none.
int MatchCommand(const QString& command);

// The ACK of a transaction: the status word (little-endian) or, for a REQUEST, no data.
DdeFrame AckFrame(const DdeFrame& of, std::optional<uint16_t> status);
// The advise data of an item.
DdeFrame AdvDataFrame(const QString& item, const QByteArray& data);

} // namespace dde
