#include <gtest/gtest.h>

#include "IPAddressText.h"

namespace {

struct ParseCase {
    const char* text;
    const char* octets;  // "" when nothing is written
};

std::string Joined(const std::optional<std::array<Byte, 4>>& o)
{
    if (!o) return "";
    return std::to_string((*o)[0]) + "." + std::to_string((*o)[1]) + "." + std::to_string((*o)[2]) + "." +
           std::to_string((*o)[3]);
}

TEST(ParseIPString, WritesFourOctetsOnlyWithAllThreeSeparators)
{
    const ParseCase cases[] = {
        {"192.168.1.20", "192.168.1.20"},
        {"192.168.1", ""},
        {"1.2.3", ""},
        {"", ""},
        {"abc", ""},
        {"1.2.3.", "1.2.3.255"},
        {".1.2.3", "255.1.2.3"},
        {"300.1.2.3", "255.1.2.3"},
        {"1..3.4", "1.255.3.4"},
        {"1.2.3.4.5", "1.2.3.4"},
        {"1.2.3.4x", "1.2.3.255"},
        {"1.2.3.4 ", "1.2.3.255"},
        {"-1.2.3.4", "255.2.3.4"},
        {" 1.2.3.4", "1.2.3.4"},
        {"1. 2.3.4", "1.2.3.4"},
        {"$FF.x10.0x0A.007", "255.16.10.7"},
        {"256.-0.+3.99999999999", "255.0.3.255"},
        {"...", "255.255.255.255"},
        {"1.2.3.4...", "1.2.3.4"},
    };
    for (const ParseCase& c : cases) EXPECT_EQ(Joined(ParseIPString(c.text)), c.octets) << "text \"" << c.text << "\"";
}

TEST(ParseIPString, AZeroByteInsideAnOctetMakesItNoNumber)
{
    EXPECT_EQ(Joined(ParseIPString(std::string("1.2\0x.3.4", 9))), "1.255.3.4");
}

TEST(TakeOctet, CutsThePartBeforeTheFirstDotAndLeavesATextWithoutDot)
{
    String t = "12.34";
    EXPECT_EQ(TakeOctet(t), 12);
    EXPECT_EQ(t, ".34");
    EXPECT_EQ(TakeDot(t), 0);
    EXPECT_EQ(t, "34");
    EXPECT_EQ(TakeOctet(t), 34);
    EXPECT_EQ(t, "34") << "without a dot the text stays as it was";
    EXPECT_EQ(TakeDot(t), -1);
    EXPECT_EQ(t, "34");

    String empty;
    EXPECT_EQ(TakeOctet(empty), -1);
    EXPECT_EQ(TakeDot(empty), -1);
}

}  // namespace
