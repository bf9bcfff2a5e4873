#pragma once
// Text-file output to a printer port device ("LPT1" to "LPT4"), as the run-time library
// offers it: assign a name, open it for output, write, close. Every step that fails
// raises EInOutError.
#include "SysUtils.h"

class EInOutError : public Exception {
public:
    EInOutError(int errorCode, const String& message) : Exception(message), ErrorCode(errorCode) {}
    int ErrorCode;
};

class TTextFile {
public:
    TTextFile() = default;
    ~TTextFile();
    TTextFile(const TTextFile&) = delete;
    TTextFile& operator=(const TTextFile&) = delete;

    void AssignFile(const String& deviceName);
    // Opens the assigned device for writing. Only a device that exists is opened: nothing
    // is ever created, so a missing port fails here.
    void Rewrite();
    // Hands every byte to the device unchanged and in order, zero bytes and line ends included.
    // A device that has not taken them all within 1000 ms plus 100 ms per byte fails the
    // write with ETIMEDOUT (and is closed, as after every failed step).
    void Write(const String& bytes);
    void CloseFile();

private:
    [[noreturn]] void Fail(int errorCode);
    // Closes the device, if one is open, without looking at the result.
    void Release();
    String name_;
    int fd_ = -1;
};
