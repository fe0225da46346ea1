#include "platform/unixsocket.h"

#include <QDir>
#include <QFile>

#include <cstring>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace unixsocket {

bool Address(const QString& path, sockaddr_un& addr)
{
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty() || native.size() >= static_cast<qsizetype>(sizeof addr.sun_path) || native.contains('\0'))
        return false;
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, native.constData(), static_cast<size_t>(native.size()));
    return true;
}

QString PrivateFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return QFile::decodeName(runtime) + QStringLiteral("/telvor");
    return QDir::tempPath() + QStringLiteral("/telvor-%1").arg(::geteuid());
}

bool CheckPrivateFolder(const QString& folder, bool create, QString* reason)
{
    auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    const QByteArray native = QFile::encodeName(folder);
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0) {
        if (errno != ENOENT || !create)
            return fail(QStringLiteral("フォルダ「%1」がありません。").arg(folder));
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return fail(QStringLiteral("フォルダ「%1」を作成できませんでした。").arg(folder));
        if (::lstat(native.constData(), &st) != 0)
            return fail(QStringLiteral("フォルダ「%1」を作成できませんでした。").arg(folder));
    }
    if (!S_ISDIR(st.st_mode))
        return fail(QStringLiteral("「%1」はフォルダではありません。").arg(folder));
    if (st.st_uid != ::geteuid())
        return fail(QStringLiteral("フォルダ「%1」の所有者が利用者本人ではありません。").arg(folder));
    if ((st.st_mode & 077) != 0)
        return fail(QStringLiteral("フォルダ「%1」に他の利用者の権限があります（0700であること）。").arg(folder));
    return true;
}

} // namespace unixsocket
