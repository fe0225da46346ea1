#pragma once
// The movie file of the automatic design: an AVI file (RIFF "AVI ") of one Motion-JPEG video
// stream, written frame by frame while the search runs. Every frame comes in already encoded
// as the bytes of one JPEG picture (the window layer encodes it); this writer only lays out
// the file:
//
//   RIFF 'AVI '
//     LIST 'hdrl'
//       'avih'  the main header (frame time, frame count, one stream, width, height)
//       LIST 'strl'
//         'strh'  'vids', handler 'MJPG', rate / scale = frames per second, length
//         'strf'  BITMAPINFOHEADER, compression 'MJPG'
//     LIST 'movi'
//       '00dc' one chunk per frame (padded to an even size)
//     'idx1' one 16-byte entry per frame: '00dc', key frame, the chunk's offset from the
//            'movi' tag, the frame's size
//
// The counts and sizes that are known only at the end are written then. The file grows in an
// unseen scratch file (savefile::Scratch, gone with the process even when it is killed);
// Finish saves it whole through savefile, so an older file stays whole until the new one is
// complete, and no half file is ever left in its place. A writer finished without any frame,
// abandoned, or destroyed unfinished drops its scratch file and writes nothing.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QFile;

namespace savefile {
class Scratch;
}

namespace avi {

// The picture size and frame rate of the search's movie.
inline constexpr int kMovieWidth = 600;
inline constexpr int kMovieHeight = 600;
inline constexpr int kMovieFramesPerSecond = 5;

class MjpegWriter {
public:
    MjpegWriter(int width = kMovieWidth, int height = kMovieHeight, int framesPerSecond = kMovieFramesPerSecond);
    ~MjpegWriter();
    MjpegWriter(const MjpegWriter&) = delete;
    MjpegWriter& operator=(const MjpegWriter&) = delete;

    // Starts the movie `path`: the scratch file is made and the headers written. False with
    // the reason when the path is empty or its folder is missing or cannot be written.
    bool Open(const QString& path, QString* reason = nullptr);
    // Appends one frame (the bytes of a JPEG picture of the movie's size). False with the
    // reason when it is refused; every later frame is then refused too. A frame that would
    // take the file past the 2 GB that an AVI file's sizes hold is refused and the frames
    // before it stay; a frame that the disk does not take leaves Finish nothing to complete.
    bool AddFrame(const QByteArray& jpeg, QString* reason = nullptr);
    // Ends the movie: the index and the final counts are written and the file takes the
    // target's place. Returns true when the target now holds the movie; false with no file
    // written when there was no frame (reason empty) or the file could not be completed
    // (reason set; the target, if any, unchanged).
    bool Finish(QString* reason = nullptr);
    // Drops the movie: the scratch file goes, the target is not touched.
    void Abandon();

    bool IsOpen() const { return file_ != nullptr; }
    int FrameCount() const { return static_cast<int>(index_.size()); }
    // True once a frame that the disk did not take has left the movie with nothing to
    // complete: Finish then writes nothing and says why. (A frame refused for the 2 GB keeps
    // the movie whole: the frames before it are saved.) Until the next Open.
    bool Broken() const { return broken_; }
    // Why the last frame was refused (empty while every frame was written).
    const QString& Error() const { return error_; }

private:
    struct IndexEntry {
        uint32_t offset; // from the 'movi' tag to the chunk's header
        uint32_t size;   // the frame's bytes, without the pad byte
    };
    bool writeHeaders();
    bool patchHeaders();

    int width_;
    int height_;
    int fps_;
    QString path_;
    std::unique_ptr<savefile::Scratch> scratch_;
    std::unique_ptr<QFile> file_; // the scratch file, opened by its name
    std::vector<IndexEntry> index_;
    int64_t moviStart_ = 0; // file position of the 'movi' tag
    int64_t end_ = 0;       // end of the last complete frame chunk
    uint32_t largestFrame_ = 0;
    bool broken_ = false;
    QString error_;
};

} // namespace avi
