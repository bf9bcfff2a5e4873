#pragma once
// A printer namespace that answers ARP but drops every IP packet that reaches it, so a TCP
// connection request is never answered (no reset, no ICMP).
#include <string>

#include "NetnsHarness.h"
#include "RunCommand.h"

inline bool DropEveryIpPacket(const std::string& ns, std::string& whyNot)
{
    if (!RunCommand({"ip", "netns", "exec", ns, "nft", "add table inet hostile"}) ||
        !RunCommand({"ip", "netns", "exec", ns, "nft",
                     "add chain inet hostile in { type filter hook input priority 0 ; policy drop ; }"})) {
        whyNot = "nft could not load a rule set (is nftables installed?)";
        return false;
    }
    return true;
}
