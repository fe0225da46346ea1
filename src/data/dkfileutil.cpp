/*
 * Looks up a directory entry by path or wildcard pattern and splits path texts into folder, name
 * and extension. DirEx passes a non-blank path to lookup, which divides it at the last separator
 * and then either tests one name or matches a sorted listing. The splitting methods work on the
 * text alone; GetDir builds on GetFileName, and ExtractExt on GetFileExt. Constructor and
 * destructor share a count that refuses a second living instance.
 */
#include "data/dkfileutil.h"

#include "platform/vbraise.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

int g_dkFileUtilInstances = 0;

const QChar kSep = QLatin1Char('/');
const QChar kBackslash = QLatin1Char('\\');

// Stored paths may separate their folders with "\" (older project files, other programs) or
// with "/": both count as a separator.
bool isSeparator(QChar c) { return c == kSep || c == kBackslash; }

qsizetype lastSeparator(const QString& path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (isSeparator(path.at(i)))
            return i;
    return -1;
}

bool hasWildcard(const QString& s)
{
    return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?'));
}

// "*" any run of characters, "?" one character; everything else literally (brackets too).
// A closing ".*" also matches a name without any extension ("*.*" matches every name).
QRegularExpression wildcardPattern(QString pattern)
{
    // The closing ".*" is cut off here and put back below as an optional group: "plan.*" becomes
    // plan(?:\..*)?, which matches both "plan" and "plan.dat".
    const bool anyExtension = pattern.endsWith(QLatin1String(".*"));
    if (anyExtension)
        pattern.chop(2);
    QString rx;
    QString literal;
    // Plain characters gather in literal and must be escaped into rx before each wildcard, so
    // "a.t?t" becomes a\.t.t and its own dot matches only a dot.
    auto flush = [&] {
        rx += QRegularExpression::escape(literal);
        literal.clear();
    };
    for (QChar c : pattern) {
        if (c == QLatin1Char('*')) {
            flush();
            rx += QStringLiteral(".*");
        } else if (c == QLatin1Char('?')) {
            flush();
            rx += QLatin1Char('.');
        } else {
            literal += c;
        }
    }
    flush();
    if (anyExtension)
        rx += QStringLiteral("(?:\\..*)?");
    // Anchoring demands that the whole name match; otherwise "a?" would also accept "xab".
    return QRegularExpression(QRegularExpression::anchoredPattern(rx),
                              QRegularExpression::DotMatchesEverythingOption);
}

bool accepts(const QFileInfo& fi, int16_t attributes)
{
    if (fi.isHidden() && !(attributes & DkFileUtil::vbHidden))
        return false;
    // vbDirectory adds folders to the files; it does not replace them.
    if (fi.isDir())
        return (attributes & DkFileUtil::vbDirectory) != 0;
    return fi.isFile();
}

QString lookup(const QString& pathName, int16_t attributes)
{
    if (pathName.contains(QChar(0)))
        return {}; // no file system name holds one
    const qsizetype cut = lastSeparator(pathName);
    // With the only separator at position 0 the folder is the root; left(0) would leave an empty
    // text.
    QString folder = cut < 0 ? QStringLiteral(".") : (cut == 0 ? QString(kSep) : pathName.left(cut));
    folder.replace(kBackslash, kSep);
    QString pattern = cut < 0 ? pathName : pathName.mid(cut + 1);
    if (pattern.isEmpty())
        pattern = QStringLiteral("*"); // a folder with its closing separator: its first file
    if (hasWildcard(folder))
        return {};

    if (!hasWildcard(pattern)) {
        const QFileInfo fi(QDir(folder), pattern);
        if (pattern == QLatin1String(".") || pattern == QLatin1String(".."))
            return {};
        return fi.exists() && accepts(fi, attributes) ? fi.fileName() : QString();
    }

    const QDir dir(folder);
    if (!dir.exists())
        return {};
    QDir::Filters filters = QDir::Files | QDir::NoDotAndDotDot;
    if (attributes & DkFileUtil::vbHidden)
        filters |= QDir::Hidden;
    if (attributes & DkFileUtil::vbDirectory)
        filters |= QDir::Dirs;
    const QRegularExpression rx = wildcardPattern(pattern);
    const QFileInfoList entries = dir.entryInfoList(filters, QDir::Name);
    // The listing is sorted by name, so of several matches the first in that order is returned, as
    // a bare name without its folder.
    for (const QFileInfo& fi : entries) {
        if (rx.match(fi.fileName()).hasMatch() && accepts(fi, attributes))
            return fi.fileName();
    }
    return {};
}

} // namespace

DkFileUtil& DkFileUtil::instance()
{
    static DkFileUtil util;
    return util;
}

DkFileUtil::DkFileUtil()
{
    if (g_dkFileUtilInstances > 0)
        vb::raise(vb::ErrSecondInstance, QStringLiteral("DkFileUtil"));
    ++g_dkFileUtilInstances;
}

DkFileUtil::~DkFileUtil()
{
    --g_dkFileUtilInstances;
}

QString DkFileUtil::DirEx(const QString& PathName, int16_t Attributes) const
{
    // An empty text skips the loop and counts as blank; passed on, it would become "*" in "." and
    // return an entry of the current folder.
    bool blank = true;
    for (QChar c : PathName) {
        if (c != QLatin1Char(' ')) {
            blank = false;
            break;
        }
    }
    if (blank)
        return {};
    try {
        return lookup(PathName, Attributes);
    } catch (...) {
        // To the caller a lookup that throws looks the same as no match.
        return {};
    }
}

QString DkFileUtil::AddLastEnMark(const QString& fileName) const
{
    if (!fileName.isEmpty() && isSeparator(fileName.back()))
        return fileName;
    return fileName + kSep;
}

QString DkFileUtil::ExtractLastEnMark(const QString& fileName) const
{
    // Takes off one separator at most: "job//" gives "job/", and "/" gives an empty text.
    if (!fileName.isEmpty() && isSeparator(fileName.back()))
        return fileName.left(fileName.size() - 1);
    return fileName;
}

QString DkFileUtil::GetFileName(const QString& fullPath) const
{
    // Without a dot anywhere the text counts as having no file name, so GetDir hands "C:/job" back
    // whole.
    if (!fullPath.contains(QLatin1Char('.')))
        return {};
    qsizetype at = lastSeparator(fullPath);
    if (at >= 0)
        return fullPath.mid(at + 1);
    at = fullPath.lastIndexOf(QLatin1Char(':'));
    if (at >= 0)
        return fullPath.mid(at + 1);
    return fullPath;
}

QString DkFileUtil::GetDir(const QString& fullPath) const
{
    const QString name = GetFileName(fullPath);
    if (name.size() >= fullPath.size())
        return fullPath;
    // The closing separator stays: "C:/job/plan.dat" gives "C:/job/".
    return fullPath.left(fullPath.size() - name.size());
}

QString DkFileUtil::GetFileExt(const QString& fileName) const
{
    const qsizetype at = fileName.lastIndexOf(QLatin1Char('.'));
    if (at < 0)
        return {};
    return fileName.mid(at + 1);
}

QString DkFileUtil::ExtractExt(const QString& fileName) const
{
    const QString ext = GetFileExt(fileName);
    if (ext.isEmpty())
        return fileName;
    // The extra 1 is the dot: "plan.tar.gz" loses "gz" and the dot before it and gives "plan.tar".
    return fileName.left(fileName.size() - ext.size() - 1);
}
