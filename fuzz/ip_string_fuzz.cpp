// The address control's IPString write on any text: the octets come out as the
// dot-separated parts read by the integer conversion (255 for anything not 0 to 255),
// nothing at all without three dots, and TakeOctet/TakeDot only ever cut a prefix.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "IPAddressText.h"

namespace {

std::vector<String> Parts(const String& s)
{
    std::vector<String> parts(1);
    for (char c : s) {
        if (c == '.') parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

int Octet(const String& part)
{
    int n = 0;
    return TryStrToInt(part, n) && n >= 0 && n <= 255 ? n : 255;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const String input(reinterpret_cast<const char*>(data), size);

    const auto octets = ParseIPString(input);
    const std::vector<String> parts = Parts(input);
    FUZZ_CHECK(octets.has_value() == (parts.size() >= 4));
    if (octets)
        for (int i = 0; i < 4; ++i) FUZZ_CHECK((*octets)[i] == Octet(parts[i]));

    String t = input;
    const int n = TakeOctet(t);
    FUZZ_CHECK(n >= -1 && n <= 255);
    const size_t dot = input.find('.');
    FUZZ_CHECK(dot == String::npos ? t == input : t == input.substr(dot));
    FUZZ_CHECK(n == -1 || n == Octet(parts[0]));
    const String beforeDot = t;
    const int d = TakeDot(t);
    FUZZ_CHECK(d == 0 ? beforeDot == "." + t : (d == -1 && t == beforeDot));
    return 0;
}
