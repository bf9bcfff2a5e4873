#pragma once
#include <QRadioButton>

#include "Controls.h"

// Buttons with the same parent form one group. OnClick fires when the button becomes
// checked, by the user or by code; never for a click on the button already checked.
class TRadioButton : public QRadioButton, public TControl {
public:
    explicit TRadioButton(QWidget* parent);
    String Caption() const { return FromQ(text()); }
    void SetCaption(const String& caption) { setText(ToQ(caption)); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool v) { setChecked(v); }
};
