#include "platform/qt/GuiApplication.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>

namespace platform {

namespace {

QtMessageHandler defaultHandler = nullptr;

// Without a session (a screenshot from a script, a test) Qt notes that it has
// no runtime directory and picks one itself: nothing for the user to act on.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QLatin1String("XDG_RUNTIME_DIR"))) return;
  if (defaultHandler) defaultHandler(type, context, message);
}

}  // namespace

void EnsureGuiApplication() {
  if (QCoreApplication::instance() != nullptr) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  // Qt keeps references to argc and argv for the application's whole life.
  static int argc = 1;
  static char name[] = "tarnwick";
  static char* argv[] = {name, nullptr};
  // Destroyed at exit, after everything that was created while it lived;
  // leaving it alive instead makes Qt drop its font cache half-way at exit.
  defaultHandler = qInstallMessageHandler(QuietHandler);
  static QApplication application(argc, argv);
}

}  // namespace platform
