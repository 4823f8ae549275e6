/*
 * Carries a signal out of its handler into the Qt event loop through a pipe, whose notifier is
 * connected before the handlers that write to it are installed.
 */
#include "platform/qt/EndingSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <utility>

#include "automation/AutomationError.h"
#include "platform/forms/App.h"
#include "platform/forms/Form.h"
#include "platform/forms/Services.h"

namespace platform {

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

int signalPipe[2] = {-1, -1};

void OnEndingSignal(int) {
  // write may change errno, which the interrupted code may be about to read.
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

bool CatchEndingSignals(std::function<bool()> request) {
  // A second call returns false too, and the first request stays in force.
  if (signalPipe[0] >= 0 || pipe2(signalPipe, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, [request = std::move(request), taken = false]() mutable {
    char bytes[16];
    // Emptied because leftover bytes would fire the notifier again; O_NONBLOCK makes the last read
    // fail instead of hanging. Three quick signals can thus become one request.
    while (read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    if (!taken) taken = request();
  });
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int number : kEndingSignals) {
    struct sigaction inherited {};
    if (sigaction(number, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
    sigaction(number, &action, nullptr);
  }
  return true;
}

void AskToClose(Form& form) {
  try {
    // A handler replaces the default wholly: if it returns without ending the program, nothing
    // here does.
    if (form.onCloseRequest) {
      form.onCloseRequest();
    } else {
      form.Unload();
      App::End();
    }
  } catch (const automation::AutomationError& error) {
    Services::Errors().Report(error);
  }
}

}  // namespace platform
