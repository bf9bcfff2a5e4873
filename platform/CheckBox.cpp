/*
 * Maps Qt's toggled signal, not clicked, to the guarded OnClick.
 */
#include "CheckBox.h"

TCheckBox::TCheckBox(QWidget* parent) : QCheckBox(parent), TControl(this)
{
    QObject::connect(this, &QCheckBox::toggled, [this] { Fire(OnClick, this); });
}
