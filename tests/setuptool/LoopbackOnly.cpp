// Brenquil's form tests reach printers on loopback addresses only. This stands in front of
// the system's connect, sendto and sendmsg for the whole test program: in the program's own
// network namespace every IP destination outside 127.0.0.0/8 and ::1 is refused and fails
// the running test, so a test that forgets to point IPEdit1 at its own printer never reaches
// the design address or any other host. Namespaces that a test made for itself are its own.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

namespace {

ino_t ThreadNetNamespace()
{
    struct stat st{};
    return ::stat("/proc/thread-self/ns/net", &st) == 0 ? st.st_ino : 0;
}

const ino_t HomeNetNamespace = ThreadNetNamespace();

bool LoopbackOrNotIP(const sockaddr* address)
{
    if (!address) return true;
    if (address->sa_family == AF_INET) {
        const auto* a = reinterpret_cast<const sockaddr_in*>(address);
        return (ntohl(a->sin_addr.s_addr) >> 24) == 127;
    }
    if (address->sa_family == AF_INET6) {
        const in6_addr& a = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
        return IN6_IS_ADDR_LOOPBACK(&a) || (IN6_IS_ADDR_V4MAPPED(&a) && a.s6_addr[12] == 127);
    }
    return true;
}

// False, with the test failed and errno set, for a destination this program must not reach.
bool Allowed(const sockaddr* address)
{
    if (LoopbackOrNotIP(address) || ThreadNetNamespace() != HomeNetNamespace) return true;
    char text[INET6_ADDRSTRLEN] = "?";
    const void* bytes = address->sa_family == AF_INET
                            ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(address)->sin_addr)
                            : static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr);
    ::inet_ntop(address->sa_family, bytes, text, sizeof text);
    ADD_FAILURE() << "a test tried to reach " << text << " outside loopback";
    errno = ENETUNREACH;
    return false;
}

template <class Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

// MainFormFixture.h refers to this, so a program with the fixture but without the guard
// does not link.
extern const bool LoopbackOnlyGuard = true;

extern "C" int connect(int fd, const sockaddr* address, socklen_t length)
{
    static const auto next = Next<int (*)(int, const sockaddr*, socklen_t)>("connect");
    return Allowed(address) ? next(fd, address, length) : -1;
}

extern "C" ssize_t sendto(int fd, const void* bytes, size_t count, int flags, const sockaddr* address,
                          socklen_t length)
{
    static const auto next = Next<ssize_t (*)(int, const void*, size_t, int, const sockaddr*, socklen_t)>("sendto");
    return Allowed(address) ? next(fd, bytes, count, flags, address, length) : -1;
}

extern "C" ssize_t sendmsg(int fd, const msghdr* message, int flags)
{
    static const auto next = Next<ssize_t (*)(int, const msghdr*, int)>("sendmsg");
    const auto* address = message && message->msg_namelen ? static_cast<const sockaddr*>(message->msg_name) : nullptr;
    return Allowed(address) ? next(fd, message, flags) : -1;
}
