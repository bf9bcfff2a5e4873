#include <gtest/gtest.h>

#include "DateTimeText.h"

namespace {

TEST(DateTimeToStr, ShortDateThenLongTimeUnlessItIsMidnight)
{
    const QDate day(2026, 1, 2);
    struct Case {
        const char* locale;
        QTime time;
        String expected;
    } cases[] = {
        {"en_US", QTime(12, 34, 56), "1/2/26 12:34:56 PM"},
        {"en_US", QTime(0, 0, 0), "1/2/26"},
        {"en_US", QTime(0, 0, 1), "1/2/26 12:00:01 AM"},
        {"de_DE", QTime(7, 5, 9), "02.01.26 07:05:09"},
        {"de_DE", QTime(0, 0, 0), "02.01.26"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateTimeToStr(QDateTime(day, c.time), QLocale(c.locale)), c.expected)
            << c.locale << " " << c.time.toString().toStdString();
}

}  // namespace
