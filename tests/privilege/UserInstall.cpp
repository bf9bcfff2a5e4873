/*
 * Builds a throwaway installation under /tmp with a user account to go with it, and composes the
 * commands that run programs as that user. Create checks for root and the needed tools, then Build
 * makes the prefix, sets the capabilities, copies the extra programs, adds the user and makes the
 * home, in that order. Each step records what it made in the members, so the destructor can undo a
 * half-finished build as well as a complete one. GiveUser and AsUser rely on the ids and home that
 * Build stored.
 */
#include "UserInstall.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "RunCommand.h"

namespace fs = std::filesystem;

std::string FindProgram(const std::string& name)
{
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    path += ":/usr/sbin:/usr/bin:/sbin:/bin";
    size_t start = 0;
    // The <= and the min let the last entry, which has no colon after it, be tried too. For
    // "/a::/b" the entries are [0,2), the empty [3,3), which is skipped, and [4,6); start then
    // becomes 7, past the size of 6, and the loop ends.
    while (start <= path.size()) {
        const size_t end = std::min(path.find(':', start), path.size());
        const std::string candidate = path.substr(start, end - start) + "/" + name;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return "";
}

namespace {

// useradd and userdel refuse while another of them holds the password files' lock
// (tests of this folder run in parallel): a few bounded tries.
bool RunWithRetries(const std::vector<std::string>& command, std::string& log)
{
    // At most 20 tries with 250 ms after each failure, so about 5 s of waiting beside the
    // commands' own time. The log keeps the output of the last try.
    for (int attempt = 0; attempt < 20; ++attempt) {
        int status = 0;
        log = CommandOutput(command, &status);
        if (status == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return false;
}

}  // namespace

std::unique_ptr<UserInstall> UserInstall::Create(const std::vector<std::string>& extraPrograms, std::string& whyNot)
{
    if (::geteuid() != 0) {
        whyNot = "needs root to install, set capabilities and create a user";
        return nullptr;
    }
    for (const char* tool : {"setcap", "useradd", "userdel", "setpriv", "timeout"})
        if (FindProgram(tool).empty()) {
            whyNot = std::string(tool) + " is missing";
            return nullptr;
        }
    // The constructor is private, which rules out make_unique. When Build fails, leaving this
    // function destroys the object and so removes whatever had been made by then.
    std::unique_ptr<UserInstall> install(new UserInstall);
    if (!install->Build(extraPrograms, whyNot)) return nullptr;
    return install;
}

bool UserInstall::Build(const std::vector<std::string>& extraPrograms, std::string& whyNot)
{
    char pattern[] = "/tmp/tolvane-privilege-XXXXXX";
    if (!::mkdtemp(pattern)) {
        whyNot = "mkdtemp failed";
        return false;
    }
    // Stored at once, so that the destructor removes the directory whichever later step fails.
    // mkdtemp makes it with mode 0700; without the chmod the new user could not reach the programs
    // inside.
    prefix_ = pattern;
    ::chmod(prefix_.c_str(), 0755);
    int status = 0;
    std::string log = CommandOutput({CMAKE_COMMAND, "--install", BUILD_DIR, "--prefix", prefix_}, &status);
    if (status != 0) {
        whyNot = "cmake --install failed: " + log;
        return false;
    }
    // The worst case of a wrong setcap: every installed program gets the capability.
    for (const auto& entry : fs::directory_iterator(prefix_ + "/bin")) {
        log = CommandOutput({"setcap", "cap_net_raw+ep", entry.path().string()}, &status);
        if (status != 0) {
            whyNot = "setcap failed on " + entry.path().string() + ": " + log;
            return false;
        }
    }

    // A test's own drivers stand for a GUI started as it should be, without the capability.
    for (const std::string& program : extraPrograms)
        fs::copy_file(program, Bin(fs::path(program).filename()), fs::copy_options::overwrite_existing);

    // The pid keeps test processes that run at the same time from choosing the same name.
    user_ = "tvpriv" + std::to_string(::getpid());
    home_ = prefix_ + "/home";
    // One left by a run of a process with our pid that was killed before its clean-up.
    if (::getpwnam(user_.c_str())) CommandOutput({"userdel", user_});
    if (!RunWithRetries({"useradd", "--no-create-home", "--home-dir", home_, "--shell", "/usr/sbin/nologin",
                         "--user-group", user_},
                        log)) {
        whyNot = "useradd failed: " + log;
        return false;
    }
    // Set before the lookup below, so that the account is deleted even if that lookup fails.
    userMade_ = true;
    const passwd* pw = ::getpwnam(user_.c_str());
    if (!pw) {
        whyNot = "the new user is not found";
        return false;
    }
    uid_ = pw->pw_uid;
    gid_ = pw->pw_gid;
    // The home comes first because create_directory makes a single level and "run" lies inside it.
    for (const std::string& dir : {home_, home_ + "/run"}) {
        fs::create_directory(dir);
        ::chmod(dir.c_str(), 0700);
        if (::chown(dir.c_str(), uid_, gid_) != 0) {
            whyNot = "chown failed on " + dir;
            return false;
        }
    }
    return true;
}

UserInstall::~UserInstall()
{
    if (userMade_) {
        std::string log;
        RunWithRetries({"userdel", user_}, log);
    }
    // With an error_code remove_all reports failure without throwing a filesystem_error, which
    // must not leave a destructor.
    std::error_code ignored;
    if (!prefix_.empty()) fs::remove_all(prefix_, ignored);
}

std::string UserInstall::GiveUser(const std::string& file, const std::string& relativePath) const
{
    const fs::path target = fs::path(home_) / relativePath;
    // Walks from the target's folder up to the home, handing each folder to the user: for
    // "c/platforms/x.so" first c/platforms, then c. The first pass creates the whole chain. The
    // walk stops only on reaching home_, so relativePath must lie below it and not be absolute.
    for (fs::path dir = target.parent_path(); dir != fs::path(home_); dir = dir.parent_path()) {
        fs::create_directories(dir);
        if (::chown(dir.c_str(), uid_, gid_) != 0) return "";
    }
    fs::copy_file(file, target, fs::copy_options::overwrite_existing);
    if (::chown(target.c_str(), uid_, gid_) != 0) return "";
    return target.string();
}

std::vector<std::string> UserInstall::AsUser(const std::vector<std::string>& environment,
                                             const std::vector<std::string>& argv, int seconds) const
{
    // Only composes the command; the caller runs it. timeout stands outermost, so it keeps the
    // caller's rights and can stop the user's process: TERM after the given seconds, KILL 5 s
    // later. env -i empties the environment and takes the NAME=value words up to the first word
    // without "=", so the environment must come before argv.
    std::vector<std::string> command{"timeout", "-k", "5", std::to_string(seconds), "setpriv",
                                     "--reuid=" + std::to_string(uid_), "--regid=" + std::to_string(gid_),
                                     "--init-groups", "env", "-i", "HOME=" + home_,
                                     "XDG_RUNTIME_DIR=" + home_ + "/run"};
    command.insert(command.end(), environment.begin(), environment.end());
    command.insert(command.end(), argv.begin(), argv.end());
    return command;
}
