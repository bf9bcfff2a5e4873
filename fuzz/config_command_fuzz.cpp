// The two configuration commands on any address and any identifier bytes: the prefix and
// the letters, then each byte in order, with exactly the repeats that a DLE DC4 pair asks
// for. The rest of the input goes to the address reading, which either gives four
// numbers or raises the conversion error.
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "PrinterCommands.h"

namespace {

constexpr int DLE = 16, DC4 = 20;

bool Pair(int a, int b) { return a == DLE && b == DC4; }

// The address rule in words: the byte after a pair is sent twice; a pair at the end has
// its 20 sent twice.
String GuardedAddress(const TAddressOctets& o)
{
    String s;
    for (int i = 0; i < 4; ++i) {
        s += static_cast<char>(o[i]);
        const bool afterPair = i >= 2 && Pair(o[i - 2], o[i - 1]);
        const bool endsPair = i == 3 && Pair(o[2], o[3]);
        if (afterPair || endsPair) s += static_cast<char>(o[i]);
    }
    return s;
}

// The identifier rule in words: a pair in the middle has its 16 and the byte after it
// sent twice; a pair at the end has its 20 sent twice.
String GuardedIdentifier(const TEthernetID& e)
{
    String s;
    for (int i = 0; i < 6; ++i) {
        s += static_cast<char>(e[i]);
        const bool middle16 = i == 3 && Pair(e[3], e[4]);
        const bool afterMiddle = i == 5 && Pair(e[3], e[4]);
        const bool end20 = i == 5 && Pair(e[4], e[5]);
        if (middle16 || afterMiddle || end20) s += static_cast<char>(e[i]);
    }
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 7) return 0;
    const TAddressOctets o{data[0], data[1], data[2], data[3]};
    const String ip = SetIPCommand(o);
    FUZZ_CHECK(ip.size() >= 11 && ip.size() <= 13);
    FUZZ_CHECK(ip.substr(0, 7) == ConfigCommandPrefix + "IP");
    FUZZ_CHECK(ip.substr(7) == GuardedAddress(o));

    const TEthernetID e{EthernetIDFirst, EthernetIDQ, EthernetIDM, data[4], data[5], data[6]};
    const String id = SetIDCommand(e);
    FUZZ_CHECK(id.size() >= 13 && id.size() <= 15);
    FUZZ_CHECK(id.substr(0, 7) == ConfigCommandPrefix + "ID");
    FUZZ_CHECK(id.substr(7) == GuardedIdentifier(e));

    const String text(reinterpret_cast<const char*>(data) + 7, size - 7);
    try {
        const TAddressOctets read = SplitAddress(text);
        int dots = 0;
        for (char c : text) dots += c == '.';
        FUZZ_CHECK(dots >= 3);
        (void)NewIPAddressAccepted(read);
    } catch (const EConvertError&) {
    }
    return 0;
}
