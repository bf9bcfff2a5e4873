// The UDP client's limited broadcast in the PC shapes of the namespace harness: it leaves
// once on every link of the PC, wherever the default route points, and a datagram that
// leaves on no link is the socket's error. Nothing leaves the test's namespaces.
#include <arpa/inet.h>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <net/if.h>
#include <netinet/ip.h>
#include <netinet/udp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <thread>

#include "NetnsHarness.h"
#include "UdpClient.h"

namespace {

// Kept in host byte order; the address structures and the check of a captured header convert it
// with htons.
const uint16_t kPort = 3000;

// Counts the datagrams to kPort that leave the calling thread's namespace, per interface,
// with the source address of each.
class LeavingFrames {
public:
    // Takes (address, interface name) pairs and opens one packet socket per name. A socket belongs
    // to the namespace its creating thread is in, so construct this after EnterPc.
    explicit LeavingFrames(const std::vector<std::pair<std::string, std::string>>& links)
    {
        for (const auto& [address, name] : links) {
            // An interface with two addresses can be listed twice. A second socket would replace
            // the first in the map, and the first would never be closed.
            if (sockets_.count(name)) continue;
            // SOCK_DGRAM strips the link-level header, so a received packet starts at its IP
            // header. ETH_P_ALL is needed because Linux hands outgoing frames to no narrower
            // protocol binding. SOCK_NONBLOCK lets Take stop when the queue is empty.
            const int fd = ::socket(AF_PACKET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, htons(ETH_P_ALL));
            sockaddr_ll at{};
            at.sll_family = AF_PACKET;
            at.sll_protocol = htons(ETH_P_ALL);
            at.sll_ifindex = int(if_nametoindex(name.c_str()));
            EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at), 0) << name << ": " << strerror(errno);
            sockets_[name] = fd;
        }
    }
    ~LeavingFrames()
    {
        for (const auto& s : sockets_) ::close(s.second);
    }

    // "interface from-address to-address" of each datagram that left since the last call.
    std::vector<std::string> Take()
    {
        // Gives late frames time to show up, so that a missing or a surplus one is noticed. The
        // tests call this before PrinterInboxes::Take, which has no wait of its own and relies on
        // this one.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::vector<std::string> seen;
        // The map is sorted by name, so the result is grouped by interface in that order: veth0
        // before veth1 or wlan0, whichever was sent on first. The expected lists in the tests must
        // follow it.
        for (const auto& [name, fd] : sockets_) {
            unsigned char packet[2048];
            sockaddr_ll from{};
            socklen_t length = sizeof from;
            ssize_t n;
            while ((n = ::recvfrom(fd, packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&from), &length)) > 0) {
                const auto* ip = reinterpret_cast<const iphdr*>(packet);
                // The socket also sees incoming frames and other protocols such as ARP. The length
                // is tested before the IP header is read, so a short frame is skipped without
                // looking into it.
                if (from.sll_pkttype != PACKET_OUTGOING || from.sll_protocol != htons(ETH_P_IP) ||
                    size_t(n) < sizeof(iphdr) + sizeof(udphdr) || ip->protocol != IPPROTO_UDP)
                    continue;
                // The ihl field counts 32-bit words: the usual 5 puts the UDP header at byte 20.
                const auto* udp = reinterpret_cast<const udphdr*>(packet + ip->ihl * 4);
                if (udp->dest != htons(kPort)) continue;
                char source[INET_ADDRSTRLEN], target[INET_ADDRSTRLEN];
                inet_ntop(AF_INET, &ip->saddr, source, sizeof source);
                inet_ntop(AF_INET, &ip->daddr, target, sizeof target);
                seen.push_back(name + " " + source + " " + target);
            }
        }
        return seen;
    }

private:
    std::map<std::string, int> sockets_;
};

// The number of datagrams each printer took on kPort since the last call.
class PrinterInboxes {
public:
    // Opens one socket inside each printer's namespace. A socket stays in the namespace it was
    // created in, so Take can read them all later from the test's own thread.
    PrinterInboxes(NetnsHarness& net, int printers)
    {
        for (int i = 0; i < printers; ++i)
            net.RunIn(net.PrinterNamespace(i), [&] {
                const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
                sockaddr_in a{};
                a.sin_family = AF_INET;
                a.sin_port = htons(kPort);
                // The address is left zero, which is INADDR_ANY, so the socket takes both the
                // limited broadcast and a unicast to the printer.
                EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << strerror(errno);
                sockets_.push_back(fd);
            });
    }
    ~PrinterInboxes()
    {
        for (int fd : sockets_) ::close(fd);
    }
    // Empties the inboxes as it counts; the result is in the order of the printer indexes.
    std::vector<int> Take()
    {
        std::vector<int> counts;
        for (int fd : sockets_) {
            int n = 0;
            // A longer datagram is cut to 64 bytes but still counts once, and an empty one returns
            // 0 and counts too. The loop ends on the error of an empty queue.
            char buffer[64];
            while (::recv(fd, buffer, sizeof buffer, 0) >= 0) ++n;
            counts.push_back(n);
        }
        return counts;
    }

private:
    std::vector<int> sockets_;
};

// Runs nft inside the PC namespace.
void Nft(NetnsHarness& net, std::vector<std::string> command)
{
    std::vector<std::string> args{"netns", "exec", net.PcNamespace(), "nft"};
    args.insert(args.end(), command.begin(), command.end());
    std::string error;
    // A failed assertion here leaves just this function: the test is marked as failed, but its
    // caller goes on.
    ASSERT_TRUE(NetnsHarness::Ip(args, &error)) << error;
}

// The client's message for a socket error, as the default handler shows it.
std::string SocketError(int code) { return "Socket Error # " + std::to_string(code) + "\r\n" + strerror(code); }

// Builds a fresh PC for each shape, sends one broadcast and then one unicast, and compares the
// frames leaving the PC with the table. The printers' inboxes confirm that the broadcast also
// arrived.
TEST(UdpBroadcast, LeavesOnceOnEveryLinkFromItsFirstAddressWhereverTheDefaultRouteIs)
{
    const struct {
        const char* name;
        PcShape shape;
        int printers;
        std::vector<std::string> frames;
    } cases[] = {
        {"one link", PcShape::OneLink, 2, {"veth0 10.77.0.1 255.255.255.255"}},
        {"no default route", PcShape::NoDefaultRoute, 2, {"veth0 10.77.0.1 255.255.255.255"}},
        {"default route elsewhere", PcShape::DefaultRouteElsewhere, 2,
         {"veth0 10.77.0.1 255.255.255.255", "wlan0 10.78.0.1 255.255.255.255"}},
        {"two segments", PcShape::TwoSegments, 4,
         {"veth0 10.77.0.1 255.255.255.255", "veth1 10.77.1.1 255.255.255.255"}},
        {"two addresses", PcShape::TwoAddresses, 2, {"veth0 10.77.0.1 255.255.255.255"}},
    };
    for (const auto& c : cases) {
        std::string why;
        auto net = NetnsHarness::Create(c.printers, why, c.shape);
        if (!net) GTEST_SKIP() << "network namespaces unavailable: " << why;
        PrinterInboxes printers(*net, c.printers);
        // Must come before the capture sockets and the client are made, since both have to live in
        // the PC's namespace.
        net->EnterPc();
        LeavingFrames frames(net->PcAddresses());

        TIdUDPClient client(nullptr);
        client.SetBroadcastEnabled(true);
        EXPECT_NO_THROW(client.SendTo("255.255.255.255", kPort, "B[]G")) << c.name;
        EXPECT_EQ(frames.Take(), c.frames) << c.name;
        // Each printer must have exactly one copy: with two segments and 4 printers the expected
        // counts are {1, 1, 1, 1}. A doubled broadcast would show as a 2.
        EXPECT_EQ(printers.Take(), std::vector<int>(size_t(c.printers), 1)) << c.name;

        // A unicast takes the route to its address alone, as before.
        client.SendTo(net->PrinterAddress(c.printers - 1), kPort, "unicast");
        // The last printer is the target, index 3 of 4 with two segments. The expected link and
        // source address are looked up from its segment, and a frame on a further link would make
        // the list too long.
        const std::string link = net->PcInterface(net->PrinterSegment(c.printers - 1));
        EXPECT_EQ(frames.Take(), std::vector<std::string>{link + " " + net->PcAddress(net->PrinterSegment(c.printers - 1)) +
                                                          " " + net->PrinterAddress(c.printers - 1)})
            << c.name;
    }
}

// A link that refuses the datagram (a firewall rule, a link going away) leaves it sent on
// the others; only a datagram that left on none raises, with that link's error.
TEST(UdpBroadcast, IsSentWhenOneLinkTookItAndRaisesWhenNoneDid)
{
    const struct {
        const char* name;
        std::vector<std::string> refusing;  // links whose output drops it
        bool broadcastEnabled;
        std::vector<std::string> linksDown;
        std::vector<std::string> frames;
        // Empty when SendTo must return without raising.
        std::string error;
    } cases[] = {
        {"the other link refuses", {"wlan0"}, true, {}, {"veth0 10.77.0.1 255.255.255.255"}, ""},
        {"the printers' link refuses", {"veth0"}, true, {}, {"wlan0 10.78.0.1 255.255.255.255"}, ""},
        {"every link refuses", {"veth0", "wlan0"}, true, {}, {}, SocketError(EPERM)},
        {"broadcast not enabled", {}, false, {}, {}, SocketError(EACCES)},
        {"no link up: the system's own error", {}, true, {"veth0", "wlan0"}, {}, SocketError(ENETUNREACH)},
    };
    for (const auto& c : cases) {
        std::string why;
        auto net = NetnsHarness::Create(1, why, PcShape::DefaultRouteElsewhere);
        if (!net) GTEST_SKIP() << "network namespaces unavailable: " << why;
        PrinterInboxes printers(*net, 1);
        // The rules go in before the client exists. A drop in the output hook makes the send
        // itself fail with EPERM, which is the error expected when both links refuse.
        if (!c.refusing.empty()) {
            Nft(*net, {"add", "table", "ip", "refuse"});
            Nft(*net, {"add", "chain", "ip", "refuse", "out", "{ type filter hook output priority 0 ; }"});
            for (const auto& link : c.refusing) Nft(*net, {"add", "rule", "ip", "refuse", "out", "oifname", link, "drop"});
        }
        for (const auto& link : c.linksDown) {
            ASSERT_TRUE(NetnsHarness::Ip({"-n", net->PcNamespace(), "link", "set", link, "down"}, &why)) << why;
        }
        net->EnterPc();
        LeavingFrames frames(net->PcAddresses());

        TIdUDPClient client(nullptr);
        client.SetBroadcastEnabled(c.broadcastEnabled);
        // Stays empty if nothing is raised, so one comparison covers both outcomes. Another
        // exception type is not caught here and fails the test.
        std::string error;
        try {
            client.SendTo("255.255.255.255", kPort, "B[]G");
        } catch (const EIdSocketError& e) {
            error = e.Message();
        }
        EXPECT_EQ(error, c.error) << c.name;
        // Frames are captured at the interface, behind the output hook, so a datagram dropped by a
        // rule does not appear here.
        EXPECT_EQ(frames.Take(), c.frames) << c.name;
        // The one printer is on the veth0 link, so it has a datagram exactly when the veth0 frame
        // is expected: 1 if just wlan0 refuses, 0 if veth0 does.
        const bool reached = std::find(c.frames.begin(), c.frames.end(), "veth0 10.77.0.1 255.255.255.255") != c.frames.end();
        EXPECT_EQ(printers.Take(), std::vector<int>{reached ? 1 : 0}) << c.name;
    }
}

}  // namespace
