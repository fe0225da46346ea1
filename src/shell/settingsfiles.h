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
// are then written at once), a missing or unconvertible key leaves its value as it was.
#include "shell/programstate.h"

#include <QString>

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

// The values of the settings files as this program has just read them (s.Stored).
void RememberStoredSettings(ProgramState& s);
// The program's end: Telvorwin.ini and AncSystem.ini get what this program changed since it
// read them (s.Stored), and s.Stored then holds what was written.
void WriteSettingsAtExit(ProgramState& s);
// The colour dialog's OK: TelvorColor.ini gets the colours this program changed.
bool WriteChangedColors(ProgramState& s);

} // namespace shell
