#pragma once
// The printer command texts that the setup program sends: whole byte strings, zero bytes
// included, whose length is their own.
#include <array>

#include "SysUtils.h"

// ESC "@", the memo's text unchanged, CR LF, ESC "@".
String TestPrintJob(const String& memoText);
// GS "V" 66 0: feed to the cutting position and cut partially.
extern const String CutCommand;
// ESC "p" 0 50 50: one pulse on drawer pin 2, then CR.
extern const String DrawerCommand;

// The first bytes of both configuration commands.
extern const String ConfigCommandPrefix;

using TAddressOctets = std::array<int, 4>;
// o1 o2 o3 o4 with a byte sent twice where 16 is followed by 20 (the address rule).
String DleDc4GuardAddress(const TAddressOctets& o);
// ConfigCommandPrefix, "IP", the guarded address bytes.
String SetIPCommand(const TAddressOctets& o);

using TEthernetID = std::array<int, 6>;
// e1 to e6 with the bytes the identifier rule repeats where 16 is followed by 20.
String DleDc4GuardIdentifier(const TEthernetID& e);
// ConfigCommandPrefix, "ID", the guarded identifier bytes.
String SetIDCommand(const TEthernetID& e);

// The four numbers of a dotted address text, each read with StrToInt; a piece that is
// not a number raises EConvertError.
TAddressOctets SplitAddress(const String& address);
// A new printer address must start with 1 to 223 and end with 2 to 254.
bool NewIPAddressAccepted(const TAddressOctets& o);

// The first three bytes of every Ethernet ID: 0 and the letters Q and M.
constexpr int EthernetIDFirst = 0, EthernetIDQ = 81, EthernetIDM = 77;
// The drawn bytes lie from 14 to 254.
constexpr int EthernetIDLow = 14, EthernetIDHigh = 254;
// A byte as the ID fields show it: decimal, three digits ("014").
String IDFieldText(int value);
