// The main form as created: design values, FormCreate's results, the grid, the web-site
// openers and Exit. No search here: that broadcasts and runs in SearchTest.
#include "Tolvaneu.h"

#include <gtest/gtest.h>

#include "Application.h"
#include "LocalAddresses.h"
#include "ModalBox.h"
#include "UrlCatcher.h"

namespace {

TForm1* CreateMainForm()
{
    Application->CreateForm(Form1);
    return Form1;
}

TEST(MainForm, FormCreateSetsCaptionLabelsGridAndStatusBar)
{
    TForm1* form = CreateMainForm();
    ASSERT_EQ(form, Form1);
    EXPECT_EQ(form->Caption(), "QM Ethernet Printer Config Tool V1.1");
    EXPECT_EQ(form->Label5->Caption(), "Mornelix Receipt Printers");
    EXPECT_FALSE(form->IdUDPClient1->Active());

    const std::vector<std::pair<int, String>> columns = {
        {30, "No."}, {70, "Name"}, {90, "MAC Adress"}, {90, "IP Adress"},
        {90, "Subnet Mask"}, {90, "GateWay"}, {60, "DHCP"}, {100, "DHCP Timeout(s)"}};
    ASSERT_EQ(form->StringGrid1->ColCount(), 8);
    EXPECT_EQ(form->StringGrid1->RowCount(), 51);
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(form->StringGrid1->ColWidths(c), columns[c].first);
        EXPECT_EQ(form->StringGrid1->Cells(c, 0), columns[c].second);
        for (int r = 1; r <= 50; ++r) EXPECT_EQ(form->StringGrid1->Cells(c, r), "");
    }
    EXPECT_EQ(form->StringGrid1->Row(), 1);

    const std::vector<LocalAddress> local = LocalIPv4Addresses();
    EXPECT_EQ(form->StatusBar1->SimpleText(),
              "  Local IP Adress:  " + (local.empty() ? String("127.0.0.1") : local.front().address));
    EXPECT_TRUE(form->StatusBar1->SimplePanel());
    EXPECT_EQ(form->StatusBar1->Font()->Size(), 14);
    EXPECT_EQ(form->StatusBar1->Font()->Name(), "Arial");
    EXPECT_EQ(form->StatusBar1->Font()->Color(), clRed);

    ASSERT_NE(cap_ip1, nullptr);
    EXPECT_EQ(cap_ip1->parent(), form);
    EXPECT_TRUE(static_cast<bool>(cap_ip1->OnCap));
    EXPECT_FALSE(static_cast<bool>(cap_ip1->OnError));
}

TEST(MainForm, HiddenFilterControlsHoldTheirItems)
{
    TForm1* form = CreateMainForm();
    EXPECT_FALSE(form->Memo1->Visible());
    EXPECT_FALSE(form->ComboBox1->Visible());
    EXPECT_FALSE(form->ComboBox2->Visible());
    EXPECT_FALSE(form->Edit5->Visible());
    const std::vector<String> items1 = {"协议", "源地址", "Sourse port", "目的地址", "目的端口", "内容"};
    ASSERT_EQ(form->ComboBox1->Items()->Count(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ((*form->ComboBox1->Items())[i], items1[static_cast<size_t>(i)]);
    EXPECT_EQ(form->ComboBox1->ItemIndex(), 2);
    EXPECT_EQ(form->ComboBox1->Text(), "Sourse port");
    ASSERT_EQ(form->ComboBox2->Items()->Count(), 2);
    EXPECT_EQ((*form->ComboBox2->Items())[0], "except");
    EXPECT_EQ(form->ComboBox2->Text(), "include");
    EXPECT_EQ(form->Edit5->Text(), "3000");
}

TEST(MainForm, ButtonsStandInOneColumnRightOfTheGrid)
{
    TForm1* form = CreateMainForm();
    const std::vector<std::pair<const char*, String>> buttons = {
        {"Button15", "Search Printers(&S)"},    {"Button5", "Printer Parameter Settings(&D)"},
        {"Button7", "Printer Status(&C)"},     {"Button8", "Print Self Test Page(&P)"},
        {"Button9", "Reboot Printer(&R)"},     {"Button3", "Exit(&E)"},
        {"Button18", "Visit Official Website"}};
    int top = -1;
    for (const auto& [name, caption] : buttons) {
        auto* b = form->findChild<TButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->Caption(), caption);
        EXPECT_GE(b->Left(), form->StringGrid1->Left() + form->StringGrid1->Width());
        EXPECT_EQ(b->Left(), form->Button15->Left());
        EXPECT_GT(b->Top(), top);
        top = b->Top();
    }
    EXPECT_GE(form->Label4->Top(), form->StringGrid1->Top() + form->StringGrid1->Height());
    EXPECT_EQ(form->Image1->Width(), 133);
    EXPECT_EQ(form->Image1->Height(), 39);
    for (const char* name : {"StringGrid1", "Label4", "Label5", "Label6", "Image1", "StatusBar1", "Memo1",
                             "ComboBox1", "ComboBox2", "Edit5", "IdUDPClient1", "cap_ip1"})
        EXPECT_NE(form->findChild<QObject*>(name), nullptr) << name;
}

TEST(MainForm, WebSiteOpenersOpenTheirStoredAddresses)
{
    TForm1* form = CreateMainForm();
    UrlCatcher browser;
    form->Button18->Click();
    form->Label6->OnClick(form->Label6);
    EXPECT_EQ(browser.opened,
              (std::vector<std::string>{"http://www.mornelix.example/", "http://www.mornelix.example/"}));
}

TEST(MainForm, ExitEndsTheProgram)
{
    TForm1* form = CreateMainForm();
    if (Application->MainForm() != form) GTEST_SKIP() << "needs a process of its own, as ctest runs it";
    form->Show();
    form->Button3->Click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(Application->Terminated());
}

TEST(MainForm, GridSelectsWholeRowsAndKeepsTheCurrentRowWhenCleared)
{
    TForm1* form = CreateMainForm();
    TStringGrid* grid = form->StringGrid1;
    grid->SetCell(3, 2, "10.77.0.11");
    grid->SetRow(2);
    EXPECT_EQ(grid->Row(), 2);
    const QList<QTableWidgetItem*> selected = grid->selectedItems();
    EXPECT_EQ(selected.size(), 8);
    grid->SetCell(3, 2, "");
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Cells(3, 2), "");
}

}  // namespace
