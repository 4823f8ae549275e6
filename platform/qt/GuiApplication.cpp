#include "platform/qt/GuiApplication.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>

namespace platform {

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
  static QApplication application(argc, argv);
}

}  // namespace platform
