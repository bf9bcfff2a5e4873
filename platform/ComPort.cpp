#include "ComPort.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "DeviceNames.h"

namespace {

constexpr int BaudRates[] = {0, 110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200,
                             38400, 56000, 57600, 115200, 128000, 256000};

QSerialPort::DataBits ToQt(TDataBits bits)
{
    switch (bits) {
    case dbFive: return QSerialPort::Data5;
    case dbSix: return QSerialPort::Data6;
    case dbSeven: return QSerialPort::Data7;
    default: return QSerialPort::Data8;
    }
}

QSerialPort::Parity ToQt(TParityBits parity)
{
    switch (parity) {
    case prOdd: return QSerialPort::OddParity;
    case prEven: return QSerialPort::EvenParity;
    case prMark: return QSerialPort::MarkParity;
    case prSpace: return QSerialPort::SpaceParity;
    default: return QSerialPort::NoParity;
    }
}

QSerialPort::StopBits ToQt(TStopBits bits)
{
    switch (bits) {
    case sbOne5StopBits: return QSerialPort::OneAndHalfStop;
    case sbTwoStopBits: return QSerialPort::TwoStop;
    default: return QSerialPort::OneStop;
    }
}

QSerialPort::FlowControl ToQt(const TComFlowControl& flow)
{
    if (flow.OutCTSFlow && flow.ControlRTS == rtsHandshake) return QSerialPort::HardwareControl;
    if (flow.XonXoffOut || flow.XonXoffIn) return QSerialPort::SoftwareControl;
    return QSerialPort::NoFlowControl;
}

}  // namespace

TBaudRate StrToBaudRate(const String& text)
{
    for (int i = 1; i < static_cast<int>(std::size(BaudRates)); ++i)
        if (text == IntToStr(BaudRates[i])) return static_cast<TBaudRate>(i);
    return brCustom;
}

String BaudRateToStr(TBaudRate rate) { return rate == brCustom ? "Custom" : IntToStr(BaudRates[rate]); }

EComPort::EComPort(const String& message, int errorCode) : Exception(message), ErrorCode(errorCode) {}

TComPort::TComPort(QObject* owner) : TComponent(owner) {}

TComPort::~TComPort() { serial_.close(); }

void TComPort::Open()
{
    if (serial_.isOpen()) return;
    serial_.setPortName(ToQ(DeviceFileName(port_)));
    serial_.setBaudRate(BaudRates[baudRate_]);
    serial_.setDataBits(ToQt(DataBits));
    serial_.setParity(ToQt(Parity));
    serial_.setStopBits(ToQt(StopBits));
    serial_.setFlowControl(ToQt(FlowControl));
    errno = 0;
    if (!serial_.open(QIODevice::ReadWrite)) {
        int code = errno;
        // A port that another program holds is refused at its lock file, not by the system.
        if (serial_.error() == QSerialPort::PermissionError && code != EACCES && code != EPERM) code = EBUSY;
        Fail("Unable to open com port", code, code ? std::strerror(code) : FromQ(serial_.errorString()));
    }
    // Ports without modem lines (pseudo-terminals, some adapters) refuse this; the line is
    // then not driven at all, which is what "held off" asks for.
    serial_.setDataTerminalReady(FlowControl.ControlDTR == dtrEnable);
    if (FlowControl.ControlRTS == rtsEnable) serial_.setRequestToSend(true);
}

int TComPort::WriteStr(const String& text)
{
    if (!serial_.isOpen()) FailWrite(EBADF);
    const int fd = serial_.handle();
    QElapsedTimer clock;
    clock.start();
    const qint64 timeoutMs = DeviceWriteTimeoutMs(text.size());
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) FailWrite(errno);
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0) break;
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) FailWrite(errno);
    }
    // The port puts its earlier line settings back the moment it closes: bytes still queued
    // would leave at the wrong rate. So the write ends when the line has sent them (where
    // the driver tells, also the transmitter's own buffer). No unbounded drain: a printer
    // may hold CTS off for ever. What the time-out leaves unsent is dropped and reported.
    int queued = 0;
    while (::ioctl(fd, TIOCOUTQ, &queued) == 0 && queued > 0 && clock.elapsed() < timeoutMs) ::usleep(2000);
    if (done < text.size() || queued > 0) {
        ::tcflush(fd, TCOFLUSH);
        FailWrite(ETIMEDOUT);
    }
    unsigned int line = 0;
    while (::ioctl(fd, TIOCSERGETLSR, &line) == 0 && !(line & TIOCSER_TEMT) && clock.elapsed() < timeoutMs)
        ::usleep(1000);
    return static_cast<int>(done);
}

void TComPort::Close() { serial_.close(); }

void TComPort::Fail(const String& message, int errorCode, const String& errorText)
{
    serial_.close();
    throw EComPort(message + " (system error code: " + IntToStr(errorCode) + ", " + errorText + ")", errorCode);
}

void TComPort::FailWrite(int errorCode) { Fail("WriteFile function failed", errorCode, std::strerror(errorCode)); }
