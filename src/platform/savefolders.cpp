#include "platform/savefolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <array>

namespace savefolders {

namespace {

std::function<QString()>& projectSource()
{
    static std::function<QString()> source;
    return source;
}

std::array<QString, static_cast<size_t>(Kind::Count)>& remembered()
{
    static std::array<QString, static_cast<size_t>(Kind::Count)> folders;
    return folders;
}

bool isFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

} // namespace

void setProjectFileSource(std::function<QString()> source) { projectSource() = std::move(source); }

QString StartFolder(Kind kind)
{
    const QString& last = remembered()[static_cast<size_t>(kind)];
    if (isFolder(last))
        return last;
    const QString project = projectSource() ? projectSource()() : QString();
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

QString StartPath(Kind kind, const QString& fileName)
{
    const QFileInfo name(fileName);
    if (name.isAbsolute() && isFolder(name.absolutePath()))
        return name.absoluteFilePath();
    return QDir(StartFolder(kind)).filePath(name.fileName());
}

void Remember(Kind kind, const QString& chosenPath)
{
    if (chosenPath.isEmpty())
        return;
    const QString folder = QFileInfo(chosenPath).absolutePath();
    if (isFolder(folder))
        remembered()[static_cast<size_t>(kind)] = folder;
}

void ForgetAll()
{
    for (QString& f : remembered())
        f.clear();
}

} // namespace savefolders
