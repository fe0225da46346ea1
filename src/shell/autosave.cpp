#include "shell/autosave.h"

#include "data/dkfileutil.h"
#include "platform/boundedfile.h"
#include "platform/cp932.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "platform/savefile.h"
#include "platform/vberror.h"
#include "platform/vbnum.h"
#include "shell/settingsfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <limits>
#include <optional>

namespace shell {

namespace {

const QString kWebPageKey = QStringLiteral("[Webページ参照]");

// A line as a 16-bit integer; none when it is no number or beyond the range.
std::optional<int16_t> lineInt16(const QStringList& lines, int lineNumber)
{
    if (lineNumber > lines.size())
        return std::nullopt;
    try {
        return vb::CInt(vb::CDbl(lines[lineNumber - 1]));
    } catch (const vb::VbError&) {
        return std::nullopt;
    }
}

void readInto(const QStringList& lines, int lineNumber, int16_t& value)
{
    if (const auto v = lineInt16(lines, lineNumber))
        value = *v;
}

QByteArray quotedLine(const QString& text) { return '"' + cp932::fromUnicode(text) + "\"\r\n"; }
QByteArray numberLine(int16_t v) { return QByteArray::number(v) + "\r\n"; }

} // namespace

void IniFileRead(const QString& path, AutosaveSettings& settings, int16_t& webPageValue)
{
    if (!QFileInfo(path).isFile()) {
        settings.AutoSaveEnabled = 0;
        settings.AutoSaveMinutes = 10;
        settings.AutoSaveConfirm = 1;
        settings.TimerEnabled = false;
        webPageValue = 1;
        return;
    }
    QStringList lines;
    QByteArray bytes;
    // An initialisation file, bounded as every other: a larger one reads as empty.
    if (boundedfile::read(path, ini::kMaxIniFileBytes, &bytes) == boundedfile::Read::Ok) {
        static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
        lines = cp932::toUnicode(bytes).split(lineEnd);
        // The end of the last line is no line of its own.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
    }
    readInto(lines, 4, settings.AutoSaveEnabled);
    readInto(lines, 7, settings.AutoSaveMinutes);
    readInto(lines, 9, settings.AutoSaveConfirm);
    const QString key = lines.size() >= 10 ? QString(lines[9]).remove(QLatin1Char('"')) : QString();
    if (key == kWebPageKey)
        readInto(lines, 11, webPageValue);
    else
        webPageValue = 1;
    if (settings.AutoSaveEnabled == 0)
        settings.TimerEnabled = false;
}

QByteArray AutosaveFileBytes(const AutosaveSettings& settings, int16_t webPageValue)
{
    QByteArray out;
    out += quotedLine(QStringLiteral("自動保存のためのIniファイル"));
    out += "\r\n";
    out += quotedLine(QStringLiteral("[自動保存　する＝１、しない＝０]"));
    out += numberLine(settings.AutoSaveEnabled);
    out += "\r\n";
    out += quotedLine(QStringLiteral("[自動保存の間隔（分）]"));
    out += numberLine(settings.AutoSaveMinutes);
    out += quotedLine(QStringLiteral("[確認メッセージを表示する＝１、しない＝０]"));
    out += numberLine(settings.AutoSaveConfirm);
    out += quotedLine(kWebPageKey);
    out += numberLine(webPageValue);
    return out;
}

bool IniFileWrite(const QString& path, const AutosaveSettings& settings, int16_t webPageValue)
{
    return WriteSettingsFile(path, [&] {
        return savefile::save(path, AutosaveFileBytes(settings, webPageValue)) == savefile::Failure::None;
    });
}

bool IniFileWriteChanges(const QString& path, const AutosaveSettings& settings, int16_t webPageValue,
                         const AutosaveSettings& stored, int16_t storedWebPageValue)
{
    return WriteSettingsFile(path, [&] {
        if (!QFileInfo(path).isFile())
            return savefile::save(path, AutosaveFileBytes(settings, webPageValue)) == savefile::Failure::None;
        // What the file holds now (a line it lacks keeps this program's value).
        AutosaveSettings merged = settings;
        int16_t web = webPageValue;
        IniFileRead(path, merged, web);
        if (settings.AutoSaveEnabled != stored.AutoSaveEnabled)
            merged.AutoSaveEnabled = settings.AutoSaveEnabled;
        if (settings.AutoSaveMinutes != stored.AutoSaveMinutes)
            merged.AutoSaveMinutes = settings.AutoSaveMinutes;
        if (settings.AutoSaveConfirm != stored.AutoSaveConfirm)
            merged.AutoSaveConfirm = settings.AutoSaveConfirm;
        if (webPageValue != storedWebPageValue)
            web = webPageValue;
        const QByteArray bytes = AutosaveFileBytes(merged, web);
        QByteArray now;
        if (boundedfile::read(path, ini::kMaxIniFileBytes, &now) == boundedfile::Read::Ok && now == bytes)
            return true;
        return savefile::save(path, bytes) == savefile::Failure::None;
    });
}

void ApplyAutosaveDialog(AutosaveSettings& settings, int16_t minutes, int16_t enabled, int16_t confirm)
{
    settings.AutoSaveMinutes = minutes;
    settings.AutoSaveEnabled = enabled;
    settings.AutoSaveConfirm = confirm;
    settings.TimerEnabled = enabled == 1;
}

QString ProjectCaption(const QString& path)
{
    return msg::appTitle() + QStringLiteral(" - [") + DkFileUtil::instance().GetFileName(path) + QLatin1Char(']');
}

bool AutosaveTick(AutosaveSettings& settings, QString& currentFilePath, AutosaveActions& actions)
{
    actions.processEvents();
    if (settings.AutoSaveCounter < std::numeric_limits<int16_t>::max())
        ++settings.AutoSaveCounter;
    // An interval below one minute (never offered by the dialog) saves nothing.
    if (settings.AutoSaveMinutes < 1 || settings.AutoSaveCounter < settings.AutoSaveMinutes)
        return false;
    // The count starts again before anything modal: a tick that arrives while the question or
    // the save dialog is open counts towards the next attempt instead of starting one.
    settings.AutoSaveCounter = 0;
    if (settings.AutoSaveConfirm == 1
        && msg::MsgBox(QStringLiteral("ファイルを保存しますか？"), msg::vbYesNo + msg::vbInformation,
                       QStringLiteral("自動保存"))
               == msg::vbNo)
        return true;
    const AutosaveActions::SaveOutcome saved = actions.saveAsFile(currentFilePath);
    // Cancelled, declined or failed: the current path stays as it was (a proposed name that
    // was never written must not become the target of the next save).
    if (saved.Result == 2 || !saved.Written || saved.Path.isEmpty())
        return true;
    currentFilePath = saved.Path;
    actions.setCaption(ProjectCaption(currentFilePath));
    actions.takeEngineRecord();
    actions.saveProjectFile(currentFilePath);
    return true;
}

} // namespace shell
