#pragma once
// A printer namespace that answers ARP but drops every IP packet that reaches it, so a TCP
// connection request is never answered (no reset, no ICMP).
#include <unistd.h>

#include <string>

#include "NetnsHarness.h"
#include "RunCommand.h"

// ip and nft sit in /usr/sbin, which the PATH of a test run may lack.
inline std::string SystemProgram(const std::string& name)
{
    for (const char* dir : {"/usr/sbin/", "/sbin/", "/usr/bin/", "/bin/"})
        if (::access((dir + name).c_str(), X_OK) == 0) return dir + name;
    return name;
}

inline bool DropEveryIpPacket(const std::string& ns, std::string& whyNot)
{
    const std::string ip = SystemProgram("ip"), nft = SystemProgram("nft");
    if (!RunCommand({ip, "netns", "exec", ns, nft, "add table inet hostile"}) ||
        !RunCommand({ip, "netns", "exec", ns, nft,
                     "add chain inet hostile in { type filter hook input priority 0 ; policy drop ; }"})) {
        whyNot = "nft could not load a rule set (is nftables installed?)";
        return false;
    }
    return true;
}
