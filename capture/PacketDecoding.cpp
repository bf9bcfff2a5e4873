/*
 * Reads the protocol, addresses and ports of a packet straight from fixed offsets and returns them
 * as text, with the sizes that split the buffer into header and data. The packet itself is not
 * copied, so the caller pairs the result with its own buffer. A separate helper tidies system
 * error texts.
 */
#include "PacketDecoding.h"

namespace {

constexpr int kIpHeaderSize = 20;

String DottedAddress(const Byte* at)
{
    return IntToStr(at[0]) + "." + IntToStr(at[1]) + "." + IntToStr(at[2]) + "." + IntToStr(at[3]);
}

int BigEndian16(const Byte* at) { return (at[0] << 8) | at[1]; }

}  // namespace

String ProtocolName(int protocol)
{
    switch (protocol) {
    case 0: return "IP";
    case 1: return "ICMP";
    case 2: return "IGMP";
    case 3: return "GGP";
    case 6: return "TCP";
    case 12: return "PUP";
    case 17: return "UDP";
    case 22: return "IDP";
    case 77: return "NP";
    case 255: return "RAW";
    default: return "";
    }
}

std::optional<DecodedPacket> DecodePacket(const Byte* packet, int count)
{
    // Covers every fixed-offset read up to byte 19; the cases below check again before touching
    // the transport header.
    if (!packet || count < kIpHeaderSize) return std::nullopt;
    DecodedPacket p;
    p.protocol = packet[9];
    p.proto = ProtocolName(p.protocol);
    p.sourceIP = DottedAddress(packet + 12);
    p.destIP = DottedAddress(packet + 16);
    int source = 0, dest = 0;
    const Byte* transport = packet + kIpHeaderSize;
    switch (p.protocol) {
    case 1:  // ICMP: type and code stand in for the ports
        p.header_size = 28;
        if (count < p.header_size) return std::nullopt;
        source = transport[0];
        dest = transport[1];
        break;
    case 6:  // TCP: options are not skipped, they count as data
        p.header_size = 40;
        if (count < p.header_size) return std::nullopt;
        source = BigEndian16(transport);
        dest = BigEndian16(transport + 2);
        break;
    case 17:
        p.header_size = 28;
        if (count < p.header_size) return std::nullopt;
        source = BigEndian16(transport);
        dest = BigEndian16(transport + 2);
        break;
    default:
        // Other protocols have no ports to read, so both come out as "0" and the data start right
        // after the IP header.
        p.header_size = kIpHeaderSize;
        break;
    }
    p.SourcePort = IntToStr(source);
    p.DestPort = IntToStr(dest);
    // Never negative, as count was checked against each header size: a 60-byte TCP packet leaves
    // 20.
    p.data_size = count - p.header_size;
    return p;
}

String TrimmedErrorText(String text)
{
    while (!text.empty()) {
        // Unsigned, because bytes of a UTF-8 text above 0x7F would be negative in a signed char
        // and be trimmed as control characters.
        unsigned char last = static_cast<unsigned char>(text.back());
        if (last > ' ' && last != '.' && last != 0x7F) break;
        text.pop_back();
    }
    return text;
}
