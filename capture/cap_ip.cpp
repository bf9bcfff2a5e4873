#include "cap_ip.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "CaptureProcess.h"
#include "LocalAddresses.h"
#include "PacketDecoding.h"

namespace {

// The program opens its sockets within milliseconds; a start never hangs on it.
constexpr int kAnswerWaitMs = 5000;
// The program ends as soon as its pair closes; one that does not is killed.
constexpr int kEndWaitMs = 2000;
// An event-loop pass per packet cost more than reading and handling it; the bound keeps
// a flood from holding off the loop's other events.
constexpr int kMessagesPerNotification = 32;

String ErrorReport(int error) { return IntToStr(error) + TrimmedErrorText(std::strerror(error)); }

}  // namespace

Tcap_ip::Tcap_ip(QObject* owner) : TComponent(owner), buffer_(CapBufferSize, 0) {}

Tcap_ip::~Tcap_ip() { StopCapture(); }

void Tcap_ip::StartCapture()
{
    if (!Initialized && !LoadWinsock()) return;
    // A start without a stop first would leave the earlier capture running unseen.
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
    const String program = CaptureProgramPath();
    if (error == EPERM || error == EACCES)
        throw ESocketException("Cannot capture packets: the capture program " + program +
                               " lacks the CAP_NET_RAW capability (" + ErrorReport(error) +
                               "). Grant it with \"setcap cap_net_raw+ep " + program + "\".");
    throw ESocketException("Cannot capture packets: no capture socket could be opened (" + ErrorReport(error) + ").");
}

void Tcap_ip::RaiseProgramFault(const String& what)
{
    StopCapture();
    throw ESocketException("Cannot capture packets: " + what + ".");
}

void Tcap_ip::StopCapture()
{
    if (notifier_) {
        // The notifier may be the one whose signal is running now.
        notifier_->setEnabled(false);
        notifier_->deleteLater();
        notifier_ = nullptr;
    }
    if (pair_ >= 0) {
        ::close(pair_);
        pair_ = -1;
    }
    if (program_ > 0) {
        ReapCaptureProgram(program_, kEndWaitMs);
        program_ = 0;
    }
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
    // One per interface: an interface with two addresses would hand on every packet twice.
    for (const CaptureEntry& e : CaptureEntries(LocalIPv4Addresses())) {
        LocalIPs.push_back(e.address);
        interfaceIndexes_.push_back(e.interfaceIndex);
    }
    if (LocalIPs.empty()) Fire(OnError, String("没有找到可绑定的IP!"));
}

void Tcap_ip::OpenSockets()
{
    capturing_ = 0;
    openError_ = 0;
    if (LocalIPs.empty()) return;
    const String program = CaptureProgramPath();
    if (const int error = StartCaptureProgram(program, program_, pair_))
        throw ESocketException("Cannot capture packets: the capture program " + program + " cannot be started (" +
                               ErrorReport(error) + ").");
    const std::optional<OpenAnswer> answer = Exchange();
    if (!answer) RaiseProgramFault("the capture program " + program + " did not answer");
    if (answer->refused)
        RaiseProgramFault("the capture program " + program + " refused the request (" +
                          ErrorReport(answer->refusalError) + ")");

    auto note = [this](int error) {
        if (CheckSocketError(error) && openError_ == 0) openError_ = error;
    };
    Sockets.assign(LocalIPs.size(), -1);
    for (size_t i = 0; i < LocalIPs.size(); ++i) {
        const EntryOpenResult& r = answer->results[i];
        note(r.socketError);
        note(r.bindError);
        note(r.bufferError);
        if (!r.Captures()) continue;
        Sockets[i] = pair_;
        ++capturing_;
    }
    if (capturing_ == 0) return;

    notifier_ = new QSocketNotifier(pair_, QSocketNotifier::Read, this);
    // A message handled by the hidden window: what its events raise ends there, shown by
    // the default handler, and never reaches Qt's dispatch.
    QObject::connect(notifier_, &QSocketNotifier::activated, this,
                     [this] { Guarded([this] { WndMethod(CapSocketMessageBase); }); });
}

std::optional<OpenAnswer> Tcap_ip::Exchange()
{
    std::vector<CaptureEntry> entries;
    for (size_t i = 0; i < LocalIPs.size(); ++i) entries.push_back({interfaceIndexes_[i], LocalIPs[i]});
    const std::vector<Byte> request = EncodeOpenRequest(entries);
    if (::send(pair_, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size())) return std::nullopt;

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerWaitMs);
    pollfd p{pair_, POLLIN, 0};
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        const int ready = ::poll(&p, 1, int(std::max<long long>(0, left.count())));
        if (ready > 0) break;
        if (ready == 0 || errno != EINTR) return std::nullopt;
    }
    Byte answer[2 + 12 * MaxCaptureEntries];
    const ssize_t n = ::recv(pair_, answer, sizeof answer, MSG_TRUNC | MSG_DONTWAIT);
    if (n <= 0 || size_t(n) > sizeof answer) return std::nullopt;
    return ParseOpenAnswer(answer, size_t(n), LocalIPs.size());
}

void Tcap_ip::WndMethod(int message)
{
    if (message == CapSocketMessageBase) ReadSocket();
}

void Tcap_ip::ReadSocket()
{
    // A stop inside a handler closes the pair, so nothing more is read, not even what waits.
    for (int read = 0; read < kMessagesPerNotification; ++read)
        if (!ReadMessage()) return;
}

bool Tcap_ip::ReadMessage()
{
    // A notification still queued after a stop reads nothing: the descriptor's number may
    // belong to another socket by now.
    if (pair_ < 0) return false;
    // The datagram lands at the buffer's start, one byte short of its end, so there is
    // always room for the zero byte written after it.
    Byte head = 0;
    iovec parts[2] = {{&head, 1}, {buffer_.data(), size_t(CapBufferSize - 1)}};
    msghdr m{};
    m.msg_iov = parts;
    m.msg_iovlen = 2;
    const ssize_t count = ::recvmsg(pair_, &m, MSG_DONTWAIT);
    if (count < 0 && (errno == EAGAIN || errno == EINTR)) return false;
    if (count <= 0) {  // the program has ended: nothing more arrives, no notification either
        StopCapture();
        return false;
    }
    if (m.msg_flags & MSG_TRUNC) return true;
    const int size = int(count) - 1;
    // Every reader is bounded by the count; only the byte after the datagram is cleared,
    // for the handler that reads the data as zero-terminated text. Clearing the whole
    // buffer before each read cost more than the rest of the read.
    buffer_[size_t(size)] = 0;
    const CaptureMessage message = ReadCaptureMessage(head, buffer_.data(), size_t(size), LocalIPs.size());
    if (message.kind == CaptureMessage::Packet)
        ParsePacket(LocalIPs[size_t(message.index)], buffer_.data(), size);
    else if (message.kind == CaptureMessage::ReadFailure)
        CheckSocketError(message.error);
    return true;
}

bool Tcap_ip::CheckSocketError(int error)
{
    if (error == 0) return false;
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
