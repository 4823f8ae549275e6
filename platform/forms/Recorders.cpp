/*
 * Runs timers on a hand-driven clock and answers message boxes and dialogs without showing them.
 * Time moves only in Advance, which picks entries by due time and then by order number; the
 * dialogs log each request before taking the next queued answer.
 */
#include "platform/forms/Recorders.h"

#include <algorithm>

#include "platform/forms/Timer.h"

namespace platform {

void ManualScheduler::Start(Timer& timer, int intervalMs) {
  // Removing the old entry first keeps one entry per timer, so a restart counts its full interval
  // from now.
  Stop(timer);
  entries_.push_back({&timer, intervalMs, now_ + intervalMs, nextOrder_++});
}

void ManualScheduler::Stop(Timer& timer) {
  std::erase_if(entries_, [&](const Entry& entry) { return entry.timer == &timer; });
}

bool ManualScheduler::IsRunning(const Timer& timer) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.timer == &timer; });
}

std::optional<std::int64_t> ManualScheduler::NextDue() const {
  std::optional<std::int64_t> due;
  for (const Entry& entry : entries_) {
    if (!due || entry.due < *due) due = entry.due;
  }
  return due;
}

// Each step takes the earliest due timer, so a handler that starts, stops or
// re-times timers (its own included) is seen by the very next step.
void ManualScheduler::Advance(std::int64_t ms) {
  const std::int64_t end = now_ + std::max<std::int64_t>(ms, 0);
  for (;;) {
    auto next = std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    if (next == entries_.end() || next->due > end) break;
    now_ = next->due;
    // The entry is re-timed before Fire, since a handler may change entries_ and leave `next`
    // dangling. With a 100 ms timer started at 0, Advance(250) fires at 100 and 200 and leaves 300
    // due.
    next->due += next->interval;
    next->order = nextOrder_++;
    Timer* timer = next->timer;
    timer->Fire();
  }
  now_ = end;
}

int RecordingMessageBox::Show(const std::string& prompt, int flags, const std::string& title) {
  shown.push_back({prompt, flags, title});
  return kMsgBoxOk;
}

bool ScriptedDialogs::ChooseColour(const std::string& title, std::int32_t flags, Colour& colour) {
  requests.push_back({title, flags, colour});
  if (colourAnswers.empty()) return false;
  const std::optional<Colour> answer = colourAnswers.front();
  colourAnswers.pop_front();
  // A queued cancel is used up like any answer, and the caller's colour stays untouched.
  if (!answer) return false;
  colour = *answer;
  return true;
}

bool ScriptedDialogs::ChooseFont(const std::string& title, std::int32_t flags, FontChoice& choice) {
  requests.push_back({title, flags, choice.colour});
  if (fontAnswers.empty()) return false;
  const std::optional<FontChoice> answer = fontAnswers.front();
  fontAnswers.pop_front();
  if (!answer) return false;
  choice = *answer;
  return true;
}

}  // namespace platform
