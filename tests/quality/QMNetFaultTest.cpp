// QMNetOpen against printers that never answer: it must give up within its bounded wait.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <string>

#include "DroppingPeer.h"
#include "NetnsHarness.h"
#include "PrinterSimProcess.h"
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
    const int fd = ListenTcp("", 9100, 4);
    if (fd < 0) ADD_FAILURE() << "listen";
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

// A printer whose connection stands but that never reads: once the buffers are full, the
// send gives up when the second integer's time-out has passed since it began, and the
// close has nothing left to wait for.
TEST(QMNetSendFaults, APrinterThatTakesNoMoreBytesEndsTheSendAfterTheSendTimeOut)
{
    const std::string address = OwnLoopbackAddress();
    const int listener = ListenTcp(address, 9100, 1);  // the connection waits in the queue, never read
    ASSERT_GE(listener, 0) << "cannot listen on " << address << ":9100";

    ASSERT_EQ(QMNetOpen(address.c_str(), 5, 1), 1);
    const std::string lots(64 << 20, 'x');
    const auto start = Clock::now();
    EXPECT_EQ(QMNetSend(lots.data(), static_cast<int>(lots.size())), 0);
    EXPECT_GE(MsSince(start), 900);
    EXPECT_LT(MsSince(start), 1500) << "the time-out bounds the whole send, not each step of progress";
    const auto closing = Clock::now();
    EXPECT_EQ(QMNetClose(), 0) << "the job did not go out whole";
    EXPECT_LT(MsSince(closing), 300) << "closing must not wait for the bytes left";
    ::close(listener);
}

}  // namespace
