/*
 * Holds a record with fixed memory offsets as three parts, raw bytes, texts and variants, and
 * converts it to and from its file form. RecordLayout checks its members, then flattens nested
 * records and arrays into one list of items, with a map from each byte to its item. RecordImage
 * finds texts and variants by offset through that map. fileImage() and read() walk the same item
 * list, so its order is the file's order. An image keeps only a pointer to its layout, which must
 * outlive it.
 */
#include "platform/recordimage.h"

#include <algorithm>
#include <stdexcept>

namespace rec {
namespace {

// The constructor reports every bad layout by throwing here, so a RecordLayout that exists has
// passed all the checks.
[[noreturn]] void layoutFault(const QString& name, const char* what, int32_t offset)
{
    throw std::logic_error(QStringLiteral("record layout %1: %2 at offset %3")
                               .arg(name, QString::fromLatin1(what))
                               .arg(offset)
                               .toStdString());
}

// Bytes that a member covers in memory, from its offset.
int32_t extentOf(const Member& m)
{
    switch (m.kind) {
    case Member::Kind::Run: return m.length;
    case Member::Kind::Text: return 4;
    case Member::Kind::Variant: return 16;
    // The last entry counts only its used bytes, not its full stride: 3 entries of stride 12 with
    // 10 bytes used cover 2 * 12 + 10 = 34, not 36.
    case Member::Kind::Array: return (m.count - 1) * m.stride + m.nested->usedSize();
    case Member::Kind::Record: return m.nested->usedSize();
    }
    return 0;
}

} // namespace

// Members must come in ascending order of offset. The checks run before flatten(), because
// addItem() fills cell_ without testing bounds itself. A negative size is taken as 0 for cell_, so
// that the test below can report it instead of the allocation failing.
RecordLayout::RecordLayout(QString name, int32_t memorySize, std::vector<Member> members)
    : name_(std::move(name)), memorySize_(memorySize), members_(std::move(members)),
      cell_(static_cast<size_t>(memorySize > 0 ? memorySize : 0), -1)
{
    if (memorySize_ <= 0)
        layoutFault(name_, "size not positive", 0);
    int32_t end = 0;
    for (const Member& m : members_) {
        switch (m.kind) {
        case Member::Kind::Run:
            if (m.length <= 0)
                layoutFault(name_, "empty run", m.offset);
            break;
        case Member::Kind::Text:
        case Member::Kind::Variant:
            if (m.offset % 4 != 0)
                layoutFault(name_, "slot not on a multiple of 4", m.offset);
            break;
        case Member::Kind::Array:
            // The nested layout is tested before extentOf() follows the pointer. A stride smaller
            // than the used size would make neighbouring entries overlap.
            if (!m.nested || m.count <= 0 || m.stride < m.nested->usedSize())
                layoutFault(name_, "bad array", m.offset);
            break;
        case Member::Kind::Record:
            if (!m.nested)
                layoutFault(name_, "bad nested record", m.offset);
            break;
        }
        // As end starts at 0, this also refuses a negative first offset. A gap is allowed: a run
        // of 6 bytes at 0 followed by a text at 8 leaves bytes 6 and 7 as padding, which belong to
        // no item.
        if (m.offset < end)
            layoutFault(name_, "member overlaps the one before", m.offset);
        end = m.offset + extentOf(m);
        if (end > memorySize_)
            layoutFault(name_, "member beyond the record", m.offset);
    }
    // Padding after the last member is left out; an enclosing layout uses this size for its own
    // extents and stride test.
    usedSize_ = end;
    flatten(*this, 0);
    // Every byte of a run holds the offset just past that run, and other bytes hold 0: a run of 6
    // at offset 8 stores 14 in bytes 8 to 13. This has to follow flatten(), since touching runs
    // are merged there.
    runEnd_.assign(static_cast<size_t>(memorySize_), 0);
    for (const Item& it : items_)
        if (it.kind == Member::Kind::Run)
            std::fill_n(runEnd_.begin() + it.offset, it.length, it.offset + it.length);
    // Images start from these blank parts and clear() returns to them, so blank records can share
    // one copy.
    blankBytes_ = QByteArray(memorySize_, '\0');
    blankTexts_.resize(textCount());
    blankVariants_.resize(variantCount());
}

// Only the members come from `layout`; the items are added to this object, the outermost record.
// Offsets add up on the way down: an array at 20 with stride 12 puts member 4 of entry 2 at 20 +
// 24 + 4 = 48.
void RecordLayout::flatten(const RecordLayout& layout, int32_t base)
{
    for (const Member& m : layout.members_) {
        const int32_t at = base + m.offset;
        switch (m.kind) {
        case Member::Kind::Run:
        case Member::Kind::Text:
        case Member::Kind::Variant: addItem(m.kind, at, extentOf(m)); break;
        case Member::Kind::Array:
            for (int32_t i = 0; i < m.count; ++i)
                flatten(*m.nested, at + i * m.stride);
            break;
        case Member::Kind::Record: flatten(*m.nested, at); break;
        }
    }
}

void RecordLayout::addItem(Member::Kind kind, int32_t offset, int32_t length)
{
    // The constructor tested offsets within each record only. A text at 4 in a record nested at 6
    // lands on 10, which is caught here.
    if (kind != Member::Kind::Run && offset % 4 != 0)
        layoutFault(name_, "slot not on a multiple of 4", offset);
    int32_t index = -1;
    if (kind == Member::Kind::Run) {
        imageBytes_ += length;
        // Runs that touch form one run: the file holds them back to back either way.
        if (!items_.empty() && items_.back().kind == Member::Kind::Run
            && items_.back().offset + items_.back().length == offset) {
            items_.back().length += length;
            index = static_cast<int32_t>(items_.size()) - 1;
        }
    }
    if (index < 0) {
        // Slots number texts and variants separately, in item order, and index the image's lists;
        // a run keeps -1.
        int32_t slot = -1;
        if (kind == Member::Kind::Text) {
            slot = static_cast<int32_t>(textOffsets_.size());
            textOffsets_.push_back(offset);
        } else if (kind == Member::Kind::Variant) {
            slot = static_cast<int32_t>(variantOffsets_.size());
            variantOffsets_.push_back(offset);
        }
        items_.push_back(Item{kind, offset, length, slot});
        index = static_cast<int32_t>(items_.size()) - 1;
    }
    // For a merged run, index is the earlier item, so the new bytes point to the longer run.
    std::fill(cell_.begin() + offset, cell_.begin() + offset + length, index);
}

// Only the first byte of a text names it: a text at 8 is found by 8, while 9 to 11, padding, other
// kinds and offsets outside the record give -1.
int32_t RecordLayout::textSlot(int32_t offset) const
{
    if (offset < 0 || offset >= memorySize_)
        return -1;
    const int32_t c = cell_[static_cast<size_t>(offset)];
    if (c < 0)
        return -1;
    const Item& it = items_[static_cast<size_t>(c)];
    return it.kind == Member::Kind::Text && it.offset == offset ? it.slot : -1;
}

int32_t RecordLayout::variantSlot(int32_t offset) const
{
    if (offset < 0 || offset >= memorySize_)
        return -1;
    const int32_t c = cell_[static_cast<size_t>(offset)];
    if (c < 0)
        return -1;
    const Item& it = items_[static_cast<size_t>(c)];
    return it.kind == Member::Kind::Variant && it.offset == offset ? it.slot : -1;
}

// ---------------------------------------------------------------------------------------------

RecordImage::RecordImage(const RecordLayout& layout)
    : layout_(&layout), bytes_(layout.blankBytes()), texts_(layout.blankTexts()), variants_(layout.blankVariants())
{
}

// Layouts are compared by address, so two separate layouts of the same shape do not match. The
// test comes before the first part is copied, leaving this record unchanged on a mismatch.
RecordImage& RecordImage::operator=(const RecordImage& other)
{
    if (this == &other)
        return *this;
    if (layout_ != other.layout_)
        vb::raise(vb::ErrTypeMismatch, layout_->name());
    bytes_ = other.bytes_;
    texts_ = other.texts_;
    variants_ = other.variants_;
    return *this;
}

// Callers use their slot or offset straight after this call, so it must not return.
void RecordImage::outOfRange(int32_t offset) const
{
    Q_UNUSED(offset);
    vb::raise(vb::ErrSubscript, layout_->name());
}

QByteArray RecordImage::raw(int32_t offset, int32_t length) const
{
    check(offset, length);
    return bytes_.mid(offset, length);
}

void RecordImage::setRaw(int32_t offset, const QByteArray& b)
{
    check(offset, static_cast<int32_t>(b.size()));
    // data() first detaches a shared buffer, so copies of this record keep their old bytes.
    std::memcpy(bytes_.data() + offset, b.constData(), static_cast<size_t>(b.size()));
}

const QString& RecordImage::text(int32_t offset) const
{
    const int32_t slot = layout_->textSlot(offset);
    if (slot < 0)
        outOfRange(offset);
    // The reference points into this image's own list: use it before the record is next changed.
    return texts_[static_cast<qsizetype>(slot)];
}

void RecordImage::setText(int32_t offset, const QString& value)
{
    const int32_t slot = layout_->textSlot(offset);
    if (slot < 0)
        outOfRange(offset);
    // at() reads without detaching the list. Null and empty strings compare equal in Qt, so
    // isNull() is compared as well; otherwise a null text could not replace an empty one.
    const QString& held = texts_.at(slot);
    // The same text again changes nothing: a copy sharing the texts keeps sharing.
    if (held.isNull() == value.isNull() && held == value)
        return;
    texts_[static_cast<qsizetype>(slot)] = value;
}

const vb::Variant& RecordImage::variant(int32_t offset) const
{
    const int32_t slot = layout_->variantSlot(offset);
    if (slot < 0)
        outOfRange(offset);
    return variants_[static_cast<qsizetype>(slot)];
}

void RecordImage::setVariant(int32_t offset, const vb::Variant& value)
{
    const int32_t slot = layout_->variantSlot(offset);
    if (slot < 0)
        outOfRange(offset);
    variants_[static_cast<qsizetype>(slot)] = value;
}

// Indexes start at 0: base 20, stride 12 and index 2 give 44. The result is the offset of the
// entry, to which a member's own offset is added.
int32_t RecordImage::entryOffset(int32_t base, int32_t stride, int32_t count, int32_t index) const
{
    if (index < 0 || index >= count)
        outOfRange(base);
    return base + stride * index;
}

// The three parts are judged one by one because they are shared separately: after setText() on a
// copy, its texts may be its own while the bytes are still shared.
void RecordImage::clear()
{
    // A part held alone is cleared in place; a part shared with another record (or already
    // blank) takes the layout's blank part instead of a new copy of its own.
    if (bytes_.isDetached())
        bytes_.fill('\0');
    else
        bytes_ = layout_->blankBytes();
    if (texts_.isDetached())
        std::fill(texts_.begin(), texts_.end(), QString());
    else
        texts_ = layout_->blankTexts();
    if (variants_.isDetached())
        std::fill(variants_.begin(), variants_.end(), vb::Variant());
    else
        variants_ = layout_->blankVariants();
}

// Padding between items is left out, so the result can be shorter than the run of memory it
// describes.
QByteArray RecordImage::fileImage() const
{
    vb::BinaryFile out;
    for (const RecordLayout::Item& it : layout_->items()) {
        switch (it.kind) {
        case Member::Kind::Run: out.writeRaw(bytes_.constData() + it.offset, it.length); break;
        case Member::Kind::Text: out.writeText(texts_[static_cast<qsizetype>(it.slot)]); break;
        case Member::Kind::Variant: out.writeVariant(variants_[static_cast<qsizetype>(it.slot)]); break;
        default: break;
        }
    }
    return out.bytes();
}

void RecordImage::write(vb::BinaryFile& file) const
{
    // The image is built whole in memory first, so nothing reaches the file if building it throws.
    file.writeBytes(fileImage());
}

void RecordImage::read(vb::BinaryFile& file)
{
    const qint64 start = file.pos();
    // Zeros fill the padding, which the file does not hold but operator== compares along with the
    // rest.
    QByteArray bytes(layout_->memorySize(), '\0');
    QList<QString> texts(texts_.size());
    QList<vb::Variant> variants(variants_.size());
    try {
        for (const RecordLayout::Item& it : layout_->items()) {
            switch (it.kind) {
            case Member::Kind::Run: file.readRaw(bytes.data() + it.offset, it.length); break;
            case Member::Kind::Text: texts[static_cast<qsizetype>(it.slot)] = file.readText(); break;
            case Member::Kind::Variant: variants[static_cast<qsizetype>(it.slot)] = file.readVariant(); break;
            default: break;
            }
        }
    } catch (...) {
        // The record is still untouched at this point, as everything went into locals; going back
        // to the start lets the caller read the same place again.
        file.seek(start);
        throw;
    }
    bytes_ = std::move(bytes);
    texts_ = std::move(texts);
    variants_ = std::move(variants);
}

// Qt's comparison treats a null text and an empty one as equal, so records that differ only in
// that are equal here, although setText() keeps them apart.
bool operator==(const RecordImage& a, const RecordImage& b)
{
    return a.layout_ == b.layout_ && a.bytes_ == b.bytes_ && a.texts_ == b.texts_ && a.variants_ == b.variants_;
}

} // namespace rec
