#include "platform/qt/DisplayLoss.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string_view>
#include <thread>

#include "automation/AutomationError.h"
#include "platform/forms/Form.h"

namespace platform {

namespace {

// The toolkit's own words for a broken connection, from either platform.
constexpr std::string_view kLostWarnings[] = {
    "The X11 connection broke",
    "The Wayland connection broke",
    "The Wayland connection experienced a fatal error",
};

std::mutex formLock;
std::weak_ptr<Form> keptForm;

// Only one thread ends the process; any other that arrives waits for it.
std::atomic<bool> ending{false};

[[noreturn]] void KeepAndEnd(const std::string& program, const std::string& display) {
  std::shared_ptr<Form> form;
  {
    const std::lock_guard<std::mutex> hold(formLock);
    form = keptForm.lock();
  }
  if (form && form->onDisplayLost) {
    try {
      form->onDisplayLost();
    } catch (const automation::AutomationError& error) {
      std::fprintf(stderr, "%s: %s\n", program.c_str(), error.Description().c_str());
    }
  }
  std::fprintf(stderr, "%s: lost the connection to the display %s\n", program.c_str(), display.c_str());
  std::fflush(nullptr);
  _exit(1);
}

[[noreturn]] void WaitForTheEnd() {
  for (;;) pause();
}

}  // namespace

void KeepWhenDisplayIsLost(std::weak_ptr<Form> form) {
  const std::lock_guard<std::mutex> hold(formLock);
  keptForm = std::move(form);
}

bool SaysDisplayIsLost(const std::string& warning) {
  for (const std::string_view start : kLostWarnings) {
    if (std::string_view(warning).starts_with(start)) return true;
  }
  return false;
}

void EndForLostDisplay(const std::string& program, const std::string& display) {
  QCoreApplication* application = QCoreApplication::instance();
  const bool onInterfaceThread = application == nullptr || QThread::currentThread() == application->thread();
  if (onInterfaceThread) {
    if (ending.exchange(true)) WaitForTheEnd();
    KeepAndEnd(program, display);
  }
  // The form belongs to the user-interface thread; it is asked to keep it.
  QMetaObject::invokeMethod(application, [program, display] {
    if (ending.exchange(true)) WaitForTheEnd();
    KeepAndEnd(program, display);
  });
  std::this_thread::sleep_for(std::chrono::seconds(2));
  // That thread is blocked, so nothing changes the form under this one.
  if (ending.exchange(true)) WaitForTheEnd();
  KeepAndEnd(program, display);
}

}  // namespace platform
