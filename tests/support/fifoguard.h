#pragma once
// A FIFO for the tests of readers that must refuse one at once. Opening a FIFO for reading
// waits for a writer; so that a reader that does open it cannot hang the test, the guard
// opens the writing end itself after a grace and says so (`rescued`), which lets the blocked
// open return. A test checks that its reader returned long before that.
#include <QFile>
#include <QString>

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
    explicit FifoGuard(const QString& path, std::chrono::milliseconds grace = std::chrono::seconds(5))
        : path_(path)
    {
        made_ = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
        if (made_)
            watcher_ = std::thread([this, grace] { watch(grace); });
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
        ::unlink(QFile::encodeName(path_).constData());
    }
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    bool made() const { return made_; }
    // True when a reader was still waiting at the end of the grace and had to be let go.
    bool rescued() const
    {
        const std::lock_guard<std::mutex> lock(m_);
        return rescued_;
    }
    // Starts the grace again (for the next reader of a table).
    void rearm()
    {
        {
            const std::lock_guard<std::mutex> lock(m_);
            rescued_ = false;
            ++round_;
        }
        cv_.notify_all();
    }

private:
    void watch(std::chrono::milliseconds grace)
    {
        std::unique_lock<std::mutex> lock(m_);
        while (!done_) {
            const int round = round_;
            if (cv_.wait_for(lock, grace, [&] { return done_ || round_ != round; }))
                continue;
            // The grace is over: open the writing end now and again (never blocks with
            // O_RDWR), so that a reader waiting in an open goes on and finds the FIFO empty,
            // until the next round or the end.
            rescued_ = true;
            while (!done_ && round_ == round) {
                const int fd = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
                lock.unlock();
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                if (fd >= 0)
                    ::close(fd);
                lock.lock();
            }
        }
    }

    QString path_;
    bool made_ = false;
    mutable std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false;
    bool rescued_ = false;
    int round_ = 0;
    std::thread watcher_;
};

} // namespace testsupport
