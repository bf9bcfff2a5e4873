#pragma once
// The run-time library the programs were written against: byte strings, exceptions,
// integer conversion, case mapping and plain sleeps.
#include <cstdint>
#include <stdexcept>
#include <string>

using String = std::string;  // one byte per character, zero bytes kept, length-based
using Byte = std::uint8_t;

class TObject {
public:
    virtual ~TObject() = default;
};

class Exception : public std::exception {
public:
    explicit Exception(String message) : message_(std::move(message)) {}
    const String& Message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    String message_;
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Reads a whole text as a 32-bit signed number: blanks at the start are skipped, then
// an optional sign with decimal digits, or hexadecimal digits after "$", "x", "X", "0x"
// or "0X" without a sign; nothing may follow the digits.
bool TryStrToInt(const String& s, int& value);
// As TryStrToInt; raises EConvertError "'s' is not a valid integer value" on failure.
int StrToInt(const String& s);

String IntToStr(long long value);
String AnsiUpperCase(const String& s);
String AnsiLowerCase(const String& s);

// Blocks the calling thread; no events are processed meanwhile.
void Sleep(unsigned milliseconds);
