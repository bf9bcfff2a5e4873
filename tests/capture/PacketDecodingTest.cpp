#include "PacketDecoding.h"

#include <gtest/gtest.h>

#include <map>

#include "HexBytes.h"

namespace {

struct DecodeCase {
    const char* name;
    const char* hex;   // the packet's leading bytes
    int payload;       // bytes of 0xAA appended
    int count;         // bytes read; -1: the whole packet
    bool decoded;
    const char* proto;
    const char* sourceIP;
    const char* destIP;
    const char* SourcePort;
    const char* DestPort;
    int header_size;
    int data_size;
};

// The listing shows the case by its name instead of its raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

// IP headers: 45 00 <total length> 00 01 00 00 40 <protocol> 00 00 <source> <destination>.
const DecodeCase kCases[] = {
    {"UdpFromPort3000", "4500003A 00010000 40110000 C0A87B64 FFFFFFFF  0BB8C350 00260000", 30, -1,
     true, "UDP", "192.168.123.100", "255.255.255.255", "3000", "50000", 28, 30},
    {"IcmpEchoRequest", "45000054 00010000 40010000 0A000001 0A000002  0800F7FF 00010001", 56, -1,
     true, "ICMP", "10.0.0.1", "10.0.0.2", "8", "0", 28, 56},
    {"TcpOptionsCountAsData",
     "45000034 00010000 40060000 0A000001 0A000002  238CC001 00000001 00000000 80180200 00000000"
     "  0101080A 00000001 00000002", 0, -1,
     true, "TCP", "10.0.0.1", "10.0.0.2", "9100", "49153", 40, 12},
    {"Igmp", "4500001C 00010000 01020000 0A000001 E00000FB  1600FA04 E00000FB", 0, -1,
     true, "IGMP", "10.0.0.1", "224.0.0.251", "0", "0", 20, 8},
    {"UnlistedProtocol50", "4500001C 00010000 40320000 0A000001 0A000002  00001234 00000001", 0, -1,
     true, "", "10.0.0.1", "10.0.0.2", "0", "0", 20, 8},
    {"PortsComeFromIpOptions", "4600002C 00010000 40110000 0A000001 0A000002  94040000  0BB80BB8 00140000", 12, -1,
     true, "UDP", "10.0.0.1", "10.0.0.2", "37892", "0", 28, 16},
    {"HighestPorts", "4500001C 00010000 40110000 0A000001 0A000002  FFFFFFFF 00080000", 0, -1,
     true, "UDP", "10.0.0.1", "10.0.0.2", "65535", "65535", 28, 0},
    // Reads shorter than the headers their protocol needs are never handed on.
    {"EmptyRead", "", 0, 0, false, "", "", "", "", "", 0, 0},
    {"Read19", "45000014 00010000 40020000 0A000001 0A0000", 0, 19, false, "", "", "", "", "", 0, 0},
    {"Read20OtherProtocol", "45000014 00010000 40020000 0A000001 0A000002", 0, 20,
     true, "IGMP", "10.0.0.1", "10.0.0.2", "0", "0", 20, 0},
    {"Read20Udp", "45000014 00010000 40110000 0A000001 0A000002", 0, 20, false, "", "", "", "", "", 0, 0},
    {"Read27Udp", "4500001C 00010000 40110000 0A000001 0A000002  0BB80BB8 000800", 0, 27, false, "", "", "", "", "", 0, 0},
    {"Read27Icmp", "4500001C 00010000 40010000 0A000001 0A000002  08000000 000000", 0, 27, false, "", "", "", "", "", 0, 0},
    {"Read28UdpNoData", "4500001C 00010000 40110000 0A000001 0A000002  0BB80BB8 00080000", 0, 28,
     true, "UDP", "10.0.0.1", "10.0.0.2", "3000", "3000", 28, 0},
    {"Read39Tcp", "45000028 00010000 40060000 0A000001 0A000002  238CC001 00000001 00000000 50180200 000000", 0, 39,
     false, "", "", "", "", "", 0, 0},
};

class Decoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, ReadsFixedPositions)
{
    const DecodeCase& c = GetParam();
    std::vector<Byte> packet = FromHex(c.hex);
    packet.insert(packet.end(), size_t(c.payload), Byte(0xAA));
    int count = c.count < 0 ? int(packet.size()) : c.count;
    ASSERT_LE(count, int(packet.size()));

    auto p = DecodePacket(packet.empty() ? nullptr : packet.data(), count);
    ASSERT_EQ(p.has_value(), c.decoded);
    if (!c.decoded) return;
    EXPECT_EQ(p->proto, c.proto);
    EXPECT_EQ(p->sourceIP, c.sourceIP);
    EXPECT_EQ(p->destIP, c.destIP);
    EXPECT_EQ(p->SourcePort, c.SourcePort);
    EXPECT_EQ(p->DestPort, c.DestPort);
    EXPECT_EQ(p->header_size, c.header_size);
    EXPECT_EQ(p->data_size, c.data_size);
}

INSTANTIATE_TEST_SUITE_P(Packets, Decoding, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ProtocolNames, ListedNumbersHaveNamesAndAllOthersNone)
{
    const std::map<int, String> listed{{0, "IP"},   {1, "ICMP"}, {2, "IGMP"}, {3, "GGP"}, {6, "TCP"},
                                       {12, "PUP"}, {17, "UDP"}, {22, "IDP"}, {77, "NP"}, {255, "RAW"}};
    for (int n = 0; n <= 255; ++n) {
        auto it = listed.find(n);
        EXPECT_EQ(ProtocolName(n), it == listed.end() ? String() : it->second) << n;
    }
}

TEST(ErrorText, TrailingBlanksControlCharactersAndFullStopsGo)
{
    const std::pair<String, String> cases[] = {
        {"Operation not permitted", "Operation not permitted"},
        {"No such device. \r\n", "No such device"},
        {"Stop.\t.\x7f", "Stop"},
        {"a.b", "a.b"},
        {" . ", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(TrimmedErrorText(in), out) << in;
}

}  // namespace
