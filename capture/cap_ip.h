#pragma once
// Packet capture component: receives every IPv4 packet that passes the computer's own
// interfaces, in and out, and hands each one, decoded, to OnCap. The capture sockets live
// in the capture program (tolvane-capture), the only file that holds CAP_NET_RAW; it
// forwards each packet with the index of its entry over a socket pair, whose one socket
// notifier stands for the notification messages.
#include <sys/types.h>

#include <functional>
#include <optional>
#include <vector>

#include "CaptureProtocol.h"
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
constexpr int MaxLocalIPs = MaxCaptureEntries;
constexpr int CapBufferSize = 65536;

class Tcap_ip : public TComponent {
public:
    explicit Tcap_ip(QObject* owner);
    ~Tcap_ip() override;
    Tcap_ip(const Tcap_ip&) = delete;
    Tcap_ip& operator=(const Tcap_ip&) = delete;

    // Raises ESocketException when not one capture socket can be opened.
    void StartCapture();
    // Ends this start's capture; any number of times, also before the first start.
    void StopCapture();

    TOnCap OnCap;
    TOnError OnError;

    bool Initialized = false;
    std::vector<String> LocalIPs;  // this start's addresses: one per interface, at most MaxLocalIPs
    // One per entry of LocalIPs, same index: the socket pair that the entry's packets
    // arrive on, -1 where the capture program could not open its capture socket. Kept
    // after a stop.
    std::vector<int> Sockets;

    bool LoadWinsock();
    void GetLocalIPs();
    void OpenSockets();
    // Reads the capture program's messages waiting, up to a bound, each a packet for
    // ParsePacket or a failed read; a stop in between ends the reading.
    void ReadSocket();
    // True when error is an error number; then OnError gets it directly followed by the
    // system's text for it.
    bool CheckSocketError(int error);
    // The socket pair notifies as message CapSocketMessageBase, which reads the messages
    // waiting while this start's capture runs; every other number reads nothing.
    void WndMethod(int message);
    void ParsePacket(const String& ip, const Byte* buffer, int count);
    static String ProtocolName(int protocol);

private:
    std::optional<OpenAnswer> Exchange();
    // One message; false when none was waiting or the capture has ended.
    bool ReadMessage();
    [[noreturn]] void RaiseNoCaptureSocket(int error);
    [[noreturn]] void RaiseProgramFault(const String& what);

    int capturing_ = 0;  // entries of this start that the program captures on
    int openError_ = 0;  // the first error number of this start's socket set-up

    std::vector<int> interfaceIndexes_;  // the interface of each entry of LocalIPs
    int pair_ = -1;                      // this side of the socket pair, -1 once closed
    pid_t program_ = 0;                  // the capture program, 0 once reaped
    QSocketNotifier* notifier_ = nullptr;  // child of the component, null once closed
    std::vector<Byte> buffer_;
};
