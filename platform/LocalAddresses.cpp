#include "LocalAddresses.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>

std::vector<LocalAddress> LocalIPv4Addresses()
{
    std::vector<LocalAddress> result;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return result;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        if (!(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK)) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if (!inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) continue;
        result.push_back({text, a->ifa_name, static_cast<int>(if_nametoindex(a->ifa_name))});
    }
    freeifaddrs(list);
    // getifaddrs lists by address family groups; keep the interfaces' own order.
    std::stable_sort(result.begin(), result.end(),
                     [](const LocalAddress& x, const LocalAddress& y) { return x.interfaceIndex < y.interfaceIndex; });
    return result;
}

std::vector<LocalAddress> FirstAddressPerInterface(const std::vector<LocalAddress>& addresses)
{
    std::vector<LocalAddress> result;
    for (const LocalAddress& a : addresses)
        if (std::none_of(result.begin(), result.end(),
                         [&](const LocalAddress& kept) { return kept.interfaceIndex == a.interfaceIndex; }))
            result.push_back(a);
    return result;
}
