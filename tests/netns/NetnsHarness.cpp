/*
 * Builds a small Ethernet out of Linux network namespaces: one for the PC and one per printer,
 * each tied by a veth pair to a bridge in a switch namespace. Create checks that this can work,
 * clears old remains and calls Build, which records each namespace as it is made so that Destroy
 * can also undo a half-built net. Code gets into a namespace in three ways: EnterPc moves the
 * calling thread, RunIn uses a short-lived thread, and Spawn starts a process.
 */
#include "NetnsHarness.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

const char kPrefix[] = "tvnet";
const char kInside[] = "veth0";  // the veth's name inside each end namespace

// Tells apart several harnesses of one process, whose names share the same PID.
std::atomic<int> harnessCount{0};

// `ip` sits in /usr/sbin, which an ordinary user's PATH may lack.
const std::string& IpPath() {
    // Searched once, at the first call; an empty string means not found, which callers check
    // before they run anything.
    static const std::string path = [] {
        for (const char* p : {"/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip"})
            if (access(p, X_OK) == 0) return std::string(p);
        return std::string();
    }();
    return path;
}

// The pointers lead into the strings of args, so args must outlive the result and stay unchanged.
std::vector<char*> ArgvOf(std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

// Runs ip with args; collects what it writes to stdout and stderr.
bool RunIp(const std::vector<std::string>& args, std::string* out, std::string* error) {
    if (IpPath().empty()) {
        if (error) *error = "no ip command (iproute2 is not installed)";
        return false;
    }
    std::vector<std::string> full{IpPath()};
    full.insert(full.end(), args.begin(), args.end());
    int outPipe[2], errPipe[2];
    // Close-on-exec keeps the pipe ends out of other children started meanwhile; a write end held
    // open there would delay the end of file below.
    if (pipe2(outPipe, O_CLOEXEC) != 0) return false;
    if (pipe2(errPipe, O_CLOEXEC) != 0) {
        close(outPipe[0]);
        close(outPipe[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made as descriptors 1 and 2 do not carry close-on-exec, so ip keeps just these.
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    auto argv = ArgvOf(full);
    pid_t pid = -1;
    // posix_spawn returns the error number itself, so the message below uses rc and not errno.
    int rc = posix_spawn(&pid, full[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write ends must go before reading, or read would never report the end of the
    // output.
    close(outPipe[1]);
    close(errPipe[1]);
    std::string outText, errText;
    if (rc == 0) {
        // The outputs are small; read stdout fully, then stderr.
        char buf[4096];
        // This order needs stderr to fit into its pipe: a child blocked on a full stderr would
        // keep stdout open, and both sides would wait.
        ssize_t n;
        while ((n = read(outPipe[0], buf, sizeof buf)) > 0) outText.append(buf, size_t(n));
        while ((n = read(errPipe[0], buf, sizeof buf)) > 0) errText.append(buf, size_t(n));
    }
    close(outPipe[0]);
    close(errPipe[0]);
    if (rc != 0) {
        if (error) *error = "cannot start " + full[0] + ": " + std::strerror(rc);
        return false;
    }
    int status = 0;
    // A signal may interrupt the wait; without the retry the status would not be filled in.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (out) *out = outText;
    bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok && error) {
        std::string cmd = "ip";
        for (const auto& a : args) cmd += " " + a;
        while (!errText.empty() && (errText.back() == '\n' || errText.back() == ' '))
            errText.pop_back();
        *error = cmd + " failed: " + (errText.empty() ? "exit status " + std::to_string(status) : errText);
    }
    return ok;
}

// ip netns keeps each named namespace as a file in this directory. Returns -1 when it cannot be
// opened; otherwise the caller closes the descriptor.
int OpenNamespace(const std::string& ns) {
    return open(("/run/netns/" + ns).c_str(), O_RDONLY | O_CLOEXEC);
}

// Removes namespaces that an earlier test process of ours left behind when it died.
// Only names whose PID no longer runs are touched.
void RemoveLeftovers() {
    DIR* dir = opendir("/run/netns");
    if (!dir) return;
    std::vector<std::string> stale;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name.rfind(kPrefix, 0) != 0) continue;
        // sizeof counts the closing zero, hence the 1 taken off. For tvnet4711-0-pc, pos is 5 and
        // end is 9, which gives the digits 4711.
        size_t pos = sizeof kPrefix - 1;
        size_t end = name.find('-', pos);
        if (end == std::string::npos || end == pos) continue;
        std::string digits = name.substr(pos, end - pos);
        // Checked first, because stol would throw on a name without leading digits.
        if (digits.find_first_not_of("0123456789") != std::string::npos) continue;
        pid_t pid = pid_t(std::stol(digits));
        if (pid == getpid()) continue;
        // Signal 0 only asks whether the process exists. Any other error, such as a missing
        // permission, means that it does, and its namespace stays.
        if (kill(pid, 0) != 0 && errno == ESRCH) stale.push_back(name);
    }
    closedir(dir);
    // Deleted only after the listing is closed, so the directory does not change while it is read.
    for (const auto& name : stale) RunIp({"netns", "del", name}, nullptr, nullptr);
}

// Writes a sysctl of the namespace the calling thread is in.
void WriteProcSys(const char* path, const char* value) {
    int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;  // a kernel without IPv6 has nothing to switch off
    ssize_t ignored = write(fd, value, strlen(value));
    (void)ignored;
    close(fd);
}

}  // namespace

bool NetnsHarness::Ip(const std::vector<std::string>& args, std::string* error) {
    return RunIp(args, nullptr, error);
}

// The datagram leaves from the namespace of the calling thread, so a test wraps this in RunIn to
// send as a printer. A fromPort of 0 lets the kernel choose the port.
void NetnsHarness::SendUdp(const std::string& to, uint16_t toPort, const std::string& payload,
                          uint16_t fromPort) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(toPort);
    if (inet_pton(AF_INET, to.c_str(), &target.sin_addr) != 1)
        throw std::runtime_error("not an address: " + to);
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error(std::string("socket: ") + strerror(errno));
    auto fail = [fd](const std::string& what) {
        // The error text is taken before close, which may change errno.
        std::string why = what + ": " + strerror(errno);
        close(fd);
        throw std::runtime_error(why);
    };
    int on = 1;
    // Without this option the kernel refuses to send to a broadcast address.
    if (setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) fail("SO_BROADCAST");
    if (fromPort) {
        sockaddr_in from{};
        from.sin_family = AF_INET;
        from.sin_port = htons(fromPort);
        if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0)
            fail("bind port " + std::to_string(fromPort));
    }
    if (sendto(fd, payload.data(), payload.size(), 0, reinterpret_cast<sockaddr*>(&target), sizeof target) !=
        ssize_t(payload.size()))
        fail("sendto " + to);
    close(fd);
}

// Returns null with the reason in whyNot when the net cannot be made, so that a test can skip
// itself.
std::unique_ptr<NetnsHarness> NetnsHarness::Create(int printers, std::string& whyNot) {
    if (geteuid() != 0) {
        whyNot = "network namespaces need root (ip netns add); running as uid " +
                 std::to_string(geteuid());
        return nullptr;
    }
    if (IpPath().empty()) {
        whyNot = "no ip command (iproute2 is not installed)";
        return nullptr;
    }
    RemoveLeftovers();
    std::unique_ptr<NetnsHarness> net(new NetnsHarness);
    if (!net->Build(printers, whyNot)) return nullptr;  // the destructor removes the rest
    return net;
}

bool NetnsHarness::Build(int printers, std::string& whyNot) {
    // With PID 4711 the first harness gets names such as tvnet4711-0-pc and tvnet4711-0-p0.
    // RemoveLeftovers reads the PID back out of this form, so both must change together.
    prefix_ = std::string(kPrefix) + std::to_string(getpid()) + "-" +
              std::to_string(harnessCount.fetch_add(1));
    pc_ = prefix_ + "-pc";
    switch_ = prefix_ + "-sw";
    for (int i = 0; i < printers; ++i) printers_.push_back(prefix_ + "-p" + std::to_string(i));

    auto run = [&](const std::vector<std::string>& args) {
        std::string error;
        if (RunIp(args, nullptr, &error)) return true;
        whyNot = error;
        return false;
    };
    // The PC comes first; the loop that makes the links relies on index 0 being the PC and i being
    // printer i - 1.
    std::vector<std::string> ends{pc_};
    ends.insert(ends.end(), printers_.begin(), printers_.end());
    for (const auto& ns : ends) {
        if (!run({"netns", "add", ns})) return false;
        // Recorded only after success, so Destroy deletes exactly what was made.
        made_.push_back(ns);
    }
    if (!run({"netns", "add", switch_})) return false;
    made_.push_back(switch_);

    // IPv6 stays off, so the links carry only what the tests send (and ARP). A bridge that
    // hands IPv4 to iptables cuts the filler off short frames, which real links deliver.
    for (const auto& ns : made_) {
        try {
            // These settings belong to a namespace, so they are written from a thread inside it.
            // RunIn passes on a failure as an exception, which becomes whyNot here.
            RunIn(ns, [] {
                WriteProcSys("/proc/sys/net/ipv6/conf/all/disable_ipv6", "1");
                WriteProcSys("/proc/sys/net/ipv6/conf/default/disable_ipv6", "1");
                WriteProcSys("/proc/sys/net/bridge/bridge-nf-call-iptables", "0");
            });
        } catch (const std::exception& e) {
            whyNot = e.what();
            return false;
        }
    }

    if (!run({"-n", switch_, "link", "set", "lo", "up"})) return false;
    if (!run({"-n", switch_, "link", "add", "br0", "type", "bridge"})) return false;
    if (!run({"-n", switch_, "link", "set", "br0", "up"})) return false;
    for (size_t i = 0; i < ends.size(); ++i) {
        const std::string& ns = ends[i];
        // So i = 2 is printer 1, with the bridge port p1 and the address 10.77.0.11.
        std::string port = i == 0 ? "pc" : "p" + std::to_string(i - 1);
        std::string address = i == 0 ? PcAddress() : PrinterAddress(int(i - 1));
        if (!run({"-n", switch_, "link", "add", port, "type", "veth", "peer", "name", kInside,
                  "netns", ns}) ||
            !run({"-n", switch_, "link", "set", port, "master", "br0"}) ||
            !run({"-n", switch_, "link", "set", port, "up"}) ||
            !run({"-n", ns, "link", "set", "lo", "up"}) ||
            !run({"-n", ns, "addr", "add", address + "/24", "brd", "+", "dev", kInside}) ||
            !run({"-n", ns, "link", "set", kInside, "up"}) ||
            // The limited broadcast 255.255.255.255 follows the default route.
            !run({"-n", ns, "route", "add", "default", "dev", kInside}))
            return false;
    }
    // Wait for the carriers, so the first datagram of a test is not lost.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (const auto& ns : ends) {
        for (;;) {
            std::string out;
            RunIp({"-n", ns, "-o", "link", "show", kInside}, &out, nullptr);
            if (out.find("state UP") != std::string::npos) break;
            if (std::chrono::steady_clock::now() > deadline) {
                whyNot = "the link in " + ns + " did not come up";
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    return true;
}

NetnsHarness::~NetnsHarness() { Destroy(); }

// Order counts: the processes end first, then the thread goes home, then the namespaces are
// deleted. The lists are emptied on the way, so a second call does nothing.
void NetnsHarness::Destroy() {
    for (pid_t pid : spawned_) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) != 0) continue;  // ended and reaped, or reaped by the test
        kill(pid, SIGTERM);
        // Each process gets two seconds to end by itself before it is killed.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        pid_t r = 0;
        while ((r = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (r == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
    }
    spawned_.clear();
    if (homeNet_ >= 0) {
        // setns moves only the calling thread, so the harness must be destroyed on the thread that
        // called EnterPc.
        setns(homeNet_, CLONE_NEWNET);
        close(homeNet_);
        homeNet_ = -1;
    }
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) RunIp({"netns", "del", *it}, nullptr, nullptr);
    made_.clear();
}

std::string NetnsHarness::PcAddress() const { return "10.77.0.1"; }

// Throws std::out_of_range for a printer that was not built.
std::string NetnsHarness::PrinterNamespace(int i) const { return printers_.at(size_t(i)); }

std::string NetnsHarness::PrinterAddress(int i) const { return "10.77.0." + std::to_string(10 + i); }

std::string NetnsHarness::PcInterface() const { return kInside; }

// Moves the calling thread for good, until Destroy; threads and processes it starts afterwards
// begin in the PC namespace too. A second call has no effect.
void NetnsHarness::EnterPc() {
    if (homeNet_ >= 0) return;
    // A network namespace belongs to a thread, not to the whole process; this descriptor is the
    // way back.
    int home = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    if (home < 0) throw std::runtime_error(std::string("cannot open own namespace: ") + strerror(errno));
    int fd = OpenNamespace(pc_);
    if (fd < 0 || setns(fd, CLONE_NEWNET) != 0) {
        std::string why = strerror(errno);
        if (fd >= 0) close(fd);
        close(home);
        throw std::runtime_error("cannot enter " + pc_ + ": " + why);
    }
    close(fd);
    // Set only after success, so after a failed entry Destroy has nothing to return from.
    homeNet_ = home;
}

// Works on a thread of its own, so the caller's namespace never changes. Sockets opened and
// processes started by f stay in ns after the thread has ended.
void NetnsHarness::RunIn(const std::string& ns, const std::function<void()>& f) {
    // An exception that left the thread would end the whole program, so it is carried over and
    // thrown again in the caller.
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            int fd = OpenNamespace(ns);
            if (fd < 0 || setns(fd, CLONE_NEWNET) != 0) {
                std::string why = strerror(errno);
                if (fd >= 0) close(fd);
                throw std::runtime_error("cannot enter " + ns + ": " + why);
            }
            close(fd);
            f();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    // Waiting here lets f use the caller's local variables by reference.
    worker.join();
    if (failure) std::rethrow_exception(failure);
}

pid_t NetnsHarness::Spawn(const std::string& ns, const std::vector<std::string>& argv) {
    std::vector<std::string> full{IpPath(), "netns", "exec", ns};
    full.insert(full.end(), argv.begin(), argv.end());
    auto args = ArgvOf(full);  // made before fork: the child only calls what is safe there
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error(std::string("fork: ") + strerror(errno));
    if (pid == 0) {
        // Kills the child when the thread that forked it ends, so Spawn must be called from a
        // lasting thread and not inside RunIn.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A parent that died before the prctl would send no signal; the changed parent PID shows
        // this case.
        if (getppid() != parent) _exit(127);
        execv(args[0], args.data());
        _exit(127);
    }
    // Destroy ends and reaps it later; a test may also reap it itself.
    spawned_.push_back(pid);
    return pid;
}
