#pragma once
// A list of serial port settings bound to a serial port component. A choice reaches the
// port only through the program's own handlers.
#include "ComPort.h"
#include "ComboBox.h"

enum TComProperty { cpNone, cpPort, cpBaudRate };

class TComComboBox : public TComboBox {
public:
    explicit TComComboBox(QWidget* parent);
    TComPort* ComPort() const { return comPort_; }
    void SetComPort(TComPort* port) { comPort_ = port; }
    TComProperty ComProperty() const { return comProperty_; }
    void SetComProperty(TComProperty property) { comProperty_ = property; }

private:
    TComPort* comPort_ = nullptr;
    TComProperty comProperty_ = cpNone;
};
