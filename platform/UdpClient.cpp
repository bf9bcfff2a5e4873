#include "UdpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "LocalAddresses.h"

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

// Sends the datagram on one interface, from the given address; 0 or the errno.
int SendOnInterface(int fd, const LocalAddress& from, const sockaddr_in& to, const String& text)
{
    in_pktinfo info{};
    info.ipi_ifindex = from.interfaceIndex;
    ::inet_pton(AF_INET, from.address.c_str(), &info.ipi_spec_dst);
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof info)] = {};
    iovec data{const_cast<char*>(text.data()), text.size()};
    msghdr m{};
    m.msg_name = const_cast<sockaddr_in*>(&to);
    m.msg_namelen = sizeof to;
    m.msg_iov = &data;
    m.msg_iovlen = 1;
    m.msg_control = control;
    m.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&m);
    c->cmsg_level = IPPROTO_IP;
    c->cmsg_type = IP_PKTINFO;
    c->cmsg_len = CMSG_LEN(sizeof info);
    std::memcpy(CMSG_DATA(c), &info, sizeof info);
    return ::sendmsg(fd, &m, 0) < 0 ? errno : 0;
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
    // Linux sends the limited broadcast by the default route alone, so printers cabled to
    // any other link, or to a computer without a default route, would never hear it. It
    // goes out on every link instead, and counts as sent when one link took it.
    const std::vector<LocalAddress> links =
        to.sin_addr.s_addr == htonl(INADDR_BROADCAST) ? FirstAddressPerInterface(LocalIPv4Addresses())
                                                      : std::vector<LocalAddress>{};
    if (links.empty()) {
        if (::sendto(socket_, text.data(), text.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) < 0)
            RaiseSocketError(errno);
        return;
    }
    int firstError = 0;
    bool sent = false;
    for (const LocalAddress& link : links) {
        const int error = SendOnInterface(socket_, link, to, text);
        if (error == 0) sent = true;
        else if (firstError == 0) firstError = error;
    }
    if (!sent) RaiseSocketError(firstError);
}
