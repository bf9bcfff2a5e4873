#include "HexText.h"

String StrToHexText(const String& s)
{
    static const char digits[] = "0123456789ABCDEF";
    String r;
    r.reserve(s.size() * 2);
    for (unsigned char c : s) {
        r += digits[c >> 4];
        r += digits[c & 0x0F];
    }
    return r;
}

String HexTextToStr(const String& hex)
{
    String h = hex;
    if (h.size() % 2) h += '0';
    String r;
    r.reserve(h.size() / 2);
    for (size_t i = 0; i < h.size(); i += 2) r += static_cast<char>(StrToInt(String("$").append(h, i, 2)));
    return r;
}

std::optional<String> UnscrambledBytes(const String& scrambled, const String& key)
{
    if (scrambled.size() % 2) return std::nullopt;
    const String keyHex = StrToHexText(key);
    String d = scrambled;
    for (size_t pass = key.size(); pass-- > 0;) {
        const int k = StrToInt(String("$").append(keyHex, pass * 2, 2));
        const Byte mask = static_cast<Byte>(k + ScrambleAddend);
        String e;
        e.reserve(d.size());
        for (size_t i = 0; i < d.size(); i += 2) {
            const int x = StrToInt(String("$").append(d, i, 2));
            e += StrToHexText(String(1, static_cast<char>(mask ^ x)));
        }
        d = std::move(e);
    }
    return HexTextToStr(d);
}

String ScrambledText(const String& plain, const String& key)
{
    return StrToHexText(*UnscrambledBytes(StrToHexText(plain), key));
}
