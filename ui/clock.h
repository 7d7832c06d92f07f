// Today's date and the time now, from a source that tests can fix.
#pragma once

#include <QDateTime>

#include "ledger/conversions.h"

namespace tallyleaf {

class Clock {
public:
    virtual ~Clock() = default;
    virtual CalendarDate today() const = 0;
    // Local time.
    virtual QDateTime now() const = 0;
};

// The local date and time of the system clock.
class SystemClock final : public Clock {
public:
    CalendarDate today() const override;
    QDateTime now() const override;
};

}  // namespace tallyleaf
