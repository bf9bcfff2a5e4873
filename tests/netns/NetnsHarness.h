#pragma once
// Private network namespaces for tests that broadcast: a PC namespace and printer
// namespaces, each joined by a veth pair to a bridge (one per printer segment) in a switch
// namespace of its own. Nothing is added to the host's own namespace, so no datagram ever
// leaves the machine.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// How the PC is wired, after the machines technicians use. Printers keep a default route
// on their own link in every shape.
enum class PcShape {
    OneLink,                // one link to the printers, the default route on it
    NoDefaultRoute,         // the same link and no default route (cabled straight to the printers)
    DefaultRouteElsewhere,  // the default route on a second link, wlan0, that leads nowhere
    TwoSegments,            // a second link, veth1, to a second printer segment; printer i is on i % 2
    TwoAddresses,           // the one link's interface carries a second address in another subnet
};

class NetnsHarness {
public:
    // Returns nullptr and the reason where namespaces cannot be made (not root, no ip
    // command, ...). Names carry the PID and a per-process counter.
    static std::unique_ptr<NetnsHarness> Create(int printers, std::string& whyNot,
                                                PcShape shape = PcShape::OneLink);
    // Kills and reaps what it spawned, leaves the PC namespace, deletes every namespace.
    ~NetnsHarness();
    NetnsHarness(const NetnsHarness&) = delete;
    NetnsHarness& operator=(const NetnsHarness&) = delete;

    const std::string& PcNamespace() const { return pc_; }
    std::string PcAddress(int segment = 0) const;   // 10.77.<segment>.1
    std::string PcInterface(int segment = 0) const; // the PC's veth to a segment, inside the PC namespace
    // Every address of the PC (links in creation order, then a second address), as the
    // system lists them, and the interface that carries each.
    const std::vector<std::pair<std::string, std::string>>& PcAddresses() const { return pcAddresses_; }
    int Segments() const { return shape_ == PcShape::TwoSegments ? 2 : 1; }
    std::string PrinterNamespace(int i) const;
    int PrinterSegment(int i) const { return i % Segments(); }
    std::string PrinterAddress(int i) const;        // 10.77.<segment>.10 + i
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

    PcShape shape_ = PcShape::OneLink;
    std::vector<std::pair<std::string, std::string>> pcAddresses_;  // address, interface
    void Destroy();

    std::string prefix_;
    std::string pc_;
    std::string switch_;
    std::vector<std::string> printers_;
    std::vector<std::string> made_;    // namespaces to delete
    std::vector<pid_t> spawned_;
    int homeNet_ = -1;                 // the thread's namespace before EnterPc
};
