#include "DateTimeText.h"

#include "Controls.h"

namespace {

// The locale's long time form without its time-zone field: the classic long time is the
// time of day alone.
QString LongTimeFormat(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (QChar c : format) {
        if (c == u'\'') quoted = !quoted;
        if (!quoted && c == u't') continue;
        result += c;
    }
    return result.simplified();
}

}  // namespace

TDateTime Now() { return QDateTime::currentDateTime(); }

String DateTimeToStr(const TDateTime& time, const QLocale& locale)
{
    String text = FromQ(locale.toString(time.date(), QLocale::ShortFormat));
    if (time.time() != QTime(0, 0, 0)) text.append(" ").append(FromQ(locale.toString(time.time(), LongTimeFormat(locale))));
    return text;
}
