// The write counter: a library loaded ahead of the C library (LD_PRELOAD) that counts the calls
// that change the file system and kills the process (SIGKILL) just before the N-th, so that a
// test can stop a real process between any two of its writes.
//
// Counted: write, pwrite, writev, pwritev, copy_file_range, sendfile, open/openat/creat with
// O_CREAT or O_TRUNC (and O_TMPFILE), fopen for writing, rename/renameat/renameat2, link/linkat,
// symlink, unlink/unlinkat, rmdir, mkdir/mkdirat, mknod/mkfifo, truncate/ftruncate, fallocate,
// fsync/fdatasync. A call that changes nothing is not counted: a removal where nothing is, a
// folder made where one is, a file opened with O_CREAT (not truncated) where one is.
//
// Its environment:
//   TELVOR_WRITES_UNDER  a folder: only calls on paths under it (a file descriptor is known by
//                        the path /proc/self/fd gives) are counted; unset: every call.
//   TELVOR_WRITES_LOG    a file: one line "<n> <call> <path>" is appended for each counted
//                        call, written before the call is made (the line of the call a kill
//                        stopped is there too).
//   TELVOR_KILL_AT_WRITE n > 0: the process kills itself just before its n-th counted call;
//                        the calls 1 … n−1 are made, the n-th is not.
//
// Use: a run without TELVOR_KILL_AT_WRITE and with a log gives the number of counted calls N of
// a road; then runs with n = 1 … N stop it between every two of its writes. The target
// telvor_writecounter builds it (its file: $<TARGET_FILE:telvor_writecounter>); start the
// process with LD_PRELOAD set to that file. A program built with the address sanitizer must load
// its run time first and cannot take it. A call the C library makes on its own behalf (inside
// fwrite, say) is not seen, nor are raw system calls.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

struct Settings {
    char under[PATH_MAX] = {};
    size_t underLength = 0;
    int logFd = -1;
    long killAt = 0;
    bool ready = false;
};

Settings& settings()
{
    static Settings s;
    return s;
}

std::atomic<long> counted{0};
thread_local bool inside = false;

template <typename F> F next(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

using WriteFn = ssize_t (*)(int, const void*, size_t);
using OpenFn = int (*)(const char*, int, ...);

void setUp()
{
    Settings& s = settings();
    if (s.ready)
        return;
    s.ready = true;
    if (const char* under = std::getenv("TELVOR_WRITES_UNDER"); under && *under) {
        if (!::realpath(under, s.under))
            std::snprintf(s.under, sizeof s.under, "%s", under);
        s.underLength = std::strlen(s.under);
        while (s.underLength > 1 && s.under[s.underLength - 1] == '/')
            s.under[--s.underLength] = '\0';
    }
    if (const char* kill = std::getenv("TELVOR_KILL_AT_WRITE"))
        s.killAt = std::atol(kill);
    if (const char* log = std::getenv("TELVOR_WRITES_LOG"); log && *log) {
        static const OpenFn realOpen = next<OpenFn>("open");
        s.logFd = realOpen(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
}

// The absolute path of `path` taken at the folder `dirFd` (AT_FDCWD: the working folder).
void absolutePath(int dirFd, const char* path, char* out, size_t size)
{
    if (!path) {
        out[0] = '\0';
        return;
    }
    if (path[0] == '/') {
        std::snprintf(out, size, "%s", path);
        return;
    }
    char base[PATH_MAX] = {};
    if (dirFd == AT_FDCWD) {
        if (!::getcwd(base, sizeof base))
            base[0] = '\0';
    } else {
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", dirFd);
        const ssize_t n = ::readlink(link, base, sizeof base - 1);
        base[n > 0 ? n : 0] = '\0';
    }
    std::snprintf(out, size, "%s/%s", base, path);
}

void pathOfFd(int fd, char* out, size_t size)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, out, size - 1);
    out[n > 0 ? n : 0] = '\0';
}

bool counts(const char* path)
{
    const Settings& s = settings();
    if (s.underLength == 0)
        return true;
    return std::strncmp(path, s.under, s.underLength) == 0 && (path[s.underLength] == '/' || path[s.underLength] == '\0');
}

// Counts one call on `path` (and `other`, the second path of a rename or link); kills the process
// at the count asked for.
void count(const char* call, const char* path, const char* other = nullptr)
{
    if (inside)
        return;
    setUp();
    if (!counts(path) && !(other && counts(other)))
        return;
    inside = true;
    const Settings& s = settings();
    const long n = ++counted;
    if (s.logFd >= 0) {
        char line[2 * PATH_MAX + 64];
        const int length = std::snprintf(line, sizeof line, "%ld %s %s%s%s\n", n, call, path, other ? " " : "",
                                         other ? other : "");
        static const WriteFn realWrite = next<WriteFn>("write");
        if (length > 0)
            (void)realWrite(s.logFd, line, static_cast<size_t>(std::min<int>(length, sizeof line - 1)));
    }
    if (s.killAt > 0 && n == s.killAt)
        ::kill(::getpid(), SIGKILL);
    inside = false;
}

void countFd(const char* call, int fd)
{
    if (inside)
        return;
    const int saved = errno;
    char path[PATH_MAX];
    pathOfFd(fd, path, sizeof path);
    count(call, path);
    errno = saved;
}

// Whether a call on a path changes anything: a removal of nothing, a folder or a file made
// where one is already (without truncating it) change nothing and are not counted.
enum class Changes { Always, IfThere, IfMissing };

bool entryThere(const char* path)
{
    struct stat st {};
    return ::lstat(path, &st) == 0;
}

void countAt(const char* call, int dirFd, const char* path, Changes changes = Changes::Always)
{
    if (inside)
        return;
    const int saved = errno;
    char full[PATH_MAX];
    absolutePath(dirFd, path, full, sizeof full);
    if (changes == Changes::Always || entryThere(full) == (changes == Changes::IfThere))
        count(call, full);
    errno = saved;
}

void countAt2(const char* call, int dirFd1, const char* path1, int dirFd2, const char* path2)
{
    if (inside)
        return;
    const int saved = errno;
    char full1[PATH_MAX];
    char full2[PATH_MAX];
    absolutePath(dirFd1, path1, full1, sizeof full1);
    absolutePath(dirFd2, path2, full2, sizeof full2);
    count(call, full1, full2);
    errno = saved;
}

bool creates(int flags)
{
#ifdef O_TMPFILE
    if ((flags & O_TMPFILE) == O_TMPFILE)
        return true;
#endif
    return (flags & (O_CREAT | O_TRUNC)) != 0;
}

// An open that truncates, or makes an unnamed file, changes the file system whatever is there.
bool truncates(int flags)
{
#ifdef O_TMPFILE
    if ((flags & O_TMPFILE) == O_TMPFILE)
        return true;
#endif
    return (flags & O_TRUNC) != 0;
}

bool takesMode(int flags)
{
#ifdef O_TMPFILE
    if ((flags & O_TMPFILE) == O_TMPFILE)
        return true;
#endif
    return (flags & O_CREAT) != 0;
}

} // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t n)
{
    static const WriteFn real = next<WriteFn>("write");
    countFd("write", fd);
    return real(fd, buf, n);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t offset)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    countFd("pwrite", fd);
    return real(fd, buf, n, offset);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t offset)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    countFd("pwrite", fd);
    return real(fd, buf, n, offset);
}

ssize_t writev(int fd, const struct iovec* iov, int count)
{
    static const auto real = next<ssize_t (*)(int, const struct iovec*, int)>("writev");
    countFd("writev", fd);
    return real(fd, iov, count);
}

ssize_t pwritev(int fd, const struct iovec* iov, int count, off_t offset)
{
    static const auto real = next<ssize_t (*)(int, const struct iovec*, int, off_t)>("pwritev");
    countFd("pwritev", fd);
    return real(fd, iov, count, offset);
}

ssize_t copy_file_range(int in, off64_t* inOffset, int out, off64_t* outOffset, size_t n, unsigned flags)
{
    static const auto real = next<ssize_t (*)(int, off64_t*, int, off64_t*, size_t, unsigned)>("copy_file_range");
    countFd("copy_file_range", out);
    return real(in, inOffset, out, outOffset, n, flags);
}

ssize_t sendfile(int out, int in, off_t* offset, size_t n)
{
    static const auto real = next<ssize_t (*)(int, int, off_t*, size_t)>("sendfile");
    countFd("sendfile", out);
    return real(out, in, offset, n);
}

ssize_t sendfile64(int out, int in, off64_t* offset, size_t n)
{
    static const auto real = next<ssize_t (*)(int, int, off64_t*, size_t)>("sendfile64");
    countFd("sendfile", out);
    return real(out, in, offset, n);
}

#define TELVOR_WRITECOUNTER_OPEN(name)                                                                                 \
    int name(const char* path, int flags, ...)                                                                         \
    {                                                                                                                  \
        static const OpenFn real = next<OpenFn>(#name);                                                                \
        mode_t mode = 0;                                                                                               \
        if (takesMode(flags)) {                                                                                        \
            va_list args;                                                                                              \
            va_start(args, flags);                                                                                     \
            mode = static_cast<mode_t>(va_arg(args, int));                                                             \
            va_end(args);                                                                                              \
        }                                                                                                              \
        if (creates(flags))                                                                                            \
            countAt("open", AT_FDCWD, path, truncates(flags) ? Changes::Always : Changes::IfMissing);                  \
        return real(path, flags, mode);                                                                                \
    }
TELVOR_WRITECOUNTER_OPEN(open)
TELVOR_WRITECOUNTER_OPEN(open64)
#undef TELVOR_WRITECOUNTER_OPEN

#define TELVOR_WRITECOUNTER_OPENAT(name)                                                                               \
    int name(int dirFd, const char* path, int flags, ...)                                                              \
    {                                                                                                                  \
        static const auto real = next<int (*)(int, const char*, int, ...)>(#name);                                    \
        mode_t mode = 0;                                                                                               \
        if (takesMode(flags)) {                                                                                        \
            va_list args;                                                                                              \
            va_start(args, flags);                                                                                     \
            mode = static_cast<mode_t>(va_arg(args, int));                                                             \
            va_end(args);                                                                                              \
        }                                                                                                              \
        if (creates(flags))                                                                                            \
            countAt("open", dirFd, path, truncates(flags) ? Changes::Always : Changes::IfMissing);                     \
        return real(dirFd, path, flags, mode);                                                                         \
    }
TELVOR_WRITECOUNTER_OPENAT(openat)
TELVOR_WRITECOUNTER_OPENAT(openat64)
#undef TELVOR_WRITECOUNTER_OPENAT

int creat(const char* path, mode_t mode)
{
    static const auto real = next<int (*)(const char*, mode_t)>("creat");
    countAt("open", AT_FDCWD, path);
    return real(path, mode);
}

int creat64(const char* path, mode_t mode)
{
    static const auto real = next<int (*)(const char*, mode_t)>("creat64");
    countAt("open", AT_FDCWD, path);
    return real(path, mode);
}

FILE* fopen(const char* path, const char* mode)
{
    static const auto real = next<FILE* (*)(const char*, const char*)>("fopen");
    if (mode && (std::strchr(mode, 'w') || std::strchr(mode, 'a') || std::strchr(mode, '+')))
        countAt("open", AT_FDCWD, path);
    return real(path, mode);
}

FILE* fopen64(const char* path, const char* mode)
{
    static const auto real = next<FILE* (*)(const char*, const char*)>("fopen64");
    if (mode && (std::strchr(mode, 'w') || std::strchr(mode, 'a') || std::strchr(mode, '+')))
        countAt("open", AT_FDCWD, path);
    return real(path, mode);
}

int rename(const char* from, const char* to)
{
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    countAt2("rename", AT_FDCWD, from, AT_FDCWD, to);
    return real(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    countAt2("rename", fromDir, from, toDir, to);
    return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags)
{
    static const auto real = next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    countAt2("rename", fromDir, from, toDir, to);
    return real(fromDir, from, toDir, to, flags);
}

int link(const char* from, const char* to)
{
    static const auto real = next<int (*)(const char*, const char*)>("link");
    countAt2("link", AT_FDCWD, from, AT_FDCWD, to);
    return real(from, to);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags)
{
    static const auto real = next<int (*)(int, const char*, int, const char*, int)>("linkat");
    countAt2("link", fromDir, from, toDir, to);
    return real(fromDir, from, toDir, to, flags);
}

int symlink(const char* target, const char* path)
{
    static const auto real = next<int (*)(const char*, const char*)>("symlink");
    countAt("symlink", AT_FDCWD, path);
    return real(target, path);
}

int symlinkat(const char* target, int dirFd, const char* path)
{
    static const auto real = next<int (*)(const char*, int, const char*)>("symlinkat");
    countAt("symlink", dirFd, path);
    return real(target, dirFd, path);
}

int unlink(const char* path)
{
    static const auto real = next<int (*)(const char*)>("unlink");
    countAt("unlink", AT_FDCWD, path, Changes::IfThere);
    return real(path);
}

int unlinkat(int dirFd, const char* path, int flags)
{
    static const auto real = next<int (*)(int, const char*, int)>("unlinkat");
    countAt("unlink", dirFd, path, Changes::IfThere);
    return real(dirFd, path, flags);
}

int remove(const char* path)
{
    static const auto real = next<int (*)(const char*)>("remove");
    countAt("unlink", AT_FDCWD, path, Changes::IfThere);
    return real(path);
}

int rmdir(const char* path)
{
    static const auto real = next<int (*)(const char*)>("rmdir");
    countAt("rmdir", AT_FDCWD, path, Changes::IfThere);
    return real(path);
}

int mkdir(const char* path, mode_t mode)
{
    static const auto real = next<int (*)(const char*, mode_t)>("mkdir");
    countAt("mkdir", AT_FDCWD, path, Changes::IfMissing);
    return real(path, mode);
}

int mkdirat(int dirFd, const char* path, mode_t mode)
{
    static const auto real = next<int (*)(int, const char*, mode_t)>("mkdirat");
    countAt("mkdir", dirFd, path, Changes::IfMissing);
    return real(dirFd, path, mode);
}

int mknod(const char* path, mode_t mode, dev_t dev)
{
    static const auto real = next<int (*)(const char*, mode_t, dev_t)>("mknod");
    countAt("mknod", AT_FDCWD, path);
    return real(path, mode, dev);
}

int mknodat(int dirFd, const char* path, mode_t mode, dev_t dev)
{
    static const auto real = next<int (*)(int, const char*, mode_t, dev_t)>("mknodat");
    countAt("mknod", dirFd, path);
    return real(dirFd, path, mode, dev);
}

int mkfifo(const char* path, mode_t mode)
{
    static const auto real = next<int (*)(const char*, mode_t)>("mkfifo");
    countAt("mknod", AT_FDCWD, path);
    return real(path, mode);
}

int truncate(const char* path, off_t length)
{
    static const auto real = next<int (*)(const char*, off_t)>("truncate");
    countAt("truncate", AT_FDCWD, path);
    return real(path, length);
}

int truncate64(const char* path, off64_t length)
{
    static const auto real = next<int (*)(const char*, off64_t)>("truncate64");
    countAt("truncate", AT_FDCWD, path);
    return real(path, length);
}

int ftruncate(int fd, off_t length)
{
    static const auto real = next<int (*)(int, off_t)>("ftruncate");
    countFd("ftruncate", fd);
    return real(fd, length);
}

int ftruncate64(int fd, off64_t length)
{
    static const auto real = next<int (*)(int, off64_t)>("ftruncate64");
    countFd("ftruncate", fd);
    return real(fd, length);
}

int fallocate(int fd, int mode, off_t offset, off_t length)
{
    static const auto real = next<int (*)(int, int, off_t, off_t)>("fallocate");
    countFd("fallocate", fd);
    return real(fd, mode, offset, length);
}

int fallocate64(int fd, int mode, off64_t offset, off64_t length)
{
    static const auto real = next<int (*)(int, int, off64_t, off64_t)>("fallocate64");
    countFd("fallocate", fd);
    return real(fd, mode, offset, length);
}

int posix_fallocate(int fd, off_t offset, off_t length)
{
    static const auto real = next<int (*)(int, off_t, off_t)>("posix_fallocate");
    countFd("fallocate", fd);
    return real(fd, offset, length);
}

int posix_fallocate64(int fd, off64_t offset, off64_t length)
{
    static const auto real = next<int (*)(int, off64_t, off64_t)>("posix_fallocate64");
    countFd("fallocate", fd);
    return real(fd, offset, length);
}

int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    countFd("fsync", fd);
    return real(fd);
}

int fdatasync(int fd)
{
    static const auto real = next<int (*)(int)>("fdatasync");
    countFd("fsync", fd);
    return real(fd);
}

} // extern "C"
