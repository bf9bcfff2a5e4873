// TryStrToInt and StrToInt against a reference reading written from the rule alone:
// blanks, then a signed decimal or an unsigned "$"/"x"/"X"/"0x"/"0X" hexadecimal number,
// nothing after it, the value within 32 bits signed.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "FuzzCheck.h"
#include "SysUtils.h"

namespace {

bool IsDecimal(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDecimal(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int DigitValue(char c)
{
    if (IsDecimal(c)) return c - '0';
    return (c | 0x20) - 'a' + 10;
}

// The digits are checked first and counted without their leading zeros, so the value
// is computed only when it cannot overflow 64 bits.
std::optional<int> Reference(const String& s)
{
    size_t i = s.find_first_not_of(' ');
    if (i == String::npos) return std::nullopt;
    String rest = s.substr(i);

    bool hex = false;
    bool negative = false;
    for (const char* prefix : {"0x", "0X", "$", "x", "X"}) {
        if (rest.rfind(prefix, 0) == 0) {
            hex = true;
            rest.erase(0, String(prefix).size());
            break;
        }
    }
    if (!hex && !rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        negative = rest[0] == '-';
        rest.erase(0, 1);
    }
    if (rest.empty()) return std::nullopt;
    for (char c : rest)
        if (!(hex ? IsHex(c) : IsDecimal(c))) return std::nullopt;

    const size_t significant = rest.find_first_not_of('0');
    const String digits = significant == String::npos ? String() : rest.substr(significant);
    if (digits.size() > (hex ? 8u : 10u)) return std::nullopt;
    std::int64_t n = 0;
    for (char c : digits) n = n * (hex ? 16 : 10) + DigitValue(c);
    if (negative) n = -n;
    if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
    return static_cast<int>(n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const String s(reinterpret_cast<const char*>(data), size);
    const std::optional<int> expected = Reference(s);

    int value = 0;
    const bool ok = TryStrToInt(s, value);
    FUZZ_CHECK(ok == expected.has_value());
    if (ok) FUZZ_CHECK(value == *expected);

    try {
        const int thrown = StrToInt(s);
        FUZZ_CHECK(ok && thrown == value);
    } catch (const EConvertError& e) {
        FUZZ_CHECK(!ok);
        FUZZ_CHECK(e.Message() == "'" + s + "' is not a valid integer value");
    }

    if (ok) {
        int again = 0;
        FUZZ_CHECK(TryStrToInt(IntToStr(value), again) && again == value);
    }
    return 0;
}
