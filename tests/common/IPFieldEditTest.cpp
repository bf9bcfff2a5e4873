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
    EXPECT_EQ(senders, std::vector<TObject*>(4, &form));
}

}  // namespace
