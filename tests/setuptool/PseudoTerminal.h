#pragma once
// A pseudo-terminal standing in for a serial port: the program opens the slave by its
// path, the test reads what arrives on the master and looks at the slave's line settings.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>

class PseudoTerminal {
public:
    PseudoTerminal()
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) throw std::runtime_error("no pty");
        slavePath_ = ::ptsname(master_);
        // Our own hold on the slave keeps its settings readable and lets us stop its output.
        slave_ = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (slave_ < 0) throw std::runtime_error("no pty slave");
    }
    ~PseudoTerminal()
    {
        CloseMaster();
        ::close(slave_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& SlavePath() const { return slavePath_; }
    termios SlaveSettings() const
    {
        termios t{};
        ::tcgetattr(slave_, &t);
        return t;
    }
    // Output written to the slave waits while it is stopped, as behind a printer holding CTS off.
    void StopOutput() { ::tcflow(slave_, TCOOFF); }
    void StartOutput() { ::tcflow(slave_, TCOON); }
    void CloseMaster()
    {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }

    // Everything that arrives on the master until nothing more comes for quietMs.
    std::string Received(int quietMs = 200)
    {
        std::string bytes;
        for (;;) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, quietMs) <= 0) return bytes;
            char buffer[4096];
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) return bytes;
            bytes.append(buffer, static_cast<size_t>(n));
        }
    }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};
