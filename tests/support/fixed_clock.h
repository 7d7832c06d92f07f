// A Clock that always tells the same day, and the time that the test sets (nine o'clock of that
// day until it does).
#pragma once

#include "ui/clock.h"

namespace tallyleaf::testing {

class FixedClock final : public Clock {
public:
    explicit FixedClock(CalendarDate today)
        : today_(today), now_(QDate(today.year, today.month, today.day), QTime(9, 0)) {}
    CalendarDate today() const override { return today_; }
    QDateTime now() const override { return now_; }

    void setNow(const QDateTime& now) { now_ = now; }

private:
    CalendarDate today_;
    QDateTime now_;
};

}  // namespace tallyleaf::testing
