#include <gtest/gtest-spi.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <QElapsedTimer>
#include <thread>

#include "HexText.h"
#include "MainFormFixture.h"
#include "PseudoTerminal.h"
#include "TakesNothingPrinter.h"
#include "TestText.h"

namespace {

TEST_F(MainFormTest, OverTheNetworkEachCommandGoesWholeOverAConnectionOfItsOwn)
{
    const std::string address = OwnPrinterAddress(0);
    PrinterSimProcess printer({"--bind", address});
    form->IPEdit1->SetIPString(address);
    ModalBoxes boxes;

    Click(form->Button1);
    form->Memo1->SetText("abc");
    Click(form->Button1);
    Click(form->Button2);
    Click(form->Button3);

    EXPECT_TRUE(boxes.Seen().empty());
    const std::vector<std::string> printed = Printed(printer);
    ASSERT_EQ(printed.size(), 4u);
    // Two hex digits stand for a byte: 2 bytes of reset, 921 of text, 2 of line end and 2 of reset
    // make 927.
    EXPECT_EQ(printed[0].size(), 2u * 927);
    EXPECT_EQ(printed[0], "1B40" + StrToHexText(TestText()) + "0D0A1B40");
    EXPECT_EQ(printed[1], "1B406162630D0A1B40");
    EXPECT_EQ(printed[2], "1D564200");
    EXPECT_EQ(printed[3], "1B700032320D");
    EXPECT_EQ(Panel(0), "ETHERNET:192.168.123.100:9100") << "a command that went out changes no status text";
}

TEST_F(MainFormTest, WhereNothingListensEachCommandShowsConnectErrorAndSendsNothing)
{
    const std::string listening = OwnPrinterAddress(0);
    // This printer listens on a different address from the one the form is given, so its empty
    // record at the end shows that no command went astray to it.
    PrinterSimProcess printer({"--bind", listening});
    form->IPEdit1->SetIPString(OwnPrinterAddress(1));
    ModalBoxes boxes;
    for (TButton* b : {form->Button1, form->Button2, form->Button3}) Click(b);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Connect error", "Connect error", "Connect error"}));
    EXPECT_TRUE(Printed(printer).empty());
}

TEST_F(MainFormTest, ACommandLeftOnTheDesignAddressFailsTheTestAndReachesNoOne)
{
    ModalBoxes boxes;
    // The guard reports the attempt as a test failure. The macro catches that failure and passes
    // only if it occurs and holds this text.
    EXPECT_NONFATAL_FAILURE(Click(form->Button2), "tried to reach 192.168.123.100 outside loopback");
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Connect error"});
}

TEST_F(MainFormTest, ACommandThePrinterDidNotTakeShowsSendError)
{
    const std::string address = OwnPrinterAddress(0);
    TakesNothingPrinter printer(address);
    form->IPEdit1->SetIPString(address);
    ModalBoxes boxes;
    for (TButton* b : {form->Button1, form->Button2, form->Button3}) Click(b);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Send error", "Send error", "Send error"}));
    // Three connections were accepted, so the errors arose after connecting, and a failed command
    // was not tried again on a new connection.
    EXPECT_EQ(printer.Connections(), 3);
}

TEST_F(MainFormTest, TheAddress0000ShowsConnectErrorAndReachesNothing)
{
    // Linux would connect 0.0.0.0 to this computer itself; the loopback guard fails the
    // test at any attempt to reach it.
    form->IPEdit1->SetIPString("0.0.0.0");
    ModalBoxes boxes;
    Click(form->Button2);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Connect error"});
}

TEST_F(MainFormTest, APrinterPortThatTakesNothingShowsTheIOErrorWithinItsBoundAndIsClosed)
{
    const std::string fifo = dir + "/lp0";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    devices["LPT1"] = fifo;
    // The reading end must be opened first: a non-blocking open for writing fails on a FIFO that
    // has no reader.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int filler = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_GE(filler, 0);
    // Writes until the pipe refuses four more bytes, which is the length of the cut command sent
    // below. The filler is then closed, so that the form's port is the only writer that could
    // remain.
    while (::write(filler, "fill", 4) > 0) {
    }
    ::close(filler);
    Click(form->RadioButton2);
    ModalBoxes boxes;
    QElapsedTimer clock;
    clock.start();
    Click(form->Button2);  // four bytes: 1000 ms plus 100 ms each
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"I/O error 110: Connection timed out"});
    EXPECT_GE(clock.elapsed(), 1400);
    EXPECT_LT(clock.elapsed(), 2500);

    char buffer[65536];
    ssize_t n;
    // Empties the pipe. After the last byte, read gives 0 if no writer has the FIFO open, but -1
    // if one still does, so the final n tells whether the port was closed.
    while ((n = ::read(reader, buffer, sizeof buffer)) > 0) {
    }
    EXPECT_EQ(n, 0) << "the device was left open";
    ::close(reader);
}

// Holds the serial write back while the port is open, so that its line settings can be
// seen (the port puts the old ones back when it closes): output stays stopped until the
// line runs at the expected rate with its handshake, or a time-out longer than the
// write's own has passed, then the settings are kept and output resumes.
class LineWatch {
public:
    LineWatch(PseudoTerminal& pty, speed_t expected) : pty_(pty)
    {
        // Output is stopped before the thread starts and before the caller can click, so no byte
        // can slip out ahead of the watch. The thread starts in the body, when all members, seen_
        // included, are already initialised.
        pty_.StopOutput();
        thread_ = std::thread([this, expected] {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            auto settled = [&] {
                const termios t = pty_.SlaveSettings();
                return cfgetospeed(&t) == expected && (t.c_cflag & CRTSCTS);
            };
            while (!settled() && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // The settings must be copied before output resumes: after that the write can finish
            // and the port close, which puts the old settings back.
            seen_ = pty_.SlaveSettings();
            pty_.StartOutput();
        });
    }
    ~LineWatch()
    {
        // Seen() may have joined the thread already, and a second join would throw. Without a join
        // here, destroying a running thread would end the program.
        if (thread_.joinable()) thread_.join();
    }
    LineWatch(const LineWatch&) = delete;
    LineWatch& operator=(const LineWatch&) = delete;
    // Can be called once only, since it joins the thread. The join also makes seen_ ready to read
    // without a lock.
    termios Seen()
    {
        thread_.join();
        return seen_;
    }

private:
    PseudoTerminal& pty_;
    std::thread thread_;
    termios seen_{};
};

TEST_F(MainFormTest, OverTheSerialPortTheBytesGoOutAtTheChosenRate)
{
    PseudoTerminal pty;
    devices["COM2"] = pty.SlavePath();
    Click(form->RadioButton1);
    // Index 1 is COM2 and index 6 is 115200. Both differ from the starting COM1 and 19200, so a
    // choice that had no effect would show.
    Choose(form->ComComboBox1, 1);
    Choose(form->ComComboBox2, 6);

    LineWatch watch(pty, B115200);
    ModalBoxes boxes;
    Click(form->Button2);
    const termios line = watch.Seen();
    EXPECT_EQ(cfgetospeed(&line), B115200);
    EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_FALSE(line.c_cflag & (PARENB | CSTOPB)) << "no parity, one stop bit";
    EXPECT_TRUE(line.c_cflag & CRTSCTS);
    EXPECT_FALSE(line.c_iflag & (IXON | IXOFF));
    // The length is given because the command ends with a zero byte, which a plain C string would
    // lose.
    EXPECT_EQ(pty.Received(), String("\x1D\x56\x42\x00", 4));

    Choose(form->ComComboBox2, 0);
    // A second watch with the new rate: it waits for 2400, so settings left from the first command
    // cannot satisfy it.
    LineWatch slower(pty, B2400);
    Click(form->Button3);
    const termios slow = slower.Seen();
    EXPECT_EQ(cfgetospeed(&slow), B2400);
    EXPECT_EQ(pty.Received(), String("\x1B\x70\x00\x32\x32\x0D", 6));
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_FALSE(form->CP->Connected());
}

TEST_F(MainFormTest, AMissingSerialPortShowsTheOpeningErrorAndALaterCommandWorks)
{
    PseudoTerminal pty;
    // Only COM2 gets a device. The form still stands on COM1, which resolves to a missing path in
    // the test's directory, hence system error 2.
    devices["COM2"] = pty.SlavePath();
    Click(form->RadioButton1);
    ModalBoxes boxes;
    Click(form->Button3);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"Unable to open com port (system error code: 2, No such file or directory)"});
    EXPECT_FALSE(form->CP->Connected());
    EXPECT_EQ(pty.Received(50), "");

    Choose(form->ComComboBox1, 1);
    Click(form->Button3);
    EXPECT_EQ(pty.Received(), String("\x1B\x70\x00\x32\x32\x0D", 6));
    // Still the one box from the failed opening, so the later command added none.
    EXPECT_EQ(boxes.Seen().size(), 1u);
}

TEST_F(MainFormTest, OverThePrinterPortTheDeviceGetsEachCommandUnchanged)
{
    const std::string lp0 = PrinterPortFile();
    Click(form->RadioButton2);
    ModalBoxes boxes;

    form->Memo1->SetText("a\r\nb\r\n");
    Click(form->Button1);
    // The literal is split after \x40 because the hex escape would otherwise take in the letter a.
    // The memo's own last CR LF stays, and the job adds another.
    EXPECT_EQ(FileBytes(lp0), String("\x1B\x40" "a\r\nb\r\n\r\n\x1B\x40"));
    Click(form->Button2);
    // Just the cut command is expected, not the job before it: the file is emptied for each
    // command.
    EXPECT_EQ(FileBytes(lp0), String("\x1D\x56\x42\x00", 4));
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(MainFormTest, AMissingPrinterPortOrNoSelectedOneFailsAtTheOpeningAndCreatesNothing)
{
    const std::string lp0 = PrinterPortFile();
    Click(form->RadioButton2);
    ModalBoxes boxes;

    Choose(form->ComboBox25, 1);
    Click(form->Button3);
    // With nothing selected the command must fail as well, and not fall back to LPT1; the empty
    // lp0 below confirms that.
    form->ComboBox25->SetItemIndex(-1);
    Click(form->Button3);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"I/O error 2: No such file or directory",
                                                       "I/O error 2: No such file or directory"}));
    // Opening a missing port must not create a file under its name, or the command would seem to
    // succeed.
    EXPECT_FALSE(std::filesystem::exists(dir + "/missing-LPT2"));
    EXPECT_EQ(FileBytes(lp0), "");

    Choose(form->ComboBox25, 0);
    Click(form->Button3);
    EXPECT_EQ(FileBytes(lp0), String("\x1B\x70\x00\x32\x32\x0D", 6));
}

}  // namespace
