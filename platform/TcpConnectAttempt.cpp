#include "TcpConnectAttempt.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QNetworkInterface>
#include <cerrno>
#include <cstring>

namespace {

socklen_t SocketAddress(const QHostAddress& address, quint16 port, sockaddr_storage& to)
{
    to = {};
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        auto& in = reinterpret_cast<sockaddr_in&>(to);
        in.sin_family = AF_INET;
        in.sin_port = htons(port);
        in.sin_addr.s_addr = htonl(address.toIPv4Address());
        return sizeof in;
    }
    auto& in6 = reinterpret_cast<sockaddr_in6&>(to);
    in6.sin6_family = AF_INET6;
    in6.sin6_port = htons(port);
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    std::memcpy(&in6.sin6_addr, bytes.c, sizeof bytes.c);
    if (!address.scopeId().isEmpty())
        in6.sin6_scope_id = static_cast<uint32_t>(QNetworkInterface::interfaceIndexFromName(address.scopeId()));
    return sizeof in6;
}

}  // namespace

TcpConnectAttempt::TcpConnectAttempt(const QHostAddress& address, quint16 port, int timeLimitMs, Done done,
                                     QObject* parent)
    : QObject(parent), done_(std::move(done))
{
    sockaddr_storage to;
    const socklen_t length = SocketAddress(address, port, to);
    descriptor_ = ::socket(to.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    int error = descriptor_ < 0 ? errno : 0;
    if (error == 0 && ::connect(descriptor_, reinterpret_cast<const sockaddr*>(&to), length) != 0) error = errno;
    if (error != EINPROGRESS) {
        FinishLater(error);  // connected or failed at once
        return;
    }

    writable_.setSocket(descriptor_);
    QObject::connect(&writable_, &QSocketNotifier::activated, this, [this] { Check(); });
    writable_.setEnabled(true);
    limit_.setSingleShot(true);
    QObject::connect(&limit_, &QTimer::timeout, this, [this] { Finish(ETIMEDOUT); });
    limit_.start(timeLimitMs);
}

TcpConnectAttempt::~TcpConnectAttempt()
{
    writable_.setEnabled(false);
    if (descriptor_ >= 0) ::close(descriptor_);
}

// Writable means the attempt is over. An ICMP unreachable leaves the system retrying in
// the background, but it ends this attempt: there is no second one.
void TcpConnectAttempt::Check()
{
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(descriptor_, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
    sockaddr_storage peer;
    socklen_t peerSize = sizeof peer;
    if (error == 0 && ::getpeername(descriptor_, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) error = errno;
    Finish(error);
}

void TcpConnectAttempt::FinishLater(int error)
{
    QMetaObject::invokeMethod(this, [this, error] { Finish(error); }, Qt::QueuedConnection);
}

void TcpConnectAttempt::Finish(int error)
{
    if (!done_) return;
    writable_.setEnabled(false);
    limit_.stop();
    const int connected = error == 0 ? descriptor_ : -1;
    if (error != 0 && descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
    const Done done = std::move(done_);
    done_ = nullptr;
    done(connected, error);
}
