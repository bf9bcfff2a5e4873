#pragma once
// Decoding of one captured IPv4 packet at fixed positions: a 20-byte IP header whatever
// its length field says, then an 8-byte ICMP or UDP header or a 20-byte TCP header.
#include <optional>

#include "SysUtils.h"

struct DecodedPacket {
    int protocol = 0;     // byte 9
    String proto;         // its name, empty for unlisted numbers
    String sourceIP;      // bytes 12 to 15
    String destIP;        // bytes 16 to 19
    String SourcePort;    // decimal text (ICMP: the type)
    String DestPort;      // decimal text (ICMP: the code)
    int header_size = 0;  // 20, 28 or 40; the data start at this offset
    int data_size = 0;    // count - header_size
};

// The name of an IP protocol number; empty for numbers without one.
String ProtocolName(int protocol);

// Decodes count bytes in place. A read shorter than the headers it would need (a failed
// read included) yields nothing, so no negative size is ever handed on.
std::optional<DecodedPacket> DecodePacket(const Byte* packet, int count);

// A system error message as the error report shows it: trailing blanks, control
// characters and full stops removed.
String TrimmedErrorText(String text);
