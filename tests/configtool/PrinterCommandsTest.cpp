#include <gtest/gtest.h>

#include <QTest>

#include "CheckStatusu.h"
#include "ModalBox.h"
#include "Netparameteru.h"
#include "PrinterSimProcess.h"
#include "TolvaneForms.h"
#include "Tolvaneu.h"

namespace {

class PrinterCommands : public ::testing::Test {
protected:
    void SetUp() override { CreateTolvaneForms(); }
};

// The reboot broadcasts, so its refusal is tested inside a private namespace (ConfigureNetnsTest).
TEST_F(PrinterCommands, EveryCommandRefusesARowWithoutAnAddress)
{
    // Before any search, and on an empty row below the found printers.
    for (int printers : {0, 2}) {
        for (int row = 1; row <= printers; ++row) PutPrinterInRow(row, "127.0.0." + std::to_string(row));
        SelectRow(printers + 1);
        for (TButton* button : {Form1->Button5, Form1->Button7, Form1->Button8}) {
            ModalBoxes boxes;
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Please select a existent printer!"})
                << button->Name() << " with " << printers << " printers";
            EXPECT_FALSE(Form2->isVisible());
            EXPECT_FALSE(Form3->isVisible());
            EXPECT_FALSE(Form1->ClientSocket1->Active());
            EXPECT_FALSE(Form1->IdUDPClient1->Active());
        }
    }
}

TEST_F(PrinterCommands, SelfTestSendsTheSevenBytesAndClosesTheConnection)
{
    PrinterSimProcess printer({"--bind", OwnLoopbackAddress()});
    PutPrinterInRow(1, OwnLoopbackAddress());
    ModalBoxes boxes;
    QTest::mouseClick(Form1->Button8, Qt::LeftButton);
    EXPECT_TRUE(Form1->ClientSocket1->Active());  // the connection is still being made
    ASSERT_TRUE(WaitUntil([&] { return !printer.RecordLines().empty(); }));
    EXPECT_EQ(printer.RecordLines(), std::vector<std::string>{"print 1D284102000002"});
    EXPECT_FALSE(Form1->ClientSocket1->Active());
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(PrinterCommands, SelfTestWhereNothingListensNamesTheAddress)
{
    const std::string address = OwnLoopbackAddress(1);
    PutPrinterInRow(1, address);
    ModalBoxes boxes;
    QTest::mouseClick(Form1->Button8, Qt::LeftButton);
    EXPECT_TRUE(boxes.Seen().empty());  // the outcome arrives later, from the event loop
    ASSERT_TRUE(WaitUntil([&] { return !boxes.Seen().empty(); }));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Not connect to printer : " + address + ".\rPlease Check!"});
    EXPECT_FALSE(Form1->ClientSocket1->Active());
}

TEST_F(PrinterCommands, ParameterSettingsFillTheFormFromTheSelectedRow)
{
    PutPrinterInRow(1, "192.168.123.100");
    PutPrinterInRow(2, "10.1.2.3");
    Form1->StringGrid1->SetCell(4, 2, "255.0.0.0");
    Form1->StringGrid1->SetCell(5, 2, "10.1.2.254");
    Form1->StringGrid1->SetCell(7, 2, "120");
    Form2->RadioButton1->SetChecked(true);

    QTest::mouseClick(Form1->Button5, Qt::LeftButton);
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_EQ(Form2->Edit1->Text(), "120");
    EXPECT_EQ(Form2->IPEdit1->GetIPString(), "10.1.2.3");
    EXPECT_EQ(Form2->IPEdit2->GetIPString(), "255.0.0.0");
    EXPECT_EQ(Form2->IPEdit3->GetIPString(), "10.1.2.254");
    EXPECT_TRUE(Form2->RadioButton1->Checked());  // the mode stays as the user left it

    // Opened again on another row while it stands open: that row's values.
    SelectRow(1);
    QTest::mouseClick(Form1->Button5, Qt::LeftButton);
    EXPECT_EQ(Form2->IPEdit1->GetIPString(), "192.168.123.100");
    EXPECT_EQ(Form2->Edit1->Text(), "90");
}

TEST_F(PrinterCommands, PrinterStatusResetsARunningStatusForm)
{
    PrinterSimProcess printer({"--bind", OwnLoopbackAddress(), "--status", "FFFFFFFF"});
    PutPrinterInRow(1, OwnLoopbackAddress());
    Form3->Show();
    QTest::mouseClick(Form3->Button3, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([] { return Form3->Shown()[1] == TLampColour::Red; }));
    Form3->Hide();

    QTest::mouseClick(Form1->Button7, Qt::LeftButton);
    EXPECT_TRUE(Form3->isVisible());
    EXPECT_EQ(Form3->Button3->Caption(), "Auto Status Star");
    EXPECT_FALSE(Form3->Timer1->Enabled());
    EXPECT_FALSE(Form3->ClientSocket1->Active());
    for (const TStatusLamp& lamp : Form3->Lamps) {
        EXPECT_TRUE(lamp.Grey->Visible());
        EXPECT_FALSE(lamp.Red->Visible());
        EXPECT_FALSE(lamp.Green->Visible());
    }
}

}  // namespace
