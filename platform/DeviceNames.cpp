/*
 * Turns port names into device paths. A replacement function, once set, answers for all names, and
 * the built-in table serves only while none is set.
 */
#include "DeviceNames.h"

namespace {

TDeviceNameResolver& Resolver()
{
    static TDeviceNameResolver resolver;
    return resolver;
}

// The number n of "<prefix>n" when it lies from 1 to last, else 0.
int PortNumber(const String& name, const String& prefix, int last)
{
    // Exactly one character may follow the prefix, so "COM10" gives 0.
    if (name.size() != prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0) return 0;
    const int n = name.back() - '0';
    return n >= 1 && n <= last ? n : 0;
}

String TableDeviceFileName(const String& name)
{
    // "COM6" gives n = 6 and so "/dev/ttyUSB1".
    if (int n = PortNumber(name, "COM", 8))
        return n <= 4 ? "/dev/ttyS" + IntToStr(n - 1) : "/dev/ttyUSB" + IntToStr(n - 5);
    if (int n = PortNumber(name, "LPT", 4)) return "/dev/lp" + IntToStr(n - 1);
    return String();
}

}  // namespace

String DeviceFileName(const String& portName)
{
    const TDeviceNameResolver& resolver = Resolver();
    return resolver ? resolver(portName) : TableDeviceFileName(portName);
}

void SetDeviceNameResolver(TDeviceNameResolver resolver) { Resolver() = std::move(resolver); }
