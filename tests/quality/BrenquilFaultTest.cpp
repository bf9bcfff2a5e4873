// Brenquil's main form against a printer that never answers and a serial printer that
// holds its line off.
#include <QElapsedTimer>
#include <chrono>
#include <thread>

#include "DroppingPeer.h"
#include "MainFormFixture.h"
#include "NetnsHarness.h"
#include "PseudoTerminal.h"

namespace {

class BrenquilFaults : public MainFormTest {};

TEST_F(BrenquilFaults, APrinterThatDropsEveryPacketShowsConnectErrorAfterTheBoundedWait)
{
    std::string why;
    auto net = NetnsHarness::Create(1, why);
    if (!net) GTEST_SKIP() << "network namespaces unavailable: " << why;
    if (!DropEveryIpPacket(net->PrinterNamespace(0), why)) GTEST_SKIP() << why;
    net->EnterPc();
    Click(form->RadioButton3);
    form->IPEdit1->SetIPString(net->PrinterAddress(0));

    ModalBoxes boxes(50);
    QElapsedTimer clock;
    clock.start();
    Click(form->Button2);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Connect error"});
    EXPECT_GE(clock.elapsed(), 4800);
    EXPECT_LT(clock.elapsed(), 7000) << "the click must end after QMNetOpen's 5 s connect wait";
}

// A pseudo-terminal whose output is stopped takes no byte, as a serial line whose printer
// holds CTS off: the component's writes find the port full until its time-out.
TEST_F(BrenquilFaults, ASerialPrinterHoldingTheLineOffFailsTheCommandAfterTheTimeOutAndClosesThePort)
{
    PseudoTerminal pty;
    devices["COM2"] = pty.SlavePath();
    Click(form->RadioButton1);
    Choose(form->ComComboBox1, 1);
    pty.StopOutput();

    ModalBoxes boxes;
    QElapsedTimer clock;
    clock.start();
    Click(form->Button2);  // four bytes: 100 ms each plus 1000 ms
    EXPECT_GE(clock.elapsed(), 1400);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_FALSE(form->CP->Connected()) << "the port must be closed after the timed-out write";
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"WriteFile function failed (system error code: 110, Connection timed out)"});

    pty.StartOutput();
    EXPECT_EQ(pty.Received(100), "") << "nothing of the held command may come out later";
    Click(form->Button2);
    EXPECT_EQ(pty.Received(), String("\x1D\x56\x42\x00", 4)) << "the next command finds the port usable";
    EXPECT_EQ(boxes.Seen().size(), 1u);
}

// The printer lets the line go again while the test page waits: the write goes on where it
// stopped and every byte arrives once, in order.
TEST_F(BrenquilFaults, ASerialPrinterReleasingTheLineMidWriteGetsTheWholeTestPage)
{
    PseudoTerminal pty;
    devices["COM2"] = pty.SlavePath();
    Click(form->RadioButton1);
    Choose(form->ComComboBox1, 1);
    pty.StopOutput();
    std::thread release([&pty] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        pty.StartOutput();
    });

    ModalBoxes boxes;
    QElapsedTimer clock;
    clock.start();
    Click(form->Button1);
    release.join();
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_LT(clock.elapsed(), 3000) << "the write must end once the line is free, not at its time-out";
    EXPECT_EQ(pty.Received(), "\x1B@" + form->Memo1->Text() + "\r\n\x1B@");
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_FALSE(form->CP->Connected());
}

}  // namespace
