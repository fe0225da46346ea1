/*
 * Opens zip archives held in memory, reads their parts under a size limit and builds new archives
 * in memory, all through libzip. Reader::open ties a libzip handle to the reader's own bytes;
 * part() finds a name's index and entries() lists indexes, and partAt() does the reading by index.
 * Without a successful open they give Missing or an empty list. For writing, whole parts are
 * recast as pieced ones, so a single function adds the sources, closes the archive to produce its
 * bytes and reads them back.
 */
#include "platform/zippackage.h"

#include "platform/boundedfile.h"

#include <zip.h>

#include <cstdio>
#include <cstring>

namespace zippackage {

namespace {

// The level of every part written: the one the workbooks have always been written with.
constexpr zip_uint32_t kDeflateLevel = 6;

} // namespace

bool Reader::open(const QByteArray& bytes)
{
    // A reader may be opened again: the old archive goes first, because it still reads from the
    // buffer that bytes_ is about to give up.
    if (archive_) {
        zip_discard(archive_);
        archive_ = nullptr;
    }
    bytes_ = bytes;
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* src = zip_source_buffer_create(bytes_.constData(), static_cast<zip_uint64_t>(bytes_.size()), 0, &ze);
    if (src) {
        archive_ = zip_open_from_source(src, ZIP_RDONLY, &ze);
        // libzip takes over the source only when the open succeeds, so after a failure it is still
        // ours to free.
        if (!archive_)
            zip_source_free(src);
    }
    zip_error_fini(&ze);
    return archive_ != nullptr;
}

Reader::Read readFile(const QString& path, qint64 limit, QByteArray* out)
{
    switch (boundedfile::read(path, limit, out)) {
    case boundedfile::Read::Ok:
        return Reader::Read::Ok;
    // Reader::Read has no value for a path that is not a file, so it counts as missing.
    case boundedfile::Read::Missing:
    case boundedfile::Read::NotAFile:
        return Reader::Read::Missing;
    case boundedfile::Read::TooLarge:
        return Reader::Read::TooLarge;
    case boundedfile::Read::Damaged:
        break;
    }
    return Reader::Read::Damaged;
}

Reader::~Reader()
{
    // Runs before bytes_ is destroyed, so the archive never outlives its buffer.
    if (archive_)
        zip_discard(archive_);
}

Reader::Read Reader::part(const char* name, qint64 limit, QByteArray* out) const
{
    if (!archive_)
        return Read::Missing;
    // The exact name goes first, so that where two names differ only in case the one asked for
    // wins.
    zip_int64_t index = zip_name_locate(archive_, name, ZIP_FL_ENC_GUESS);
    if (index < 0)
        index = zip_name_locate(archive_, name, ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
    if (index < 0)
        return Read::Missing;
    return partAt(static_cast<uint64_t>(index), limit, out);
}

std::vector<Reader::Entry> Reader::entries() const
{
    std::vector<Entry> list;
    if (!archive_)
        return list;
    const zip_int64_t n = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!name || !*name || name[std::strlen(name) - 1] == '/')
            continue;
        // The index is the place in the directory, not in this list: after a skipped folder at 0,
        // the first file keeps index 1.
        list.push_back({static_cast<uint64_t>(i), QString::fromUtf8(name)});
    }
    return list;
}

Reader::Read Reader::partAt(uint64_t index, qint64 limit, QByteArray* out) const
{
    if (!archive_)
        return Read::Missing;
    zip_stat_t st;
    zip_stat_init(&st);
    // Refuses an oversized part before anything is unpacked; a part with no stated size goes on to
    // the counted read below.
    if (zip_stat_index(archive_, index, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)
        && st.size > static_cast<zip_uint64_t>(limit))
        return Read::TooLarge;
    zip_file_t* f = zip_fopen_index(archive_, index, 0);
    if (!f)
        return Read::Damaged;
    // The directory's size may lie: read at most one buffer past the limit and judge by that.
    QByteArray data;
    char buf[65536];
    Read result = Read::Ok;
    for (;;) {
        const zip_int64_t n = zip_fread(f, buf, sizeof buf);
        if (n < 0) {
            result = Read::Damaged;
            break;
        }
        if (n == 0)
            break;
        data.append(buf, static_cast<qsizetype>(n));
        // With a limit of 100000, full buffers bring 65536 and then 131072 bytes, and the second
        // is refused; a part of exactly the limit passes.
        if (data.size() > limit) {
            result = Read::TooLarge;
            break;
        }
    }
    zip_fclose(f);
    // The caller's buffer is left as it was unless the part was read to its end.
    if (result == Read::Ok)
        *out = data;
    return result;
}

bool write(const std::vector<std::pair<QString, QByteArray>>& parts, QByteArray* out)
{
    std::vector<PiecedPart> pieced;
    pieced.reserve(parts.size());
    for (const auto& [name, data] : parts)
        pieced.push_back({name, {data}});
    return write(pieced, out);
}

bool write(const std::vector<PiecedPart>& parts, QByteArray* out)
{
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* mem = zip_source_buffer_create(nullptr, 0, 0, &ze);
    zip_t* za = mem ? zip_open_from_source(mem, ZIP_TRUNCATE, &ze) : nullptr;
    zip_error_fini(&ze);
    if (!za) {
        if (mem)
            zip_source_free(mem);
        return false;
    }
    zip_source_keep(mem); // the archive's bytes are read back after zip_close
    bool ok = true;
    for (const auto& [name, pieces] : parts) {
        // The buffers outlive zip_close: libzip reads them only then (it keeps its own list
        // of the pieces, not their bytes).
        std::vector<zip_buffer_fragment_t> fragments;
        // Pieces "ab", "" and "c" give two fragments, of 2 and 1 bytes; a part with no bytes at
        // all gets an empty source instead.
        for (const QByteArray& piece : pieces)
            if (!piece.isEmpty())
                fragments.push_back({reinterpret_cast<zip_uint8_t*>(const_cast<char*>(piece.constData())),
                                     static_cast<zip_uint64_t>(piece.size())});
        zip_source_t* s = fragments.empty()
                              ? zip_source_buffer(za, nullptr, 0, 0)
                              : zip_source_buffer_fragment(za, fragments.data(), fragments.size(), 0);
        if (!s) {
            ok = false;
            break;
        }
        const QByteArray utf8 = name.toUtf8();
        const zip_int64_t idx = zip_file_add(za, utf8.constData(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        // Once added, the source belongs to the archive, so only a failed add frees it here.
        if (idx < 0) {
            zip_source_free(s);
            ok = false;
            break;
        }
        if (zip_set_file_compression(za, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, kDeflateLevel) != 0) {
            ok = false;
            break;
        }
    }
    if (!ok || zip_close(za) != 0) {
        zip_discard(za); // still open when the close failed
        // Gives up the reference taken by zip_source_keep; the archive's own went with
        // zip_discard.
        zip_source_free(mem);
        return false;
    }
    ok = false;
    QByteArray bytes;
    if (zip_source_open(mem) == 0) {
        zip_source_seek(mem, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(mem);
        zip_source_seek(mem, 0, SEEK_SET);
        if (size >= 0) {
            bytes.resize(static_cast<qsizetype>(size));
            ok = zip_source_read(mem, bytes.data(), static_cast<zip_uint64_t>(size)) == size;
        }
        zip_source_close(mem);
    }
    zip_source_free(mem);
    if (ok)
        *out = bytes;
    return ok;
}

} // namespace zippackage
