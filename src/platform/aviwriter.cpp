/*
 * Builds a Motion-JPEG movie frame by frame in a scratch file and puts it in the target's place
 * only when it is complete. Open checks the target and writes headers with zeros where totals are
 * not yet known, AddFrame appends one chunk per picture and notes its place in memory, and Finish
 * writes the index, fills in the totals and saves. All of them share end_, the end of the last
 * whole chunk, from which frame offsets, the size limit and the final sizes are worked out. The
 * first error is kept and blocks later frames until the next Open.
 */
#include "platform/aviwriter.h"

#include "platform/savefile.h"

#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <algorithm>

namespace avi {

namespace {

// Where the fields written at the end stand in the headers.
constexpr qint64 kRiffSize = 4;
constexpr qint64 kAvihMaxBytesPerSec = 36;
constexpr qint64 kAvihTotalFrames = 48;
constexpr qint64 kAvihSuggestedBuffer = 60;
constexpr qint64 kStrhLength = 140;
constexpr qint64 kStrhSuggestedBuffer = 144;
constexpr qint64 kMoviListSize = 216;
constexpr qint64 kMoviTag = 220;

// Sizes held in the file's 32-bit fields stay below 2 GB, as players of AVI files expect.
constexpr int64_t kMaxFileSize = 0x7FFFFFFF;

constexpr uint32_t kAvifHasIndex = 0x10;
constexpr uint32_t kAviifKeyFrame = 0x10;

void u32(QByteArray& b, uint32_t v)
{
    char le[4];
    qToLittleEndian(v, le);
    b.append(le, 4);
}

void u16(QByteArray& b, uint16_t v)
{
    char le[2];
    qToLittleEndian(v, le);
    b.append(le, 2);
}

// The array type accepts only literals of four characters; their closing NUL is not written.
void tag(QByteArray& b, const char (&fourcc)[5]) { b.append(fourcc, 4); }

// Used when a write falls short but QFile reports no error of its own.
QString diskFullText() { return QStringLiteral("ディスクに空きがないか、ファイルの大きさが上限を超えています。"); }

} // namespace

// A rate of zero or less becomes 1, as writeHeaders divides by it.
MjpegWriter::MjpegWriter(int width, int height, int framesPerSecond)
    : width_(width), height_(height), fps_(framesPerSecond > 0 ? framesPerSecond : 1)
{
}

MjpegWriter::~MjpegWriter() { Abandon(); }

bool MjpegWriter::Open(const QString& path, QString* reason)
{
    // An unfinished movie is dropped first, even when the new path is then refused.
    Abandon();
    error_.clear();
    index_.clear();
    largestFrame_ = 0;
    broken_ = false;
    const QFileInfo target(path);
    if (path.isEmpty() || target.isDir()) {
        if (reason)
            *reason = path.isEmpty() ? QStringLiteral("ファイル名が指定されていません。")
                                     : QStringLiteral("フォルダの名前です。ファイル名を指定してください。");
        return false;
    }
    if (!target.absoluteDir().exists()) {
        if (reason)
            *reason = QStringLiteral("保存先のフォルダがありません。");
        return false;
    }
    if (!QFileInfo(target.absolutePath()).isWritable()) {
        if (reason)
            *reason = QStringLiteral("保存先のフォルダに書き込めません。");
        return false;
    }
    auto scratch = std::make_unique<savefile::Scratch>();
    auto file = std::make_unique<QFile>(QFile::decodeName(scratch->name()));
    // Unbuffered: a write that the disk refuses is seen at the frame that made it.
    if (!scratch->valid() || !file->open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        if (reason)
            *reason = scratch->valid() ? file->errorString() : QStringLiteral("一時ファイルを作れません。");
        return false;
    }
    // The members are set only once the scratch file is open, so a refusal above leaves IsOpen()
    // false.
    path_ = path;
    scratch_ = std::move(scratch);
    file_ = std::move(file);
    if (!writeHeaders()) {
        if (reason)
            *reason = error_;
        Abandon();
        return false;
    }
    return true;
}

// The order and width of these fields fix the kRiffSize to kMoviTag positions that patchHeaders
// seeks to. A field added or removed moves all those after it, and the list sizes 192 and 116 with
// them.
bool MjpegWriter::writeHeaders()
{
    // Microseconds per frame: 200000 at 5 frames per second.
    const uint32_t frameTime = static_cast<uint32_t>(1000000 / fps_);
    QByteArray h;
    tag(h, "RIFF");
    u32(h, 0); // patched
    tag(h, "AVI ");
    tag(h, "LIST");
    u32(h, 192);
    tag(h, "hdrl");
    // The main header.
    tag(h, "avih");
    u32(h, 56);
    u32(h, frameTime);
    u32(h, 0); // maximum bytes per second, patched
    u32(h, 0); // padding granularity
    u32(h, kAvifHasIndex);
    u32(h, 0); // total frames, patched
    u32(h, 0); // initial frames
    u32(h, 1); // streams
    u32(h, 0); // suggested buffer size, patched
    u32(h, static_cast<uint32_t>(width_));
    u32(h, static_cast<uint32_t>(height_));
    for (int i = 0; i < 4; ++i)
        u32(h, 0);
    // The video stream.
    tag(h, "LIST");
    u32(h, 116);
    tag(h, "strl");
    tag(h, "strh");
    u32(h, 56);
    tag(h, "vids");
    tag(h, "MJPG");
    u32(h, 0); // flags
    u16(h, 0); // priority
    u16(h, 0); // language
    u32(h, 0); // initial frames
    u32(h, 1); // scale
    u32(h, static_cast<uint32_t>(fps_)); // rate: rate / scale frames per second
    u32(h, 0); // start
    u32(h, 0); // length in frames, patched
    u32(h, 0); // suggested buffer size, patched
    u32(h, 0xFFFFFFFFu); // quality: the default
    u32(h, 0); // sample size: frames vary in size
    u16(h, 0);
    u16(h, 0);
    u16(h, static_cast<uint16_t>(width_));
    u16(h, static_cast<uint16_t>(height_));
    tag(h, "strf");
    u32(h, 40);
    u32(h, 40); // BITMAPINFOHEADER
    u32(h, static_cast<uint32_t>(width_));
    u32(h, static_cast<uint32_t>(height_));
    u16(h, 1);  // planes
    u16(h, 24); // bits per pixel
    tag(h, "MJPG");
    u32(h, static_cast<uint32_t>(width_ * height_ * 3));
    for (int i = 0; i < 4; ++i)
        u32(h, 0);
    tag(h, "LIST");
    u32(h, 4); // patched
    tag(h, "movi");
    // Checks the total length only, and only in debug builds; two fields swapped would pass.
    Q_ASSERT(h.size() == kMoviTag + 4);
    if (file_->write(h) != h.size()) {
        error_ = file_->errorString();
        return false;
    }
    moviStart_ = kMoviTag;
    end_ = h.size();
    return true;
}

bool MjpegWriter::AddFrame(const QByteArray& jpeg, QString* reason)
{
    // Keeps the first error and reports that one, so a later refusal still names the original
    // cause.
    auto refuse = [&](const QString& why) {
        if (error_.isEmpty())
            error_ = why;
        if (reason)
            *reason = error_;
        return false;
    };
    if (!file_)
        return refuse(QStringLiteral("動画ファイルが開かれていません。"));
    if (!error_.isEmpty())
        return refuse(error_);
    if (jpeg.isEmpty())
        return refuse(QStringLiteral("コマの画像がありません。"));
    // Rounds up to an even size, as RIFF chunks are aligned to two bytes: 1001 gives 1002, 1002
    // stays.
    const int64_t padded = (jpeg.size() + 1) & ~int64_t(1);
    // Counts the index with this frame's entry in it, so that a movie stopped at the limit still
    // has room for its index in Finish.
    const int64_t indexSize = 8 + 16 * (static_cast<int64_t>(index_.size()) + 1);
    if (end_ + 8 + padded + indexSize > kMaxFileSize)
        return refuse(QStringLiteral("動画ファイルの大きさが上限（2 GB）に達しました。"));
    QByteArray chunk;
    chunk.reserve(static_cast<qsizetype>(8 + padded));
    tag(chunk, "00dc");
    // The size leaves out the pad byte, as RIFF asks; readers skip the pad themselves.
    u32(chunk, static_cast<uint32_t>(jpeg.size()));
    chunk.append(jpeg);
    if (padded != jpeg.size())
        chunk.append('\0');
    if (file_->write(chunk) != chunk.size()) {
        // Part of the chunk may stand after the last whole frame: nothing is left to complete.
        broken_ = true;
        const QString why = file_->error() != QFileDevice::NoError ? file_->errorString() : diskFullText();
        return refuse(why);
    }
    // Taken before end_ moves on. The first chunk starts at 224, so its offset is 4; after a frame
    // of 1001 bytes (a chunk of 1010) the next offset is 1014.
    index_.push_back({static_cast<uint32_t>(end_ - moviStart_), static_cast<uint32_t>(jpeg.size())});
    largestFrame_ = std::max(largestFrame_, static_cast<uint32_t>(jpeg.size()));
    end_ += chunk.size();
    return true;
}

bool MjpegWriter::patchHeaders()
{
    const auto put = [this](qint64 pos, uint32_t v) {
        char le[4];
        qToLittleEndian(v, le);
        return file_->seek(pos) && file_->write(le, 4) == 4;
    };
    const uint32_t frames = static_cast<uint32_t>(index_.size());
    // The 8 bytes are the chunk's tag and size.
    const uint32_t buffer = largestFrame_ + 8;
    // With one frame of 1001 bytes end_ is 1234 and the file ends at 1258, so the RIFF size is
    // 1250 and the movi list size 1014.
    const uint32_t riffEnd = static_cast<uint32_t>(end_ + 8 + 16 * index_.size());
    return put(kRiffSize, riffEnd - 8) && put(kAvihMaxBytesPerSec, largestFrame_ * static_cast<uint32_t>(fps_))
        && put(kAvihTotalFrames, frames) && put(kAvihSuggestedBuffer, buffer) && put(kStrhLength, frames)
        && put(kStrhSuggestedBuffer, buffer) && put(kMoviListSize, static_cast<uint32_t>(end_ - moviStart_));
}

bool MjpegWriter::Finish(QString* reason)
{
    if (reason)
        reason->clear();
    if (!file_)
        return false;
    // Without frames the reason stays empty, which tells the caller this from a failed write. A
    // movie stopped by the size limit is not broken and goes on to be saved.
    if (index_.empty() || broken_) {
        if (reason && broken_)
            *reason = error_;
        Abandon();
        return false;
    }
    QByteArray idx;
    idx.reserve(static_cast<qsizetype>(8 + 16 * index_.size()));
    tag(idx, "idx1");
    u32(idx, static_cast<uint32_t>(16 * index_.size()));
    for (const IndexEntry& e : index_) {
        tag(idx, "00dc");
        u32(idx, kAviifKeyFrame);
        u32(idx, e.offset);
        u32(idx, e.size);
    }
    QString why;
    // The index goes first, at end_, because patching moves the file position back into the
    // headers.
    bool ok = file_->seek(end_) && file_->write(idx) == idx.size() && patchHeaders();
    if (!ok)
        why = file_->error() != QFileDevice::NoError ? file_->errorString() : diskFullText();
    else
        ok = scratch_->saveAs(path_, &why) == savefile::Failure::None;
    if (!ok) {
        error_ = why;
        if (reason)
            *reason = why;
    }
    // Runs after success too, closing the scratch file; index_ and error_ stay readable until the
    // next Open.
    Abandon();
    return ok;
}

void MjpegWriter::Abandon()
{
    file_.reset();
    scratch_.reset(); // the scratch file has no name: closing it drops it
}

} // namespace avi
