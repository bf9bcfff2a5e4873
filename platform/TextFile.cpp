#include "TextFile.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "DeviceNames.h"

namespace {

String IOErrorText(int errorCode) { return "I/O error " + IntToStr(errorCode) + ": " + std::strerror(errorCode); }

// A pipe whose reader went away must fail the write, not end the program: SIGPIPE is
// held back for this thread during the write and a pending one is taken away afterwards.
class SigPipeHeld {
public:
    SigPipeHeld()
    {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    ~SigPipeHeld()
    {
        sigset_t pending;
        sigpending(&pending);
        if (sigismember(&pending, SIGPIPE) && !sigismember(&old_, SIGPIPE)) {
            const timespec none{0, 0};
            sigtimedwait(&pipe_, nullptr, &none);
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    SigPipeHeld(const SigPipeHeld&) = delete;
    SigPipeHeld& operator=(const SigPipeHeld&) = delete;

private:
    sigset_t pipe_;
    sigset_t old_;
};

}  // namespace

TTextFile::~TTextFile() { Release(); }

void TTextFile::AssignFile(const String& deviceName)
{
    Release();
    name_ = deviceName;
}

void TTextFile::Rewrite()
{
    Release();
    const String path = DeviceFileName(name_);
    // Non-blocking, so that a device that takes nothing cannot hold the program: a FIFO
    // without a reader fails here, a stalled device in Write.
    fd_ = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) Fail(errno);
}

void TTextFile::Write(const String& bytes)
{
    if (fd_ < 0) Fail(EBADF);
    SigPipeHeld held;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(DeviceWriteTimeoutMs(bytes.size()));
    // Set once the device said it was ready and still took nothing: it has no wait of its
    // own (poll answers at once), so the loop pauses instead of spinning.
    bool readyButRefused = false;
    bool polledReady = false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            polledReady = false;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) Fail(errno);
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) Fail(ETIMEDOUT);
        readyButRefused = readyButRefused || polledReady;
        if (readyButRefused) {
            ::usleep(static_cast<useconds_t>(std::min<long long>(left, 10) * 1000));
            continue;
        }
        pollfd p{fd_, POLLOUT, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno != EINTR) Fail(errno);
        polledReady = ready > 0;
    }
}

void TTextFile::CloseFile()
{
    if (fd_ < 0) Fail(EBADF);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) Fail(errno);
}

// A failed step leaves no device open behind it.
void TTextFile::Fail(int errorCode)
{
    Release();
    throw EInOutError(errorCode, IOErrorText(errorCode));
}

void TTextFile::Release()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}
