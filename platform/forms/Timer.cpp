#include "platform/forms/Timer.h"

#include <exception>
#include <string>

#include "automation/AutomationError.h"
#include "platform/forms/Services.h"

namespace platform {

using automation::Variant;
using automation::VariantType;

Timer::Timer(Form& form, Surface& holder, std::string name, int index)
    : Control(form, holder, std::move(name), index) {}

Timer::~Timer() { Services::CurrentScheduler().Stop(*this); }

void Timer::Interval(std::int32_t milliseconds) {
  if (milliseconds < 0) automation::RuntimeError::Raise(automation::RuntimeError::kInvalidPropertyValue, "Interval");
  interval_ = milliseconds;
  Reschedule();
}

// Enabling a timer that runs already leaves its count alone.
void Timer::Enabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  Reschedule();
}

// Any change of a running timer starts its count again, as the run time does.
void Timer::Reschedule() {
  Scheduler& scheduler = Services::CurrentScheduler();
  if (Running()) {
    scheduler.Start(*this, interval_);
  } else {
    scheduler.Stop(*this);
  }
}

// No caller waits for a tick, so an error raised in one goes to the error reporter.
void Timer::Fire() {
  if (!onTimer) return;
  try {
    onTimer();
  } catch (const automation::AutomationError& error) {
    Services::Errors().Report(error);
  } catch (const std::exception& error) {
    Services::Errors().Report(automation::AutomationError(51, automation::kProductName,
                                                         std::string("Internal error: ") + error.what()));
  }
}

const automation::InterfaceInfo& Timer::Interface() const {
  static const automation::InterfaceInfo info = [] {
    automation::InterfaceBuilder<Timer> b;
    b.Names("Timer", "Timer");
    AddControlMembers(b);
    b.Property("Interval", VariantType::Long, [](Timer& t) { return Variant(t.Interval()); },
               [](Timer& t, const Variant& v) { t.Interval(v.ToLong()); })
        .Property("Enabled", VariantType::Boolean, [](Timer& t) { return Variant(t.Enabled()); },
                  [](Timer& t, const Variant& v) { t.Enabled(v.ToBool()); });
    return b.Build();
  }();
  return info;
}

}  // namespace platform
