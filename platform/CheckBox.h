#pragma once
#include <QCheckBox>

#include "Controls.h"

// OnClick fires whenever Checked changes, by the user or by code.
class TCheckBox : public QCheckBox, public TControl {
public:
    explicit TCheckBox(QWidget* parent);
    String Caption() const { return FromQ(text()); }
    void SetCaption(const String& caption) { setText(ToQ(caption)); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool v) { setChecked(v); }
};
