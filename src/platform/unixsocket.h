#pragma once
// The address of a Unix domain socket at a path, as the program's local sockets use it (the
// quantity receipt, the DDE server and its client tool).
#include <QString>

#include <sys/un.h>

namespace unixsocket {

// Fills `addr` for the socket at `path`; false (and `addr` untouched) when the path is empty,
// holds a NUL or does not fit into the address.
bool Address(const QString& path, sockaddr_un& addr);

} // namespace unixsocket
