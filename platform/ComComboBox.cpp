/*
 * Starts the box as a pick-only list, overriding TComboBox's editable default.
 */
#include "ComComboBox.h"

TComComboBox::TComComboBox(QWidget* parent) : TComboBox(parent) { SetStyle(TComboBoxStyle::csDropDownList); }
