#pragma once
#include <QPushButton>

#include "Controls.h"

class TButton : public QPushButton, public TControl {
public:
    explicit TButton(QWidget* parent);
    String Caption() const { return FromQ(text()); }
    void SetCaption(const String& caption) { setText(ToQ(caption)); }
    // Runs OnClick as a click by the user would, also on a hidden button.
    void Click() { Fire(OnClick, this); }
};
