#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "PrinterSimProcess.h"
#include "QMNetIO.h"

namespace {

// A socket of our own bound to port 9100 of a loopback address of this test process.
class Listener {
public:
    explicit Listener(const std::string& address, int backlog = 8)
    {
        fd_ = ListenTcp(address, 9100, backlog);
        if (fd_ < 0) ADD_FAILURE() << "cannot listen on " << address << ":9100";
    }
    ~Listener()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // The bytes of each connection accepted until none comes for quietMs, each read to its end.
    std::vector<std::string> Connections(int quietMs = 300)
    {
        std::vector<std::string> all;
        pollfd p{fd_, POLLIN, 0};
        while (::poll(&p, 1, quietMs) > 0) {
            const int c = ::accept(fd_, nullptr, nullptr);
            std::string bytes;
            char buffer[4096];
            ssize_t n;
            while ((n = ::read(c, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
            ::close(c);
            all.push_back(bytes);
        }
        return all;
    }

private:
    int fd_ = -1;
};

TEST(QMNetIO, SendsEveryByteInOrderOverOneConnectionThatCloseEnds)
{
    const std::string address = OwnLoopbackAddress();
    Listener printer(address);
    const std::string bytes("\x1D\x56\x42\x00 and more\0\xFF", 15);
    ASSERT_EQ(QMNetOpen(address.c_str(), 5, 7), 1);
    EXPECT_EQ(QMNetSend(bytes.data(), static_cast<int>(bytes.size())), 1);
    EXPECT_EQ(QMNetSend(bytes.data(), 0), 1);
    EXPECT_EQ(QMNetClose(), 1);
    EXPECT_EQ(printer.Connections(), std::vector<std::string>{bytes});
    EXPECT_EQ(QMNetClose(), 0) << "nothing is open any more";
    EXPECT_EQ(QMNetSend("x", 1), 0);
}

TEST(QMNetIO, OpeningAgainClosesTheConnectionBefore)
{
    const std::string address = OwnLoopbackAddress();
    Listener printer(address);
    ASSERT_EQ(QMNetOpen(address.c_str(), 5, 7), 1);
    QMNetSend("first", 5);
    ASSERT_EQ(QMNetOpen(address.c_str(), 5, 7), 1);
    QMNetSend("second", 6);
    QMNetClose();
    EXPECT_EQ(printer.Connections(), (std::vector<std::string>{"first", "second"}));
}

TEST(QMNetIO, RefusesWhereNothingListensAndAnythingButANumericAddress)
{
    const std::string address = OwnLoopbackAddress();
    EXPECT_EQ(QMNetOpen(address.c_str(), 5, 7), 0) << "nothing listens on " << address;
    EXPECT_EQ(QMNetSend("x", 1), 0);
    EXPECT_EQ(QMNetClose(), 0);
    for (const char* text : {"", "localhost", "127.0.0", "127.0.0.1.5", "300.1.1.1", "127.0.0.1 ", "0x7f.0.0.1"})
        EXPECT_EQ(QMNetOpen(text, 5, 7), 0) << "'" << text << "'";
    EXPECT_EQ(QMNetOpen(nullptr, 5, 7), 0);
}

TEST(QMNetIO, ConnectingGivesUpAfterTheConnectTimeOut)
{
    // A listener whose queue is full lets further connection requests go unanswered.
    const std::string address = OwnLoopbackAddress(1);
    Listener printer(address, 0);
    std::vector<int> fillers;
    for (int i = 0; i < 8; ++i) {
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(9100);
        ::inet_pton(AF_INET, address.c_str(), &a.sin_addr);
        ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        fillers.push_back(s);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(QMNetOpen(address.c_str(), 1, 1), 0);
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_GE(waited.count(), 900);
    EXPECT_LT(waited.count(), 3000);
    for (int s : fillers) ::close(s);
}

}  // namespace
