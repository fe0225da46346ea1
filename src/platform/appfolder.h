#pragma once
// The program folder: a writable per-user folder that holds the settings files, master
// data and default copies. TELVOR_HOME when set, else ~/.local/share/TELVOR16.
#include <QString>
#include <QStringList>

namespace appfolder {

// The program folder with a closing "/", created when missing.
QString appPath();
// Overrides the folder (tests); an empty text goes back to the environment rule.
void setAppPath(const QString& path);

// The shipped assets folder: the folder set by setAssetsPath (the program sets the source
// tree's assets folder when TELVOR_ASSETS is not set), else TELVOR_ASSETS, else
// <executable>/../share/TELVOR16/assets when it exists, else the empty text (no assets).
QString assetsPath();
void setAssetsPath(const QString& path);

// Copies every file of the assets tree that is missing in the program folder (existing files
// are never overwritten). Returns the number of files copied; files that cannot be copied
// are reported in `failed` (relative paths) and do not stop the others.
int provisionFromAssets(QStringList* failed = nullptr);

} // namespace appfolder
