#pragma once
// One TCP connection attempt, made with a non-blocking socket of our own: QTcpSocket tries
// every address of a host twice, so a refused connection costs two SYNs. The outcome
// always arrives later from the event loop, never inside the constructor.
#include <QHostAddress>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <functional>

class TcpConnectAttempt : public QObject {
public:
    // done(descriptor, 0) hands over the connected socket; done(-1, error) gives the
    // system's error number, ETIMEDOUT once timeLimitMs has passed. It is called once.
    using Done = std::function<void(int descriptor, int error)>;

    TcpConnectAttempt(const QHostAddress& address, quint16 port, int timeLimitMs, Done done, QObject* parent);
    // An attempt still running is abandoned: its socket is closed and done is never called.
    ~TcpConnectAttempt() override;

private:
    void Check();
    void FinishLater(int error);
    void Finish(int error);

    Done done_;
    int descriptor_ = -1;
    QSocketNotifier writable_{QSocketNotifier::Write};
    QTimer limit_;
};
