// The classic controls' event rules that the forms rely on, where Qt's defaults differ.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include "CheckBox.h"
#include "ComboBox.h"
#include "Forms.h"
#include "GroupBox.h"
#include "ModalBox.h"
#include "RadioButton.h"
#include "Timer.h"

namespace {

// A click on the button's indicator, where a click toggles it.
void ClickIndicator(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2)); }

// Setting a by code counts as a click, and so does the user's first click on b. Unchecking a and
// clicking b again add nothing, which leaves exactly a, b, c.
TEST(RadioButton, OnClickFiresWhenTheButtonBecomesCheckedOnly)
{
    TForm form;
    form.SetBounds(0, 0, 200, 200);
    auto* a = new TRadioButton(&form);
    auto* b = new TRadioButton(&form);
    auto* group = new TGroupBox(&form);
    // Its parent is the group box and not the form, so checking c leaves b checked; exclusivity
    // holds among buttons with the same parent.
    auto* c = new TRadioButton(group);
    a->SetBounds(8, 8, 100, 20);
    b->SetBounds(8, 32, 100, 20);
    group->SetBounds(8, 60, 150, 60);
    c->SetBounds(8, 20, 100, 20);
    std::vector<std::string> clicks;
    a->OnClick = [&](TObject* s) { clicks.push_back(s == a ? "a" : "?"); };
    b->OnClick = [&](TObject* s) { clicks.push_back(s == b ? "b" : "?"); };
    c->OnClick = [&](TObject* s) { clicks.push_back(s == c ? "c" : "?"); };
    form.Show();
    // Simulated clicks aim at positions inside the widgets, so the window has to be on screen
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    a->SetChecked(true);   // by code
    ClickIndicator(b);     // by the user; a is unchecked without an event
    ClickIndicator(b);     // already checked: nothing
    ClickIndicator(c);     // another parent, another group
    EXPECT_EQ(clicks, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(b->Checked());
    EXPECT_TRUE(c->Checked());
}

// The event follows the change of state and not its cause: the first SetChecked counts one, the
// repeat none, and the user's click, which unchecks the box, makes two.
TEST(CheckBox, OnClickFiresWheneverCheckedChanges)
{
    TForm form;
    auto* box = new TCheckBox(&form);
    box->SetBounds(8, 8, 100, 20);
    int clicks = 0;
    box->OnClick = [&](TObject*) { ++clicks; };
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    box->SetChecked(true);
    box->SetChecked(true);  // no change
    ClickIndicator(box);
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(clicks, 2);
}

TEST(ComboBox, TextFollowsTheStyleAndMinusOneSelectsNothing)
{
    TForm form;
    auto* list = new TComboBox(&form);
    list->SetStyle(TComboBoxStyle::csDropDownList);
    auto* drop = new TComboBox(&form);
    // Both styles go through the same steps; the differences are checked after the loop.
    for (TComboBox* box : {list, drop}) {
        box->Items()->Add("COM1");
        box->Items()->Add("COM2");
        EXPECT_EQ(box->ItemIndex(), -1) << "adding items selects none of them";
        EXPECT_EQ(box->Text(), "");
        box->SetItemIndex(1);
        EXPECT_EQ(box->Text(), "COM2");
        box->SetItemIndex(-1);
        EXPECT_EQ(box->ItemIndex(), -1);
    }
    // A pure list can show only a selected item, so clearing the selection also empties its text.
    EXPECT_EQ(list->Text(), "");
    // The editable style takes text that is not among the items, and that selects none of them.
    drop->SetText("LPT3");
    EXPECT_EQ(drop->Text(), "LPT3");
    EXPECT_EQ(drop->ItemIndex(), -1);
}

// The timer runs for 200 of its 300 ms and is then switched off and on. A resumed interval would
// tick after about 100 ms and a restarted one after about 300, so the limit of 250 tells them
// apart and leaves room for a slightly early tick.
TEST(Timer, EnablingAgainStartsANewInterval)
{
    TForm form;
    TTimer timer(&form);
    timer.SetInterval(300);
    QElapsedTimer clock;
    qint64 tickedAt = -1;
    timer.OnTimer = [&](TObject*) {
        // Keeps only the first tick; later ones must not overwrite the time. The clock starts
        // after the timer is enabled again, so the value counts from there.
        if (tickedAt < 0) tickedAt = clock.elapsed();
    };
    QTest::qWait(200);
    timer.SetEnabled(false);
    timer.SetEnabled(true);
    clock.start();
    ASSERT_TRUE(WaitUntil([&] { return tickedAt >= 0; }));
    // The old interval would have ended about 100 ms after the new start.
    EXPECT_GE(tickedAt, 250) << "the interval counts from the new start";
}

TEST(Forms, AFormWithoutBorderIconsHasNoCloseButton)
{
    TForm form;
    form.SetBorderIcons({false, false, false});
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowSystemMenuHint);
    // The first flag alone brings back the close button, while the minimize button stays away.
    form.SetBorderIcons({true, false, false});
    EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
}

}  // namespace
