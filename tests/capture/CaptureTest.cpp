#include "cap_ip.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "LocalAddresses.h"
#include "ModalBox.h"
#include "NetnsHarness.h"

namespace {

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
        cap.OnCap = [this](const String& ip, const String& proto, const String& sourceIP, const String& destIP,
                           const String& SourcePort, const String& DestPort, const Byte* header, int header_size,
                           const Byte* data, int data_size) {
            ASSERT_GE(data_size, 0);
            Captured c{ip, proto, sourceIP, destIP, SourcePort, DestPort,
                       std::string(reinterpret_cast<const char*>(header), size_t(header_size)),
                       std::string(reinterpret_cast<const char*>(data), size_t(data_size)), header_size, data_size,
                       data == header + header_size, data[data_size] == 0};
            packets.push_back(c);
        };
        cap.OnError = [this](const String& e) { errors.push_back(e); };
    }
    const Captured* Find(const String& proto, const String& sourceIP, const String& destIP) const
    {
        for (const auto& p : packets)
            if (p.proto == proto && p.sourceIP == sourceIP && p.destIP == destIP) return &p;
        return nullptr;
    }
};

bool IsOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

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
        rec.Attach(cap);
    }

    std::unique_ptr<NetnsHarness> net;
    Tcap_ip cap{nullptr};
    Recorder rec;
};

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

    ASSERT_TRUE(WaitUntil([&] { return rec.Find("UDP", net->PcAddress(), "255.255.255.255"); }, 3000));
    const Captured& p = *rec.Find("UDP", net->PcAddress(), "255.255.255.255");
    EXPECT_EQ(p.DestPort, "3000");
    EXPECT_EQ(p.data, "B[]G");
}

TEST_F(LiveCapture, EachStartOpensOneSocketPerAddressFoundThen)
{
    ENTER_OR_SKIP(1);
    auto addAddress = [&](const std::string& address) {
        std::string error;
        ASSERT_TRUE(NetnsHarness::Ip({"-n", net->PcNamespace(), "addr", "add", address + "/24", "dev",
                                      net->PcInterface()}, &error)) << error;
    };

    cap.StartCapture();
    ASSERT_EQ(cap.Sockets.size(), 1u);
    std::vector<int> first = cap.Sockets;
    cap.StopCapture();
    EXPECT_FALSE(IsOpen(first[0]));

    addAddress("10.77.1.1");
    addAddress("10.77.2.1");
    cap.StartCapture();
    EXPECT_EQ(cap.LocalIPs, (std::vector<String>{"10.77.0.1", "10.77.1.1", "10.77.2.1"}));
    ASSERT_EQ(cap.Sockets.size(), 3u);
    for (int fd : cap.Sockets) EXPECT_TRUE(IsOpen(fd));
    cap.StopCapture();

    // More than 20 addresses: the first 20, in interface order.
    for (int n = 3; n <= 24; ++n) addAddress("10.77." + std::to_string(n) + ".1");
    cap.StartCapture();
    ASSERT_EQ(cap.LocalIPs.size(), 20u);
    EXPECT_EQ(cap.LocalIPs[0], "10.77.0.1");
    EXPECT_EQ(cap.LocalIPs[19], "10.77.19.1");
    EXPECT_EQ(cap.Sockets.size(), 20u);
    cap.StopCapture();
    for (int fd : cap.Sockets) EXPECT_FALSE(IsOpen(fd));
    EXPECT_TRUE(rec.errors.empty()) << rec.errors.front();
}

TEST_F(LiveCapture, OneNotificationReadsOnePacketAndOnlyItsOwnNumber)
{
    ENTER_OR_SKIP(0);
    cap.StartCapture();
    ASSERT_EQ(cap.LocalIPs.size(), 1u);

    // No events are handled here, so only the direct calls below read.
    NetnsHarness::SendUdp("255.255.255.255", 3000, "first");
    NetnsHarness::SendUdp("255.255.255.255", 3000, "second");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    for (int outside : {CapSocketMessageBase - 1, CapSocketMessageBase + 1, CapSocketMessageBase + 20}) {
        cap.WndMethod(outside);
        EXPECT_TRUE(rec.packets.empty()) << "message " << outside << " read a packet";
    }
    cap.WndMethod(CapSocketMessageBase);
    ASSERT_EQ(rec.packets.size(), 1u);
    EXPECT_EQ(rec.packets[0].data, "first");
    cap.WndMethod(CapSocketMessageBase);
    ASSERT_EQ(rec.packets.size(), 2u);
    EXPECT_EQ(rec.packets[1].data, "second");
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
            ASSERT_EQ(dup2(other, old), old);
            close(other);
        }
        reused = old;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(bind(reused, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << strerror(errno);
        socklen_t len = sizeof a;
        getsockname(reused, reinterpret_cast<sockaddr*>(&a), &len);
        ASSERT_EQ(sendto(reused, "mine", 4, 0, reinterpret_cast<sockaddr*>(&a), sizeof a), 4);

        component.WndMethod(CapSocketMessageBase);  // a notification still queued for the closed socket
        component.StopCapture();
        component.StopCapture();
    }  // and the destructor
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
    net->RunIn(net->PrinterNamespace(0), [&] {
        for (int i = 0; i < answers; ++i) NetnsHarness::SendUdp("255.255.255.255", 3000, answer, 3000);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // reads nothing, as the search's sleep

    auto fromPrinter = [&] {
        int n = 0;
        for (const auto& p : rec.packets) n += p.sourceIP == net->PrinterAddress(0) && p.data == answer;
        return n;
    };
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
    EXPECT_EQ(rec.errors, std::vector<String>{"没有找到可绑定的IP!"});
}

namespace {

// Drops CAP_NET_RAW from the calling thread only (capabilities are per thread).
bool DropNetRaw()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    data[0].effective &= ~(1u << CAP_NET_RAW);
    data[0].permitted &= ~(1u << CAP_NET_RAW);
    return syscall(SYS_capset, &header, data) == 0;
}

void ExpectStartRaisesForLackOfCapability()
{
    Tcap_ip cap(nullptr);
    Recorder rec;
    rec.Attach(cap);
    ASSERT_FALSE(cap.LocalIPs.size() == 0 && LocalIPv4Addresses().empty()) << "no address to capture on";
    try {
        cap.StartCapture();
        ADD_FAILURE() << "StartCapture went on without a capture socket";
    } catch (const ESocketException& e) {
        EXPECT_NE(e.Message().find("CAP_NET_RAW"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("setcap cap_net_raw+ep"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find("root"), std::string::npos) << e.Message();
    }
    // Each address reported its own failure, number and text without a separator.
    ASSERT_FALSE(rec.errors.empty());
    for (const auto& e : rec.errors) EXPECT_EQ(e, "1Operation not permitted");
}

}  // namespace

TEST(Capture, WithoutTheCapabilityStartRaises)
{
    if (geteuid() != 0) {
        if (LocalIPv4Addresses().empty()) GTEST_SKIP() << "no local address to try a capture on";
        ExpectStartRaisesForLackOfCapability();
        return;
    }
    std::string why;
    auto net = NetnsHarness::Create(0, why);
    if (!net) GTEST_SKIP() << "network namespaces unavailable: " << why;
    net->RunIn(net->PcNamespace(), [] {
        ASSERT_TRUE(DropNetRaw()) << strerror(errno);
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
    Byte packet[40] = {0x45, 0, 0, 40, 0, 1, 0, 0, 64, 17, 0, 0, 10, 0, 0, 1, 10, 0, 0, 2, 0x0B, 0xB8, 0x0B, 0xB8};
    cap.ParsePacket("10.0.0.2", packet, 40);
    cap.ParsePacket("10.0.0.2", packet, 27);  // shorter than IP and UDP headers
    cap.ParsePacket("10.0.0.2", packet, -1);  // a failed read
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
        if (sourceIP != net->PrinterAddress(0)) return;
        seen.emplace_back(reinterpret_cast<const char*>(data), size_t(data_size));
        if (seen.size() == 1) throw EConvertError("'$G1' is not a valid integer value");
    };
    cap.StartCapture();
    ModalBoxes boxes;
    net->RunIn(net->PrinterNamespace(0), [&] { NetnsHarness::SendUdp(net->PcAddress(), 50000, "first", 3000); });
    ASSERT_TRUE(WaitUntil([&] { return !boxes.Seen().empty(); }, 3000));
    net->RunIn(net->PrinterNamespace(0), [&] { NetnsHarness::SendUdp(net->PcAddress(), 50000, "second", 3000); });
    ASSERT_TRUE(WaitUntil([&] { return seen.size() == 2; }, 3000));
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"'$G1' is not a valid integer value"});
}
