// The search's real capture path, measured end to end: UDP datagrams sent from a printer
// namespace reach the PC namespace, where the capture program reads them from its packet
// socket and forwards them, and the real main form's handler gets each one through
// Tcap_ip's notifier and the event loop. The limit it is measured against is a bare
// recv()+decode loop on a packet socket of its own, fed the same datagrams.
//
// Printed: the time per packet of both while a backlog drains (the reader never waits for
// traffic), and their ratio; then, for each sending rate, packets sent against packets seen
// by each, whether the form saw them once each in order, and the processor time each spent
// per packet. Needs root for the namespaces; without them it says so and ends.
#include <arpa/inet.h>
#include <linux/if_ether.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <QEventLoop>
#include <QTimer>
#include <QtGlobal>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Application.h"
#include "NetnsHarness.h"
#include "PacketDecoding.h"
#include "PacketFilter.h"
#include "Tolvaneu.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr uint16_t kPrinterPort = 3000;
constexpr uint16_t kPcPort = 51000;
constexpr int kBacklog = 2000;          // packets queued before a drain is timed
constexpr auto kRateRun = 1s;           // sending time at each rate
constexpr auto kQuiet = 300ms;          // nothing more arrives after this long
constexpr int kRates[] = {10000, 50000, 100000, 150000};

// Mostly other traffic of the computer, now and then a printer's answer; each datagram
// starts with its number, so the receivers can count them and see their order.
std::string Payload(int n)
{
    char text[200];
    if (n % 40 == 0)
        std::snprintf(text, sizeof text,
                      "#%d ID:%d;DEVICENAME:POS-80;MAC:0011223344%02d;IP:192.168.123.%d;SUBNETWORK:255.255.255.0;"
                      "GATEWAY:192.168.123.1;DHCP:OFF;DTIMEOUT:90;",
                      n, n / 40, n % 90 + 10, n % 250);
    else
        std::snprintf(text, sizeof text, "#%d GET /status?id=%d HTTP/1.1 Host: 10.0.0.%d Accept: */*", n, n,
                      n % 250);
    return text;
}

// The datagram's number, or -1 for a datagram that is not one of ours.
int Number(const Byte* data, int size)
{
    if (size < 2 || data[0] != '#') return -1;
    int n = 0;
    for (int i = 1; i < size && data[i] >= '0' && data[i] <= '9'; ++i) n = n * 10 + (data[i] - '0');
    return n;
}

// Sends datagrams first .. first + count - 1 from the printer's port to the PC's, paced to
// `rate` per second (0: as fast as they go). Returns how many the kernel took.
int SendFromPrinter(NetnsHarness& net, int first, int count, int rate)
{
    int sent = 0;
    net.RunIn(net.PrinterNamespace(0), [&] {
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in from{}, to{};
        from.sin_family = to.sin_family = AF_INET;
        from.sin_port = htons(kPrinterPort);
        to.sin_port = htons(kPcPort);
        ::inet_pton(AF_INET, net.PcAddress().c_str(), &to.sin_addr);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
            ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0)
            throw std::runtime_error(std::string("printer socket: ") + std::strerror(errno));
        constexpr int kBatch = 16;
        std::vector<std::string> texts(kBatch);
        iovec parts[kBatch];
        mmsghdr messages[kBatch];
        const auto start = Clock::now();
        while (sent < count) {
            long due = count;
            if (rate > 0) {
                const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
                due = std::min<long>(count, long(elapsed * rate) + 1);
            }
            if (due <= sent) {
                std::this_thread::sleep_for(20us);
                continue;
            }
            const int batch = int(std::min<long>(kBatch, due - sent));
            for (int i = 0; i < batch; ++i) {
                texts[size_t(i)] = Payload(first + sent + i);
                parts[i] = {texts[size_t(i)].data(), texts[size_t(i)].size()};
                messages[i] = {};
                messages[i].msg_hdr.msg_iov = &parts[i];
                messages[i].msg_hdr.msg_iovlen = 1;
            }
            const int n = ::sendmmsg(fd, messages, unsigned(batch), 0);
            if (n < 0 && errno != ENOBUFS && errno != EAGAIN) break;
            if (n > 0) sent += n;
        }
        ::close(fd);
    });
    return sent;
}

// What one receiver made of one run: packets of ours seen, and whether each came once and
// in the order sent.
struct Seen {
    int packets = 0;
    bool inOrder = true;
    int last = -1;
    void Add(int n)
    {
        if (n < 0) return;
        if (n <= last) inOrder = false;
        last = n;
        ++packets;
    }
};

// The bare limit: a packet socket bound to the PC's interface, as the capture program opens
// it, read with recv() and decoded, nothing else.
class BareLoop {
public:
    explicit BareLoop(const std::string& interface)
    {
        fd_ = ::socket(AF_PACKET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, htons(ETH_P_ALL));
        sockaddr_ll address{};
        address.sll_family = AF_PACKET;
        address.sll_protocol = htons(ETH_P_ALL);
        address.sll_ifindex = int(if_nametoindex(interface.c_str()));
        int size = 4 * 1024 * 1024;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUFFORCE, &size, sizeof size) != 0)
            throw std::runtime_error(std::string("packet socket: ") + std::strerror(errno));
    }
    ~BareLoop() { ::close(fd_); }

    // Reads and decodes until `expected` packets of ours were seen or none came for kQuiet;
    // `sending` tells whether more are still on their way.
    Seen Run(int expected, const std::atomic<bool>& sending, Clock::time_point* lastSeen = nullptr)
    {
        Seen seen;
        auto quietSince = Clock::now();
        while (seen.packets < expected) {
            const ssize_t count = ::recv(fd_, buffer_.data(), buffer_.size(), 0);
            if (count < 0) {
                if (!sending && Clock::now() - quietSince > kQuiet) break;
                pollfd p{fd_, POLLIN, 0};
                ::poll(&p, 1, 10);
                continue;
            }
            const std::optional<DecodedPacket> p = DecodePacket(buffer_.data(), int(count));
            if (!p || p->protocol != 17 || p->DestPort != "51000") continue;
            seen.Add(Number(buffer_.data() + p->header_size, p->data_size));
            quietSince = Clock::now();
            if (lastSeen) *lastSeen = quietSince;
        }
        return seen;
    }

private:
    int fd_ = -1;
    std::vector<Byte> buffer_ = std::vector<Byte>(65536);
};

// The real path: the main form's capture component and handler, driven by the event loop.
class RealPath {
public:
    RealPath()
    {
        Application->CreateForm(Form1);
        Form1->Show();
        bool controlEmpty = false;
        Form1->FilterText = BuildFilterText("include", "Sourse port", "3000", controlEmpty);  // as every search builds it
        handler_ = cap_ip1->OnCap;
        cap_ip1->OnCap = [this](const String& ip, const String& proto, const String& sourceIP, const String& destIP,
                                const String& SourcePort, const String& DestPort, const Byte* header, int header_size,
                                const Byte* data, int data_size) {
            handler_(ip, proto, sourceIP, destIP, SourcePort, DestPort, header, header_size, data, data_size);
            if (Number(data, data_size) < 0) return;
            lastCall_ = Clock::now();
            if (++calls_ == stopAt_) loop_.quit();
        };
    }

    void Start() { cap_ip1->StartCapture(); }
    void Stop() { cap_ip1->StopCapture(); }

    // Runs the event loop until `expected` packets were handled, or none came for kQuiet
    // once `sending` is over; then reads the form's log for what it saw.
    Seen Run(int expected, const std::atomic<bool>& sending)
    {
        Form1->Memo1->Lines()->Clear();
        calls_ = 0;
        stopAt_ = expected;
        lastCall_ = Clock::now();
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (!sending && Clock::now() - lastCall_ > kQuiet) loop_.quit();
        });
        watch.start(20);
        loop_.exec();
        return FromLog();
    }

    Clock::time_point LastCall() const { return lastCall_; }

private:
    // One log line per handled packet, each starting with the datagram's number.
    static Seen FromLog()
    {
        Seen seen;
        const String& log = Form1->Memo1->Text();
        for (size_t start = 0; start < log.size();) {
            size_t end = log.find("\r\n", start);
            if (end == String::npos) end = log.size();
            seen.Add(Number(reinterpret_cast<const Byte*>(log.data() + start), int(end - start)));
            start = end + 2;
        }
        return seen;
    }

    TOnCap handler_;
    QEventLoop loop_;
    long calls_ = 0;
    long stopAt_ = -1;
    Clock::time_point lastCall_;
};

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Processor time of the calling thread, and of the reaped children, in microseconds.
double ThreadCpu()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}
double ChildrenCpu()
{
    rusage u{};
    ::getrusage(RUSAGE_CHILDREN, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e6 + u.ru_utime.tv_usec + u.ru_stime.tv_usec;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string whyNot;
    std::unique_ptr<NetnsHarness> net = NetnsHarness::Create(1, whyNot);
    if (!net) {
        std::printf("capture path benchmark skipped: network namespaces cannot be made here (%s)\n", whyNot.c_str());
        return 0;
    }
    net->EnterPc();
    // A program of the PC's own takes the datagrams (and never reads them), so the PC
    // answers none with an ICMP error.
    const int sink = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in sinkAddress{};
    sinkAddress.sin_family = AF_INET;
    sinkAddress.sin_port = htons(kPcPort);
    if (sink < 0 || ::bind(sink, reinterpret_cast<sockaddr*>(&sinkAddress), sizeof sinkAddress) != 0) {
        std::printf("capture path benchmark: cannot bind UDP port %d in the PC namespace\n", kPcPort);
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    int next = 0;  // number of the next datagram sent
    std::atomic<bool> sending{false};
    // The printer's first datagram waits for ARP; later ones go straight out.
    SendFromPrinter(*net, next++, 1, 0);

    // A backlog queued first, then drained: each side's cost per packet while it never
    // waits for traffic. Only one side listens at a time, so each has the machine to itself.
    double bareEach = 0;
    Seen bareBacklog;
    {
        BareLoop bare(net->PcInterface());
        SendFromPrinter(*net, next, kBacklog, 50000);
        next += kBacklog;
        const auto start = Clock::now();
        Clock::time_point end = start;
        bareBacklog = bare.Run(kBacklog, sending, &end);
        bareEach = Microseconds(end - start) / std::max(bareBacklog.packets, 1);
    }
    RealPath real;
    // One drain of the real path: its time per packet, and the processor time per packet
    // of the form's thread and of the capture program.
    struct Drain {
        Seen seen;
        double each = 0, thread = 0, program = 0;
    };
    auto drain = [&] {
        Drain d;
        const double programBefore = ChildrenCpu();
        real.Start();
        SendFromPrinter(*net, next, kBacklog, 50000);
        next += kBacklog;
        std::this_thread::sleep_for(100ms);  // the capture program forwards until the socket pair is full
        const auto start = Clock::now();
        const double threadBefore = ThreadCpu();
        d.seen = real.Run(kBacklog, sending);
        const int packets = std::max(d.seen.packets, 1);
        d.each = Microseconds(real.LastCall() - start) / packets;
        d.thread = (ThreadCpu() - threadBefore) / packets;
        real.Stop();
        d.program = (ChildrenCpu() - programBefore) / packets;
        return d;
    };
    const Drain cold = drain();
    std::printf("backlog of %d packets drained: real path %.2f us per packet (%d seen), bare recv()+decode loop "
                "%.2f us per packet (%d seen)\n",
                kBacklog, cold.each, cold.seen.packets, bareEach, bareBacklog.packets);
    std::printf("real path's processor time per packet: %.2f us in the form's thread while draining, %.2f us in the "
                "capture program from its start to its end\n",
                cold.thread, cold.program);
    std::printf("real path at %.2f of the bare loop's speed\n", bareEach / cold.each);
    // The first drain also pays the window's first paint and its fonts, which the program
    // does once at its start, long before a search.
    const Drain again = drain();
    std::printf("drained again, the window painted before: real path %.2f us per packet (%d seen), at %.2f of the "
                "bare loop's speed\n\n",
                again.each, again.seen.packets, bareEach / again.each);

    for (const int rate : kRates) {
        const int count = int(rate * std::chrono::duration<double>(kRateRun).count());
        int sent[2] = {0, 0};
        Seen seen[2];
        double threadCpu[2] = {0, 0};  // microseconds of this thread per packet sent
        double programCpu = 0;           // and of the capture program
        for (int side = 0; side < 2; ++side) {
            std::unique_ptr<BareLoop> bare;
            const double programBefore = ChildrenCpu();
            if (side == 0) bare = std::make_unique<BareLoop>(net->PcInterface());
            else real.Start();
            const int first = next;
            next += count;
            sending = true;
            std::thread sender([&, first, side] {
                sent[side] = SendFromPrinter(*net, first, count, rate);
                sending = false;
            });
            const double before = ThreadCpu();
            seen[side] = side == 0 ? bare->Run(count, sending) : real.Run(count, sending);
            threadCpu[side] = (ThreadCpu() - before) / count;
            sender.join();
            if (side == 1) real.Stop();  // reaps the capture program, whose time then counts
            if (side == 1) programCpu = (ChildrenCpu() - programBefore) / count;
        }
        std::printf("%6d packets/s: real path saw %d of %d sent (%.2f%% lost%s), %.2f us per packet in the form's "
                    "thread and %.2f us in the capture program; bare loop saw %d of %d sent (%.2f%% lost), %.2f us "
                    "per packet\n",
                    rate, seen[1].packets, sent[1], 100.0 * (sent[1] - seen[1].packets) / sent[1],
                    seen[1].inOrder ? ", each once in order" : ", NOT each once in order", threadCpu[1], programCpu,
                    seen[0].packets, sent[0], 100.0 * (sent[0] - seen[0].packets) / sent[0], threadCpu[0]);
    }
    ::close(sink);
    return 0;
}
