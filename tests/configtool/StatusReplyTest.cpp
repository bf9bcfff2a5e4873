/*
 * Checks, without a form or a connection, how the bytes of a read change the ten lamp rows. A case
 * starts from all grey or from one full answer, applies its reads in turn to the same rows, and
 * compares the result as one letter per row.
 */
#include <gtest/gtest.h>

#include <vector>

#include "HexText.h"
#include "StatusReply.h"

namespace {

// One letter per row, row 1 first: G green, R red, - grey.
std::string Lamps(const TLampRows& rows)
{
    std::string s;
    for (TLampColour c : rows) s += c == TLampColour::Green ? 'G' : c == TLampColour::Red ? 'R' : '-';
    return s;
}

struct ReadCase {
    const char* name;
    const char* before;  // hex of a full answer applied first, or "" for a reset
    // One entry per read from the connection, so a case can split an answer or join two.
    std::vector<const char*> reads;
    const char* lamps;
};

TEST(StatusReply, ReadsChangeTheLampsAsTheTableSays)
{
    // Any read that is not exactly four bytes gives the off-line pattern, and pieces are not
    // joined. The pairs 03 and 0C of the third byte turn their lamp red with both bits set and
    // green with both clear; a single bit leaves it alone. So 00000100 keeps row 4 grey after a
    // reset but red after FFFFFFFF.
    const ReadCase cases[] = {
        {"all clear", "", {"00000000"}, "GGGGGGRGGG"},
        {"all set", "", {"FFFFFFFF"}, "GRRRRRGRRR"},
        {"cover", "", {"20000000"}, "GRGGGGRGGG"},
        {"drawer bit set", "", {"04000000"}, "GGGGGGGGGG"},
        {"feed and busy", "", {"48000000"}, "GGGGGGRRRG"},
        {"cutter", "", {"00080000"}, "GGRGGGRGGG"},
        {"restorable and unrestorable", "", {"00600000"}, "GGGGRGRGGR"},
        {"near end both bits", "", {"00000300"}, "GGGRGGRGGG"},
        {"paper end both bits", "", {"00000C00"}, "GGGGGRRGGG"},
        {"near end one bit 01 after reset", "", {"00000100"}, "GGG-GGRGGG"},
        {"near end one bit 02 after reset", "", {"00000200"}, "GGG-GGRGGG"},
        {"paper end one bit 04 after reset", "", {"00000400"}, "GGGGG-RGGG"},
        {"paper end one bit 08 after reset", "", {"00000800"}, "GGGGG-RGGG"},
        {"near end one bit 01 after all set", "FFFFFFFF", {"00000100"}, "GGGRGGRGGG"},
        {"near end one bit 02 after all clear", "00000000", {"00000200"}, "GGGGGGRGGG"},
        {"paper end one bit 04 after all set", "FFFFFFFF", {"00000400"}, "GGGGGRRGGG"},
        {"paper end one bit 08 after all clear", "00000000", {"00000800"}, "GGGGGGRGGG"},
        {"unnamed bits say nothing", "", {"9397F000"}, "GGGGGGRGGG"},
        {"fourth byte never counts", "", {"000000FF"}, "GGGGGGRGGG"},
        {"fourth byte never counts when set", "", {"FFFFFFFF", "FFFFFF00"}, "GRRRRRGRRR"},
        {"split answer", "00000000", {"000000", "00"}, "R---------"},
        {"two answers in one read", "", {"0000000000000000"}, "R---------"},
        {"empty read", "00000000", {""}, "R---------"},
        {"answer after the off-line pattern", "", {"01", "00000300"}, "GGGRGGRGGG"},
    };
    for (const auto& c : cases) {
        TLampRows rows = AllGrey();
        // An empty text means no earlier answer; applying it would be an empty read and give the
        // off-line pattern.
        if (*c.before) ApplyStatusRead(rows, HexTextToStr(c.before));
        for (const char* read : c.reads) ApplyStatusRead(rows, HexTextToStr(read));
        EXPECT_EQ(Lamps(rows), c.lamps) << c.name;
    }
}

TEST(StatusReply, PatternsAndRequest)
{
    EXPECT_EQ(Lamps(AllGrey()), "----------");
    EXPECT_EQ(Lamps(OffLinePattern()), "R---------");
    // Compared as hex, since the first byte is a control character.
    EXPECT_EQ(StrToHexText(StatusRequest()), "1B76");
}

}  // namespace
