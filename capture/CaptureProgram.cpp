// tolvane-capture: the one file that holds CAP_NET_RAW. It takes one open request from the
// socket pair on fd 3, opens a packet socket per requested interface, drops every
// capability and forwards each IPv4 packet over the pair until the pair closes. It reads
// no argument, environment variable or file that could change what it does, and never
// hands a capture socket on: one handed over would let its holder send forged frames.
#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/if_ether.h>
#include <linux/if_packet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Capabilities.h"
#include "CaptureProtocol.h"
#include "LocalAddresses.h"

namespace {

constexpr int kPair = 3;
// The capture component sends its request at once; a peer that does not is gone.
constexpr int kRequestWaitMs = 5000;
// The search sleeps four seconds without reading; the printers' answers must still be
// waiting afterwards on a busy host.
constexpr int kReceiveBufferBytes = 4 * 1024 * 1024;
// Packets forwarded while the component is busy wait in the pair (the default holds some
// 280) rather than behind a blocked send, which each read of the component then has to
// wake. The system caps the size at its net.core.wmem_max.
constexpr int kPairSendBufferBytes = 4 * 1024 * 1024;

// A descriptor 0 to 2 left closed would be the number of the first capture socket, and a
// library's message meant for stderr would go out on the wire.
void KeepStandardDescriptorsTaken()
{
    for (int fd = 0; fd <= 2; ++fd)
        if (::fcntl(fd, F_GETFD) == -1) ::open("/dev/null", O_RDWR);
}

bool DropCapabilities()
{
    std::string whyNot;
    return DropAllCapabilities(whyNot);
}

bool Send(const std::vector<Byte>& message)
{
    ssize_t n;
    while ((n = ::send(kPair, message.data(), message.size(), MSG_NOSIGNAL)) < 0 && errno == EINTR) {
    }
    return n == ssize_t(message.size());
}

// Waits up to waitMs for the peer to close the pair.
void WaitForHangUp(int waitMs)
{
    pollfd p{kPair, POLLRDHUP, 0};
    while (::poll(&p, 1, waitMs) < 0 && errno == EINTR) {
    }
}

// Nothing when the request is missing, late or malformed; error says which.
std::optional<std::vector<CaptureEntry>> ReadRequest(int& error)
{
    error = ETIMEDOUT;
    pollfd p{kPair, POLLIN, 0};
    int ready;
    while ((ready = ::poll(&p, 1, kRequestWaitMs)) < 0 && errno == EINTR) {
    }
    if (ready <= 0) return std::nullopt;
    Byte request[MaxCaptureRequestSize + 1];
    ssize_t n;
    while ((n = ::recv(kPair, request, sizeof request, MSG_TRUNC | MSG_DONTWAIT)) < 0 && errno == EINTR) {
    }
    error = EINVAL;
    if (n <= 0 || size_t(n) > MaxCaptureRequestSize) return std::nullopt;
    return ParseOpenRequest(request, size_t(n));
}

int Refuse(int error)
{
    DropCapabilities();
    Send(EncodeRefusal(error));
    // The peer reads the refusal and closes; one that does not is not waited for long.
    WaitForHangUp(kRequestWaitMs);
    return 1;
}

// -1 when the socket could not be created; every failed step is noted in result.
int OpenCaptureSocket(int interfaceIndex, EntryOpenResult& result)
{
    // Protocol 0 receives nothing until bind, so no other interface's frame slips in.
    const int fd = ::socket(AF_PACKET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        result.socketError = errno;
        return -1;
    }
    // ETH_P_ALL: with ETH_P_IP the kernel hands over incoming packets only.
    sockaddr_ll address{};
    address.sll_family = AF_PACKET;
    address.sll_protocol = htons(ETH_P_ALL);
    address.sll_ifindex = interfaceIndex;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) result.bindError = errno;

    int size = kReceiveBufferBytes;
    if (::setsockopt(fd, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof size) != 0 &&
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size) != 0)
        result.bufferError = errno;

    if (result.bindError != 0) {  // an unbound socket would never receive anything
        ::close(fd);
        return -1;
    }
    return fd;
}

// Frames read and forwarded with one call each way: a call per frame cost more than the
// rest of the forwarding.
constexpr unsigned kBatch = 32;

// Sends messages to the peer in their order, waiting while the pair is full; false once
// the pair is closed.
bool SendAll(mmsghdr* messages, unsigned count)
{
    while (count > 0) {
        const int sent = ::sendmmsg(kPair, messages, count, MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        messages += sent;
        count -= unsigned(sent);
    }
    return true;
}

// Reads the frames waiting on entry index's socket, up to a batch (one per socket and poll,
// so a busy interface does not hold off the others), and forwards each IPv4 datagram as a
// message of its own, in arrival order; false once the pair is closed.
bool Forward(int index, int fd)
{
    // Each message is [entry index][datagram], so each frame needs room for the longest.
    static Byte frames[kBatch][MaxCaptureMessageSize];
    static sockaddr_ll from[kBatch];
    static iovec in[kBatch], out[kBatch];
    static mmsghdr received[kBatch], forwarded[kBatch];
    for (unsigned i = 0; i < kBatch; ++i) {
        in[i] = {frames[i] + 1, MaxCaptureMessageSize - 1};
        received[i] = {};
        received[i].msg_hdr.msg_name = &from[i];
        received[i].msg_hdr.msg_namelen = sizeof from[i];
        received[i].msg_hdr.msg_iov = &in[i];
        received[i].msg_hdr.msg_iovlen = 1;
    }
    int n;
    while ((n = ::recvmmsg(fd, received, kBatch, MSG_DONTWAIT, nullptr)) < 0 && errno == EINTR) {
    }
    if (n < 0) return errno == EAGAIN || Send(EncodeReadFailure(index, errno));
    unsigned count = 0;
    for (int i = 0; i < n; ++i) {
        if (from[i].sll_protocol != htons(ETH_P_IP)) continue;  // ARP, IPv6: read and dropped
        Byte* message = frames[i];
        message[0] = Byte(index);
        out[count] = {message, 1 + IpDatagramLength(message + 1, received[i].msg_len)};
        forwarded[count] = {};
        forwarded[count].msg_hdr.msg_iov = &out[count];
        forwarded[count].msg_hdr.msg_iovlen = 1;
        ++count;
    }
    return SendAll(forwarded, count);
}

// Forwards until the pair closes; the exit status.
int ForwardUntilClosed(std::vector<pollfd>& watched, const std::vector<int>& indexOf)
{
    for (;;) {
        if (::poll(watched.data(), watched.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return 1;
        }
        if (watched[0].revents) return 0;  // the pair closed
        for (size_t k = 1; k < watched.size(); ++k)
            if (watched[k].revents && !Forward(indexOf[k], watched[k].fd)) return 0;
    }
}

// Closing a packet socket waits for the network's RCU grace period, some 30 ms; the
// component waits for this process to end, and closed side by side the sockets share one.
void CloseCaptureSockets(const std::vector<pollfd>& watched)
{
    std::vector<std::thread> closing;
    for (size_t k = 1; k < watched.size(); ++k) closing.emplace_back([fd = watched[k].fd] { ::close(fd); });
    for (std::thread& t : closing) t.join();
}

}  // namespace

int main()
{
    KeepStandardDescriptorsTaken();
    // Blocking sends: when the component reads slowly, packets wait in the capture sockets.
    const int flags = ::fcntl(kPair, F_GETFL);
    if (flags == -1) return 1;
    ::fcntl(kPair, F_SETFL, flags & ~O_NONBLOCK);
    int size = kPairSendBufferBytes;
    ::setsockopt(kPair, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);

    int error = 0;
    const std::optional<std::vector<CaptureEntry>> entries = ReadRequest(error);
    if (!entries) return Refuse(error);
    if (!EntriesAreOwn(*entries, LocalIPv4Addresses())) return Refuse(EADDRNOTAVAIL);

    std::vector<EntryOpenResult> results(entries->size());
    std::vector<pollfd> watched{{kPair, POLLRDHUP, 0}};
    std::vector<int> indexOf{-1};
    for (size_t i = 0; i < entries->size(); ++i) {
        const int fd = OpenCaptureSocket((*entries)[i].interfaceIndex, results[i]);
        if (fd < 0) continue;
        watched.push_back({fd, POLLIN, 0});
        indexOf.push_back(int(i));
    }
    if (!DropCapabilities()) {
        CloseCaptureSockets(watched);
        return Refuse(EPERM);
    }
    const int status = Send(EncodeOpenReport(results)) ? ForwardUntilClosed(watched, indexOf) : 0;
    CloseCaptureSockets(watched);
    return status;
}
