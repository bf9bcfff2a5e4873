#pragma once
// Reading an IP address text the way the address control's IPString write does.
#include <array>
#include <optional>

#include "SysUtils.h"

// Cuts the text before the first "." off t (t then starts with that "."; without a "."
// t stays as it is) and returns it read as a number from 0 to 255, otherwise -1.
int TakeOctet(String& t);
// Removes a leading "." from t and returns 0; otherwise leaves t and returns -1.
int TakeDot(String& t);
// The four octets of an address text: nothing without all three separators; an octet
// that is not a number from 0 to 255 becomes 255; what follows the fourth is ignored.
std::optional<std::array<Byte, 4>> ParseIPString(const String& text);
