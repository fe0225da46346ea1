#pragma once
// Fixed-layout records as byte images.
//
// A record that is handed to the engines by reference is a block of memory whose fields lie at
// fixed byte offsets: little-endian numbers, a 4-byte slot for each text, a 16-byte slot for
// each variant, members aligned to their own size up to 4 (doubles to 4, not 8) and padding
// between them. RecordImage holds exactly that block, with the texts (QString) and variants
// (vb::Variant) kept beside the bytes by the offset of their slot, so every field can be
// reached by the offset the engines use.
//
// A RecordLayout is the static description of one record type: its members in declaration
// order (numeric runs, texts, variants, arrays of a nested entry layout, nested records) and
// its size in memory. From it follow the file image (members in order, no padding; a text as
// a 16-bit byte count and CP932 bytes, a variant as its 16-bit type code and value), the image
// size, and the checks of every accessor: a numeric access must lie inside one stored run, a
// text or variant access must name a slot, anything else raises error 9. Padding therefore
// stays zero and never reaches a file, and bytes that no caller names (engine data) are kept,
// copied and saved unchanged.
//
// Plain structures (records of the program's own, whose fields are used by name) describe
// themselves by a field visitor instead: see FieldRecord at the end of this header.
#include "platform/vbfile.h"
#include "platform/vbraise.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <concepts>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

namespace rec {

class RecordLayout;

// One member of a layout. Offsets are from the start of the enclosing record or entry.
struct Member {
    enum class Kind : uint8_t { Run, Text, Variant, Array, Record };
    Kind kind = Kind::Run;
    int32_t offset = 0;
    int32_t length = 0; // Run: number of bytes
    int32_t count = 0;  // Array: number of entries
    int32_t stride = 0; // Array: distance between entries in memory
    const RecordLayout* nested = nullptr; // Array: entry layout; Record: the nested record
};

// Numeric fields lying back to back between two paddings (or one numeric field).
inline Member runAt(int32_t offset, int32_t length) { return {Member::Kind::Run, offset, length, 0, 0, nullptr}; }
// A text: 4 bytes in memory.
inline Member textAt(int32_t offset) { return {Member::Kind::Text, offset, 4, 0, 0, nullptr}; }
// A variant: 16 bytes in memory.
inline Member variantAt(int32_t offset) { return {Member::Kind::Variant, offset, 16, 0, 0, nullptr}; }
// `count` entries of `entry`, `stride` bytes apart, stored entry by entry in index order.
inline Member arrayAt(int32_t offset, int32_t count, int32_t stride, const RecordLayout& entry)
{
    return {Member::Kind::Array, offset, 0, count, stride, &entry};
}
// A nested record, stored in place by its own layout.
inline Member recordAt(int32_t offset, const RecordLayout& nested)
{
    return {Member::Kind::Record, offset, 0, 0, 0, &nested};
}

// The static description of one record type. A layout that contradicts itself (members out of
// order or overlapping, outside the record, a text or variant slot off a multiple of 4) is a
// fault of the program and throws std::logic_error when it is built.
class RecordLayout {
public:
    // One stored item of the flattened layout, in file order.
    struct Item {
        Member::Kind kind; // Run, Text or Variant only
        int32_t offset;    // from the start of the record
        int32_t length;    // Run: bytes; Text 4; Variant 16
        int32_t slot;      // Text / Variant: index among the record's texts / variants
    };

    // `memorySize` is the size of the record in memory including its trailing padding.
    RecordLayout(QString name, int32_t memorySize, std::vector<Member> members);
    RecordLayout(const RecordLayout&) = delete;
    RecordLayout& operator=(const RecordLayout&) = delete;

    const QString& name() const { return name_; }
    int32_t memorySize() const { return memorySize_; }
    // End of the last member: the size without the trailing padding.
    int32_t usedSize() const { return usedSize_; }
    // Fixed bytes of the file image (the numeric runs), and the number of texts and variants.
    int32_t imageBytes() const { return imageBytes_; }
    int32_t textCount() const { return static_cast<int32_t>(textOffsets_.size()); }
    int32_t variantCount() const { return static_cast<int32_t>(variantOffsets_.size()); }

    const std::vector<Member>& members() const { return members_; }
    const std::vector<Item>& items() const { return items_; }
    const std::vector<int32_t>& textOffsets() const { return textOffsets_; }
    const std::vector<int32_t>& variantOffsets() const { return variantOffsets_; }

    // True when the bytes [offset, offset + width) lie inside one stored run.
    bool isStored(int32_t offset, int32_t width) const
    {
        return offset >= 0 && offset < memorySize_ && width > 0
            && width <= runEnd_[static_cast<size_t>(offset)] - offset;
    }
    // The parts of a new record (every byte 0, every text empty, every variant Empty), built
    // once; new and cleared records share them until they are written.
    const QByteArray& blankBytes() const { return blankBytes_; }
    const QList<QString>& blankTexts() const { return blankTexts_; }
    const QList<vb::Variant>& blankVariants() const { return blankVariants_; }
    // Index of the text / variant whose slot starts at `offset`, -1 when there is none.
    int32_t textSlot(int32_t offset) const;
    int32_t variantSlot(int32_t offset) const;

private:
    void flatten(const RecordLayout& layout, int32_t base);
    void addItem(Member::Kind kind, int32_t offset, int32_t length);

    QString name_;
    int32_t memorySize_;
    int32_t usedSize_ = 0;
    int32_t imageBytes_ = 0;
    std::vector<Member> members_;
    std::vector<Item> items_;
    std::vector<int32_t> textOffsets_;
    std::vector<int32_t> variantOffsets_;
    std::vector<int32_t> cell_; // per memory byte: index of the item covering it, or -1
    std::vector<int32_t> runEnd_; // per memory byte: the end of the run covering it, or 0
    QByteArray blankBytes_;
    QList<QString> blankTexts_;
    QList<vb::Variant> blankVariants_;
};

// A record in memory: its bytes at the layout's offsets, its texts and its variants.
// Copies are whole-record copies with independent values (texts and variants included). The
// bytes, the texts and the variants are each held in an implicitly shared container, so a
// copy shares them with its source until either side writes one of them; copying a record
// therefore allocates nothing.
class RecordImage {
public:
    // Every byte 0, every text empty, every variant Empty.
    explicit RecordImage(const RecordLayout& layout);
    RecordImage(const RecordImage&) = default;
    // Assignment copies every member; both sides must have the same layout (error 13 if not).
    RecordImage& operator=(const RecordImage& other);
    ~RecordImage() = default;

    const RecordLayout& layout() const { return *layout_; }
    int32_t memorySize() const { return layout_->memorySize(); }

    // The memory image: padding and the slots of texts and variants are zero.
    const QByteArray& bytes() const { return bytes_; }

    // Typed access by offset. Error 9 when the field does not lie inside one stored run.
    uint8_t u8(int32_t offset) const { return get<uint8_t>(offset); }
    int16_t i16(int32_t offset) const { return get<int16_t>(offset); }
    int32_t i32(int32_t offset) const { return get<int32_t>(offset); }
    float sng(int32_t offset) const { return get<float>(offset); }
    double dbl(int32_t offset) const { return get<double>(offset); }
    void setU8(int32_t offset, uint8_t v) { put(offset, v); }
    void setI16(int32_t offset, int16_t v) { put(offset, v); }
    void setI32(int32_t offset, int32_t v) { put(offset, v); }
    void setSng(int32_t offset, float v) { put(offset, v); }
    void setDbl(int32_t offset, double v) { put(offset, v); }
    // A value of a kind nobody interprets, as raw bytes (same check as the typed access).
    QByteArray raw(int32_t offset, int32_t length) const;
    void setRaw(int32_t offset, const QByteArray& b);

    // Text and variant by the offset of their slot; error 9 when no slot starts there.
    const QString& text(int32_t offset) const;
    void setText(int32_t offset, const QString& value);
    const vb::Variant& variant(int32_t offset) const;
    void setVariant(int32_t offset, const vb::Variant& value);

    // Offset of entry `index` (0-based) of an array of `count` entries; error 9 outside.
    int32_t entryOffset(int32_t base, int32_t stride, int32_t count, int32_t index) const;

    // Back to the state of a new record.
    void clear();

    // The file image: members in order, no padding. Writing builds the whole image first, so
    // a text over 32767 bytes (error 6) leaves the file untouched.
    QByteArray fileImage() const;
    void write(vb::BinaryFile& file) const;
    void write(int16_t fileNumber) const { write(vb::File(fileNumber)); }
    // Reads the file image at the current position and puts every member at its memory
    // position. A file that ends early (or a negative text count) raises 62, an unknown
    // variant type code 13; the record and the file position are then left as they were.
    void read(vb::BinaryFile& file);
    void read(int16_t fileNumber) { read(vb::File(fileNumber)); }

    friend bool operator==(const RecordImage& a, const RecordImage& b);

private:
    [[noreturn]] void outOfRange(int32_t offset) const;
    void check(int32_t offset, int32_t width) const
    {
        if (!layout_->isStored(offset, width))
            outOfRange(offset);
    }
    template <typename T> T get(int32_t offset) const
    {
        check(offset, static_cast<int32_t>(sizeof(T)));
        T v;
        std::memcpy(&v, bytes_.constData() + offset, sizeof v);
        return v;
    }
    template <typename T> void put(int32_t offset, T v)
    {
        check(offset, static_cast<int32_t>(sizeof(T)));
        // The same bytes again change nothing: a copy sharing them keeps sharing.
        if (std::memcmp(bytes_.constData() + offset, &v, sizeof v) == 0)
            return;
        std::memcpy(bytes_.data() + offset, &v, sizeof v);
    }

    const RecordLayout* layout_;
    QByteArray bytes_;
    QList<QString> texts_;
    QList<vb::Variant> variants_;
};

// ---------------------------------------------------------------------------------------------
// Plain structures as records.
//
// A structure of the program's own names its fields in declaration order by a static visitor:
//
//     struct SlopeProtection {
//         static constexpr const char* kRecordName = "SlopeProtection";
//         int16_t Use = 0; QString Name; int16_t Tanka = 0; float DailyOutput = 0;
//         template <class S, class V> static void visit(S& s, V&& v)
//         { v(s.Use); v(s.Name); v(s.Tanka); v(s.DailyOutput); }
//     };
//
// Fields are uint8_t, int16_t, int32_t, float, double, QString or a nested structure of the
// same kind, which is laid out flat, field by field, in place. The memory layout follows the
// record rule (each field aligned to its own size up to 4), so layoutOf<T>() gives the same
// offsets and the same file image as a declared record of those fields.

template <class T>
concept FieldRecord = requires { T::kRecordName; };

namespace detail {

template <class F> constexpr int32_t fieldSize()
{
    if constexpr (std::is_same_v<F, QString>)
        return 4;
    else
        return static_cast<int32_t>(sizeof(F));
}

template <class F>
concept ScalarField = std::is_same_v<F, uint8_t> || std::is_same_v<F, int16_t> || std::is_same_v<F, int32_t>
    || std::is_same_v<F, float> || std::is_same_v<F, double>;

// Assigns each field its offset by the alignment rule and calls `fn(field, offset)`.
template <class Fn> class OffsetWalker {
public:
    explicit OffsetWalker(Fn fn) : fn_(std::move(fn)) {}
    template <class F> void operator()(F& field)
    {
        if constexpr (FieldRecord<std::remove_const_t<F>>) {
            std::remove_const_t<F>::visit(field, *this);
        } else {
            using Plain = std::remove_const_t<F>;
            static_assert(ScalarField<Plain> || std::is_same_v<Plain, QString>, "unsupported field type");
            constexpr int32_t size = fieldSize<Plain>();
            constexpr int32_t align = size < 4 ? size : 4;
            offset_ = (offset_ + align - 1) / align * align;
            maxAlign_ = align > maxAlign_ ? align : maxAlign_;
            fn_(field, offset_);
            offset_ += size;
        }
    }
    int32_t end() const { return offset_; }
    int32_t maxAlign() const { return maxAlign_; }

private:
    Fn fn_;
    int32_t offset_ = 0;
    int32_t maxAlign_ = 1;
};

template <class Fn> OffsetWalker<Fn> makeWalker(Fn fn) { return OffsetWalker<Fn>(std::move(fn)); }

} // namespace detail

// The layout of a plain structure, built once.
template <FieldRecord T> const RecordLayout& layoutOf()
{
    static const RecordLayout layout = [] {
        std::vector<Member> members;
        T sample{};
        auto walker = detail::makeWalker([&members](const auto& field, int32_t offset) {
            using F = std::remove_cvref_t<decltype(field)>;
            if constexpr (std::is_same_v<F, QString>)
                members.push_back(textAt(offset));
            else
                members.push_back(runAt(offset, detail::fieldSize<F>()));
        });
        T::visit(static_cast<const T&>(sample), walker);
        const int32_t a = walker.maxAlign();
        const int32_t size = (walker.end() + a - 1) / a * a;
        return RecordLayout(QString::fromLatin1(T::kRecordName), size, std::move(members));
    }();
    return layout;
}

// The structure as a record image, and back.
template <FieldRecord T> RecordImage toImage(const T& value)
{
    RecordImage image(layoutOf<T>());
    auto walker = detail::makeWalker([&image](const auto& field, int32_t offset) {
        using F = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<F, QString>) {
            image.setText(offset, field);
        } else {
            QByteArray b(sizeof(F), '\0');
            std::memcpy(b.data(), &field, sizeof(F));
            image.setRaw(offset, b);
        }
    });
    T::visit(value, walker);
    return image;
}

template <FieldRecord T> void fromImage(T& value, const RecordImage& image)
{
    if (&image.layout() != &layoutOf<T>())
        vb::raise(vb::ErrTypeMismatch, layoutOf<T>().name());
    auto walker = detail::makeWalker([&image](auto& field, int32_t offset) {
        using F = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<F, QString>) {
            field = image.text(offset);
        } else {
            const QByteArray b = image.raw(offset, sizeof(F));
            std::memcpy(&field, b.constData(), sizeof(F));
        }
    });
    T::visit(value, walker);
}

// File image of a plain structure; reading changes nothing when it fails.
template <FieldRecord T> void writeRecord(const T& value, vb::BinaryFile& file) { toImage(value).write(file); }
template <FieldRecord T> void readRecord(T& value, vb::BinaryFile& file)
{
    RecordImage image(layoutOf<T>());
    image.read(file);
    fromImage(value, image);
}

} // namespace rec
