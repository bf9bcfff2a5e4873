#pragma once
// A status port (TCP 4000) on a loopback address of the test's own, whose every connection
// is served by a behaviour of the test's choosing, each on a thread of its own. It counts
// the connections it accepted and how many were open at the same time.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "PrinterSimProcess.h"

class StatusPeer {
public:
    // serve(fd, stop) runs for each connection; the peer closes fd after it returns,
    // unless serve returned false (it has closed or reset the connection itself).
    using Serve = std::function<bool(int fd, const std::atomic<bool>& stop)>;

    StatusPeer(const std::string& address, Serve serve) : serve_(std::move(serve))
    {
        listener_ = ListenTcp(address, 4000, 16);
        if (listener_ < 0) throw std::runtime_error("cannot listen on " + address + ":4000");
        acceptor_ = std::thread([this] { Accept(); });
    }
    ~StatusPeer()
    {
        stop_ = true;
        acceptor_.join();
        for (auto& t : connections_) t.join();
        ::close(listener_);
    }
    StatusPeer(const StatusPeer&) = delete;
    StatusPeer& operator=(const StatusPeer&) = delete;

    int Accepted() const { return accepted_; }
    int MostOpenAtOnce() const { return mostOpen_; }

    // Building blocks for behaviours. Waits for the two request bytes; false when the
    // connection ended or the peer stops first.
    static bool ReadRequest(int fd, const std::atomic<bool>& stop)
    {
        std::string got;
        while (got.size() < 2) {
            if (!WaitReadable(fd, stop)) return false;
            char b[64];
            const ssize_t n = ::recv(fd, b, sizeof b, 0);
            if (n <= 0) return false;
            got.append(b, size_t(n));
        }
        return true;
    }
    // Reads and drops everything until the other side closes or the peer stops.
    static void DrainUntilClosed(int fd, const std::atomic<bool>& stop)
    {
        char b[4096];
        while (WaitReadable(fd, stop) && ::recv(fd, b, sizeof b, 0) > 0) {
        }
    }
    static bool Send(int fd, const std::string& bytes)
    {
        return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }
    // Ends the connection with a reset instead of an orderly close.
    static void Reset(int fd)
    {
        const linger l{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        ::close(fd);
    }

private:
    static bool WaitReadable(int fd, const std::atomic<bool>& stop)
    {
        while (!stop) {
            pollfd p{fd, POLLIN, 0};
            const int r = ::poll(&p, 1, 20);
            if (r > 0) return true;
            if (r < 0) return false;
        }
        return false;
    }

    void Accept()
    {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            const int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            ++accepted_;
            mostOpen_ = std::max(mostOpen_.load(), ++open_);
            connections_.emplace_back([this, fd] {
                if (serve_(fd, stop_)) ::close(fd);
                --open_;
            });
        }
    }

    Serve serve_;
    int listener_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::atomic<int> open_{0};
    std::atomic<int> mostOpen_{0};
    std::vector<std::thread> connections_;  // touched by the acceptor only, joined after it
    std::thread acceptor_;
};
