#include "UdpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

[[noreturn]] void RaiseSocketError(int code)
{
    throw EIdSocketError(code, "Socket Error # " + IntToStr(code) + "\r\n" + std::strerror(code));
}

// Address texts only: no name is ever looked up, so nothing leaves for a name server.
in_addr AddressOf(const String& host)
{
    in_addr a{};
    if (host == "localhost") {
        a.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }
    if (::inet_pton(AF_INET, host.c_str(), &a) != 1) throw EIdSocketError(0, "Host not found: " + host);
    return a;
}

}  // namespace

TIdUDPClient::TIdUDPClient(QObject* owner) : TComponent(owner) {}

TIdUDPClient::~TIdUDPClient() { Close(); }

void TIdUDPClient::SetActive(bool v)
{
    if (v == Active()) return;
    if (v) Open();
    else Close();
}

void TIdUDPClient::Open()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) RaiseSocketError(errno);
    const int on = 1;
    if (broadcastEnabled_ && ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
        const int code = errno;
        ::close(fd);
        RaiseSocketError(code);
    }
    socket_ = fd;
}

void TIdUDPClient::Close()
{
    if (socket_ < 0) return;
    ::close(socket_);
    socket_ = -1;
}

void TIdUDPClient::SendTo(const String& host, int port, const String& text)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr = AddressOf(host);
    to.sin_port = htons(static_cast<uint16_t>(port));
    if (!Active()) Open();
    const ssize_t sent =
        ::sendto(socket_, text.data(), text.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (sent < 0) RaiseSocketError(errno);
}
