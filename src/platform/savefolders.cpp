#include "platform/savefolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace savefolders {

namespace {

bool isFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

} // namespace

QString SaveFolders::StartFolder(Kind kind) const
{
    const QString& last = remembered_[static_cast<size_t>(kind)];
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
    return QDir(StartFolder(kind)).filePath(name.fileName());
}

void SaveFolders::Remember(Kind kind, const QString& chosenPath)
{
    if (chosenPath.isEmpty())
        return;
    const QString folder = QFileInfo(chosenPath).absolutePath();
    if (isFolder(folder))
        remembered_[static_cast<size_t>(kind)] = folder;
}

} // namespace savefolders
