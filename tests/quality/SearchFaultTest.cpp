// Tolvane's search against hostile answers: rich text in the fields, the largest datagram
// the link carries, datagrams of zero bytes, and a flood of background packets while the
// closing box is open. The real main form runs in the PC namespace of the harness, the
// hostile printer in a printer namespace; nothing leaves them.
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <fstream>

#include <gtest/gtest.h>

#include "Application.h"
#include "HexText.h"
#include "HostilePeer.h"
#include "ModalBox.h"
#include "NetnsHarness.h"
#include "Tolvaneu.h"

namespace {

constexpr uint16_t kSinkPort = 50000;  // a port the test holds open on the PC, so no ICMP answers
constexpr int kPeerWaitMs = 8000;

using Row = std::vector<String>;

String Answer(const String& id, const String& name, const String& mac, const String& ip, const String& gateway)
{
    return "ID:" + id + ";DEVICENAME:" + name + ";MAC:" + mac + ";IP:" + ip + ";SUBNETWORK:255.255.255.0;GATEWAY:" +
           gateway + ";DHCP:OFF;DTIMEOUT:90;";
}

class HostileSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        net_ = NetnsHarness::Create(1, why);
        if (!net_) GTEST_SKIP() << "network namespaces unavailable: " << why;
        net_->EnterPc();
        sink_ = std::make_unique<UdpSocket>(kSinkPort);
        Application->CreateForm(Form1);
        form_ = Form1;
        form_->Show();
    }

    // A peer in the printer namespace: waits for the search request on port 3000, then
    // runs answer(socket) with its socket bound there.
    void StartPeer(std::function<void(UdpSocket&)> answer)
    {
        listening_ = false;
        peer_ = std::make_unique<NamespaceThread>(net_->PrinterNamespace(0), [this, answer] {
            UdpSocket port3000(3000);
            listening_ = true;
            if (port3000.Receive(kPeerWaitMs) != "B[]G") throw std::runtime_error("not the search request");
            answer(port3000);
        });
        while (!listening_ && !peer_->Finished()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void SendToPc(UdpSocket& from, const std::string& payload) { from.SendTo(net_->PcAddress(), kSinkPort, payload); }

    Row GridRow(int r) const
    {
        Row row;
        for (int c = 0; c < 8; ++c) row.push_back(form_->StringGrid1->Cells(c, r));
        return row;
    }
    void ExpectOnlyRows(const std::vector<Row>& rows) const
    {
        for (size_t r = 1; r <= 50; ++r)
            EXPECT_EQ(GridRow(int(r)), r <= rows.size() ? rows[r - 1] : Row(8)) << "row " << r;
    }
    std::vector<String> LogLines() const
    {
        std::vector<String> lines;
        const String& log = form_->Memo1->Text();
        for (size_t start = 0, end; (end = log.find("\r\n", start)) != String::npos; start = end + 2)
            lines.push_back(log.substr(start, end - start));
        return lines;
    }

    // Raises the MTU of every link of the harness to the largest an IP packet can use.
    void CarryWholeDatagrams()
    {
        const std::string mtu = "65535";
        std::string error;
        for (const auto& [ns, dev] : std::vector<std::pair<std::string, std::string>>{
                 {net_->SwitchNamespace(), "pc"}, {net_->SwitchNamespace(), "p0"}, {net_->SwitchNamespace(), "br0"},
                 {net_->PcNamespace(), net_->PcInterface()}, {net_->PrinterNamespace(0), net_->PcInterface()}})
            ASSERT_TRUE(NetnsHarness::Ip({"-n", ns, "link", "set", dev, "mtu", mtu}, &error)) << error;
    }

    std::unique_ptr<NetnsHarness> net_;
    std::unique_ptr<UdpSocket> sink_;
    std::unique_ptr<NamespaceThread> peer_;
    std::atomic<bool> listening_{false};
    TForm1* form_ = nullptr;
};

TEST_F(HostileSearch, RichTextAnswersLargestDatagramAndZeroBytesFillTheGridAsPlainText)
{
    CarryWholeDatagrams();
    const String rich = Answer("1", "<b>x</b>", "001122334455", "<img src=x>", "<i>g</i>");
    // The largest UDP payload of one IP packet, a complete answer at its very end.
    const String tail = Answer("2", "BIG", "A0B1C2D3E4F5", "10.77.0.10", "10.77.0.254");
    const String big = String(65507 - tail.size(), 'z') + tail;
    StartPeer([&](UdpSocket& s) {
        SendToPc(s, rich);
        SendToPc(s, String(1000, '\0'));
        SendToPc(s, String());
        SendToPc(s, big);
    });

    ModalBoxes boxes(700);
    QTest::mouseClick(form_->Button15, Qt::LeftButton);
    ASSERT_EQ(peer_->Failure(), "");
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Search printer completely!"});

    ExpectOnlyRows({{"1", "<b>x</b>", "001122334455;", "<img src=x>", "255.255.255.0", "<i>g</i>", "OFF", "90"},
                    {"2", "BIG", "A0B1C2D3E4F5;", "10.77.0.10", "255.255.255.0", "10.77.0.254", "OFF", "90"}});
    // What the grid shows is the text itself, never markup it interprets.
    const QTableWidgetItem* name = form_->StringGrid1->item(0, 1);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "<b>x</b>");
    EXPECT_EQ(form_->StringGrid1->item(0, 3)->text(), "<img src=x>");

    // The self-test command repeats the selected row's address in its message: as text.
    ASSERT_EQ(form_->StringGrid1->Row(), 1);
    ModalBoxes selfTest(50);
    std::vector<Qt::TextFormat> formats;
    selfTest.whileOpen = [&](QMessageBox* box) { formats.push_back(box->textFormat()); };
    QTest::mouseClick(form_->Button8, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return !selfTest.Seen().empty() && !formats.empty(); }, 3000));
    EXPECT_EQ(selfTest.Texts(), std::vector<std::string>{"Not connect to printer : <img src=x>.\rPlease Check!"});
    EXPECT_EQ(formats, std::vector<Qt::TextFormat>{Qt::PlainText});

    // Each datagram is one line: the zero-filled and the empty one add empty lines, the
    // large one arrives whole. (The host's own packets, IGMP for one, add lines of their own.)
    const std::vector<String> lines = LogLines();
    const std::vector<String> sent{rich, "", "", big};
    EXPECT_NE(std::search(lines.begin(), lines.end(), sent.begin(), sent.end()), lines.end()) << [&] {
        std::string sizes = "lines of the log, length and start:";
        for (const String& l : lines) sizes.append(" ").append(std::to_string(l.size())).append(":").append(StrToHexText(l.substr(0, 8)));
        return sizes;
    }();
}

// Resident memory of this process in bytes.
size_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * size_t(::sysconf(_SC_PAGESIZE));
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryMeasurable = false;  // the sanitizer keeps freed memory in quarantine
#else
constexpr bool kMemoryMeasurable = true;
#endif

TEST_F(HostileSearch, AFloodOfBackgroundPacketsKeepsTheProgramResponsiveAndTheGridRight)
{
    constexpr int kFlood = 100000;
    constexpr size_t kInFlightLines = 2000;  // well inside the capture socket's buffer
    const String first = Answer("1", "FIRST", "001122334455", "10.77.0.10", "10.77.0.254");
    const String last = Answer("2", "LAST", "A0B1C2D3E4F5", "10.77.0.11", "10.77.0.254");

    std::atomic<size_t> logBytes{0};  // the log's length, published by the main thread
    std::atomic<bool> peerDone{false};
    StartPeer([&](UdpSocket& s) {
        SendToPc(s, first);
        const size_t start = logBytes;
        size_t sentBytes = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int i = 0; i < kFlood; ++i) {
            while (sentBytes > logBytes - std::min(start, size_t(logBytes)) + kInFlightLines * 40) {
                if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("the program stopped reading");
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            // Text up to a zero byte, then what looks like a key but must never be read.
            String line = "background " + std::to_string(i);
            SendToPc(s, line + String(1, '\0') + "IP:6.6.6.6;DEVICENAME:EVIL;");
            sentBytes += line.size() + 2;
        }
        SendToPc(s, last);
        peerDone = true;
    });

    // Ticks every 10 ms: publishes the log's length, measures the gaps between ticks while
    // the closing box is open, and closes the box once the last answer has been read.
    QTimer probe;
    QElapsedTimer sinceTick, boxOpen;
    qint64 longestGap = 0;
    int ticks = 0;
    std::vector<std::string> boxTexts;
    QMessageBox* seen = nullptr;
    size_t memoryBefore = ResidentBytes();
    size_t memoryWithFullLog = 0;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const String& log = form_->Memo1->Text();
        logBytes = log.size();
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (box != seen) {
            seen = box;
            boxTexts.push_back(box->text().toStdString());
            boxOpen.start();
            sinceTick.start();
        }
        ++ticks;
        longestGap = std::max(longestGap, sinceTick.restart());
        const bool lastRead = peerDone && log.size() > last.size() &&
                              log.compare(log.size() - last.size() - 2, last.size() + 2, last + "\r\n") == 0;
        if (lastRead || boxOpen.elapsed() > 60000) {
            memoryWithFullLog = ResidentBytes();
            box->done(QMessageBox::Ok);
        }
    });
    probe.start(10);
    QTest::mouseClick(form_->Button15, Qt::LeftButton);
    probe.stop();
    ASSERT_EQ(peer_->Failure(), "");
    EXPECT_EQ(boxTexts, std::vector<std::string>{"Search printer completely!"});

    const std::vector<String> lines = LogLines();
    int background = 0;
    for (const String& line : lines) background += line.rfind("background ", 0) == 0;
    EXPECT_EQ(background, kFlood) << "every packet is read, none twice";
    ExpectOnlyRows({{"1", "FIRST", "001122334455;", "10.77.0.10", "255.255.255.0", "10.77.0.254", "OFF", "90"},
                    {"2", "LAST", "A0B1C2D3E4F5;", "10.77.0.11", "255.255.255.0", "10.77.0.254", "OFF", "90"}});

    EXPECT_LT(longestGap, 500) << "the timer waited this long (ms) while packets were read";
    EXPECT_GT(ticks, 5);
    const size_t logSize = form_->Memo1->Text().size();
    std::cout << "flood: " << lines.size() << " lines, " << logSize << " log bytes, read in " << boxOpen.elapsed()
              << " ms, longest gap between ticks " << longestGap << " ms, resident memory grew by "
              << (memoryWithFullLog - memoryBefore) / 1024 << " KiB\n";
    if (kMemoryMeasurable) {
        EXPECT_LT(memoryWithFullLog - memoryBefore, 3 * logSize + (16u << 20))
            << "memory is not bounded by the log's own size";
    }
}

}  // namespace
