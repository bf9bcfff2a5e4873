#include "Edit.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace {

// A typed character as the key-press hook sees it: one byte, 0x80 for any character
// outside ASCII.
char HookCharacter(char16_t c) { return c < 128 ? static_cast<char>(c) : static_cast<char>(0x80); }

// The character a key press types, as the classic library hands it to OnKeyPress; 0
// for keys that type none (Tab, Delete, the arrows and the other editing keys).
char TypedCharacter(const QKeyEvent* e)
{
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_Backspace: return ctrl ? 127 : 8;
    case Qt::Key_Return:
    case Qt::Key_Enter: return ctrl ? 10 : 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete: return 0;
    default: break;
    }
    if (ctrl && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z) return static_cast<char>(e->key() - Qt::Key_A + 1);
    const QString t = e->text();
    if (t.isEmpty()) return 0;
    const char16_t c = t.at(0).unicode();
    if (c < 32 || c == 127) return 0;
    return HookCharacter(c);
}

// The palette bits of the two colours that draw a selection, in every colour group.
QPalette::ResolveMask SelectionColourBits()
{
    QPalette probe;
    probe.setColor(QPalette::Highlight, Qt::black);
    probe.setColor(QPalette::HighlightedText, Qt::black);
    return probe.resolveMask();
}

}  // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent), TWinControl(this)
{
    QObject::connect(this, &QLineEdit::textChanged, [this] { Guarded([this] { TextChanged(); }); });
    ShowSelection(false);
}

void TEdit::SetText(const String& text)
{
    const QString t = ToQ(text);
    if (t == this->text()) return;
    const bool outer = settingText_;
    settingText_ = true;
    setText(t);
    settingText_ = outer;
    setCursorPosition(0);
}

void TEdit::TextChanged()
{
    // QLineEdit puts the caret at the end of a text set by code; the change handler
    // must already see it at column 0.
    if (settingText_) setCursorPosition(0);
    Change();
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

// Characters an input method commits are typed characters too: each goes through the
// key-press hook.
void TEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString committed = event->commitString();
    if (committed.isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QString kept;
    for (const QChar c : committed) {
        char ch = HookCharacter(c.unicode());
        if (ch > 0 && ch < 32) continue;
        Guarded([&] { KeyPress(ch); });
        if (ch != 0) kept += c;
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
}

void TEdit::focusInEvent(QFocusEvent* event)
{
    ShowSelection(true);
    const Qt::FocusReason reason = event->reason();
    if (!autoSelect_ && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)) {
        // QLineEdit selects everything on keyboard focus; keep the caret or selection.
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        QLineEdit::focusInEvent(&plain);
        return;
    }
    QLineEdit::focusInEvent(event);
}

void TEdit::focusOutEvent(QFocusEvent* event)
{
    if (event->reason() == Qt::PopupFocusReason) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    // QLineEdit drops its selection on losing the focus; a classic edit keeps it hidden.
    ShowSelection(false);
    QFocusEvent keep(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QLineEdit::focusOutEvent(&keep);
}

void TEdit::ShowSelection(bool show)
{
    if (show == selectionShown_) return;
    selectionShown_ = show;
    static const QPalette::ResolveMask bits = SelectionColourBits();
    QPalette p = palette();
    if (!show) {
        ownSelectionColours_ = p.resolveMask() & bits;
        p.setColor(QPalette::Highlight, Qt::transparent);
        p.setColor(QPalette::HighlightedText, p.color(QPalette::Text));
    } else {
        // Back to the selection colours the edit had, its own or inherited.
        p.setResolveMask((p.resolveMask() & ~bits) | ownSelectionColours_);
    }
    setPalette(p);
}
