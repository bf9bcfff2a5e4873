#pragma once
// Runs a program (no shell) and waits for it. RunCommand: true when it exits with status 0,
// its output going to the test's own output, so a failing step explains itself.
// CommandOutput: what it writes to stdout and stderr, and its exit status.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

extern char** environ;

namespace run_command_detail {

inline int Run(std::vector<std::string> args, std::string* output)
{
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pipeFds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output) {
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    }
    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (output) {
        ::close(pipeFds[1]);
        char buffer[4096];
        ssize_t n;
        while (rc == 0 && (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) output->append(buffer, size_t(n));
        ::close(pipeFds[0]);
    }
    if (rc != 0) return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace run_command_detail

inline bool RunCommand(std::vector<std::string> args) { return run_command_detail::Run(std::move(args), nullptr) == 0; }

inline std::string CommandOutput(std::vector<std::string> args, int* exitStatus = nullptr)
{
    std::string output;
    const int status = run_command_detail::Run(std::move(args), &output);
    if (exitStatus) *exitStatus = status;
    return output;
}
