/*
 * Checks what the main form shows straight after its creation: captions, lists, port settings,
 * logo, clock, host addresses and web link. The MainFormTest cases read the form that the fixture
 * has made on the computer's real network, so they compare addresses with what LocalIPv4Addresses
 * reports. The last test creates forms of its own inside network namespaces built by OwnNetwork,
 * so its expected addresses are fixed numbers. There the namespace has to exist before the form is
 * created, and the form has to go before the thread returns home.
 */
#include <sched.h>
#include <fcntl.h>

#include <QImage>
#include <set>

#include "DateTimeText.h"
#include "LocalAddresses.h"
#include "MainFormFixture.h"
#include "TestText.h"
#include "UrlCatcher.h"

namespace {

std::vector<String> Items(TComboBox* box)
{
    std::vector<String> items;
    for (int i = 0; i < box->Items()->Count(); ++i) items.push_back(box->Items()->operator[](i));
    return items;
}

TEST_F(MainFormTest, StartsWithTheDesignValuesAndTheFilledLists)
{
    EXPECT_EQ(form->Caption(), "QM Ethernet Printer Tool v5.0");
    // The mask gives zero only when all four hints are clear, so one title bar button is enough to
    // fail this.
    EXPECT_FALSE(form->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                                        Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    EXPECT_EQ(Items(form->ComComboBox1),
              (std::vector<String>{"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"}));
    EXPECT_EQ(form->ComComboBox1->Text(), "COM1");
    EXPECT_EQ(Items(form->ComComboBox2),
              (std::vector<String>{"2400", "4800", "9600", "19200", "38400", "57600", "115200"}));
    EXPECT_EQ(form->ComComboBox2->Text(), "19200");
    EXPECT_EQ(Items(form->ComboBox25), (std::vector<String>{"LPT1", "LPT2", "LPT3", "LPT4"}));
    EXPECT_EQ(form->ComboBox25->ItemIndex(), 0);
    EXPECT_EQ(form->CP->Port(), "COM1");
    EXPECT_EQ(form->CP->BaudRate(), br19200);
    EXPECT_FALSE(form->CP->Connected());

    EXPECT_TRUE(form->RadioButton3->Checked());
    EXPECT_FALSE(form->RadioButton1->Checked() || form->RadioButton2->Checked());
    EXPECT_EQ(form->IPEdit1->GetIPString(), "192.168.123.100");
    EXPECT_EQ(form->IPEdit2->GetIPString(), "192.168.123.200");
    EXPECT_EQ(form->Edit2->Text(), "0");
    EXPECT_TRUE(form->Edit2->ReadOnly());
    for (TEdit* e : {form->Edit3, form->Edit4, form->Edit5, form->Edit6, form->Edit7}) {
        EXPECT_EQ(e->Text(), "");
        EXPECT_TRUE(e->ReadOnly());
        EXPECT_FALSE(e->Enabled());
    }
    EXPECT_EQ(form->Label2->Caption(), String(47, '-'));
    EXPECT_EQ(form->Memo1->Text(), TestText());

    EXPECT_EQ(form->StatusBar1->PanelCount(), 4);
    EXPECT_EQ(Panel(0), "ETHERNET:192.168.123.100:9100");
    EXPECT_EQ(Panel(2), "");
    EXPECT_EQ(form->StatusBar1->Font()->Size(), 10);
    const int widths[] = {230, 200, 100, 70};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(form->StatusBar1->Panel(i).Width, widths[i]);
}

TEST_F(MainFormTest, ShowsTheTwoColourLogoAtItsPlace)
{
    EXPECT_FALSE(form->Image1->isHidden());
    EXPECT_EQ(form->Image1->geometry(), QRect(8, 480, 413, 38));
    const QImage logo = form->Image1->Picture();
    ASSERT_EQ(logo.size(), QSize(413, 38));
    // A set keeps each pixel value once, so a single blended shade at an edge of the drawing would
    // raise the count to three.
    std::set<QRgb> colours;
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x) colours.insert(logo.pixel(x, y));
    EXPECT_EQ(colours.size(), 2u);
}

TEST_F(MainFormTest, TheClockShowsTheDateAndTimeAndTicksEverySecond)
{
    // Panel 3 was written at creation, within the last moment.
    const String now = DateTimeToStr(Now());
    // The second may change between creation and the reading of now. The panel then differs from
    // now, and the wait gives the next tick 1500 ms to bring it level with the current time.
    EXPECT_TRUE(Panel(3) == now || WaitUntil([&] { return Panel(3) == DateTimeToStr(Now()); }, 1500)) << Panel(3);
    // A marker that no clock text can equal: once it is gone, the timer must have written the
    // panel again.
    form->StatusBar1->SetPanelText(3, "stale");
    EXPECT_TRUE(WaitUntil([&] { return Panel(3) != "stale"; }, 2500));
    EXPECT_FALSE(Panel(3).empty());
}

TEST_F(MainFormTest, HostAddressesAreTheComputersOwnWithTheFirstInPanel1)
{
    // Every address is followed by CR LF, the last one too, so a computer without addresses gives
    // an empty text.
    String expected;
    for (const LocalAddress& a : LocalIPv4Addresses()) expected += a.address + "\r\n";
    EXPECT_EQ(form->Memo2->Text(), expected);
    EXPECT_TRUE(form->Memo2->isHidden());
    EXPECT_EQ(Panel(1), "HostIP:" + form->Memo2->Lines()->operator[](0));
}

TEST_F(MainFormTest, TheButtonAndTheWebLabelOpenTheSameSiteAndShowNothing)
{
    UrlCatcher browser;
    ModalBoxes boxes;
    Click(form->Button4);
    Click(form->Label4);
    EXPECT_EQ(browser.opened, (std::vector<std::string>{"http://www.mornelix.example/", "http://www.mornelix.example/"}));
    EXPECT_TRUE(boxes.Seen().empty());
}

// Runs the test body in a network namespace of its own (this thread only), with the
// given addresses on interfaces of its own; puts the thread back however the body ends.
class OwnNetwork {
public:
    explicit OwnNetwork(const std::vector<std::string>& addresses)
    {
        // The handle on the old namespace must be taken before unshare, because the destructor
        // needs it to get back. O_CLOEXEC keeps it out of the commands started below.
        home_ = ::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
        // On failure entered_ stays false: Ready() is false, and the destructor closes the handle
        // without switching namespaces.
        if (home_ < 0 || ::unshare(CLONE_NEWNET) != 0) return;
        entered_ = true;
        int i = 0;
        for (const std::string& a : addresses) {
            // The first address gets the pair own0 and own0peer, the second own1 and own1peer. The
            // shell started by std::system inherits this thread's namespace, so the links are made
            // there and not on the computer's real network.
            const std::string link = "own" + std::to_string(i++);
            const std::string command = "ip link add " + link + " type veth peer name " + link + "peer && ip addr add " +
                                        a + "/24 dev " + link + " && ip link set " + link + " up";
            if (std::system(command.c_str()) != 0) ready_ = false;
        }
    }
    ~OwnNetwork()
    {
        if (entered_) ::setns(home_, CLONE_NEWNET);
        if (home_ >= 0) ::close(home_);
    }
    OwnNetwork(const OwnNetwork&) = delete;
    OwnNetwork& operator=(const OwnNetwork&) = delete;
    bool Ready() const { return entered_ && ready_; }

private:
    int home_ = -1;
    bool entered_ = false;
    // Starts true so that an empty address list counts as ready once the namespace is entered; one
    // failed command clears it for good.
    bool ready_ = true;
};

// A plain TEST, not the fixture: SetUp would create its form in the computer's own network before
// the body could enter another.
TEST(HostAddresses, AComputerWithTwoAddressesOrNoneShowsThemInPanel1AndMemo2)
{
    struct Case {
        std::vector<std::string> addresses;
        String memo2;
        String panel1;
    } cases[] = {
        {{"10.0.0.5"}, "10.0.0.5\r\n", "HostIP:10.0.0.5"},
        {{"10.0.0.5", "10.0.1.7"}, "10.0.0.5\r\n10.0.1.7\r\n", "HostIP:10.0.0.5"},
        {{}, "", "HostIP:"},
    };
    for (const Case& c : cases) {
        // Declared before the form, so it is destroyed after it: the form lives wholly inside the
        // namespace, and the next case starts from the original one. The skip below also runs this
        // destructor.
        OwnNetwork network(c.addresses);
        if (!network.Ready()) GTEST_SKIP() << "cannot make a network namespace here (needs root)";
        ModalBoxes boxes;
        TForm1 form;
        form.DoCreate();
        EXPECT_EQ(form.Memo2->Text(), c.memo2);
        EXPECT_EQ(form.StatusBar1->Panel(1).Text, c.panel1);
        EXPECT_TRUE(boxes.Seen().empty());
    }
}

}  // namespace
