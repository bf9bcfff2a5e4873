// MacTextToBytes on any grid cell text: blanks never matter; the first twelve other
// characters give six bytes when every pair is one or two hexadecimal digits, and the
// conversion error names the first pair that is not (an empty pair as "$" alone).
#include <cctype>
#include <cstddef>
#include <cstdint>

#include "ConfigFrames.h"
#include "FuzzCheck.h"

namespace {

int HexValue(const String& pair)
{
    if (pair.empty()) return -1;
    int v = 0;
    for (char c : pair) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return -1;
        v = v * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const String input(reinterpret_cast<const char*>(data), size);
    String digits;
    for (char c : input)
        if (c != ' ') digits += c;

    TMacBytes expected{};
    String badPair;
    bool bad = false;
    for (size_t k = 0; k < 6 && !bad; ++k) {
        const String pair = 2 * k < digits.size() ? digits.substr(2 * k, 2) : String();
        const int v = HexValue(pair);
        if (v < 0) {
            bad = true;
            badPair = pair;
        } else {
            expected[k] = static_cast<Byte>(v);
        }
    }

    try {
        const TMacBytes mac = MacTextToBytes(input);
        FUZZ_CHECK(!bad);
        FUZZ_CHECK(mac == expected);
        FUZZ_CHECK(MacTextToBytes(" " + digits + " ") == mac);
    } catch (const EConvertError& e) {
        FUZZ_CHECK(bad);
        FUZZ_CHECK(e.Message() == "'$" + badPair + "' is not a valid integer value");
    }
    return 0;
}
