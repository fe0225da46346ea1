#pragma once
// The settings files of the program folder, initialisation files read and written through
// the INI layer (foreign keys, sections and comments stay as they are):
//
//   PrintSet.ini    [PrintSet]      PageNo                  the page-number option ("True"/"False")
//   TelvorColor.ini [ANC_Color]     Color0 … Color10        default stratum colours by soil code
//   AncSystem.ini   [FormSize]      WindowState Height Width  the automatic-design window
//                   [FormSizeKekka] Height                  the result window
//
// The readers never fail: a missing file brings in the defaults (the print and colour files
// are then written at once, unless another program made the file meanwhile, which is then
// read), a missing or unconvertible key leaves its value as it was.
//
// Every write of a settings file of the folder (these and Telvorwin.ini) goes through
// WriteSettingsFile: under the hold of the folder's settings (appfolder::FolderLock on
// appfolder::kSettingsLockName) from its read of what the file holds now to the save that
// replaces it. Two programs that write at the same moment (both ending) write one after the
// other, each its own change over the other's; before, both read the same file and the later
// rename wiped out the earlier program's change. A folder where the hold cannot be made (read
// only) is written without it, and the write fails there as before.
#include "shell/programstate.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace shell {

inline const QString kPrintSetFileName = QStringLiteral("PrintSet.ini");
inline const QString kColorFileName = QStringLiteral("TelvorColor.ini");
inline const QString kSystemFileName = QStringLiteral("AncSystem.ini");

// The default stratum colours by soil code 0 to 10.
const LayerColorTable& DefaultLayerColors();

// `folder` is the program folder with its closing "/".
void ReadPrintIni(const QString& folder, int16_t& printPageNo);
bool WritePrintIni(const QString& folder, int16_t printPageNo);
void ReadColorIni(const QString& folder, LayerColorTable& colors);
// With `stored` (the values as last read or written), only the values that differ from it
// are written, over what the file holds now; without it, or into a missing file, every value.
bool WriteColorIni(const QString& folder, const LayerColorTable& colors, const LayerColorTable* stored = nullptr);
void ReadSystemIni(const QString& folder, WindowSizeSet& sizes);
bool WriteSystemIni(const QString& folder, const WindowSizeSet& sizes, const WindowSizeSet* stored = nullptr);

// Runs `write`, which reads the settings file `path` of the program folder as it is now and
// saves it with this program's changes, under the hold of the folder's settings; its result.
// The hold waits while another program writes one; it is let go on return, or with the process.
bool WriteSettingsFile(const QString& path, const std::function<bool()>& write);

// The values of the settings files as this program has just read them (s.Stored).
void RememberStoredSettings(ProgramState& s);
// The program's end: Telvorwin.ini and AncSystem.ini get what this program changed since it
// read them (s.Stored), and s.Stored then holds what was written. Returns the names of the
// files that could not be written (the end tells them: TellSettingsNotSaved).
QStringList WriteSettingsAtExit(ProgramState& s);
// The colour dialog's OK: TelvorColor.ini gets the colours this program changed.
bool WriteChangedColors(ProgramState& s);
// Tells the engineer that a settings file the engineer's OK was to write was not written
// (`fileName` in the program folder `folder`): the values hold until the program ends. At the
// end (`atEnd`), what the program changed in it is lost.
void TellSettingsNotSaved(const QString& folder, const QString& fileName, bool atEnd = false);

// For the tests of programs that write at one moment: `step` is called with the settings
// file's path at each step of WriteSettingsFile ("held": the hold taken, nothing read yet;
// "written": the save done or failed, the hold still kept). The program sets none.
namespace testing {
void setSettingsStep(void (*step)(const char* name, const QString& file));
} // namespace testing

} // namespace shell
