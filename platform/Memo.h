#pragma once
#include <QPlainTextEdit>
#include <string_view>

#include "Controls.h"

class TMemo;

// The memo's lines, as the classic string list shows them.
class TMemoLines {
public:
    explicit TMemoLines(TMemo* memo) : memo_(memo) {}
    // Appends the line and its CR LF.
    void Add(std::string_view line);
    void Clear();
    int Count() const;
    String operator[](int index) const;
    const String& Text() const;
    void SetText(const String& text);

private:
    TMemo* memo_;
};

// A multi-line edit. The memo keeps its text as exact bytes, CR LF line ends included;
// the widget only displays it (and takes the user's edits back into it).
class TMemo : public QPlainTextEdit, public TWinControl {
public:
    explicit TMemo(QWidget* parent);

    const String& Text() const { return text_; }
    void SetText(const String& text);
    TMemoLines* Lines() { return &lines_; }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool v) { setReadOnly(v); }
    void SetScrollBarsVertical(bool v);

    TNotifyEvent OnChange;

protected:
    void showEvent(QShowEvent* event) override;

private:
    friend class TMemoLines;
    void AppendLine(std::string_view line);
    void ShowText();
    void TakeUserEdit();

    String text_;
    TMemoLines lines_{this};
    bool widgetStale_ = false;
    bool updating_ = false;
};
