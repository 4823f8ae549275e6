// The Qt Widgets part (WidgetsPart.h): Qt alone, nothing of the platform, so
// that as a module it shares no state with the program that loads it.
#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>

#include "platform/qt/WidgetsPart.h"

namespace {

// Destroyed at exit, after everything that was created while it lived.
QGuiApplication* MakeApplication(int& argc, char** argv) {
  static QApplication application(argc, argv);
  return &application;
}

bool ChooseColour(QColor& colour, const QString& title) {
  const QColor chosen = QColorDialog::getColor(colour, nullptr, title);
  if (!chosen.isValid()) return false;
  colour = chosen;
  return true;
}

bool ChooseFont(QFont& font, const QString& title) {
  bool accepted = false;
  const QFont chosen = QFontDialog::getFont(&accepted, font, nullptr, title);
  if (accepted) font = chosen;
  return accepted;
}

constexpr platform::WidgetsPart kPart{&MakeApplication, &ChooseColour, &ChooseFont};

}  // namespace

extern "C" __attribute__((visibility("default"))) const platform::WidgetsPart* TarnwickWidgetsPart() { return &kPart; }
