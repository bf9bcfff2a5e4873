// `cmake --install` of the build tree into a temporary DESTDIR: the programs, the library and
// the desktop entries land where they belong, and the installed programs find the library.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "RunCommand.h"

namespace fs = std::filesystem;

namespace {

const std::string Prefix = "/opt/mornelix-tools";

class InstallTree : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        char pattern[] = "/tmp/install-test-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        destdir = pattern;
        ::setenv("DESTDIR", destdir.c_str(), 1);
        int status = 0;
        const std::string log = CommandOutput({CMAKE_COMMAND, "--install", BUILD_DIR, "--prefix", Prefix}, &status);
        ::unsetenv("DESTDIR");
        ASSERT_EQ(status, 0) << log;
    }
    static void TearDownTestSuite() { fs::remove_all(destdir); }

    static fs::path Installed(const std::string& relative) { return fs::path(destdir + Prefix) / relative; }

    static std::string destdir;
};

std::string InstallTree::destdir;

std::string FileText(const fs::path& path)
{
    std::ifstream f(path);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST_F(InstallTree, HoldsTheProgramsTheLibraryAndAValidDesktopEntryForEachProgram)
{
    EXPECT_TRUE(fs::is_regular_file(Installed("lib/libQMNetIO.so")));
    for (const std::string program : PROGRAMS) {
        SCOPED_TRACE(program);
        const fs::path binary = Installed("bin/" + program);
        ASSERT_TRUE(fs::is_regular_file(binary));
        EXPECT_NE(fs::status(binary).permissions() & fs::perms::others_exec, fs::perms::none);
        const fs::path entry = Installed("share/applications/" + program + ".desktop");
        ASSERT_TRUE(fs::is_regular_file(entry));
        EXPECT_NE(FileText(entry).find("\nExec=" + program + "\n"), std::string::npos);
        int status = 0;
        const std::string complaints = CommandOutput({"desktop-file-validate", entry.string()}, &status);
        EXPECT_EQ(status, 0) << complaints;
    }
    // Nothing of the tests or the development tools goes out with the programs.
    for (const auto& e : fs::recursive_directory_iterator(destdir + Prefix))
        EXPECT_EQ(e.path().filename().string().find("test"), std::string::npos) << e.path();
}

TEST_F(InstallTree, TheInstalledBrenquilFindsTheInstalledLibrary)
{
    const fs::path brenquil = Installed("bin/brenquil");
    int status = 0;
    const std::string libraries = CommandOutput({"ldd", brenquil.string()}, &status);
    ASSERT_EQ(status, 0) << libraries;
    const std::string expected = "libQMNetIO.so => " + (Installed("bin/../lib/libQMNetIO.so")).string();
    EXPECT_NE(libraries.find(expected), std::string::npos) << libraries;
    EXPECT_EQ(libraries.find("not found"), std::string::npos) << libraries;
    EXPECT_EQ(libraries.find(BUILD_DIR), std::string::npos) << "the installed program reaches into the build tree";

}

TEST_F(InstallTree, EachInstalledProgramStartsAndKeepsRunning)
{
    // A loader that cannot bind a library ends the process at once (status 127).
    for (const std::string program : PROGRAMS) {
        SCOPED_TRACE(program);
        const fs::path binary = Installed("bin/" + program);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            // A runtime directory of its own, so no other test's Tolvane holds the lock.
            ::setenv("XDG_RUNTIME_DIR", destdir.c_str(), 1);
            ::execl(binary.c_str(), program.c_str(), static_cast<char*>(nullptr));
            ::_exit(126);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, &status, 0);
        }
        EXPECT_EQ(ended, 0) << program << " ended at start with status " << WEXITSTATUS(status);
    }
}

}  // namespace
