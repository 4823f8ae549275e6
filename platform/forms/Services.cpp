/*
 * Keeps one current object for each platform service and hands it out to the rest of the program.
 * Each slot starts at a built-in default, apart from the view factory, which starts empty. The
 * Install overloads exchange a slot through Swap and return what was there before, so a caller can
 * put it back later.
 */
#include "platform/forms/Services.h"

#include <chrono>
#include <ctime>
#include <iostream>

#include "platform/forms/App.h"
#include "platform/forms/Recorders.h"

namespace platform {

namespace {

class SystemClock : public Clock {
 public:
  DateTime Now() override {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // Fills the local struct instead of a buffer shared between calls.
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 100 and 0 become January 2000.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
  }
};

// Without a desktop a message box can only be written down.
class StderrMessageBox : public MessageBoxService {
 public:
  int Show(const std::string& prompt, int, const std::string& title) override {
    std::cerr << title << ": " << prompt << '\n';
    return kMsgBoxOk;
  }
};

// Returning false means cancelled, and the caller's colour or font is left as it was.
class CancellingDialogs : public DialogService {
 public:
  bool ChooseColour(const std::string&, std::int32_t, Colour&) override { return false; }
  bool ChooseFont(const std::string&, std::int32_t, FontChoice&) override { return false; }
};

class StderrErrorReporter : public ErrorReporter {
 public:
  void Report(const automation::AutomationError& error) override {
    std::cerr << "Run-time error " << error.Number() << " (" << error.Source() << "): " << error.Description()
              << '\n';
  }
};

class NoEnd : public EndHandler {
 public:
  // Simply returns, so with this default the code after a call to App::End goes on running.
  void End(int) override {}
};

class NoScreens : public ScreenAreas {
 public:
  std::vector<ScreenArea> Available() override { return {}; }
};

struct Installed {
  // Under this default, timers fire only when something calls Advance on it.
  ManualScheduler defaultScheduler;
  SystemClock defaultClock;
  StderrMessageBox defaultBoxes;
  CancellingDialogs defaultDialogs;
  StderrErrorReporter defaultReporter;
  NoEnd defaultEnd;
  NoScreens defaultScreens;

  Scheduler* scheduler = &defaultScheduler;
  Clock* clock = &defaultClock;
  MessageBoxService* boxes = &defaultBoxes;
  DialogService* dialogs = &defaultDialogs;
  ErrorReporter* reporter = &defaultReporter;
  // Null means there are no views, so callers of Views() must test the pointer; the other
  // accessors return references.
  ViewFactory* views = nullptr;
  EndHandler* ending = &defaultEnd;
  ScreenAreas* screens = &defaultScreens;
};

Installed& Current() {
  // Created on first use, so a service can be asked for during the start-up of other static
  // objects.
  static Installed installed;
  return installed;
}

template <typename Service>
Service* Swap(Service*& slot, Service* replacement, Service* fallback) {
  Service* previous = slot;
  // Null selects the fallback, so a slot with a default is never empty. The slot does not own its
  // object: an installed service must outlive its stay here, and the caller keeps charge of
  // deleting it.
  slot = replacement ? replacement : fallback;
  return previous;
}

}  // namespace

namespace Services {
Scheduler& CurrentScheduler() { return *Current().scheduler; }
Clock& CurrentClock() { return *Current().clock; }
MessageBoxService& MessageBoxes() { return *Current().boxes; }
DialogService& Dialogs() { return *Current().dialogs; }
ErrorReporter& Errors() { return *Current().reporter; }
ViewFactory* Views() { return Current().views; }
EndHandler& Ending() { return *Current().ending; }
ScreenAreas& Screens() { return *Current().screens; }

// The cast is needed because Swap deduces Service from the fallback as well; a ManualScheduler
// pointer would conflict with the Scheduler slot and not compile.
Scheduler* Install(Scheduler* s) { return Swap(Current().scheduler, s, static_cast<Scheduler*>(&Current().defaultScheduler)); }
Clock* Install(Clock* c) { return Swap(Current().clock, c, static_cast<Clock*>(&Current().defaultClock)); }
MessageBoxService* Install(MessageBoxService* m) {
  return Swap(Current().boxes, m, static_cast<MessageBoxService*>(&Current().defaultBoxes));
}
DialogService* Install(DialogService* d) {
  return Swap(Current().dialogs, d, static_cast<DialogService*>(&Current().defaultDialogs));
}
ErrorReporter* Install(ErrorReporter* r) {
  return Swap(Current().reporter, r, static_cast<ErrorReporter*>(&Current().defaultReporter));
}
// Installing null here empties the slot, as there is no default factory to return to.
ViewFactory* Install(ViewFactory* v) { return Swap(Current().views, v, static_cast<ViewFactory*>(nullptr)); }
EndHandler* Install(EndHandler* e) { return Swap(Current().ending, e, static_cast<EndHandler*>(&Current().defaultEnd)); }
ScreenAreas* Install(ScreenAreas* s) {
  return Swap(Current().screens, s, static_cast<ScreenAreas*>(&Current().defaultScreens));
}
}  // namespace Services

namespace App {
void End(int exitCode) { Services::Ending().End(exitCode); }
}  // namespace App

}  // namespace platform
