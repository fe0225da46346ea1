#include "reports/fontaliases.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace reports {

namespace {

constexpr uint32_t tag(char a, char b, char c, char d)
{
    return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) |
           uint32_t(uint8_t(d));
}

constexpr uint32_t kMaxCodePoint = 0x10FFFF;
// More mapped code points than any font this program draws with has (the largest CJK fonts map
// under 100 000): a map beyond it is refused rather than walked.
constexpr uint64_t kMaxMapped = 0x40000;

// Big-endian reads that refuse to leave the bytes.
class Reader {
public:
    explicit Reader(const QByteArray& b) : b_(b) {}
    bool has(uint64_t offset, uint64_t length) const { return offset + length <= uint64_t(b_.size()); }
    std::optional<uint16_t> u16(uint64_t o) const
    {
        if (!has(o, 2))
            return std::nullopt;
        return uint16_t((uint8_t(b_[qsizetype(o)]) << 8) | uint8_t(b_[qsizetype(o + 1)]));
    }
    std::optional<uint32_t> u32(uint64_t o) const
    {
        if (!has(o, 4))
            return std::nullopt;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = (v << 8) | uint8_t(b_[qsizetype(o + i)]);
        return v;
    }
    QByteArray mid(uint64_t o, uint64_t n) const { return b_.mid(qsizetype(o), qsizetype(n)); }

private:
    const QByteArray& b_;
};

void put16(QByteArray& out, uint32_t v)
{
    out.append(char((v >> 8) & 0xFF));
    out.append(char(v & 0xFF));
}

void put32(QByteArray& out, uint32_t v)
{
    put16(out, v >> 16);
    put16(out, v & 0xFFFF);
}

void set32(QByteArray& out, qsizetype at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = char((v >> (24 - 8 * i)) & 0xFF);
}

// The sum of the big-endian words of the bytes, the last word padded with zeros.
uint32_t checksum(const char* data, qsizetype size)
{
    const auto* b = reinterpret_cast<const uint8_t*>(data);
    uint32_t sum = 0;
    qsizetype i = 0;
    for (; i + 4 <= size; i += 4)
        sum += (uint32_t(b[i]) << 24) | (uint32_t(b[i + 1]) << 16) | (uint32_t(b[i + 2]) << 8) | uint32_t(b[i + 3]);
    if (i < size) {
        uint32_t word = 0;
        for (int k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < size ? b[i + k] : 0);
        sum += word;
    }
    return sum;
}

uint32_t checksum(const QByteArray& data) { return checksum(data.constData(), data.size()); }

// A table of the font: the bytes of the original where it stays as it is (the glyphs, most of
// the file, are never copied but once into the rewritten font), its own bytes where rewritten.
struct Table {
    uint32_t tag = 0;
    const char* bytes = nullptr;
    qsizetype size = 0;
    QByteArray own;

    void replace(QByteArray data)
    {
        own = std::move(data);
        bytes = own.constData();
        size = own.size();
    }
    QByteArray copy() const { return QByteArray(bytes, size); }
};

using CodeMap = std::vector<std::pair<uint32_t, uint32_t>>; // (code point, glyph)

// Format 4 (BMP) subtable.
bool readFormat4(const Reader& r, uint64_t at, CodeMap& out)
{
    const auto length = r.u16(at + 2);
    const auto segX2 = r.u16(at + 6);
    if (!length || !segX2 || *segX2 % 2 != 0)
        return false;
    const uint32_t seg = *segX2 / 2;
    const uint64_t ends = at + 14, starts = ends + 2 * seg + 2, deltas = starts + 2 * seg,
                   ranges = deltas + 2 * seg;
    if (!r.has(ranges, 2 * uint64_t(seg)))
        return false;
    uint64_t total = 0;
    for (uint32_t i = 0; i < seg; ++i) {
        const uint32_t end = *r.u16(ends + 2 * i), start = *r.u16(starts + 2 * i);
        const uint16_t delta = *r.u16(deltas + 2 * i), range = *r.u16(ranges + 2 * i);
        if (start > end)
            continue;
        // Segments may not cover the plane more than once or twice over.
        total += end - start + 1;
        if (total > 2 * 0x10000)
            return false;
        for (uint32_t c = start; c <= end && c != 0xFFFF; ++c) {
            uint32_t g = 0;
            if (range == 0) {
                g = (c + delta) & 0xFFFF;
            } else {
                const auto v = r.u16(ranges + 2 * i + range + 2 * (c - start));
                if (!v)
                    return false;
                g = *v == 0 ? 0 : (*v + delta) & 0xFFFF;
            }
            if (g != 0)
                out.emplace_back(c, g);
        }
    }
    return true;
}

// Format 12 (all planes) subtable.
bool readFormat12(const Reader& r, uint64_t at, CodeMap& out)
{
    const auto groups = r.u32(at + 12);
    if (!groups || !r.has(at + 16, uint64_t(*groups) * 12))
        return false;
    uint64_t total = 0;
    for (uint32_t i = 0; i < *groups; ++i) {
        const uint64_t g = at + 16 + uint64_t(i) * 12;
        const uint32_t start = *r.u32(g), end = *r.u32(g + 4), glyph = *r.u32(g + 8);
        if (start > end || end > kMaxCodePoint)
            return false;
        total += end - start + 1;
        if (total > kMaxMapped)
            return false;
        for (uint32_t c = start; c <= end; ++c)
            out.emplace_back(c, glyph + (c - start));
    }
    return true;
}

struct Cmap {
    CodeMap map;
    QByteArray variations; // a format 14 subtable, kept as it is
};

std::optional<Cmap> readCmap(const QByteArray& bytes)
{
    const Reader r(bytes);
    const auto count = r.u16(2);
    if (!count)
        return std::nullopt;
    std::optional<uint64_t> full, bmp, variations;
    for (uint32_t i = 0; i < *count; ++i) {
        const auto platform = r.u16(4 + 8 * i), encoding = r.u16(6 + 8 * i);
        const auto offset = r.u32(8 + 8 * i);
        if (!platform || !encoding || !offset)
            return std::nullopt;
        const auto format = r.u16(*offset);
        if (!format)
            return std::nullopt;
        const bool unicode = *platform == 0 || (*platform == 3 && (*encoding == 1 || *encoding == 10));
        if (unicode && *format == 12)
            full = *offset;
        else if (unicode && *format == 4)
            bmp = *offset;
        else if (*platform == 0 && *encoding == 5 && *format == 14)
            variations = *offset;
    }
    Cmap out;
    if (full) {
        if (!readFormat12(r, *full, out.map))
            return std::nullopt;
    } else if (bmp) {
        if (!readFormat4(r, *bmp, out.map))
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    // In code point order, one glyph a code point: where the subtable names one twice, its
    // later entry holds.
    std::stable_sort(out.map.begin(), out.map.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    CodeMap unique;
    for (const auto& e : out.map) {
        if (!unique.empty() && unique.back().first == e.first)
            unique.back() = e;
        else
            unique.push_back(e);
    }
    out.map = std::move(unique);
    if (variations) {
        const auto length = r.u32(*variations + 2);
        if (length && r.has(*variations, *length))
            out.variations = r.mid(*variations, *length);
    }
    return out;
}

bool isRadical(uint32_t c) { return c >= 0x2E80 && c <= 0x2FDF; }

bool isUnifiedIdeograph(uint32_t c)
{
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x20000 && c <= 0x3FFFF);
}

void dropRadicalAliases(CodeMap& map)
{
    std::vector<uint32_t> ideographGlyphs;
    for (const auto& [c, g] : map)
        if (isUnifiedIdeograph(c))
            ideographGlyphs.push_back(g);
    std::sort(ideographGlyphs.begin(), ideographGlyphs.end());
    std::erase_if(map, [&ideographGlyphs](const auto& e) {
        return isRadical(e.first) && std::binary_search(ideographGlyphs.begin(), ideographGlyphs.end(), e.second);
    });
}

QByteArray writeFormat12(const CodeMap& map)
{
    struct Group {
        uint32_t start, end, glyph;
    };
    std::vector<Group> groups;
    for (const auto& [c, g] : map) {
        if (!groups.empty() && groups.back().end + 1 == c && groups.back().glyph + (c - groups.back().start) == g)
            groups.back().end = c;
        else
            groups.push_back({c, c, g});
    }
    QByteArray out;
    put16(out, 12);
    put16(out, 0);
    put32(out, uint32_t(16 + 12 * groups.size()));
    put32(out, 0);
    put32(out, uint32_t(groups.size()));
    for (const Group& g : groups) {
        put32(out, g.start);
        put32(out, g.end);
        put32(out, g.glyph);
    }
    return out;
}

QByteArray writeCmap(const Cmap& cmap)
{
    const QByteArray full = writeFormat12(cmap.map);
    const bool withVariations = !cmap.variations.isEmpty();
    const uint32_t records = withVariations ? 3 : 2;
    const uint32_t first = 4 + 8 * records;
    QByteArray out;
    put16(out, 0);
    put16(out, records);
    // Unicode full repertoire, Unicode variation sequences, Windows full repertoire; both
    // full-repertoire records share the one subtable.
    put16(out, 0);
    put16(out, 4);
    put32(out, first);
    if (withVariations) {
        put16(out, 0);
        put16(out, 5);
        put32(out, first + uint32_t(full.size()));
    }
    put16(out, 3);
    put16(out, 10);
    put32(out, first);
    out += full;
    out += cmap.variations;
    return out;
}

struct NameRecord {
    uint16_t platform, encoding, language, id;
    QByteArray text;
};

std::optional<QByteArray> rewriteName(const QByteArray& bytes, const QString& family)
{
    const Reader r(bytes);
    const auto count = r.u16(2), storage = r.u16(4);
    if (!count || !storage)
        return std::nullopt;
    // The names that say which font this is are ours; the rest (copyright, licence, version,
    // designer) stay as the font gives them.
    static const std::set<uint16_t> replaced = {1, 3, 4, 6, 16, 17, 18, 21, 22};
    std::vector<NameRecord> kept;
    for (uint32_t i = 0; i < *count; ++i) {
        const uint64_t at = 6 + 12 * uint64_t(i);
        const auto platform = r.u16(at), encoding = r.u16(at + 2), language = r.u16(at + 4), id = r.u16(at + 6),
                   length = r.u16(at + 8), offset = r.u16(at + 10);
        if (!platform || !encoding || !language || !id || !length || !offset)
            return std::nullopt;
        if (replaced.count(*id))
            continue;
        if (!r.has(uint64_t(*storage) + *offset, *length))
            return std::nullopt;
        kept.push_back({*platform, *encoding, *language, *id, r.mid(uint64_t(*storage) + *offset, *length)});
    }
    auto utf16 = [](const QString& s) {
        QByteArray b;
        for (QChar ch : s)
            put16(b, ch.unicode());
        return b;
    };
    QString postscript;
    for (QChar ch : family)
        if (ch.unicode() > 32 && ch.unicode() < 127 && !QStringLiteral("[](){}<>/%").contains(ch))
            postscript += ch;
    const QString regular = QStringLiteral("Regular");
    kept.push_back({3, 1, 0x409, 1, utf16(family)});
    kept.push_back({3, 1, 0x409, 3, utf16(postscript + QStringLiteral("-Report"))});
    kept.push_back({3, 1, 0x409, 4, utf16(family)});
    kept.push_back({3, 1, 0x409, 6, utf16(postscript)});
    if (std::none_of(kept.begin(), kept.end(), [](const NameRecord& n) { return n.id == 2 && n.platform == 3; }))
        kept.push_back({3, 1, 0x409, 2, utf16(regular)});
    std::stable_sort(kept.begin(), kept.end(), [](const NameRecord& a, const NameRecord& b) {
        return std::tie(a.platform, a.encoding, a.language, a.id) < std::tie(b.platform, b.encoding, b.language, b.id);
    });
    QByteArray out, strings;
    put16(out, 0);
    put16(out, uint32_t(kept.size()));
    put16(out, uint32_t(6 + 12 * kept.size()));
    for (const NameRecord& n : kept) {
        if (strings.size() + n.text.size() > 0xFFFF)
            return std::nullopt;
        put16(out, n.platform);
        put16(out, n.encoding);
        put16(out, n.language);
        put16(out, n.id);
        put16(out, uint32_t(n.text.size()));
        put16(out, uint32_t(strings.size()));
        strings += n.text;
    }
    return out + strings;
}

} // namespace

QByteArray FontWithoutRadicalAliases(const QByteArray& font, const QString& family)
{
    const Reader r(font);
    const auto version = r.u32(0);
    const auto count = r.u16(4);
    if (!version || !count || *count == 0 ||
        (*version != 0x00010000 && *version != tag('O', 'T', 'T', 'O') && *version != tag('t', 'r', 'u', 'e')))
        return {};
    std::vector<Table> tables;
    std::set<uint32_t> seen;
    for (uint32_t i = 0; i < *count; ++i) {
        const uint64_t at = 12 + 16 * uint64_t(i);
        const auto t = r.u32(at), offset = r.u32(at + 8), length = r.u32(at + 12);
        if (!t || !offset || !length || !r.has(*offset, *length))
            return {};
        // A table listed twice: which of the two counts is anybody's guess, so no font.
        if (!seen.insert(*t).second)
            return {};
        if (*t == tag('D', 'S', 'I', 'G')) // a signature of the original bytes no longer holds
            continue;
        tables.push_back({*t, font.constData() + *offset, qsizetype(*length), {}});
    }
    auto find = [&tables](uint32_t t) -> Table* {
        for (Table& x : tables)
            if (x.tag == t)
                return &x;
        return nullptr;
    };
    Table* cmapTable = find(tag('c', 'm', 'a', 'p'));
    Table* nameTable = find(tag('n', 'a', 'm', 'e'));
    Table* head = find(tag('h', 'e', 'a', 'd'));
    if (!cmapTable || !nameTable || !head || head->size < 12)
        return {};
    std::optional<Cmap> cmap = readCmap(cmapTable->copy());
    if (!cmap || cmap->map.empty())
        return {};
    dropRadicalAliases(cmap->map);
    const std::optional<QByteArray> name = rewriteName(nameTable->copy(), family);
    if (!name)
        return {};
    cmapTable->replace(writeCmap(*cmap));
    nameTable->replace(*name);
    QByteArray headBytes = head->copy();
    set32(headBytes, 8, 0); // checkSumAdjustment, computed over the whole file below
    head->replace(std::move(headBytes));

    std::sort(tables.begin(), tables.end(), [](const Table& a, const Table& b) { return a.tag < b.tag; });
    const uint32_t n = uint32_t(tables.size());
    // Tables may share their bytes in the original; their copies must still fit the 32-bit
    // offsets of the directory.
    uint64_t total = 12 + 16 * uint64_t(n);
    for (const Table& t : tables)
        total += (uint64_t(t.size) + 3) & ~uint64_t(3);
    if (total > 0xFFFFFFFFu)
        return {};
    uint32_t power = 1, exponent = 0;
    while (power * 2 <= n) {
        power *= 2;
        ++exponent;
    }
    QByteArray directory;
    put32(directory, *version);
    put16(directory, n);
    put16(directory, power * 16);
    put16(directory, exponent);
    put16(directory, n * 16 - power * 16);
    uint32_t offset = 12 + 16 * n;
    qsizetype headOffset = -1;
    // The file's checksum is the directory's plus its tables' (each starts on a word and is
    // padded with zeros), so the file is not read again for it.
    uint32_t fileSum = 0;
    for (const Table& t : tables) {
        const uint32_t sum = checksum(t.bytes, t.size);
        fileSum += sum;
        put32(directory, t.tag);
        put32(directory, sum);
        put32(directory, offset);
        put32(directory, uint32_t(t.size));
        if (t.tag == tag('h', 'e', 'a', 'd'))
            headOffset = offset;
        offset += (uint32_t(t.size) + 3) & ~3u;
    }
    // The whole file written once into its final size: each table, padded with zeros to a
    // multiple of four bytes.
    QByteArray out(qsizetype(offset), Qt::Uninitialized);
    char* at = out.data();
    std::memcpy(at, directory.constData(), size_t(directory.size()));
    at += directory.size();
    for (const Table& t : tables) {
        std::memcpy(at, t.bytes, size_t(t.size));
        at += t.size;
        const qsizetype padded = (t.size + 3) & ~qsizetype(3);
        std::memset(at, 0, size_t(padded - t.size));
        at += padded - t.size;
    }
    fileSum += checksum(directory);
    set32(out, headOffset + 8, 0xB1B0AFBAu - fileSum);
    return out;
}

} // namespace reports
