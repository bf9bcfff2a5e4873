#pragma once
#include <QLineEdit>

#include "Controls.h"

// A single-line edit with the classic edit's behaviour on top of QLineEdit: OnChange
// after every change of the text (typed, pasted or set by code), the caret at column 0
// after a text set by code, a per-character key-press hook that may discard the
// character (set it to 0) and a key-down hook that runs before the edit handles the key.
class TEdit : public QLineEdit, public TWinControl {
public:
    explicit TEdit(QWidget* parent);

    String Text() const { return FromQ(text()); }
    void SetText(const String& text);
    int MaxLength() const { return maxLength(); }
    void SetMaxLength(int n) { setMaxLength(n > 0 ? n : 32767); }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool v) { setReadOnly(v); }
    int SelStart() const;
    void SetSelStart(int pos);
    int SelLength() const { return static_cast<int>(selectedText().size()); }
    void SelectAll() { selectAll(); }
    bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
    void SetTabStop(bool v) { setFocusPolicy(v ? Qt::StrongFocus : Qt::ClickFocus); }

    TNotifyEvent OnChange;
    TKeyPressEvent OnKeyPress;

protected:
    // The character typed; setting it to 0 discards it. Runs OnKeyPress.
    virtual void KeyPress(char& key) { Fire(OnKeyPress, this, key); }
    // A key going down, before the edit handles it; setting it to 0 consumes it.
    virtual void KeyDown(int& /*key*/, Qt::KeyboardModifiers) {}
    // Runs after every change of the text; runs OnChange.
    virtual void Change() { Fire(OnChange, this); }

    void keyPressEvent(QKeyEvent* event) override;
};
