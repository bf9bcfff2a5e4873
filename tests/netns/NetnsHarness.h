#pragma once
// Private network namespaces for tests that broadcast: a PC namespace and printer
// namespaces, each joined by a veth pair to one bridge in a switch namespace of its own.
// Nothing is added to the host's own namespace, so no datagram ever leaves the machine.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class NetnsHarness {
public:
    // Returns nullptr and the reason where namespaces cannot be made (not root, no ip
    // command, ...). Names carry the PID and a per-process counter.
    static std::unique_ptr<NetnsHarness> Create(int printers, std::string& whyNot);
    // Kills and reaps what it spawned, leaves the PC namespace, deletes every namespace.
    ~NetnsHarness();
    NetnsHarness(const NetnsHarness&) = delete;
    NetnsHarness& operator=(const NetnsHarness&) = delete;

    const std::string& PcNamespace() const { return pc_; }
    std::string PcAddress() const;                  // 10.77.0.1
    std::string PrinterNamespace(int i) const;
    std::string PrinterAddress(int i) const;        // 10.77.0.10 + i
    std::string PcInterface() const;                // the PC's veth inside the PC namespace
    std::string SwitchNamespace() const { return switch_; }

    // Moves the calling thread (the test's main thread, before it opens any socket) into
    // the PC namespace; the destructor moves it back.
    void EnterPc();
    // Runs f on a fresh thread that has entered namespace ns; joins it. An exception
    // thrown by f is rethrown here.
    void RunIn(const std::string& ns, const std::function<void()>& f);
    // Starts a program inside a namespace (ip netns exec); returns its pid. The program
    // is killed when the calling thread dies, so call it from the test's main thread.
    pid_t Spawn(const std::string& ns, const std::vector<std::string>& argv);

    // Sends one UDP datagram (broadcast allowed) from the calling thread's namespace, from
    // fromPort unless it is 0; throws on failure. Call it only inside one of our namespaces.
    static void SendUdp(const std::string& to, uint16_t toPort, const std::string& payload,
                        uint16_t fromPort = 0);

    // Runs the ip command with the given arguments; false and its error text on failure.
    static bool Ip(const std::vector<std::string>& args, std::string* error = nullptr);

private:
    NetnsHarness() = default;
    bool Build(int printers, std::string& whyNot);
    void Destroy();

    std::string prefix_;
    std::string pc_;
    std::string switch_;
    std::vector<std::string> printers_;
    std::vector<std::string> made_;    // namespaces to delete
    std::vector<pid_t> spawned_;
    int homeNet_ = -1;                 // the thread's namespace before EnterPc
};
