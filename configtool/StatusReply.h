#pragma once
// The status form's ten lamp rows and how one read of the status connection changes them.
#include <array>

#include "SysUtils.h"

// ESC "v": asks the printer for its four status bytes.
String StatusRequest();

enum class TLampColour { Grey, Red, Green };

constexpr int StatusRowCount = 10;
// Row 1 ("Printer is off-line") at index 0 ... row 10 ("Unrestorable error") at index 9.
using TLampRows = std::array<TLampColour, StatusRowCount>;

TLampRows AllGrey();
// Row 1 red, rows 2 to 10 grey.
TLampRows OffLinePattern();

// Only a read of exactly four bytes is an answer; it shows row 1 green and decodes the
// other rows, leaving rows 4 and 6 as they were when exactly one of their two bits is
// set. A read of any other length shows the off-line pattern.
void ApplyStatusRead(TLampRows& rows, const String& read);
