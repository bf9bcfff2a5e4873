// Runs tests/printer-sim as a child process for a test: waits for its "ready", ends it with
// SIGTERM when the object goes, and reads its record file.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

class PrinterSimProcess {
 public:
  // Starts the simulator with these arguments (plus --record into a file of its own) and
  // waits until it listens. Throws std::runtime_error when it does not come up.
  explicit PrinterSimProcess(std::vector<std::string> arguments);
  ~PrinterSimProcess();
  PrinterSimProcess(const PrinterSimProcess&) = delete;
  PrinterSimProcess& operator=(const PrinterSimProcess&) = delete;

  // Ends the simulator (SIGTERM) and waits for it, so its record is complete. Idempotent.
  void Stop();

  // The record file's lines ("udp <hex>", "status <hex>", "print <hex>").
  std::vector<std::string> RecordLines() const;
  const std::string& RecordPath() const { return recordPath_; }

  // The simulator's executable in the build tree.
  static std::string Executable();

 private:
  pid_t pid_ = -1;
  std::string recordPath_;
};

// A loopback address that no other test process uses at the same time: 127.A.B.C derived
// from the process id; `index` (0 or 1) gives a second one in the same process.
std::string OwnLoopbackAddress(int index = 0);

// A TCP socket listening on port of address (an IPv4 text; "" for every address of the
// calling thread's namespace), or -1 when it cannot be bound or listen.
int ListenTcp(const std::string& address, int port, int backlog);
