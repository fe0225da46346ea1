#pragma once
// DkFileUtil: takes path texts apart into folder, file name and extension, and looks up
// files without ever failing. A folder ends at "/" or at "\" (stored paths of older project
// files and of other programs use the latter); a colon ends a drive prefix ("C:plan.dat"). One program-wide instance, reached by instance(); constructing a
// second one raises -2147220504 with the class name as source.
#include <QString>

#include <cstdint>

class DkFileUtil {
public:
    // Attribute bits of DirEx (normal files are always included).
    static constexpr int16_t vbNormal = 0;
    static constexpr int16_t vbHidden = 2;
    static constexpr int16_t vbDirectory = 16;

    static DkFileUtil& instance();
    DkFileUtil(); // raises when an instance exists already
    ~DkFileUtil();
    DkFileUtil(const DkFileUtil&) = delete;
    DkFileUtil& operator=(const DkFileUtil&) = delete;

    // Name (without folder) of the first file matching PathName, whose file-name part may
    // hold the wildcards "*" and "?"; the empty text when none matches, when PathName is
    // empty or only spaces, or when the lookup fails in any way. Never raises.
    QString DirEx(const QString& PathName, int16_t Attributes) const;
    // fileName with a "/" appended unless it already ends with a separator.
    QString AddLastEnMark(const QString& fileName) const;
    // fileName without a closing separator.
    QString ExtractLastEnMark(const QString& fileName) const;
    // The folder part of fullPath with its closing separator.
    QString GetDir(const QString& fullPath) const;
    // The file part of fullPath; the empty text when the path holds no full stop at all.
    QString GetFileName(const QString& fullPath) const;
    // fileName without its extension and the full stop before it.
    QString ExtractExt(const QString& fileName) const;
    // The text after the last full stop of fileName.
    QString GetFileExt(const QString& fileName) const;
};
