/*
 * Loads the print, colour and window-size settings into the caller's variables and saves them
 * back, writing only what differs from a remembered snapshot where one is given. The snapshot
 * lives in the program state: RememberStoredSettings takes it once the files have been read, the
 * exit and colour writers compare against it, and they move it forward only after a successful
 * save. The writers here run their work as a callback of WriteSettingsFile, which holds the folder
 * lock around it. Conversion failures while reading are turned into "keep the present value" and
 * do not reach the caller.
 */
#include "shell/settingsfiles.h"

#include "platform/appfolder.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "platform/vberror.h"
#include "platform/vbnum.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace shell {

namespace {

const QString kPrintSection = QStringLiteral("PrintSet");
const QString kPageNoKey = QStringLiteral("PageNo");
const QString kColorSection = QStringLiteral("ANC_Color");
const QString kFormSection = QStringLiteral("FormSize");
const QString kKekkaSection = QStringLiteral("FormSizeKekka");

QString colorKey(int index) { return QStringLiteral("Color") + QString::number(index); }

// The value of a key as the system's profile function gives it to a 255-character buffer.
QString profileText(const ini::IniFile& file, const QString& section, const QString& key)
{
    // One of the buffer's 255 places goes to the terminating null, which leaves 254 characters of
    // text.
    return file.value(section, key).left(254);
}

// The text goes through a double first, so "12.0" is accepted as well as "12". Text that either
// conversion rejects with a VbError gives nullopt instead of an exception.
std::optional<int32_t> toLong(const QString& text)
{
    try {
        return vb::CLng(vb::CDbl(text));
    } catch (const vb::VbError&) {
        return std::nullopt;
    }
}

// "True"/"False" in any letter case, or a number (0 False, anything else True).
std::optional<int16_t> toBoolean(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return vb::True;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return vb::False;
    // Neither word matched, so the text must be a number: "2" gives 2.0, which is not 0, hence
    // True.
    try {
        return vb::toBool16(vb::CDbl(t) != 0.0);
    } catch (const vb::VbError&) {
        return std::nullopt;
    }
}

// `value` is both default and result: it is assigned only after a successful conversion, so the
// caller must have set it beforehand.
void readLong(const ini::IniFile& file, const QString& section, const QString& key, int32_t& value)
{
    if (const auto v = toLong(profileText(file, section, key)))
        value = *v;
}

void (*settingsStepHook)(const char*, const QString&) = nullptr;

void settingsStep(const char* name, const QString& file)
{
    if (settingsStepHook)
        settingsStepHook(name, file);
}

// The writes themselves, each called under the hold of the folder's settings.
bool savePrintIni(const QString& folder, int16_t printPageNo)
{
    return ini::WritePrivateProfileString(kPrintSection, kPageNoKey,
                                          printPageNo != 0 ? QStringLiteral("True") : QStringLiteral("False"),
                                          folder + kPrintSetFileName);
}

// Example: with a snapshot that differs only at index 3, Color3 alone is set and the other keys
// keep what the file holds now. `stored` may be null, which writes all colours.
bool saveColorIni(const QString& folder, const LayerColorTable& colors, const LayerColorTable* stored)
{
    // The file has to be opened here, inside the locked callback; an object loaded earlier could
    // put back values another program has since replaced.
    ini::IniFile file(folder + kColorFileName);
    // A file deleted since it was read has no other keys to keep, so a snapshot does not limit the
    // write in that case.
    const bool whole = !stored || !file.exists();
    for (int i = 0; i < static_cast<int>(colors.size()); ++i)
        if (whole || colors[static_cast<size_t>(i)] != (*stored)[static_cast<size_t>(i)])
            file.setValue(kColorSection, colorKey(i), QString::number(colors[static_cast<size_t>(i)]));
    return file.save();
}

// The defaults of a file that is missing, written by `save` unless another program made the
// file meanwhile; true when the file was missing (the defaults are then this program's values,
// whether written or not), false when it is there to be read.
template <typename Save>
bool writeDefaultsOfMissing(const QString& path, Save&& save)
{
    bool missing = false;
    WriteSettingsFile(path, [&] {
        // The caller looked without the lock, so the file may have appeared since. This second
        // look, under the lock, is the one that decides.
        missing = !QFileInfo(path).isFile();
        // For a file that is already there, returning true ends the callback without calling
        // `save`, so its contents stay untouched.
        return !missing || save();
    });
    return missing;
}

} // namespace

const LayerColorTable& DefaultLayerColors()
{
    static const LayerColorTable colors{0xFFFFFF, 0xC8C8C8, 0x96FAFA, 0xA0F0DC, 0xE6E6AA, 0xC0FFC0,
                                        0xF0D2AA, 0xD2AAC8, 0xD2C8FA, 0xD2FFFF, 0x8CBED2};
    return colors;
}

void ReadPrintIni(const QString& folder, int16_t& printPageNo)
{
    const QString path = folder + kPrintSetFileName;
    // The first test takes no lock, so the usual case of an existing file goes straight to
    // reading. Only a missing file leads to the locked check, and if that finds the file after
    // all, control falls through to the read below.
    if (!QFileInfo(path).isFile() && writeDefaultsOfMissing(path, [&] { return savePrintIni(folder, vb::True); })) {
        printPageNo = vb::True;
        return;
    }
    const ini::IniFile file(path);
    if (const auto v = toBoolean(profileText(file, kPrintSection, kPageNoKey)))
        printPageNo = *v;
}

bool WritePrintIni(const QString& folder, int16_t printPageNo)
{
    return WriteSettingsFile(folder + kPrintSetFileName, [&] { return savePrintIni(folder, printPageNo); });
}

void ReadColorIni(const QString& folder, LayerColorTable& colors)
{
    const QString path = folder + kColorFileName;
    if (!QFileInfo(path).isFile()
        && writeDefaultsOfMissing(path, [&] { return saveColorIni(folder, DefaultLayerColors(), nullptr); })) {
        colors = DefaultLayerColors();
        return;
    }
    const ini::IniFile file(path);
    for (int i = 0; i < static_cast<int>(colors.size()); ++i)
        readLong(file, kColorSection, colorKey(i), colors[i]);
}

bool WriteColorIni(const QString& folder, const LayerColorTable& colors, const LayerColorTable* stored)
{
    return WriteSettingsFile(folder + kColorFileName, [&] { return saveColorIni(folder, colors, stored); });
}

// Unlike the print and colour readers, this one creates no file when it is missing. It then sets
// the three AutoCalc values and leaves KekkaHeight as the caller had it.
void ReadSystemIni(const QString& folder, WindowSizeSet& sizes)
{
    const QString path = folder + kSystemFileName;
    if (!QFileInfo(path).isFile()) {
        sizes.AutoCalcState = 2;
        sizes.AutoCalcHeight = 8895;
        sizes.AutoCalcWidth = 12630;
        return;
    }
    const ini::IniFile file(path);
    readLong(file, kFormSection, QStringLiteral("WindowState"), sizes.AutoCalcState);
    readLong(file, kFormSection, QStringLiteral("Height"), sizes.AutoCalcHeight);
    readLong(file, kFormSection, QStringLiteral("Width"), sizes.AutoCalcWidth);
    readLong(file, kKekkaSection, QStringLiteral("Height"), sizes.KekkaHeight);
}

bool WriteSystemIni(const QString& folder, const WindowSizeSet& sizes, const WindowSizeSet* stored)
{
    return WriteSettingsFile(folder + kSystemFileName, [&] {
        ini::IniFile file(folder + kSystemFileName);
        const bool whole = !stored || !file.exists();
        // Both sections have a Height key, so the section must be passed along with the key to
        // keep the two window heights apart.
        const auto put = [&](const QString& section, const QString& key, int32_t value, int32_t before) {
            if (whole || value != before)
                file.setValue(section, key, QString::number(value));
        };
        // Without a snapshot these are just default values, and they decide nothing because
        // `whole` is then true and every value is written.
        const WindowSizeSet before = stored ? *stored : WindowSizeSet{};
        put(kFormSection, QStringLiteral("WindowState"), sizes.AutoCalcState, before.AutoCalcState);
        put(kFormSection, QStringLiteral("Height"), sizes.AutoCalcHeight, before.AutoCalcHeight);
        put(kFormSection, QStringLiteral("Width"), sizes.AutoCalcWidth, before.AutoCalcWidth);
        put(kKekkaSection, QStringLiteral("Height"), sizes.KekkaHeight, before.KekkaHeight);
        return file.save();
    });
}

bool WriteSettingsFile(const QString& path, const std::function<bool()>& write)
{
    // The lock is named after the folder, not the single file, so writes to different settings
    // files of one folder also wait for each other. It is released when `hold` goes out of scope,
    // after the "written" step.
    const appfolder::FolderLock hold(appfolder::kSettingsLockName, QFileInfo(path).absolutePath());
    settingsStep("held", path);
    const bool written = write();
    settingsStep("written", path);
    return written;
}

namespace testing {
void setSettingsStep(void (*step)(const char* name, const QString& file)) { settingsStepHook = step; }
} // namespace testing

// Call this after the readers have filled the state; any earlier snapshot is replaced. Values
// changed before the call would count as already stored and be left out of later partial writes.
void RememberStoredSettings(ProgramState& s)
{
    StoredSettings& stored = s.Stored.emplace();
    stored.LayerColorDefaults = s.LayerColorDefaults;
    stored.WindowSizes = s.WindowSizes;
    stored.WebPageValue = s.WebPageValue;
    stored.Autosave = s.Autosave;
}

QStringList WriteSettingsAtExit(ProgramState& s)
{
    const QString& folder = GetAppFolder(s);
    const bool autosaveWritten =
        s.Stored ? IniFileWriteChanges(folder + kAutosaveFileName, s.Autosave, s.WebPageValue, s.Stored->Autosave,
                                       s.Stored->WebPageValue)
                 : IniFileWrite(folder + kAutosaveFileName, s.Autosave, s.WebPageValue);
    // This runs whether or not the first file was written, so one failure does not cost the
    // settings of the other file.
    const bool sizesWritten = WriteSystemIni(folder, s.WindowSizes, s.Stored ? &s.Stored->WindowSizes : nullptr);
    QStringList notWritten;
    if (!autosaveWritten)
        notWritten << kAutosaveFileName;
    if (!sizesWritten)
        notWritten << kSystemFileName;
    // What was written is what a later end (after a キャンセル of this one) compares with.
    if (!s.Stored)
        return notWritten;
    // The snapshot advances separately for each file and only on success. After a failure the old
    // values stay in it, so the change still shows as a difference and is written at the next
    // attempt.
    if (autosaveWritten) {
        s.Stored->Autosave = s.Autosave;
        s.Stored->WebPageValue = s.WebPageValue;
    }
    if (sizesWritten)
        s.Stored->WindowSizes = s.WindowSizes;
    return notWritten;
}

// Only the colours of the snapshot are updated here; changes to the other settings remain pending
// for the exit write.
bool WriteChangedColors(ProgramState& s)
{
    const bool written =
        WriteColorIni(GetAppFolder(s), s.LayerColorDefaults, s.Stored ? &s.Stored->LayerColorDefaults : nullptr);
    if (written && s.Stored)
        s.Stored->LayerColorDefaults = s.LayerColorDefaults;
    return written;
}

// Only builds and shows the message; `atEnd` picks the middle sentence, and no setting or snapshot
// is altered.
void TellSettingsNotSaved(const QString& folder, const QString& fileName, bool atEnd)
{
    msg::MsgBox(QStringLiteral("設定を「") + QDir::toNativeSeparators(folder + fileName)
                    + QStringLiteral("」に保存できませんでした。") + QLatin1Char('\r')
                    + (atEnd ? QStringLiteral("このプログラムで変えた設定は次の起動に引き継がれません。")
                             : QStringLiteral("設定はこのプログラムを終了するまで有効です。"))
                    + QStringLiteral("フォルダーの書き込み権限と空き容量を確認してください。"),
                msg::vbOKOnly + msg::vbExclamation);
}

} // namespace shell
