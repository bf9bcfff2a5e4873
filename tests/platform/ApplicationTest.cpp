/*
 * Drives real forms and the global application objects to check what happens around the event
 * loop: exceptions that escape a handler, message boxes, the wait cursor, closing a form and a
 * blocking sleep. Where a box is expected, a ModalBoxes object is created before the action that
 * shows it, and its record is read afterwards.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "Application.h"
#include "Button.h"
#include "Dialogs.h"
#include "ModalBox.h"
#include "Screen.h"
#include "Timer.h"

namespace {

TEST(DefaultExceptionHandler, ShowsTheMessageOfAnEscapedExceptionAndTheLoopGoesOn)
{
    TForm form;
    auto* button = new TButton(&form);
    button->SetName("Button1");
    int clicks = 0;
    button->OnClick = [&](TObject*) {
        ++clicks;
        throw EConvertError("'$G1' is not a valid integer value");
    };
    form.Show();

    ModalBoxes boxes;
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(boxes.Texts(), std::vector<std::string>{"'$G1' is not a valid integer value"});

    // The event loop still runs: a timer ticks and a second click is handled.
    TTimer timer(&form);
    timer.SetInterval(10);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) { ++ticks; };
    EXPECT_TRUE(WaitUntil([&] { return ticks >= 2; }));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    // The second click throws as well, so it adds a second box.
    EXPECT_EQ(boxes.Texts().size(), 2u);
}

TEST(DefaultExceptionHandler, CatchesStandardExceptionsToo)
{
    ModalBoxes boxes;
    // std::runtime_error is thrown here to cover exceptions from the standard library beside the
    // platform's own classes.
    Guarded([] { throw std::runtime_error("broken pipe"); });
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"broken pipe"});
}

TEST(MessageBoxes, ShowPlainTextUnderTheApplicationTitle)
{
    Application->SetTitle("QM Ethernet Printer Tool v5.0");
    ModalBoxes boxes;
    ShowMessage("<b>Connect error</b>");
    ASSERT_EQ(boxes.Seen().size(), 1u);
    // The tags must come through literally and not be taken as rich text.
    EXPECT_EQ(boxes.Seen()[0].text, "<b>Connect error</b>");
    EXPECT_EQ(boxes.Seen()[0].title, "QM Ethernet Printer Tool v5.0");
}

TEST(ScreenCursor, RestorerPutsTheDefaultBackWhenAHandlerThrows)
{
    ModalBoxes boxes;
    Guarded([] {
        Screen->SetCursor(crHourGlass);
        // Created after the hourglass is set, so ending at crDefault shows that it restores the
        // default and not the cursor it found. Its destructor runs while the exception unwinds.
        TCursorRestorer restore;
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        throw Exception("failed");
    });
    EXPECT_EQ(Screen->Cursor(), crDefault);
    // Null means Qt's stack of override cursors is empty, so no pushed cursor was left behind.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Forms, ClosingAFormThatIsNotTheMainFormOnlyHidesIt)
{
    TForm other;
    other.Show();
    other.Close();
    EXPECT_FALSE(other.isVisible());
    EXPECT_FALSE(Application->Terminated());
}

}  // namespace

namespace {

TEST(Sleep, BlocksTheThreadWithoutHandlingEvents)
{
    TForm form;
    TTimer timer(&form);
    timer.SetInterval(5);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) { ++ticks; };
    Sleep(60);
    // The 5 ms timer fell due during the 60 ms sleep, but Qt timers fire only when events are
    // processed.
    EXPECT_EQ(ticks, 0);
    // Shows that the timer was running all along, so the zero above came from the blocked loop.
    EXPECT_TRUE(WaitUntil([&] { return ticks > 0; }));
}

}  // namespace
