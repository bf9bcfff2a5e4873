#pragma once
// Exact bytes of a table row, written as hexadecimal text; blanks are for reading only.
#include <string>
#include <vector>

#include "SysUtils.h"

inline std::vector<Byte> FromHex(const std::string& hex)
{
    std::vector<Byte> bytes;
    std::string digits;
    for (char c : hex)
        if (c != ' ') digits += c;
    for (size_t i = 0; i + 1 < digits.size(); i += 2) bytes.push_back(Byte(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}
