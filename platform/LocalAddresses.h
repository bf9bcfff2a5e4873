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
