/*
 * Checks the printer command bytes and the address and identifier helpers without a form. Expected
 * values are written as hex text, so zero bytes stay visible and a mismatch can be read. The
 * tables for the two set commands pin down how the byte pair 10 14 is guarded inside the data,
 * which differs between addresses and identifiers. The last test covers the scrambled web address.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "HexText.h"
#include "PrinterCommands.h"
#include "TestText.h"

namespace {

String Hex(const String& bytes) { return StrToHexText(bytes); }

// Joins the lines of a data file, leaving out empty ones and those starting with #. A file that
// cannot be opened gives an empty string, so the comparison fails.
String GoldenHex(const std::string& name)
{
    std::ifstream file(std::string(TEST_DATA_DIR) + "/" + name);
    std::string hex, line;
    while (std::getline(file, line))
        if (!line.empty() && line[0] != '#') hex += line;
    return hex;
}

TEST(TestPrintJob, FramesTheMemoTextWithResetsAndALineEnd)
{
    // The last case passes its length explicitly, as the zero byte would otherwise cut the memo to
    // "a".
    struct Case {
        const char* name;
        String memo;
        String expectedHex;
    } cases[] = {
        {"empty memo", "", "1B400D0A1B40"},
        {"abc without line end", "abc", "1B406162630D0A1B40"},
        {"text ending with CR LF keeps it", "a\r\n", "1B40610D0A0D0A1B40"},
        {"zero bytes kept", String("a\0b", 3), "1B406100620D0A1B40"},
    };
    for (const Case& c : cases) EXPECT_EQ(Hex(TestPrintJob(c.memo)), c.expectedHex) << c.name;
}

TEST(TestPrintJob, WithTheStartTextIsTheGoldenPageOf927Bytes)
{
    const String job = TestPrintJob(TestText());
    EXPECT_EQ(job.size(), 927u);
    EXPECT_EQ(Hex(job), GoldenHex("test-page.hex"));
}

TEST(FixedCommands, KeepEveryByteTheirZeroBytesIncluded)
{
    EXPECT_EQ(Hex(CutCommand), "1D564200");
    EXPECT_EQ(Hex(DrawerCommand), "1B700032320D");
    EXPECT_EQ(Hex(ConfigCommandPrefix), "1F1B1F9100");
}

TEST(SetIPCommand, GuardsTheDleDc4PairByTheAddressRule)
{
    struct Case {
        TAddressOctets address;
        String addressHex;
    } cases[] = {
        {{192, 168, 123, 200}, "C0A87BC8"},
        {{1, 0, 0, 2}, "01000002"},
        {{223, 255, 255, 254}, "DFFFFFFE"},
        {{16, 20, 5, 9}, "1014050509"},
        {{10, 16, 20, 9}, "0A10140909"},
        {{10, 9, 16, 20}, "0A09101414"},
        {{16, 20, 16, 20}, "101410101414"},
        {{20, 16, 20, 16}, "1410141010"},
        {{16, 16, 20, 20}, "1010141414"},
        {{20, 16, 1, 1}, "14100101"},
    };
    for (const Case& c : cases) {
        const String command = SetIPCommand(c.address);
        EXPECT_EQ(Hex(command), "1F1B1F9100" "4950" + c.addressHex)
            << c.address[0] << "." << c.address[1] << "." << c.address[2] << "." << c.address[3];
    }
}

TEST(SetIDCommand, GuardsTheDleDc4PairByTheIdentifierRule)
{
    // A pair in the fourth and fifth places doubles its 10 as well as the byte after it: 16, 20,
    // 30 becomes 10 10 14 1E 1E. A pair in the last two places doubles just the 14: 30, 16, 20
    // becomes 1E 10 14 14.
    struct Case {
        int e4, e5, e6;
        String identifierHex;
    } cases[] = {
        {100, 200, 14, "00514D64C80E"},
        {16, 20, 30, "00514D1010141E1E"},
        {30, 16, 20, "00514D1E101414"},
        {20, 16, 20, "00514D14101414"},
        {16, 20, 20, "00514D1010141414"},
        {20, 16, 30, "00514D14101E"},
    };
    for (const Case& c : cases) {
        const String command = SetIDCommand({0, 81, 77, c.e4, c.e5, c.e6});
        EXPECT_EQ(Hex(command), "1F1B1F9100" "4944" + c.identifierHex) << c.e4 << " " << c.e5 << " " << c.e6;
    }
    // Five prefix bytes, two for 4944 and eight for the guarded identifier, two more than its six
    // numbers.
    EXPECT_EQ(SetIDCommand({0, 81, 77, 16, 20, 30}).size(), 15u);
}

TEST(NewIPAddress, AcceptsFirstNumbers1To223AndLastNumbers2To254Only)
{
    struct Case {
        const char* address;
        bool accepted;
    } cases[] = {
        {"192.168.123.200", true}, {"1.0.0.2", true},     {"223.255.255.254", true},
        {"0.1.2.3", false},        {"224.0.0.5", false},  {"10.0.0.1", false},
        {"10.0.0.255", false},     {"10.0.0.0", false},   {"255.1.1.9", false},
    };
    for (const Case& c : cases) EXPECT_EQ(NewIPAddressAccepted(SplitAddress(c.address)), c.accepted) << c.address;
}

TEST(SplitAddress, ReadsFourNumbersAndRaisesTheConversionErrorOnABadPiece)
{
    EXPECT_EQ(SplitAddress("16.20.5.9"), (TAddressOctets{16, 20, 5, 9}));
    try {
        // The result is dropped; reaching the next line means nothing was thrown.
        SplitAddress("10.x.0.5");
        FAIL() << "no conversion error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'x' is not a valid integer value");
    }
    // Too few pieces raise the same error as a piece that is no number.
    EXPECT_THROW(SplitAddress("10.0.5"), EConvertError);
}

TEST(IDFieldText, IsThreeDecimalDigits)
{
    EXPECT_EQ(IDFieldText(14), "014");
    EXPECT_EQ(IDFieldText(81), "081");
    EXPECT_EQ(IDFieldText(254), "254");
}

}  // namespace

#include "WebAddress.h"

namespace {

TEST(WebAddress, UnscramblesToTheMakersSite)
{
    // Checked apart from the text, so a key of the wrong length is reported even though the next
    // check would fail too.
    EXPECT_EQ(WebAddressKey.size(), 6u);
    EXPECT_EQ(UnscrambledBytes(WebAddressScrambled, WebAddressKey), String("http://www.mornelix.example/"));
}

}  // namespace
