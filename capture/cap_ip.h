#pragma once
// Packet capture component: receives every IPv4 packet that passes the computer's own
// addresses, in and out, and hands each one, decoded, to OnCap. One packet socket per
// local address stands for a raw socket in receive-all mode; one socket notifier per
// socket stands for the notification message CapSocketMessageBase + i.
#include <functional>
#include <vector>

#include "Component.h"
#include "SysUtils.h"

class QSocketNotifier;

using TOnCap = std::function<void(const String& ip, const String& proto, const String& sourceIP,
                                  const String& destIP, const String& SourcePort, const String& DestPort,
                                  const Byte* header, int header_size, const Byte* data, int data_size)>;
using TOnError = std::function<void(const String& Error)>;

class ESocketException : public Exception {
public:
    using Exception::Exception;
};

constexpr int CapSocketMessageBase = 1224;  // first user message number 1024 plus 200
constexpr int MaxLocalIPs = 20;
constexpr int CapBufferSize = 65536;

class Tcap_ip : public TComponent {
public:
    explicit Tcap_ip(QObject* owner);
    ~Tcap_ip() override;
    Tcap_ip(const Tcap_ip&) = delete;
    Tcap_ip& operator=(const Tcap_ip&) = delete;

    // Raises ESocketException when not one capture socket can be opened.
    void StartCapture();
    // Closes the open sockets; any number of times, also before the first start.
    void StopCapture();

    TOnCap OnCap;
    TOnError OnError;

    bool Initialized = false;
    std::vector<String> LocalIPs;  // this start's addresses, at most MaxLocalIPs
    std::vector<int> Sockets;      // one per entry of LocalIPs, same index; kept after a stop

    bool LoadWinsock();
    void GetLocalIPs();
    void OpenSockets();
    void ReadSocket(int i);
    // True when result is -1; then OnError gets the error number directly followed by
    // the system's text for it.
    bool CheckSocketError(int result);
    // Notification message m reads socket m - CapSocketMessageBase while it is one of
    // this start's sockets; every other number reads nothing.
    void WndMethod(int message);
    void ParsePacket(const String& ip, const Byte* buffer, int count);
    static String ProtocolName(int protocol);

private:
    void CloseSocket(size_t i);
    [[noreturn]] void RaiseNoCaptureSocket(int error);

    int capturing_ = 0;       // sockets of this start that are bound to their interface
    int openError_ = 0;       // the first error number of this start's socket set-up

    std::vector<int> interfaceIndexes_;  // the interface of each entry of LocalIPs
    std::vector<bool> open_;             // which entries of Sockets are still open
    std::vector<QSocketNotifier*> notifiers_;  // children of the component, null once closed
    std::vector<Byte> buffer_;
};
