#include "ClientSocket.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QHostAddress>
#include <QTcpSocket>
#include <cerrno>
#include <cstring>

#include "TcpConnectAttempt.h"

namespace {

// As long as QTcpSocket gave each attempt.
constexpr int ConnectTimeLimitMs = 30000;

struct Failure {
    int code;
    String text;
};

// The codes and texts that a failed attempt gave when QTcpSocket made it.
Failure ConnectFailure(int error)
{
    switch (error) {
    case ECONNREFUSED:
    case EINVAL: return {ECONNREFUSED, "Connection refused"};
    case ETIMEDOUT: return {ETIMEDOUT, "Connection timed out"};
    case EHOSTUNREACH: return {EHOSTUNREACH, "Host unreachable"};
    case ENETUNREACH: return {EHOSTUNREACH, "Network unreachable"};
    case EACCES:
    case EPERM: return {EACCES, "Permission denied"};
    default: return {error, std::strerror(error)};
    }
}

// Linux error numbers where one fits, so a handler sees a non-zero code as it would
// with the classic library.
int ErrorNumber(QAbstractSocket::SocketError e)
{
    switch (e) {
    case QAbstractSocket::ConnectionRefusedError: return ECONNREFUSED;
    case QAbstractSocket::SocketTimeoutError: return ETIMEDOUT;
    case QAbstractSocket::NetworkError: return EHOSTUNREACH;
    case QAbstractSocket::HostNotFoundError: return EDESTADDRREQ;
    case QAbstractSocket::SocketAccessError: return EACCES;
    case QAbstractSocket::SocketResourceError: return ENOBUFS;
    default: return EIO;
    }
}

// Qt reports a reset by the peer like an orderly close and closes its descriptor. A second
// descriptor of the same socket survives that and still tells the two apart: a reset
// leaves the connection closed, an orderly close leaves it waiting for our own close.
bool WasReset(int descriptor)
{
    tcp_info info{};
    socklen_t length = sizeof info;
    return descriptor >= 0 && ::getsockopt(descriptor, IPPROTO_TCP, TCP_INFO, &info, &length) == 0 &&
           info.tcpi_state == TCP_CLOSE;
}

}  // namespace

int TCustomWinSocket::SendText(const String& text)
{
    if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState) return -1;
    const qint64 n = socket_->write(text.data(), static_cast<qint64>(text.size()));
    // Hand the bytes to the system now: the programs often close right after sending.
    socket_->flush();
    return static_cast<int>(n);
}

String TCustomWinSocket::ReceiveText()
{
    if (!socket_ || !socket_->isOpen()) return String();
    const QByteArray bytes = socket_->readAll();
    return String(bytes.constData(), static_cast<size_t>(bytes.size()));
}

TClientSocket::TClientSocket(QObject* owner) : TComponent(owner) {}

TClientSocket::~TClientSocket() { Close(); }

void TClientSocket::SetActive(bool active)
{
    if (active == Active()) return;
    if (active) Open();
    else Close();
}

void TClientSocket::Open()
{
    ++generation_;
    auto* s = new QTcpSocket(this);
    socket_.socket_ = s;
    // Every notification goes through the event loop once more: the programs expect their
    // events later, never inside a call of theirs.
    QObject::connect(s, &QTcpSocket::readyRead, this, [this] { Post([this] { ReadyRead(); }); });
    QObject::connect(s, &QTcpSocket::errorOccurred, this, [this, s](QAbstractSocket::SocketError e) {
        if (e == QAbstractSocket::RemoteHostClosedError) {
            const bool reset = WasReset(watch_);
            Post([this, reset] { PeerClosed(reset); });
            return;
        }
        const String text = FromQ(s->errorString());
        Post([this, e, text] { Failed(eeReceive, ErrorNumber(e), text); });
    });

    QHostAddress address;
    if (!address.setAddress(ToQ(host_))) {
        const String text = "Host '" + host_ + "' is not an IP address";
        Post([this, text] { Failed(eeLookup, EDESTADDRREQ, text); });
        return;
    }
    attempt_ = new TcpConnectAttempt(address, static_cast<quint16>(port_), ConnectTimeLimitMs,
                                     [this](int descriptor, int error) { Attempted(descriptor, error); }, this);
}

void TClientSocket::Attempted(int descriptor, int error)
{
    attempt_->deleteLater();
    attempt_ = nullptr;
    if (descriptor < 0) {
        const Failure failure = ConnectFailure(error);
        Failed(eeConnect, failure.code, failure.text);
        return;
    }
    QTcpSocket* s = socket_.socket_;
    if (!s->setSocketDescriptor(descriptor)) {
        ::close(descriptor);
        Failed(eeConnect, EIO, FromQ(s->errorString()));
        return;
    }
    watch_ = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    Fire(OnConnect, this, &socket_);
}

void TClientSocket::Close()
{
    ++generation_;
    QTcpSocket* s = socket_.socket_;
    socket_.socket_ = nullptr;
    if (!s) return;
    delete attempt_;
    attempt_ = nullptr;
    QObject::disconnect(s, nullptr, this, nullptr);
    s->flush();
    s->abort();
    s->deleteLater();
    if (watch_ >= 0) ::close(watch_);
    watch_ = -1;
}

void TClientSocket::Post(const std::function<void()>& code)
{
    const unsigned generation = generation_;
    QMetaObject::invokeMethod(
        this,
        [this, generation, code] {
            if (generation == generation_) code();
        },
        Qt::QueuedConnection);
}

void TClientSocket::ReadyRead()
{
    // An earlier notification may already have taken these bytes.
    if (socket_.socket_ && socket_.socket_->bytesAvailable() > 0) Fire(OnRead, this, &socket_);
}

void TClientSocket::Failed(TErrorEvent event, int code, const String& text)
{
    const unsigned generation = generation_;
    int errorCode = code;
    Fire(OnError, this, &socket_, event, errorCode);
    // A failed connection is over, unless the handler has started a new one.
    if (generation == generation_) Close();
    if (errorCode != 0)
        Guarded([&] { throw ESocketError("Socket error " + IntToStr(errorCode) + ": " + text); });
}

void TClientSocket::PeerClosed(bool reset)
{
    const unsigned generation = generation_;
    if (socket_.socket_ && socket_.socket_->bytesAvailable() > 0) Fire(OnRead, this, &socket_);
    if (reset && generation == generation_) {
        Failed(eeDisconnect, ECONNRESET, "Connection reset by peer");
        return;
    }
    Close();
}
