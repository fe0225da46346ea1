#include "platform/cp932.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace cp932 {
namespace {

// One converter each way per thread; iconv_open is far too slow to run per text.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    iconv_t handle() const { return cd_; }

private:
    iconv_t cd_;
};

iconv_t toCp932()
{
    thread_local Converter c("CP932", "UTF-8");
    return c.handle();
}

iconv_t fromCp932()
{
    thread_local Converter c("UTF-8", "CP932");
    return c.handle();
}

// Length of the UTF-8 sequence that starts at `in` (1 for a stray byte).
size_t utf8SequenceLength(const char* in, size_t /*inLeft*/)
{
    const auto b = static_cast<unsigned char>(*in);
    if (b < 0x80) return 1;
    if ((b & 0xE0) == 0xC0) return 2;
    if ((b & 0xF0) == 0xE0) return 3;
    if ((b & 0xF8) == 0xF0) return 4;
    return 1;
}

// Length of the undecodable CP932 character at `in`: a lead byte with a byte of the
// trail range after it is one (unassigned) double-byte character, anything else one byte.
// Taking the pair keeps its trail byte from turning up as a stray "@", "[" or "\".
size_t cp932SequenceLength(const char* in, size_t inLeft)
{
    const auto lead = static_cast<unsigned char>(in[0]);
    const bool isLead = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
    if (!isLead || inLeft < 2)
        return 1;
    const auto trail = static_cast<unsigned char>(in[1]);
    const bool isTrail = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC);
    return isTrail ? 2 : 1;
}

// Five single bytes that the Windows code page maps but iconv's table leaves out:
// 0x80 is U+0080, 0xA0 and 0xFD to 0xFF are the private-use characters U+F8F0 to U+F8F3.
// Handling them here keeps such bytes of a file intact through a read and a write.
struct ExtraByte {
    unsigned char byte;
    const char* utf8;
};
constexpr ExtraByte kExtraBytes[] = {
    {0x80, "\xC2\x80"},
    {0xA0, "\xEF\xA3\xB0"},
    {0xFD, "\xEF\xA3\xB1"},
    {0xFE, "\xEF\xA3\xB2"},
    {0xFF, "\xEF\xA3\xB3"},
};

// On a CP932 byte iconv rejects: its UTF-8 form when it is one of the extra bytes.
QByteArray extraToUtf8(const char* in, size_t /*inLeft*/, size_t* used)
{
    const auto b = static_cast<unsigned char>(*in);
    for (const ExtraByte& e : kExtraBytes) {
        if (e.byte == b) {
            *used = 1;
            return QByteArray(e.utf8);
        }
    }
    return {};
}

// On a UTF-8 character iconv rejects: its CP932 byte when it is one of the extra characters.
QByteArray extraFromUtf8(const char* in, size_t inLeft, size_t* used)
{
    for (const ExtraByte& e : kExtraBytes) {
        const size_t n = std::strlen(e.utf8);
        if (inLeft >= n && std::memcmp(in, e.utf8, n) == 0) {
            *used = n;
            return QByteArray(1, static_cast<char>(e.byte));
        }
    }
    return {};
}

// Runs iconv over the whole input; on a character it cannot convert it appends the
// character's mapping from `extra` when there is one, else `replacement`, and skips the
// character (skipLength tells how many input bytes).
template <typename SkipLength, typename Extra>
QByteArray convert(iconv_t cd, const char* data, size_t length, const QByteArray& replacement,
                   SkipLength skipLength, Extra extra)
{
    QByteArray out;
    out.reserve(static_cast<qsizetype>(length * 2 + 4));
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(data);
    size_t inLeft = length;
    char buffer[1024];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<qsizetype>(outPtr - buffer));
        if (r != static_cast<size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL (a truncated sequence at the end): substitute and go on.
        size_t used = 0;
        const QByteArray mapped = extra(in, inLeft, &used);
        if (used > 0) {
            in += used;
            inLeft -= used;
            out.append(mapped);
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            continue;
        }
        size_t skip = std::min(inLeft, skipLength(in, inLeft));
        if (skip == 0) skip = 1;
        in += skip;
        inLeft -= skip;
        out.append(replacement);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

bool isAscii(const char* data, qsizetype length)
{
    for (qsizetype i = 0; i < length; ++i)
        if (static_cast<unsigned char>(data[i]) >= 0x80)
            return false;
    return true;
}

} // namespace

QByteArray fromUnicode(const QString& text)
{
    if (text.isEmpty())
        return {};
    QByteArray utf8 = text.toUtf8();
    if (isAscii(utf8.constData(), utf8.size()))
        return utf8;
    return convert(toCp932(), utf8.constData(), static_cast<size_t>(utf8.size()), QByteArray("?"),
                   utf8SequenceLength, extraFromUtf8);
}

QString toUnicode(const char* bytes, qsizetype length)
{
    if (length <= 0)
        return {};
    if (isAscii(bytes, length))
        return QString::fromLatin1(bytes, length);
    QByteArray utf8 = convert(fromCp932(), bytes, static_cast<size_t>(length),
                              QByteArray("\xEF\xBF\xBD"), cp932SequenceLength, extraToUtf8);
    return QString::fromUtf8(utf8);
}

QString toUnicode(const QByteArray& bytes)
{
    return toUnicode(bytes.constData(), bytes.size());
}

qsizetype byteLength(const QString& text)
{
    return fromUnicode(text).size();
}

} // namespace cp932
