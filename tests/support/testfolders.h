#pragma once
// Where the test programs make their own folders (tests/support/test_main.cpp): on a memory file
// system where the machine has one to spare, so that the flushes of the tests that kill a process
// before each of its writes (thousands of fsync calls a test) cost nothing, and a folder on the
// disk beside it for the tests that need a real disk's behaviour.
#include <QByteArray>
#include <QString>

#include <sys/statfs.h>
#include <unistd.h>

namespace testsupport {

// The variable naming the folder on the disk that the entry point made for the program's tests.
inline constexpr const char* kDiskFolderVariable = "TELVOR_TEST_DISK";
// The variable that names the memory file system to use instead of /dev/shm, or "none" (the
// folders then go on the disk, below $TMPDIR or /tmp, as for a machine without one).
inline constexpr const char* kMemoryFolderVariable = "TELVOR_TEST_MEMORY";
// The room a memory file system must have free to be taken: the largest test program's folders
// (the day's outputs) many times over, with twice as many programs as cores running.
inline constexpr unsigned long long kMemoryRoomBytes = 2ULL << 30;

// Whether `path` lies on a file system kept in memory (tmpfs or ramfs).
inline bool onMemoryFileSystem(const QByteArray& path)
{
    struct statfs fs {};
    if (::statfs(path.constData(), &fs) != 0)
        return false;
    constexpr long kTmpfs = 0x01021994;
    constexpr long kRamfs = static_cast<long>(0x858458f6);
    return static_cast<long>(fs.f_type) == kTmpfs || static_cast<long>(fs.f_type) == kRamfs;
}

// The folder below which a test program makes its own: a writable memory file system with room
// (TELVOR_TEST_MEMORY, else /dev/shm), else `disk` (the system's temporary folder).
inline QByteArray testFolderBase(const QByteArray& disk)
{
    QByteArray memory = qgetenv(kMemoryFolderVariable);
    if (memory == "none")
        return disk;
    if (memory.isEmpty())
        memory = "/dev/shm";
    struct statfs fs {};
    if (!onMemoryFileSystem(memory) || ::access(memory.constData(), W_OK | X_OK) != 0
        || ::statfs(memory.constData(), &fs) != 0
        || static_cast<unsigned long long>(fs.f_bavail) * static_cast<unsigned long long>(fs.f_bsize) < kMemoryRoomBytes)
        return disk;
    return memory;
}

// A folder on the disk (the system's temporary folder's file system) that the entry point made
// for this test program and removes at its end: for a test that needs a real disk (the kernel's
// view of a disk's files, a disk's flushes) where the program's own folders lie in memory.
inline QString diskFolder() { return qEnvironmentVariable(kDiskFolderVariable); }

} // namespace testsupport
