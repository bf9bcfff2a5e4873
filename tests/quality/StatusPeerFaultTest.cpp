// The status form against status peers that misbehave: silent, garbage, one byte at a
// time, endless, reset. The form must stay responsive and show what its design says.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <set>

#include "CheckStatusu.h"
#include "ModalBox.h"
#include "PrinterSimProcess.h"
#include "StatusPeer.h"
#include "TolvaneForms.h"
#include "Tolvaneu.h"

namespace {

const std::string AllGreyLamps = "----------";
const std::string OffLineLamps = "R---------";

bool Silent(int fd, const std::atomic<bool>& stop)
{
    if (StatusPeer::ReadRequest(fd, stop)) StatusPeer::DrainUntilClosed(fd, stop);
    return true;
}

bool Garbage(int fd, const std::atomic<bool>& stop)
{
    if (!StatusPeer::ReadRequest(fd, stop)) return true;
    StatusPeer::Send(fd, "<html><body><b>500</b> \x01\x02\x03\xFF</body></html>\r\n" + std::string(300, '\0'));
    StatusPeer::DrainUntilClosed(fd, stop);
    return true;
}

// A proper answer, but each of its four bytes in a segment of its own.
bool ByteByByte(int fd, const std::atomic<bool>& stop)
{
    if (!StatusPeer::ReadRequest(fd, stop)) return true;
    for (int i = 0; i < 4 && !stop; ++i) {
        if (!StatusPeer::Send(fd, std::string(1, '\0'))) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    StatusPeer::DrainUntilClosed(fd, stop);
    return true;
}

// Answers with bytes that never end, as fast as the connection takes them.
bool Endless(int fd, const std::atomic<bool>& stop)
{
    if (!StatusPeer::ReadRequest(fd, stop)) return true;
    const std::string chunk(65536, '\x55');
    while (!stop && StatusPeer::Send(fd, chunk)) {
    }
    return true;
}

bool ResetAfterRequest(int fd, const std::atomic<bool>& stop)
{
    if (!StatusPeer::ReadRequest(fd, stop)) return true;
    StatusPeer::Reset(fd);
    return false;
}

struct PeerCase {
    const char* name;
    StatusPeer::Serve serve;
    std::string lamps;             // at the end
    std::set<std::string> shown;   // every pattern that may show on the way
    bool autoStatusGoesOn;
};

// The listing shows the case by its name instead of its raw bytes.
void PrintTo(const PeerCase& c, std::ostream* os) { *os << c.name; }

class StatusPeerFaults : public ::testing::TestWithParam<PeerCase> {};

TEST_P(StatusPeerFaults, TheFormStaysResponsiveAndShowsWhatTheDesignSays)
{
    const PeerCase& c = GetParam();
    const std::string address = OwnLoopbackAddress();
    StatusPeer peer(address, c.serve);
    CreateTolvaneForms();
    PutPrinterInRow(1, address);
    Form3->Show();
    ModalBoxes boxes;

    std::set<std::string> shown;
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        shown.insert(LampsOnScreen());
        longestGap = std::max(longestGap, sinceTick.restart());
    });
    sinceTick.start();
    probe.start(10);
    QTest::mouseClick(Form3->Button3, Qt::LeftButton);
    // The first query and two ticks, or as long when auto status has stopped.
    WaitUntil([&] { return peer.Accepted() >= 3; }, 4000);
    WaitUntil([] { return false; }, 300);
    probe.stop();

    EXPECT_EQ(LampsOnScreen(), c.lamps);
    for (const std::string& pattern : shown) EXPECT_TRUE(c.shown.count(pattern)) << "showed " << pattern;
    EXPECT_EQ(Form3->Button3->Caption(), c.autoStatusGoesOn ? "Auto Status Stop" : "Auto Status Star");
    EXPECT_EQ(Form3->Timer1->Enabled(), c.autoStatusGoesOn);
    EXPECT_LT(longestGap, 500) << "the event loop stood still this long (ms)";
    EXPECT_TRUE(boxes.Seen().empty()) << boxes.Texts().front();
    if (c.autoStatusGoesOn) {
        EXPECT_GE(peer.Accepted(), 3) << "each tick asks anew";
        EXPECT_LE(peer.MostOpenAtOnce(), 2) << "each query ends the connection before it";
        QTest::mouseClick(Form3->Button3, Qt::LeftButton);
    } else {
        EXPECT_EQ(peer.Accepted(), 1) << "auto status stopped at the first error";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Peers, StatusPeerFaults,
    ::testing::Values(PeerCase{"Silent", Silent, AllGreyLamps, {AllGreyLamps}, true},
                      PeerCase{"Garbage", Garbage, OffLineLamps, {AllGreyLamps, OffLineLamps}, true},
                      PeerCase{"ByteByByte", ByteByByte, OffLineLamps, {AllGreyLamps, OffLineLamps}, true},
                      PeerCase{"Endless", Endless, OffLineLamps, {AllGreyLamps, OffLineLamps}, true},
                      PeerCase{"Reset", ResetAfterRequest, OffLineLamps, {AllGreyLamps, OffLineLamps}, false}),
    [](const ::testing::TestParamInfo<PeerCase>& p) { return std::string(p.param.name); });

}  // namespace
