#include <QClipboard>
#include <QInputMethodEvent>

#include "IPEditFixture.h"

namespace {

TEST_F(IPEditForm, TypingTwoFiveSixOverASelectedZero)
{
    FocusField(1, 0, 1);
    Type("2");
    EXPECT_EQ(F(1)->Value(), 2);
    Type("5");
    EXPECT_EQ(F(1)->Value(), 25);
    EXPECT_EQ(changes, 2);
    Type("6");
    EXPECT_EQ(errors, std::vector<int>{1});
    EXPECT_EQ(F(1)->Text(), "255");
    EXPECT_EQ(F(1)->Value(), 255);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(F(1)->CaretColumn(), 0);
    EXPECT_EQ(Focus(), F(1));
    EXPECT_EQ(senders, std::vector<TObject*>(4, &form)) << "events name the control's parent";
}

TEST_F(IPEditForm, ACompletedOctetMovesOnWithTheNextTextSelected)
{
    ip->SetIPString("0.0.0.45");
    FocusField(0, 0, 1);
    Type("192");
    EXPECT_EQ(F(0)->Value(), 192);
    EXPECT_EQ(changes, 3) << "1, 19 and 192";
    EXPECT_EQ(Focus(), F(1));
    EXPECT_EQ(F(1)->SelStart(), 0);
    EXPECT_EQ(F(1)->SelLength(), 1);
    Type("168");
    Type("1");
    Type(".");
    EXPECT_EQ(Focus(), F(3));
    EXPECT_EQ(F(3)->SelLength(), 2);
    Type("100");
    EXPECT_EQ(Focus(), F(3)) << "the fourth field keeps the focus";
    EXPECT_EQ(ip->GetIPString(), "192.168.1.100");
}

TEST_F(IPEditForm, LeadingZerosStayAsTypedAndStillComplete)
{
    ip->SetIPString("1.2.3.4");
    FocusField(2, 0, 1);
    Type("007");
    EXPECT_EQ(F(2)->Text(), "007");
    EXPECT_EQ(F(2)->Value(), 7);
    EXPECT_EQ(changes, 2) << "0, then 7";
    EXPECT_EQ(Focus(), F(3));
    EXPECT_EQ(ip->GetIPString(), "1.2.7.4");
}

TEST_F(IPEditForm, ADigitAtColumnZeroIsTestedWhereverTheCaretStands)
{
    ip->SetIPString("12.12.0.0");
    FocusField(0, 0, 0);
    Type("3");  // 312
    EXPECT_EQ(errors, std::vector<int>{0});
    EXPECT_EQ(F(0)->Text(), "255");
    EXPECT_EQ(F(0)->CaretColumn(), 0);
    EXPECT_EQ(Focus(), F(0));

    FocusField(1, 0, 0);
    Type("1");  // 112
    EXPECT_EQ(F(1)->Text(), "112");
    EXPECT_EQ(F(1)->Value(), 112);
    EXPECT_EQ(F(1)->CaretColumn(), 1);
    EXPECT_EQ(Focus(), F(1)) << "three characters, but the caret is not behind them";
    EXPECT_TRUE(errors.empty());
}

TEST_F(IPEditForm, ADotMovesOnOnlyWithoutSelectionAndWithText)
{
    ip->SetIPString("1.2.3.4");
    struct Case {
        const char* name;
        int field, selStart, selLength;
        bool emptied;
        int focusAfter;
    };
    const Case cases[] = {
        {"caret behind the text", 1, 1, 0, false, 2},
        {"caret before the text", 1, 0, 0, false, 2},
        {"text selected", 1, 0, 1, false, 1},
        {"empty field", 1, 0, 0, true, 1},
        {"fourth field", 3, 1, 0, false, 3},
    };
    for (const Case& c : cases) {
        FocusField(c.field, c.selStart, c.selLength);
        if (c.emptied) Key(Qt::Key_Delete);
        const std::string textBefore = F(c.field)->Text();
        Type(".");
        EXPECT_EQ(Focus(), F(c.focusAfter)) << c.name;
        EXPECT_EQ(F(c.field)->Text(), textBefore) << c.name << ": the dot is never inserted";
        if (c.focusAfter != c.field) {
            EXPECT_EQ(F(c.focusAfter)->SelLength(), 1) << c.name;
        }
        F(1)->SetValue(2);
    }
    EXPECT_EQ(changes, 0);
}

TEST_F(IPEditForm, OtherCharactersAreDiscarded)
{
    ip->SetIPString("1.2.3.4");
    FocusField(1, 1, 0);
    Type("a Z-+$,/");
    Key(Qt::Key_Return);
    Key(Qt::Key_Escape);
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(F(1)->Text(), "2");
    EXPECT_EQ(F(1)->SelLength(), 0);
    EXPECT_EQ(Focus(), F(1));
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(IPEditForm, CharactersFromAnInputMethodGoThroughTheSameFilter)
{
    ip->SetIPString("1.2.3.4");
    FocusField(1, 0, 1);
    QInputMethodEvent commit;
    commit.setCommitString("4a\u00e9 5");
    QApplication::sendEvent(Focus(), &commit);
    EXPECT_EQ(F(1)->Text(), "45");
    EXPECT_EQ(F(1)->Value(), 45);
    QInputMethodEvent dot;
    dot.setCommitString(".");
    QApplication::sendEvent(Focus(), &dot);
    EXPECT_EQ(Focus(), F(2));
    EXPECT_EQ(F(1)->Text(), "45");
}

TEST_F(IPEditForm, BackspaceAtColumnZeroMovesBackAndIsStillHandledWhereTyped)
{
    ip->SetIPString("1.22.33.4");
    FocusField(2, 0, 0);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Focus(), F(1));
    EXPECT_EQ(F(1)->CaretColumn(), 2) << "caret at the end of the previous field";
    EXPECT_EQ(F(2)->Text(), "33");

    FocusField(2, 0, 2);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Focus(), F(1));
    EXPECT_EQ(F(1)->CaretColumn(), 2);
    EXPECT_EQ(F(2)->Text(), "") << "the selection is deleted in the field it was typed in";
    EXPECT_EQ(F(2)->Value(), 33);
    EXPECT_EQ(ip->GetIPString(), "1.22.33.4");
    EXPECT_EQ(changes, 0);

    // Anywhere else it only deletes; in field 0 it stays put.
    FocusField(1, 2, 0);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(F(1)->Text(), "2");
    EXPECT_EQ(Focus(), F(1));
    FocusField(0, 0, 0);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Focus(), F(0));
    EXPECT_EQ(F(0)->Text(), "1");
}

TEST_F(IPEditForm, ArrowsAtTheEdgesMoveBetweenFields)
{
    ip->SetIPString("11.22.33.44");
    struct Case {
        const char* name;
        Qt::Key key;
        int field, selStart, selLength;
        int focusAfter, caretAfter;
    };
    const Case cases[] = {
        {"right at the end", Qt::Key_Right, 1, 2, 0, 2, 0},
        {"left at column 0", Qt::Key_Left, 2, 0, 0, 1, 2},
        {"left with the whole text selected", Qt::Key_Left, 2, 0, 2, 1, 2},
        {"right inside the text", Qt::Key_Right, 1, 1, 0, 1, 2},
        {"left inside the text", Qt::Key_Left, 1, 1, 0, 1, 0},
        {"right with the whole text selected", Qt::Key_Right, 1, 0, 2, 1, 2},
        {"right at the end of the fourth field", Qt::Key_Right, 3, 2, 0, 3, 2},
        {"left at column 0 of the first field", Qt::Key_Left, 0, 0, 0, 0, 0},
        {"left in the first field with its text selected", Qt::Key_Left, 0, 0, 2, 0, 0},
    };
    for (const Case& c : cases) {
        FocusField(c.field, c.selStart, c.selLength);
        Key(c.key);
        EXPECT_EQ(Focus(), F(c.focusAfter)) << c.name;
        EXPECT_EQ(F(c.focusAfter)->SelLength(), 0) << c.name;
        EXPECT_EQ(F(c.focusAfter)->CaretColumn(), c.caretAfter) << c.name;
        if (c.focusAfter != c.field) {
            EXPECT_EQ(F(c.field)->SelLength(), 0) << c.name << ": left collapsed";
        }
    }
    EXPECT_EQ(ip->GetIPString(), "11.22.33.44");
}

TEST_F(IPEditForm, PastedTextsAreTestedLikeTypedOnes)
{
    struct Case {
        const char* pasted;
        const char* shown;
        int value;
        bool rejected;
        int focusAfter;
    };
    const Case cases[] = {
        {"$FF", "$FF", 255, false, 2},
        {"1a", "255", 255, true, 1},
        {" 1 ", "255", 255, true, 1},
        {"12345", "123", 123, false, 2},
        {"x1", "x1", 1, false, 1},
    };
    for (const Case& c : cases) {
        ip->SetIPString("1.2.3.4");
        FocusField(1, 0, 1);
        QApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        Key(Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(F(1)->Text(), c.shown) << c.pasted;
        EXPECT_EQ(F(1)->Value(), c.value) << c.pasted;
        EXPECT_EQ(errors.size(), c.rejected ? 1u : 0u) << c.pasted;
        EXPECT_EQ(changes, 1) << c.pasted;
        EXPECT_EQ(Focus(), F(c.focusAfter)) << c.pasted;
    }
}

TEST_F(IPEditForm, ValuesWrittenByCodeFireNothingAndLeaveAnEqualTextAlone)
{
    ip->SetIPString("1.2.3.4");
    FocusField(0, 0, 1);
    Type("007");
    ASSERT_EQ(F(0)->Text(), "007");
    changes = 0;
    F(0)->SetValue(7);
    EXPECT_EQ(F(0)->Text(), "7");
    F(1)->SetCaret(1);
    F(1)->SetValue(2);
    EXPECT_EQ(F(1)->CaretColumn(), 1) << "the same text is not touched";
    F(2)->SetValue(200);
    EXPECT_EQ(F(2)->CaretColumn(), 0);
    EXPECT_EQ(ip->GetIPString(), "7.2.200.4");
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
