#include "IPFieldEdit.h"

#include "IPEdit.h"

TIPFieldEdit::TIPFieldEdit(TIPEdit* owner, int tabOrder) : TEdit(owner), owner_(owner), tabOrder_(tabOrder)
{
    SetText("0");
    SetMaxLength(3);
    SetBorderStyle(bsNone);
    SetCentered(true);
    // A multi-line edit keeps the caret or selection it is given when it gets the focus.
    SetAutoSelect(false);
}

// The events name the address control's parent, not the control itself.
TObject* TIPFieldEdit::EventSender() const { return owner_->Parent(); }

void TIPFieldEdit::SetValue(Byte b)
{
    value_ = b;
    SetText(IntToStr(b));
}

int TIPFieldEdit::CaretColumn() const { return SelStart(); }

void TIPFieldEdit::SetCaret(int p)
{
    const int length = static_cast<int>(text().size());
    SetSelStart(p < 0 ? 0 : (p > length ? length : p));
}

void TIPFieldEdit::KeyPress(char& key)
{
    if (key >= '0' && key <= '9') return;
    if (key == '.') {
        if (SelLength() == 0 && !Text().empty()) owner_->FocusNextField(true);
        key = 0;
        return;
    }
    if (key == 8) {
        // The backspace is still handled here after the focus has moved on.
        if (CaretColumn() == 0) owner_->FocusPrevField(false);
        return;
    }
    key = 0;
}

void TIPFieldEdit::KeyDown(int& key, Qt::KeyboardModifiers)
{
    const int length = static_cast<int>(text().size());
    if (key == Qt::Key_Right && CaretColumn() >= length) {
        SetSelStart(SelStart());
        owner_->FocusNextField(false);
        key = 0;
    } else if (key == Qt::Key_Left && CaretColumn() == 0) {
        SetSelStart(SelStart());
        owner_->FocusPrevField(false);
        key = 0;
    }
}

void TIPFieldEdit::TextChanged(TObject*)
{
    const String t = Text();
    if (!t.empty()) {
        int n = 0;
        if (!TryStrToInt(t, n) || n < min_ || n > max_) {
            error_ = true;
            Fire(owner_->OnError, EventSender(), tabOrder_);
            // Runs this handler again at once, which accepts 255 and clears Error.
            SetText("255");
        } else {
            error_ = false;
            if (n != value_) {
                value_ = static_cast<Byte>(n);
                Fire(owner_->OnChange, EventSender());
            }
        }
    }
    if (!error_ && Text().size() == 3 && CaretColumn() == 3) owner_->FocusNextField(true);
}
