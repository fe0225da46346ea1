#pragma once
// The project file as the File commands reach it: write the open design to a path, read a
// design from a path, and tell the design data a save would write (for the question about
// unsaved work). The program wires the project-file reader and writer behind this interface;
// tests script it.
//
// The File commands do what lies around the file (see filecommands): the version texts of
// the design before a write, the modified flags and the recent-file list after a written
// file, and the reading into a fresh design, which replaces the open one only when the
// whole file was read.
#include "platform/filemark.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class Design;

namespace shell {

class ProjectFileAccess {
public:
    virtual ~ProjectFileAccess() = default;

    // Writes the whole design to `path` in the current format: 0 when written, 1 when it
    // failed (the writer has said why in a message; a file that stood at `path` before is
    // left as it was).
    virtual uint8_t SaveDesign(Design& d, const QString& path) = 0;

    // Reads the project file `path` into `d`, a new design (reset as for a new design, with
    // the program's engine objects): -1 when the whole file was read, 0 after a failure that
    // the reader has reported. `oldVersion` receives -1 when the file is of an older version
    // than the current one, else 0.
    virtual int16_t LoadDesign(Design& d, const QString& path, int16_t& oldVersion) = 0;

    // The design data a save of `d` would write, without what a save records of the moment (the
    // program, the machine, its memory): two designs give the same bytes exactly when their
    // saves write the same design. Nothing is written anywhere and the design is not changed;
    // nullopt when the design could not be written (a save of it would fail).
    virtual std::optional<QByteArray> DesignImage(const Design& d) = 0;

    // What the last SaveDesign or LoadDesign of `path` that succeeded wrote or read of the file
    // (its bytes), by which the next save tells whether another
    // window or program changed the file since. By default the file as it is now, read whole.
    virtual filemark::Mark FileMark(const QString& path);
};

// The project file where no reader and writer are wired: every read and write fails with a
// message that says so, and nothing is changed.
class UnwiredProjectFiles : public ProjectFileAccess {
public:
    uint8_t SaveDesign(Design& d, const QString& path) override;
    int16_t LoadDesign(Design& d, const QString& path, int16_t& oldVersion) override;
    std::optional<QByteArray> DesignImage(const Design& d) override;
};

// The project file of the current format (src/projectfile): the program's reader and writer.
class ProjectFiles : public ProjectFileAccess {
public:
    // Shows the notice on files of an older version, modally, while such a file is read
    // (none: no notice).
    std::function<void()> oldVersionNotice;
    // The default stratum colours by soil code 0 to 10 (the colour settings), which strata
    // derived from a file up to 13.030 take (none: they keep their reset colour).
    const std::array<int32_t, 11>* soilColors = nullptr;
    // The dialogs of the upgrades of older files: the bearing values to confirm ("地盤支持力の
    // 再設定") and the factor of the SI unit conversion ("SI単位変換"). Without them the
    // upgrades take their defaults (projectfile/upgrades.h).
    std::function<void(float& allowable, float& limit, int16_t type)> askBearing;
    std::function<float()> chooseSiFactor;

    uint8_t SaveDesign(Design& d, const QString& path) override;
    int16_t LoadDesign(Design& d, const QString& path, int16_t& oldVersion) override;
    std::optional<QByteArray> DesignImage(const Design& d) override;
    // The bytes the writer wrote or the reader read, not the file read again.
    filemark::Mark FileMark(const QString& path) override;

private:
    filemark::Mark last_;
};

} // namespace shell
