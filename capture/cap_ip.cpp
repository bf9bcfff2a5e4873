#include "cap_ip.h"

#include <arpa/inet.h>
#include <linux/if_ether.h>
#include <linux/if_packet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "LocalAddresses.h"
#include "PacketDecoding.h"

namespace {

// The search sleeps four seconds without reading; the printers' answers must still be
// waiting afterwards on a busy host.
constexpr int kReceiveBufferBytes = 4 * 1024 * 1024;

String ErrorReport(int error) { return IntToStr(error) + TrimmedErrorText(std::strerror(error)); }

}  // namespace

Tcap_ip::Tcap_ip(QObject* owner) : TComponent(owner), buffer_(CapBufferSize, 0) {}

Tcap_ip::~Tcap_ip() { StopCapture(); }

void Tcap_ip::StartCapture()
{
    if (!Initialized && !LoadWinsock()) return;
    // A start without a stop first would leave the earlier sockets capturing unseen.
    StopCapture();
    GetLocalIPs();
    OpenSockets();
    if (!LocalIPs.empty() && capturing_ == 0) {
        StopCapture();
        RaiseNoCaptureSocket(openError_);
    }
}

void Tcap_ip::RaiseNoCaptureSocket(int error)
{
    if (error == EPERM || error == EACCES)
        throw ESocketException("Cannot capture packets: the program lacks the CAP_NET_RAW capability (" +
                               ErrorReport(error) +
                               "). Grant it with \"setcap cap_net_raw+ep\" on the program, or run the "
                               "program as root.");
    throw ESocketException("Cannot capture packets: no capture socket could be opened (" + ErrorReport(error) + ").");
}

void Tcap_ip::StopCapture()
{
    for (size_t i = 0; i < Sockets.size(); ++i) CloseSocket(i);
}

void Tcap_ip::CloseSocket(size_t i)
{
    if (i >= open_.size() || !open_[i]) return;
    if (QSocketNotifier* n = notifiers_[i]) {
        // The notifier may be the one whose signal is running now.
        n->setEnabled(false);
        n->deleteLater();
        notifiers_[i] = nullptr;
    }
    ::close(Sockets[i]);
    open_[i] = false;
}

bool Tcap_ip::LoadWinsock()
{
    // Packet sockets need no library to be loaded or started: no step here can fail.
    if (Initialized) return true;
    Initialized = true;
    return true;
}

void Tcap_ip::GetLocalIPs()
{
    LocalIPs.clear();
    interfaceIndexes_.clear();
    for (const LocalAddress& a : LocalIPv4Addresses()) {
        if (int(LocalIPs.size()) == MaxLocalIPs) break;
        LocalIPs.push_back(a.address);
        interfaceIndexes_.push_back(a.interfaceIndex);
    }
    if (LocalIPs.empty()) Fire(OnError, String("没有找到可绑定的IP!"));
}

void Tcap_ip::OpenSockets()
{
    capturing_ = 0;
    openError_ = 0;
    if (LocalIPs.empty()) return;
    const size_t count = LocalIPs.size();
    Sockets.assign(count, -1);
    open_.assign(count, false);
    notifiers_.assign(count, nullptr);
    auto failed = [this](int result) {
        int error = errno;
        if (!CheckSocketError(result)) return false;
        if (openError_ == 0) openError_ = error;
        return true;
    };
    for (size_t i = 0; i < count; ++i) {
        // Protocol 0 receives nothing until bind, so no other interface's frame slips in.
        int fd = ::socket(AF_PACKET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        Sockets[i] = fd;
        if (failed(fd)) continue;  // nothing to bind or watch
        open_[i] = true;

        // ETH_P_ALL: with ETH_P_IP the kernel hands over incoming packets only.
        sockaddr_ll address{};
        address.sll_family = AF_PACKET;
        address.sll_protocol = htons(ETH_P_ALL);
        address.sll_ifindex = interfaceIndexes_[i];
        bool bound = !failed(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address));

        int size = kReceiveBufferBytes;
        if (::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof size) != 0)
            failed(::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size));

        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        const int message = CapSocketMessageBase + int(i);
        // A message handled by the hidden window: what its events raise ends there, shown
        // by the default handler, and never reaches Qt's dispatch.
        QObject::connect(notifier, &QSocketNotifier::activated, this,
                         [this, message] { Guarded([this, message] { WndMethod(message); }); });
        notifiers_[i] = notifier;
        if (bound) ++capturing_;
    }
}

void Tcap_ip::WndMethod(int message)
{
    if (message >= CapSocketMessageBase && message < CapSocketMessageBase + int(LocalIPs.size()))
        ReadSocket(message - CapSocketMessageBase);
}

void Tcap_ip::ReadSocket(int i)
{
    // A notification still queued for a closed socket reads nothing: its number may
    // belong to another socket by now.
    if (i < 0 || size_t(i) >= open_.size() || !open_[size_t(i)]) return;
    std::fill(buffer_.begin(), buffer_.end(), Byte(0));
    sockaddr_ll from{};
    socklen_t fromSize = sizeof from;
    // One byte short of the buffer, so a zero byte always follows the packet, also when
    // the kernel hands over a segment larger than an IP packet can be.
    ssize_t count = ::recvfrom(Sockets[size_t(i)], buffer_.data(), CapBufferSize - 1, 0,
                               reinterpret_cast<sockaddr*>(&from), &fromSize);
    if (CheckSocketError(int(count))) return;
    if (from.sll_protocol != htons(ETH_P_IP)) return;  // ARP, IPv6: read and dropped
    ParsePacket(LocalIPs[size_t(i)], buffer_.data(), int(count));
}

bool Tcap_ip::CheckSocketError(int result)
{
    if (result != -1) return false;
    int error = errno;
    if (OnError) OnError(ErrorReport(error));
    return true;
}

void Tcap_ip::ParsePacket(const String& ip, const Byte* buffer, int count)
{
    std::optional<DecodedPacket> p = DecodePacket(buffer, count);
    if (!p || !OnCap) return;
    OnCap(ip, p->proto, p->sourceIP, p->destIP, p->SourcePort, p->DestPort, buffer, p->header_size,
          buffer + p->header_size, p->data_size);
}

String Tcap_ip::ProtocolName(int protocol) { return ::ProtocolName(protocol); }
