#pragma once
// The address of a Unix domain socket at a path, as the program's local sockets use it (the
// quantity receipt, the DDE server and its client tool).
#include <QString>

#include <sys/un.h>

namespace unixsocket {

// Fills `addr` for the socket at `path`; false (and `addr` untouched) when the path is empty,
// holds a NUL or does not fit into the address.
bool Address(const QString& path, sockaddr_un& addr);

// The folder of the program's local sockets (the quantity slot, the DDE server):
// $XDG_RUNTIME_DIR/telvor, else <temporary folder>/telvor-<uid>.
QString PrivateFolder();
// True when `folder` is a folder (not a link) owned by the user with no access for others
// (mode 0700 or narrower). With `create`, a missing folder is made with mode 0700 first.
// False with the reason otherwise.
bool CheckPrivateFolder(const QString& folder, bool create, QString* reason);

} // namespace unixsocket
