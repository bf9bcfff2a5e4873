#include "RadioButton.h"

TRadioButton::TRadioButton(QWidget* parent) : QRadioButton(parent), TControl(this)
{
    QObject::connect(this, &QRadioButton::toggled, [this](bool on) {
        if (on) Fire(OnClick, this);
    });
}
