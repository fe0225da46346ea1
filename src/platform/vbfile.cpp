/*
 * Works on files as byte arrays held in memory and addressed by file number. FileTable::open reads
 * the file into a BinaryFile, the typed reads and writes then move pos_ through that array, and
 * FileTable::close passes the bytes to savefile::save when the open mode and the modified flag ask
 * for it. ScopedFile takes a free number and opens it in one step; its destructor only abandons
 * the entry, so a writer has to call close() for its data to reach the disk. Failures leave
 * through raise(), and the code after each such call counts on it not returning.
 */
#include "platform/vbfile.h"

#include "platform/boundedfile.h"
#include "platform/cp932.h"
#include "platform/savefile.h"
#include "platform/vberror.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace vb {

Currency Currency::fromDouble(double v)
{
    double scaled = v * 10000.0;
    // The negated test also catches NaN, for which the comparison is false; the cast below is
    // undefined for NaN and for values outside 64 bits.
    if (!(std::fabs(scaled) < 9.2233720368547758e18))
        raise(ErrOverflow, QStringLiteral("Currency"));
    // In the default rounding mode a tie goes to the even neighbour: 0.03125 scales to 312.5 and
    // is stored as 312.
    return Currency{static_cast<int64_t>(std::nearbyint(scaled))};
}

void BinaryFile::seek(qint64 position)
{
    if (position < 0)
        raise(ErrBadRecordNumber, QStringLiteral("Seek"));
    pos_ = position;
}

void BinaryFile::requireAvailable(qint64 count, qint64 elementBytes) const
{
    if (count < 0 || elementBytes < 0)
        raise(ErrInputPastEnd, QStringLiteral("Get"));
    // Dividing instead of multiplying keeps a huge count from overflowing the product. With 10
    // bytes left and 4-byte elements, 10 / 4 is 2, so a count of 3 is refused.
    if (count > 0 && elementBytes > 0 && count > remaining() / elementBytes)
        raise(ErrInputPastEnd, QStringLiteral("Get"));
}

void BinaryFile::readRaw(void* dest, qint64 n)
{
    if (n < 0 || n > remaining())
        raise(ErrInputPastEnd, QStringLiteral("Get"));
    if (n > 0)
        std::memcpy(dest, data_.constData() + pos_, static_cast<size_t>(n));
    pos_ += n;
}

QByteArray BinaryFile::readBytes(qint64 n)
{
    if (n < 0 || n > remaining())
        raise(ErrInputPastEnd, QStringLiteral("Get"));
    QByteArray b = data_.mid(pos_, n);
    pos_ += n;
    return b;
}

QString BinaryFile::readText()
{
    const qint64 start = pos_;
    const int16_t n = readInt16();
    if (n < 0 || n > remaining()) {
        // The count has already been consumed, so the position goes back in front of it before the
        // error leaves.
        pos_ = start;
        raise(ErrInputPastEnd, QStringLiteral("Get"));
    }
    QString s = cp932::toUnicode(data_.constData() + pos_, n);
    pos_ += n;
    return s;
}

Variant BinaryFile::readVariant()
{
    const qint64 start = pos_;
    Variant v;
    v.type = readInt16();
    try {
        readVariantValue(v);
    } catch (const VbError&) {
        pos_ = start; // a short value leaves the position before the type code
        throw;
    }
    return v;
}

void BinaryFile::readVariantValue(Variant& v)
{
    switch (v.type) {
    case vbEmpty:
    case vbNull: break;
    case vbInteger: v.integer = readInt16(); break;
    case vbLong: v.integer = readInt32(); break;
    case vbSingle: v.real = readSingle(); break;
    case vbDouble:
    case vbDate: v.real = readDouble(); break;
    case vbCurrency: v.integer = readInt64(); break;
    case vbBoolean: v.integer = readInt16(); break;
    case vbByte: v.integer = readByte(); break;
    case vbString: v.text = readText(); break;
    default: raise(ErrTypeMismatch, QStringLiteral("Get"));
    }
}

QString BinaryFile::readLine()
{
    if (atEnd())
        raise(ErrInputPastEnd, QStringLiteral("Line Input"));
    const char* d = data_.constData();
    const qint64 size = data_.size();
    qint64 end = pos_;
    while (end < size && d[end] != '\r' && d[end] != '\n')
        ++end;
    QString line = cp932::toUnicode(d + pos_, end - pos_);
    // Two separate tests take CR, LF or CR LF as one line end, so "A", CR LF, CR LF, "B" reads as
    // "A", an empty line and "B".
    if (end < size && d[end] == '\r')
        ++end;
    if (end < size && d[end] == '\n')
        ++end;
    pos_ = end;
    return line;
}

void BinaryFile::writeRaw(const void* src, qint64 n)
{
    if (n <= 0)
        return;
    const qint64 end = pos_ + n;
    // A seek past the end leaves a gap that is filled with zero bytes: writing 2 bytes at position
    // 10 of a 4-byte file gives 12 bytes, with 4 to 9 zero.
    if (end > data_.size())
        data_.resize(end, '\0');
    std::memcpy(data_.data() + pos_, src, static_cast<size_t>(n));
    pos_ = end;
    modified_ = true;
}

void BinaryFile::writeText(const QString& text)
{
    const QByteArray b = cp932::fromUnicode(text);
    // The limit counts CP932 bytes, not characters: 20000 full-width characters take 40000 bytes
    // and are refused.
    if (b.size() > kMaxTextBytes)
        raise(ErrOverflow, QStringLiteral("PutFileStr"));
    writeInt16(static_cast<int16_t>(b.size()));
    writeBytes(b);
}

void BinaryFile::writeLine(const QString& text)
{
    QByteArray b = cp932::fromUnicode(text);
    b.append("\r\n", 2);
    writeBytes(b);
}

void BinaryFile::writeQuotedLine(const QString& text)
{
    writeLine(QLatin1Char('"') + text + QLatin1Char('"'));
}

void BinaryFile::writeVariant(const Variant& v)
{
    // The type code is written inside each case, so an unknown type raises before the file has
    // changed.
    switch (v.type) {
    case vbEmpty:
    case vbNull: writeInt16(v.type); break;
    case vbInteger: writeInt16(v.type); writeInt16(static_cast<int16_t>(v.integer)); break;
    case vbLong: writeInt16(v.type); writeInt32(static_cast<int32_t>(v.integer)); break;
    case vbSingle: writeInt16(v.type); writeSingle(static_cast<float>(v.real)); break;
    case vbDouble:
    case vbDate: writeInt16(v.type); writeDouble(v.real); break;
    case vbCurrency: writeInt16(v.type); writeInt64(v.integer); break;
    case vbBoolean: writeInt16(v.type); writeInt16(static_cast<int16_t>(v.integer)); break;
    case vbByte: writeInt16(v.type); writeByte(static_cast<uint8_t>(v.integer)); break;
    case vbString: {
        // Check the length before anything of the variant is written.
        if (cp932::byteLength(v.text) > kMaxTextBytes)
            raise(ErrOverflow, QStringLiteral("Put"));
        writeInt16(v.type);
        writeText(v.text);
        break;
    }
    default: raise(ErrTypeMismatch, QStringLiteral("Put"));
    }
}

// ---------------------------------------------------------------------------

FileTable& FileTable::instance()
{
    static FileTable table;
    return table;
}

int16_t FileTable::freeFile() const
{
    // The number is not reserved. Until open() enters it in the table, another call returns the
    // same one.
    for (int16_t n = 1; n <= 511; ++n)
        if (!open_.count(n))
            return n;
    raise(67, QStringLiteral("FreeFile"), QStringLiteral("ファイルが多すぎます。"));
}

void FileTable::open(int16_t fnum, const QString& path, OpenMode mode)
{
    if (fnum < 1 || fnum > 511)
        raise(ErrBadFileNumber, QStringLiteral("Open"));
    if (open_.count(fnum))
        raise(ErrFileAlreadyOpen, QStringLiteral("Open"));
    if (path.trimmed().isEmpty())
        raise(ErrPathFileAccess, QStringLiteral("Open"));
    if (QFileInfo(path).isDir())
        raise(ErrPathFileAccess, QStringLiteral("Open"));
    Entry e;
    e.path = path;
    e.mode = mode;
    // Output skips the read and starts empty, since the old content is going to be replaced.
    if (mode != OpenMode::Output && QFileInfo::exists(path)) {
        QByteArray bytes;
        switch (boundedfile::read(path, kMaxOpenFileBytes, &bytes)) {
        case boundedfile::Read::Ok:
            break;
        case boundedfile::Read::TooLarge:
            raise(ErrPathFileAccess, QStringLiteral("Open"), boundedfile::tooLargeMessage(path, kMaxOpenFileBytes));
        case boundedfile::Read::NotAFile:
            raise(ErrPathFileAccess, QStringLiteral("Open"), boundedfile::notAFileMessage(path));
        case boundedfile::Read::Missing:
        case boundedfile::Read::Damaged:
            raise(ErrPathFileAccess, QStringLiteral("Open"));
        }
        e.file = BinaryFile(std::move(bytes));
    } else if (mode == OpenMode::Input) {
        raise(ErrFileNotFound, QStringLiteral("Open"));
    }
    if (mode != OpenMode::Input) {
        // Find out now, not at the close, whether the folder takes the file.
        QFileInfo fi(path);
        QFileInfo dir(fi.absolutePath());
        if (!dir.exists())
            raise(ErrPathNotFound, QStringLiteral("Open"));
        if ((fi.exists() && !fi.isWritable()) || !dir.isWritable())
            raise(ErrPathFileAccess, QStringLiteral("Open"));
    }
    open_.emplace(fnum, std::move(e));
}

void FileTable::openMemory(int16_t fnum, QByteArray bytes)
{
    if (fnum < 1 || fnum > 511)
        raise(ErrBadFileNumber, QStringLiteral("Open"));
    if (open_.count(fnum))
        raise(ErrFileAlreadyOpen, QStringLiteral("Open"));
    Entry e;
    e.file = BinaryFile(std::move(bytes));
    e.memoryOnly = true;
    open_.emplace(fnum, std::move(e));
}

void FileTable::close(int16_t fnum)
{
    auto it = open_.find(fnum);
    if (it == open_.end())
        return; // closing a number that is not open does nothing
    Entry e = std::move(it->second);
    // The number is freed before the save can raise. After a failed save it can be used again, but
    // the bytes are gone with the entry.
    open_.erase(it);
    // Output is written even when empty. Binary is written when changed, or when the path has no
    // file yet, so that an untouched new file still appears.
    const bool mustWrite = !e.memoryOnly
        && (e.mode == OpenMode::Output || (e.mode == OpenMode::Binary && (e.file.modified() || !QFile::exists(e.path))));
    if (!mustWrite)
        return;
    const savefile::Failure failure = savefile::save(e.path, e.file.bytes());
    // A full disk and a file-size limit look the same to a write; the description says both.
    if (failure == savefile::Failure::DiskFull)
        raise(ErrDiskFull, QStringLiteral("Close"), savefile::diskFullText());
    if (failure != savefile::Failure::None)
        raise(ErrPathFileAccess, QStringLiteral("Close"));
}

void FileTable::abandon(int16_t fnum)
{
    open_.erase(fnum);
}

void FileTable::closeAll()
{
    // close() erases the entry before it saves, so each pass shrinks the table. An error ends the
    // loop with the later numbers still open.
    while (!open_.empty())
        close(open_.begin()->first);
}

bool FileTable::isOpen(int16_t fnum) const
{
    return open_.count(fnum) != 0;
}

BinaryFile& FileTable::file(int16_t fnum)
{
    auto it = open_.find(fnum);
    if (it == open_.end())
        raise(ErrBadFileNumber, QStringLiteral("Get"));
    // The reference points into a map node: opening or closing other numbers leaves it valid,
    // closing this one ends it.
    return it->second.file;
}

QString FileTable::path(int16_t fnum) const
{
    auto it = open_.find(fnum);
    return it == open_.end() ? QString() : it->second.path;
}

// ---------------------------------------------------------------------------

ScopedFile::ScopedFile(const QString& path, OpenMode mode)
{
    fnum_ = FreeFile();
    FileTable::instance().open(fnum_, path, mode);
    open_ = true;
}

ScopedFile::ScopedFile(QByteArray memoryBytes)
{
    fnum_ = FreeFile();
    FileTable::instance().openMemory(fnum_, std::move(memoryBytes));
    open_ = true;
}

ScopedFile::~ScopedFile()
{
    if (open_)
        FileTable::instance().abandon(fnum_);
}

void ScopedFile::close()
{
    if (!open_)
        return;
    // Cleared first, because the table frees the number even when the save fails. The destructor
    // must not then abandon a number that another open may have taken.
    open_ = false;
    FileTable::instance().close(fnum_);
}

} // namespace vb
