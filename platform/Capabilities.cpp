#include "Capabilities.h"

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

bool DropAllCapabilities(std::string& whyNot)
{
    // Ambient first: it may only hold what is permitted and inheritable.
    if (prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0) {
        whyNot = std::string("clearing the ambient set: ") + std::strerror(errno);
        return false;
    }
    // The bounding set stays: the capture program gains its capability from its own file.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capset, &header, none) != 0) {
        whyNot = std::string("clearing the permitted, effective and inheritable sets: ") + std::strerror(errno);
        return false;
    }
    return true;
}

void DropAllCapabilitiesOrExit(const char* program)
{
    std::string whyNot;
    if (DropAllCapabilities(whyNot)) return;
    std::fprintf(stderr, "%s: cannot give up its capabilities (%s); not starting\n", program, whyNot.c_str());
    std::exit(1);
}
