/*
 * Feeds address lists written by hand to FirstAddressPerInterface and compares what it keeps, so
 * the result does not depend on the machine's own network.
 */
#include <gtest/gtest.h>

#include "LocalAddresses.h"

namespace {

// Joins name and address into one string, so order and content are compared together and a failure
// prints readably. The third field is not compared.
std::vector<String> Texts(const std::vector<LocalAddress>& addresses)
{
    std::vector<String> texts;
    for (const LocalAddress& a : addresses) texts.push_back(a.interfaceName + " " + a.address);
    return texts;
}

TEST(FirstAddressPerInterface, KeepsEachInterfacesFirstAddressInOrder)
{
    // eth0b and usb0 share the 192.168.123 range on purpose: entries are dropped by interface, not
    // by subnet.
    const LocalAddress eth0a{"10.0.0.5", "eth0", 2}, eth0b{"192.168.123.9", "eth0", 2};
    const LocalAddress wlan0{"172.16.1.20", "wlan0", 3}, usb0{"192.168.123.8", "usb0", 7};
    const struct {
        const char* name;
        std::vector<LocalAddress> addresses;
        std::vector<String> kept;
    } cases[] = {
        {"none", {}, {}},
        {"one", {eth0a}, {"eth0 10.0.0.5"}},
        {"second address of one interface", {eth0a, eth0b}, {"eth0 10.0.0.5"}},
        {"the order given decides which is first", {eth0b, eth0a}, {"eth0 192.168.123.9"}},
        {"one per interface", {eth0a, eth0b, wlan0, usb0}, {"eth0 10.0.0.5", "wlan0 172.16.1.20", "usb0 192.168.123.8"}},
        {"same subnet on two interfaces stays two", {usb0, {"192.168.123.7", "eth1", 8}},
         {"usb0 192.168.123.8", "eth1 192.168.123.7"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Texts(FirstAddressPerInterface(c.addresses)), c.kept) << c.name;
}

}  // namespace
