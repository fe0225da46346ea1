#include "platform/unixsocket.h"

#include <QFile>

#include <cstring>

#include <sys/socket.h>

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

} // namespace unixsocket
