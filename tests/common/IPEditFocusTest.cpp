#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>

#include "Dialogs.h"
#include "IPEditFixture.h"
#include "ModalBox.h"

namespace {

TEST_F(IPEditForm, TabIntoTheControlLandsInFieldZeroAndTabWalksTheFields)
{
    F(0)->SetCaret(1);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focus(), F(0));
    EXPECT_EQ(F(0)->SelLength(), 0) << "the field never selects its text by itself";
    for (int i = 1; i < 4; ++i) {
        Key(Qt::Key_Tab);
        EXPECT_EQ(Focus(), F(i));
        EXPECT_EQ(F(i)->SelLength(), 0);
    }
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focus(), after);
}

TEST_F(IPEditForm, ShiftTabFromTheNextControlLandsInFieldZeroThenTheControlThenOut)
{
    after->setFocus();
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focus(), F(0));
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focus(), ip);
    EXPECT_EQ(ip->FocusedField(), -1);
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focus(), before);
}

TEST_F(IPEditForm, AClickIntoFieldTwoFromOutsideLandsInFieldZero)
{
    QTest::mouseClick(F(2), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Focus(), F(0));
    // Inside the control a click goes where it is aimed.
    QTest::mouseClick(F(2), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Focus(), F(2));
}

TEST_F(IPEditForm, FocusingAFieldByCodeFromOutsideLandsInFieldZero)
{
    F(3)->setFocus();
    EXPECT_EQ(Focus(), F(0));
    before->setFocus();
    ip->setFocus();
    EXPECT_EQ(Focus(), F(0));
}

TEST_F(IPEditForm, AClickOnTheControlsOwnAreaFocusesFieldZeroOnlyWhenNoFieldHasTheFocus)
{
    // Shift+Tab from field 0 leaves the control itself focused, with no field.
    F(0)->setFocus();
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(Focus(), ip);
    // On the first dot, between fields 0 and 1.
    const QPoint dot = F(0)->geometry().topRight() + QPoint(2, 6);
    QTest::mouseClick(ip, Qt::LeftButton, {}, dot);
    EXPECT_EQ(Focus(), F(0));

    F(0)->setFocus();
    Key(Qt::Key_Tab);
    Key(Qt::Key_Tab);
    ASSERT_EQ(Focus(), F(2));
    QTest::mouseClick(ip, Qt::LeftButton, {}, dot);
    EXPECT_EQ(Focus(), F(2));
}

TEST_F(IPEditForm, ADisabledControlTakesNoFocusAndNoKeys)
{
    ip->SetEnabled(false);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focus(), after);
    QTest::mouseClick(F(1), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Focus(), after);
    EXPECT_EQ(ip->FocusedField(), -1);
}

TEST_F(IPEditForm, TabStopFalseLeavesTheControlOutOfTheTabOrder)
{
    ip->SetTabStop(false);
    EXPECT_FALSE(ip->GetTabStop());
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(F(i)->TabStop());
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focus(), after);
    // A click still reaches it, and lands in field 0.
    QTest::mouseClick(F(2), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(Focus(), F(0));
}

}  // namespace

namespace {

TEST_F(IPEditForm, AMessageBoxInBetweenDoesNotMoveTheFocusBackToFieldZero)
{
    ModalBoxes boxes;
    ip->OnChange = [](TObject*) { ShowMessage("changed"); };
    FocusField(2, 0, 1);
    Type("7");
    ASSERT_EQ(boxes.Texts(), std::vector<std::string>{"changed"});
    // The offscreen platform has no window manager to give the form its activation back.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(Focus(), F(2));
    Type("8");
    EXPECT_EQ(F(2)->Text(), "78");
}

TEST_F(IPEditForm, PastingFromTheContextMenuKeepsTheFocusInTheField)
{
    ip->SetIPString("1.2.3.4");
    FocusField(2, 0, 1);
    QApplication::clipboard()->setText("45");
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), F(2)->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(F(2), &event);
    // The menu is a popup window of its own; its Paste entry pastes into the field.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    bool pasted = false;
    for (QAction* action : menu->actions())
        if (action->text().startsWith("&Paste")) {
            action->trigger();
            pasted = true;
        }
    ASSERT_TRUE(pasted);
    menu->close();
    EXPECT_EQ(F(2)->Text(), "45");
    EXPECT_TRUE(WaitUntil([this] { return Focus() == F(2); }, 1000));
    EXPECT_EQ(ip->GetIPString(), "1.2.45.4");
}

}  // namespace
