#include "TextFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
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
    fd_ = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) Fail(errno);
}

void TTextFile::Write(const String& bytes)
{
    if (fd_ < 0) Fail(EBADF);
    SigPipeHeld held;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) Fail(errno);
        done += static_cast<size_t>(n);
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
