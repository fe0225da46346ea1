#pragma once
// Autosave: the settings file "Telvorwin.ini" and the minute tick of the main window.
//
// Telvorwin.ini is a text file of eleven CP932 lines ended by CR LF, read by line position:
// line 4 the autosave flag, line 7 the interval in minutes, line 9 the confirmation flag, and
// line 11 the comparison table's web-page option when line 10 (quotes removed) is
// "[Webページ参照]". The other lines are quoted captions and empty lines.
//
// The tick counts minutes while the main window's timer runs. When the count reaches the
// interval or passes it (a lowered interval never leaves the count stuck above it), it asks
// first when the confirmation is on, saves through the save-as routine, and, once a file was
// written, takes the reaction-body engine's record and writes the project once more to it.
// The current project path changes only to a path that was written.
#include <QString>

#include <cstdint>

namespace shell {

struct AutosaveSettings {
    int16_t AutoSaveEnabled = 0; // 1 autosave on
    int16_t AutoSaveMinutes = 0; // interval in minutes
    int16_t AutoSaveConfirm = 0; // 1 ask "ファイルを保存しますか？" first
    int16_t AutoSaveCounter = 0; // minutes counted since the last attempt
    // The main window's minute timer runs (it runs from the window's load until the
    // settings say autosave is off).
    bool TimerEnabled = true;
};

// The file's name in the program folder.
inline const QString kAutosaveFileName = QStringLiteral("Telvorwin.ini");

// Reads the file into `settings` and `webPageValue`. A missing file gives autosave off,
// 10 minutes, confirmation on, the timer stopped and web-page value 1. A line that is
// missing or no 16-bit number leaves its value as it was; a missing or different line 10
// gives web-page value 1. The timer stops when the flag read is 0.
void IniFileRead(const QString& path, AutosaveSettings& settings, int16_t& webPageValue);

// The eleven lines of the file for these values.
QByteArray AutosaveFileBytes(const AutosaveSettings& settings, int16_t webPageValue);

// Writes the file whole or not at all, under the hold of its folder's settings
// (WriteSettingsFile); false when it cannot be written (nothing is shown).
bool IniFileWrite(const QString& path, const AutosaveSettings& settings, int16_t webPageValue);

// Writes into the file only the values that differ from `stored` (the values as this program
// last read or wrote them), over what the file holds now: another program on the same folder
// keeps the values it wrote meanwhile, also when both write at one moment (the read and the save
// under the hold of the folder's settings, WriteSettingsFile). A missing file is written whole;
// a file that already holds the result is not written. False when it cannot be written.
bool IniFileWriteChanges(const QString& path, const AutosaveSettings& settings, int16_t webPageValue,
                         const AutosaveSettings& stored, int16_t storedWebPageValue);

// The values of the autosave dialog after OK: stored, and the timer runs exactly when the
// flag is 1. The counter keeps its value.
void ApplyAutosaveDialog(AutosaveSettings& settings, int16_t minutes, int16_t enabled, int16_t confirm);

// What the tick needs of the main window and the File commands.
class AutosaveActions {
public:
    virtual ~AutosaveActions() = default;

    // The outcome of the save-as routine.
    struct SaveOutcome {
        int32_t Result = 0;   // 2 cancelled; otherwise the routine's result
        bool Written = false; // the project file was written
        QString Path;         // the written path
    };

    // Lets pending window events run.
    virtual void processEvents() = 0;
    // The save-as routine with an empty prompt, the current path, no question and no forced
    // dialog (it shows its dialog by its own rules).
    virtual SaveOutcome saveAsFile(const QString& currentPath) = 0;
    // Sets the main window's caption.
    virtual void setCaption(const QString& caption) = 0;
    // Takes the reaction-body engine's current record as the design's.
    virtual void takeEngineRecord() = 0;
    // Writes the project to `path` (0 written, 1 failed; the writer reports a failure).
    virtual int16_t saveProjectFile(const QString& path) = 0;
};

// The caption of the main window for a project file: the application title, " - [", the
// file's name and "]".
QString ProjectCaption(const QString& path);

// One minute of the timer. Returns true when a save was attempted (the counter then starts
// again from 0).
bool AutosaveTick(AutosaveSettings& settings, QString& currentFilePath, AutosaveActions& actions);

} // namespace shell
