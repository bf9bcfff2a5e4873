#pragma once
// The computer's own IPv4 addresses: interfaces that are up, loopback left out, in
// interface order. Stands for the host name's address list and the address watcher.
#include <vector>

#include "SysUtils.h"

struct LocalAddress {
    String address;        // dotted decimal text
    String interfaceName;  // "eth0"
    int interfaceIndex = 0;
};

std::vector<LocalAddress> LocalIPv4Addresses();

// The first address of each interface, in the order given: an interface with a second
// address is still one link, so a broadcast goes out on it once.
std::vector<LocalAddress> FirstAddressPerInterface(const std::vector<LocalAddress>& addresses);
