// Start-up of each program until its first window is mapped, measured from outside: the
// programs run unchanged on a private X server (Xvfb, reached only through its local
// socket), and the benchmark waits for the server's MapNotify of the first top-level
// window. A minimal Qt window that shows one label, started the same way, is the limit:
// each program's time is printed against it.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

pid_t Spawn(std::vector<std::string> args, const std::vector<std::string>& extraEnvironment, int keepFd = -1)
{
    std::vector<std::string> environment(extraEnvironment);
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (keepFd >= 0) posix_spawn_file_actions_adddup2(&actions, keepFd, 3);
    const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    posix_spawn_file_actions_adddup2(&actions, devNull, 2);
    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(devNull);
    return rc == 0 ? pid : -1;
}

void End(pid_t pid)
{
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// A private X server for the whole run, with one connection watching its root window.
class XServer {
public:
    XServer()
    {
        char pattern[] = "/tmp/bench-startup-XXXXXX";
        if (::mkdtemp(pattern)) runtimeDir_ = pattern;
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        pid_ = Spawn({"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"}, {}, fds[1]);
        ::close(fds[1]);
        std::string number;
        char c;
        pollfd p{fds[0], POLLIN, 0};
        while (pid_ > 0 && ::poll(&p, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (number.empty()) return;
        display_ = ":" + number;
        connection_ = xcb_connect(display_.c_str(), nullptr);
        if (xcb_connection_has_error(connection_)) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
        ready_ = true;
    }
    ~XServer()
    {
        if (connection_) xcb_disconnect(connection_);
        if (pid_ > 0) End(pid_);
        if (!runtimeDir_.empty()) std::filesystem::remove_all(runtimeDir_);
    }

    bool Ready() const { return ready_; }
    const std::string& Display() const { return display_; }
    const std::string& RuntimeDir() const { return runtimeDir_; }

    void DropEvents()
    {
        while (xcb_generic_event_t* e = xcb_poll_for_event(connection_)) std::free(e);
    }
    // True when a top-level window is mapped within timeoutMs.
    bool WaitForMap(int timeoutMs)
    {
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Clock::now() < end) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(connection_)) {
                const bool mapped = (e->response_type & 0x7F) == XCB_MAP_NOTIFY;
                std::free(e);
                if (mapped) return true;
            }
            pollfd p{xcb_get_file_descriptor(connection_), POLLIN, 0};
            ::poll(&p, 1, 5);
        }
        return false;
    }

private:
    pid_t pid_ = -1;
    std::string display_, runtimeDir_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    bool ready_ = false;
};

XServer& Server()
{
    static XServer server;
    return server;
}

void BM_StartToFirstWindow(benchmark::State& state, const char* program)
{
    XServer& x = Server();
    if (!x.Ready()) {
        state.SkipWithError("no private X server (is Xvfb installed?)");
        return;
    }
    // Tolvane's single-instance lock lives in the runtime directory: one of the run's own.
    const std::vector<std::string> environment{"DISPLAY=" + x.Display(), "QT_QPA_PLATFORM=xcb",
                                               "XDG_RUNTIME_DIR=" + x.RuntimeDir()};
    for (auto _ : state) {
        x.DropEvents();
        const auto start = Clock::now();
        const pid_t pid = Spawn({program}, environment);
        const bool mapped = pid > 0 && x.WaitForMap(10000);
        const auto mappedAt = Clock::now();
        if (pid > 0) End(pid);
        if (!mapped) {
            state.SkipWithError("the program showed no window");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(mappedAt - start).count());
    }
}
BENCHMARK_CAPTURE(BM_StartToFirstWindow, minimal_window_with_label, MINIMAL_WINDOW)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToFirstWindow, tolvane, TOLVANE)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToFirstWindow, brenquil, BRENQUIL)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

// Keeps each run's mean start-up time, by the program's part of the benchmark's name.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred) seconds_[Program(run.benchmark_name())] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const
    {
        const auto limit = seconds_.find("minimal_window_with_label");
        if (limit == seconds_.end()) return;
        for (const char* program : {"tolvane", "brenquil"}) {
            const auto p = seconds_.find(program);
            if (p == seconds_.end()) continue;
            std::printf("start to first window: %s %.1f ms, %.2fx the minimal window with a label (%.1f ms)\n",
                        program, p->second, p->second / limit->second, limit->second);
        }
    }

private:
    // "BM_StartToFirstWindow/tolvane/iterations:15/manual_time" -> "tolvane"
    static std::string Program(const std::string& name)
    {
        const size_t from = name.find('/') + 1;
        return name.substr(from, name.find('/', from) - from);
    }

    std::map<std::string, double> seconds_;  // in the runs' unit, milliseconds
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
