#pragma once
// The configuration frames that Tolvane broadcasts to port 3000: "B[", the addressed
// printer's six MAC bytes, then a set-parameter or a reboot body. No length field, no
// terminator, no checksum; the MAC bytes and the DHCP time-out are raw bytes.
#include <array>

#include "SysUtils.h"

using TMacBytes = std::array<Byte, 6>;

// The grid's MAC text as six bytes: blanks removed, then six pairs of hexadecimal digits
// read with "$" in front through StrToInt (a short last pair gives its one digit; an empty
// or bad pair raises EConvertError). Characters after the twelfth are ignored.
TMacBytes MacTextToBytes(const String& macText);

// The vendor and model fields always go together; the hidden check box picks the pair.
String VendorField(bool mornelix);
String ModelField(bool mornelix);

// The DHCP time-out travels as one raw byte (90 seconds is the byte 5A, not "90").
Byte DhcpTimeoutByte(int seconds);

// "]YJKE02", vendor, model, the command letter and its value.
String SetParameterCommand(bool mornelix, const String& commandLetter, const String& value = String());
// "]EJKE02": a reboot body has no vendor or model field.
String RebootCommand();

String ConfigFrame(const TMacBytes& mac, const String& commandBody);

// A new fixed address is taken when its first number lies in 1..223 and its fourth in
// 2..254; the middle numbers are not examined. The four numbers are read with StrToInt.
bool PrinterAddressAccepted(const String& ipString);
