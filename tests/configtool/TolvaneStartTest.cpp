// The program as started by a user: a second copy ends at once with exit code 0 and
// leaves the running copy alone.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

// One running copy of the program, owned by this object: the constructor starts it and the
// destructor kills and reaps it, so no copy outlives its scope even when an assertion leaves the
// test early.
class Tolvane {
public:
    explicit Tolvane(const std::string& runtimeDir)
    {
        // A child that cannot start the program ends with 127, which WaitExit keeps apart from the
        // expected 0.
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDERR_FILENO);
            ::execl(TOLVANE_EXECUTABLE, TOLVANE_EXECUTABLE, static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~Tolvane()
    {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    // Two objects with the same pid would both signal and reap it.
    Tolvane(const Tolvane&) = delete;
    Tolvane& operator=(const Tolvane&) = delete;

    // The exit status once the process has ended within `ms`; -1 while it still runs.
    int WaitExit(int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        do {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                // Once reaped, the pid may be given to another process, so the destructor must not
                // signal it.
                pid_ = -1;
                // An end by signal is reported as 128 plus its number, so SIGKILL (9) gives 137.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } while (std::chrono::steady_clock::now() < end);
        return -1;
    }

private:
    pid_t pid_ = -1;
};

// Tries to take the lock without waiting. A lock gained here is dropped again by the close, and a
// file that does not exist yet counts as not held.
bool HeldByAnother(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

TEST(TolvaneStart, SecondCopyEndsAtOnceWithCodeZero)
{
    // A runtime directory of its own keeps the test apart from a copy the user may be running.
    char pattern[] = "/tmp/tolvane-start-test-XXXXXX";
    const std::string runtimeDir = ::mkdtemp(pattern);
    const std::string lock = runtimeDir + "/QM_Ethernet_Printer_Config_Tool_V1.1.lock";
    {
        Tolvane first(runtimeDir);
        // The second copy may start only when the first holds the lock, or it could win the race
        // and stay.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!HeldByAnother(lock) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(HeldByAnother(lock)) << "the first copy did not take its lock";

        Tolvane second(runtimeDir);
        EXPECT_EQ(second.WaitExit(10000), 0);
        EXPECT_EQ(first.WaitExit(300), -1) << "the running copy ended";
        EXPECT_TRUE(HeldByAnother(lock));
    }
    // Once the first copy is gone, a new one runs.
    {
        // The first copy was killed and reaped at the end of its block, which released its lock
        // even if the file is still there.
        Tolvane again(runtimeDir);
        EXPECT_EQ(again.WaitExit(1500), -1);
    }
    std::filesystem::remove_all(runtimeDir);
}

}  // namespace
