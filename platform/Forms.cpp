/*
 * Wraps a top-level Qt window as a form that closing hides but does not delete, so it can be shown
 * again; closing the application's main form also terminates the application.
 */
#include "Forms.h"

#include <QCloseEvent>

#include "Application.h"

TForm::TForm() : QWidget(nullptr), TWinControl(this)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
}

TForm::~TForm() = default;

String TForm::Caption() const { return FromQ(windowTitle()); }
void TForm::SetCaption(const String& caption) { setWindowTitle(ToQ(caption)); }

void TForm::SetBorderIcons(TBorderIcons icons)
{
    Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (icons.systemMenu) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (icons.systemMenu && icons.minimize) f |= Qt::WindowMinimizeButtonHint;
    if (icons.systemMenu && icons.maximize) f |= Qt::WindowMaximizeButtonHint;
    const bool shown = isVisible();
    // setWindowFlags hides a visible window, so the visibility is read beforehand and the form is
    // shown again afterwards.
    setWindowFlags(f);
    if (shown) show();
}

void TForm::Show()
{
    QWidget::show();
    raise();
    activateWindow();
}

void TForm::Close() { close(); }

void TForm::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (Application && Application->MainForm() == this) Application->Terminate();
}
