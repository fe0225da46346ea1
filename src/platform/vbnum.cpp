/*
 * Converts numbers to text, text to numbers, and values to narrower types. On the way out toDigits
 * breaks a value into decimal digits; generalText writes them plainly or with an exponent, while
 * formatNumber rounds them and has render place them into a mask measured by analyse. On the way
 * in readWhole accepts the entire text or refuses it and Val reads only the leading number, both
 * using DecimalReader for decimals and readRadix with radixValue for the &H and &O forms. Reading
 * failures travel as a ReadResult, and the public functions raise them, return false or hand back
 * the unchanged text.
 */
#include "platform/vbnum.h"

#include "platform/vbraise.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>

namespace vb {
namespace {

// ---------------------------------------------------------------------------------------
// Decimal digits of a value: d[0] d[1] … d[n-1] with d[0] in the 10^e place; n == 0 is zero.
// No trailing zero digits are kept.
struct Digits {
    // Digit values 0 to 9, not characters: 1234.5 is 1 2 3 4 5 with n = 5 and e = 3.
    char d[24];
    int n = 0;
    int e = 0;
};

// The value's decimal text with `precision` significant digits (15 for a Double, 7 for a
// Single), the way the number is seen before any mask rounds it.
template <class T>
Digits toDigits(T magnitude, int precision)
{
    Digits x;
    if (magnitude == 0)
        return x;
    char buf[48];
    // The argument has to be finite and not negative, since a minus sign would be stored as a
    // digit. Scientific form counts the digits after the point, hence precision - 1: 0.00123 at 15
    // digits prints as 1.23000000000000e-03, which ends as 1 2 3 with e = -3.
    auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific,
                             precision - 1);
    const char* p = buf;
    while (p < res.ptr && *p != 'e') {
        if (*p != '.')
            x.d[x.n++] = static_cast<char>(*p - '0');
        ++p;
    }
    int exp = 0;
    bool expNeg = false;
    if (p < res.ptr) {
        ++p; // 'e'
        if (*p == '-' || *p == '+')
            expNeg = *p++ == '-';
        for (; p < res.ptr; ++p)
            exp = exp * 10 + (*p - '0');
    }
    x.e = expNeg ? -exp : exp;
    while (x.n > 0 && x.d[x.n - 1] == 0)
        --x.n;
    return x;
}

// Rounds half away from zero to `decimals` places after the point.
void roundDigits(Digits& x, int decimals)
{
    if (x.n == 0)
        return;
    // Rounding works on the decimal digits, not the binary value: 2.675 to 2 places has keep = 3,
    // the next digit is 5, and the result is 2.68 although the nearest Double lies just below
    // 2.675.
    const int keep = x.e + decimals + 1; // digits that stay
    if (keep >= x.n)
        return;
    // The value is below a tenth of the last kept place, such as 0.04 to 0 places, and becomes
    // zero. With keep at 0 the first digit still decides: 0.6 goes on to become 1.
    if (keep < 0) {
        x.n = 0;
        return;
    }
    const bool up = x.d[keep] >= 5;
    x.n = keep;
    if (up) {
        // Nines turned over by the carry become zeros, which are not stored, so the number is cut
        // after the raised digit: 1.299 to 2 places turns 1 2 9 into 1 3.
        int i = keep - 1;
        while (i >= 0 && x.d[i] == 9)
            --i;
        if (i < 0) {
            x.d[0] = 1;
            x.n = 1;
            x.e += 1;
        } else {
            x.d[i] = static_cast<char>(x.d[i] + 1);
            x.n = i + 1;
        }
    }
    while (x.n > 0 && x.d[x.n - 1] == 0)
        --x.n;
}

// The digit in the 10^power place.
inline int digitAt(const Digits& x, int power)
{
    const int idx = x.e - power;
    return (idx >= 0 && idx < x.n) ? x.d[idx] : 0;
}

// ---------------------------------------------------------------------------------------
// General number text (CStr / Str).

QString nonFiniteText(double v)
{
    // The texts the Windows run-time library gives these values.
    if (std::isnan(v))
        return QStringLiteral("-1.#IND");
    return v < 0 ? QStringLiteral("-1.#INF") : QStringLiteral("1.#INF");
}

template <class T>
QString generalText(T v, int precision, bool strStyle)
{
    if (!std::isfinite(v))
        return nonFiniteText(static_cast<double>(v));
    const Digits x = toDigits(std::fabs(v), precision);
    char buf[64];
    int len = 0;
    // Str reserves a column for the sign: 5 becomes a blank and 5, while CStr gives the bare
    // digit.
    if (v < 0 && x.n > 0)
        buf[len++] = '-';
    else if (strStyle)
        buf[len++] = ' ';
    if (x.n == 0) {
        buf[len++] = '0';
    } else if (x.e >= precision || x.e < -4) {
        // Exponent form starts where plain digits would need zeros past the known precision. For a
        // Double 1E+15 has it and 123456789012345 does not; small values get it below 0.0001, so
        // 0.00001 is 1E-05.
        buf[len++] = static_cast<char>('0' + x.d[0]);
        if (x.n > 1) {
            buf[len++] = '.';
            for (int i = 1; i < x.n; ++i)
                buf[len++] = static_cast<char>('0' + x.d[i]);
        }
        buf[len++] = 'E';
        buf[len++] = x.e < 0 ? '-' : '+';
        const int a = std::abs(x.e);
        if (a >= 100)
            buf[len++] = static_cast<char>('0' + a / 100);
        buf[len++] = static_cast<char>('0' + a / 10 % 10);
        buf[len++] = static_cast<char>('0' + a % 10);
    } else if (x.e >= 0) {
        for (int i = 0; i <= x.e; ++i)
            buf[len++] = static_cast<char>('0' + (i < x.n ? x.d[i] : 0));
        if (x.n > x.e + 1) {
            buf[len++] = '.';
            for (int i = x.e + 1; i < x.n; ++i)
                buf[len++] = static_cast<char>('0' + x.d[i]);
        }
    } else {
        // 0.05 is 0.05 for CStr and .05 after the sign column for Str.
        if (!strStyle)
            buf[len++] = '0';
        buf[len++] = '.';
        for (int i = -1; i > x.e; --i)
            buf[len++] = '0';
        for (int i = 0; i < x.n; ++i)
            buf[len++] = static_cast<char>('0' + x.d[i]);
    }
    return QString::fromLatin1(buf, len);
}

// ---------------------------------------------------------------------------------------
// Masks.

enum class Tok { IntDigit, DecDigit, Point, Group, Percent, Literal };

// Walks the first section of a mask and reports each element to f(Tok, char16_t).
template <class F>
void scanMask(const QString& mask, F&& f)
{
    // Both analyse and render walk the mask through here, so the places one counts are the places
    // the other fills.
    const QChar* p = mask.constData();
    const qsizetype n = mask.size();
    bool afterPoint = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        switch (c) {
        case u'0':
        case u'#':
            f(afterPoint ? Tok::DecDigit : Tok::IntDigit, c);
            break;
        case u'.':
            if (afterPoint) {
                f(Tok::Literal, c);
            } else {
                afterPoint = true;
                f(Tok::Point, c);
            }
            break;
        case u',':
            f(afterPoint ? Tok::Literal : Tok::Group, c);
            break;
        case u'%':
            f(Tok::Percent, c);
            break;
        case u';':
            // Later sections have no effect: a negative value uses the first section with a minus
            // in front.
            return;
        case u'\\':
            if (i + 1 < n)
                f(Tok::Literal, p[++i].unicode());
            break;
        case u'"':
            while (++i < n && p[i] != u'"')
                f(Tok::Literal, p[i].unicode());
            break;
        default:
            f(Tok::Literal, c);
            break;
        }
    }
}

// For "#,##0.0#" the result is intPlaces 4, minInt 1, decPlaces 2 and minDec 1, with group and
// point set.
struct MaskInfo {
    int intPlaces = 0;  // '0'/'#' before the point
    int minInt = 0;     // integer digits always written (from the first '0' on)
    int decPlaces = 0;  // '0'/'#' after the point
    int minDec = 0;     // decimals always written (up to the last '0')
    bool group = false;
    bool point = false;
    bool percent = false;
    bool textPlaceholder = false; // '@' or '&'
};

MaskInfo analyse(const QString& mask)
{
    MaskInfo m;
    int firstZero = -1;
    scanMask(mask, [&](Tok t, char16_t c) {
        switch (t) {
        case Tok::IntDigit:
            if (c == u'0' && firstZero < 0)
                firstZero = m.intPlaces;
            ++m.intPlaces;
            break;
        case Tok::DecDigit:
            ++m.decPlaces;
            if (c == u'0')
                m.minDec = m.decPlaces;
            break;
        case Tok::Point: m.point = true; break;
        case Tok::Group: m.group = true; break;
        case Tok::Percent: m.percent = true; break;
        case Tok::Literal:
            if (c == u'@' || c == u'&')
                m.textPlaceholder = true;
            break;
        }
    });
    // A '#' after the first '0' counts as a '0': "0##" has minInt 3 and shows 5 as 005.
    m.minInt = firstZero < 0 ? 0 : m.intPlaces - firstZero;
    return m;
}

QString render(bool negative, const Digits& x, const QString& mask, const MaskInfo& m)
{
    const int intDigits = (x.n > 0 && x.e >= 0) ? x.e + 1 : 0;
    const int padded = std::max(intDigits, m.minInt);
    // lastFrac is how many decimals the rounded value needs. Under "0.0##" 1.25 needs 2 and shows
    // 1.25, while 2 needs none and minDec makes it 2.0.
    const int lastFrac = x.n > 0 ? std::max(0, x.n - 1 - x.e) : 0;
    const int shownDec = std::max(m.minDec, std::min(lastFrac, m.decPlaces));

    QString out;
    out.reserve(mask.size() + padded + padded / 3 + 2);
    if (negative)
        out += QLatin1Char('-');
    auto putInt = [&](int power) {
        out += QLatin1Char(static_cast<char>('0' + digitAt(x, power)));
        // The comma follows the digit in the thousands place, the millions place and so on; where
        // it stands before the point of the mask does not matter.
        if (m.group && power > 0 && power % 3 == 0)
            out += QLatin1Char(',');
    };
    auto putAllInt = [&] {
        for (int k = padded - 1; k >= 0; --k)
            putInt(k);
    };
    int intIndex = 0;
    int decIndex = 0;
    scanMask(mask, [&](Tok t, char16_t c) {
        switch (t) {
        case Tok::IntDigit: {
            // Digits beyond the placeholders all go where the first placeholder stands.
            if (intIndex == 0)
                for (int k = padded - 1; k >= m.intPlaces; --k)
                    putInt(k);
            // Placeholders count down to the units place. Under "0-00" the value 12345 puts 1, 2
            // and 3 at the first one and gives 123-45; under "###" the value 7 skips the first
            // two.
            const int power = m.intPlaces - 1 - intIndex;
            if (power < padded)
                putInt(power);
            ++intIndex;
            break;
        }
        case Tok::Point:
            // Without integer placeholders the integer part goes in front of the point: 12.5 under
            // ".00" is 12.50.
            if (m.intPlaces == 0)
                putAllInt();
            out += QLatin1Char('.');
            break;
        case Tok::DecDigit:
            ++decIndex;
            if (decIndex <= shownDec)
                out += QLatin1Char(static_cast<char>('0' + digitAt(x, -decIndex)));
            break;
        case Tok::Group: break;
        case Tok::Percent: out += QLatin1Char('%'); break;
        case Tok::Literal: out += QChar(c); break;
        }
    });
    if (m.intPlaces == 0 && !m.point)
        putAllInt();
    return out;
}

template <class T>
QString formatNumber(T value, const QString& mask, int precision)
{
    if (mask.isEmpty() || !std::isfinite(value))
        return generalText(value, precision, false);
    const MaskInfo m = analyse(mask);
    if (m.textPlaceholder && m.intPlaces == 0 && m.decPlaces == 0 && !m.point)
        return generalText(value, precision, false);
    Digits x = toDigits(std::fabs(value), precision);
    // Moving the exponent multiplies by 100 without a floating-point error, and has to come before
    // the rounding: 0.125 under "0%" becomes 12.5 and then 13%.
    if (m.percent && x.n > 0)
        x.e += 2;
    roundDigits(x, m.decPlaces);
    // The sign follows the value, not its rounded form: -0.4 under "0" is "-0".
    return render(value < 0, x, mask, m);
}

// ---------------------------------------------------------------------------------------
// Reading numbers.

// Full-width forms as typed through an input method read as their ASCII forms.
inline char16_t fold(char16_t c)
{
    if (c >= 0xFF01 && c <= 0xFF5E)
        return static_cast<char16_t>(c - 0xFEE0);
    if (c == 0x3000)
        return u' ';
    if (c == 0x2212)
        return u'-';
    return c;
}

inline bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
inline bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}
// The currency sign of the Japanese locale: the yen sign, which the Japanese code page puts
// where the backslash stands.
inline bool isCurrency(char16_t c) { return c == u'\\' || c == 0x00A5 || c == 0xFFE5; }
inline int hexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

enum class ReadResult { Ok, NotNumber, Overflow };

// Collects the parts of a decimal number and converts them exactly (correctly rounded).
class DecimalReader {
public:
    void negative(bool neg) { neg_ = neg; }
    void intDigit(char16_t c) { mantissa(c, false); }
    void fracDigit(char16_t c) { mantissa(c, true); }
    void exponentDigit(char16_t c)
    {
        // The cap keeps a long run of exponent digits from overflowing; the value is far beyond
        // the limits in finish() by then.
        if (exp_ < 100000000)
            exp_ = exp_ * 10 + (c - u'0');
    }
    void exponentNegative(bool neg) { expNeg_ = neg; }

    ReadResult finish(double& out) const
    {
        out = 0;
        // Only zeros were read, so the exponent does not matter: 0E999 is 0.
        if (digits_.isEmpty())
            return ReadResult::Ok; // zero
        // 12.5E3 is held as 125 with one fraction digit, so scale is 2 and the text converted is
        // 125e2. Its magnitude is 5, as 12500 is below 10^5.
        const long long scale = (expNeg_ ? -exp_ : exp_) - fracDigits_;
        const long long magnitude = digits_.size() + scale; // value < 10^magnitude
        if (magnitude > 400)
            return ReadResult::Overflow;
        if (magnitude < -400)
            return ReadResult::Ok; // underflows to zero
        QVarLengthArray<char, 96> text;
        if (neg_)
            text.append('-');
        text.append(digits_.constData(), digits_.size());
        char expText[24];
        expText[0] = 'e';
        auto r = std::to_chars(expText + 1, expText + sizeof expText, scale);
        text.append(expText, r.ptr - expText);
        double v = 0;
        auto res = std::from_chars(text.constData(), text.constData() + text.size(), v);
        // from_chars gives the same code for too large and too small, and the magnitude tells them
        // apart.
        if (res.ec == std::errc::result_out_of_range) {
            if (magnitude > 0)
                return ReadResult::Overflow;
            v = 0;
        }
        if (std::isinf(v))
            return ReadResult::Overflow;
        out = v;
        return ReadResult::Ok;
    }

private:
    void mantissa(char16_t c, bool fraction)
    {
        // Counted before the zero test below, because in 0.05 the dropped zero still shifts the
        // scale to -2.
        if (fraction)
            ++fracDigits_;
        if (c == u'0' && digits_.isEmpty())
            return; // leading zeros carry no digit
        digits_.append(static_cast<char>(c));
    }

    QVarLengthArray<char, 48> digits_;
    long long fracDigits_ = 0;
    long long exp_ = 0;
    bool expNeg_ = false;
    bool neg_ = false;
};

// "&H…" / "&O…": a 16-bit pattern when it fits in 16 bits, else a 32-bit one.
ReadResult radixValue(unsigned long long bits, double& out)
{
    if (bits > 0xFFFFFFFFull)
        return ReadResult::Overflow;
    // The pattern is read as signed: &HFFFF is -1 and &H8000 is -32768, but &H10000 no longer fits
    // 16 bits and is 65536.
    if (bits <= 0xFFFF)
        out = static_cast<int16_t>(static_cast<uint16_t>(bits));
    else
        out = static_cast<int32_t>(static_cast<uint32_t>(bits));
    return ReadResult::Ok;
}

inline int radixDigit(bool hex, char16_t c)
{
    if (hex)
        return hexValue(c);
    return (c >= u'0' && c <= u'7') ? c - u'0' : -1;
}

// Reads the digits of an "&H"/"&O" form: peek() gives the character at the reading position,
// advance() steps over it. Returns the number of digits read; bits stops above 32 bits.
template <class Peek, class Advance>
int readRadix(bool hex, Peek&& peek, Advance&& advance, unsigned long long& bits)
{
    int count = 0;
    bits = 0;
    for (int v = radixDigit(hex, peek()); v >= 0; v = radixDigit(hex, peek())) {
        advance();
        // Once above 32 bits the value stays there, so radixValue reports the overflow, while the
        // remaining digits are still consumed.
        if (bits <= 0xFFFFFFFFull)
            bits = bits * (hex ? 16 : 8) + static_cast<unsigned>(v);
        ++count;
    }
    return count;
}

// The whole-text reading of IsNumeric and CDbl.
ReadResult readWhole(const QString& text, double& out)
{
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    // The zero returned at the end matches none of the characters tested for, so the code below
    // can look ahead without a bounds check.
    auto at = [&]() -> char16_t { return i < n ? fold(p[i].unicode()) : char16_t(0); };
    auto skipBlanks = [&] {
        while (i < n && isBlank(at()))
            ++i;
    };

    skipBlanks();
    bool sign = false, neg = false, paren = false, currency = false;
    // Each prefix may come once, with the currency sign before or after the other, but a sign and
    // a parenthesis exclude each other: "-(5)" is refused.
    for (;;) {
        const char16_t c = at();
        if ((c == u'+' || c == u'-') && !sign && !paren) {
            sign = true;
            neg = c == u'-';
        } else if (c == u'(' && !paren && !sign) {
            paren = true;
        } else if (isCurrency(c) && !currency) {
            currency = true;
        } else {
            break;
        }
        ++i;
        skipBlanks();
    }

    double value = 0;
    if (at() == u'&') {
        ++i;
        const char16_t k = at();
        if (k != u'H' && k != u'h' && k != u'O' && k != u'o')
            return ReadResult::NotNumber;
        ++i;
        const bool hex = k == u'H' || k == u'h';
        unsigned long long bits = 0;
        if (readRadix(hex, at, [&] { ++i; }, bits) == 0)
            return ReadResult::NotNumber;
        if (radixValue(bits, value) == ReadResult::Overflow)
            return ReadResult::Overflow;
    } else {
        DecimalReader dec;
        int digits = 0;
        // Commas are skipped after the first digit without checking group sizes: "1,2,3" is 123,
        // but ",5" is refused.
        while (i < n) {
            const char16_t c = at();
            if (isDigit(c)) {
                dec.intDigit(c);
                ++digits;
            } else if (c != u',' || digits == 0) {
                break;
            }
            ++i;
        }
        if (at() == u'.') {
            ++i;
            while (i < n && isDigit(at())) {
                dec.fracDigit(at());
                ++digits;
                ++i;
            }
        }
        if (digits == 0)
            return ReadResult::NotNumber;
        const char16_t e = at();
        if (e == u'E' || e == u'e' || e == u'D' || e == u'd') {
            ++i;
            if (at() == u'+' || at() == u'-') {
                dec.exponentNegative(at() == u'-');
                ++i;
            }
            // A bare "1E" is refused here, whereas Val falls back to the mantissa.
            if (!isDigit(at()))
                return ReadResult::NotNumber;
            while (i < n && isDigit(at())) {
                dec.exponentDigit(at());
                ++i;
            }
        }
        const ReadResult r = dec.finish(value);
        if (r != ReadResult::Ok)
            return r;
    }

    skipBlanks();
    const char16_t t = at();
    // A sign may follow the number when none came before: "5-" is -5.
    if ((t == u'+' || t == u'-') && !sign && !paren) {
        sign = true;
        neg = t == u'-';
        ++i;
        skipBlanks();
    }
    if (paren) {
        if (at() != u')')
            return ReadResult::NotNumber;
        ++i;
        skipBlanks();
        neg = true;
    }
    // Anything left over refuses the text, so "12abc" fails. Only past this point is out written.
    if (i != n)
        return ReadResult::NotNumber;
    out = neg ? -value : value;
    return ReadResult::Ok;
}

// Round half to even, independent of the floating-point rounding mode.
double roundHalfEven(double v)
{
    // The tie goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 has floor -3, which
    // is odd, and gives -2.
    const double f = std::floor(v);
    const double diff = v - f;
    if (diff > 0.5)
        return f + 1;
    if (diff < 0.5)
        return f;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

double roundedInRange(double v, double lo, double hi, const char* name)
{
    // NaN compares false with both limits, so the range test would let it through.
    if (std::isnan(v))
        raise(ErrOverflow, QLatin1String(name));
    const double r = roundHalfEven(v);
    // The limits apply after rounding: CInt takes 32767.4 but refuses 32767.5, which rounds to
    // 32768. Infinity fails here too.
    if (r < lo || r > hi)
        raise(ErrOverflow, QLatin1String(name));
    return r;
}

} // namespace

// ---------------------------------------------------------------------------------------

QString Format(double value, const QString& mask) { return formatNumber(value, mask, 15); }
QString Format(float value, const QString& mask) { return formatNumber(value, mask, 7); }

QString Format(const QString& text, const QString& mask)
{
    if (mask.isEmpty())
        return text;
    double v = 0;
    // Text that is no number, or one too large, comes back unchanged.
    if (readWhole(text, v) != ReadResult::Ok)
        return text;
    return Format(v, mask);
}

// For -2.5 Int gives -3 and Fix gives -2.
double Int(double v) { return std::floor(v); }
double Fix(double v) { return std::trunc(v); }

int16_t CInt(double v) { return static_cast<int16_t>(roundedInRange(v, -32768.0, 32767.0, "CInt")); }
int32_t CLng(double v)
{
    return static_cast<int32_t>(roundedInRange(v, -2147483648.0, 2147483647.0, "CLng"));
}
uint8_t CByte(double v) { return static_cast<uint8_t>(roundedInRange(v, 0.0, 255.0, "CByte")); }

float CSng(double v)
{
    if (std::isnan(v))
        return std::numeric_limits<float>::quiet_NaN();
    // Infinity is refused by this test too, whereas NaN was passed on above.
    if (std::fabs(v) > static_cast<double>(FLT_MAX))
        raise(ErrOverflow, QStringLiteral("CSng"));
    return static_cast<float>(v);
}

QString CStr(double v) { return generalText(v, 15, false); }
// Seven digits hide the binary rest of a Single: 0.1 prints as 0.1, where 15 digits would give
// 0.100000001490116.
QString CStr(float v) { return generalText(v, 7, false); }
QString Str(double v) { return generalText(v, 15, true); }
QString Str(float v) { return generalText(v, 7, true); }

double Val(const QString& text)
{
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Blanks, tabs and line feeds are skipped wherever they stand.
    auto skip = [&] {
        while (i < n) {
            const char16_t c = fold(p[i].unicode());
            if (c != u' ' && c != u'\t' && c != u'\n')
                break;
            ++i;
        }
    };
    // Every look skips blanks first and leaves i on the character returned, so "1 2 3" reads as
    // 123.
    auto at = [&]() -> char16_t {
        skip();
        return i < n ? fold(p[i].unicode()) : char16_t(0);
    };

    if (at() == u'&') {
        ++i;
        const char16_t k = at();
        const bool hex = k == u'H' || k == u'h';
        if (!hex && k != u'O' && k != u'o')
            return 0;
        ++i;
        unsigned long long bits = 0;
        readRadix(hex, at, [&] { ++i; }, bits);
        double v = 0;
        if (radixValue(bits, v) == ReadResult::Overflow)
            raise(ErrOverflow, QStringLiteral("Val"));
        return v;
    }

    DecimalReader dec;
    const char16_t s = at();
    if (s == u'-' || s == u'+') {
        dec.negative(s == u'-');
        ++i;
    }
    int digits = 0;
    // Unlike readWhole this takes no commas, so "1,234" gives 1.
    while (isDigit(at())) {
        dec.intDigit(at());
        ++digits;
        ++i;
    }
    if (at() == u'.') {
        ++i;
        while (isDigit(at())) {
            dec.fracDigit(at());
            ++digits;
            ++i;
        }
    }
    // Text without a leading number is 0, not an error.
    if (digits == 0)
        return 0;
    const char16_t e = at();
    if (e == u'E' || e == u'e' || e == u'D' || e == u'd') {
        const qsizetype mark = i;
        ++i;
        bool expNeg = false;
        if (at() == u'+' || at() == u'-') {
            expNeg = at() == u'-';
            ++i;
        }
        if (isDigit(at())) {
            dec.exponentNegative(expNeg);
            while (isDigit(at())) {
                dec.exponentDigit(at());
                ++i;
            }
        } else {
            i = mark; // "1e" or "1e+" : the mantissa alone
        }
    }
    double v = 0;
    if (dec.finish(v) == ReadResult::Overflow)
        raise(ErrOverflow, QStringLiteral("Val"));
    return v;
}

bool IsNumeric(const QString& text)
{
    double v = 0;
    // A number too large for a Double also counts as not numeric.
    return readWhole(text, v) == ReadResult::Ok;
}

double CDbl(const QString& text)
{
    double v = 0;
    // Too large and not a number are told apart here: "1E999" raises overflow and "abc" a type
    // mismatch.
    switch (readWhole(text, v)) {
    case ReadResult::Ok: return v;
    case ReadResult::Overflow: raise(ErrOverflow, QStringLiteral("CDbl"));
    case ReadResult::NotNumber: break;
    }
    raise(ErrTypeMismatch, QStringLiteral("CDbl"));
}

} // namespace vb
