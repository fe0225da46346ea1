#include "masterfolder/keptcopies.h"

#include "platform/boundedfile.h"
#include "platform/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace masterfolder {

namespace {

QString countPath() { return basDB::WorkFolder() + QLatin1String(kCountName); }

// The count's file is two lines: its header and the last number given.
constexpr qint64 kMaxCountBytes = 256;

bool entryTaken(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

qint64 LastKeptNumber()
{
    QByteArray bytes;
    if (boundedfile::read(countPath(), kMaxCountBytes, &bytes) != boundedfile::Read::Ok)
        return 0;
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() < 2 || lines[0] != kCountHeader)
        return 0;
    bool ok = false;
    const qint64 n = lines[1].toLongLong(&ok);
    return ok && n > 0 && n <= basDB::kLastKeptNumber ? n : 0;
}

QString NewKeptName(const QString& path, basDB::KeptKind kind, QString* error)
{
    const qint64 from = LastKeptNumber() + 1;
    const QString name = from <= basDB::kLastKeptNumber ? basDB::FreeKeptName(path, kind, from) : QString();
    if (name.isEmpty()) {
        if (error)
            *error = QStringLiteral("ファイル「%1」を残す名前を作れません（残したファイルの番号が上限の %2 に達しています）。"
                                    "「%3」と、そのそばの残したファイルを確かめてください。")
                         .arg(QDir::toNativeSeparators(path))
                         .arg(basDB::kLastKeptNumber)
                         .arg(QDir::toNativeSeparators(countPath()));
        return {};
    }
    const QString number = QFileInfo(name).fileName().section(QLatin1Char('-'), -2, -2);
    QString why;
    const QByteArray bytes = QByteArray(kCountHeader) + '\n' + QByteArray::number(number.toLongLong()) + '\n';
    // Written before the name is used: a start killed after it never gives the number again.
    if (entryTaken(countPath()) && !QFileInfo(countPath()).isFile()) {
        why = boundedfile::Entry::Folder == boundedfile::entryAt(countPath()) ? boundedfile::folderMessage(countPath())
                                                                              : boundedfile::notAFileMessage(countPath());
    } else if (QFileInfo(countPath()).isSymLink()) {
        why = QStringLiteral("ファイル「%1」はシンボリックリンクです。").arg(QDir::toNativeSeparators(countPath()));
    } else if (savefile::save(countPath(), bytes, &why) == savefile::Failure::None) {
        return name;
    }
    if (error)
        *error = QStringLiteral("ファイル「%1」を残す名前を作れません。").arg(QDir::toNativeSeparators(path)) + why
            + QStringLiteral("（残したファイルの番号は「%1」に数えます。）").arg(QDir::toNativeSeparators(countPath()));
    return {};
}

bool KeepAside(const QString& path, basDB::KeptKind kind, QString* keptAs, QString* error)
{
    keptAs->clear();
    bool there = entryTaken(path);
    for (const QString& suffix : basDB::JournalSuffixes())
        there = there || entryTaken(path + suffix);
    if (!there)
        return true;
    const QString name = NewKeptName(path, kind, error);
    if (name.isEmpty())
        return false;
    if (!basDB::MoveAsideAs(path, name, error))
        return false;
    // A journal whose kept name was taken in between stays beside the working name: it is not
    // the program's to remove, and the change that follows is refused.
    for (const QString& suffix : basDB::JournalSuffixes()) {
        if (entryTaken(path + suffix)) {
            if (error)
                *error = QStringLiteral("ファイル「%1」を「%2」へ移せません（その名前のファイルがあります）。")
                             .arg(QDir::toNativeSeparators(path + suffix), QDir::toNativeSeparators(name + suffix));
            *keptAs = name;
            return false;
        }
    }
    *keptAs = name;
    savefile::syncFolder(QFileInfo(path).absolutePath());
    return true;
}

QString KeptCopiesText(const QStringList& keptPaths)
{
    QString text;
    for (const QString& k : keptPaths)
        text += QStringLiteral("\n元のファイルは「%1」として残しました。").arg(QDir::toNativeSeparators(k));
    return text;
}

void SweepOlderCopies(const QString& fileName, const QStringList& spared, QStringList* removed)
{
    basDB::SweepKeptCopies(basDB::WorkFolder(), fileName, basDB::kKeptCopies, removed, spared, LastKeptNumber());
}

} // namespace masterfolder
