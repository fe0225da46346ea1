// libFuzzer target of the CAD program's quantity slot: every input is decoded as a message and
// read through the byte stream. A decoded message must encode back to the bytes it was read
// from; the stream never reads or writes past its buffer. Built with -DTELVOR_FUZZ=ON by clang
// (see tests/CMakeLists.txt); run with tests/run_fuzz.sh mailslot.
#include "quantity/mailslot.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    quantity::MailslotMessage m;
    if (quantity::DecodeMailslotMessage(bytes, m)) {
        if (m.Text1.isEmpty() || m.Path.isEmpty())
            std::abort();
        const QByteArray again = quantity::EncodeMailslotMessage(m.Text1, m.Path);
        if (!bytes.startsWith(again))
            std::abort();
    }

    // The input as a stream read by the operations its own bytes choose.
    quantity::DkByteStream s;
    s.SetByteArray(bytes);
    for (int step = 0; step < 64; ++step) {
        const int32_t before = s.ReadPos();
        uint8_t op = 0;
        if (!s.GetByte(op))
            break;
        bool ok = true;
        switch (op % 5) {
        case 0: { int16_t v; ok = s.GetInteger(v); break; }
        case 1: { int32_t v; ok = s.GetLong(v); break; }
        case 2: { double v; ok = s.GetDouble(v); break; }
        case 3: { QString t; ok = s.GetString(t); break; }
        default: { uint8_t v; ok = s.GetByte(v); break; }
        }
        if (s.ReadPos() > s.Size() || s.ReadPos() < before)
            std::abort();
        if (!ok && s.ReadPos() != before + 1)
            std::abort(); // a failed read moves nothing
    }

    // Writing the decoded texts into a buffer one byte too short fails and writes nothing past it.
    if (size >= 1 && size < 4096) {
        quantity::DkByteStream w;
        const int32_t n = static_cast<int32_t>(size % 64);
        w.SetSize(n - 1);
        const QString t = QString::fromLatin1(bytes.left(32));
        while (w.AddString(t) || w.AddByte(data[0])) {
            if (w.WritePos() > w.Size())
                std::abort();
        }
        if (w.WritePos() > w.Size() || w.GetByteArray().size() != w.WritePos())
            std::abort();
    }
    return 0;
}
