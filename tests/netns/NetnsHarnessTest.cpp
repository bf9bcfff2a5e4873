/*
 * Sends real UDP datagrams through the harness's namespaces and checks who receives them, from
 * which address, and what is left after destruction. Receivers are opened inside the printer
 * namespaces but read from the test's main thread, which works because a socket stays in the
 * namespace where it was created. Receivers have to be bound before anything is sent, since a
 * datagram that finds no socket is lost. Each test skips itself when the harness cannot make
 * namespaces.
 */
#include "NetnsHarness.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// One number serves every receiver, since each network namespace has its own port space and the
// binds do not collide.
const uint16_t kPort = 39123;

// The caller owns the descriptor and closes it. Binding to INADDR_ANY lets the socket take
// datagrams sent to the limited broadcast as well as those sent to the printer's own address.
int BoundUdpSocket() {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket");
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(kPort);
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) throw std::runtime_error("bind");
    return fd;
}

// Waits up to 3 s for one datagram; returns its text and sender, or "" on timeout.
std::string ReceiveOne(int fd, std::string& from) {
    pollfd p{fd, POLLIN, 0};
    // Timeout (0) and error (-1) both end here, with from left as it was.
    if (poll(&p, 1, 3000) != 1) return "";
    char buf[256];
    sockaddr_in src{};
    socklen_t len = sizeof src;
    ssize_t n = recvfrom(fd, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&src), &len);
    if (n < 0) return "";
    char text[INET_ADDRSTRLEN];
    from = inet_ntop(AF_INET, &src.sin_addr, text, sizeof text);
    return std::string(buf, size_t(n));
}

// Two paths that lead to the same namespace give the same inode number, so comparing the numbers
// tells whether the thread has moved.
ino_t NamespaceInode(const char* path) {
    struct stat st {};
    stat(path, &st);
    return st.st_ino;
}

// What a plain sendto of the limited broadcast does from the calling thread: 0 or its errno.
int PlainBroadcast(const std::string& payload) {
    try {
        NetnsHarness::SendUdp("255.255.255.255", kPort, payload);
        return 0;
    } catch (const std::runtime_error&) {
        return errno;
    }
}

// The calling thread's IPv4 addresses other than loopback, as the system lists them.
std::vector<std::pair<std::string, std::string>> OwnAddresses() {
    std::vector<std::pair<std::string, std::string>> result;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return result;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // getifaddrs gives one entry per address, so an interface with two IPv4 addresses appears
        // twice, which the two-address shape relies on. An entry may have no address at all, hence
        // the null check before the family is read.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || (a->ifa_flags & IFF_LOOPBACK)) continue;
        char text[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
        result.push_back({text, a->ifa_name});
    }
    freeifaddrs(list);
    return result;
}

// The ip command keeps a file under this directory for each named namespace, so the file's
// presence stands for the name's.
bool NamespaceExists(const std::string& ns) { return access(("/run/netns/" + ns).c_str(), F_OK) == 0; }

}  // namespace

TEST(NetnsHarness, BroadcastFromThePcReachesEveryPrinter) {
    std::string why;
    auto net = NetnsHarness::Create(2, why);
    if (!net) GTEST_SKIP() << "network namespaces unavailable: " << why;

    int receivers[2];
    // RunIn joins its thread before it returns, so capturing i by reference is sound and both
    // sockets are bound before the send below.
    for (int i = 0; i < 2; ++i) net->RunIn(net->PrinterNamespace(i), [&] { receivers[i] = BoundUdpSocket(); });

    net->RunIn(net->PcNamespace(), [] { NetnsHarness::SendUdp("255.255.255.255", kPort, "hello"); });

    // Datagrams wait in each socket's own queue, so reading the printers one after the other loses
    // nothing.
    for (int i = 0; i < 2; ++i) {
        std::string from;
        EXPECT_EQ(ReceiveOne(receivers[i], from), "hello") << "printer " << i;
        EXPECT_EQ(from, net->PcAddress());
        close(receivers[i]);
    }
}

TEST(NetnsHarness, UnicastReachesOnlyItsPrinter) {
    std::string why;
    auto net = NetnsHarness::Create(2, why);
    if (!net) GTEST_SKIP() << "network namespaces unavailable: " << why;

    int receivers[2];
    for (int i = 0; i < 2; ++i) net->RunIn(net->PrinterNamespace(i), [&] { receivers[i] = BoundUdpSocket(); });
    net->EnterPc();  // the main thread's own sockets now live in the PC namespace
    NetnsHarness::SendUdp(net->PrinterAddress(1), kPort, "one");

    std::string from;
    EXPECT_EQ(ReceiveOne(receivers[1], from), "one");
    // Printer 1 has its datagram by now, so a stray copy for printer 0 would be here or about to
    // arrive; a short wait is enough, and poll returns 0 when nothing comes.
    pollfd p{receivers[0], POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 200), 0) << "printer 0 got a datagram meant for printer 1";
    for (int r : receivers) close(r);
}

TEST(NetnsHarness, DestructionRemovesEverythingAndReturnsTheThread) {
    std::string why;
    // Namespaces belong to threads, so the path names the calling thread. The value is taken
    // before Create so that it is the true starting point.
    ino_t home = NamespaceInode("/proc/thread-self/ns/net");
    auto net = NetnsHarness::Create(1, why);
    if (!net) GTEST_SKIP() << "network namespaces unavailable: " << why;

    // Copies, because the names are still needed after the harness is gone.
    std::vector<std::string> names{net->PcNamespace(), net->PrinterNamespace(0), net->SwitchNamespace()};
    pid_t child = net->Spawn(net->PrinterNamespace(0), {"sleep", "60"});
    net->EnterPc();
    // Without this check the comparison after reset would also pass if EnterPc had done nothing.
    EXPECT_NE(NamespaceInode("/proc/thread-self/ns/net"), home);
    net.reset();

    EXPECT_EQ(NamespaceInode("/proc/thread-self/ns/net"), home);
    // Signal 0 delivers nothing and only asks whether the process exists. A killed child that
    // nobody has waited for still exists as a zombie, so this proves reaping as well as killing.
    EXPECT_NE(kill(child, 0), 0) << "spawned program still there";
    for (const auto& ns : names) EXPECT_FALSE(NamespaceExists(ns)) << ns;
}

TEST(NetnsHarness, RemovesLeftoversOfDeadProcessesOnly)
{
    std::string why;
    // A probe: the harness made here is destroyed at once, and only its success matters.
    if (!NetnsHarness::Create(0, why)) GTEST_SKIP() << "network namespaces unavailable: " << why;
    // A child that exits immediately and is waited for yields a PID that no longer belongs to a
    // running process.
    pid_t dead = fork();
    if (dead == 0) _exit(0);
    waitpid(dead, nullptr, 0);
    const std::string ofDead = "tvnet" + std::to_string(dead) + "-0-pc";
    // The parent process is alive and is not this one, so its PID stands for another running test
    // program.
    const std::string ofLiving = "tvnet" + std::to_string(getppid()) + "-0-pc";
    for (const auto& ns : {ofDead, ofLiving}) ASSERT_TRUE(NetnsHarness::Ip({"netns", "add", ns}, &why)) << why;

    // Creating a harness is what triggers the cleanup, so both names have to exist before this
    // call.
    auto net = NetnsHarness::Create(0, why);
    EXPECT_FALSE(NamespaceExists(ofDead));
    EXPECT_TRUE(NamespaceExists(ofLiving));
    // This name was added by hand and no harness owns it, so the test deletes it itself.
    NetnsHarness::Ip({"netns", "del", ofLiving});
}

// Each shape is what it claims: its addresses, and where a plain broadcast of the PC goes
// (the system sends it by the default route alone), while every printer stays reachable
// by its address.
TEST(NetnsHarness, EachShapeWiresThePcAsNamed) {
    using Addresses = std::vector<std::pair<std::string, std::string>>;
    // The length of broadcastReaches also sets how many printers are made. Two segments use four:
    // printers 0 and 2 sit on segment 0, 1 and 3 on segment 1, and a broadcast that leaves by
    // veth0 gives true, false, true, false.
    const struct {
        const char* name;
        PcShape shape;
        Addresses addresses;
        int broadcastError;
        std::vector<bool> broadcastReaches;  // per printer
    } cases[] = {
        {"one link", PcShape::OneLink, {{"10.77.0.1", "veth0"}}, 0, {true, true}},
        {"no default route", PcShape::NoDefaultRoute, {{"10.77.0.1", "veth0"}}, ENETUNREACH, {false, false}},
        {"default route elsewhere", PcShape::DefaultRouteElsewhere,
         {{"10.77.0.1", "veth0"}, {"10.78.0.1", "wlan0"}}, 0, {false, false}},
        {"two segments", PcShape::TwoSegments, {{"10.77.0.1", "veth0"}, {"10.77.1.1", "veth1"}}, 0,
         {true, false, true, false}},
        {"two addresses", PcShape::TwoAddresses, {{"10.77.0.1", "veth0"}, {"10.77.9.1", "veth0"}}, 0, {true, true}},
    };
    for (const auto& c : cases) {
        std::string why;
        const int printers = int(c.broadcastReaches.size());
        auto net = NetnsHarness::Create(printers, why, c.shape);
        if (!net) GTEST_SKIP() << "network namespaces unavailable: " << why;
        EXPECT_EQ(net->PcAddresses(), c.addresses) << c.name;

        std::vector<int> receivers(size_t(printers), -1);
        for (int i = 0; i < printers; ++i)
            net->RunIn(net->PrinterNamespace(i), [&] { receivers[size_t(i)] = BoundUdpSocket(); });
        Addresses seen;
        int error = -1;
        // The order of the sends matters: the broadcast goes first and the addressed datagram
        // second, so the first text a printer reads tells whether the broadcast reached it. An
        // unreached printer still gets "you", so no case has to sit through a receive timeout.
        net->RunIn(net->PcNamespace(), [&] {
            seen = OwnAddresses();
            error = PlainBroadcast("everyone");
            for (int i = 0; i < printers; ++i) NetnsHarness::SendUdp(net->PrinterAddress(i), kPort, "you");
        });
        EXPECT_EQ(seen, c.addresses) << c.name;
        EXPECT_EQ(error, c.broadcastError) << c.name << ": " << strerror(error);
        for (int i = 0; i < printers; ++i) {
            std::string from, first = ReceiveOne(receivers[size_t(i)], from);
            EXPECT_EQ(first, c.broadcastReaches[size_t(i)] ? "everyone" : "you") << c.name << ", printer " << i;
            if (c.broadcastReaches[size_t(i)]) {
                EXPECT_EQ(ReceiveOne(receivers[size_t(i)], from), "you") << c.name;
            }
            EXPECT_EQ(from, net->PcAddress(net->PrinterSegment(i))) << c.name << ", printer " << i;
            close(receivers[size_t(i)]);
        }

        // Bridged frames keep their padding: the bridge hands them to no IP layer.
        net->RunIn(net->SwitchNamespace(), [&] {
            std::ifstream setting("/proc/sys/net/bridge/bridge-nf-call-iptables");
            std::string value;
            // The setting is present only when the kernel's bridge filtering is loaded; if it
            // cannot be read there is nothing to check.
            if (setting >> value) {
                EXPECT_EQ(value, "0") << c.name;
            }
        });
    }
}
