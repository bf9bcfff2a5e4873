/*
 * Builds the byte strings for test printing, cutting, the drawer and the printer's address and ID
 * settings. SplitAddress turns typed text into octets, NewIPAddressAccepted checks the first and
 * last of them, and SetIPCommand puts the guarded octets behind the shared prefix.
 */
#include "PrinterCommands.h"

#include <cstdio>

namespace {

constexpr int DLE = 16, DC4 = 20;

String Bytes(std::initializer_list<int> values)
{
    String s;
    for (int v : values) s += static_cast<char>(v & 0xFF);
    return s;
}

}  // namespace

// The explicit length keeps the final zero byte, at which a plain C string would end.
const String CutCommand("\x1D\x56\x42\x00", 4);
const String DrawerCommand("\x1B\x70\x00\x32\x32\x0D", 6);
const String ConfigCommandPrefix("\x1F\x1B\x1F\x91\x00", 5);

String TestPrintJob(const String& memoText) { return "\x1B\x40" + memoText + "\r\n\x1B\x40"; }

String DleDc4GuardAddress(const TAddressOctets& o)
{
    const auto [o1, o2, o3, o4] = o;
    if (o1 == DLE && o2 == DC4 && o3 == DLE && o4 == DC4) return Bytes({o1, o2, o3, o3, o4, o4});
    if (o1 == DLE && o2 == DC4) return Bytes({o1, o2, o3, o3, o4});
    if (o2 == DLE && o3 == DC4) return Bytes({o1, o2, o3, o4, o4});
    if (o3 == DLE && o4 == DC4) return Bytes({o1, o2, o3, o4, o4});
    return Bytes({o1, o2, o3, o4});
}

String SetIPCommand(const TAddressOctets& o) { return ConfigCommandPrefix + "IP" + DleDc4GuardAddress(o); }

String DleDc4GuardIdentifier(const TEthernetID& e)
{
    const auto [e1, e2, e3, e4, e5, e6] = e;
    if (e4 == DLE && e5 == DC4) return Bytes({e1, e2, e3, e4, e4, e5, e6, e6});
    if (e5 == DLE && e6 == DC4) return Bytes({e1, e2, e3, e4, e5, e6, e6});
    return Bytes({e1, e2, e3, e4, e5, e6});
}

String SetIDCommand(const TEthernetID& e) { return ConfigCommandPrefix + "ID" + DleDc4GuardIdentifier(e); }

TAddressOctets SplitAddress(const String& address)
{
    TAddressOctets o{};
    String rest = address;
    for (int i = 0; i < 3; ++i) {
        const size_t dot = rest.find('.');
        // A missing dot gives StrToInt an empty piece, which raises before npos + 1 is used.
        o[i] = StrToInt(dot == String::npos ? String() : rest.substr(0, dot));
        rest = rest.substr(dot + 1);
    }
    o[3] = StrToInt(rest);
    return o;
}

bool NewIPAddressAccepted(const TAddressOctets& o) { return o[0] >= 1 && o[0] <= 223 && o[3] >= 2 && o[3] <= 254; }

String IDFieldText(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%03d", value);
    return text;
}
