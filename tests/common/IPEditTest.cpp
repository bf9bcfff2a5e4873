#include "IPEditFixture.h"
#include "ModalBox.h"

namespace {

struct WriteCase {
    const char* written;
    const char* read;
};

TEST_F(IPEditForm, WritingTheAddressFillsTheFieldsWithoutEvents)
{
    const WriteCase cases[] = {
        {"192.168.1.20", "192.168.1.20"},
        {"192.168.1", "192.168.1.20"},
        {"1.2.3", "192.168.1.20"},
        {"", "192.168.1.20"},
        {"abc", "192.168.1.20"},
        {"300.1.2.3", "255.1.2.3"},
        {"1..3.4", "1.255.3.4"},
        {"1.2.3.", "1.2.3.255"},
        {".1.2.3", "255.1.2.3"},
        {"1.2.3.4.5", "1.2.3.4"},
        {"1.2.3.4x", "1.2.3.255"},
        {"1.2.3.4 ", "1.2.3.255"},
        {"-1.2.3.4", "255.2.3.4"},
        {" 1.2.3.4", "1.2.3.4"},
        {"010.0x1F.$a.+7", "10.31.10.7"},
    };
    for (const WriteCase& c : cases) {
        ip->SetIPString(c.written);
        EXPECT_EQ(ip->GetIPString(), c.read) << "written \"" << c.written << "\"";
    }
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(errors.empty());
    // The fields show the values without leading zeros, the caret at column 0.
    EXPECT_EQ(F(0)->Text(), "10");
    EXPECT_EQ(F(1)->Text(), "31");
    EXPECT_EQ(F(1)->CaretColumn(), 0);
    EXPECT_FALSE(ip->GetError());
}

TEST_F(IPEditForm, ReadingUsesTheAcceptedValuesNotTheTexts)
{
    ip->SetIPString("10.20.30.40");
    FocusField(1, 0, 2);
    Key(Qt::Key_Delete);
    EXPECT_EQ(F(1)->Text(), "");
    EXPECT_EQ(ip->GetIPString(), "10.20.30.40") << "an emptied field reports what it held";
    Type("007");
    EXPECT_EQ(F(1)->Text(), "007");
    EXPECT_EQ(ip->GetIPString(), "10.7.30.40");
    EXPECT_EQ(changes, 2) << "0, then 7";
}

TEST_F(IPEditForm, AnErrorHandlerReadsTwoHundredFiftyFiveAndErrorTrue)
{
    ip->SetIPString("10.20.30.40");
    std::string seen;
    bool errorSeen = false;
    int fieldSeen = -1;
    ip->OnError = [&](TObject* sender, int field) {
        seen = ip->GetIPString();
        errorSeen = ip->GetError();
        fieldSeen = field;
        EXPECT_EQ(sender, &form);
    };
    FocusField(2, 0, 2);
    Type("9");
    Type("9");
    EXPECT_EQ(F(2)->Text(), "99");
    Type("9");  // 999
    EXPECT_EQ(seen, "255");
    EXPECT_TRUE(errorSeen);
    EXPECT_EQ(fieldSeen, 2);
    EXPECT_FALSE(ip->GetError());
    EXPECT_EQ(F(2)->Text(), "255");
    EXPECT_EQ(ip->GetIPString(), "10.20.255.40");
}

TEST_F(IPEditForm, AnErrorHandlerThatThrowsIsShownAndTheFieldStillRecovers)
{
    ModalBoxes boxes;
    ip->OnError = [](TObject*, int) { throw Exception("rejected"); };
    FocusField(0, 0, 1);
    Type("300");
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"rejected"});
    EXPECT_EQ(F(0)->Text(), "255");
    EXPECT_FALSE(ip->GetError());
    EXPECT_EQ(ip->GetIPString(), "255.0.0.0");
}

TEST_F(IPEditForm, ReadOnlyRefusesDigitsButTheKeysStillMove)
{
    ip->SetIPString("1.22.3.4");
    ip->SetReadOnly(true);
    EXPECT_TRUE(ip->GetReadOnly());
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(F(i)->ReadOnly());
    FocusField(0, 1, 0);
    Type("5");
    EXPECT_EQ(F(0)->Text(), "1");
    Type(".");
    EXPECT_EQ(Focus(), F(1));
    EXPECT_EQ(F(1)->SelLength(), 2);
    Key(Qt::Key_Left);
    EXPECT_EQ(Focus(), F(0));
    Key(Qt::Key_Right);
    EXPECT_EQ(Focus(), F(1));
    EXPECT_EQ(F(1)->CaretColumn(), 0);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Focus(), F(0));
    EXPECT_EQ(ip->GetIPString(), "1.22.3.4");
    EXPECT_EQ(changes, 0);
}

TEST_F(IPEditForm, CursorGoesToTheControlAndItsFields)
{
    EXPECT_EQ(ip->GetCursor(), crIBeam);
    ip->SetCursor(crHandPoint);
    EXPECT_EQ(ip->GetCursor(), crHandPoint);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(F(i)->Cursor(), crHandPoint);
    EXPECT_EQ(F(3)->cursor().shape(), Qt::PointingHandCursor);
}

}  // namespace
