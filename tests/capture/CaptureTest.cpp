/*
 * Runs the capture component against real traffic in network namespaces made for the test, with
 * the PC on one side and up to one printer on the other. Packets sent there pass through the
 * capture program and reach OnCap while WaitUntil lets events run; a plain sleep handles none,
 * which several tests use to let packets pile up. The tests cover decoding, the choice of
 * interfaces, stopping and restarting, and failures. Two further tests need no traffic: one parses
 * a fixed buffer and one starts without the capability.
 */
#include "cap_ip.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/if_ether.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "ExecGainsNoCapability.h"
#include "HexBytes.h"
#include "LocalAddresses.h"
#include "ModalBox.h"
#include "NetnsHarness.h"

namespace {

// A copy of what one OnCap call delivered. The header and data pointers lead into the component's
// buffer, so the bytes are copied and the two flags worked out while the call lasts.
struct Captured {
    String ip, proto, sourceIP, destIP, SourcePort, DestPort;
    std::string header, data;
    int header_size = 0, data_size = 0;
    bool dataFollowsHeader = false;
    bool zeroAfterData = false;
};

// Records every OnCap and OnError call of a component.
struct Recorder {
    std::vector<Captured> packets;
    std::vector<String> errors;

    void Attach(Tcap_ip& cap)
    {
        // Both handlers keep a pointer to this recorder, so it must not be moved or copied
        // elsewhere while the component can still call them.
        cap.OnCap = [this](const String& ip, const String& proto, const String& sourceIP, const String& destIP,
                           const String& SourcePort, const String& DestPort, const Byte* header, int header_size,
                           const Byte* data, int data_size) {
            ASSERT_GE(data_size, 0);
            // The last flag reads data[data_size], one byte behind the payload. The component has
            // to keep a readable zero there.
            Captured c{ip, proto, sourceIP, destIP, SourcePort, DestPort,
                       std::string(reinterpret_cast<const char*>(header), size_t(header_size)),
                       std::string(reinterpret_cast<const char*>(data), size_t(data_size)), header_size, data_size,
                       data == header + header_size, data[data_size] == 0};
            packets.push_back(c);
        };
        cap.OnError = [this](const String& e) { errors.push_back(e); };
    }
    // The result points into the vector and becomes invalid when another packet is recorded.
    // Callers use it without letting events run in between.
    const Captured* Find(const String& proto, const String& sourceIP, const String& destIP) const
    {
        for (const auto& p : packets)
            if (p.proto == proto && p.sourceIP == sourceIP && p.destIP == destIP) return &p;
        return nullptr;
    }
};

// F_GETFD changes nothing and fails just when the number is not an open descriptor. It cannot tell
// whether the number has been given to something else since.
bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

// Children of this process that run the capture program, zombies included.
int CaptureChildren()
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // Entries of /proc that are no process have no such line, and a process may end between
        // the listing and the read. Both are passed over.
        if (!std::getline(stat, line)) continue;
        // The name stands in parentheses and may contain spaces or parentheses itself, so the last
        // ")" is taken as its end. The kernel keeps 15 characters of a name, exactly the length of
        // the one compared here.
        const size_t close = line.rfind(')');
        if (close == std::string::npos || line.substr(line.find('(') + 1, close - line.find('(') - 1) != "tolvane-capture")
            continue;
        // Behind the name come the state and the parent's pid: "412 (tolvane-capture) S 398"
        // yields S and 398.
        std::istringstream rest(line.substr(close + 2));
        std::string state;
        pid_t parent = 0;
        rest >> state >> parent;
        count += parent == getpid();
    }
    return count;
}

// The hardware address of an interface of the calling thread's namespace.
std::array<Byte, 6> HardwareAddress(const std::string& interface)
{
    std::array<Byte, 6> mac{};
    ifreq request{};
    std::snprintf(request.ifr_name, sizeof request.ifr_name, "%s", interface.c_str());
    // The socket carries no traffic. It is only a handle for the ioctl and ties the question to
    // the calling thread's namespace. On failure the address stays all zeros.
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && ioctl(fd, SIOCGIFHWADDR, &request) == 0) std::memcpy(mac.data(), request.ifr_hwaddr.sa_data, 6);
    if (fd >= 0) close(fd);
    return mac;
}

// A component and its recorder, with this thread in the PC namespace of a harness.
class LiveCapture : public ::testing::Test {
protected:
    // Skips the test where namespaces cannot be made.
    void Enter(int printers)
    {
        std::string why;
        net = NetnsHarness::Create(printers, why);
        if (!net) GTEST_SKIP() << "network namespaces unavailable: " << why;
        net->EnterPc();
        // Attached before a test starts the capture, so errors raised by the start itself are
        // recorded.
        rec.Attach(cap);
    }

    // Declared first and so destroyed last: the component goes away before the namespaces it
    // captures in.
    std::unique_ptr<NetnsHarness> net;
    Tcap_ip cap{nullptr};
    Recorder rec;
};

// GTEST_SKIP inside Enter leaves only Enter, so the test body has to check and return by itself.
// The macro expands to several statements and must not be the body of an if without braces.
#define ENTER_OR_SKIP(printers) \
    Enter(printers);            \
    if (IsSkipped()) return

}  // namespace

TEST_F(LiveCapture, DatagramFromAnotherHostArrivesDecoded)
{
    ENTER_OR_SKIP(1);
    cap.StartCapture();
    ASSERT_EQ(cap.LocalIPs, std::vector<String>{net->PcAddress()});

    const std::string answer = "ID:1\r\nDEVICENAME:QM-01\r\nIP:x\r\n";  // 30 bytes
    net->RunIn(net->PrinterNamespace(0), [&] { NetnsHarness::SendUdp(net->PcAddress(), 50000, answer, 3000); });

    ASSERT_TRUE(WaitUntil([&] { return rec.Find("UDP", net->PrinterAddress(0), net->PcAddress()); }, 3000));
    const Captured& p = *rec.Find("UDP", net->PrinterAddress(0), net->PcAddress());
    EXPECT_EQ(p.ip, net->PcAddress());
    EXPECT_EQ(p.SourcePort, "3000");
    EXPECT_EQ(p.DestPort, "50000");
    // 28 bytes are 20 of IP header and 8 of UDP header. The first byte 45 says the same: version 4
    // and a header of five 4-byte words.
    EXPECT_EQ(p.header_size, 28);
    EXPECT_EQ(p.data_size, 30);
    EXPECT_EQ(p.data, answer);
    EXPECT_EQ(Byte(p.header[0]), 0x45);
    EXPECT_TRUE(p.dataFollowsHeader);
    EXPECT_TRUE(p.zeroAfterData);
    EXPECT_TRUE(rec.errors.empty()) << rec.errors.front();
    // The printer had to ask for the PC's hardware address first: ARP is read and dropped.
    for (const Captured& c : rec.packets) EXPECT_EQ(Byte(c.header[0]) >> 4, 4) << c.proto << " " << c.sourceIP;
}

TEST_F(LiveCapture, OwnOutgoingBroadcastIsSeen)
{
    ENTER_OR_SKIP(1);
    cap.StartCapture();

    NetnsHarness::SendUdp("255.255.255.255", 3000, "B[]G");

    // No source port was given to SendUdp, so the packet is looked up by its addresses, and only
    // the destination port is checked.
    ASSERT_TRUE(WaitUntil([&] { return rec.Find("UDP", net->PcAddress(), "255.255.255.255"); }, 3000));
    const Captured& p = *rec.Find("UDP", net->PcAddress(), "255.255.255.255");
    EXPECT_EQ(p.DestPort, "3000");
    EXPECT_EQ(p.data, "B[]G");
}

TEST_F(LiveCapture, EachStartCapturesOnEachInterfaceFoundThenThroughOneProgram)
{
    ENTER_OR_SKIP(1);
    cap.StartCapture();
    ASSERT_EQ(cap.Sockets.size(), 1u);
    EXPECT_EQ(CaptureChildren(), 1);
    // Copied so that the closed descriptor can still be named after the stop, whatever the stop
    // does to the list.
    std::vector<int> first = cap.Sockets;
    cap.StopCapture();
    EXPECT_FALSE(IsOpen(first[0]));
    EXPECT_EQ(CaptureChildren(), 0) << "the capture program was not reaped";
    // A second stop in a row has to pass without effect.
    cap.StopCapture();

    // More than 20 interfaces (bridges without ports, the kernel here may lack dummy ones):
    // the first 20, in interface order.
    std::vector<std::pair<unsigned, String>> interfaces{{if_nametoindex(net->PcInterface().c_str()), net->PcAddress()}};
    for (int n = 1; n <= 24; ++n) {
        const std::string name = "b" + std::to_string(n), address = "10.78." + std::to_string(n) + ".1";
        std::string error;
        ASSERT_TRUE(NetnsHarness::Ip({"-n", net->PcNamespace(), "link", "add", name, "type", "bridge"}, &error) &&
                    NetnsHarness::Ip({"-n", net->PcNamespace(), "addr", "add", address + "/24", "dev", name}, &error) &&
                    NetnsHarness::Ip({"-n", net->PcNamespace(), "link", "set", name, "up"}, &error))
            << error;
        interfaces.push_back({if_nametoindex(name.c_str()), address});
    }
    // Pairs compare by their first member, so this sorts by interface index. With the PC's own
    // interface and 24 bridges there are 25, of which the last five must be left out.
    std::sort(interfaces.begin(), interfaces.end());
    std::vector<String> expected;
    for (size_t i = 0; i < 20; ++i) expected.push_back(interfaces[i].second);
    cap.StartCapture();
    EXPECT_EQ(cap.LocalIPs, expected);
    EXPECT_EQ(cap.Sockets.size(), 20u);
    for (int fd : cap.Sockets) EXPECT_TRUE(IsOpen(fd));
    EXPECT_EQ(CaptureChildren(), 1);
    cap.StopCapture();
    for (int fd : cap.Sockets) EXPECT_FALSE(IsOpen(fd));
    EXPECT_EQ(CaptureChildren(), 0);
    EXPECT_TRUE(rec.errors.empty()) << rec.errors.front();
}

TEST_F(LiveCapture, InterfaceWithTwoAddressesHandsOnEachPacketOnce)
{
    ENTER_OR_SKIP(1);
    std::string error;
    ASSERT_TRUE(NetnsHarness::Ip({"-n", net->PcNamespace(), "addr", "add", "10.77.0.2/24", "dev", net->PcInterface()},
                                 &error)) << error;
    cap.StartCapture();
    // One socket sees everything that passes an interface, whichever of its addresses is meant. A
    // second socket for the second address would deliver each packet twice.
    EXPECT_EQ(cap.LocalIPs, std::vector<String>{net->PcAddress()});
    EXPECT_EQ(cap.Sockets.size(), 1u);

    net->RunIn(net->PrinterNamespace(0), [&] {
        NetnsHarness::SendUdp("10.77.0.2", 50000, "to the second", 3000);
        NetnsHarness::SendUdp("255.255.255.255", 50000, "to all", 3000);
    });
    auto copies = [&](const std::string& data) {
        return std::count_if(rec.packets.begin(), rec.packets.end(), [&](const Captured& p) { return p.data == data; });
    };
    ASSERT_TRUE(WaitUntil([&] { return copies("to the second") > 0 && copies("to all") > 0; }, 3000));
    // The condition never comes true, so this simply lets events run for 300 ms. A sleep would not
    // do, because a second copy would then stay unread.
    WaitUntil([] { return false; }, 300);  // a second copy would be here by now
    EXPECT_EQ(copies("to the second"), 1);
    EXPECT_EQ(copies("to all"), 1);
}

TEST_F(LiveCapture, PaddedShortFrameHandsOnTheDatagramOnly)
{
    ENTER_OR_SKIP(1);
    cap.StartCapture();
    // What reaches the PC, seen by a packet socket of the test's own.
    int own = socket(AF_PACKET, SOCK_DGRAM | SOCK_CLOEXEC, htons(ETH_P_IP));
    ASSERT_GE(own, 0) << strerror(errno);
    sockaddr_ll at{};
    at.sll_family = AF_PACKET;
    at.sll_protocol = htons(ETH_P_IP);
    // Bound to the one interface, so the poll below cannot be satisfied by traffic on another,
    // such as loopback.
    at.sll_ifindex = int(if_nametoindex(net->PcInterface().c_str()));
    ASSERT_EQ(bind(own, reinterpret_cast<sockaddr*>(&at), sizeof at), 0) << strerror(errno);

    // 14 bytes Ethernet, a 32-byte IP datagram (UDP 3000 to 50000, "B[]G"), 14 bytes of filler.
    const std::array<Byte, 6> pcMac = HardwareAddress(net->PcInterface());
    // The frame is put together by hand, Ethernet header included, because an ordinary UDP send
    // leaves no control over the filler. 14 + 32 + 14 bytes make the 60 that a short Ethernet
    // frame is padded to.
    net->RunIn(net->PrinterNamespace(0), [&] {
        // The name is the same at both ends of the link. Looked up in the printer's namespace, it
        // gives the printer's hardware address.
        const std::array<Byte, 6> printerMac = HardwareAddress(net->PcInterface());
        std::vector<Byte> frame(pcMac.begin(), pcMac.end());
        frame.insert(frame.end(), printerMac.begin(), printerMac.end());
        const std::vector<Byte> rest = FromHex(
            "0800  45000020 00010000 40116628 0A4D000A 0A4D0001  0BB8C350 000C0000 425B5D47  EEEEEEEEEEEEEEEEEEEEEEEEEEEE");
        frame.insert(frame.end(), rest.begin(), rest.end());
        ASSERT_EQ(frame.size(), 60u);
        // Protocol 0 makes this a socket for sending only; it receives no packets.
        int s = socket(AF_PACKET, SOCK_RAW | SOCK_CLOEXEC, 0);
        ASSERT_GE(s, 0) << strerror(errno);
        sockaddr_ll to{};
        to.sll_family = AF_PACKET;
        to.sll_ifindex = int(if_nametoindex(net->PcInterface().c_str()));
        to.sll_halen = 6;
        std::copy(pcMac.begin(), pcMac.end(), to.sll_addr);
        EXPECT_EQ(sendto(s, frame.data(), frame.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 60)
            << strerror(errno);
        close(s);
    });

    Byte seen[128];
    pollfd p{own, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 3000), 1) << "the frame did not reach the PC";
    // A SOCK_DGRAM packet socket drops the 14 bytes of the Ethernet header, so 46 of the 60
    // remain. This proves that the filler arrived and that the component had something to cut off.
    EXPECT_EQ(recv(own, seen, sizeof seen, 0), 46) << "the filler did not reach the PC";
    close(own);

    ASSERT_TRUE(WaitUntil([&] { return rec.Find("UDP", net->PrinterAddress(0), net->PcAddress()); }, 3000));
    const Captured& c = *rec.Find("UDP", net->PrinterAddress(0), net->PcAddress());
    EXPECT_EQ(c.SourcePort, "3000");
    EXPECT_EQ(c.DestPort, "50000");
    EXPECT_EQ(c.header_size, 28);
    // The total length 0020 is 32, and 32 - 28 leaves the 4 bytes of "B[]G". With the filler it
    // would be 18.
    EXPECT_EQ(c.data_size, 4);
    EXPECT_EQ(c.data, "B[]G");
    EXPECT_TRUE(c.zeroAfterData);
}

TEST_F(LiveCapture, FailedReadOfTheProgramReachesOnError)
{
    ENTER_OR_SKIP(0);
    cap.StartCapture();
    std::string error;
    ASSERT_TRUE(NetnsHarness::Ip({"-n", net->PcNamespace(), "link", "set", net->PcInterface(), "down"}, &error))
        << error;
    EXPECT_TRUE(WaitUntil([&] { return !rec.errors.empty(); }, 3000));
    // The error number and its text are joined without a separator: 100 is ENETDOWN. The
    // comparison with the whole list also demands that the failure is reported just once.
    EXPECT_EQ(rec.errors, std::vector<String>{"100Network is down"});
}

TEST_F(LiveCapture, OneNotificationReadsThePacketsWaitingInOrderAndOnlyItsOwnNumber)
{
    ENTER_OR_SKIP(0);
    cap.StartCapture();
    ASSERT_EQ(cap.LocalIPs.size(), 1u);

    // No events are handled here, so only the direct calls below read.
    for (const char* text : {"first", "second", "third"}) NetnsHarness::SendUdp("255.255.255.255", 3000, text);
    // Gives the packets time to get from the capture program to the component's socket, where they
    // wait unread.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    // With one interface only the base number itself belongs to a socket. The numbers just below
    // and above it, and the one 20 higher, must be ignored.
    for (int outside : {CapSocketMessageBase - 1, CapSocketMessageBase + 1, CapSocketMessageBase + 20}) {
        cap.WndMethod(outside);
        EXPECT_TRUE(rec.packets.empty()) << "message " << outside << " read a packet";
    }
    // The namespace's own chatter (a multicast report, say) may come along; ours count.
    auto ours = [&] {
        std::vector<std::string> data;
        for (const Captured& p : rec.packets)
            if (p.DestPort == "3000") data.push_back(p.data);
        return data;
    };
    // A single notification has to empty the socket: all three packets are read by this one call,
    // in the order they were sent.
    cap.WndMethod(CapSocketMessageBase);
    EXPECT_EQ(ours(), (std::vector<std::string>{"first", "second", "third"}));
    cap.WndMethod(CapSocketMessageBase);  // nothing of ours waits: nothing is read twice
    EXPECT_EQ(ours(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_TRUE(rec.errors.empty()) << rec.errors.front();
}

TEST_F(LiveCapture, StopInsideThePacketHandlerReadsNothingMore)
{
    ENTER_OR_SKIP(0);
    cap.StartCapture();
    int calls = 0;
    // Replaces the recorder's handler, so packets are only counted in this test. The stop comes
    // from within the component's own reading loop.
    cap.OnCap = [&](const String&, const String&, const String&, const String&, const String&, const String&,
                    const Byte*, int, const Byte*, int) {
        ++calls;
        cap.StopCapture();
    };
    for (const char* text : {"first", "second", "third"}) NetnsHarness::SendUdp("255.255.255.255", 3000, text);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    // Three packets are waiting, but after the first one the loop must notice that its socket has
    // been closed under it.
    cap.WndMethod(CapSocketMessageBase);
    EXPECT_EQ(calls, 1) << "read on after the stop";
    cap.WndMethod(CapSocketMessageBase);  // a notification still queued from before the stop
    EXPECT_EQ(calls, 1);
}

TEST_F(LiveCapture, ClosedHandlesAreNeverReadOrClosedAgain)
{
    ENTER_OR_SKIP(0);
    Recorder own;
    int reused = -1;
    {
        Tcap_ip component(nullptr);  // its destructor is part of the test
        own.Attach(component);
        component.StopCapture();  // before the first start: nothing to do
        component.StartCapture();
        const int old = component.Sockets.at(0);
        component.StopCapture();

        // The system hands the closed number to another socket, which has a datagram waiting.
        int other = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(other, 0);
        if (other != old) {
            // If the system picked another number, the socket is put on the old one by force, so
            // the test does not depend on chance.
            ASSERT_EQ(dup2(other, old), old);
            close(other);
        }
        reused = old;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port. getsockname then tells which one, and the
        // socket sends the datagram to itself.
        ASSERT_EQ(bind(reused, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << strerror(errno);
        socklen_t len = sizeof a;
        getsockname(reused, reinterpret_cast<sockaddr*>(&a), &len);
        ASSERT_EQ(sendto(reused, "mine", 4, 0, reinterpret_cast<sockaddr*>(&a), sizeof a), 4);

        component.WndMethod(CapSocketMessageBase);  // a notification still queued for the closed socket
        component.StopCapture();
        component.StopCapture();
    }  // and the destructor
    // The component still had the old number to go by. Had one of the late calls or the destructor
    // closed it, this check would fail; had one of them read from it, the datagram would be
    // missing below.
    ASSERT_TRUE(IsOpen(reused));
    char buf[8];
    EXPECT_EQ(recv(reused, buf, sizeof buf, MSG_DONTWAIT), 4) << "the datagram was taken";
    close(reused);
    EXPECT_TRUE(own.packets.empty());
    EXPECT_TRUE(own.errors.empty()) << own.errors.front();
}

TEST_F(LiveCapture, AnswersWaitWhileTheProgramSleeps)
{
    ENTER_OR_SKIP(1);
    cap.StartCapture();

    // Far more than a socket's default receive buffer holds.
    const int answers = 400;
    const std::string answer(1400, 'a');
    // 400 answers of 1400 bytes are 560000 bytes of payload, sent while this thread handles no
    // event.
    net->RunIn(net->PrinterNamespace(0), [&] {
        for (int i = 0; i < answers; ++i) NetnsHarness::SendUdp("255.255.255.255", 3000, answer, 3000);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // reads nothing, as the search's sleep

    auto fromPrinter = [&] {
        int n = 0;
        for (const auto& p : rec.packets) n += p.sourceIP == net->PrinterAddress(0) && p.data == answer;
        return n;
    };
    // The result is not checked here, since the comparison that follows also prints how many
    // answers arrived.
    WaitUntil([&] { return fromPrinter() == answers; }, 5000);
    EXPECT_EQ(fromPrinter(), answers);
}

TEST_F(LiveCapture, WithoutAnAddressReportsAndReturns)
{
    ENTER_OR_SKIP(0);
    std::string error;
    ASSERT_TRUE(NetnsHarness::Ip({"-n", net->PcNamespace(), "link", "set", net->PcInterface(), "down"}, &error))
        << error;
    EXPECT_NO_THROW(cap.StartCapture());
    EXPECT_TRUE(cap.LocalIPs.empty());
    EXPECT_TRUE(cap.Sockets.empty());
    // Having nothing to capture on is reported through OnError and the start returns normally. A
    // lack of permission, in contrast, raises an exception.
    EXPECT_EQ(rec.errors, std::vector<String>{"没有找到可绑定的IP!"});
}

namespace {

void ExpectStartRaisesForLackOfCapability()
{
    Tcap_ip cap(nullptr);
    Recorder rec;
    rec.Attach(cap);
    // Without an address the start would only report that there is none and return, so the
    // exception could not be tested.
    ASSERT_FALSE(cap.LocalIPs.size() == 0 && LocalIPv4Addresses().empty()) << "no address to capture on";
    // The message must name the program by its full path, next to the running executable, so that
    // the command in it can be used as it stands.
    const std::string program =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/tolvane-capture";
    try {
        cap.StartCapture();
        ADD_FAILURE() << "StartCapture went on without a capture socket";
    } catch (const ESocketException& e) {
        EXPECT_NE(e.Message().find("CAP_NET_RAW"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("\"setcap cap_net_raw+ep " + program + "\""), std::string::npos) << e.Message();
    }
    // Each address reported its own failure, number and text without a separator.
    ASSERT_FALSE(rec.errors.empty());
    // 1 is EPERM, joined to its text. These reports come through OnError in addition to the
    // exception.
    for (const auto& e : rec.errors) EXPECT_EQ(e, "1Operation not permitted");
    EXPECT_EQ(CaptureChildren(), 0);
}

}  // namespace

TEST(Capture, WithoutTheCapabilityStartRaises)
{
    // An ordinary user lacks the capability anyway and can try on the machine's own addresses.
    // Root would have it, so there the capability is withheld, within a namespace that has an
    // address.
    if (geteuid() != 0) {
        if (LocalIPv4Addresses().empty()) GTEST_SKIP() << "no local address to try a capture on";
        ExpectStartRaisesForLackOfCapability();
        return;
    }
    std::string why;
    auto net = NetnsHarness::Create(0, why);
    if (!net) GTEST_SKIP() << "network namespaces unavailable: " << why;
    net->RunIn(net->PcNamespace(), [] {
        // Set before the start and kept for its whole length, because it has to be in force when
        // the capture program is executed.
        ExecGainsNoCapability noCapability;
        ASSERT_TRUE(noCapability.Set()) << strerror(errno);
        ExpectStartRaisesForLackOfCapability();
    });
}

TEST(Capture, ParsePacketHandsOnPointersIntoTheBuffer)
{
    Tcap_ip cap(nullptr);
    std::vector<const Byte*> headers, datas;
    std::vector<int> sizes;
    cap.OnCap = [&](const String&, const String&, const String&, const String&, const String&, const String&,
                    const Byte* header, int, const Byte* data, int data_size) {
        headers.push_back(header);
        datas.push_back(data);
        sizes.push_back(data_size);
    };
    // An IP header of 20 bytes with total length 40 and protocol 17, which is UDP, then port 3000
    // (0BB8) twice. The data starts at offset 28 and is 40 - 28 = 12 bytes long.
    Byte packet[40] = {0x45, 0, 0, 40, 0, 1, 0, 0, 64, 17, 0, 0, 10, 0, 0, 1, 10, 0, 0, 2, 0x0B, 0xB8, 0x0B, 0xB8};
    cap.ParsePacket("10.0.0.2", packet, 40);
    cap.ParsePacket("10.0.0.2", packet, 27);  // shorter than IP and UDP headers
    cap.ParsePacket("10.0.0.2", packet, -1);  // a failed read
    // Only the first call may reach the handler. 27 bytes are one short of the two headers, and a
    // negative size holds no packet at all.
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0], packet);
    EXPECT_EQ(datas[0], packet + 28);
    EXPECT_EQ(sizes[0], 12);
}

TEST_F(LiveCapture, AnExceptionInThePacketHandlerIsShownAndTheNextPacketStillArrives)
{
    ENTER_OR_SKIP(1);
    std::vector<std::string> seen;
    cap.OnCap = [&](const String&, const String&, const String& sourceIP, const String&, const String&,
                    const String&, const Byte*, int, const Byte* data, int data_size) {
        // Other traffic in the namespace must not be taken for the first packet, as that is the
        // one that throws.
        if (sourceIP != net->PrinterAddress(0)) return;
        seen.emplace_back(reinterpret_cast<const char*>(data), size_t(data_size));
        if (seen.size() == 1) throw EConvertError("'$G1' is not a valid integer value");
    };
    cap.StartCapture();
    // Created before the packet is sent, so it is there when the exception's message box appears.
    ModalBoxes boxes;
    net->RunIn(net->PrinterNamespace(0), [&] { NetnsHarness::SendUdp(net->PcAddress(), 50000, "first", 3000); });
    // The second packet is sent only after the box was seen, so its arrival shows that the capture
    // outlived the exception.
    ASSERT_TRUE(WaitUntil([&] { return !boxes.Seen().empty(); }, 3000));
    net->RunIn(net->PrinterNamespace(0), [&] { NetnsHarness::SendUdp(net->PcAddress(), 50000, "second", 3000); });
    ASSERT_TRUE(WaitUntil([&] { return seen.size() == 2; }, 3000));
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"'$G1' is not a valid integer value"});
}

TEST_F(LiveCapture, PacketsWaitingTogetherArriveOneOnCapEachInOrder)
{
    ENTER_OR_SKIP(1);
    std::vector<std::string> seen;
    cap.OnCap = [&](const String&, const String&, const String& sourceIP, const String&, const String&,
                    const String&, const Byte*, int, const Byte* data, int data_size) {
        if (sourceIP == net->PrinterAddress(0)) seen.emplace_back(reinterpret_cast<const char*>(data), size_t(data_size));
    };
    cap.StartCapture();
    // Sent while no event is handled: a notification finds many of them waiting.
    std::vector<std::string> sent;
    net->RunIn(net->PrinterNamespace(0), [&] {
        for (int i = 0; i < 300; ++i) {
            // Each packet carries its own number, so the comparison at the end finds a lost, a
            // repeated and a misplaced one alike.
            sent.push_back("packet " + std::to_string(i));
            NetnsHarness::SendUdp(net->PcAddress(), 50000, sent.back(), 3000);
        }
    });
    ASSERT_TRUE(WaitUntil([&] { return seen.size() >= sent.size(); }, 5000)) << seen.size() << " arrived";
    WaitUntil([] { return false; }, 100);  // no packet comes twice
    EXPECT_EQ(seen, sent);
}
