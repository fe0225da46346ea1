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

// Holds the program folder while a start fills it (the shipped files, the master databases):
// one process at a time fills it, and a second start (a double click, a DDE start beside the
// user's own) waits here until the first has done and then finds the files in place. The
// hold is the system's lock (flock) on the file kFillLockName of the folder, which goes with
// the object, or with the process however it ends; the file itself stays. A folder where the
// file cannot be made is filled without the hold (held() false).
inline const QString kFillLockName = QStringLiteral(".telvor-fill.lock");
class FillLock {
public:
    // Waits for the hold of `folder` (default: appPath()).
    explicit FillLock(const QString& folder = {});
    ~FillLock();
    FillLock(const FillLock&) = delete;
    FillLock& operator=(const FillLock&) = delete;

    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace appfolder
