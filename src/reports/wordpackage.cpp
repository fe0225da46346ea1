/*
 * Moves Word packages between bytes in memory and named parts through libzip. PackageReader opens
 * an archive over bytes it holds and extracts single parts under a size limit; writePackage builds
 * an archive in a memory source and reads the finished bytes back. Both follow libzip's ownership
 * rule: a source belongs to the caller until a call that takes it succeeds, after which the
 * archive releases it.
 */
#include "reports/wordpackage.h"

#include <zip.h>

#include <cstdio>

namespace word {

bool PackageReader::open(const QByteArray& bytes, QString* error)
{
    bytes_ = bytes;
    zip_error_t ze;
    zip_error_init(&ze);
    // The 0 leaves the buffer's ownership here: libzip neither copies nor frees it, so bytes_ has
    // to stay unchanged while archive_ is open.
    zip_source_t* src = zip_source_buffer_create(bytes_.constData(), static_cast<zip_uint64_t>(bytes_.size()), 0, &ze);
    if (src) {
        archive_ = zip_open_from_source(src, ZIP_RDONLY, &ze);
        if (!archive_)
            zip_source_free(src);
    }
    zip_error_fini(&ze);
    if (!archive_ && error)
        *error = QStringLiteral("Word 文書（zip 形式）として読めません。");
    return archive_ != nullptr;
}

PackageReader::~PackageReader()
{
    // Drops the archive without writing and releases its source; bytes_ is destroyed only after
    // this body, so the buffer is still there.
    if (archive_)
        zip_discard(archive_);
}

PackageReader::Read PackageReader::part(const char* name, qint64 limit, QByteArray* out) const
{
    if (!archive_)
        return Read::Missing;
    zip_int64_t index = zip_name_locate(archive_, name, ZIP_FL_ENC_GUESS);
    if (index < 0)
        index = zip_name_locate(archive_, name, ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
    if (index < 0)
        return Read::Missing;
    zip_stat_t st;
    zip_stat_init(&st);
    // An early refusal from the directory alone; when it gives no size, the loop below decides.
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)
        && st.size > static_cast<zip_uint64_t>(limit))
        return Read::TooLarge;
    zip_file_t* f = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    if (!f)
        return Read::Damaged;
    // The directory's size may lie: read at most one byte past the limit and judge by that.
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
        // With a limit of 100000 and full reads, the second block brings 131072 bytes and ends the
        // loop, so data stays within the limit plus one block.
        if (data.size() > limit) {
            result = Read::TooLarge;
            break;
        }
    }
    zip_fclose(f);
    if (result == Read::Ok)
        *out = data;
    return result;
}

bool writePackage(const std::vector<std::pair<QString, QByteArray>>& parts, QByteArray* out)
{
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* mem = zip_source_buffer_create(nullptr, 0, 0, &ze);
    zip_error_fini(&ze);
    if (!mem)
        return false;
    zip_error_init(&ze);
    zip_t* za = zip_open_from_source(mem, ZIP_TRUNCATE, &ze);
    zip_error_fini(&ze);
    if (!za) {
        zip_source_free(mem);
        return false;
    }
    zip_source_keep(mem); // the archive's bytes are read back after zip_close
    bool ok = true;
    for (const auto& [name, data] : parts) {
        // The buffers outlive zip_close: libzip reads them only then.
        zip_source_t* s = zip_source_buffer(za, data.constData(), static_cast<zip_uint64_t>(data.size()), 0);
        if (!s) {
            ok = false;
            break;
        }
        const QByteArray utf8 = name.toUtf8();
        // Without the overwrite flag a name that occurs twice is refused, and the whole package
        // fails with it.
        if (zip_file_add(za, utf8.constData(), s, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(s);
            ok = false;
            break;
        }
    }
    // A failed add skips zip_close, so nothing is written. The zip_source_free here and the one at
    // the end give back the reference that zip_source_keep took.
    if (!ok || zip_close(za) != 0) {
        zip_discard(za); // still open when the close failed
        zip_source_free(mem);
        return false;
    }
    QByteArray bytes;
    if (zip_source_open(mem) == 0) {
        zip_source_seek(mem, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(mem);
        zip_source_seek(mem, 0, SEEK_SET);
        if (size >= 0) {
            bytes.resize(static_cast<qsizetype>(size));
            const zip_int64_t got = zip_source_read(mem, bytes.data(), static_cast<zip_uint64_t>(size));
            ok = got == size;
        } else {
            ok = false;
        }
        zip_source_close(mem);
    } else {
        ok = false;
    }
    zip_source_free(mem);
    if (ok)
        *out = bytes;
    return ok;
}

} // namespace word
