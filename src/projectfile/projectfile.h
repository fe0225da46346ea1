#pragma once
// Saving the open design into a project file and opening one, with every message of either.
//
// Saving builds the whole file in memory and hands it to the disk through a temporary file in
// the target's folder, flushed and renamed over the target: a failed or interrupted save leaves
// the previous file as it was, and a shorter project never keeps the tail of a longer one.
//
// Opening reads the file into a fresh copy of the design and puts it in place only when the
// whole file has been read: a damaged, truncated or unknown file is reported and the open
// design stays as it was. The file is read once into memory; it is not held open while it is
// interpreted.
#include "model/design.h"
#include "platform/filemark.h"
#include "projectfile/oldversions.h"
#include "projectfile/saveenv.h"
#include "projectfile/upgrades.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace projectfile {

// The largest project file that is read: a file above it is refused by its size before it is
// read. The largest project the program writes (every point slot of the section stored, long
// lists of anchor types and thicknesses) stays far below it.
constexpr qint64 kMaxProjectFileBytes = 16 * 1024 * 1024;

// Result of Save_AncFile.
constexpr uint8_t kSaved = 0;
constexpr uint8_t kSaveFailed = 1;

// Writes the whole design to `path` in the current format. Fills SaveEnvInfo from `env`
// first; runs CheckAncOptionDefaults before the RSI options are written. On success clears
// DesignModified and AutoCalcModified and returns kSaved. Any error ends the save with a
// message (warning icon, application title) and kSaveFailed; the file at `path` is then
// unchanged and the modified flags stay. The caller keeps its current path and caption, adds
// the path to the recent files and restarts the autosave count.
// `written`, when given, receives the mark of the bytes written (filemark::Mark) once the file
// holds them.
uint8_t Save_AncFile(Design& d, const QString& path, const SaveEnvironment& env = SaveEnvironment::current(),
                     filemark::Mark* written = nullptr);

// The message of a save that failed with run-time error `number` (description: the error's
// own text): 75 the read-only message, 61 the text and "別のディスクへ保存してください", any
// other the text alone.
QString SaveFailureMessage(int32_t number, const QString& description);

// What a load needs of the windows.
struct LoadHooks {
    // Shows, modally, the notice window on files older than 16.00; the load goes on when it
    // returns.
    std::function<void()> showOldVersionNotice;
    // What the reader of files up to 14.021 and the upgrades after it need.
    OldFileHooks oldFiles;
    UpgradeHooks upgrades;
};

// The outcome of Load_AncFile.
struct LoadResult {
    bool loaded = false;
    // The file's signature is not that of 16.00 (valid when loaded).
    bool oldVersionLoaded = false;
    QByteArray signature;
    float version = 0;
    // The mark of the bytes read (valid when loaded): what the file held when it was opened.
    filemark::Mark mark;
    explicit operator bool() const { return loaded; }
};

// Reads the project file at `path` into `d`. Accepts the 26 signatures of 1.00 to 16.00; every
// other text is refused. Files up to 14.021 go through the reader of older files and the
// upgrades after it, files up to 15.002 through the reaction-body upgrade; both work on the
// read design before it replaces the open one. On success `d` holds the file's design (the design-data group and the
// design objects reset first, as for a new design, then the file's items), both engines have
// been told its unit system, and the result is loaded; the notice of a file older than 16.00
// comes after that. On failure the message has been shown
// (none after the user declined the conversion of a gravitational-unit file) and `d` is
// unchanged. The caller does not reset the open design first (the load resets its fresh
// copy); after a successful load it sets the caption (ProjectCaption), its current path and
// the recent files.
LoadResult Load_AncFile(Design& d, const QString& path, const LoadHooks& hooks = {});

// The refusal of a path that names no file: a folder is told as a folder; a FIFO, a device or a
// socket as a failed read of that file (「ファイル読み込みに失敗しました。」, 「ファイル名：」 and the
// path, and that it is no regular file), unopened; a path with nothing behind it
// "フォルダが見つかりませんでした", a line break, "ファイル名：" and the path. Empty for a file.
QString PathRefusal(const QString& path);

// The main window's caption for an open project: the application title, " - [", the file
// name and "]".
QString ProjectCaption(const QString& path);

} // namespace projectfile
