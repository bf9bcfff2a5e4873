#include "MainFormFixture.h"

namespace {

TEST_F(MainFormTest, EachChoiceShowsItsConnectionTextAndFollowsItsOwnSettings)
{
    Click(form->RadioButton1);
    EXPECT_EQ(Panel(0), "COM1:19200,N,8,1,Hardware");
    Choose(form->ComComboBox1, 2);
    EXPECT_EQ(Panel(0), "COM3:19200,N,8,1,Hardware");
    EXPECT_EQ(form->CP->Port(), "COM3");
    Choose(form->ComComboBox2, 6);
    EXPECT_EQ(Panel(0), "COM3:115200,N,8,1,Hardware");
    EXPECT_EQ(form->CP->BaudRate(), br115200);

    Click(form->RadioButton2);
    EXPECT_FALSE(form->RadioButton1->Checked());
    EXPECT_EQ(Panel(0), "LPT1:");
    Choose(form->ComboBox25, 1);
    EXPECT_EQ(Panel(0), "LPT2:");

    Click(form->RadioButton3);
    EXPECT_EQ(Panel(0), "ETHERNET:192.168.123.100:9100");
    TypeIntoField(form->IPEdit1, 3, "7");
    EXPECT_EQ(Panel(0), "ETHERNET:192.168.123.7:9100");
    EXPECT_EQ(Panel(2), "");
}

TEST_F(MainFormTest, SettingsOfAnotherChoiceLeavePanel0AloneAndShowWhenTheirChoiceIsChecked)
{
    Choose(form->ComComboBox2, 2);
    EXPECT_EQ(Panel(0), "ETHERNET:192.168.123.100:9100");
    EXPECT_EQ(form->CP->BaudRate(), br9600) << "the port follows the list whatever the choice";
    Choose(form->ComComboBox1, 4);
    EXPECT_EQ(form->CP->Port(), "COM5");

    Click(form->RadioButton1);
    EXPECT_EQ(Panel(0), "COM5:9600,N,8,1,Hardware");
    TypeIntoField(form->IPEdit1, 0, "10");
    EXPECT_EQ(Panel(0), "COM5:9600,N,8,1,Hardware");
    Click(form->RadioButton3);
    EXPECT_EQ(Panel(0), "ETHERNET:10.168.123.100:9100");
}

TEST_F(MainFormTest, ClickingTheCheckedChoiceDoesNotRewritePanel0)
{
    form->StatusBar1->SetPanelText(0, "untouched");
    Click(form->RadioButton3);
    EXPECT_EQ(Panel(0), "untouched");
}

TEST_F(MainFormTest, WithoutASelectedLptItemTheLptTextIsTheColonAlone)
{
    form->ComboBox25->SetItemIndex(-1);
    Click(form->RadioButton2);
    EXPECT_EQ(Panel(0), ":");
    // A typed name is not the selected item.
    form->ComboBox25->setFocus();
    QTest::keyClicks(form->ComboBox25->lineEdit(), "LPT3");
    EXPECT_EQ(Panel(0), ":");
}

}  // namespace
