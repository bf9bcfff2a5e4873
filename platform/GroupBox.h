/*
 * Gives Qt's group box the control interface, converting its title between String and Qt's text.
 */
#pragma once
#include <QGroupBox>

#include "Controls.h"

class TGroupBox : public QGroupBox, public TWinControl {
public:
    explicit TGroupBox(QWidget* parent) : QGroupBox(parent), TWinControl(this) {}
    String Caption() const { return FromQ(title()); }
    void SetCaption(const String& caption) { setTitle(ToQ(caption)); }
};
