#include <gtest/gtest.h>

#include "ModalBox.h"
#include "ScrambledText.h"

namespace {

TEST(UnscrambleText, OddLengthShowsError110AndLeavesTheOutputUnwritten)
{
    ModalBoxes boxes;
    String out = "untouched";
    UnscrambleText("ABC", "key123", out);
    EXPECT_EQ(out, "untouched");
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"error 110!!"});
}

TEST(UnscrambleText, WritesThePlainTextWithoutAMessage)
{
    ModalBoxes boxes;
    String out;
    UnscrambleText("616263", "", out);
    EXPECT_EQ(out, "abc");
    UnscrambleText("", "key123", out);
    EXPECT_EQ(out, "");
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST(UnscrambleText, ANonHexadecimalPairRaisesTheConversionError)
{
    String out = "untouched";
    EXPECT_THROW(UnscrambleText("61ZZ", "k", out), EConvertError);
    EXPECT_EQ(out, "untouched");
}

}  // namespace
