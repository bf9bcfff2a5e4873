#pragma once
// The serial port component: a port name ("COM1"), a baud rate and fixed line settings;
// opened, written and closed by the program. Failures raise EComPort.
#include <QSerialPort>

#include "Controls.h"

enum TBaudRate {
    brCustom, br110, br300, br600, br1200, br2400, br4800, br9600, br14400, br19200,
    br38400, br56000, br57600, br115200, br128000, br256000
};
// "19200" -> br19200; a text that names no rate gives brCustom.
TBaudRate StrToBaudRate(const String& text);
String BaudRateToStr(TBaudRate rate);

enum TDataBits { dbFive, dbSix, dbSeven, dbEight };
enum TParityBits { prNone, prOdd, prEven, prMark, prSpace };
enum TStopBits { sbOneStopBit, sbOne5StopBits, sbTwoStopBits };
enum TDTRFlowControl { dtrDisable, dtrEnable };
enum TRTSFlowControl { rtsDisable, rtsEnable, rtsHandshake };

struct TComFlowControl {
    bool OutCTSFlow = false;
    TDTRFlowControl ControlDTR = dtrDisable;
    TRTSFlowControl ControlRTS = rtsDisable;
    bool XonXoffOut = false;
    bool XonXoffIn = false;
};

// The message is the component's text followed by the system's error number and text.
class EComPort : public Exception {
public:
    EComPort(const String& message, int errorCode);
    int ErrorCode;
};

class TComPort : public TComponent {
public:
    explicit TComPort(QObject* owner);
    ~TComPort() override;

    String Port() const { return port_; }
    void SetPort(const String& port) { port_ = port; }
    TBaudRate BaudRate() const { return baudRate_; }
    void SetBaudRate(TBaudRate rate) { baudRate_ = rate; }
    TDataBits DataBits = dbEight;
    TParityBits Parity = prNone;
    TStopBits StopBits = sbOneStopBit;
    TComFlowControl FlowControl;

    bool Connected() const { return serial_.isOpen(); }
    // Opens the port for exclusive use with the settings above; nothing when it is open.
    void Open();
    // Hands the whole text to the port and waits until the line has sent it; returns the
    // bytes sent. When the write time-out (100 ms per byte plus 1000 ms) runs out first,
    // what is left unsent is dropped and the write fails with ETIMEDOUT.
    // A failed write closes the port before it raises EComPort.
    int WriteStr(const String& text);
    void Close();

private:
    [[noreturn]] void Fail(const String& message, int errorCode, const String& errorText);
    [[noreturn]] void FailWrite(int errorCode);
    String port_ = "COM1";
    TBaudRate baudRate_ = br9600;
    QSerialPort serial_;
};
