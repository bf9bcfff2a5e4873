#pragma once
// A printer on port 9100 of a loopback address that takes no byte of what reaches it and
// drops each connection with a reset a moment after it came, as a printer that hangs and
// then restarts. A socket filter cuts every segment down to its header, so the connection
// opens but nothing sent over it is ever acknowledged.
#include <linux/filter.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "PrinterSimProcess.h"

class TakesNothingPrinter {
public:
    explicit TakesNothingPrinter(const std::string& address, int resetAfterMs = 200)
    {
        fd_ = ListenTcp(address, 9100, 8);
        // A filter's result is the length kept, and never less than the header.
        sock_filter keepHeader = BPF_STMT(BPF_RET | BPF_K, 1);
        const sock_fprog program{1, &keepHeader};
        if (fd_ < 0 || ::setsockopt(fd_, SOL_SOCKET, SO_ATTACH_FILTER, &program, sizeof program) != 0)
            throw std::runtime_error("cannot listen on " + address + ":9100");
        thread_ = std::thread([this, resetAfterMs] {
            while (!stop_) {
                pollfd p{fd_, POLLIN, 0};
                if (::poll(&p, 1, 20) <= 0) continue;
                const int c = ::accept(fd_, nullptr, nullptr);
                ++connections_;
                std::this_thread::sleep_for(std::chrono::milliseconds(resetAfterMs));
                const linger now{1, 0};
                ::setsockopt(c, SOL_SOCKET, SO_LINGER, &now, sizeof now);
                ::close(c);
            }
        });
    }
    ~TakesNothingPrinter()
    {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    TakesNothingPrinter(const TakesNothingPrinter&) = delete;
    TakesNothingPrinter& operator=(const TakesNothingPrinter&) = delete;

    int Connections() const { return connections_; }

private:
    int fd_ = -1;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
};
