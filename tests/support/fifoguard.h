#pragma once
// A FIFO for the tests of readers that must refuse one unopened. Opening a FIFO for reading
// waits for a writer; so that a reader that does open it cannot hang the test, the guard
// watches the FIFO all the time: as soon as a reader holds it open (opening the writing end
// without blocking succeeds only then), the guard opens and closes the writing end, which lets
// the blocked open return, and says so (`rescued`). The verdict is what the reader did, never
// how long it took: a reader that opened the FIFO is caught however slow or loaded the machine
// is, and a reader that never opened it is never blamed, however long the test took around it.
#include <QFile>
#include <QString>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

class FifoGuard {
public:
    explicit FifoGuard(const QString& path) : path_(path), native_(QFile::encodeName(path))
    {
        made_ = ::mkfifo(native_.constData(), 0600) == 0;
        if (made_)
            watcher_ = std::thread([this] { watch(); });
    }
    ~FifoGuard()
    {
        {
            const std::lock_guard<std::mutex> lock(m_);
            done_ = true;
        }
        cv_.notify_all();
        if (watcher_.joinable())
            watcher_.join();
        ::unlink(native_.constData());
    }
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    bool made() const { return made_; }
    // True when a reader opened the FIFO since the guard was made or last rearmed (it waited in
    // its open until the guard let it go). The guard lets a reader go while it holds its lock,
    // so a reader that has returned is always counted here.
    bool rescued() const
    {
        const std::lock_guard<std::mutex> lock(m_);
        return rescued_;
    }
    // Forgets the readers before (for the next reader of a table).
    void rearm()
    {
        const std::lock_guard<std::mutex> lock(m_);
        rescued_ = false;
    }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(m_);
        while (!done_) {
            // Opening the writing end without blocking fails (ENXIO) while no reader holds the
            // FIFO; with a reader, even one still waiting in its open, it succeeds and the
            // reader's open returns (it then reads an empty FIFO).
            int fd = -1;
            do {
                fd = ::open(native_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            } while (fd < 0 && errno == EINTR);
            // Once the FIFO is replaced by a file (a save in its place), opening that proves
            // nothing: only the FIFO counts.
            if (fd >= 0) {
                struct stat st {};
                if (::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode))
                    rescued_ = true;
                ::close(fd);
            }
            cv_.wait_for(lock, std::chrono::milliseconds(2), [this] { return done_; });
        }
    }

    QString path_;
    QByteArray native_;
    bool made_ = false;
    mutable std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false;
    bool rescued_ = false;
    std::thread watcher_;
};

} // namespace testsupport
