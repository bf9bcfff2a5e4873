#include <set>

#include "HexText.h"
#include "MainFormFixture.h"
#include "PrinterCommands.h"
#include "TakesNothingPrinter.h"

namespace {

std::string HexOfAddress(const std::string& address)
{
    const TAddressOctets o = SplitAddress(address);
    return StrToHexText(String{static_cast<char>(o[0]), static_cast<char>(o[1]), static_cast<char>(o[2]),
                               static_cast<char>(o[3])});
}

TEST_F(MainFormTest, ANewAddressSentOverTheNetworkMovesLaterCommandsToItButNotPanel0)
{
    const std::string before = OwnPrinterAddress(0);
    const std::string after = OwnPrinterAddress(1);
    PrinterSimProcess oldPrinter({"--bind", before});
    PrinterSimProcess newPrinter({"--bind", after});
    form->IPEdit1->SetIPString(before);
    Click(form->RadioButton1);
    Click(form->RadioButton3);
    const String panel0 = Panel(0);
    form->IPEdit2->SetIPString(after);
    ModalBoxes boxes;

    Click(form->Button17);
    EXPECT_EQ(form->IPEdit1->GetIPString(), after);
    EXPECT_EQ(Panel(0), panel0);
    Click(form->Button2);

    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_EQ(Printed(oldPrinter), std::vector<std::string>{"1F1B1F91004950" + HexOfAddress(after)});
    EXPECT_EQ(Printed(newPrinter), std::vector<std::string>{"1D564200"});
}

TEST_F(MainFormTest, ARefusedNewAddressShowsItsMessageAndSendsNothing)
{
    const std::string address = OwnPrinterAddress(0);
    PrinterSimProcess printer({"--bind", address});
    form->IPEdit1->SetIPString(address);
    for (const char* refused : {"0.1.2.3", "224.0.0.5", "10.0.0.1", "10.0.0.255"}) {
        ModalBoxes boxes;
        form->IPEdit2->SetIPString(refused);
        Click(form->Button17);
        EXPECT_EQ(boxes.Texts(),
                  std::vector<std::string>{"New IP address is error!Please input a right new IP address!"})
            << refused;
        EXPECT_EQ(form->IPEdit1->GetIPString(), address);
    }
    EXPECT_TRUE(Printed(printer).empty());
    EXPECT_TRUE(form->CommandBuffer.empty());
}

TEST_F(MainFormTest, TheAddressStaysWhenTheNetworkFailsOrAPortCarriesTheCommand)
{
    form->IPEdit1->SetIPString(OwnPrinterAddress(1));
    form->IPEdit2->SetIPString("16.20.16.20");
    {
        ModalBoxes boxes;
        Click(form->Button17);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Connect error"});
    }
    EXPECT_EQ(form->IPEdit1->GetIPString(), OwnPrinterAddress(1));

    const std::string lp0 = PrinterPortFile();
    Click(form->RadioButton2);
    Click(form->Button17);
    EXPECT_EQ(StrToHexText(FileBytes(lp0)), "1F1B1F91004950101410101414");
    EXPECT_EQ(form->IPEdit1->GetIPString(), OwnPrinterAddress(1));
}

TEST_F(MainFormTest, ANewAddressThePrinterDidNotTakeShowsSendErrorAndLeavesTheAddress)
{
    const std::string before = OwnPrinterAddress(0);
    TakesNothingPrinter printer(before);
    form->IPEdit1->SetIPString(before);
    form->IPEdit2->SetIPString(OwnPrinterAddress(1));
    ModalBoxes boxes;
    Click(form->Button17);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Send error"});
    EXPECT_EQ(form->IPEdit1->GetIPString(), before);
}

TEST_F(MainFormTest, EachNewEthernetIdIsShownInThreeDigitFieldsAndSentAsShown)
{
    const std::string lp0 = PrinterPortFile();
    Click(form->RadioButton2);
    std::set<TEthernetID> drawn;
    for (int click = 0; click < 30; ++click) {
        Click(form->Button18);
        EXPECT_EQ(form->Edit2->Text(), "0");
        EXPECT_EQ(form->Edit3->Text(), "081");
        EXPECT_EQ(form->Edit4->Text(), "077");
        TEthernetID shown{0, 81, 77};
        for (int i = 0; i < 3; ++i) {
            TEdit* const fields[] = {form->Edit5, form->Edit6, form->Edit7};
            const String text = fields[i]->Text();
            ASSERT_EQ(text.size(), 3u) << text;
            shown[3 + static_cast<size_t>(i)] = StrToInt(text);
            EXPECT_GE(shown[3 + static_cast<size_t>(i)], 14);
            EXPECT_LE(shown[3 + static_cast<size_t>(i)], 254);
        }
        EXPECT_EQ(FileBytes(lp0), SetIDCommand(shown));
        drawn.insert(shown);
    }
    // Clicks a moment apart draw afresh: a clock read too coarsely would repeat identifiers.
    EXPECT_GE(drawn.size(), 28u);
}

TEST_F(MainFormTest, ANewEthernetIdIsShownAlsoWhenItsSendingFails)
{
    form->IPEdit1->SetIPString(OwnPrinterAddress(1));
    ModalBoxes boxes;
    Click(form->Button18);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Connect error"});
    EXPECT_EQ(form->Edit3->Text(), "081");
    EXPECT_EQ(form->Edit7->Text().size(), 3u);
}

}  // namespace
