#pragma once
// A UDP client that sends single datagrams; it never reads. Active False closes its
// socket, Active True opens a new one (broadcast allowed when BroadcastEnabled); a send
// on a closed client opens it first.
#include "Controls.h"

// A socket call failed: "Socket Error # <errno>" and the system's text, on two lines.
class EIdSocketError : public Exception {
public:
    EIdSocketError(int errorCode, const String& message) : Exception(message), errorCode_(errorCode) {}
    int LastError() const { return errorCode_; }

private:
    int errorCode_;
};

class TIdUDPClient : public TComponent {
public:
    explicit TIdUDPClient(QObject* owner);
    ~TIdUDPClient() override;

    const String& Host() const { return host_; }
    void SetHost(const String& host) { host_ = host; }
    int Port() const { return port_; }
    void SetPort(int port) { port_ = port; }
    bool BroadcastEnabled() const { return broadcastEnabled_; }
    void SetBroadcastEnabled(bool v) { broadcastEnabled_ = v; }
    int ReceiveTimeout() const { return receiveTimeout_; }
    void SetReceiveTimeout(int ms) { receiveTimeout_ = ms; }
    int BufferSize() const { return bufferSize_; }
    void SetBufferSize(int size) { bufferSize_ = size; }

    bool Active() const { return socket_ >= 0; }
    void SetActive(bool v);

    // One datagram with the text's bytes (zero bytes included) to Host:Port.
    void Send(const String& text) { SendTo(host_, port_, text); }
    // One datagram to host:port; host is an IPv4 address text or "localhost". To
    // 255.255.255.255 it goes once on each up interface other than loopback, from its first
    // address; it raises only when it went out on none (with the first link's error).
    void SendTo(const String& host, int port, const String& text);

private:
    void Open();
    void Close();

    String host_;
    int port_ = 0;
    bool broadcastEnabled_ = false;
    int receiveTimeout_ = 0;
    int bufferSize_ = 8192;
    int socket_ = -1;
};
