/*
 * Forks and executes the simulator with its standard output on a pipe, and holds the constructor
 * until the ready line comes through. The child appends its events to a temporary file, which is
 * read back here and removed with the object. Two free helpers give tests a loopback address of
 * their own and a listening socket.
 */
#include "PrinterSimProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#ifndef PRINTER_SIM_EXECUTABLE
#error PRINTER_SIM_EXECUTABLE must name the printer-sim binary
#endif

std::string PrinterSimProcess::Executable() { return PRINTER_SIM_EXECUTABLE; }

PrinterSimProcess::PrinterSimProcess(std::vector<std::string> arguments) {
  // A writable array, because mkstemp replaces the X characters in place.
  char pattern[] = "/tmp/printer-sim-record-XXXXXX";
  int recordFd = ::mkstemp(pattern);
  if (recordFd < 0) throw std::runtime_error("cannot make a record file");
  ::close(recordFd);
  recordPath_ = pattern;

  arguments.insert(arguments.begin(), Executable());
  arguments.push_back("--record");
  arguments.push_back(recordPath_);
  std::vector<char*> argv;
  // These pointers lead into the strings of arguments, so the vector must not change from here
  // until the exec.
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);

  int out[2];
  // Close-on-exec drops both ends in the simulator, but not dup2's copy on standard output. With
  // the parent's write end closed too, a child that dies early gives end of file at once.
  if (::pipe2(out, O_CLOEXEC) < 0) throw std::runtime_error("pipe failed");
  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  if (pid_ < 0) {
    ::close(out[0]);
    throw std::runtime_error("fork failed");
  }

  std::string seen;
  // One limit for the whole wait: each poll gets what is left of it, however many pieces the
  // output comes in.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (seen.find("ready\n") == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{out[0], POLLIN, 0};
    char buffer[256];
    ssize_t n = 0;
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0 ||
        (n = ::read(out[0], buffer, sizeof buffer)) <= 0) {
      ::close(out[0]);
      // The destructor does not run when a constructor throws, so the child is ended and reaped
      // here.
      Stop();
      throw std::runtime_error("printer-sim did not become ready");
    }
    seen.append(buffer, static_cast<size_t>(n));
  }
  ::close(out[0]);
}

PrinterSimProcess::~PrinterSimProcess() {
  Stop();
  ::unlink(recordPath_.c_str());
}

void PrinterSimProcess::Stop() {
  // Also keeps kill away from -1, which would signal every process the user may signal.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::vector<std::string> PrinterSimProcess::RecordLines() const {
  std::vector<std::string> lines;
  std::ifstream in(recordPath_);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string OwnLoopbackAddress(int index) {
  unsigned pid = static_cast<unsigned>(::getpid());
  return "127." + std::to_string(100 + 64 * index + ((pid >> 16) & 63)) + "." +
         std::to_string((pid >> 8) & 255) + "." + std::to_string(pid & 255);
}

int ListenTcp(const std::string& address, int port, int backlog) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  // An empty address leaves the field zero, which is INADDR_ANY. Parsing comes before the socket
  // is made, so a bad text has nothing to close.
  if (!address.empty() && ::inet_pton(AF_INET, address.c_str(), &a.sin_addr) != 1) return -1;
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, backlog) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}
