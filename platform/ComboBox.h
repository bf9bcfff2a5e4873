#pragma once
#include <QComboBox>

#include "Controls.h"

class TComboBox;

class TComboItems {
public:
    explicit TComboItems(TComboBox* box) : box_(box) {}
    void Add(const String& item);
    void Clear();
    int Count() const;
    String operator[](int index) const;

private:
    TComboBox* box_;
};

enum class TComboBoxStyle { csDropDown, csDropDownList };

// Text is the edit text (drop-down style) or the selected item's text (list style);
// ItemIndex -1 means no item selected. OnChange follows the user's selection or typing.
class TComboBox : public QComboBox, public TWinControl {
public:
    explicit TComboBox(QWidget* parent);

    TComboItems* Items() { return &items_; }
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index);
    String Text() const { return FromQ(currentText()); }
    void SetText(const String& text);
    TComboBoxStyle Style() const { return isEditable() ? TComboBoxStyle::csDropDown : TComboBoxStyle::csDropDownList; }
    void SetStyle(TComboBoxStyle style);

    TNotifyEvent OnChange;

private:
    void WireEditor();
    TComboItems items_{this};
};
