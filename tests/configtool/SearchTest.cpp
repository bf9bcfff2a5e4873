// The search end to end: the real main form in a private PC namespace, two simulated
// printers in namespaces of their own on one bridge. The broadcast never leaves them.
#include "Tolvaneu.h"

#include <QImage>
#include <QTest>
#include <cstring>

#include <gtest/gtest.h>

#include "Application.h"
#include "ExecGainsNoCapability.h"
#include "ModalBox.h"
#include "NetnsHarness.h"
#include "PrinterSimProcess.h"
#include "Screen.h"

namespace {

struct SimPrinter {
    String mac, name, timeout;
};
const SimPrinter kPrinters[2] = {{"001122334455", "POS-80", "90"}, {"A0B1C2D3E4F5", "KITCHEN", "30"}};

class Search : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        net_ = NetnsHarness::Create(2, why);
        if (!net_) GTEST_SKIP() << "network namespaces cannot be made here: " << why;
        for (int i = 0; i < 2; ++i) StartPrinter(i);
        net_->EnterPc();
        Application->CreateForm(Form1);
        form_ = Form1;
        form_->Show();
    }

    void TearDown() override
    {
        sims_[0].reset();
        sims_[1].reset();
    }

    void StartPrinter(int i)
    {
        net_->RunIn(net_->PrinterNamespace(i), [&] {
            sims_[i] = std::make_unique<PrinterSimProcess>(std::vector<std::string>{
                "--mac", kPrinters[i].mac, "--name", kPrinters[i].name, "--ip", net_->PrinterAddress(i),
                "--mask", "255.255.255.0", "--gateway", "10.77.0.254", "--timeout", kPrinters[i].timeout,
                "--id", std::to_string(i + 1)});
        });
    }

    // Clicks "Search Printers(&S)"; the closing box is answered after a moment, so the
    // answers are read in its message loop. Returns the texts of the boxes shown.
    std::vector<std::string> ClickSearch()
    {
        ModalBoxes boxes(700);
        QTest::mouseClick(form_->Button15, Qt::LeftButton);
        return boxes.Texts();
    }

    std::vector<String> GridRow(int r) const
    {
        std::vector<String> row;
        for (int c = 0; c < 8; ++c) row.push_back(form_->StringGrid1->Cells(c, r));
        return row;
    }

    std::vector<String> ExpectedRow(int row, int printer) const
    {
        const SimPrinter& p = kPrinters[printer];
        return {IntToStr(row), p.name, p.mac + ";", net_->PrinterAddress(printer), "255.255.255.0",
                "10.77.0.254", "OFF", p.timeout};
    }

    // The rows hold the printers in the order their answers arrived.
    void ExpectPrinterRows(std::vector<int> printers)
    {
        const size_t rows = printers.size();
        for (size_t r = 1; r <= rows; ++r) {
            const int printer = GridRow(static_cast<int>(r))[1] == kPrinters[0].name ? 0 : 1;
            EXPECT_EQ(GridRow(static_cast<int>(r)), ExpectedRow(static_cast<int>(r), printer)) << "row " << r;
            printers.erase(std::remove(printers.begin(), printers.end(), printer), printers.end());
        }
        EXPECT_TRUE(printers.empty()) << "a printer is missing from the grid; the log:\n" << form_->Memo1->Text();
    }

    std::unique_ptr<NetnsHarness> net_;
    std::unique_ptr<PrinterSimProcess> sims_[2];
    TForm1* form_ = nullptr;
};

TEST_F(Search, FindsBothPrintersAndStartsEachSearchFromAnEmptyGrid)
{
    EXPECT_EQ(form_->StatusBar1->SimpleText(), "  Local IP Adress:  " + net_->PcAddress());

    EXPECT_EQ(ClickSearch(), std::vector<std::string>{"Search printer completely!"});
    EXPECT_EQ(Screen->Cursor(), crDefault);
    ExpectPrinterRows({0, 1});
    for (int r = 3; r <= 50; ++r) EXPECT_EQ(GridRow(r), std::vector<String>(8)) << "row " << r;

    if (const char* path = std::getenv("TOLVANE_SCREENSHOT")) form_->grab().save(path);

    // Each printer got exactly the four request bytes once.
    for (auto& sim : sims_) {
        sim->Stop();
        EXPECT_EQ(sim->RecordLines(), std::vector<std::string>{"udp 425B5D47"});
    }

    // The capture stopped with the search: a late answer reaches neither the log nor the grid.
    const String log = form_->Memo1->Text();
    net_->RunIn(net_->PrinterNamespace(0),
                [&] { NetnsHarness::SendUdp(net_->PcAddress(), 50000, "ID:3;IP:10.77.0.99;", 3000); });
    WaitUntil([] { return false; }, 300);
    EXPECT_EQ(form_->Memo1->Text(), log);
    EXPECT_EQ(GridRow(3), std::vector<String>(8));

    // With the second printer gone, the next search shows only the first one.
    sims_[1].reset();
    StartPrinter(0);
    EXPECT_EQ(ClickSearch(), std::vector<std::string>{"Search printer completely!"});
    ExpectPrinterRows({0});
    for (int r = 2; r <= 50; ++r) EXPECT_EQ(GridRow(r), std::vector<String>(8)) << "row " << r;
}

// An emptied filter control is reported, and the search goes on keeping every packet.
TEST_F(Search, EmptyFilterControlIsReportedAndTheSearchGoesOn)
{
    form_->Edit5->SetText("");
    EXPECT_EQ(ClickSearch(), (std::vector<std::string>{"error 0!", "Search printer completely!"}));
    EXPECT_EQ(form_->FilterText, "");
    ExpectPrinterRows({0, 1});
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

// Without CAP_NET_RAW for the capture program the capture cannot start: its message is
// shown, nothing is sent, and the cursor comes back.
TEST_F(Search, CaptureThatCannotStartEndsTheSearchBeforeTheRequest)
{
    std::vector<std::string> boxes;
    {
        ExecGainsNoCapability noCapability;
        ASSERT_TRUE(noCapability.Set()) << strerror(errno);
        boxes = ClickSearch();
    }

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("CAP_NET_RAW"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("setcap cap_net_raw+ep"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("/tolvane-capture"), std::string::npos) << boxes[0];
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_FALSE(form_->IdUDPClient1->Active());
    for (auto& sim : sims_) {
        sim->Stop();
        EXPECT_TRUE(sim->RecordLines().empty());
    }
}

}  // namespace
