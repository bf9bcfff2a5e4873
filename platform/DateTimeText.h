#pragma once
// The standard text of a point in time, as the run-time library gives it.
#include <QDateTime>
#include <QLocale>

#include "SysUtils.h"

using TDateTime = QDateTime;

// The computer's local time now.
TDateTime Now();

// The date in the locale's short form, then, unless the time of day is exactly 00:00:00,
// a blank and the time in the locale's long form (hours, minutes and seconds).
String DateTimeToStr(const TDateTime& time, const QLocale& locale = QLocale());
