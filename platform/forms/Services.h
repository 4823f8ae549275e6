#pragma once
// The run time's services that block, tick or reach the desktop, behind small
// interfaces. The defaults are headless (a manual scheduler, no views, message
// boxes that answer OK, dialogs that cancel), so tests never hang on a modal
// window; the program installs the desktop ones from platform/qt at start-up.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "automation/AutomationError.h"
#include "platform/raster/Colour.h"
#include "platform/raster/Font.h"

namespace platform {

class Form;
class Timer;

// Runs timers. A started timer fires every `intervalMs` until stopped;
// starting a started timer restarts its count.
class Scheduler {
 public:
  virtual ~Scheduler() = default;
  virtual void Start(Timer& timer, int intervalMs) = 0;
  virtual void Stop(Timer& timer) = 0;
};

struct DateTime {
  int year = 2000, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};

// The current local date and time.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime Now() = 0;
};

// Message-box flags and answers, by their published values.
namespace MsgBoxFlags {
inline constexpr int kOkOnly = 0;
inline constexpr int kCritical = 16;
inline constexpr int kQuestion = 32;
inline constexpr int kExclamation = 48;
inline constexpr int kInformation = 64;
}  // namespace MsgBoxFlags
inline constexpr int kMsgBoxOk = 1;

class MessageBoxService {
 public:
  virtual ~MessageBoxService() = default;
  // Modal; returns the button pressed (1 for OK).
  virtual int Show(const std::string& prompt, int flags, const std::string& title) = 0;
};

// What a font dialog starts from and answers.
struct FontChoice {
  Font font;
  Colour colour = 0;
};

// The colour and font dialogs. Each returns false when the user cancels, and
// then leaves its argument as it was.
class DialogService {
 public:
  virtual ~DialogService() = default;
  virtual bool ChooseColour(const std::string& title, std::int32_t flags, Colour& colour) = 0;
  virtual bool ChooseFont(const std::string& title, std::int32_t flags, FontChoice& choice) = 0;
};

// Where an error goes that no caller waits for (one raised in a timer tick).
class ErrorReporter {
 public:
  virtual ~ErrorReporter() = default;
  virtual void Report(const automation::AutomationError& error) = 0;
};

// A shown form's window on the desktop.
class FormView {
 public:
  virtual ~FormView() = default;
  virtual void Invalidate() = 0;      // repaint from the model
  // Repaint one rectangle of the client area (pixels) from the model.
  virtual void InvalidateRect(int x, int y, int width, int height) = 0;
  virtual void GeometryChanged() = 0;  // the form's place or size changed
  virtual void SetOnTop(bool onTop) = 0;
  virtual void Raise() = 0;
};

class ViewFactory {
 public:
  virtual ~ViewFactory() = default;
  virtual std::unique_ptr<FormView> CreateView(Form& form) = 0;
};

// Ends the system: the event loop's quit in the program, which then exits
// with `exitCode`.
class EndHandler {
 public:
  virtual ~EndHandler() = default;
  virtual void End(int exitCode) = 0;
};

// A rectangle of the desktop in twips, counted as a form's Left and Top are.
struct ScreenArea {
  double left = 0, top = 0, width = 0, height = 0;
};

// The desktop's screens: each one's available area (less panels and docks),
// the primary screen first; none at all when no desktop is known.
class ScreenAreas {
 public:
  virtual ~ScreenAreas() = default;
  virtual std::vector<ScreenArea> Available() = 0;
};

namespace Services {
Scheduler& CurrentScheduler();
Clock& CurrentClock();
MessageBoxService& MessageBoxes();
DialogService& Dialogs();
ErrorReporter& Errors();
ViewFactory* Views();  // nullptr when forms are not shown (headless)
EndHandler& Ending();
ScreenAreas& Screens();

// Each installs a service (not owned) and returns the previous one; nullptr
// puts the headless default back.
Scheduler* Install(Scheduler* scheduler);
Clock* Install(Clock* clock);
MessageBoxService* Install(MessageBoxService* boxes);
DialogService* Install(DialogService* dialogs);
ErrorReporter* Install(ErrorReporter* reporter);
ViewFactory* Install(ViewFactory* views);
EndHandler* Install(EndHandler* ending);
ScreenAreas* Install(ScreenAreas* screens);
}  // namespace Services

// Installs a service for one scope, then puts the previous one back.
template <typename Service>
class ServiceScope {
 public:
  explicit ServiceScope(Service* service) : previous_(Services::Install(service)) {}
  ~ServiceScope() { Services::Install(previous_); }
  ServiceScope(const ServiceScope&) = delete;
  ServiceScope& operator=(const ServiceScope&) = delete;

 private:
  Service* previous_;
};

}  // namespace platform
