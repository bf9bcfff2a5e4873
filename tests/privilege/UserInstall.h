#pragma once
// The programs installed as an administrator would (cmake --install into a temporary
// prefix under /tmp that others may read), cap_net_raw+ep on every file of its bin, and an
// unprivileged user of the test's own with a home directory inside the prefix. Everything
// goes again when the object goes.
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

class UserInstall {
public:
    // nullptr and the reason where this cannot be made (not root, a tool missing).
    // `extraPrograms` are copied into bin after the capability is set, without it.
    static std::unique_ptr<UserInstall> Create(const std::vector<std::string>& extraPrograms, std::string& whyNot);
    ~UserInstall();
    UserInstall(const UserInstall&) = delete;
    UserInstall& operator=(const UserInstall&) = delete;

    std::string Bin(const std::string& program) const { return prefix_ + "/bin/" + program; }
    const std::string& Home() const { return home_; }
    uid_t Uid() const { return uid_; }

    // Copies a file into the user's home (made directories included), owned by the user.
    std::string GiveUser(const std::string& file, const std::string& relativePath) const;

    // The command that runs argv as the user, with a bounded time and only the given
    // environment (beside HOME and XDG_RUNTIME_DIR of the user's own).
    std::vector<std::string> AsUser(const std::vector<std::string>& environment,
                                    const std::vector<std::string>& argv, int seconds) const;

private:
    UserInstall() = default;
    bool Build(const std::vector<std::string>& extraPrograms, std::string& whyNot);

    std::string prefix_, home_, user_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    bool userMade_ = false;
};

// The full path of a program found on PATH or in the system directories, or "".
std::string FindProgram(const std::string& name);
