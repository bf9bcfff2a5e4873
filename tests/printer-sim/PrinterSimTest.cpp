// The simulator on a loopback address of this test process: search answer, configuration
// frames, status queries and print recording. Only unicast to 127.x, never a broadcast.
#include "PrinterSimProcess.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

// Owns one descriptor and closes it at the end of the scope. Copying is deleted because two owners
// would close the same number twice. It may hold -1, as after a failed Connect.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void reset() {
    ::close(fd_);
    // Keeps the destructor from closing the number again, which by then may belong to another
    // descriptor.
    fd_ = -1;
  }

 private:
  int fd_;
};

sockaddr_in At(const std::string& address, int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, address.c_str(), &a.sin_addr);
  return a;
}

// Also true when the peer has closed or the socket has an error; the read that follows tells
// which. False on a timeout.
bool Readable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, ms) == 1;
}

// Sends one datagram to the simulator's port 3000; returns the answer ("" when none comes
// within `waitMs`) and the port it came from.
std::string UdpExchange(const std::string& address, const std::string& datagram,
                        int* fromPort = nullptr, int waitMs = 2000) {
  // A new socket, and so a new port, for each exchange: a late answer to an earlier datagram
  // cannot be taken for this one's.
  Fd s(::socket(AF_INET, SOCK_DGRAM, 0));
  sockaddr_in to = At(address, 3000);
  ::sendto(s.get(), datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to),
           sizeof to);
  // With waitMs 0 this is in effect send and forget, as the configuration frames below use it.
  if (!Readable(s.get(), waitMs)) return "";
  char buffer[2048];
  sockaddr_in from{};
  socklen_t length = sizeof from;
  ssize_t n = ::recvfrom(s.get(), buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from),
                         &length);
  if (fromPort) *fromPort = ntohs(from.sin_port);
  return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

// The caller owns the returned descriptor; -1 means that the connection failed.
int Connect(const std::string& address, int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to = At(address, port);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) < 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// TCP may deliver an answer in pieces, so this reads on until want bytes are there, the peer
// closes, or two seconds pass in silence. It can return more than want, so surplus bytes that came
// along fail the comparison.
std::string ReadAvailable(int fd, size_t want) {
  std::string got;
  char buffer[256];
  while (got.size() < want && Readable(fd, 2000)) {
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    got.append(buffer, static_cast<size_t>(n));
  }
  return got;
}

// The raw bytes of the simulator's default MAC 001122334455. The s suffix is needed because the
// first byte is zero: a plain literal would end there and give an empty string.
const std::string kMac = "\x00\x11\x22\x33\x44\x55"s;

// Two bytes of prefix, six of MAC, seven of marker and ten of brand put the command at offset 25,
// where the simulator cuts it out.
std::string SetFrame(const std::string& mac, const std::string& command,
                     const std::string& brand = "MORNELIXQM") {
  return "B[" + mac + "]YJKE02" + brand + command;
}

std::string RebootFrame(const std::string& mac) { return "B[" + mac + "]EJKE02"; }

TEST(PrinterSim, AnswersTheSearchWithOneDatagramFromPort3000) {
  std::string address = OwnLoopbackAddress();
  PrinterSimProcess sim({"--bind", address, "--status-port", "4000", "--name", "KITCHEN",
                         "--mac", "A0B1C2D3E4F5", "--id", "7"});
  int fromPort = 0;
  EXPECT_EQ(UdpExchange(address, "B[]G", &fromPort),
            "ID:7;DEVICENAME:KITCHEN;MAC:A0B1C2D3E4F5;IP:192.168.123.100;"
            "SUBNETWORK:255.255.255.0;GATEWAY:192.168.123.1;DHCP:OFF;DTIMEOUT:90;");
  EXPECT_EQ(fromPort, 3000);
  // Anything else gets no answer.
  EXPECT_EQ(UdpExchange(address, "B[]g", nullptr, 300), "");
  // Ends the simulator before its record is read, so that no line is still to come.
  sim.Stop();
  // 47 is "G" and 67 is "g": the datagram that got no answer is recorded as well.
  EXPECT_EQ(sim.RecordLines(),
            (std::vector<std::string>{"udp 425B5D47", "udp 425B5D67"}));
}

// Settings collect as pending and show in the search answer after a reboot frame with the
// simulator's own MAC. The steps build on each other, so their order matters.
TEST(PrinterSim, ConfigurationTakesEffectOnRebootForItsOwnMacOnly) {
  std::string address = OwnLoopbackAddress();
  PrinterSimProcess sim({"--bind", address});
  const std::string other = "\x00\x11\x22\x33\x44\x56"s;
  // The first five are accepted, one of them under the second brand. The other MAC's address, the
  // D1 with a mixed brand and the other MAC's reboot must all be ignored.
  for (const std::string& frame :
       {SetFrame(kMac, "D0"), SetFrame(kMac, "I192.168.123.150"),
        SetFrame(kMac, "S255.255.0.0"), SetFrame(kMac, "W192.168.0.254"),
        SetFrame(kMac, "t\x1e", "ZELKZELKZK"), SetFrame(other, "I10.0.0.9"),
        SetFrame(kMac, "D1", "MORNELIXZK"), RebootFrame(other)}) {
    // No answer is due, so there is no wait. The frames queue on the simulator's one UDP socket
    // ahead of the search that follows, and are handled before it.
    UdpExchange(address, frame, nullptr, 0);
  }
  const std::string before =
      "ID:1;DEVICENAME:POS-80;MAC:001122334455;IP:192.168.123.100;"
      "SUBNETWORK:255.255.255.0;GATEWAY:192.168.123.1;DHCP:OFF;DTIMEOUT:90;";
  EXPECT_EQ(UdpExchange(address, "B[]G"), before) << "pending settings showed before reboot";

  // Now the pending values appear together: the raw byte 1E reads as a timeout of 30, and DHCP is
  // still OFF because the D1 was refused.
  UdpExchange(address, RebootFrame(kMac), nullptr, 0);
  EXPECT_EQ(UdpExchange(address, "B[]G"),
            "ID:1;DEVICENAME:POS-80;MAC:001122334455;IP:192.168.123.150;"
            "SUBNETWORK:255.255.0.0;GATEWAY:192.168.0.254;DHCP:OFF;DTIMEOUT:30;");

  UdpExchange(address, SetFrame(kMac, "D1"), nullptr, 0);
  UdpExchange(address, RebootFrame(kMac), nullptr, 0);
  EXPECT_NE(UdpExchange(address, "B[]G").find(";DHCP:ON;"), std::string::npos);

  // Restores the defaults into the pending settings, so it too needs the reboot. It undoes the D1
  // above along with the addresses and the timeout.
  UdpExchange(address, SetFrame(kMac, "R"), nullptr, 0);
  UdpExchange(address, RebootFrame(kMac), nullptr, 0);
  EXPECT_EQ(UdpExchange(address, "B[]G"), before);

  sim.Stop();
  std::vector<std::string> lines = sim.RecordLines();
  ASSERT_GE(lines.size(), 2u);
  // The first frame in hex: "B[" and the MAC, "]YJKE02", "MORNELIX", "QM", and 4430 for "D0".
  EXPECT_EQ(lines[0], "udp 425B001122334455"
                      "5D594A4B453032" "4D4F524E454C4958" "514D" "4430");
}

TEST(PrinterSim, AnswersEachStatusQueryWithTheBytesOfTheMoment) {
  std::string address = OwnLoopbackAddress();
  // The process id keeps test processes running at the same time from sharing the file.
  std::string statusFile = "/tmp/printer-sim-status-" + std::to_string(::getpid());
  {
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // query can read it.
    std::ofstream(statusFile) << "12 34\n";
  }
  PrinterSimProcess sim({"--bind", address, "--status-file", statusFile});
  Fd c(Connect(address, 4000));
  ASSERT_GE(c.get(), 0);
  ::send(c.get(), "\x1b\x76", 2, 0);
  EXPECT_EQ(ReadAvailable(c.get(), 2), "\x12\x34");

  // Replaces the content while the simulator runs; the next query must answer with the new five
  // bytes.
  std::ofstream(statusFile) << "000008FF01";
  // One query split across two writes, then two queries in one write.
  ::send(c.get(), "\x1b", 1, 0);
  ::usleep(50000);
  ::send(c.get(), "\x76", 1, 0);
  // The lone ESC had to be kept until its second byte came. The s suffix keeps the leading zero
  // bytes in the expected string.
  EXPECT_EQ(ReadAvailable(c.get(), 5), "\x00\x00\x08\xff\x01"s);
  ::send(c.get(), "\x1b\x76\x1b\x76", 4, 0);
  EXPECT_EQ(ReadAvailable(c.get(), 10), "\x00\x00\x08\xff\x01\x00\x00\x08\xff\x01"s);
  c.reset();
  sim.Stop();
  ::unlink(statusFile.c_str());
  // One line for each of the four queries, including the split one and the two sent together.
  // Closing the status connection adds none.
  EXPECT_EQ(sim.RecordLines(), (std::vector<std::string>{"status 1234", "status 000008FF01",
                                                         "status 000008FF01",
                                                         "status 000008FF01"}));
}

TEST(PrinterSim, DefaultStatusIsFourZeroBytes) {
  std::string address = OwnLoopbackAddress();
  PrinterSimProcess sim({"--bind", address, "--status-port", "4001"});
  Fd c(Connect(address, 4001));
  ASSERT_GE(c.get(), 0);
  ::send(c.get(), "\x1b\x76", 2, 0);
  EXPECT_EQ(ReadAvailable(c.get(), 4), "\x00\x00\x00\x00"s);
}

// The first connection's two writes must end up in one line, the second sends nothing, and the
// third is still open when the simulator stops.
TEST(PrinterSim, RecordsEachPrintConnectionWhenItCloses) {
  std::string address = OwnLoopbackAddress();
  PrinterSimProcess sim({"--bind", address, "--print-port", "9101"});
  {
    // Leaving the block closes the connection, which is what makes the simulator write its line.
    Fd c(Connect(address, 9101));
    ASSERT_GE(c.get(), 0);
    ::send(c.get(), "\x1d\x28\x41", 3, 0);
    ::usleep(20000);
    ::send(c.get(), "\x02\x00\x00\x02", 4, 0);
  }
  {
    Fd c(Connect(address, 9101));
    ASSERT_GE(c.get(), 0);
  }
  // Still open when the simulator ends: recorded at exit.
  Fd open(Connect(address, 9101));
  ::send(open.get(), "AB", 2, 0);
  ::usleep(100000);
  // The pause before this lets the simulator accept the connection and read "AB"; it writes what
  // it holds when SIGTERM ends its loop.
  sim.Stop();
  EXPECT_EQ(sim.RecordLines(),
            (std::vector<std::string>{"print 1D284102000002", "print ", "print 4142"}));
}

}  // namespace
