/*
 * Clicks the buttons of the real status form and checks the lamps it shows for simulated printers.
 * A test writes status bytes to a file, the simulator answers with them, and the form's timer asks
 * the printer in the selected grid row of Form1. Answers arrive while the message loop runs, so
 * the tests wait with WaitUntil for the lamp text they expect. The forms live as long as the test
 * process, so a test that starts auto status must also end with it stopped.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>

#include "CheckStatusu.h"
#include "LampPictures.h"
#include "ModalBox.h"
#include "PrinterSimProcess.h"
#include "TolvaneForms.h"
#include "Tolvaneu.h"

namespace {

// A simulated printer on a loopback address of its own whose status bytes the test sets.
class StatusPrinter {
public:
    // The file name is built from the address, so printers with different indexes keep separate
    // status files.
    StatusPrinter(int index, const std::string& status)
        : address_(OwnLoopbackAddress(index)), file_("/tmp/status-form-" + address_)
    {
        // Written before the simulator starts, so even the first query finds a status.
        SetStatus(status);
        sim_ = std::make_unique<PrinterSimProcess>(std::vector<std::string>{"--bind", address_, "--status-file", file_});
    }
    ~StatusPrinter() { std::remove(file_.c_str()); }
    // Opening truncates the file, so the six digits of 000000 leave nothing of a longer status
    // behind. The temporary stream closes at the end of the statement, so the text is written out
    // before the call returns.
    void SetStatus(const std::string& hex) { std::ofstream(file_) << hex; }
    const std::string& Address() const { return address_; }

private:
    // Declaration order counts: file_ is initialised from address_, which must therefore come
    // first.
    std::string address_;
    std::string file_;
    std::unique_ptr<PrinterSimProcess> sim_;
};

class StatusForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateTolvaneForms();
        // An earlier test may have left the form hidden, as the one for Return does.
        Form3->Show();
    }
    // The caption names what the next click does, so "Auto Status Star" means stopped. Checking it
    // first catches a test that left auto status running.
    void StartAutoStatus()
    {
        ASSERT_EQ(Form3->Button3->Caption(), "Auto Status Star");
        QTest::mouseClick(Form3->Button3, Qt::LeftButton);
        EXPECT_EQ(Form3->Button3->Caption(), "Auto Status Stop");
        EXPECT_TRUE(Form3->Timer1->Enabled());
    }
};

TEST_F(StatusForm, StatusBytesOfThePrinterLightTheLampsAtEveryTick)
{
    StatusPrinter printer(0, "00000000");
    PutPrinterInRow(1, printer.Address());
    EXPECT_EQ(LampsOnScreen(), "----------");
    StartAutoStatus();

    // The order counts, since a half-set pair keeps the lamp of the case before. In 44400C77 the
    // first byte holds 40 (row 8 red) and 04 (row 7 green), the second 40 (row 5 red), the third
    // both bits of the pair 0C (row 6 red); the fourth byte lights nothing.
    const struct {
        const char* status;
        const char* lamps;
    } cases[] = {
        {"00000000", "GGGGGGRGGG"},
        {"FFFFFFFF", "GRRRRRGRRR"},
        {"20080300", "GRRRGGRGGG"},
        {"20080100", "GRRRGGRGGG"},  // one bit of the pair: row 4 keeps its red
        {"000000", "R---------"},   // an answer of three bytes: off-line, auto status goes on
        {"44400C77", "GGGGRRGRGG"},
    };
    for (const auto& c : cases) {
        printer.SetStatus(c.status);
        // The timer ticks once a second, so 3000 ms cover a query already under way with the old
        // status and the ones after it.
        EXPECT_TRUE(WaitUntil([&] { return LampsOnScreen() == c.lamps; }, 3000))
            << c.status << " shows " << LampsOnScreen();
        EXPECT_EQ(Form3->Button3->Caption(), "Auto Status Stop") << c.status;
    }

    // The toggle's stop: all grey and no further query changes them.
    QTest::mouseClick(Form3->Button3, Qt::LeftButton);
    EXPECT_EQ(Form3->Button3->Caption(), "Auto Status Star");
    EXPECT_FALSE(Form3->Timer1->Enabled());
    EXPECT_FALSE(Form3->ClientSocket1->Active());
    EXPECT_EQ(LampsOnScreen(), "----------");
    // The condition never holds, so this waits the full 1300 ms, longer than one tick of 1000 ms:
    // a timer still running would have queried again by then.
    WaitUntil([] { return false; }, 1300);
    EXPECT_EQ(LampsOnScreen(), "----------");
}

TEST_F(StatusForm, ARefusedConnectionStopsAutoStatusWithTheOffLinePattern)
{
    // Records boxes from here on; the empty list at the end shows that the lamps alone tell of the
    // failure.
    ModalBoxes boxes;
    PutPrinterInRow(1, OwnLoopbackAddress(1));  // nothing listens there
    StartAutoStatus();
    ASSERT_TRUE(WaitUntil([] { return Form3->Button3->Caption() == "Auto Status Star"; }));
    EXPECT_EQ(LampsOnScreen(), "R---------");
    EXPECT_FALSE(Form3->Timer1->Enabled());
    EXPECT_FALSE(Form3->ClientSocket1->Active());
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(StatusForm, EachTickAsksThePrinterSelectedAtThatMoment)
{
    ModalBoxes boxes;
    StatusPrinter first(0, "00000000");
    StatusPrinter second(1, "FFFFFFFF");
    PutPrinterInRow(1, first.Address());
    PutPrinterInRow(2, second.Address());
    // PutPrinterInRow selects the row it fills, so row 2 is selected at this point and row 1 has
    // to be chosen again.
    SelectRow(1);
    StartAutoStatus();
    ASSERT_TRUE(WaitUntil([] { return LampsOnScreen() == "GGGGGGRGGG"; }));

    // Only the selection changes; auto status is neither stopped nor restarted.
    SelectRow(2);
    ASSERT_TRUE(WaitUntil([] { return LampsOnScreen() == "GRRRRRGRRR"; }, 3000));
    EXPECT_EQ(Form3->Button3->Caption(), "Auto Status Stop");

    // A row without a printer: the next tick fails its lookup and stops auto status.
    SelectRow(3);
    // The grid is shared by the tests of the process. They fill rows 1 and 2 here, and row 3 must
    // stay without an address for this step.
    ASSERT_TRUE(WaitUntil([] { return Form3->Button3->Caption() == "Auto Status Star"; }, 3000));
    EXPECT_EQ(LampsOnScreen(), "R---------");
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(StatusForm, ReturnAndTheCloseBoxOnlyHideTheForm)
{
    StatusPrinter printer(0, "00000000");
    PutPrinterInRow(1, printer.Address());
    StartAutoStatus();
    ASSERT_TRUE(WaitUntil([] { return LampsOnScreen() == "GGGGGGRGGG"; }));

    // The close box hides the form; auto status goes on behind it.
    Form3->close();
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_TRUE(Form3->Timer1->Enabled());
    printer.SetStatus("FFFFFFFF");
    // Lamps are read from the pictures' own Visible property, which follows the answers even while
    // the form is hidden.
    EXPECT_TRUE(WaitUntil([] { return LampsOnScreen() == "GRRRRRGRRR"; }, 3000));

    // The form must be on screen again for the click on Return, which, unlike the close box, also
    // stops the timer and greys the lamps.
    Form3->Show();
    QTest::mouseClick(Form3->Button2, Qt::LeftButton);
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_FALSE(Form3->Timer1->Enabled());
    EXPECT_EQ(Form3->Button3->Caption(), "Auto Status Star");
    EXPECT_EQ(LampsOnScreen(), "----------");
}

TEST_F(StatusForm, TheDesignCaptionsAndTwoColumnsOfLamps)
{
    EXPECT_EQ(Form3->Caption(), "Check Printer Status");
    EXPECT_EQ(Form3->Label111->Caption(), "Status List of the Printer ");
    EXPECT_FALSE(Form3->Button4->Visible());
    EXPECT_EQ(Form3->Button4->Caption(), "Check Status");
    EXPECT_EQ(Form3->Timer1->Interval(), 1000);
    EXPECT_EQ(Form3->ClientSocket1->Port(), 4000);
    // Lamps 0 to 4 form the left column and 5 to 9 the right one, so i = 0 compares rows 1 and 6.
    for (int i = 0; i < 5; ++i) {
        const TStatusLamp& left = Form3->Lamps[static_cast<size_t>(i)];
        const TStatusLamp& right = Form3->Lamps[static_cast<size_t>(i + 5)];
        EXPECT_EQ(left.Grey->Top(), right.Grey->Top()) << i;
        // The left label must end before the right column's pictures begin, or the text would run
        // under them.
        EXPECT_LT(left.Label->Left() + left.Label->Width(), right.Grey->Left()) << i;
        EXPECT_EQ(left.Grey->Width(), 32);
        // A row's three pictures lie on the same spot, and the colour shown depends on which one
        // is visible.
        EXPECT_EQ(left.Red->Left(), left.Grey->Left());
        EXPECT_EQ(left.Green->Top(), left.Grey->Top());
    }
    EXPECT_EQ(Form3->findChild<TLabel*>("Label10")->Caption(), "Unrestorable error");
    for (const TStatusLamp& lamp : Form3->Lamps) {
        EXPECT_EQ(lamp.Grey->Picture(), LampPicture(TLampColour::Grey)) << lamp.Grey->Name();
        EXPECT_EQ(lamp.Red->Picture(), LampPicture(TLampColour::Red)) << lamp.Red->Name();
        EXPECT_EQ(lamp.Green->Picture(), LampPicture(TLampColour::Green)) << lamp.Green->Name();
    }
}

// Round (the corners transparent), lit from the upper left, and each of its own colour.
TEST(LampPicture, ARoundShadedLampOfItsColour)
{
    // The limits are loose on purpose of shading: red or green must lead both other channels by
    // more than 80, while grey allows neighbouring channels to differ by less than 12.
    const struct {
        TLampColour colour;
        const char* name;
        std::function<bool(const QColor&)> looks;
    } cases[] = {
        {TLampColour::Grey, "grey",
         [](const QColor& c) { return std::abs(c.red() - c.green()) < 12 && std::abs(c.green() - c.blue()) < 12; }},
        {TLampColour::Red, "red", [](const QColor& c) { return c.red() > c.green() + 80 && c.red() > c.blue() + 80; }},
        {TLampColour::Green, "green",
         [](const QColor& c) { return c.green() > c.red() + 80 && c.green() > c.blue() + 80; }},
    };
    for (const auto& c : cases) {
        const QImage picture = LampPicture(c.colour);
        EXPECT_EQ(picture.size(), QSize(32, 32)) << c.name;
        for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)})
            EXPECT_EQ(picture.pixelColor(corner).alpha(), 0) << c.name;
        // Just off the middle of the 32 by 32 picture, where the lamp must be fully opaque.
        const QColor body = picture.pixelColor(18, 18);
        EXPECT_EQ(body.alpha(), 255) << c.name;
        EXPECT_TRUE(c.looks(body)) << c.name << " body " << body.name().toStdString();
        // Both points lie inside the round lamp, one towards the upper left and one towards the
        // lower right, so the first must be the lighter.
        EXPECT_GT(picture.pixelColor(11, 10).lightness(), picture.pixelColor(24, 24).lightness()) << c.name;
    }
}

}  // namespace
