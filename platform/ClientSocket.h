#pragma once
// The non-blocking TCP client of the classic library. Setting Active True starts one
// connection attempt and returns at once; OnConnect, OnRead and OnError always arrive
// later from the event loop, never inside the call that started the connection. Host is
// an IP address text; it is never looked up as a name, so a name (or an empty host) fails
// its lookup without any traffic. The attempt is our own (TcpConnectAttempt); QTcpSocket
// carries the connection once it stands.
#include <functional>

#include "Controls.h"

class QTcpSocket;
class TClientSocket;
class TcpConnectAttempt;

enum TErrorEvent { eeGeneral, eeSend, eeReceive, eeConnect, eeDisconnect, eeAccept, eeLookup };

// Raised by the component when an OnError handler leaves ErrorCode non-zero.
class ESocketError : public Exception {
public:
    using Exception::Exception;
};

// The connection's socket, handed to the events.
class TCustomWinSocket : public TObject {
public:
    // Sends every byte of the text, zero bytes included; the count sent, or -1 when no
    // connection stands.
    int SendText(const String& text);
    // Every byte that has arrived so far.
    String ReceiveText();

private:
    friend class TClientSocket;
    QTcpSocket* socket_ = nullptr;
};

using TSocketNotifyEvent = std::function<void(TObject* Sender, TCustomWinSocket* Socket)>;
using TSocketErrorEvent =
    std::function<void(TObject* Sender, TCustomWinSocket* Socket, TErrorEvent ErrorEvent, int& ErrorCode)>;

class TClientSocket : public TComponent {
public:
    explicit TClientSocket(QObject* owner);
    ~TClientSocket() override;

    String Host() const { return host_; }
    void SetHost(const String& host) { host_ = host; }
    int Port() const { return port_; }
    void SetPort(int port) { port_ = port; }
    // A connection stands or is being made from the moment Active is set True until it
    // ends (Active False, a failure or the peer's close).
    bool Active() const { return socket_.socket_ != nullptr; }
    // False ends the connection (no event of it arrives afterwards); True starts one.
    void SetActive(bool active);
    TCustomWinSocket* Socket() { return &socket_; }

    TSocketNotifyEvent OnConnect;
    TSocketNotifyEvent OnRead;
    TSocketErrorEvent OnError;

private:
    void Open();
    void Close();
    // Runs code from the event loop, unless the connection it belongs to has ended.
    void Post(const std::function<void()>& code);
    void Attempted(int descriptor, int error);
    void ReadyRead();
    void Failed(TErrorEvent event, int code, const String& text);
    // The peer ended the connection; a reset is a failure, an orderly close is not.
    void PeerClosed(bool reset);

    String host_;
    int port_ = 0;
    TcpConnectAttempt* attempt_ = nullptr;  // while the connection is being made
    unsigned generation_ = 0;
    int watch_ = -1;  // a second descriptor of the connected socket, see PeerClosed
    TCustomWinSocket socket_;
};
