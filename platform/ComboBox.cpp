#include "ComboBox.h"

#include <QLineEdit>

void TComboItems::Add(const String& item) { box_->addItem(ToQ(item)); }
void TComboItems::Clear() { box_->clear(); }
int TComboItems::Count() const { return box_->count(); }
String TComboItems::operator[](int index) const { return FromQ(box_->itemText(index)); }

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent), TWinControl(this)
{
    setInsertPolicy(QComboBox::NoInsert);
    // With a placeholder, Qt no longer selects the first item added, as the classic box never
    // does (selecting it also laid out its text at once); a blank draws nothing.
    setPlaceholderText(QStringLiteral(" "));
    SetStyle(TComboBoxStyle::csDropDown);
    QObject::connect(this, &QComboBox::activated, [this] { Fire(OnChange, this); });
}

void TComboBox::SetItemIndex(int index) { setCurrentIndex(index); }

void TComboBox::SetText(const String& text)
{
    if (isEditable()) setEditText(ToQ(text));
    else setCurrentIndex(findText(ToQ(text)));
}

void TComboBox::SetStyle(TComboBoxStyle style)
{
    setEditable(style == TComboBoxStyle::csDropDown);
    if (isEditable()) WireEditor();
}

void TComboBox::WireEditor()
{
    // Typing into the edit field leaves the selected item as it was, as the classic box does.
    QObject::connect(lineEdit(), &QLineEdit::textEdited, [this] { Fire(OnChange, this); });
}
