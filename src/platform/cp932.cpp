#include "platform/cp932.h"

#include <iconv.h>

#include <cerrno>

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

// Length of the UTF-8 sequence that starts with byte b (1 for a stray byte).
int utf8SequenceLength(unsigned char b)
{
    if (b < 0x80) return 1;
    if ((b & 0xE0) == 0xC0) return 2;
    if ((b & 0xF0) == 0xE0) return 3;
    if ((b & 0xF8) == 0xF0) return 4;
    return 1;
}

// Runs iconv over the whole input; on a character it cannot convert it appends
// `replacement` and skips the character (skipLength tells how many input bytes).
template <typename SkipLength>
QByteArray convert(iconv_t cd, const char* data, size_t length, const QByteArray& replacement,
                   SkipLength skipLength)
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
        size_t skip = std::min(inLeft, static_cast<size_t>(skipLength(static_cast<unsigned char>(*in))));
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
                   utf8SequenceLength);
}

QString toUnicode(const char* bytes, qsizetype length)
{
    if (length <= 0)
        return {};
    if (isAscii(bytes, length))
        return QString::fromLatin1(bytes, length);
    QByteArray utf8 = convert(fromCp932(), bytes, static_cast<size_t>(length),
                              QByteArray("\xEF\xBF\xBD"), [](unsigned char) { return 1; });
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
