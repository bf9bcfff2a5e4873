#include "Memo.h"

namespace {

String WithCrLf(const String& s)
{
    String r;
    r.reserve(s.size() + s.size() / 16);
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n' && (i == 0 || s[i - 1] != '\r')) r += '\r';
        r += s[i];
    }
    return r;
}

String WithoutCr(const String& s)
{
    String r;
    r.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) r += s[i];
    return r;
}

}  // namespace

void TMemoLines::Add(std::string_view line) { memo_->AppendLine(line); }
void TMemoLines::Clear() { memo_->SetText(String()); }
const String& TMemoLines::Text() const { return memo_->Text(); }
void TMemoLines::SetText(const String& text) { memo_->SetText(text); }

int TMemoLines::Count() const
{
    const String& t = memo_->Text();
    int n = 0;
    size_t start = 0;
    while (start < t.size()) {
        size_t end = t.find("\r\n", start);
        ++n;
        if (end == String::npos) break;
        start = end + 2;
    }
    return n;
}

String TMemoLines::operator[](int index) const
{
    const String& t = memo_->Text();
    size_t start = 0;
    for (int i = 0; start < t.size(); ++i) {
        size_t end = t.find("\r\n", start);
        if (i == index) return t.substr(start, end == String::npos ? String::npos : end - start);
        if (end == String::npos) break;
        start = end + 2;
    }
    return String();
}

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent), TWinControl(this)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    QObject::connect(this, &QPlainTextEdit::textChanged, [this] {
        if (updating_) return;
        TakeUserEdit();
        Fire(OnChange, this);
    });
}

void TMemo::SetText(const String& text)
{
    text_ = text;
    ShowText();
    Fire(OnChange, this);
}

// A log grows by a line per packet: appended in place, without a joined copy.
void TMemo::AppendLine(std::string_view line)
{
    text_.append(line).append("\r\n");
    ShowText();
    Fire(OnChange, this);
}

// A hidden memo (a log, say) is brought up to date only when it is shown.
void TMemo::ShowText()
{
    if (!isVisible()) {
        widgetStale_ = true;
        return;
    }
    updating_ = true;
    setPlainText(ToQ(WithoutCr(text_)));
    updating_ = false;
    widgetStale_ = false;
}

void TMemo::TakeUserEdit() { text_ = WithCrLf(FromQ(toPlainText())); }

void TMemo::showEvent(QShowEvent* event)
{
    if (widgetStale_) ShowText();
    QPlainTextEdit::showEvent(event);
}

void TMemo::SetScrollBarsVertical(bool v)
{
    setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded);
}
