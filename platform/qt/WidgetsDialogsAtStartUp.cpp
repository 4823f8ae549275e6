// Linked with the Qt Widgets part into what shows widgets anyway: the part is
// registered before main runs, so the application is a QApplication and the
// dialogs are real.
#include "platform/qt/WidgetsPart.h"

namespace {

[[maybe_unused]] const bool registered = [] {
  platform::UseWidgetsPart(*TarnwickWidgetsPart());
  return true;
}();

}  // namespace
