// The movie writer, fed with the grey JPEG pictures of tests/fixtures/gen_movie.py: the file
// it writes is read back by tests/tools/check_avi.py, a reader of
// the public AVI layout, which checks one indexed JPEG frame of 600 × 600 per added frame and
// the counts of the headers; a movie without frames, abandoned, or whose disk runs full writes
// nothing and leaves an older file as it was.
#include "platform/aviwriter.h"

#include "avicheck.h"
#include "filesizelimit.h"
#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using testsupport::readFile;
using testsupport::writeFile;
using testsupport::checkAvi;

namespace {

// Frame `n` (1 to 5): a grey picture of the movie's size as a baseline JPEG file.
QByteArray jpegFrame(int n)
{
    const QByteArray bytes = readFile(QStringLiteral(TELVOR_FIXTURE_DIR "/movie/grey_%1.jpg").arg((n - 1) % 5 + 1));
    EXPECT_TRUE(bytes.startsWith("\xff\xd8")) << n;
    return bytes;
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(AviWriter, OneIndexedJpegFramePerAddedFrame)
{
    for (int frames : {1, 2, 7}) {
        SCOPED_TRACE(frames);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("探索.avi"));
        avi::MjpegWriter movie;
        QString reason;
        ASSERT_TRUE(movie.Open(path, &reason)) << reason.toStdString();
        for (int i = 0; i < frames; ++i)
            ASSERT_TRUE(movie.AddFrame(jpegFrame(i + 1), &reason)) << reason.toStdString();
        EXPECT_EQ(movie.FrameCount(), frames);
        ASSERT_TRUE(movie.Finish(&reason)) << reason.toStdString();
        EXPECT_FALSE(movie.IsOpen());
        const testsupport::AviCheck c = checkAvi(path, frames);
        EXPECT_EQ(c.exitCode, 0) << c.errors.toStdString();
        EXPECT_EQ(c.summary, QStringLiteral("frames=%1 fps=5 width=600 height=600").arg(frames));
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("探索.avi")}); // no temporary file stays
    }
}

// While the movie grows, nothing of it is seen beside the target or in the temporary folder
// (a killed search leaves no half movie anywhere); the target appears only at Finish.
TEST(AviWriter, TheGrowingMovieHasNoNameAnywhere)
{
    QTemporaryDir dir;
    QTemporaryDir temp;
    const bool hadTmp = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    const QString path = dir.filePath(QStringLiteral("movie.avi"));
    {
        avi::MjpegWriter movie;
        ASSERT_TRUE(movie.Open(path));
        for (int i = 1; i <= 3; ++i)
            ASSERT_TRUE(movie.AddFrame(jpegFrame(i)));
        EXPECT_TRUE(entries(dir.path()).isEmpty());
        EXPECT_TRUE(entries(temp.path()).isEmpty());
        ASSERT_TRUE(movie.Finish());
    }
    if (hadTmp)
        qputenv("TMPDIR", oldTmp);
    else
        qunsetenv("TMPDIR");
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("movie.avi")});
    EXPECT_TRUE(entries(temp.path()).isEmpty());
    EXPECT_EQ(checkAvi(path, 3).exitCode, 0);
}

// The reader is no rubber stamp: an index entry that misses its chunk, or a frame count in
// the header that is not the file's, fails the check.
TEST(AviWriter, TheReaderRefusesABrokenIndexOrCount)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("movie.avi"));
    avi::MjpegWriter movie;
    ASSERT_TRUE(movie.Open(path));
    ASSERT_TRUE(movie.AddFrame(jpegFrame(1)));
    ASSERT_TRUE(movie.AddFrame(jpegFrame(2)));
    ASSERT_TRUE(movie.Finish());
    const QByteArray good = readFile(path);
    ASSERT_EQ(checkAvi(path, 2).exitCode, 0);

    QByteArray badIndex = good;
    const qsizetype idx = badIndex.lastIndexOf("idx1");
    ASSERT_GT(idx, 0);
    badIndex[idx + 8 + 16 + 8] = static_cast<char>(badIndex[idx + 8 + 16 + 8] + 2); // second entry's offset
    writeFile(path, badIndex);
    EXPECT_EQ(checkAvi(path, 2).exitCode, 1);

    QByteArray badCount = good;
    badCount[48] = 3; // the main header's frame count
    writeFile(path, badCount);
    EXPECT_EQ(checkAvi(path, 2).exitCode, 1);
}

// The older movie stays whole while the new one is written and when it is dropped; it is
// replaced only by a finished movie.
TEST(AviWriter, AnOlderFileIsReplacedOnlyByAFinishedMovie)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("movie.avi"));
    const QByteArray old("an older movie");
    writeFile(path, old);
    {
        avi::MjpegWriter dropped;
        ASSERT_TRUE(dropped.Open(path));
        ASSERT_TRUE(dropped.AddFrame(jpegFrame(3)));
        EXPECT_EQ(readFile(path), old);
        dropped.Abandon();
        EXPECT_EQ(readFile(path), old);
    }
    {
        avi::MjpegWriter unfinished; // destroyed while open
        ASSERT_TRUE(unfinished.Open(path));
        ASSERT_TRUE(unfinished.AddFrame(jpegFrame(3)));
    }
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("movie.avi")});

    avi::MjpegWriter movie;
    ASSERT_TRUE(movie.Open(path));
    ASSERT_TRUE(movie.AddFrame(jpegFrame(3)));
    EXPECT_EQ(readFile(path), old);
    ASSERT_TRUE(movie.Finish());
    EXPECT_EQ(checkAvi(path, 1).exitCode, 0);
}

// Finishing without a frame writes nothing: no new file, an older one untouched, no
// temporary file; the reason stays empty (nothing failed).
TEST(AviWriter, NoFrameWritesNothing)
{
    for (bool older : {false, true}) {
        SCOPED_TRACE(older);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("movie.avi"));
        if (older)
            writeFile(path, "older");
        avi::MjpegWriter movie;
        ASSERT_TRUE(movie.Open(path));
        QString reason = QStringLiteral("x");
        EXPECT_FALSE(movie.Finish(&reason));
        EXPECT_TRUE(reason.isEmpty());
        EXPECT_EQ(readFile(path), older ? QByteArray("older") : QByteArray("<missing>"));
        EXPECT_EQ(entries(dir.path()).size(), older ? 1 : 0);
    }
}

// A disk that runs full in the middle of the movie: the frame is refused with a reason, every
// later one too, and Finish writes nothing; the older file stays byte for byte.
TEST(AviWriter, AFailingWriteLeavesNoFileAndTheOlderOneIntact)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("movie.avi"));
    const QByteArray old("an older movie, kept whole");
    writeFile(path, old);
    const QByteArray frame = jpegFrame(4);
    QString frameReason;
    QString finishReason;
    bool finished = true;
    int added = 0;
    {
        const platformtest::FileSizeLimit limit(static_cast<rlim_t>(224 + 2 * (frame.size() + 9)));
        avi::MjpegWriter movie;
        ASSERT_TRUE(movie.Open(path));
        EXPECT_FALSE(movie.Broken());
        while (added < 10 && movie.AddFrame(frame, &frameReason))
            ++added;
        EXPECT_FALSE(movie.AddFrame(frame)); // refused after the failure
        EXPECT_TRUE(movie.Broken());
        finished = movie.Finish(&finishReason);
    }
    EXPECT_EQ(added, 2);
    EXPECT_FALSE(frameReason.isEmpty());
    EXPECT_FALSE(finished);
    EXPECT_FALSE(finishReason.isEmpty());
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("movie.avi")});
}

// A path that cannot be written is refused at the start with a reason: empty, a missing
// folder, a folder beneath a file, the name of a folder.
TEST(AviWriter, APathThatCannotBeWrittenIsRefusedAtOpen)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("plain")), "x");
    const QString paths[] = {QString(), dir.filePath(QStringLiteral("missing/movie.avi")),
                             dir.filePath(QStringLiteral("plain/movie.avi")), dir.path()};
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        avi::MjpegWriter movie;
        QString reason;
        EXPECT_FALSE(movie.Open(path, &reason));
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_FALSE(movie.IsOpen());
        EXPECT_FALSE(movie.AddFrame(jpegFrame(5)));
    }
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("plain")});
}
