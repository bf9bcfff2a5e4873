// DecodePacket on any read of 0 to 65,535 bytes: reads shorter than the headers of their
// protocol give nothing; every other read gives the fixed-position fields and a data
// part that ends exactly at the read's end.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "FuzzCheck.h"
#include "PacketDecoding.h"

namespace {

String Dotted(const std::uint8_t* at)
{
    char text[16];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", at[0], at[1], at[2], at[3]);
    return text;
}

String Decimal(unsigned value) { return std::to_string(value); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 65535) return 0;
    const int count = static_cast<int>(size);
    const auto p = DecodePacket(data, count);
    if (count < 20) {
        FUZZ_CHECK(!p);
        return 0;
    }
    const int protocol = data[9];
    const int header = protocol == 6 ? 40 : (protocol == 1 || protocol == 17) ? 28 : 20;
    if (count < header) {
        FUZZ_CHECK(!p);
        return 0;
    }
    FUZZ_CHECK(p);
    FUZZ_CHECK(p->protocol == protocol);
    FUZZ_CHECK(p->proto == ProtocolName(protocol));
    FUZZ_CHECK(p->sourceIP == Dotted(data + 12));
    FUZZ_CHECK(p->destIP == Dotted(data + 16));
    FUZZ_CHECK(p->header_size == header);
    FUZZ_CHECK(p->data_size == count - header);
    unsigned source = 0, dest = 0;
    if (protocol == 1) {
        source = data[20];
        dest = data[21];
    } else if (protocol == 6 || protocol == 17) {
        source = unsigned(data[20]) << 8 | data[21];
        dest = unsigned(data[22]) << 8 | data[23];
    }
    FUZZ_CHECK(p->SourcePort == Decimal(source));
    FUZZ_CHECK(p->DestPort == Decimal(dest));
    return 0;
}
