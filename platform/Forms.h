#pragma once
// Forms: top-level windows that own their controls.
#include <QWidget>

#include "Controls.h"

struct TBorderIcons {
    bool systemMenu = true;
    bool minimize = true;
    bool maximize = true;
};

class TForm : public QWidget, public TWinControl {
public:
    TForm();
    ~TForm() override;

    String Caption() const;
    void SetCaption(const String& caption);
    void SetBorderIcons(TBorderIcons icons);
    int ClientWidth() const { return width(); }
    int ClientHeight() const { return height(); }
    void SetClientWidth(int w) { resize(w, height()); }
    void SetClientHeight(int h) { resize(width(), h); }

    // Shows the form, or brings it to the front when it is shown already.
    void Show();
    void Hide() { QWidget::hide(); }
    // The main form ends the program; any other form is hidden.
    void Close();

    TNotifyEvent OnCreate;
    // Runs OnCreate; called by the application object once the reference is set.
    void DoCreate() { Fire(OnCreate, this); }

protected:
    void closeEvent(QCloseEvent* event) override;
};
