#pragma once
// Small hostile peers for the tests: a thread that lives in a network namespace of the
// harness, and plain UDP sockets that it sends from.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

// Runs f on a thread of its own inside namespace ns; the destructor joins it. What f throws
// is kept in Failure(), for the test to report after the join.
class NamespaceThread {
public:
    NamespaceThread(const std::string& ns, std::function<void()> f)
        : thread_([this, ns, f = std::move(f)] {
              try {
                  const int fd = ::open(("/run/netns/" + ns).c_str(), O_RDONLY | O_CLOEXEC);
                  if (fd < 0 || ::setns(fd, CLONE_NEWNET) != 0) throw std::runtime_error("cannot enter " + ns);
                  ::close(fd);
                  f();
              } catch (const std::exception& e) {
                  failure_ = e.what();
              }
              finished_ = true;
          })
    {
    }
    ~NamespaceThread() { Join(); }
    NamespaceThread(const NamespaceThread&) = delete;
    NamespaceThread& operator=(const NamespaceThread&) = delete;

    void Join()
    {
        if (thread_.joinable()) thread_.join();
    }
    bool Finished() const { return finished_; }
    const std::string& Failure()
    {
        Join();
        return failure_;
    }

private:
    std::string failure_;
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

inline sockaddr_in Ipv4(const std::string& address, uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    if (!address.empty() && ::inet_pton(AF_INET, address.c_str(), &a.sin_addr) != 1)
        throw std::runtime_error("not an address: " + address);
    return a;
}

// A UDP socket bound to port of every address of the calling thread's namespace.
class UdpSocket {
public:
    explicit UdpSocket(uint16_t port)
    {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const sockaddr_in a = Ipv4("", port);
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0)
            throw std::runtime_error("cannot bind UDP port " + std::to_string(port));
    }
    ~UdpSocket() { ::close(fd_); }
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    void SendTo(const std::string& address, uint16_t port, const std::string& payload)
    {
        const sockaddr_in a = Ipv4(address, port);
        if (::sendto(fd_, payload.data(), payload.size(), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a) !=
            static_cast<ssize_t>(payload.size()))
            throw std::runtime_error("sendto failed for " + std::to_string(payload.size()) + " bytes");
    }
    // The next datagram, or throws when none comes within timeoutMs.
    std::string Receive(int timeoutMs)
    {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) throw std::runtime_error("no datagram arrived");
        std::string bytes(65536, '\0');
        const ssize_t n = ::recv(fd_, bytes.data(), bytes.size(), 0);
        bytes.resize(n > 0 ? size_t(n) : 0);
        return bytes;
    }

private:
    int fd_ = -1;
};
