#pragma once
// The IP address edit control: four octet fields side by side with three dots painted
// between them; IPString reads and writes the whole address as dotted text.
#include <array>
#include <functional>

#include "CustomControl.h"
#include "IPFieldEdit.h"

// Field: the rejecting field's position, 0 to 3.
using TIPErrorEvent = std::function<void(TObject* Sender, int Field)>;

class TIPEdit : public TCustomControl {
public:
    explicit TIPEdit(QWidget* parent);
    ~TIPEdit() override;

    // The four accepted values joined by "."; "255" alone while a field's Error is set.
    String GetIPString() const;
    // Writes the four octets only when all three separators are there; fires no event.
    void SetIPString(const String& text);
    bool GetError() const;

    bool GetReadOnly() const;
    void SetReadOnly(bool v);
    bool GetTabStop() const { return TabStop(); }
    void SetTabStop(bool v) override;
    TCursor GetCursor() const { return Cursor(); }
    void SetCursor(TCursor c) override;
    // SetBorderStyle (bsSingle by default, bsNone) comes with the custom control.

    void FocusNextField(bool select);
    void FocusPrevField(bool select);
    // The index of the field that has the focus, -1 when none has it.
    int FocusedField() const;
    void LayoutFields();

    TIPFieldEdit* Field(int i) const { return Fields[i]; }
    std::array<TIPFieldEdit*, 4> Fields{};

    TNotifyEvent OnChange;
    TIPErrorEvent OnError;

protected:
    void Paint() override;
    void MouseDown(int x, int y) override;
    void Enter() override;
    void FontChanged() override;
    void Resized() override;

private:
    // Gives field i the focus, its whole text selected or the caret at `caret`.
    void FocusField(int i, bool select, int caret);
};
