#include "Edit.h"

#include <QKeyEvent>

namespace {

// The character a key press types, as the classic library hands it to OnKeyPress.
char TypedCharacter(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab: return 0;
    default: break;
    }
    if ((e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
        return static_cast<char>(e->key() - Qt::Key_A + 1);
    const QString t = e->text();
    if (t.isEmpty()) return 0;
    const char16_t c = t.at(0).unicode();
    if (c < 32 && c != 8) return 0;
    return c < 128 ? static_cast<char>(c) : static_cast<char>(0x80);
}

}  // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent), TWinControl(this)
{
    QObject::connect(this, &QLineEdit::textChanged, [this] { Guarded([this] { Change(); }); });
}

void TEdit::SetText(const String& text)
{
    const QString t = ToQ(text);
    if (t == this->text()) return;
    setText(t);
    setCursorPosition(0);
}

int TEdit::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

void TEdit::SetSelStart(int pos)
{
    deselect();
    setCursorPosition(pos);
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    Guarded([&] { KeyDown(key, event->modifiers()); });
    if (key == 0) return;
    char ch = TypedCharacter(event);
    if (ch != 0) {
        Guarded([&] { KeyPress(ch); });
        if (ch == 0) return;
    }
    QLineEdit::keyPressEvent(event);
}
