#pragma once
// What Qt Widgets brings to a program: the application object that widgets
// need (a QApplication) and the modal colour and font dialogs. The platform
// itself links no Qt Widgets. The part (platform_qt_dialogs) is linked into
// what shows widgets anyway and registers itself as it loads; the tarnwick
// program loads it as a module only when it may show the dialogs
// (WidgetsModule.h).
#include <QColor>
#include <QFont>
#include <QString>

class QGuiApplication;

namespace platform {

struct WidgetsPart {
  // Makes the process's application object, once; Qt keeps argc and argv.
  QGuiApplication* (*makeApplication)(int& argc, char** argv);
  // Modal dialogs starting at the value given; true with the user's choice in
  // it, false (the value as it was) when cancelled.
  bool (*chooseColour)(QColor& colour, const QString& title);
  bool (*chooseFont)(QFont& font, const QString& title);
};

// Before the application object exists: EnsureGuiApplication then makes the
// part's application, and the desktop's services use its dialogs. Without a
// part the application is a QGuiApplication and a dialog asked for is
// cancelled.
void UseWidgetsPart(const WidgetsPart& part);
const WidgetsPart* RegisteredWidgetsPart();

}  // namespace platform

// The part's one entry, by a name the module's loader looks up.
extern "C" const platform::WidgetsPart* TarnwickWidgetsPart();
