// QMNetOpen against printers that never answer: it must give up within its bounded wait.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "DroppingPeer.h"
#include "NetnsHarness.h"
#include "QMNetIO.h"

namespace {

using Clock = std::chrono::steady_clock;

long MsSince(Clock::time_point start)
{
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Listens on port 9100 of the calling thread's namespace; the socket stays in that namespace.
int ListenOn9100()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(9100);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0) ADD_FAILURE() << "listen";
    return fd;
}

TEST(QMNetOpenFaults, APrinterThatDropsEveryPacketIsGivenUpAfterTheConnectTimeOut)
{
    std::string why;
    auto net = NetnsHarness::Create(1, why);
    if (!net) GTEST_SKIP() << "network namespaces unavailable: " << why;
    int listener = -1;
    net->RunIn(net->PrinterNamespace(0), [&] { listener = ListenOn9100(); });
    net->EnterPc();
    const std::string printer = net->PrinterAddress(0);

    // Reachable first, so what follows is the dropping and nothing else.
    ASSERT_EQ(QMNetOpen(printer.c_str(), 5, 7), 1);
    QMNetClose();
    if (!DropEveryIpPacket(net->PrinterNamespace(0), why)) GTEST_SKIP() << why;

    const auto start = Clock::now();
    EXPECT_EQ(QMNetOpen(printer.c_str(), 5, 7), 0);
    EXPECT_GE(MsSince(start), 4800) << "the 5 s connect time-out was cut short";
    EXPECT_LT(MsSince(start), 6500) << "the wait is not bounded by the connect time-out";
    EXPECT_EQ(QMNetSend("x", 1), 0) << "no connection may be left open";
    EXPECT_EQ(QMNetClose(), 0);
    ::close(listener);
}

TEST(QMNetOpenFaults, AnAddressWithoutAHostOnTheLinkReturnsZeroWithinTheConnectTimeOut)
{
    std::string why;
    auto net = NetnsHarness::Create(0, why);
    if (!net) GTEST_SKIP() << "network namespaces unavailable: " << why;
    net->EnterPc();
    // On the PC's own subnet, so the request waits for an ARP answer that never comes.
    const auto start = Clock::now();
    EXPECT_EQ(QMNetOpen("10.77.0.200", 5, 7), 0);
    EXPECT_LT(MsSince(start), 6500);
    EXPECT_EQ(QMNetClose(), 0);
}

}  // namespace
