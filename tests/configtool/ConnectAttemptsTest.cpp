// How many connection attempts one request makes, counted on the wire: a printer namespace
// where nothing listens answers every SYN with a reset, and a packet socket there sees each
// SYN that reaches it.
#include <arpa/inet.h>
#include <linux/if_ether.h>
#include <netinet/in.h>
#include <netpacket/packet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QTest>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

#include "CheckStatusu.h"
#include "ModalBox.h"
#include "NetnsHarness.h"
#include "TolvaneForms.h"
#include "Tolvaneu.h"

namespace {

// The source port of a TCP SYN (without ACK) to port `to` in an IP datagram, or -1.
int SynSourcePort(const unsigned char* ip, size_t size, int to)
{
    if (size < 20 || (ip[0] >> 4) != 4 || ip[9] != IPPROTO_TCP) return -1;
    const size_t header = (ip[0] & 0x0F) * 4u;
    if (size < header + 14) return -1;
    const unsigned char* tcp = ip + header;
    const bool syn = (tcp[13] & 0x12) == 0x02;
    if (!syn || ((tcp[2] << 8) | tcp[3]) != to) return -1;
    return (tcp[0] << 8) | tcp[1];
}

class ConnectAttempts : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        net_ = NetnsHarness::Create(1, why);
        if (!net_) GTEST_SKIP() << "network namespaces unavailable: " << why;
        // ETH_P_IP: the packets that reach the printer, not the resets it sends back.
        net_->RunIn(net_->PrinterNamespace(0), [&] {
            wire_ = ::socket(AF_PACKET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, htons(ETH_P_IP));
        });
        ASSERT_GE(wire_, 0) << "packet socket: " << std::strerror(errno);
        net_->EnterPc();
        CreateTolvaneForms();
        PutPrinterInRow(1, net_->PrinterAddress(0));
    }
    void TearDown() override
    {
        if (wire_ >= 0) ::close(wire_);
        net_.reset();
    }

    // The source ports of the SYNs to port `to` that reached the printer since the last call.
    std::vector<int> SynsTo(int to)
    {
        std::vector<int> ports;
        unsigned char packet[2048];
        ssize_t n;
        while ((n = ::recv(wire_, packet, sizeof packet, 0)) > 0)
            if (const int from = SynSourcePort(packet, size_t(n), to); from >= 0) ports.push_back(from);
        return ports;
    }

    std::unique_ptr<NetnsHarness> net_;
    int wire_ = -1;
};

TEST_F(ConnectAttempts, EachRequestToARefusingPrinterSendsOneSyn)
{
    const std::string address = net_->PrinterAddress(0);
    const struct {
        const char* name;
        int port;
        std::function<void()> request;  // one request, until its failure has shown
    } cases[] = {
        {"self-test", 9100,
         [&] {
             ModalBoxes boxes;
             QTest::mouseClick(Form1->Button8, Qt::LeftButton);
             ASSERT_TRUE(WaitUntil([&] { return !boxes.Seen().empty(); }));
             EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Not connect to printer : " + address + ".\rPlease Check!"});
             EXPECT_FALSE(Form1->ClientSocket1->Active());
         }},
        {"status query", 4000,
         [&] {
             Form3->Show();
             QTest::mouseClick(Form3->Button3, Qt::LeftButton);
             ASSERT_TRUE(WaitUntil([] { return Form3->Button3->Caption() == "Auto Status Star"; }));
             EXPECT_EQ(LampsOnScreen(), "R---------");
             EXPECT_FALSE(Form3->ClientSocket1->Active());
         }},
    };
    for (const auto& c : cases) {
        for (int round = 1; round <= 2; ++round) {
            c.request();
            // A second attempt would follow the first within a few milliseconds.
            WaitUntil([] { return false; }, 200);
            EXPECT_EQ(SynsTo(c.port).size(), 1u) << c.name << ", request " << round;
        }
    }
}

}  // namespace
