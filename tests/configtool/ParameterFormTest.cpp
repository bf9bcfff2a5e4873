#include <gtest/gtest.h>

#include <QTest>

#include "Application.h"
#include "Netparameteru.h"
#include "TolvaneForms.h"

namespace {

// Which of the mode controls can be used: radio buttons, time-out, the three addresses.
std::string Enabled()
{
    std::string s;
    for (TControl* c : std::initializer_list<TControl*>{Form2->RadioButton1, Form2->RadioButton2, Form2->Edit1,
                                                        Form2->IPEdit1, Form2->IPEdit2, Form2->IPEdit3})
        s += c->Enabled() ? '1' : '0';
    return s;
}

class ParameterForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateTolvaneForms();
        Form2->Show();
    }
};

TEST_F(ParameterForm, StartsInFixedModeWithTheDesignValues)
{
    EXPECT_EQ(Form2->Caption(), "Printer Parameter Settings");
    EXPECT_TRUE(Form2->RadioButton2->Checked());
    EXPECT_FALSE(Form2->RadioButton1->Checked());
    EXPECT_FALSE(Form2->CheckBox3->Checked());
    EXPECT_TRUE(Form2->CheckBox4->Checked());
    EXPECT_FALSE(Form2->CheckBox4->Visible());
    EXPECT_EQ(Form2->Edit1->Text(), "90");
    EXPECT_EQ(Form2->Edit1->MaxLength(), 3);
    EXPECT_EQ(Form2->IPEdit1->GetIPString(), "192.168.123.100");
    EXPECT_EQ(Form2->IPEdit2->GetIPString(), "255.255.255.0");
    EXPECT_EQ(Form2->IPEdit3->GetIPString(), "192.168.123.1");
    EXPECT_EQ(Form2->RadioButton2->Caption(), "Fix  IP Address");
    EXPECT_EQ(Form2->Label1->Caption(), "DHCP Timeout:" + std::string(31, ' ') + "s  [1,255]");
    EXPECT_EQ(Form2->Button1->Caption(), "Set Parameter(&S)");
    EXPECT_EQ(Form2->Button2->Caption(), "Return(&R)");
    EXPECT_EQ(Enabled(), "110111");
}

TEST_F(ParameterForm, TheModeAndTheRestoreBoxEnableTheirControls)
{
    QTest::mouseClick(Form2->RadioButton1, Qt::LeftButton);
    EXPECT_EQ(Enabled(), "111000");
    QTest::mouseClick(Form2->CheckBox3, Qt::LeftButton);
    EXPECT_EQ(Enabled(), "000000");
    QTest::mouseClick(Form2->CheckBox3, Qt::LeftButton);
    EXPECT_EQ(Enabled(), "111000");

    QTest::mouseClick(Form2->RadioButton2, Qt::LeftButton);
    EXPECT_EQ(Enabled(), "110111");
    QTest::mouseClick(Form2->CheckBox3, Qt::LeftButton);
    EXPECT_EQ(Enabled(), "000000");
    QTest::mouseClick(Form2->CheckBox3, Qt::LeftButton);
    EXPECT_EQ(Enabled(), "110111");  // the time-out stays disabled in fixed mode
}

TEST_F(ParameterForm, TheTimeOutEditTakesDigitsAndBackspaceOnly)
{
    QTest::mouseClick(Form2->RadioButton1, Qt::LeftButton);
    Form2->Edit1->SetText("");
    Form2->Edit1->setFocus();
    QTest::keyClicks(Form2->Edit1, "a1 ;-2x.");
    EXPECT_EQ(Form2->Edit1->Text(), "12");
    QTest::keyClick(Form2->Edit1, Qt::Key_Backspace);
    EXPECT_EQ(Form2->Edit1->Text(), "1");
    QTest::keyClicks(Form2->Edit1, "2345");
    EXPECT_EQ(Form2->Edit1->Text(), "123");  // a fourth digit is not taken

    // The clipboard shortcuts are control characters, discarded like the rest.
    Form2->Edit1->selectAll();
    QTest::keyClick(Form2->Edit1, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Form2->Edit1->Text(), "123");
}

TEST_F(ParameterForm, ReturnAndTheCloseBoxOnlyHideIt)
{
    QTest::mouseClick(Form2->Button2, Qt::LeftButton);
    EXPECT_FALSE(Form2->isVisible());
    Form2->Show();
    Form2->close();
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_FALSE(Application->Terminated());
}

}  // namespace
