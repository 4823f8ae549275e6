#pragma once
// Stand-ins for the blocking and ticking services: they record what was asked
// and answer as told, so tests run tick by tick and never open a window.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms/Services.h"

namespace platform {

// Fires due timers in order of due time (then of starting) as time advances.
class ManualScheduler : public Scheduler {
 public:
  void Start(Timer& timer, int intervalMs) override;
  void Stop(Timer& timer) override;

  // Moves time on by `ms`, firing every timer that falls due on the way.
  void Advance(std::int64_t ms);
  std::int64_t Now() const { return now_; }
  // When the earliest running timer falls due; nothing while none runs.
  std::optional<std::int64_t> NextDue() const;
  bool IsRunning(const Timer& timer) const;
  std::size_t RunningCount() const { return entries_.size(); }

 private:
  struct Entry {
    Timer* timer;
    int interval;
    std::int64_t due;
    std::uint64_t order;
  };
  std::vector<Entry> entries_;
  std::int64_t now_ = 0;
  std::uint64_t nextOrder_ = 0;
};

class ManualClock : public Clock {
 public:
  explicit ManualClock(DateTime now = {}) : now_(now) {}
  DateTime Now() override { return now_; }
  void SetNow(DateTime now) { now_ = now; }

 private:
  DateTime now_;
};

class RecordingMessageBox : public MessageBoxService {
 public:
  struct Shown {
    std::string prompt;
    int flags;
    std::string title;
  };
  int Show(const std::string& prompt, int flags, const std::string& title) override;
  std::vector<Shown> shown;
};

// Answers each dialog from a queue: a colour, a font, or a cancel (nullopt).
// With the queue empty it cancels.
class ScriptedDialogs : public DialogService {
 public:
  struct Request {
    std::string title;
    std::int32_t flags;
    Colour colour;
  };
  bool ChooseColour(const std::string& title, std::int32_t flags, Colour& colour) override;
  bool ChooseFont(const std::string& title, std::int32_t flags, FontChoice& choice) override;

  std::deque<std::optional<Colour>> colourAnswers;
  std::deque<std::optional<FontChoice>> fontAnswers;
  std::vector<Request> requests;
};

class RecordingErrorReporter : public ErrorReporter {
 public:
  void Report(const automation::AutomationError& error) override { reported.push_back(error); }
  std::vector<automation::AutomationError> reported;
};

class RecordingEndHandler : public EndHandler {
 public:
  void End(int exitCode) override {
    ++ends;
    lastExitCode = exitCode;
  }
  int ends = 0;
  int lastExitCode = -1;
};

// Screens as a test lays them out.
class FixedScreenAreas : public ScreenAreas {
 public:
  std::vector<ScreenArea> Available() override { return areas; }
  std::vector<ScreenArea> areas;
};

}  // namespace platform
