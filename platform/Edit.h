#pragma once
#include <QLineEdit>
#include <QPalette>

#include "Controls.h"

enum TImeMode { imDontCare, imSAlpha };

// A single-line edit with the classic edit's behaviour on top of QLineEdit: OnChange
// after every change of the text (typed, pasted or set by code; setting the same text
// changes nothing), the caret at column 0 after a text set by code (already when the
// change handler runs), a per-character key-press hook that may discard the character
// (set it to 0) and a key-down hook that runs before the edit handles the key. Like a
// classic edit it keeps its selection while it has no focus, and shows it only while it
// has.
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
    bool TabStop() const { return focusPolicy() != Qt::NoFocus && focusPolicy() != Qt::ClickFocus; }
    void SetTabStop(bool v) { setFocusPolicy(v ? Qt::StrongFocus : Qt::ClickFocus); }
    // bsNone: no border of its own.
    void SetBorderStyle(TBorderStyle style) { setFrame(style == bsSingle); }
    // Whether the whole text is selected when the focus comes by the keyboard.
    void SetAutoSelect(bool v) { autoSelect_ = v; }
    // Centred text on the edit's top line.
    void SetCentered(bool v) { setAlignment(v ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignVCenter); }
    // imSAlpha: an input method, where there is one, starts in half-width alphanumeric input.
    void SetImeMode(TImeMode mode) { setInputMethodHints(mode == imSAlpha ? Qt::ImhPreferLatin : Qt::ImhNone); }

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
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void TextChanged();
    void ShowSelection(bool show);

    bool autoSelect_ = true;
    bool settingText_ = false;
    bool selectionShown_ = true;
    QPalette::ResolveMask ownSelectionColours_ = 0;
};
