// printer-sim: a fake Ethernet receipt printer for the tests.
//
// Usage: printer-sim [--mac 001122334455] [--name POS-80] [--ip 192.168.123.100]
//                    [--mask 255.255.255.0] [--gateway 192.168.123.1] [--dhcp OFF]
//                    [--timeout 90] [--id 1] [--bind ADDR] [--status-port 4000]
//                    [--print-port 9100] [--status HEX] [--status-file FILE]
//                    [--record FILE]
//
// The values above are the defaults; they are also what the restore command "R" brings back.
//
// UDP port 3000 (on --bind ADDR, or every address):
//   "B[]G"                    answered with one datagram, from port 3000 to the sender:
//                             "ID:1;DEVICENAME:POS-80;MAC:001122334455;IP:...;SUBNETWORK:...;
//                              GATEWAY:...;DHCP:OFF;DTIMEOUT:90;"
//   "B[" MAC6 "]YJKE02" VENDOR MODEL CMD
//                             VENDOR MODEL is "MORNELIX" "QM" or "ZELKZELK" "ZK"; CMD is "R",
//                             "D1", "D0", "t" + one raw byte (seconds), or "I"/"S"/"W" + address
//                             text. The change is pending until the reboot frame.
//   "B[" MAC6 "]EJKE02"       reboot: the pending settings take effect.
//   Frames for another MAC, and anything else, are ignored (but recorded).
// TCP --status-port: each ESC v (1B 76) is answered with the status bytes: the hex text in
//   --status-file (read anew at each query, blanks and line ends ignored) when given and
//   readable, otherwise --status (default 00000000). Any length is allowed.
// TCP --print-port: every byte that arrives is kept per connection.
//
// --record FILE gets one line per event, appended and flushed at once (hex in upper case):
//   udp <hex>       every datagram that reaches port 3000, as received
//   status <hex>    every status query, with the bytes sent in answer
//   print <hex>     the bytes of one print connection, written when it closes (or at exit)
//
// "ready" goes to stdout once every socket listens. SIGTERM or SIGINT ends the program, and
// so does the end of the process that started it.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

volatile sig_atomic_t stopRequested = 0;

void onStopSignal(int) { stopRequested = 1; }

struct Settings {
  std::string id = "1";
  std::string name = "POS-80";
  std::string mac = "001122334455";
  std::string ip = "192.168.123.100";
  std::string mask = "255.255.255.0";
  std::string gateway = "192.168.123.1";
  std::string dhcp = "OFF";
  std::string timeout = "90";
};

struct Options {
  Settings defaults;
  std::string bind;
  int statusPort = 4000;
  int printPort = 9100;
  std::string status = "00000000";
  std::string statusFile;
  std::string record;
};

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "printer-sim: %s\n", what.c_str());
  std::exit(2);
}

std::string toHex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Reads hex text, skipping white space; returns false on any other character or an odd count.
bool fromHex(const std::string& text, std::string& out) {
  std::string digits;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    digits += c;
  }
  if (digits.size() % 2) return false;
  out.clear();
  for (size_t i = 0; i < digits.size(); i += 2)
    out += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
  return true;
}

Options parseOptions(int argc, char** argv) {
  Options o;
  std::map<std::string, std::string*> texts = {
      {"--id", &o.defaults.id},           {"--name", &o.defaults.name},
      {"--mac", &o.defaults.mac},         {"--ip", &o.defaults.ip},
      {"--mask", &o.defaults.mask},       {"--gateway", &o.defaults.gateway},
      {"--dhcp", &o.defaults.dhcp},       {"--timeout", &o.defaults.timeout},
      {"--bind", &o.bind},                {"--status", &o.status},
      {"--status-file", &o.statusFile},   {"--record", &o.record},
  };
  std::map<std::string, int*> numbers = {{"--status-port", &o.statusPort},
                                         {"--print-port", &o.printPort}};
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (i + 1 >= argc) fail("missing value for " + arg);
    std::string value = argv[++i];
    if (auto t = texts.find(arg); t != texts.end()) {
      *t->second = value;
    } else if (auto n = numbers.find(arg); n != numbers.end()) {
      *n->second = std::atoi(value.c_str());
    } else {
      fail("unknown option " + arg);
    }
  }
  std::string macBytes, statusBytes;
  if (o.defaults.mac.size() != 12 || !fromHex(o.defaults.mac, macBytes))
    fail("--mac needs twelve hexadecimal digits");
  if (!fromHex(o.status, statusBytes)) fail("--status needs hexadecimal bytes");
  return o;
}

class Recorder {
 public:
  explicit Recorder(const std::string& path) {
    if (!path.empty()) {
      fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
      if (fd_ < 0) fail("cannot open " + path + ": " + std::strerror(errno));
    }
  }
  ~Recorder() {
    if (fd_ >= 0) ::close(fd_);
  }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  void line(const std::string& kind, const std::string& bytes) {
    if (fd_ < 0) return;
    std::string text = kind + " " + toHex(bytes) + "\n";
    // One write per line, so a reader never sees half a line.
    if (::write(fd_, text.data(), text.size()) < 0) std::perror("printer-sim: record");
  }

 private:
  int fd_ = -1;
};

sockaddr_in addressFor(const std::string& bind, int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  if (bind.empty()) {
    a.sin_addr.s_addr = htonl(INADDR_ANY);
  } else if (inet_pton(AF_INET, bind.c_str(), &a.sin_addr) != 1) {
    fail("--bind needs an IPv4 address: " + bind);
  }
  return a;
}

int openSocket(int type, const std::string& bind, int port) {
  int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
  if (fd < 0) fail(std::string("socket: ") + std::strerror(errno));
  int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a = addressFor(bind, port);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) < 0)
    fail("bind port " + std::to_string(port) + ": " + std::strerror(errno));
  if (type == SOCK_STREAM && ::listen(fd, 16) < 0)
    fail(std::string("listen: ") + std::strerror(errno));
  return fd;
}

class Printer {
 public:
  explicit Printer(Options options)
      : options_(std::move(options)),
        current_(options_.defaults),
        pending_(options_.defaults),
        record_(options_.record) {
    fromHex(current_.mac, macBytes_);
  }

  void onDatagram(int fd) {
    char buffer[65536];
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    ssize_t n = ::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from),
                           &fromLength);
    if (n < 0) return;
    std::string datagram(buffer, static_cast<size_t>(n));
    record_.line("udp", datagram);
    if (datagram == "B[]G") {
      std::string answer = searchAnswer();
      ::sendto(fd, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&from),
               fromLength);
      return;
    }
    applyFrame(datagram);
  }

  std::string statusAnswer() {
    std::string bytes;
    if (!options_.statusFile.empty()) {
      std::ifstream in(options_.statusFile);
      std::stringstream text;
      text << in.rdbuf();
      if (in && fromHex(text.str(), bytes)) {
        record_.line("status", bytes);
        return bytes;
      }
    }
    fromHex(options_.status, bytes);
    record_.line("status", bytes);
    return bytes;
  }

  void printed(const std::string& bytes) { record_.line("print", bytes); }

 private:
  std::string searchAnswer() const {
    const Settings& s = current_;
    return "ID:" + s.id + ";DEVICENAME:" + s.name + ";MAC:" + s.mac + ";IP:" + s.ip +
           ";SUBNETWORK:" + s.mask + ";GATEWAY:" + s.gateway + ";DHCP:" + s.dhcp +
           ";DTIMEOUT:" + s.timeout + ";";
  }

  void applyFrame(const std::string& f) {
    if (f.size() < 15 || f.compare(0, 2, "B[") != 0 || f.compare(2, 6, macBytes_) != 0) return;
    std::string body = f.substr(8);
    if (body == "]EJKE02") {
      current_ = pending_;
      return;
    }
    if (body.size() < 18 || body.compare(0, 7, "]YJKE02") != 0) return;
    std::string brand = body.substr(7, 10);
    if (brand != "MORNELIXQM" && brand != "ZELKZELKZK") return;
    std::string command = body.substr(17);
    if (command == "R") {
      pending_ = options_.defaults;
    } else if (command == "D1") {
      pending_.dhcp = "ON";
    } else if (command == "D0") {
      pending_.dhcp = "OFF";
    } else if (command.size() == 2 && command[0] == 't') {
      pending_.timeout = std::to_string(static_cast<unsigned char>(command[1]));
    } else if (command.size() > 1 && command[0] == 'I') {
      pending_.ip = command.substr(1);
    } else if (command.size() > 1 && command[0] == 'S') {
      pending_.mask = command.substr(1);
    } else if (command.size() > 1 && command[0] == 'W') {
      pending_.gateway = command.substr(1);
    }
  }

  Options options_;
  Settings current_;
  Settings pending_;
  std::string macBytes_;
  Recorder record_;
};

struct Connection {
  int fd;
  bool status;  // on the status port, else on the print port
  std::string bytes;
};

}  // namespace

int main(int argc, char** argv) {
  Options options = parseOptions(argc, argv);

  struct sigaction stop {};
  stop.sa_handler = onStopSignal;  // no SA_RESTART: poll returns with EINTR
  sigaction(SIGTERM, &stop, nullptr);
  sigaction(SIGINT, &stop, nullptr);
  signal(SIGPIPE, SIG_IGN);

  int udp = openSocket(SOCK_DGRAM, options.bind, 3000);
  int statusListener = openSocket(SOCK_STREAM, options.bind, options.statusPort);
  int printListener = openSocket(SOCK_STREAM, options.bind, options.printPort);
  Printer printer(options);
  std::vector<Connection> connections;

  std::printf("ready\n");
  std::fflush(stdout);

  // A test that dies without stopping us leaves us to init: then end as well.
  const pid_t parent = ::getppid();
  while (!stopRequested && ::getppid() == parent) {
    std::vector<pollfd> fds = {{udp, POLLIN, 0}, {statusListener, POLLIN, 0},
                               {printListener, POLLIN, 0}};
    for (const Connection& c : connections) fds.push_back({c.fd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), 500) < 0) {
      if (errno == EINTR) continue;
      fail(std::string("poll: ") + std::strerror(errno));
    }
    if (fds[0].revents & POLLIN) printer.onDatagram(udp);
    for (int i : {1, 2}) {
      if (!(fds[i].revents & POLLIN)) continue;
      int fd = ::accept4(fds[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) connections.push_back({fd, i == 1, {}});
    }
    // Connections accepted just now have no entry in fds yet; they come next round.
    for (size_t k = 3; k < fds.size(); ++k) {
      if (!fds[k].revents) continue;
      Connection& c = connections[k - 3];
      char buffer[4096];
      ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
      if (n > 0) {
        c.bytes.append(buffer, static_cast<size_t>(n));
        if (c.status) {
          // A query may arrive split across reads: keep a lone trailing ESC for the next one.
          size_t at;
          while ((at = c.bytes.find("\x1b\x76")) != std::string::npos) {
            c.bytes.erase(0, at + 2);
            std::string answer = printer.statusAnswer();
            ::send(c.fd, answer.data(), answer.size(), MSG_NOSIGNAL);
          }
          if (!c.bytes.empty() && c.bytes.back() == '\x1b') c.bytes = "\x1b";
          else c.bytes.clear();
        }
        continue;
      }
      if (!c.status) printer.printed(c.bytes);
      ::close(c.fd);
      c.fd = -1;
    }
    std::erase_if(connections, [](const Connection& c) { return c.fd < 0; });
  }

  for (const Connection& c : connections) {
    if (!c.status) printer.printed(c.bytes);
    ::close(c.fd);
  }
  return 0;
}
