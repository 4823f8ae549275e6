#include "platform/qt/StartUp.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "automation/AutomationError.h"
#include "platform/forms/App.h"
#include "platform/forms/Form.h"
#include "platform/forms/Services.h"
#include "platform/qt/DesktopServices.h"
#include "platform/qt/DisplayProbe.h"
#include "platform/qt/RasterServices.h"
#include "platform/raster/Image.h"
#include "platform/raster/SavePicture.h"

namespace platform {

namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler only writes a byte; the event loop reads it and does the work.
int signalPipe[2] = {-1, -1};

void OnEndingSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
  errno = saved;
}

// The close request a signal makes, run from the event loop.
void AskToClose(Form& form) {
  try {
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

// Sets up the pipe and its reader; `form` is filled in once the window exists.
bool CatchEndingSignals(const std::shared_ptr<std::weak_ptr<Form>>& form) {
  if (pipe2(signalPipe, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, [form, asked = false]() mutable {
    char bytes[16];
    while (read(signalPipe[0], bytes, sizeof bytes) > 0) {
    }
    if (asked) return;  // one request; the first one's save may still be showing a message
    if (auto shown = form->lock()) {
      asked = true;
      AskToClose(*shown);
    }
  });
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int number : kEndingSignals) {
    // A signal the program was started ignoring (SIGHUP under nohup, SIGINT
    // in a script's background job) is meant not to end it.
    struct sigaction inherited {};
    if (sigaction(number, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN) continue;
    sigaction(number, &action, nullptr);
  }
  return true;
}

int Screenshot(const StartUp& startUp) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  InstallRasterServices();
  SavePicture(startUp.render(), *startUp.screenshot);
  return ExitStatus::kSuccess;
}

int Headless(const StartUp& startUp) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  InstallRasterServices();
  startUp.headless();
  return ExitStatus::kSuccess;
}

int Window(const StartUp& startUp) {
  if (const auto problem = DisplayProblem()) {
    std::cerr << startUp.program << ": " << *problem << '\n';
    return ExitStatus::kUsage;
  }
  InstallRasterServices();
  InstallDesktopServices();
  auto form = std::make_shared<std::weak_ptr<Form>>();
  if (!CatchEndingSignals(form)) std::cerr << startUp.program << ": signals end the program without saving\n";
  const std::shared_ptr<Form> shown = startUp.show();
  *form = shown;
  const int status = RunEventLoop();
  // A message box or dialog leaves caches of Qt's own that are torn down at
  // exit before the application object, whose destructor then reaches into
  // them and crashes (a failed save would end with a signal, not status 1).
  // Everything the program keeps is written by now, so it ends here.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace

int Start(const StartUp& startUp) {
  try {
    if (startUp.headless) return Headless(startUp);
    return startUp.screenshot ? Screenshot(startUp) : Window(startUp);
  } catch (const automation::AutomationError& error) {
    std::cerr << startUp.program << ": " << error.Description() << '\n';
  } catch (const std::exception& error) {
    std::cerr << startUp.program << ": " << error.what() << '\n';
  }
  return ExitStatus::kFailure;
}

}  // namespace platform
