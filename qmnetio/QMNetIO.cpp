#include "QMNetIO.h"

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned short PrinterPort = 9100;

struct Connection {
    int fd = -1;
    std::chrono::milliseconds sendTimeout{0};
    // A send that did not go out whole: the close has nothing left to wait for.
    bool broken = false;
};
Connection connection;

int AtLeastOne(int seconds) { return seconds < 1 ? 1 : seconds; }

// 0.0.0.0/8 is "this network": Linux connects 0.0.0.0 to the computer itself, never to a printer.
bool ThisNetwork(const in_addr& address) { return (ntohl(address.s_addr) >> 24) == 0; }

int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for events on fd, at most atMostMs when that is given; false once the deadline has passed.
bool WaitFor(int fd, short events, Clock::time_point deadline, int atMostMs = -1)
{
    for (;;) {
        int ms = MillisecondsLeft(deadline);
        if (ms == 0) return false;
        if (atMostMs >= 0 && atMostMs < ms) ms = atMostMs;
        pollfd p{fd, events, 0};
        const int ready = ::poll(&p, 1, ms);
        if (ready >= 0) return true;
        if (errno != EINTR) return false;
    }
}

bool ConnectWithin(int fd, const sockaddr_in& peer, int timeoutMs)
{
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0) return true;
    if (errno != EINPROGRESS) return false;
    pollfd p{fd, POLLOUT, 0};
    int ready;
    do ready = ::poll(&p, 1, timeoutMs);
    while (ready < 0 && errno == EINTR);
    if (ready <= 0) return false;
    int error = 0;
    socklen_t length = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

enum class Reading { More, Ended, Failed };

// Reads and drops what the printer sent so far.
Reading DiscardReceived(int fd)
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) continue;
        if (n == 0) return Reading::Ended;
        return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? Reading::More : Reading::Failed;
    }
}

// Bytes sent that the printer has not acknowledged yet; -1 when that cannot be told.
int Unacknowledged(int fd)
{
    int queued = 0;
    return ::ioctl(fd, SIOCOUTQ, &queued) == 0 ? queued : -1;
}

// Ends the connection with a reset, so nothing of it goes out any more.
void Abort(int fd)
{
    const linger now{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    ::close(fd);
}

}  // namespace

unsigned char QMNetOpen(const char* address, int connectTimeoutSeconds, int sendTimeoutSeconds)
{
    QMNetClose();
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(PrinterPort);
    if (!address || ::inet_pton(AF_INET, address, &peer.sin_addr) != 1 || ThisNetwork(peer.sin_addr)) return 0;

    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    if (!ConnectWithin(fd, peer, AtLeastOne(connectTimeoutSeconds) * 1000)) {
        ::close(fd);
        return 0;
    }
    connection = Connection{fd, std::chrono::seconds(AtLeastOne(sendTimeoutSeconds)), false};
    return 1;
}

int QMNetSend(const void* bytes, int count)
{
    if (connection.fd < 0 || connection.broken || count < 0 || (count > 0 && !bytes)) return 0;
    const Clock::time_point deadline = Clock::now() + connection.sendTimeout;
    const char* next = static_cast<const char*>(bytes);
    int left = count;
    while (left > 0) {
        const ssize_t n = ::send(connection.fd, next, static_cast<size_t>(left), MSG_NOSIGNAL);
        if (n > 0) {
            next += n;
            left -= static_cast<int>(n);
        } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) ||
                   !WaitFor(connection.fd, POLLOUT, deadline)) {
            connection.broken = true;
            return 0;
        }
    }
    return 1;
}

int QMNetClose(void)
{
    if (connection.fd < 0) return 0;
    const Connection closing = connection;
    connection = Connection{};
    if (closing.broken) {
        Abort(closing.fd);
        return 0;
    }
    // A close with unread bytes from the printer answers with a reset and drops what is
    // still unsent. So: drop what it sends, and end the connection once it has acknowledged
    // every byte. The end itself is not waited for: a printer that takes a new address may
    // be gone before it answers that.
    const Clock::time_point deadline = Clock::now() + closing.sendTimeout;
    short events = POLLIN;
    int unacknowledged;
    while ((unacknowledged = Unacknowledged(closing.fd)) > 0) {
        // No event tells that the last bytes were acknowledged: look again now and then.
        if (!WaitFor(closing.fd, events, deadline, 10)) break;
        const Reading reading = DiscardReceived(closing.fd);
        if (reading == Reading::Failed) break;
        // A printer that has stopped sending may still be reading.
        if (reading == Reading::Ended) events = 0;
    }
    if (unacknowledged != 0) {
        Abort(closing.fd);
        return 0;
    }
    DiscardReceived(closing.fd);
    ::close(closing.fd);
    return 1;
}
