#include "QMNetIO.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr unsigned short PrinterPort = 9100;
int connection = -1;

int AtLeastOne(int seconds) { return seconds < 1 ? 1 : seconds; }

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

}  // namespace

unsigned char QMNetOpen(const char* address, int connectTimeoutSeconds, int sendTimeoutSeconds)
{
    QMNetClose();
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(PrinterPort);
    if (!address || ::inet_pton(AF_INET, address, &peer.sin_addr) != 1) return 0;

    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    const timeval sendTimeout{AtLeastOne(sendTimeoutSeconds), 0};
    if (!ConnectWithin(fd, peer, AtLeastOne(connectTimeoutSeconds) * 1000) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendTimeout, sizeof sendTimeout) != 0) {
        ::close(fd);
        return 0;
    }
    connection = fd;
    return 1;
}

int QMNetSend(const void* bytes, int count)
{
    if (connection < 0 || count < 0 || (count > 0 && !bytes)) return 0;
    const char* next = static_cast<const char*>(bytes);
    int left = count;
    while (left > 0) {
        const ssize_t n = ::send(connection, next, static_cast<size_t>(left), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 0;
        next += n;
        left -= static_cast<int>(n);
    }
    return 1;
}

int QMNetClose(void)
{
    if (connection < 0) return 0;
    // A plain close: the kernel still delivers what was sent, then ends the connection.
    ::close(connection);
    connection = -1;
    return 1;
}
