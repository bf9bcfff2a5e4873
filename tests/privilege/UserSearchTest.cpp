// A user of the test's own searches from the installed programs, inside private network
// namespaces, and finds the simulated printer. All the while no process of that user that
// maps a Qt library holds a capability or a packet socket; the packet sockets are held by a
// process without Qt (the capture program), which the watch must have seen.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "NetnsHarness.h"
#include "PrinterSimProcess.h"
#include "UserInstall.h"

namespace {

// A process may end while it is read: what its /proc files gave until then, or nothing.
// (A stream would throw when a read of a vanished process fails with ESRCH.)
std::string FileText(const std::string& path)
{
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char chunk[4096];
    ssize_t n;
    while ((n = ::read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, size_t(n));
    ::close(fd);
    return text;
}

std::string StatusField(const std::string& status, const std::string& name)
{
    const size_t at = status.find("\n" + name + ":\t");
    if (at == std::string::npos) return "";
    const size_t start = at + name.size() + 3;
    return status.substr(start, status.find_first_of("\t\n", start) - start);
}

// The inodes of the packet sockets of the process's network namespace.
std::set<std::string> PacketSocketInodes(const std::string& proc)
{
    std::istringstream table(FileText(proc + "/net/packet"));
    std::set<std::string> inodes;
    std::string line;
    std::getline(table, line);  // header
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string field, last;
        while (fields >> field) last = field;
        if (!last.empty()) inodes.insert(last);
    }
    return inodes;
}

int PacketSocketsHeld(const std::string& proc)
{
    const std::set<std::string> packet = PacketSocketInodes(proc);
    int held = 0;
    DIR* fds = ::opendir((proc + "/fd").c_str());
    if (!fds) return 0;
    while (const dirent* e = ::readdir(fds)) {
        char target[64] = {};
        if (::readlink((proc + "/fd/" + e->d_name).c_str(), target, sizeof target - 1) <= 0) continue;
        const std::string link = target;
        if (link.rfind("socket:[", 0) == 0 && packet.count(link.substr(8, link.size() - 9))) ++held;
    }
    ::closedir(fds);
    return held;
}

// Looks at every process of one user, again and again while the search runs.
class ProcessWatch {
public:
    explicit ProcessWatch(uid_t uid) : uid_(std::to_string(uid)) {}

    void Look()
    {
        DIR* dir = ::opendir("/proc");
        while (const dirent* e = ::readdir(dir)) {
            if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
            const std::string proc = std::string("/proc/") + e->d_name;
            const std::string status = "\n" + FileText(proc + "/status");
            if (StatusField(status, "Uid") != uid_) continue;
            const std::string name = StatusField(status, "Name");
            const bool qt = FileText(proc + "/maps").find("/libQt6") != std::string::npos;
            const int packetSockets = PacketSocketsHeld(proc);
            if (!qt) {
                if (packetSockets > 0) packetHolders.insert(name);
                continue;
            }
            qtProcesses.insert(name);
            const std::string prm = StatusField(status, "CapPrm"), eff = StatusField(status, "CapEff");
            if (prm != "0000000000000000" || eff != "0000000000000000")
                faults.insert(name + " maps Qt and holds CapPrm " + prm + " CapEff " + eff);
            if (packetSockets > 0) faults.insert(name + " maps Qt and holds a packet socket");
        }
        ::closedir(dir);
    }

    std::set<std::string> qtProcesses, packetHolders, faults;

private:
    std::string uid_;
};

TEST(UserSearch, FindsThePrinterWhileNoQtProcessHoldsACapabilityOrAPacketSocket)
{
    std::string why;
    const auto install = UserInstall::Create({SEARCH_AS_USER}, why);
    if (!install) GTEST_SKIP() << why;
    const auto net = NetnsHarness::Create(1, why);
    if (!net) GTEST_SKIP() << "network namespaces cannot be made here: " << why;
    std::unique_ptr<PrinterSimProcess> sim;
    net->RunIn(net->PrinterNamespace(0), [&] {
        sim = std::make_unique<PrinterSimProcess>(std::vector<std::string>{
            "--mac", "001122334455", "--name", "POS-80", "--ip", net->PrinterAddress(0), "--mask", "255.255.255.0",
            "--gateway", "10.77.0.254", "--timeout", "90", "--id", "1"});
    });

    const pid_t search = net->Spawn(
        net->PcNamespace(),
        install->AsUser({"QT_QPA_PLATFORM=offscreen"}, {install->Bin("search-as-user"), net->PrinterAddress(0)}, 60));
    ProcessWatch watch(install->Uid());
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(70);
    pid_t ended = 0;
    while ((ended = ::waitpid(search, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
        watch.Look();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_EQ(ended, search) << "the search did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the search did not find the printer";

    EXPECT_EQ(watch.faults, std::set<std::string>{});
    EXPECT_EQ(watch.qtProcesses, std::set<std::string>{"search-as-user"});
    EXPECT_EQ(watch.packetHolders, std::set<std::string>{"tolvane-capture"});
    sim->Stop();
    EXPECT_EQ(sim->RecordLines(), std::vector<std::string>{"udp 425B5D47"});
}

}  // namespace
