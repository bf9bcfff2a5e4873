#include <gtest/gtest.h>

#include "DeviceNames.h"

namespace {

TEST(DeviceFileName, NamesTheSerialAndPrinterPortDevices)
{
    const std::pair<const char*, const char*> cases[] = {
        {"COM1", "/dev/ttyS0"},   {"COM4", "/dev/ttyS3"},   {"COM5", "/dev/ttyUSB0"}, {"COM8", "/dev/ttyUSB3"},
        {"LPT1", "/dev/lp0"},     {"LPT4", "/dev/lp3"},     {"", ""},                 {"COM0", ""},
        {"COM9", ""},             {"COM10", ""},            {"LPT5", ""},             {"com1", ""},
        {"/dev/ttyS0", ""},       {"LPT1 ", ""},
    };
    for (const auto& [name, device] : cases) EXPECT_EQ(DeviceFileName(name), device) << "'" << name << "'";
}

TEST(DeviceFileName, CanBeReplacedAndPutBack)
{
    SetDeviceNameResolver([](const String& name) { return "/tmp/test-" + name; });
    EXPECT_EQ(DeviceFileName("COM1"), "/tmp/test-COM1");
    SetDeviceNameResolver(nullptr);
    EXPECT_EQ(DeviceFileName("COM1"), "/dev/ttyS0");
}

}  // namespace
