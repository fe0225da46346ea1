// libFuzzer target of the DDE link's frame reader: every input is read as a byte stream in
// pieces whose sizes its own bytes choose. A frame read must encode back to the bytes it was
// read from and stay within the bound, and its ACK must fit in a frame too; after a bad frame
// nothing more is read; received data converts to text without fault. A second reading takes
// no more than the reader wants, as the server does: it then holds at most one frame, and a
// whole frame is there exactly when Next gives one. Built with -DTELVOR_FUZZ=ON by clang (see
// tests/CMakeLists.txt); run with tests/run_fuzz.sh dde.
#include "platform/ddeprotocol.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    dde::FrameReader reader;
    QByteArray consumed;
    qsizetype firstFrames = 0;
    qsizetype pos = 0;
    size_t step = 0;
    while (pos < bytes.size()) {
        // Pieces of 1 to 64 bytes, as a socket may deliver them.
        const qsizetype piece = 1 + (static_cast<unsigned char>(bytes[static_cast<qsizetype>(step % size)]) & 63);
        ++step;
        const QByteArray part = bytes.mid(pos, piece);
        pos += part.size();
        const bool wasBad = reader.Bad();
        if (reader.Append(part) && wasBad)
            std::abort();
        // A frame is given whole even when the header behind it already makes the stream bad.
        while (auto f = reader.Next()) {
            const QByteArray again = dde::EncodeFrame(*f);
            if (again.isEmpty() || again.size() > dde::kMaxFrameBytes)
                std::abort();
            if (bytes.mid(consumed.size(), again.size()) != again)
                std::abort();
            consumed += again;
            ++firstFrames;
            if (f->Item.size() > dde::kMaxItemBytes || dde::EncodeFrame(dde::AckFrame(*f, dde::kFack)).isEmpty())
                std::abort();
            (void)dde::MatchCommand(dde::ReceivedText(f->Data));
            (void)dde::ReceivedText(f->Item);
        }
        if (reader.Bad() && reader.Next().has_value())
            std::abort();
    }
    if (!reader.Bad() && consumed.size() + reader.Pending() != bytes.size())
        std::abort();

    dde::FrameReader bounded;
    pos = 0;
    step = 0;
    qsizetype frames = 0;
    while (pos < bytes.size() && !bounded.Bad()) {
        const qsizetype wanted = bounded.Wanted();
        if (wanted <= 0 || bounded.HasFrame())
            std::abort(); // a whole frame is taken before more is read
        const qsizetype piece = 1 + (static_cast<unsigned char>(bytes[static_cast<qsizetype>(step % size)]) & 63);
        ++step;
        const QByteArray part = bytes.mid(pos, std::min(piece, wanted));
        pos += part.size();
        bounded.Append(part);
        if (bounded.Pending() > dde::kMaxFrameBytes)
            std::abort();
        const bool whole = bounded.HasFrame();
        const std::optional<dde::DdeFrame> f = bounded.Next();
        if (f.has_value() != whole && !bounded.Bad())
            std::abort();
        if (f) {
            ++frames;
            if (bounded.Pending() != 0)
                std::abort(); // nothing was read past the frame
        }
    }
    // Both readings see the same frames.
    if (reader.Bad() != bounded.Bad()
        || (!reader.Bad() && (frames != firstFrames || bounded.Pending() != reader.Pending())))
        std::abort();
    return 0;
}
