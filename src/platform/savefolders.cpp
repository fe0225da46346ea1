/*
 * Picks the folder a save dialog opens in and records the folders of finished saves. Within a run,
 * choices sit in one slot per kind, and a start folder is looked up there first, then through the
 * project callback, then in the system's folders. Remembering a choice also passes it to the
 * store, where the list is read, reordered and rewritten whole.
 */
#include "platform/savefolders.h"

#include "platform/cp932.h"
#include "platform/inifile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace savefolders {

namespace {

bool isFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

const QString kKeptSection = QStringLiteral("Save Folders");
QString keptKey(int n) { return QStringLiteral("Folder%1").arg(n); }

} // namespace

QStringList KeptFolders(const QString& store)
{
    QStringList folders;
    if (store.isEmpty())
        return folders;
    const ini::IniFile file(store);
    // An empty slot is skipped and does not end the reading, so gaps close up in the result.
    for (int n = 1; n <= kMaxKeptFolders; ++n) {
        const QString v = file.value(kKeptSection, keptKey(n));
        if (!v.isEmpty())
            folders.append(v);
    }
    return folders;
}

void KeepFolder(const QString& store, const QString& savedPath)
{
    if (store.isEmpty() || savedPath.isEmpty())
        return;
    // The last part of the path is dropped, so this needs a file's path: "/a/b/x.pdf" gives
    // "/a/b".
    const QString folder = QDir::cleanPath(QFileInfo(savedPath).absolutePath());
    // A folder the store's text cannot hold would come back as another folder.
    if (!isFolder(folder) || cp932::toUnicode(cp932::fromUnicode(folder)) != folder)
        return;
    QStringList folders = KeptFolders(store);
    if (!folders.isEmpty() && folders.front() == folder)
        return;
    // Removing before prepending keeps each folder once: A, B, C with B saved becomes B, A, C.
    folders.removeAll(folder);
    folders.prepend(folder);
    QDir().mkpath(QFileInfo(store).absolutePath());
    ini::IniFile file(store);
    // Every slot is written, the unused ones as empty text, so no old entry survives; an eleventh
    // folder gets no slot.
    for (int n = 1; n <= kMaxKeptFolders; ++n)
        // In double quotes, which the reading removes: blanks at a name's ends come back.
        file.setValue(kKeptSection, keptKey(n),
                      n <= folders.size() ? QLatin1Char('"') + folders.at(n - 1) + QLatin1Char('"') : QString());
    file.save();
}

QString SaveFolders::StartFolder(Kind kind) const
{
    const QString& last = remembered_[static_cast<size_t>(kind)];
    // Checked again at each call, since the folder may have vanished after it was remembered.
    if (isFolder(last))
        return last;
    const QString project = projectFile ? projectFile() : QString();
    if (!project.isEmpty()) {
        const QString folder = QFileInfo(project).absolutePath();
        if (isFolder(folder))
            return folder;
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (isFolder(documents))
        return documents;
    return QDir::homePath();
}

QString SaveFolders::StartPath(Kind kind, const QString& fileName) const
{
    const QFileInfo name(fileName);
    if (name.isAbsolute() && isFolder(name.absolutePath()))
        return name.absoluteFilePath();
    // Only the bare name is kept: "out/a.dxf" becomes "a.dxf" in the start folder.
    return QDir(StartFolder(kind)).filePath(name.fileName());
}

void SaveFolders::Remember(Kind kind, const QString& chosenPath)
{
    if (chosenPath.isEmpty())
        return;
    const QString folder = QFileInfo(chosenPath).absolutePath();
    if (isFolder(folder))
        remembered_[static_cast<size_t>(kind)] = folder;
    Keep(chosenPath);
}

void SaveFolders::Keep(const QString& savedPath) const
{
    if (store)
        KeepFolder(store(), savedPath);
}

} // namespace savefolders
