/*
 * Turns Qt's clicked signal into OnClick, run through the guard.
 */
#include "Button.h"

TButton::TButton(QWidget* parent) : QPushButton(parent), TControl(this)
{
    setAutoDefault(false);
    QObject::connect(this, &QPushButton::clicked, [this] { Fire(OnClick, this); });
}
