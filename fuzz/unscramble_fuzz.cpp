// UnscrambledBytes and ScrambledText. The first input byte gives the key length, the key
// follows, the rest is the text. Checked: a scrambled text reads back to its plain text;
// any text reads as its bytes XOR one mask made of the key; a key changed in one byte
// changes every output byte; bad hexadecimal fails only with EConvertError.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>

#include "FuzzCheck.h"
#include "HexText.h"

namespace {

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

Byte Mask(const String& key)
{
    Byte m = 0;
    for (unsigned char k : key) m ^= static_cast<Byte>(k + ScrambleAddend);
    return m;
}

Byte PairValue(const String& s, size_t i)
{
    return static_cast<Byte>(std::stoi(s.substr(i, 2), nullptr, 16));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const size_t keyLength = std::min<size_t>(data[0] % 16, size - 1);
    const String key(reinterpret_cast<const char*>(data + 1), keyLength);
    const String text(reinterpret_cast<const char*>(data + 1 + keyLength), size - 1 - keyLength);

    const String scrambled = ScrambledText(text, key);
    FUZZ_CHECK(scrambled.size() == 2 * text.size());
    const auto plain = UnscrambledBytes(scrambled, key);
    FUZZ_CHECK(plain && *plain == text);

    if (!key.empty() && !text.empty()) {
        String otherKey = key;
        otherKey[text.size() % key.size()] ^= static_cast<char>(1 + data[0] / 16);
        const auto other = UnscrambledBytes(scrambled, otherKey);
        FUZZ_CHECK(other && other->size() == text.size());
        for (size_t i = 0; i < text.size(); ++i) FUZZ_CHECK((*other)[i] != text[i]);
    }

    bool allHex = true;
    for (char c : text) allHex = allHex && IsHex(c);
    try {
        const auto bytes = UnscrambledBytes(text, key);
        FUZZ_CHECK(bytes.has_value() == (text.size() % 2 == 0));
        FUZZ_CHECK(!bytes || allHex);
        if (bytes) {
            FUZZ_CHECK(bytes->size() == text.size() / 2);
            const Byte m = Mask(key);
            for (size_t i = 0; i < bytes->size(); ++i)
                FUZZ_CHECK(static_cast<Byte>((*bytes)[i]) == (PairValue(text, 2 * i) ^ m));
        }
    } catch (const EConvertError&) {
        FUZZ_CHECK(!allHex && text.size() % 2 == 0);
    }
    return 0;
}
