// A Clock that always tells the same day.
#pragma once

#include "ui/clock.h"

namespace tallyleaf::testing {

class FixedClock final : public Clock {
public:
    explicit FixedClock(CalendarDate today) : today_(today) {}
    CalendarDate today() const override { return today_; }

private:
    CalendarDate today_;
};

}  // namespace tallyleaf::testing
