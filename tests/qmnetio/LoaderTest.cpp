/*
 * Checks that the dynamic loader itself decides whether the program may start, depending on the
 * libQMNetIO.so beside it. StartBesides sets up a private folder, spawns the program there with
 * its stderr on a pipe, and reports whether it was still running after three seconds, or else its
 * exit code and error text. The tests differ in the library they put there: the real one, none, or
 * one without QMNetClose.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    bool started = false;  // still running after a while: the loader let it through
    // Stays -1 when the program was still running and had to be killed, or was ended by a signal.
    int exitCode = -1;
    std::string errors;
};

// Starts the program copied into a directory of its own, beside the given library (or
// none), and watches what becomes of it.
Outcome StartBesides(const fs::path& library)
{
    // Cleared first, since a killed run with the same pid may have left its folder behind.
    const fs::path dir = fs::temp_directory_path() / ("brenquil-loader-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(BRENQUIL_EXECUTABLE, dir / "brenquil");
    if (!library.empty()) fs::copy_file(library, dir / "libQMNetIO.so");

    // Close-on-exec leaves the child just the copy made by adddup2 on its stderr. Once the parent
    // has closed its own write end too, the read loop below meets end of file when the child is
    // gone.
    int errors[2];
    EXPECT_EQ(::pipe2(errors, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    const std::string program = (dir / "brenquil").string();
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    // The child gets these two variables and nothing of the caller's environment, so an
    // LD_LIBRARY_PATH set there cannot lead the loader to another copy of the library.
    char* envp[] = {const_cast<char*>("QT_QPA_PLATFORM=offscreen"), const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(errors[1]);

    Outcome outcome;
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            outcome.started = true;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!outcome.started && WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(errors[0], buffer, sizeof buffer)) > 0) outcome.errors.append(buffer, static_cast<size_t>(n));
    ::close(errors[0]);
    fs::remove_all(dir);
    return outcome;
}

TEST(Loader, StartsTheProgramWithTheLibraryBesideIt)
{
    const Outcome o = StartBesides(QMNETIO_LIBRARY);
    EXPECT_TRUE(o.started) << "exit code " << o.exitCode << ": " << o.errors;
}

TEST(Loader, RefusesToStartTheProgramWithoutTheLibrary)
{
    const Outcome o = StartBesides({});
    EXPECT_FALSE(o.started);
    // 127 is the status with which glibc's loader ends a process it cannot link, before main runs.
    EXPECT_EQ(o.exitCode, 127);
    EXPECT_NE(o.errors.find("libQMNetIO.so"), std::string::npos) << o.errors;
}

TEST(Loader, RefusesToStartTheProgramWithALibraryThatLacksQMNetClose)
{
    // Under lazy binding a missing function may go unnoticed until its first call; this asks for
    // the refusal at start.
    const Outcome o = StartBesides(QMNETIO_WITHOUT_CLOSE);
    EXPECT_FALSE(o.started);
    EXPECT_EQ(o.exitCode, 127);
    EXPECT_NE(o.errors.find("QMNetClose"), std::string::npos) << o.errors;
}

}  // namespace
