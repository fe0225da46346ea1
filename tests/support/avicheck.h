#pragma once
// Runs tests/tools/check_avi.py (a reader of the public AVI layout, with Debian's own Python)
// on a movie file: its exit code (0 when every check holds), its summary line
// "frames=N fps=R width=W height=H" and what it found wrong.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

struct AviCheck {
    int exitCode = -1;
    int frames = -1;
    QString summary;
    QString errors;
};

// `frames` < 0: any number of frames.
inline AviCheck checkAvi(const QString& file, int frames = -1)
{
    QStringList args{QStringLiteral(TELVOR_SOURCE_DIR "/tests/tools/check_avi.py"), file};
    if (frames >= 0)
        args << QStringLiteral("--frames") << QString::number(frames);
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), args);
    AviCheck c;
    if (!p.waitForFinished(-1))
        return c;
    c.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    c.summary = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    c.errors = QString::fromUtf8(p.readAllStandardError());
    if (c.summary.startsWith(QStringLiteral("frames=")))
        c.frames = c.summary.section(QLatin1Char(' '), 0, 0).mid(7).toInt();
    return c;
}

} // namespace testsupport
