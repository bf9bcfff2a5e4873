/*
 * Exercises QMNetOpen, QMNetSend and QMNetClose over real TCP connections to port 9100, with the
 * tests playing the printer. The calls take no handle and share one current connection, so their
 * order matters, and several tests check that nothing stays open after a failure or a close.
 * Listener accepts and reads on the test's own thread after the client is done, while
 * SmallBufferPrinter serves one connection on a second thread, so that a send can be slowed or
 * stalled as it runs. The numbers given to QMNetOpen are the connect and the send time-out in
 * seconds.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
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
        // ADD_FAILURE because the ASSERT macros return from the function, which a constructor does
        // not allow. The test goes on with a negative fd_.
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
        // The kernel completes connections and stores their bytes before accept is called, so a
        // test can open, send and close first and collect afterwards on the same thread. The read
        // loop waits for end of file: call this only once the client has closed. A connection
        // without data adds an empty string.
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
    // The length is given because the text holds zero bytes: 4 escaped bytes, 9 of " and more",
    // then \0 and \xFF make 15.
    const std::string bytes("\x1D\x56\x42\x00 and more\0\xFF", 15);
    ASSERT_EQ(QMNetOpen(address.c_str(), 5, 7), 1);
    EXPECT_EQ(QMNetSend(bytes.data(), static_cast<int>(bytes.size())), 1);
    // An empty send counts as a success and must add nothing to the bytes compared below.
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
    // Two entries prove that the second open ended the first connection: were it still open, the
    // read of "first" would not reach its end.
    EXPECT_EQ(printer.Connections(), (std::vector<std::string>{"first", "second"}));
}

TEST(QMNetIO, RefusesWhereNothingListensAndAnythingButANumericAddress)
{
    const std::string address = OwnLoopbackAddress();
    EXPECT_EQ(QMNetOpen(address.c_str(), 5, 7), 0) << "nothing listens on " << address;
    // A failed open must leave no connection behind, so both send and close report 0.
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
    // On Linux a backlog of 0 still queues one connection, so several are started to be sure the
    // queue is full. The sockets are non-blocking, so connect returns at once and its result does
    // not matter here.
    for (int i = 0; i < 8; ++i) {
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(9100);
        ::inet_pton(AF_INET, address.c_str(), &a.sin_addr);
        ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        fillers.push_back(s);
    }
    // Gives the fillers time to take the queue before the measured attempt starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(QMNetOpen(address.c_str(), 1, 1), 0);
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // The limit is 1 s; the bounds allow a little early waking and a slow machine.
    EXPECT_GE(waited.count(), 900);
    EXPECT_LT(waited.count(), 3000);
    for (int s : fillers) ::close(s);
}

// A printer of the test's own on port 9100 of address: a small receive buffer, one byte
// sent at connect (never read by the other side), then reading as it is told.
class SmallBufferPrinter {
public:
    enum Reading { ReadsAfterAPause, ReadsALittleNowAndThen, NeverReads };

    SmallBufferPrinter(const std::string& address, Reading reading)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        // Linux doubles the value it is given, yet the buffer stays tiny beside the jobs sent to
        // it.
        const int small = 4096;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // Set before listen, so that the accepted connection advertises a small window.
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(9100);
        ::inet_pton(AF_INET, address.c_str(), &a.sin_addr);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 1) != 0)
            ADD_FAILURE() << "cannot listen on " << address << ":9100";
        // Started in the body and not in the initialiser list: stop_, received_ and reset_ are
        // declared after thread_ and must exist before Serve uses them.
        thread_ = std::thread([this, reading] { Serve(reading); });
    }
    ~SmallBufferPrinter()
    {
        // Cuts short a printer that never reads; the other kinds end with the connection or at
        // their deadline. The thread must be finished before fd_ is closed, and may have been
        // joined by Received already.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        ::close(fd_);
    }
    SmallBufferPrinter(const SmallBufferPrinter&) = delete;
    SmallBufferPrinter& operator=(const SmallBufferPrinter&) = delete;

    // What the connection brought until it ended, and how it ended.
    std::string Received()
    {
        // The join is what makes received_ and reset_ readable without a lock. Call this once, and
        // before EndedByReset; a second join would throw.
        thread_.join();
        return received_;
    }
    bool EndedByReset() const { return reset_; }

private:
    void Serve(Reading reading)
    {
        pollfd p{fd_, POLLIN, 0};
        // If no connection comes within 5 s the thread ends with nothing received, so a join
        // cannot hang on a failed open.
        if (::poll(&p, 1, 5000) <= 0) return;
        // The byte sent next stays unread at the client. Linux answers the close of a socket with
        // unread data by a reset in place of an orderly end, and a reset can destroy bytes still
        // on their way; the large-job test depends on this.
        const int c = ::accept(fd_, nullptr, nullptr);
        ::send(c, "!", 1, MSG_NOSIGNAL);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        // The pause lets the small window fill, so the sender has to cope with a connection that
        // takes no more for a while.
        if (reading == ReadsAfterAPause) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        char buffer[65536];
        while (std::chrono::steady_clock::now() < end && !(reading == NeverReads && stop_)) {
            if (reading == NeverReads) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            // 1024 bytes and then 100 ms of sleep make roughly 10 KB a second: steady progress,
            // but far too slow for the 5,000,000-byte job.
            const size_t want = reading == ReadsALittleNowAndThen ? 1024 : sizeof buffer;
            pollfd q{c, POLLIN, 0};
            // The short poll returns to the loop condition, so the deadline holds even when
            // nothing arrives.
            if (::poll(&q, 1, 100) <= 0) continue;
            const ssize_t n = ::recv(c, buffer, want, 0);
            // 0 is the orderly end of the connection; a reset shows as ECONNRESET instead.
            if (n == 0) break;
            if (n < 0) {
                reset_ = errno == ECONNRESET;
                break;
            }
            received_.append(buffer, static_cast<size_t>(n));
            if (reading == ReadsALittleNowAndThen) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ::close(c);
    }

    int fd_ = -1;
    std::thread thread_;
    // Atomic because the test's thread sets it while Serve reads it.
    std::atomic<bool> stop_{false};
    std::string received_;
    bool reset_ = false;
};

std::string Job(size_t size)
{
    std::string bytes(size, '\0');
    // i * 7 alone would repeat every 256 bytes and hide a lost or swapped block of that size. i /
    // 251 shifts the pattern: byte 0 is 0, while byte 256 is 1792 + 1 = 1793, which is 1 modulo
    // 256.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

long long MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

TEST(QMNetIO, ALargeJobToASmallBufferPrinterThatSentAByteArrivesWhole)
{
    const std::string address = OwnLoopbackAddress();
    SmallBufferPrinter printer(address, SmallBufferPrinter::ReadsAfterAPause);
    const std::string job = Job(200000);
    ASSERT_EQ(QMNetOpen(address.c_str(), 5, 7), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the printer's byte is in
    EXPECT_EQ(QMNetSend(job.data(), static_cast<int>(job.size())), 1);
    EXPECT_EQ(QMNetClose(), 1);
    const std::string received = printer.Received();
    EXPECT_FALSE(printer.EndedByReset());
    EXPECT_EQ(received.size(), job.size());
    // Compared inside EXPECT_TRUE, so that a failure does not print both 200,000-byte strings.
    EXPECT_TRUE(received == job) << "the bytes changed on the way";
}

TEST(QMNetIO, TheSendTimeOutBoundsTheWholeSendToAPrinterThatKeepsTakingALittle)
{
    const std::string job = Job(5 * 1000 * 1000);
    const std::string address = OwnLoopbackAddress();
    SmallBufferPrinter printer(address, SmallBufferPrinter::ReadsALittleNowAndThen);
    ASSERT_EQ(QMNetOpen(address.c_str(), 5, 1), 1);
    const auto start = std::chrono::steady_clock::now();
    // The printer takes some bytes again and again, so a time-out that started afresh with each
    // partial write would not run out. The total must stay near the 1 s given to QMNetOpen.
    EXPECT_EQ(QMNetSend(job.data(), static_cast<int>(job.size())), 0);
    const long long waited = MillisecondsSince(start);
    EXPECT_GE(waited, 900);
    EXPECT_LT(waited, 1500);
    const auto closing = std::chrono::steady_clock::now();
    EXPECT_EQ(QMNetClose(), 0) << "the job did not go out whole";
    EXPECT_LT(MillisecondsSince(closing), 300) << "a failed send leaves nothing to wait for";
}

TEST(QMNetIO, CloseGivesUpWithinTheSendTimeOutWhenThePrinterTakesNoMore)
{
    const std::string address = OwnLoopbackAddress();
    SmallBufferPrinter printer(address, SmallBufferPrinter::NeverReads);
    const std::string job = Job(20000);
    ASSERT_EQ(QMNetOpen(address.c_str(), 5, 1), 1);
    // Success here means that the system has taken the bytes, not that the printer has read them;
    // that difference is what the close below has to report.
    ASSERT_EQ(QMNetSend(job.data(), static_cast<int>(job.size())), 1) << "the job fits the buffers on the way";
    const auto start = std::chrono::steady_clock::now();
    // Close waits for the rest to be taken, for as long as the send time-out of 1 s, and then
    // returns 0 because the job did not get through.
    EXPECT_EQ(QMNetClose(), 0);
    const long long waited = MillisecondsSince(start);
    EXPECT_GE(waited, 900);
    EXPECT_LT(waited, 1500);
    EXPECT_EQ(QMNetClose(), 0) << "nothing is open any more";
}

// Runs f on a thread of its own in a new network namespace with only its loopback up;
// false where namespaces cannot be made.
bool InPrivateNetwork(const std::function<void()>& f)
{
    bool made = false;
    // unshare moves just the calling thread into the new namespace, so a thread that ends
    // afterwards leaves the network of the other tests alone. It is joined before this function
    // returns, which makes the captures by reference valid.
    std::thread([&] {
        if (::unshare(CLONE_NEWNET) != 0) return;
        const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        ifreq lo{};
        std::strcpy(lo.ifr_name, "lo");
        // The loopback of a new namespace starts out down, and nothing can connect until it is
        // brought up.
        lo.ifr_flags = IFF_UP;
        made = ::ioctl(s, SIOCSIFFLAGS, &lo) == 0;
        ::close(s);
        if (made) f();
    }).join();
    // Tells whether the namespace was ready and f ran, not whether the checks inside f passed.
    return made;
}

TEST(QMNetIO, ThisNetworksAddressesAreRefusedThoughTheyWouldReachTheComputerItself)
{
    // Alone in a namespace of its own, this test may listen on every address.
    const bool made = InPrivateNetwork([] {
        const int own = ListenTcp("", 9100, 8);
        ASSERT_GE(own, 0);
        const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_port = htons(9100);
        ASSERT_EQ(::connect(probe, reinterpret_cast<sockaddr*>(&any), sizeof any), 0)
            << "0.0.0.0 reaches this computer's own port 9100";
        ::close(probe);
        ::close(::accept(own, nullptr, nullptr));

        for (const char* address : {"0.0.0.0", "0.1.2.3", "0.255.255.255"}) {
            EXPECT_EQ(QMNetOpen(address, 5, 7), 0) << address;
            EXPECT_EQ(QMNetSend("x", 1), 0);
        }
        pollfd p{own, POLLIN, 0};
        // 0 means that no connection was waiting after 100 ms: the addresses were refused before
        // any attempt to connect got through.
        EXPECT_EQ(::poll(&p, 1, 100), 0) << "a connection reached the computer itself";
        EXPECT_EQ(QMNetOpen("127.0.0.1", 5, 7), 1) << "the computer's own loopback address stays a printer address";
        QMNetClose();
        ::close(own);
    });
    if (!made) GTEST_SKIP() << "no private network namespace can be made here (needs root or user namespaces)";
}

}  // namespace
