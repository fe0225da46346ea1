/*
 * Keeps recently used project files in an INI store and mirrors them into the state of the menu
 * items. Adding a path checks both menu and store, shifts the stored entries to make room, then
 * copies the store back into the menu. A push alone changes only the store, so the menu follows
 * when the list is next shown.
 */
#include "shell/recentfiles.h"

#include "platform/cp932.h"
#include "platform/inifile.h"
#include "platform/messages.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace shell {

namespace {

const QString kSection = QStringLiteral("Recent Files");
// The application name under which the list is kept.
const QString kApplication = QStringLiteral("TELVOR Version16");

// Keys count from 1 while menu items count from 0, so a list without gaps puts key 1 in Items[0].
QString key(int index) { return QStringLiteral("RecentFile") + QString::number(index); }

// A path is stored in double quotes, which the INI layer removes on reading: blanks at its
// ends and quotes of its own come back unchanged.
QString stored(const QString& path) { return QLatin1Char('"') + path + QLatin1Char('"'); }

} // namespace

// Works on the path's text: the file need not exist, and symbolic links are not resolved, so two
// links to one file count as two paths.
QString NormalFilePath(const QString& path)
{
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

RecentFileMenu::RecentFileMenu()
{
    // One arg() call fills both places of %1: i = 0 gives "RecentFile1(&1)".
    for (int i = 0; i < static_cast<int>(Items.size()); ++i)
        Items[i].Caption = QStringLiteral("RecentFile%1(&%1)").arg(i + 1);
}

RecentFiles::RecentFiles(QString storePath) : storePath_(std::move(storePath)) {}

QString RecentFiles::DefaultStorePath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.config/TELVOR16");
    return folder + QLatin1Char('/') + kApplication + QStringLiteral(".ini");
}

const QString& RecentFiles::storePath() const
{
    // Resolved at first use and then kept. Qt builds the folder from the application's names, so
    // these have to be set before the first access.
    if (storePath_.isEmpty())
        storePath_ = DefaultStorePath();
    return storePath_;
}

QString RecentFiles::value(int index) const
{
    return ini::GetPrivateProfileString(kSection, key(index), QString(), storePath());
}

// Gaps close up: with only keys 1 and 3 filled, the list has two paths, at positions 0 and 1.
QStringList RecentFiles::Entries() const
{
    const ini::IniFile file(storePath());
    QStringList list;
    for (int i = 1; i <= kMaxEntries; ++i) {
        const QString v = file.value(kSection, key(i));
        if (!v.isEmpty())
            list.append(v);
    }
    return list;
}

void RecentFiles::ShowRecentFiles()
{
    // The first key stands for the whole list: when it is empty, later entries are not shown
    // either.
    if (value(1).isEmpty())
        return;
    const QStringList list = Entries();
    // The index stays within Items only while kMaxEntries is no larger than that array; both are
    // 10.
    for (int i = 0; i < list.size(); ++i) {
        menu_.SeparatorVisible = true;
        menu_.Items[i].Caption = list[i];
        menu_.Items[i].Visible = true;
    }
}

void RecentFiles::ClearRecentFiles()
{
    if (value(1).isEmpty())
        return;
    // Read before the store is emptied, because its length says how many menu items to hide.
    const QStringList list = Entries();
    for (int i = 0; i < list.size(); ++i) {
        menu_.SeparatorVisible = false;
        menu_.Items[i].Caption.clear();
        menu_.Items[i].Visible = false;
    }
    // The INI layer keeps foreign lines; an empty value reads as no entry.
    ini::IniFile file(storePath());
    // Only keys already in the file are blanked, so clearing adds no empty ones.
    for (int i = 1; i <= kMaxEntries; ++i)
        if (file.contains(kSection, key(i)))
            file.setValue(kSection, key(i), QString());
    file.save();
}

void RecentFiles::PushRecentFile(const QString& path)
{
    // The store holds CP932 text: a path with a character outside it would come back as
    // another path, so it is not listed.
    if (cp932::toUnicode(cp932::fromUnicode(path)) != path)
        return;
    QDir().mkpath(QFileInfo(storePath()).absolutePath());
    ini::IniFile file(storePath());
    // Runs from the highest key down so that each entry is copied before its own key is
    // overwritten. With two entries, 2 goes to 3, then 1 to 2, and key 1 is free for the new path;
    // counting up would spread the first entry over all keys.
    for (int n = kMaxEntries - 1; n >= 1; --n) {
        const QString v = file.value(kSection, key(n));
        if (!v.isEmpty())
            file.setValue(kSection, key(n + 1), stored(v));
    }
    file.setValue(kSection, key(1), stored(path));
    file.save();
}

void RecentFiles::AddRecentFile(const QString& path)
{
    // The check normalises the path itself, but the push stores it as given and does not look for
    // duplicates, so both the check and the normal form are needed here.
    if (!IsRecentFile(path))
        PushRecentFile(NormalFilePath(path));
    // Runs for a listed path too, which brings entries held only by the store into the menu.
    ShowRecentFiles();
}

bool RecentFiles::IsRecentFile(const QString& path) const
{
    const QString wanted = NormalFilePath(path);
    if (wanted.isEmpty())
        return false;
    // Hidden items are passed over because they may still hold their design-time captions, which
    // would normalise to a path in the current folder.
    for (const RecentFileMenu::Item& item : menu_.Items)
        if (item.Visible && NormalFilePath(item.Caption) == wanted)
            return true;
    for (const QString& entry : Entries())
        if (NormalFilePath(entry) == wanted)
            return true;
    return false;
}

bool RecentFiles::DeleteRecentFileList()
{
    if (msg::MsgBox(QStringLiteral("メニューに表示している履歴ファイルリストを削除してもよろしいですか？"),
                    msg::vbInformation + msg::vbOKCancel)
        != msg::vbOK)
        return false;
    ClearRecentFiles();
    return true;
}

} // namespace shell
