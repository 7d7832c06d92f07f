/*
 * Reads the system's local date and time through QDate and QDateTime, splitting the date into
 * year, month and day.
 */
#include "ui/clock.h"

#include <QDate>

namespace tallyleaf {

CalendarDate SystemClock::today() const {
    const QDate date = QDate::currentDate();
    return {date.year(), date.month(), date.day()};
}

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

}  // namespace tallyleaf
