#pragma once
// A timer control: while Enabled with an Interval above 0 it raises its Timer
// event every Interval milliseconds, through the installed scheduler.
// Interval 0 never fires; a negative interval raises 380 and keeps the old one.
#include <cstdint>
#include <functional>

#include "platform/forms/Control.h"

namespace platform {

class Timer : public Control {
 public:
  Timer(Form& form, Surface& holder, std::string name, int index);
  ~Timer() override;

  const automation::InterfaceInfo& Interface() const override;

  std::int32_t Interval() const { return interval_; }
  void Interval(std::int32_t milliseconds);
  bool Enabled() const { return enabled_; }
  void Enabled(bool on);
  bool Running() const { return enabled_ && interval_ > 0; }

  // Runs the Timer event once, as a tick of the scheduler does.
  void Fire();
  std::function<void()> onTimer;

 private:
  void Reschedule();

  std::int32_t interval_ = 0;
  bool enabled_ = true;
};

}  // namespace platform
