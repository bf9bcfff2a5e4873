#include "Screen.h"

#include <QApplication>

namespace {
TScreen screenObject;
}
TScreen* Screen = &screenObject;

void TScreen::SetCursor(TCursor cursor)
{
    cursor_ = cursor;
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    if (cursor != crDefault) QApplication::setOverrideCursor(QCursor(CursorToQt(cursor)));
}
