#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "ComPort.h"
#include "DeviceNames.h"
#include "PseudoTerminal.h"

namespace {

class ComPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDeviceNameResolver([this](const String& name) {
            return name == "COM3" ? pty.SlavePath() : "/nonexistent-" + std::to_string(::getpid()) + "/" + name;
        });
        port.SetPort("COM3");
        port.SetBaudRate(br115200);
        port.FlowControl.OutCTSFlow = true;
        port.FlowControl.ControlRTS = rtsHandshake;
    }
    void TearDown() override { SetDeviceNameResolver(nullptr); }

    PseudoTerminal pty;
    TComPort port{nullptr};
};

TEST_F(ComPortTest, OpensWithTheLineSettingsAndWritesEveryByte)
{
    port.Open();
    ASSERT_TRUE(port.Connected());
    const termios line = pty.SlaveSettings();
    EXPECT_EQ(cfgetospeed(&line), B115200);
    EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_FALSE(line.c_cflag & PARENB);
    EXPECT_FALSE(line.c_cflag & CSTOPB);
    EXPECT_TRUE(line.c_cflag & CRTSCTS);
    EXPECT_FALSE(line.c_iflag & (IXON | IXOFF));
    EXPECT_FALSE(line.c_oflag & OPOST) << "bytes must go out untranslated";

    const String bytes("\x1D\x56\x42\x00\r\n\x0A", 7);
    EXPECT_EQ(port.WriteStr(bytes), 7);
    port.Open();  // already open: nothing happens
    port.Close();
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(pty.Received(), bytes);
}

TEST_F(ComPortTest, AMissingPortRaisesTheOpeningErrorWithTheSystemsNumberAndText)
{
    port.SetPort("COM1");
    try {
        port.Open();
        FAIL() << "no error";
    } catch (const EComPort& e) {
        EXPECT_EQ(e.Message(), "Unable to open com port (system error code: 2, No such file or directory)");
        EXPECT_EQ(e.ErrorCode, 2);
    }
    EXPECT_FALSE(port.Connected());
}

TEST_F(ComPortTest, APortThatAnotherProgramHoldsFailsAtTheOpening)
{
    port.Open();
    TComPort other(nullptr);
    other.SetPort("COM3");
    try {
        other.Open();
        FAIL() << "no error";
    } catch (const EComPort& e) {
        EXPECT_EQ(e.Message(), "Unable to open com port (system error code: 16, Device or resource busy)");
    }
    EXPECT_FALSE(other.Connected());
    EXPECT_TRUE(port.Connected());
}

TEST_F(ComPortTest, AFailedWriteClosesThePortAndRaisesTheWriteError)
{
    port.Open();
    pty.CloseMaster();  // the far end is gone: the slave's writes fail with EIO
    try {
        port.WriteStr("abc");
        FAIL() << "no error";
    } catch (const EComPort& e) {
        EXPECT_EQ(e.Message(), "WriteFile function failed (system error code: 5, Input/output error)");
    }
    EXPECT_FALSE(port.Connected());
}

TEST_F(ComPortTest, AWriteHeldBackFailsWhenItsTimeOutRunsOutAndDropsWhatIsLeft)
{
    port.Open();
    pty.StopOutput();
    QElapsedTimer clock;
    clock.start();
    try {
        port.WriteStr("abcd");
        ADD_FAILURE() << "no error";
    } catch (const EComPort& e) {
        EXPECT_EQ(e.Message(), "WriteFile function failed (system error code: 110, Connection timed out)");
        EXPECT_EQ(e.ErrorCode, ETIMEDOUT);
    }
    // 100 ms per byte plus 1000 ms.
    EXPECT_GE(clock.elapsed(), 1400);
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_FALSE(port.Connected());
    pty.StartOutput();
    EXPECT_EQ(pty.Received(), "") << "nothing of the failed write goes out later";
}

TEST(BaudRateText, ConvertsTheListsTextsAndNothingElse)
{
    const std::pair<const char*, TBaudRate> cases[] = {
        {"2400", br2400},   {"4800", br4800},   {"9600", br9600},   {"19200", br19200},
        {"38400", br38400}, {"57600", br57600}, {"115200", br115200}, {"", brCustom},
        {"19200 ", brCustom}, {"1234", brCustom},
    };
    for (const auto& [text, rate] : cases) EXPECT_EQ(StrToBaudRate(text), rate) << "'" << text << "'";
    EXPECT_EQ(BaudRateToStr(br19200), "19200");
}

}  // namespace
