// The parameter form and the reboot command against simulated printers in private
// network namespaces: the configuration frames are broadcasts, which never leave them.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QTest>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>

#include "ModalBox.h"
#include "NetnsHarness.h"
#include "Netparameteru.h"
#include "PrinterSimProcess.h"
#include "Screen.h"
#include "TolvaneForms.h"
#include "Tolvaneu.h"

namespace {

// The simulators are started with these digits in index order. The second MAC is also written out
// inside Frame(), in the hex of the expected frames and in the grid cells the tests fill in, so
// changing it here means changing those places as well.
const char* const MacText[2] = {"001122334455", "00AB00EF1234"};

// The two texts differ in one word and tell the paths apart: this one follows a restore or a DHCP
// setting, the other a fixed address. A case that took the wrong path therefore fails on its
// message as well as on its frames.
const char* const Validated = "If you think that your changing is validated,Please select 'Reboot Printer' function!";
const char* const Valid = "If you think that your changing is valid,Please select 'Reboot Printer' function!";

// The set-parameter frames for the second printer, as hex: "B[", its MAC bytes (a zero
// byte among them), "]YJKE02", "MORNELIX", "QM", then the command.
std::string Frame(const std::string& command) { return "425B00AB00EF12345D594A4B4530324D4F524E454C4958514D" + command; }

// Reads the realtime clock because the kernel's SO_TIMESTAMPNS stamps use it too. With a monotonic
// clock the differences taken in the pause test would mean nothing.
double NowMs()
{
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The PC's own broadcasts come back to a socket of its own on port 3000, stamped by the
// system as they arrive: that shows when each frame went out.
class SentFrames {
public:
    // A socket belongs to the network namespace its thread is in when it is made, so an object of
    // this class has to be built after Start() has entered the PC namespace.
    SentFrames()
    {
        // Non-blocking, because Take() reads until the queue is empty and would otherwise hang
        // there.
        fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        const int on = 1;
        // Lets another socket that sets the option too share port 3000; a broadcast is then
        // delivered to each of them.
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // Switched on before the bind, so no datagram can be queued ahead of the request for
        // stamps.
        setsockopt(fd_, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
        // The address stays zero, which is the wildcard: on Linux a socket bound to one unicast
        // address would not be given broadcasts.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(3000);
        EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << strerror(errno);
    }
    ~SentFrames() { close(fd_); }

    // The times (ms, realtime clock) of the frames that arrived since the last call.
    std::vector<double> Take()
    {
        std::vector<double> times;
        // Ends on the first failed recvmsg, normally the "would block" of an empty queue. The
        // frame's bytes are read but not looked at, since the stamps alone matter here.
        for (;;) {
            char data[512];
            char control[CMSG_SPACE(sizeof(timespec))];
            iovec io{data, sizeof data};
            // Built anew for each datagram because recvmsg overwrites the header, including
            // msg_controllen, with what it delivered.
            msghdr m{};
            m.msg_iov = &io;
            m.msg_iovlen = 1;
            m.msg_control = control;
            m.msg_controllen = sizeof control;
            if (recvmsg(fd_, &m, 0) < 0) return times;
            for (cmsghdr* c = CMSG_FIRSTHDR(&m); c; c = CMSG_NXTHDR(&m, c)) {
                if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_TIMESTAMPNS) continue;
                timespec t{};
                // Copied out rather than read through a cast pointer, since control data need not
                // be aligned for a timespec. A stamp of 5 s and 250000000 ns becomes 5250.0 ms.
                memcpy(&t, CMSG_DATA(c), sizeof t);
                times.push_back(t.tv_sec * 1e3 + t.tv_nsec / 1e6);
            }
        }
    }

private:
    int fd_ = -1;
};

// The MAC is kept as upper-case hex without separators, because the tests compare it directly with
// grid cells and paste it into expected frames.
struct SimPrinter {
    std::string mac, name;
};

// Simulated printers in the namespaces of a PC shape, the real forms in the PC namespace.
class PrintersInNamespaces : public ::testing::Test {
protected:
    // The order matters: namespaces first, then each simulator inside its own, then this thread
    // moves to the PC and the forms are made there. The skip returns from this function alone, so
    // a SetUp should call it as its last step; the test body then does not run.
    void Start(PcShape shape, const std::vector<SimPrinter>& printers)
    {
        std::string why;
        net_ = NetnsHarness::Create(int(printers.size()), why, shape);
        if (!net_) GTEST_SKIP() << "network namespaces unavailable: " << why;
        // Sized beforehand, so that the start below can assign by index and printer i keeps the
        // same index in printers_, in seen_ and in the harness.
        printers_.resize(printers.size());
        seen_.assign(printers.size(), 0);
        for (size_t i = 0; i < printers.size(); ++i) {
            // The simulator's process is started from within the printer's namespace and inherits
            // it, so its sockets live on the printer's side of the link.
            net_->RunIn(net_->PrinterNamespace(int(i)), [&] {
                printers_[i] = std::make_unique<PrinterSimProcess>(std::vector<std::string>{
                    "--mac", printers[i].mac, "--name", printers[i].name, "--ip", net_->PrinterAddress(int(i)),
                    "--mask", "255.255.255.0", "--gateway", Gateway(int(i)), "--id", std::to_string(i + 1)});
            });
        }
        // Entered before the forms exist, so that whatever sockets they open belong to the PC's
        // side.
        net_->EnterPc();
        CreateTolvaneForms();
    }

    void TearDown() override
    {
        // The simulators end before the namespaces they run in are given up. After a skip both
        // members are still empty, and TearDown, which runs all the same, has nothing to do.
        for (auto& p : printers_) p.reset();
        net_.reset();
    }

    // A printer's gateway is the PC's own address on that printer's segment, so with two segments
    // the expected gateway differs from printer to printer.
    std::string Gateway(int i) const { return net_->PcAddress(net_->PrinterSegment(i)); }

    // The datagrams printer i received since the last call (hex, "B[]G" requests left
    // out): a marker datagram sent straight to it shows that every earlier one is in.
    std::vector<std::string> FramesReceived(int i)
    {
        // The counter makes each marker new, "fence 1", then "fence 2", so one still in the record
        // from an earlier call cannot end the wait too soon.
        const std::string marker = "fence " + std::to_string(++fences_);
        NetnsHarness::SendUdp(net_->PrinterAddress(i), 3000, marker);

        const std::string markerLine = "udp " + HexOf(marker);
        std::vector<std::string> lines;
        // RecordLines() is read again on each try and gives the record from its beginning, which
        // is why seen_ is needed to find where the new part starts.
        EXPECT_TRUE(WaitUntil([&] {
            lines = printers_[size_t(i)]->RecordLines();
            return std::find(lines.begin(), lines.end(), markerLine) != lines.end();
        })) << "marker lost";
        std::vector<std::string> frames;
        // Takes the part between the last call and the marker. Lines that are not "udp " are
        // passed over, and so are the search request, which reads "udp 425B5D47", and markers;
        // substr(4) then cuts off "udp ".
        for (size_t k = seen_[size_t(i)]; k < lines.size() && lines[k] != markerLine; ++k)
            if (lines[k].rfind("udp ", 0) == 0 && lines[k] != "udp " + HexOf("B[]G"))
                if (lines[k].rfind("udp " + HexOf("fence"), 0) != 0) frames.push_back(lines[k].substr(4));
        // The position moves past the marker too. Calling the method thus also empties the list,
        // so a step that is not checked leaves its frames to the next check.
        seen_[size_t(i)] = lines.size();
        return frames;
    }

    // Runs a search and returns the grid row that holds the printer with this MAC.
    int Search(const std::string& mac)
    {
        // Has to exist before the click, because the click runs its handler at once and the box
        // opens inside it.
        ModalBoxes boxes(1500);
        QTest::mouseClick(Form1->Button15, Qt::LeftButton);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Search printer completely!"});
        return RowOf(mac);
    }

    // The grid shows a MAC with a semicolon after it. Row 0 is the header, so 0 is free to mean
    // "not found"; the failure added here does not stop the test, and callers that go on to use
    // the row must check for 0 themselves.
    int RowOf(const std::string& mac)
    {
        for (int row = 1; row <= 50; ++row)
            if (Form1->StringGrid1->Cells(2, row) == mac + ";") return row;
        ADD_FAILURE() << "printer " << mac << " not found";
        return 0;
    }

    std::unique_ptr<NetnsHarness> net_;
    std::vector<std::unique_ptr<PrinterSimProcess>> printers_;
    // For each printer, how many lines of its record earlier calls of FramesReceived() have dealt
    // with.
    std::vector<size_t> seen_;
    int fences_ = 0;
};

// Exactly two printers on one link. The tests lean on that count where they work out the other
// printer's row.
class ConfigurePrinters : public PrintersInNamespaces {
protected:
    void SetUp() override { Start(PcShape::OneLink, {{MacText[0], "POS-80"}, {MacText[1], "POS-81"}}); }
};

TEST_F(ConfigurePrinters, AFixedAddressTakesEffectOnRebootForThatPrinterOnly)
{
    const int row = Search(MacText[1]);
    ASSERT_NE(row, 0);
    // The two printers fill rows 1 and 2, so the other one is 3 minus this one: row 2 gives 1 and
    // row 1 gives 2.
    const int other = 3 - row;
    const std::vector<std::string> otherBefore = {Form1->StringGrid1->Cells(2, other), Form1->StringGrid1->Cells(3, other),
                                                  Form1->StringGrid1->Cells(4, other), Form1->StringGrid1->Cells(5, other)};
    SelectRow(row);
    QTest::mouseClick(Form1->Button5, Qt::LeftButton);
    ASSERT_TRUE(Form2->isVisible());
    // The form opens with the address of the selected row, which shows that the selection, and not
    // just the first printer, reached it.
    EXPECT_EQ(Form2->IPEdit1->GetIPString(), net_->PrinterAddress(1));

    Form2->IPEdit1->SetIPString("192.168.123.150");
    Form2->IPEdit2->SetIPString("255.255.255.0");
    Form2->IPEdit3->SetIPString("192.168.123.1");
    {
        ModalBoxes boxes;
        QTest::mouseClick(Form2->Button1, Qt::LeftButton);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{Valid});
    }
    {
        ModalBoxes boxes;
        QTest::mouseClick(Form1->Button9, Qt::LeftButton);
        // The reboot click is silent when it succeeds, in contrast to the set-parameter click
        // above.
        EXPECT_TRUE(boxes.Seen().empty());
    }
    EXPECT_FALSE(Form1->IdUDPClient1->Active());
    // A fixed address takes four frames in this order: mode, address, mask, gateway, the last
    // three carrying dotted text. The fifth is the reboot, which has a shorter body and therefore
    // is not built with Frame().
    EXPECT_EQ(FramesReceived(1), (std::vector<std::string>{
                                     Frame("4430"),
                                     Frame("49" + HexOf("192.168.123.150")),
                                     Frame("53" + HexOf("255.255.255.0")),
                                     Frame("57" + HexOf("192.168.123.1")),
                                     "425B00AB00EF12345D454A4B453032",
                                 }));

    // Looked up again, since a new search may put the printers in different rows. The values now
    // come from the printer's own answer, not from what was typed into the form.
    const int after = Search(MacText[1]);
    ASSERT_NE(after, 0);
    EXPECT_EQ(Form1->StringGrid1->Cells(3, after), "192.168.123.150");
    EXPECT_EQ(Form1->StringGrid1->Cells(4, after), "255.255.255.0");
    EXPECT_EQ(Form1->StringGrid1->Cells(5, after), "192.168.123.1");
    EXPECT_EQ(Form1->StringGrid1->Cells(6, after), "OFF");
    // The frames were broadcast, so the other printer heard them as well; its cells must still
    // equal the copy taken before.
    const int otherAfter = 3 - after;
    EXPECT_EQ((std::vector<std::string>{Form1->StringGrid1->Cells(2, otherAfter), Form1->StringGrid1->Cells(3, otherAfter),
                                        Form1->StringGrid1->Cells(4, otherAfter), Form1->StringGrid1->Cells(5, otherAfter)}),
              otherBefore);
}

TEST_F(ConfigurePrinters, SetParameterSendsTheFramesOfItsPathOrNothing)
{
    // Returns a function instead of acting at once, because the table is built before the loop
    // fills the row. The arguments are captured by value as they are gone by the time it runs.
    const auto dhcp = [](const std::string& timeout) {
        return [timeout] {
            Form2->RadioButton1->SetChecked(true);
            Form2->Edit1->SetText(timeout);
        };
    };
    const auto fixed = [](const std::string& ip, const std::string& mask) {
        return [ip, mask] {
            Form2->RadioButton2->SetChecked(true);
            Form2->IPEdit1->SetIPString(ip);
            Form2->IPEdit2->SetIPString(mask);
            Form2->IPEdit3->SetIPString("192.168.123.1");
        };
    };
    const struct {
        const char* name;
        std::function<void()> setUp;
        std::string message;
        // An empty list means that nothing at all may reach the printer, not even the first frames
        // of a sequence that is refused later.
        std::vector<std::string> frames;
    } cases[] = {
        {"restore, whatever the mode holds",
         [&] {
             // An empty time-out is refused on its own, as a case below shows. With the restore
             // box checked it must not matter, and the single restore frame goes out.
             dhcp("")();
             Form2->CheckBox3->SetChecked(true);
         },
         Validated, {Frame("52")}},
        {"dhcp 90", dhcp("90"), Validated, {Frame("4431"), Frame("745A")}},
        {"dhcp 255", dhcp("255"), Validated, {Frame("4431"), Frame("74FF")}},
        {"dhcp 1", dhcp("1"), Validated, {Frame("4431"), Frame("7401")}},
        {"dhcp without time-out", dhcp(""), "Please input a valid parameter!", {}},
        {"dhcp time-out 0", dhcp("0"), "Please input a valid parameter!", {}},
        {"dhcp time-out 256", dhcp("256"), "Please input a valid parameter!", {}},
        {"dhcp time-out that is no number", dhcp("9x"), "'9x' is not a valid integer value", {}},
        {"fixed, design values", fixed("192.168.123.100", "255.255.255.0"), Valid,
         {Frame("4430"), Frame("49" + HexOf("192.168.123.100")), Frame("53" + HexOf("255.255.255.0")),
          Frame("57" + HexOf("192.168.123.1"))}},
        {"fixed, smallest address and an empty mask", fixed("1.0.0.2", "0.0.0.0"), Valid,
         {Frame("4430"), Frame("49" + HexOf("1.0.0.2")), Frame("53" + HexOf("0.0.0.0")),
          Frame("57" + HexOf("192.168.123.1"))}},
        {"fixed, first number 224", fixed("224.168.123.100", "255.255.255.0"),
         "New parameter is invalid!Please input a valid parameter!", {}},
        {"fixed, fourth number 1", fixed("192.168.123.1", "255.255.255.0"),
         "New parameter is invalid!Please input a valid parameter!", {}},
        {"no MAC in the row",
         [&] {
             fixed("192.168.123.100", "255.255.255.0")();
             // Each byte is converted from "$" plus two characters, so an empty cell fails on a
             // bare "$".
             Form1->StringGrid1->SetCell(2, 1, "");
         },
         "'$' is not a valid integer value", {}},
        {"MAC with colons",
         [&] {
             dhcp("90")();
             // The cell is cut into pairs without regard to separators: "00" converts, the next
             // pair is ":A", and the conversion fails on "$:A" before a frame is sent.
             Form1->StringGrid1->SetCell(2, 1, "00:AB:00:EF:12:34");
         },
         "'$:A' is not a valid integer value", {}},
    };
    Form2->Show();
    for (const auto& c : cases) {
        // Filled again for each case, because the last two spoil the MAC cell from their setUp,
        // which runs after this line.
        PutPrinterInRow(1, net_->PrinterAddress(1), "00AB00EF1234;");
        // The restore box overrides the chosen mode, so left checked from the first case it would
        // turn the later ones into restores.
        Form2->CheckBox3->SetChecked(false);
        c.setUp();
        ModalBoxes boxes;
        TCursor cursorWhileShown = crDefault;
        // Records the cursor at the moment the box is open; after the click it is back to the
        // default and would tell nothing.
        boxes.whileOpen = [&](QMessageBox*) { cursorWhileShown = Screen->Cursor(); };
        QTest::mouseClick(Form2->Button1, Qt::LeftButton);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(FramesReceived(1), c.frames) << c.name;
        // The click's own message comes before the cursor returns; a conversion error is
        // shown by the default handler once the click has ended.
        const bool ownMessage = c.message.find("is not a valid integer value") == std::string::npos;
        // "Please input a valid parameter!" is the click's own text and expects the hourglass,
        // while "'$' is not a valid integer value" expects the default cursor.
        EXPECT_EQ(cursorWhileShown, ownMessage ? crHourGlass : crDefault) << c.name;
        EXPECT_EQ(Screen->Cursor(), crDefault) << c.name;
        EXPECT_FALSE(Form1->IdUDPClient1->Active()) << c.name;
    }
}

// Unlike the set-parameter click, the reboot accepts spaces between the bytes and sends the same
// frame. Five bytes, "00AB00EF12", leave the sixth pair empty and fail on "$", and a row without
// an address is refused even though its MAC is good.
TEST_F(ConfigurePrinters, RebootReadsTheMacCellAndRefusesABadOne)
{
    const struct {
        const char* cell;
        bool hasAddress;
        std::string message;
        std::vector<std::string> frames;
    } cases[] = {
        {"00AB00EF1234;", true, "", {"425B00AB00EF12345D454A4B453032"}},
        {"00 AB 00 EF 12 34", true, "", {"425B00AB00EF12345D454A4B453032"}},
        {"00AB00EF12", true, "'$' is not a valid integer value", {}},
        {"00AB00EF1234;", false, "Please select a existent printer!", {}},
    };
    for (const auto& c : cases) {
        PutPrinterInRow(1, c.hasAddress ? net_->PrinterAddress(1) : "", c.cell);
        ModalBoxes boxes;
        QTest::mouseClick(Form1->Button9, Qt::LeftButton);
        // An empty message stands for no box at all, so it has to become an empty list and not a
        // list holding one empty text.
        EXPECT_EQ(boxes.Texts(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.cell;
        EXPECT_EQ(FramesReceived(1), c.frames) << c.cell;
    }
}

}  // namespace

namespace {

// Each frame waits its pause before and after it goes out, the only pacing the printers get.
TEST_F(ConfigurePrinters, EveryFrameKeepsItsPausesBeforeAndAfter)
{
    // Milliseconds around one frame. Between two frames the first one's "after" and the next one's
    // "before" add up.
    struct Pause {
        double before, after;
    };
    const struct {
        const char* name;
        std::function<void()> setUp;
        TButton* button;
        std::vector<Pause> pauses;
    } cases[] = {
        {"restore", [] { Form2->CheckBox3->SetChecked(true); }, Form2->Button1, {{50, 50}}},
        {"dhcp",
         [] {
             // Undoes the restore case before it; the order of the table counts, because the form
             // keeps its state from case to case.
             Form2->CheckBox3->SetChecked(false);
             Form2->RadioButton1->SetChecked(true);
         },
         Form2->Button1, {{30, 30}, {30, 30}}},
        {"fixed", [] { Form2->RadioButton2->SetChecked(true); }, Form2->Button1,
         {{30, 10}, {30, 10}, {30, 10}, {30, 30}}},
        {"reboot", [] {}, Form1->Button9, {{10, 10}}},
    };
    // Room for the system's own delay in stamping a frame; every pause is longer.
    constexpr double slack = 2;
    // Made before the first click and kept for all cases; each Take() removes the stamps of its
    // own case.
    SentFrames sent;
    PutPrinterInRow(1, net_->PrinterAddress(1), "00AB00EF1234;");
    Form2->Show();
    for (const auto& c : cases) {
        c.setUp();
        double shownAt = 0;
        ModalBoxes boxes;
        // The first box marks the end of the paced work. The time the box stays open must not
        // count towards the last pause.
        boxes.whileOpen = [&](QMessageBox*) {
            if (shownAt == 0) shownAt = NowMs();
        };
        const double clickedAt = NowMs();
        QTest::mouseClick(c.button, Qt::LeftButton);
        // The reboot opens no box, so there the return of the click marks the end.
        const double endedAt = shownAt != 0 ? shownAt : NowMs();

        // Both counts are asserted rather than expected: front(), back() and the indexing into
        // pauses below need one stamp per pause and at least one of them.
        ASSERT_EQ(FramesReceived(1).size(), c.pauses.size()) << c.name;
        const std::vector<double> at = sent.Take();
        ASSERT_EQ(at.size(), c.pauses.size()) << c.name;
        EXPECT_GE(at.front() - clickedAt, c.pauses.front().before - slack) << c.name;
        // For the fixed address the first gap must be at least 10 + 30 - 2 = 38 ms, for DHCP 30 +
        // 30 - 2 = 58 ms. These are lower bounds only, so a slow machine does not fail the test.
        for (size_t i = 0; i + 1 < at.size(); ++i)
            EXPECT_GE(at[i + 1] - at[i], c.pauses[i].after + c.pauses[i + 1].before - slack) << c.name << " frame " << i;
        EXPECT_GE(endedAt - at.back(), c.pauses.back().after - slack) << c.name;
    }
}

// A send that fails is the client's error, shown by the default handler: no closing message.
TEST_F(ConfigurePrinters, ASendThatFailsEndsTheClickWithTheClientsError)
{
    std::string error;
    // With the PC's only link down no frame can go out.
    ASSERT_TRUE(NetnsHarness::Ip({"-n", net_->PcNamespace(), "link", "set", net_->PcInterface(), "down"}, &error))
        << error;
    PutPrinterInRow(1, net_->PrinterAddress(1), "00AB00EF1234;");
    Form2->Show();
    Form2->CheckBox3->SetChecked(false);
    Form2->RadioButton2->SetChecked(true);
    ModalBoxes boxes;
    QTest::mouseClick(Form2->Button1, Qt::LeftButton);
    // Exactly one box: the client's error, with neither a closing message nor a second error for
    // the frames that would have followed.
    ASSERT_EQ(boxes.Texts().size(), 1u);
    // Taking the link down removes its routes, so the send fails with ENETUNREACH. The text joins
    // the error number and the system's wording with a carriage return and line feed.
    EXPECT_EQ(boxes.Texts()[0], "Socket Error # " + std::to_string(ENETUNREACH) + "\r\n" + strerror(ENETUNREACH));
    // The cursor must return to the default although the click ended in an exception.
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

}  // namespace

namespace {

struct ShapeCase {
    // Also becomes the last part of the test's name, so it may hold letters, digits and
    // underscores but no spaces.
    const char* name;
    PcShape shape;
    std::vector<SimPrinter> printers;  // in the two-segment shape, printer i is on segment i % 2
};

// GoogleTest finds this by argument-dependent lookup and prints the name where it would otherwise
// dump the bytes of the struct.
void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }

// Between them the MACs hold zero bytes and bytes above 7F, which would show text handling that
// stops at a zero or mangles a high byte.
const SimPrinter kPos{"001122334455", "POS-80"}, kKitchen{"00AB00EF1234", "KITCHEN"}, kBar{"A0B1C2D3E4F5", "BAR"},
    kDesk{"0200000000FE", "DESK"};

// The PCs of technicians: the search fills one row per printer of every segment, and the
// settings and the reboot reach each printer once, whatever the links and routes.
class EveryShape : public PrintersInNamespaces, public ::testing::WithParamInterface<ShapeCase> {
protected:
    void SetUp() override { Start(GetParam().shape, GetParam().printers); }

    // Every printer in one row of its own, with the given DHCP mode and time-out; the rows
    // after them empty.
    void ExpectGrid(const std::vector<std::pair<std::string, std::string>>& dhcp)
    {
        const auto& printers = GetParam().printers;
        std::vector<int> rows;
        for (size_t i = 0; i < printers.size(); ++i) {
            const int row = RowOf(printers[i].mac);
            rows.push_back(row);
            // RowOf() has already reported the missing printer. Its 0 stays in rows, so the
            // comparison below fails too, while the remaining printers are still checked.
            if (row == 0) continue;
            std::vector<String> cells;
            for (int c = 0; c < 8; ++c) cells.push_back(Form1->StringGrid1->Cells(c, row));
            EXPECT_EQ(cells, (std::vector<String>{IntToStr(row), printers[i].name, printers[i].mac + ";",
                                                  net_->PrinterAddress(int(i)), "255.255.255.0", Gateway(int(i)),
                                                  dhcp[i].first, dhcp[i].second}))
                << "printer " << i;
        }
        // Printers may answer in any order, so rows 2, 1 are as good as 1, 2. A printer listed
        // twice leaves a gap in the sequence or fills a row after the last, and one of the two
        // checks catches it.
        std::sort(rows.begin(), rows.end());
        std::vector<int> expected(printers.size());
        std::iota(expected.begin(), expected.end(), 1);
        EXPECT_EQ(rows, expected) << "one row per printer; the log:\n" << Form1->Memo1->Text();
        for (int r = int(printers.size()) + 1; r <= 50; ++r)
            EXPECT_EQ(Form1->StringGrid1->Cells(2, r), "") << "row " << r << "; the log:\n" << Form1->Memo1->Text();
    }
};

TEST_P(EveryShape, SearchFindsEveryPrinterOnceAndSettingsAndRebootReachIt)
{
    const auto& printers = GetParam().printers;
    const size_t n = printers.size();
    Search(printers[0].mac);
    // The simulators were started without any DHCP option, and this is what they then report.
    ExpectGrid(std::vector<std::pair<std::string, std::string>>(n, {"OFF", "90"}));
    // A search must send nothing but its requests, which FramesReceived() leaves out. The call
    // also moves each printer's position forward for the checks below.
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(FramesReceived(int(i)), std::vector<std::string>{}) << "printer " << i;

    // Each printer in turn: DHCP with a time-out of its own, then the reboot.
    std::vector<std::pair<std::string, std::string>> dhcp;
    for (size_t i = 0; i < n; ++i) {
        const int row = RowOf(printers[i].mac);
        ASSERT_NE(row, 0);
        SelectRow(row);
        QTest::mouseClick(Form1->Button5, Qt::LeftButton);
        ASSERT_TRUE(Form2->isVisible());
        Form2->CheckBox3->SetChecked(false);
        Form2->RadioButton1->SetChecked(true);
        // Printers 0 to 3 get 40 to 43, so a setting that landed on the wrong printer would show
        // in the final grid.
        const int timeout = 40 + int(i);
        Form2->Edit1->SetText(IntToStr(timeout));
        {
            ModalBoxes boxes;
            QTest::mouseClick(Form2->Button1, Qt::LeftButton);
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{Validated}) << "printer " << i;
        }
        {
            ModalBoxes boxes;
            QTest::mouseClick(Form1->Button9, Qt::LeftButton);
            EXPECT_TRUE(boxes.Seen().empty()) << "printer " << i;
        }
        const std::string& mac = printers[i].mac;  // upper-case hex already
        const auto frame = [&](const std::string& command) { return "425B" + mac + "5D594A4B4530324D4F524E454C4958514D" + command; };
        // Every printer of every segment hears each frame once; the one addressed takes it.
        const std::vector<std::string> sent{frame("4431"), frame("74" + HexOf(std::string(1, char(timeout)))),
                                            "425B" + mac + "5D454A4B453032"};
        // The lists are compared whole, so a frame sent twice, say once for each address of an
        // interface, fails as surely as one that is missing.
        for (size_t k = 0; k < n; ++k)
            EXPECT_EQ(FramesReceived(int(k)), sent) << "frames for printer " << i << " at printer " << k;
        dhcp.push_back({"ON", IntToStr(timeout)});
    }

    // A fresh search after all the reboots: a later printer's settings must not have disturbed
    // those of an earlier one.
    Search(printers[0].mac);
    ExpectGrid(dhcp);
}

// Each shape runs the whole test in namespaces of its own. The two-segment shape has four
// printers, which puts two on each segment.
INSTANTIATE_TEST_SUITE_P(
    PcShapes, EveryShape,
    ::testing::Values(ShapeCase{"OneLink", PcShape::OneLink, {kPos, kKitchen}},
                      ShapeCase{"NoDefaultRoute", PcShape::NoDefaultRoute, {kPos, kKitchen}},
                      ShapeCase{"DefaultRouteOnALinkThatLeadsNowhere", PcShape::DefaultRouteElsewhere, {kPos, kKitchen}},
                      ShapeCase{"TwoPrinterSegments", PcShape::TwoSegments, {kPos, kKitchen, kBar, kDesk}},
                      ShapeCase{"TwoAddressesOnOneInterface", PcShape::TwoAddresses, {kPos, kKitchen}}),
    [](const ::testing::TestParamInfo<ShapeCase>& shape) { return std::string(shape.param.name); });

}  // namespace
