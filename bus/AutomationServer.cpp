#include "bus/AutomationServer.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "bus/BusAddress.h"
#include "bus/BusDialogs.h"
#include "bus/BusErrorReporter.h"
#include "bus/BusMessageBoxes.h"
#include "bus/BusScheduler.h"
#include "bus/BusServer.h"
#include "effects3d/C3D.h"
#include "lcd/CLCD.h"
#include "msgdisplay/CElectronicDisplay.h"
#include "platform/forms/App.h"
#include "platform/forms/Form.h"
#include "platform/forms/Services.h"
#include "platform/forms/Surface.h"
#include "platform/os/OutputFile.h"
#include "platform/qt/DesktopServices.h"
#include "platform/qt/DisplayLoss.h"
#include "platform/qt/DisplayProbe.h"
#include "platform/qt/EndingSignals.h"
#include "platform/qt/RasterServices.h"

namespace bus {

namespace {

constexpr const char* kConnectionName = "tarnwick-automation";

// libdbus stops reading a connection while the messages it has read and not
// yet freed pass a size (63 MiB unless set), and reading resumes from the
// thread that frees them: here the main thread, from which Qt's socket
// notifier cannot be enabled, so one large message would leave the server
// deaf for good. The limit is raised past what a few of the largest
// messages a bus carries (128 MiB each) take.
constexpr long kMaxReceivedBytes = 1024L * 1024 * 1024;

void RaiseReceivedSizeLimit(const QDBusConnection& connection) {
  using SetSize = void (*)(void* connection, long size);
  auto set = reinterpret_cast<SetSize>(dlsym(RTLD_DEFAULT, "dbus_connection_set_max_received_size"));
  if (set && connection.internalPointer()) set(connection.internalPointer(), kMaxReceivedBytes);
}

int Fail(const std::string& message) {
  std::cerr << "tarnwick: " << message << std::endl;
  return 1;
}

// SIGTERM, SIGINT and SIGHUP end the server as the window's close would: the
// window's own close request runs (the monitor saves its place), or the
// system ends.
void EndOnSignals(const std::weak_ptr<platform::Form>& window) {
  platform::CatchEndingSignals([window] {
    if (const std::shared_ptr<platform::Form> shown = window.lock()) {
      platform::AskToClose(*shown);
    } else {
      platform::App::End(0);
    }
    return true;
  });
}

// Serves on a connection until the system ends; the exit status.
int Serve(QDBusConnection& connection, const ServerOptions& options) {
  BusServer server(connection);
  BusScheduler scheduler(server);
  BusMessageBoxes boxes(server);
  BusDialogs dialogs(server, options.allowDialogs);
  BusErrorReporter reporter(server, boxes);
  platform::ServiceScope<platform::Scheduler> schedulerScope(&scheduler);
  platform::ServiceScope<platform::MessageBoxService> boxesScope(&boxes);
  platform::ServiceScope<platform::ErrorReporter> reporterScope(&reporter);
  // In-process callers keep the desktop's dialogs.
  platform::DialogService* desktopDialogs = platform::Services::Install(static_cast<platform::DialogService*>(&dialogs));
  dialogs.Fallback(desktopDialogs);
  struct RestoreDialogs {
    platform::DialogService* previous;
    ~RestoreDialogs() { platform::Services::Install(previous); }
  } restoreDialogs{desktopDialogs};

  QString error;
  if (!server.Start(error)) return Fail(error.toStdString());
  std::shared_ptr<platform::Form> window = options.openWindow ? options.openWindow() : nullptr;
  EndOnSignals(window);
  platform::KeepWhenDisplayIsLost(window);
  const int status = platform::RunEventLoop();
  window.reset();
  server.Stop();
  // Closed windows go later, from the event loop, which has ended: they go now,
  // while the application they belong to still stands.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return status;
}

}  // namespace

int RunAutomationServer(const ServerOptions& options) {
  const std::string address = SessionBusAddress(std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR"));
  if (auto refused = RefuseNonLocalAddress(address)) return Fail(*refused);

  // Qt aborts when it cannot open a display, so the window's is checked first.
  if (options.openWindow) {
    if (auto problem = platform::DisplayProblem()) {
      std::cerr << "tarnwick: " << *problem << " (use --automation --no-window to serve without the window)\n";
      return 2;
    }
  }
  platform::InstallDesktopServices();
  platform::InstallRasterServices();
  platform::Surface::PixelBudget(kMaxSurfacePixels);
  // Every client waits while the one thread writes a picture: a pipe that
  // nobody reads, or a reader that stops taking bytes, fails that call.
  platform::OutputFile::Patience(kOutputPatience);
  lcd::CLCD::Register();
  effects3d::C3D::Register();
  msgdisplay::CElectronicDisplay::Register();

  int status = 1;
  {
    QDBusConnection connection = QDBusConnection::connectToBus(QString::fromStdString(address), QLatin1String(kConnectionName));
    if (connection.isConnected()) {
      RaiseReceivedSizeLimit(connection);
      status = Serve(connection, options);
    } else {
      Fail("cannot connect to the session bus: " + connection.lastError().message().toStdString());
    }
  }
  QDBusConnection::disconnectFromBus(QLatin1String(kConnectionName));
  // On a desktop, Qt's platform theme keeps a bus connection of its own
  // (made once a dialog or message box has been shown), and its clean-up at
  // exit runs after Qt's bus module has gone. Nothing of the server is left
  // to clean up, so the process ends here rather than in that clean-up.
  const QString platformName = QGuiApplication::platformName();
  if (platformName != QLatin1String("offscreen") && platformName != QLatin1String("minimal")) {
    std::fflush(nullptr);
    std::_Exit(status);
  }
  return status;
}

}  // namespace bus
