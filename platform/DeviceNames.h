#pragma once
// The programs name their ports "COM1" and "LPT1"; this is the one place where such a
// name becomes a device file of this system.
#include <cstddef>
#include <functional>

#include "SysUtils.h"

// "COM1" to "COM4" are /dev/ttyS0 to /dev/ttyS3, "COM5" to "COM8" the USB serial adapters
// /dev/ttyUSB0 to /dev/ttyUSB3, "LPT1" to "LPT4" /dev/lp0 to /dev/lp3. Any other name,
// the empty one included, gives the empty text, which names no device.
String DeviceFileName(const String& portName);

// Replaces the table above for the whole process (tests point the names at a
// pseudo-terminal, a pipe or a file); an empty function puts the table back.
using TDeviceNameResolver = std::function<String(const String& portName)>;
void SetDeviceNameResolver(TDeviceNameResolver resolver);

// How long a port may take to accept a write of `bytes` before the write fails: 1000 ms
// plus 100 ms per byte, the serial component's default, held for the printer ports too.
constexpr long long DeviceWriteTimeoutMs(size_t bytes) { return 1000 + 100 * static_cast<long long>(bytes); }
