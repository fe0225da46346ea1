#pragma once
// What a save killed in the instant before its rename leaves, made for real: a child process
// saves through savefile::save, stops itself once its temporary file has its name, and is
// ended there with SIGKILL.
#include "platform/savefile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace killedsave {
inline int& reportFd()
{
    static int fd = -1;
    return fd;
}
} // namespace killedsave

// Saves `bytes` as `target` in a child process killed just before the rename; the path of
// the temporary file it left (empty when the child did not get that far).
inline QString leftoverOfKilledSave(const QString& target, const QByteArray& bytes)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return {};
    if (child == 0) {
        ::close(pipeFds[0]);
        killedsave::reportFd() = pipeFds[1];
        savefile::testing::setBeforeReplace([](const QString& temporary) {
            const QByteArray name = QFile::encodeName(temporary);
            if (::write(killedsave::reportFd(), name.constData(), static_cast<size_t>(name.size())) < 0)
                ::_exit(3);
            ::close(killedsave::reportFd());
            ::raise(SIGSTOP);
        });
        savefile::save(target, bytes);
        ::_exit(2); // not stopped before the rename
    }
    ::close(pipeFds[1]);
    QByteArray name;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(pipeFds[0], buf, sizeof buf);
        if (n > 0)
            name.append(buf, static_cast<qsizetype>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, WUNTRACED);
    ::kill(child, SIGKILL);
    if (WIFSTOPPED(status))
        ::waitpid(child, &status, 0);
    return QFile::decodeName(name);
}

} // namespace testsupport
