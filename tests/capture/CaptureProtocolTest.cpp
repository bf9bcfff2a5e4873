/*
 * Checks the byte format spoken between the component and its capture program, without starting a
 * process or opening a socket. Requests and answers are encoded and compared with hex text, and
 * the same bytes, along with damaged variants, go through the parsers. All numbers travel with the
 * highest byte first. The first byte of a message to the component tells its kind: a packet, a
 * failed read, a report or a refusal. The remaining tests cover which addresses may be asked for
 * and where a datagram ends within the bytes read.
 */
#include "CaptureProtocol.h"

#include <gtest/gtest.h>

#include "HexBytes.h"

namespace {

using Entries = std::vector<CaptureEntry>;

// count interfaces from index 2 on, with 10.0.<n>.1 each.
Entries ManyEntries(int count)
{
    Entries e;
    for (int n = 0; n < count; ++n) e.push_back({n + 2, "10.0." + std::to_string(n) + ".1"});
    return e;
}

// The wire form of ManyEntries(count), without the count byte; the two have to change together.
// For n = 1 it adds " 00000003 0A000101", which is index 3 and address 10.0.1.1.
std::string EntryHex(int count)
{
    std::string hex;
    for (int n = 0; n < count; ++n) {
        char part[24];
        std::snprintf(part, sizeof part, " %08X 0A00%02X01", n + 2, n);
        hex += part;
    }
    return hex;
}

TEST(CaptureRequest, EncodesCountThenIndexAndAddressPerEntry)
{
    EXPECT_EQ(EncodeOpenRequest({{2, "10.77.0.1"}}), FromHex("01 00000002 0A4D0001"));
    EXPECT_EQ(EncodeOpenRequest({{7, "192.168.1.20"}, {300, "10.0.0.1"}}),
              FromHex("02 00000007 C0A80114 0000012C 0A000001"));
    // Twenty entries are the most a request may carry, and hex 14 is 20.
    EXPECT_EQ(EncodeOpenRequest(ManyEntries(20)), FromHex("14" + EntryHex(20)));
}

// An empty result can stand for the refusal because a real request holds at least its count byte
// and one entry.
TEST(CaptureRequest, EntriesThatCannotBeSentGiveNothing)
{
    const std::pair<const char*, Entries> cases[] = {
        {"none", {}},
        {"more than twenty", ManyEntries(21)},
        {"address without its last octet", {{2, "10.77.0"}}},
        {"host name", {{2, "localhost"}}},
        {"interface index 0", {{0, "10.77.0.1"}}},
        {"negative interface index", {{-1, "10.77.0.1"}}},
    };
    for (const auto& [name, entries] : cases) EXPECT_TRUE(EncodeOpenRequest(entries).empty()) << name;
}

TEST(CaptureRequest, ParsesOnlyWellFormedRequests)
{
    struct Case {
        const char* name;
        std::string hex;
        std::optional<Entries> entries;
    };
    // The length must fit the count exactly: 1 + 8 * count bytes, so 9 for one entry and 161 for
    // twenty. Index 80000000 is one more than an int can hold. The repeated interface comes with
    // two different addresses, which shows that the index alone makes it a duplicate.
    const Case cases[] = {
        {"one entry", "01 00000002 0A4D0001", Entries{{2, "10.77.0.1"}}},
        {"two entries", "02 00000007 C0A80114 0000012C 0A000001", Entries{{7, "192.168.1.20"}, {300, "10.0.0.1"}}},
        {"twenty entries", "14" + EntryHex(20), ManyEntries(20)},
        {"empty message", "", std::nullopt},
        {"count without entries", "01", std::nullopt},
        {"count 0", "00", std::nullopt},
        {"count 0 with an entry", "00 00000002 0A4D0001", std::nullopt},
        {"entry cut short", "01 00000002 0A4D00", std::nullopt},
        {"byte after the entries", "01 00000002 0A4D0001 00", std::nullopt},
        {"count says two, one entry", "02 00000002 0A4D0001", std::nullopt},
        {"twenty-one entries", "15" + EntryHex(21), std::nullopt},
        {"interface index 0", "01 00000000 0A4D0001", std::nullopt},
        {"interface index above int", "01 80000000 0A4D0001", std::nullopt},
        {"one interface twice", "02 00000002 0A4D0001 00000002 0A4D0002", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::vector<Byte> bytes = FromHex(c.hex);
        EXPECT_EQ(ParseOpenRequest(bytes.data(), bytes.size()), c.entries) << c.name;
    }
    // 9 is the right length for one entry, so the null pointer alone is the reason for the
    // refusal.
    EXPECT_EQ(ParseOpenRequest(nullptr, 9), std::nullopt);
}

TEST(CaptureRequest, OnlyTheMachinesOwnAddressOnItsOwnInterfaceIsOwn)
{
    const std::vector<LocalAddress> own = {
        {"10.77.0.1", "veth0", 2}, {"10.77.0.2", "veth0", 2}, {"192.168.5.9", "wlan0", 4}};
    const std::pair<const char*, Entries> accepted[] = {
        {"first address", {{2, "10.77.0.1"}}},
        {"second address", {{2, "10.77.0.2"}}},
        {"two interfaces", {{2, "10.77.0.1"}, {4, "192.168.5.9"}}},
    };
    for (const auto& [name, entries] : accepted) EXPECT_TRUE(EntriesAreOwn(entries, own)) << name;
    const std::pair<const char*, Entries> refused[] = {
        {"another host's address", {{2, "10.77.0.10"}}},
        {"own address on another interface", {{4, "10.77.0.1"}}},
        {"interface without addresses", {{3, "10.77.0.1"}}},
        {"loopback", {{1, "127.0.0.1"}}},
        {"one good, one foreign", {{2, "10.77.0.1"}, {4, "192.168.5.10"}}},
    };
    for (const auto& [name, entries] : refused) EXPECT_FALSE(EntriesAreOwn(entries, own)) << name;
}

TEST(CaptureEntries, OnePerInterfaceItsFirstAddressAtMostTwenty)
{
    EXPECT_EQ(CaptureEntries({}), Entries{});
    EXPECT_EQ(CaptureEntries({{"10.77.0.1", "veth0", 2}, {"10.77.0.2", "veth0", 2}, {"192.168.5.9", "wlan0", 4}}),
              (Entries{{2, "10.77.0.1"}, {4, "192.168.5.9"}}));
    // 25 interfaces with two addresses each. The first address of each of the first twenty
    // remains, which is ManyEntries(20). All of them are named "d", so only the index can tell
    // them apart.
    std::vector<LocalAddress> many;
    for (int n = 0; n < 25; ++n) {
        many.push_back({"10.0." + std::to_string(n) + ".1", "d", n + 2});
        many.push_back({"10.1." + std::to_string(n) + ".1", "d", n + 2});
    }
    EXPECT_EQ(CaptureEntries(many), ManyEntries(20));
}

// A report is F0, the entry count and three four-byte error numbers per entry, where 0 means no
// error: 19 appears as 00000013. A refusal is F1 and a single number, here 99 as 00000063.
TEST(CaptureAnswer, ReportsCarryThreeErrorNumbersPerEntry)
{
    EXPECT_EQ(EncodeOpenReport({{0, 0, 0}, {1, 0, 0}, {0, 19, 1}}),
              FromHex("F0 03  00000000 00000000 00000000  00000001 00000000 00000000  00000000 00000013 00000001"));
    EXPECT_EQ(EncodeRefusal(99), FromHex("F1 00000063"));

    struct Case {
        const char* name;
        const char* hex;
        size_t entries;
        std::optional<OpenAnswer> answer;
    };
    // The number behind the hex text is how many entries were asked for. A report must cover
    // exactly that many, while a refusal reads the same for any of them. A refusal with error
    // number 0 would give no reason, so it is not accepted.
    const Case cases[] = {
        {"report", "F0 02 00000000 00000000 00000000 00000000 00000013 00000001", 2,
         OpenAnswer{false, 0, {{0, 0, 0}, {0, 19, 1}}}},
        {"refusal", "F1 00000016", 2, OpenAnswer{true, 22, {}}},
        {"report for another count", "F0 01 00000000 00000000 00000000", 2, std::nullopt},
        {"report cut short", "F0 01 00000000 00000000 000000", 1, std::nullopt},
        {"report with a byte more", "F0 01 00000000 00000000 00000000 00", 1, std::nullopt},
        {"error number above int", "F0 01 80000000 00000000 00000000", 1, std::nullopt},
        {"refusal without a number", "F1 00000000", 1, std::nullopt},
        {"refusal cut short", "F1 0000", 1, std::nullopt},
        {"a packet first", "00 45000014", 1, std::nullopt},
        {"empty", "", 1, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::vector<Byte> bytes = FromHex(c.hex);
        const std::optional<OpenAnswer> answer = ParseOpenAnswer(bytes.data(), bytes.size(), c.entries);
        // Both must agree on whether there is an answer before the fields are compared, since
        // c.answer may only be dereferenced when it holds one.
        ASSERT_EQ(answer.has_value(), c.answer.has_value()) << c.name;
        if (!answer) continue;
        EXPECT_EQ(answer->refused, c.answer->refused) << c.name;
        EXPECT_EQ(answer->refusalError, c.answer->refusalError) << c.name;
        EXPECT_EQ(answer->results, c.answer->results) << c.name;
    }
}

TEST(CaptureMessages, PacketsAndFailuresCarryTheirEntry)
{
    // The head byte is 80 plus the entry's number, so entry 3 gives 83. A packet's head byte is
    // the entry number itself.
    EXPECT_EQ(EncodeReadFailure(3, 100), FromHex("83 00000064"));

    struct Case {
        const char* name;
        const char* hex;  // head byte, then the body
        CaptureMessage::Kind kind;
        int index;
        int error;
    };
    const Case cases[] = {
        {"packet of entry 0", "00 45000020", CaptureMessage::Packet, 0, 0},
        {"packet of the last entry", "01 45000020", CaptureMessage::Packet, 1, 0},
        {"packet without bytes", "00", CaptureMessage::Packet, 0, 0},
        {"packet of an entry not asked for", "02 45000020", CaptureMessage::Invalid, 0, 0},
        {"failed read", "81 00000064", CaptureMessage::ReadFailure, 1, 100},
        {"failed read of an entry not asked for", "82 00000064", CaptureMessage::Invalid, 0, 0},
        {"failed read without a number", "80 00000000", CaptureMessage::Invalid, 0, 0},
        {"failed read cut short", "80 000064", CaptureMessage::Invalid, 0, 0},
        {"failed read with a byte more", "80 00000064 00", CaptureMessage::Invalid, 0, 0},
        {"a second report", "F0 01 00000000 00000000 00000000", CaptureMessage::Invalid, 0, 0},
    };
    for (const Case& c : cases) {
        const std::vector<Byte> bytes = FromHex(c.hex);
        // The head byte is passed apart from the body, and the 2 says that two entries were asked
        // for, so only the numbers 0 and 1 are valid.
        const CaptureMessage m = ReadCaptureMessage(bytes[0], bytes.data() + 1, bytes.size() - 1, 2);
        EXPECT_EQ(m.kind, c.kind) << c.name;
        // For an invalid message only the kind counts. The zeros in those rows of the table are
        // not compared.
        if (m.kind == CaptureMessage::Invalid) continue;
        EXPECT_EQ(m.index, c.index) << c.name;
        EXPECT_EQ(m.error, c.error) << c.name;
    }
}

TEST(CaptureMessages, DatagramEndsAtTheIpTotalLength)
{
    struct Case {
        const char* name;
        const char* hex;  // the read's leading bytes
        size_t count;     // bytes read
        size_t length;
    };
    // The total length is in the third and fourth byte: 0020 makes 32 of the 46 bytes read count.
    // It is used only if it covers a 20-byte header and does not exceed the read. 0400 is 1024,
    // more than the 600 bytes there, so 600 stands; 0013 is 19 and is ignored too.
    const Case cases[] = {
        {"padded UDP datagram of 32 bytes", "45000020", 46, 32},
        {"read as long as the datagram", "45000020", 32, 32},
        {"read shorter than the datagram", "45000400", 600, 600},
        {"largest datagram", "4500FFFF", 65535, 65535},
        {"total length 0 of a large segment", "45000000", 9000, 9000},
        {"total length below a header", "45000013", 46, 46},
        {"total length of a bare header", "45000014", 46, 20},
        {"read too short for the length field", "450000", 3, 3},
    };
    for (const Case& c : cases) {
        std::vector<Byte> read = FromHex(c.hex);
        // Brings the buffer to the stated size with filler that differs from zero. The three-byte
        // case stays at three, so its length field is incomplete.
        read.resize(c.count, 0xEE);
        EXPECT_EQ(IpDatagramLength(read.data(), c.count), c.length) << c.name;
    }
}

}  // namespace
