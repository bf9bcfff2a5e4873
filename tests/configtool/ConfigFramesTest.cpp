#include <gtest/gtest.h>

#include "ConfigFrames.h"
#include "HexText.h"

namespace {

String Hex(const String& spaced)
{
    String r;
    for (char c : spaced)
        if (c != ' ') r += c;
    return r;
}

TMacBytes Mac(std::initializer_list<int> bytes)
{
    TMacBytes mac{};
    size_t i = 0;
    for (int b : bytes) mac[i++] = static_cast<Byte>(b);
    return mac;
}

const TMacBytes Printer = Mac({0x00, 0xAB, 0xCD, 0xEF, 0x12, 0x34});

struct FrameCase {
    const char* name;
    String frame;
    const char* hex;
};

TEST(ConfigFrame, EveryCommandIsLaidOutByteForByte)
{
    const FrameCase cases[] = {
        {"restore", ConfigFrame(Printer, SetParameterCommand(true, "R")),
         "425B 00ABCDEF1234 5D594A4B453032 4D4F524E454C4958 514D 52"},
        {"dhcp on", ConfigFrame(Printer, SetParameterCommand(true, "D1")),
         "425B 00ABCDEF1234 5D594A4B453032 4D4F524E454C4958 514D 4431"},
        {"dhcp off", ConfigFrame(Printer, SetParameterCommand(true, "D0")),
         "425B 00ABCDEF1234 5D594A4B453032 4D4F524E454C4958 514D 4430"},
        {"time-out 90", ConfigFrame(Printer, SetParameterCommand(true, "t", String(1, char(DhcpTimeoutByte(90))))),
         "425B 00ABCDEF1234 5D594A4B453032 4D4F524E454C4958 514D 74 5A"},
        {"time-out 255", ConfigFrame(Printer, SetParameterCommand(true, "t", String(1, char(DhcpTimeoutByte(255))))),
         "425B 00ABCDEF1234 5D594A4B453032 4D4F524E454C4958 514D 74 FF"},
        {"address", ConfigFrame(Printer, SetParameterCommand(true, "I", "192.168.123.100")),
         "425B 00ABCDEF1234 5D594A4B453032 4D4F524E454C4958 514D 49 3139322E3136382E3132332E313030"},
        {"mask", ConfigFrame(Printer, SetParameterCommand(true, "S", "255.255.255.0")),
         "425B 00ABCDEF1234 5D594A4B453032 4D4F524E454C4958 514D 53 3235352E3235352E3235352E30"},
        {"gateway", ConfigFrame(Printer, SetParameterCommand(true, "W", "192.168.123.1")),
         "425B 00ABCDEF1234 5D594A4B453032 4D4F524E454C4958 514D 57 3139322E3136382E3132332E31"},
        {"shortest address", ConfigFrame(Printer, SetParameterCommand(true, "I", "1.0.0.2")),
         "425B 00ABCDEF1234 5D594A4B453032 4D4F524E454C4958 514D 49 312E302E302E32"},
        {"variant fields", ConfigFrame(Printer, SetParameterCommand(false, "R")),
         "425B 00ABCDEF1234 5D594A4B453032 5A454C4B5A454C4B 5A4B 52"},
        {"reboot", ConfigFrame(Printer, RebootCommand()), "425B 00ABCDEF1234 5D454A4B453032"},
    };
    for (const auto& c : cases) EXPECT_EQ(StrToHexText(c.frame), Hex(c.hex)) << c.name;
}

TEST(ConfigFrame, LengthsMatchTheLayout)
{
    EXPECT_EQ(ConfigFrame(Printer, SetParameterCommand(true, "R")).size(), 26u);
    EXPECT_EQ(ConfigFrame(Printer, SetParameterCommand(true, "D1")).size(), 27u);
    EXPECT_EQ(ConfigFrame(Printer, SetParameterCommand(true, "I", "192.168.123.100")).size(), 41u);
    EXPECT_EQ(ConfigFrame(Printer, RebootCommand()).size(), 15u);
}

TEST(DhcpTimeoutByte, IsTheNumberAsOneRawByte)
{
    EXPECT_EQ(DhcpTimeoutByte(1), 0x01);
    EXPECT_EQ(DhcpTimeoutByte(90), 0x5A);
    EXPECT_EQ(DhcpTimeoutByte(255), 0xFF);
}

TEST(MacTextToBytes, ReadsSixPairsFromTheGridCell)
{
    const struct {
        const char* text;
        TMacBytes bytes;
    } cases[] = {
        {"00ABCDEF1234;", Printer},
        {"00 AB CD EF 12 34", Printer},
        {"00abcdef1234", Printer},
        {" 0 0AB CDEF12 34 ;x", Printer},
        {"00ABCDEF123", Mac({0x00, 0xAB, 0xCD, 0xEF, 0x12, 0x03})},
        {"001122334455667788", Mac({0x00, 0x11, 0x22, 0x33, 0x44, 0x55})},
        {"000000000000", Mac({0, 0, 0, 0, 0, 0})},
    };
    for (const auto& c : cases) EXPECT_EQ(MacTextToBytes(c.text), c.bytes) << c.text;
}

TEST(MacTextToBytes, ABadOrMissingPairRaisesTheConversionErrorWithThatPair)
{
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "'$' is not a valid integer value"},
        {"   ", "'$' is not a valid integer value"},
        {"00ABCDEF12", "'$' is not a valid integer value"},
        {"00:AB:CD:EF:12:34", "'$:A' is not a valid integer value"},
        {"00-AB-CD-EF-12-34", "'$-A' is not a valid integer value"},
        {"00ABCDEF12G4", "'$G4' is not a valid integer value"},
        {"0xABCDEF1234", "'$0x' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        try {
            MacTextToBytes(c.text);
            ADD_FAILURE() << "no error for '" << c.text << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), c.message) << c.text;
        }
    }
}

}  // namespace

namespace {

TEST(PrinterAddressAccepted, LooksAtTheFirstAndFourthNumbersOnly)
{
    const struct {
        const char* address;
        bool accepted;
    } cases[] = {
        {"192.168.123.100", true}, {"1.0.0.2", true},        {"223.255.255.254", true},
        {"0.168.123.100", false},  {"224.168.123.100", false}, {"255.255.255.100", false},
        {"192.168.123.0", false},  {"192.168.123.1", false},   {"192.168.123.255", false},
        {"10.0.0.254", true},      {"10.999.999.2", true},
    };
    for (const auto& c : cases) EXPECT_EQ(PrinterAddressAccepted(c.address), c.accepted) << c.address;
}

}  // namespace
