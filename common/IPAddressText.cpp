#include "IPAddressText.h"

int TakeOctet(String& t)
{
    const size_t dot = t.find('.');
    String part;
    if (dot == String::npos) {
        part = t;
    } else {
        part = t.substr(0, dot);
        t.erase(0, dot);
    }
    int n = 0;
    if (!TryStrToInt(part, n) || n < 0 || n > 255) return -1;
    return n;
}

int TakeDot(String& t)
{
    if (t.empty() || t[0] != '.') return -1;
    t.erase(0, 1);
    return 0;
}

std::optional<std::array<Byte, 4>> ParseIPString(const String& text)
{
    String t = text;
    std::array<Byte, 4> octets{};
    for (int i = 0; i < 4; ++i) {
        const int n = TakeOctet(t);
        octets[i] = static_cast<Byte>(n >= 0 && n <= 255 ? n : 255);
        if (i < 3 && TakeDot(t) == -1) return std::nullopt;
    }
    return octets;
}
