#pragma once
// One octet field of the IP address edit control: a borderless, centred edit that lets
// only digits be typed, tests every change of its text and moves the focus to its
// neighbours on ".", on backspace at its start, on the arrows at its edges and when a
// third digit completes it.
#include "Edit.h"

class TIPEdit;

class TIPFieldEdit : public TEdit {
public:
    // Created only by its address control, which is its owner and parent.
    TIPFieldEdit(TIPEdit* owner, int tabOrder);

    bool Error() const { return error_; }
    Byte Value() const { return value_; }
    // The field's position in the address, 0 = first octet.
    int TabOrder() const { return tabOrder_; }

    // Value := b, then the text := its decimal text; fires no event.
    void SetValue(Byte b);
    // Column of the start of the selection (the caret when nothing is selected).
    int CaretColumn() const;
    // Puts the caret at p, limited to 0 to the text's length, with nothing selected.
    void SetCaret(int p);

protected:
    void KeyPress(char& key) override;
    void KeyDown(int& key, Qt::KeyboardModifiers modifiers) override;
    void Change() override { TextChanged(this); }

private:
    void TextChanged(TObject* Sender);
    TObject* EventSender() const;

    TIPEdit* owner_;
    int tabOrder_;
    bool error_ = false;
    Byte min_ = 0;
    Byte max_ = 255;
    Byte value_ = 0;
};
