// Today's date, from a source that tests can fix.
#pragma once

#include "ledger/conversions.h"

namespace tallyleaf {

class Clock {
public:
    virtual ~Clock() = default;
    virtual CalendarDate today() const = 0;
};

// The local date of the system clock.
class SystemClock final : public Clock {
public:
    CalendarDate today() const override;
};

}  // namespace tallyleaf
