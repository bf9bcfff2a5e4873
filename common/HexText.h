#pragma once
// Hexadecimal text and the scrambling of stored texts.
#include <optional>

#include "SysUtils.h"

// Two upper-case hexadecimal digits per byte, high digit first.
String StrToHexText(const String& s);
// The bytes spelled by hexadecimal digits (either case); an odd length reads as if "0"
// followed. A pair that is not hexadecimal raises EConvertError.
String HexTextToStr(const String& hex);

// Added to every key byte (mod 256) before it is combined with the text.
constexpr Byte ScrambleAddend = 0x5A;

// The plain text of a scrambled text for a key; nothing for an odd-length text.
std::optional<String> UnscrambledBytes(const String& scrambled, const String& key);
// The stored form of a plain text for a key: unscrambling it with the key gives the text back.
String ScrambledText(const String& plain, const String& key);
