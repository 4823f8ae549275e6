#include "platform/qt/DesktopServices.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <iostream>
#include <memory>
#include <string>

#include "automation/Rounding.h"
#include "platform/forms/App.h"
#include "platform/forms/Form.h"
#include "platform/forms/Services.h"
#include "platform/forms/Timer.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/LayerFormView.h"
#include "platform/qt/LayerShell.h"
#include "platform/qt/ModalMessageBoxes.h"
#include "platform/qt/QtScheduler.h"
#include "platform/qt/QtScreenAreas.h"
#include "platform/qt/WidgetsPart.h"
#include "platform/raster/Colour.h"

namespace platform {

namespace {

// A modal window stands over the one the user was in, and the desktop keeps
// it there.
void StandOverActiveWindow(FormWindow& window) {
  if (QWindow* active = QGuiApplication::focusWindow()) window.setTransientParent(active);
}

// Owns the window through a guarded pointer: a form may unload from inside
// one of its own window's events, so the window goes away later, not now.
class QtFormView : public FormView {
 public:
  // The window maps once the current event has ended, so a place or size set
  // while the form loads reaches the window manager with the first map.
  explicit QtFormView(Form& form) : window_(new FormWindow(form)) {
    if (form.Modal()) StandOverActiveWindow(*window_);
    QTimer::singleShot(0, window_.data(), [window = window_] {
      if (!window) return;
      window->show();
      const Form* shown = window->HostedForm();
      if (shown && shown->Alert() && QAccessible::isActive()) {
        QAccessibleEvent alert(window.data(), QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
      }
    });
  }
  ~QtFormView() override {
    if (window_) {
      window_->FormGone();
      window_->hide();
      window_->deleteLater();
    }
  }
  void Invalidate() override {
    if (window_) window_->UpdateAll();
  }
  void InvalidateRect(int x, int y, int width, int height) override {
    if (window_) window_->UpdateFormRect(x, y, width, height);
  }
  void GeometryChanged() override {
    if (window_) window_->ApplyGeometry();
  }
  void SetOnTop(bool onTop) override {
    if (window_) window_->ApplyOnTop(onTop);
  }
  void Raise() override {
    if (window_) window_->raise();
  }

 private:
  // Becomes null by itself when the window is destroyed, which is why each method tests it before
  // use.
  QPointer<FormWindow> window_;
};

class QtViews : public ViewFactory {
 public:
  std::unique_ptr<FormView> CreateView(Form& form) override {
    if (form.DesktopWidget()) {
      if (LayerShell* shell = LayerShell::Instance()) return std::make_unique<LayerFormView>(form, *shell);
    }
    return std::make_unique<QtFormView>(form);
  }
};

QColor ToQColor(Colour colour) {
  const Colour rgb = ResolveColour(colour);
  return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}

// The Qt Widgets part's dialogs, in the forms' terms.
class QtDialogs : public DialogService {
 public:
  explicit QtDialogs(const WidgetsPart& part) : part_(part) {}
  bool ChooseColour(const std::string& title, std::int32_t, Colour& colour) override {
    QColor chosen = ToQColor(colour);
    if (!part_.chooseColour(chosen, QString::fromStdString(title))) return false;
    colour = Rgb(static_cast<std::uint8_t>(chosen.red()), static_cast<std::uint8_t>(chosen.green()),
                 static_cast<std::uint8_t>(chosen.blue()));
    return true;
  }
  bool ChooseFont(const std::string& title, std::int32_t, FontChoice& choice) override {
    QFont chosen(QString::fromStdString(choice.font.name.empty() ? std::string("Sans Serif") : choice.font.name));
    if (choice.font.size > 0) chosen.setPointSizeF(choice.font.size);
    chosen.setBold(choice.font.bold);
    chosen.setItalic(choice.font.italic);
    chosen.setUnderline(choice.font.underline);
    chosen.setStrikeOut(choice.font.strikethru);
    if (!part_.chooseFont(chosen, QString::fromStdString(title))) return false;
    choice.font.name = chosen.family().toStdString();
    choice.font.size = chosen.pointSizeF();
    choice.font.bold = chosen.bold();
    choice.font.italic = chosen.italic();
    choice.font.underline = chosen.underline();
    choice.font.strikethru = chosen.strikeOut();
    return true;
  }

 private:
  const WidgetsPart& part_;
};

// The line goes to standard error first: the box may never be answered.
class QtErrorReporter : public ErrorReporter {
 public:
  explicit QtErrorReporter(MessageBoxService& boxes) : boxes_(boxes) {}
  void Report(const automation::AutomationError& error) override {
    std::cerr << "Run-time error " << error.Number() << " (" << error.Source() << "): " << error.Description()
              << std::endl;
    boxes_.Show("Run-time error '" + std::to_string(error.Number()) + "':\n\n" + error.Description(),
                MsgBoxFlags::kCritical, error.Source());
  }

 private:
  MessageBoxService& boxes_;
};

class QtEnd : public EndHandler {
 public:
  // This only tells the event loop to stop: control comes back to the caller, and the code becomes
  // the result of RunEventLoop.
  void End(int exitCode) override { QCoreApplication::exit(exitCode); }
};

}  // namespace

void InstallDesktopServices() {
  EnsureGuiApplication();
  static QtScheduler scheduler;
  static QtViews views;
  static ModalMessageBoxes boxes;
  static QtErrorReporter reporter(boxes);
  static QtEnd ending;
  static QtScreenAreas screens;
  Services::Install(static_cast<Scheduler*>(&scheduler));
  Services::Install(static_cast<ViewFactory*>(&views));
  Services::Install(static_cast<MessageBoxService*>(&boxes));
  // Without the Qt Widgets part, a dialog asked for is cancelled.
  if (const WidgetsPart* part = RegisteredWidgetsPart()) {
    static QtDialogs dialogs(*part);
    Services::Install(static_cast<DialogService*>(&dialogs));
  }
  Services::Install(static_cast<ErrorReporter*>(&reporter));
  Services::Install(static_cast<EndHandler*>(&ending));
  Services::Install(static_cast<ScreenAreas*>(&screens));
}

int RunEventLoop() {
  EnsureGuiApplication();
  QGuiApplication::setQuitOnLastWindowClosed(false);  // only App::End ends the system
  return QGuiApplication::exec();
}

}  // namespace platform
