#pragma once
// Files opened for positioned byte access, reached by a 16-bit file number, and the
// typed little-endian reader/writer that every binary layout of the program uses.
//
// A file is held in memory while it is open: reads are plain copies, and a file opened
// for writing reaches the disk only when it is closed, through a temporary file that
// replaces the old one in a single rename. A failed or abandoned save therefore never
// leaves a half-written file in place of a good one.
#include "platform/vbraise.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>

namespace vb {

// Currency: a 64-bit integer holding the amount times 10 000.
struct Currency {
    int64_t raw = 0;
    static Currency fromDouble(double v);
    double toDouble() const { return static_cast<double>(raw) / 10000.0; }
    friend bool operator==(const Currency&, const Currency&) = default;
};

// Variant type codes as the files store them.
enum VarType : int16_t {
    vbEmpty = 0, vbNull = 1, vbInteger = 2, vbLong = 3, vbSingle = 4, vbDouble = 5,
    vbCurrency = 6, vbDate = 7, vbString = 8, vbBoolean = 11, vbByte = 17,
};

// A variant value: its type code and the value in the member of its kind.
struct Variant {
    int16_t type = vbEmpty;
    int64_t integer = 0; // Integer, Long, Boolean, Byte; Currency as its raw value
    double real = 0;     // Single, Double, Date
    QString text;        // String

    static Variant fromInt16(int16_t v) { Variant x; x.type = vbInteger; x.integer = v; return x; }
    static Variant fromInt32(int32_t v) { Variant x; x.type = vbLong; x.integer = v; return x; }
    static Variant fromSingle(float v) { Variant x; x.type = vbSingle; x.real = v; return x; }
    static Variant fromDouble(double v) { Variant x; x.type = vbDouble; x.real = v; return x; }
    static Variant fromBool(bool v) { Variant x; x.type = vbBoolean; x.integer = v ? -1 : 0; return x; }
    static Variant fromText(const QString& v) { Variant x; x.type = vbString; x.text = v; return x; }
    bool isEmpty() const { return type == vbEmpty; }
    friend bool operator==(const Variant&, const Variant&) = default;
};

// Largest text field: its count is a signed 16-bit number of bytes.
constexpr qsizetype kMaxTextBytes = 32767;

// An open file's bytes and current position, with the typed reads and writes.
class BinaryFile {
public:
    BinaryFile() = default;
    explicit BinaryFile(QByteArray bytes) : data_(std::move(bytes)) {}

    qint64 pos() const { return pos_; }
    void seek(qint64 position); // 0-based; past the end is allowed (a write extends)
    qint64 size() const { return data_.size(); }
    qint64 remaining() const { return pos_ < data_.size() ? data_.size() - pos_ : 0; }
    bool atEnd() const { return pos_ >= data_.size(); }
    const QByteArray& bytes() const { return data_; }
    bool modified() const { return modified_; }

    // Reads; every short read raises error 62 and leaves the position unchanged.
    void readRaw(void* dest, qint64 n);
    QByteArray readBytes(qint64 n);
    uint8_t readByte() { return readValue<uint8_t>(); }
    int16_t readInt16() { return readValue<int16_t>(); }
    int32_t readInt32() { return readValue<int32_t>(); }
    int64_t readInt64() { return readValue<int64_t>(); }
    float readSingle() { return readValue<float>(); }
    double readDouble() { return readValue<double>(); }
    int16_t readBool() { return readValue<int16_t>(); } // returned unchanged, -1 True
    Currency readCurrency() { return Currency{readValue<int64_t>()}; }
    QString readText();   // 16-bit count + CP932 bytes; a negative or too long count raises 62
    Variant readVariant(); // 16-bit type code + value; error 13 for an unknown type code

    // Line Input: the text up to the next CR, LF or CR LF (which is consumed, not returned);
    // error 62 when the position is at the end.
    QString readLine();

    // Checks that `count` elements of `elementBytes` each can still be read (error 62 if not);
    // readers call it before they allocate for a count taken from the file.
    void requireAvailable(qint64 count, qint64 elementBytes) const;

    // Writes at the position, overwriting or extending.
    void writeRaw(const void* src, qint64 n);
    void writeBytes(const QByteArray& b) { writeRaw(b.constData(), b.size()); }
    void writeByte(uint8_t v) { writeValue(v); }
    void writeInt16(int16_t v) { writeValue(v); }
    void writeInt32(int32_t v) { writeValue(v); }
    void writeInt64(int64_t v) { writeValue(v); }
    void writeSingle(float v) { writeValue(v); }
    void writeDouble(double v) { writeValue(v); }
    void writeBool(int16_t v) { writeValue(v); }
    void writeCurrency(Currency v) { writeValue(v.raw); }
    void writeText(const QString& text); // raises 6 before writing when over 32767 bytes
    void writeVariant(const Variant& v);
    // Print #: the text and CR LF.
    void writeLine(const QString& text);
    // Write # with one text: the text in double quotes and CR LF (a number is written by
    // writeLine with its decimal digits, an empty Write # by writeLine with no text).
    void writeQuotedLine(const QString& text);

private:
    template <typename T> T readValue()
    {
        T v;
        readRaw(&v, sizeof v);
        return v;
    }
    template <typename T> void writeValue(T v) { writeRaw(&v, sizeof v); }
    void readVariantValue(Variant& v);

    QByteArray data_;
    qint64 pos_ = 0;
    bool modified_ = false;
};

// How a file number is opened.
enum class OpenMode {
    Input,  // an existing file, read only (error 53 when missing)
    Output, // a new content that replaces the file on Close
    Binary, // read and write; created empty when missing; written back on Close if changed
};

// The largest file opened by number for reading: the whole file is held in memory while it is
// open, so a larger one is refused (error 75, the message naming the file) before it is read.
constexpr qint64 kMaxOpenFileBytes = 64 * 1024 * 1024;

// The table of open files by number (1..511), as FreeFile / Open / Close use it.
class FileTable {
public:
    static FileTable& instance();

    int16_t freeFile() const; // lowest free number; error 67 when none is free
    void open(int16_t fnum, const QString& path, OpenMode mode);
    // A file held in memory only (tests, images built in memory); Close writes nothing.
    void openMemory(int16_t fnum, QByteArray bytes = {});
    // Writes a changed file back (atomically) and frees the number. Errors 75 and 61.
    void close(int16_t fnum);
    // Frees the number without writing anything (a save that failed halfway).
    void abandon(int16_t fnum);
    void closeAll();
    bool isOpen(int16_t fnum) const;
    BinaryFile& file(int16_t fnum); // error 52 when the number is not open
    QString path(int16_t fnum) const;

private:
    FileTable() = default;
    struct Entry {
        BinaryFile file;
        QString path;
        OpenMode mode = OpenMode::Binary;
        bool memoryOnly = false;
    };
    std::map<int16_t, Entry> open_;
};

// Short forms of the file statements.
inline int16_t FreeFile() { return FileTable::instance().freeFile(); }
inline BinaryFile& File(int16_t fnum) { return FileTable::instance().file(fnum); }
inline void Close(int16_t fnum) { FileTable::instance().close(fnum); }

// Opens a file number for the scope and closes it (or abandons it on an exception).
class ScopedFile {
public:
    ScopedFile(const QString& path, OpenMode mode);
    explicit ScopedFile(QByteArray memoryBytes);
    ~ScopedFile();
    ScopedFile(const ScopedFile&) = delete;
    ScopedFile& operator=(const ScopedFile&) = delete;
    int16_t number() const { return fnum_; }
    BinaryFile& file() const { return File(fnum_); }
    void close(); // writes and frees the number; errors reach the caller

private:
    int16_t fnum_ = 0;
    bool open_ = false;
};

} // namespace vb
