#include "IPEdit.h"


#include "IPAddressText.h"
#include "IPEditLayout.h"

namespace {

// The control looks the same when it is disabled.
void KeepLookWhenDisabled(QWidget* w)
{
    QPalette p = w->palette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text,
                                           QPalette::Highlight, QPalette::HighlightedText})
        p.setColor(QPalette::Disabled, role, p.color(QPalette::Active, role));
    w->setPalette(p);
}

}  // namespace

TIPEdit::TIPEdit(QWidget* parent) : TCustomControl(parent)
{
    KeepLookWhenDisabled(this);
    TCustomControl::SetBorderStyle(bsSingle);
    for (int i = 0; i < 4; ++i) Fields[i] = new TIPFieldEdit(this, i);
    SetCursor(crIBeam);
    resize(125, 21);
    // A new control shows the default face at 9 points, bold, until its Font is set. The
    // classic default face stands here as Arial (Liberation Sans): in the desktop's own face the
    // bold dot may sit under the next field.
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(9);
    f.setBold(true);
    setFont(f);
    SetTabStop(true);
    SetColor(clWindow);
    LayoutFields();
}

TIPEdit::~TIPEdit()
{
    for (TIPFieldEdit*& field : Fields) {
        delete field;
        field = nullptr;
    }
}

String TIPEdit::GetIPString() const
{
    String result;
    for (int i = 0; i < 4; ++i) {
        if (Fields[i]->Error()) return "255";
        result += IntToStr(Fields[i]->Value());
        if (i < 3) result += ".";
    }
    return result;
}

void TIPEdit::SetIPString(const String& text)
{
    const auto octets = ParseIPString(text);
    if (!octets) return;
    for (int i = 0; i < 4; ++i) Fields[i]->SetValue((*octets)[i]);
}

bool TIPEdit::GetError() const
{
    for (const TIPFieldEdit* field : Fields)
        if (field->Error()) return true;
    return false;
}

bool TIPEdit::GetReadOnly() const { return Fields[0]->ReadOnly(); }

void TIPEdit::SetReadOnly(bool v)
{
    if (v == Fields[0]->ReadOnly()) return;
    for (TIPFieldEdit* field : Fields) field->SetReadOnly(v);
}

void TIPEdit::SetTabStop(bool v)
{
    if (v == TabStop()) return;
    TCustomControl::SetTabStop(v);
    for (TIPFieldEdit* field : Fields) field->SetTabStop(v);
}

void TIPEdit::SetCursor(TCursor c)
{
    TCustomControl::SetCursor(c);
    for (TIPFieldEdit* field : Fields) field->SetCursor(c);
}

void TIPEdit::FocusNextField(bool select)
{
    const int i = FocusedField();
    if (i >= 0 && i < 3) FocusField(i + 1, select, 0);
}

void TIPEdit::FocusPrevField(bool select)
{
    const int i = FocusedField();
    if (i > 0) FocusField(i - 1, select, 3);  // SetCaret stops at the text's end
}

void TIPEdit::FocusField(int i, bool select, int caret)
{
    TIPFieldEdit* target = Fields[i];
    if (select) target->SelectAll();
    else target->SetCaret(caret);
    target->setFocus();
}

int TIPEdit::FocusedField() const
{
    for (int i = 0; i < 4; ++i)
        if (Fields[i]->hasFocus()) return i;
    return -1;
}

void TIPEdit::LayoutFields()
{
    if (!parentWidget()) return;
    const TIPEditLayout l = IPEditLayout(width(), height(), Font()->Size(), Font()->Height());
    for (int i = 0; i < 4; ++i) PlaceChild(Fields[i], l.fieldLeft[i], l.fieldTop, l.fieldWidth, l.fieldHeight);
}

void TIPEdit::Paint()
{
    const TIPEditLayout l = IPEditLayout(width(), height(), Font()->Size(), Font()->Height());
    TRect r = ClientRect();
    Frame3D(Canvas(), r, clBtnHighlight, clBtnShadow, BorderWidth());
    Canvas()->Brush()->Color = Color();
    Canvas()->Brush()->Style = bsSolid;
    Canvas()->FillRect(r);
    Canvas()->Brush()->Style = bsClear;
    Canvas()->Font()->Assign(*Font());
    Canvas()->Font()->SetBold(true);
    Canvas()->Font()->SetSize(18);
    for (int i = 0; i < 3; ++i) Canvas()->TextOut(r.Left + l.dotX[i], l.dotY, ".");
}

void TIPEdit::MouseDown(int, int)
{
    if (FocusedField() == -1) Fields[0]->setFocus();
}

void TIPEdit::Enter() { Fields[0]->setFocus(); }

void TIPEdit::FontChanged()
{
    Invalidate();
    LayoutFields();
}

void TIPEdit::Resized()
{
    Invalidate();
    LayoutFields();
}
