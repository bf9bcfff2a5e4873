// DropAllCapabilities in a child process that first holds CAP_NET_RAW in every set,
// ambient included: afterwards no set holds anything and no packet socket opens.
#include "Capabilities.h"

#include <arpa/inet.h>
#include <linux/capability.h>
#include <linux/if_ether.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "InChild.h"

namespace {

// The CapInh, CapPrm, CapEff and CapAmb lines of /proc/self/status.
std::string CapabilitySets()
{
    std::ifstream status("/proc/self/status");
    std::string line, sets;
    // With position 0, rfind can match only at the very start of the line. Lines are kept in the
    // order the kernel lists them, which the comparison at the end of the test relies on; CapBnd
    // is not collected.
    while (std::getline(status, line))
        if (line.rfind("CapInh:", 0) == 0 || line.rfind("CapPrm:", 0) == 0 || line.rfind("CapEff:", 0) == 0 ||
            line.rfind("CapAmb:", 0) == 0)
            sets += line + "\n";
    return sets;
}

// Gives "opened" or the error text, so the states before and after the drop compare as plain
// strings: a refusal with EPERM reads "Operation not permitted".
std::string PacketSocketOutcome()
{
    const int s = ::socket(AF_PACKET, SOCK_RAW, htons(ETH_P_ALL));
    if (s < 0) return std::strerror(errno);
    ::close(s);
    return "opened";
}

TEST(DropAllCapabilities, LeavesEverySetEmptyAmbientIncluded)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to hold CAP_NET_RAW in every set first";
    const std::string report = InChild([] {
        // Pid 0 means the calling thread. Version 3 spreads each 64-bit set over two 32-bit
        // elements, hence the array.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct caps[_LINUX_CAPABILITY_U32S_3]{};
        syscall(SYS_capget, &header, caps);
        // An ambient capability must already be both permitted and inheritable, so capset has to
        // come before prctl. CAP_NET_RAW is 13: element 13 / 32 = 0, bit 1u << 13 = 0x2000, the
        // value expected in CapAmb below.
        caps[CAP_NET_RAW / 32].inheritable |= 1u << (CAP_NET_RAW % 32);
        if (syscall(SYS_capset, &header, caps) != 0 ||
            prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_RAISE, CAP_NET_RAW, 0, 0) != 0)
            return std::string("could not raise the ambient capability: ") + std::strerror(errno);
        std::string before = PacketSocketOutcome() + "\n" + CapabilitySets();
        std::string whyNot;
        const bool dropped = DropAllCapabilities(whyNot);
        return before + "--\n" + (dropped ? "dropped" : whyNot) + "\n" + PacketSocketOutcome() + "\n" +
               CapabilitySets();
    });
    const std::string before = report.substr(0, report.find("--\n"));
    EXPECT_NE(before.find("opened\n"), std::string::npos) << report;
    EXPECT_NE(before.find("CapAmb:\t0000000000002000"), std::string::npos) << report;
    // The 3 skips the separator "--\n" itself, leaving the part recorded after the drop.
    EXPECT_EQ(report.substr(report.find("--\n") + 3),
              "dropped\n"
              "Operation not permitted\n"
              "CapInh:\t0000000000000000\n"
              "CapPrm:\t0000000000000000\n"
              "CapEff:\t0000000000000000\n"
              "CapAmb:\t0000000000000000\n")
        << report;
}

}  // namespace
