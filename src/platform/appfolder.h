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

// A hold on the program folder against the other programs on it, the one kind of lock of the
// folder: the system's lock (flock) on a lock file of the folder, named by what it holds, which
// goes with the object, or with the process however it ends (a process killed while it holds
// lets go with it); the file itself stays. The lock files are made as every file of the folder
// is (read and write for whom the user's umask lets), their names begin with ".telvor-" and end
// with ".lock", so that no reader of the settings or data files and no sweep takes them for one
// of those. A folder where the file cannot be made or locked (a read-only folder) gives no hold
// (held() false) at once: the work goes on without it and fails, or not, as it would.
//
// kFillLockName: one start at a time fills the folder (the shipped files, the master
// databases); a second start (a double click, a DDE start beside the user's own) waits until
// the first has done and then finds the files in place.
// kSettingsLockName: one program at a time writes a settings file of the folder, from its read
// of what the file holds now to the save that replaces it, so that two programs ending at the
// same moment each write their own change over the other's.
// kNoticeLockName: held by a start from its repair of the master databases until it has told
// the engineer of it; a start that finds the repair's note while another holds it leaves that
// note to the program that will tell it (it is not told twice), and one whose holder was killed
// tells it.
inline const QString kFillLockName = QStringLiteral(".telvor-fill.lock");
inline const QString kSettingsLockName = QStringLiteral(".telvor-settings.lock");
inline const QString kNoticeLockName = QStringLiteral(".telvor-notice.lock");
class FolderLock {
public:
    enum class Wait { Yes, No };
    // Waits for the hold `lockName` of `folder` (default: appPath()) while another process has it;
    // with Wait::No it does not wait: no hold, and takenByAnother(), when another has it.
    explicit FolderLock(const QString& lockName, const QString& folder = {}, Wait wait = Wait::Yes);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool held() const { return fd_ >= 0; }
    bool takenByAnother() const { return taken_; }

private:
    int fd_ = -1;
    bool taken_ = false;
};

// The hold of a start that fills the folder.
class FillLock : public FolderLock {
public:
    explicit FillLock(const QString& folder = {}) : FolderLock(kFillLockName, folder) {}
};

// For the tests of programs that wait for a hold: `hook` is called with the lock file's path
// when a hold finds the lock taken and is about to wait for it. The program sets none.
namespace testing {
void setBeforeWait(void (*hook)(const QString& lockFile));
} // namespace testing

} // namespace appfolder
