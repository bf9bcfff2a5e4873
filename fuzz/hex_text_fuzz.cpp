// HexTextToStr on any text: either the bytes its pairs spell, or EConvertError naming
// the first pair that is not two hexadecimal digits. StrToHexText always reads back.
#include <cctype>
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "HexText.h"

namespace {

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const String input(reinterpret_cast<const char*>(data), size);

    const String hex = StrToHexText(input);
    FUZZ_CHECK(hex.size() == 2 * input.size());
    for (char c : hex) FUZZ_CHECK(IsHex(c) && !std::islower(static_cast<unsigned char>(c)));
    FUZZ_CHECK(HexTextToStr(hex) == input);

    String padded = input;
    if (padded.size() % 2) padded += '0';
    String firstBadPair;
    for (size_t i = 0; i < padded.size() && firstBadPair.empty(); i += 2)
        if (!IsHex(padded[i]) || !IsHex(padded[i + 1])) firstBadPair = padded.substr(i, 2);

    try {
        const String bytes = HexTextToStr(input);
        FUZZ_CHECK(firstBadPair.empty());
        FUZZ_CHECK(bytes.size() == padded.size() / 2);
        FUZZ_CHECK(StrToHexText(bytes) == AnsiUpperCase(padded));
    } catch (const EConvertError& e) {
        FUZZ_CHECK(!firstBadPair.empty());
        FUZZ_CHECK(e.Message() == "'$" + firstBadPair + "' is not a valid integer value");
    }
    return 0;
}
