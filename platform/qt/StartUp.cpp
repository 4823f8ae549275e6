#include "platform/qt/StartUp.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QTimer>
#include <QWindow>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "automation/AutomationError.h"
#include "platform/forms/Form.h"
#include "platform/qt/DesktopServices.h"
#include "platform/qt/DisplayLoss.h"
#include "platform/qt/DisplayProbe.h"
#include "platform/qt/EndingSignals.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/RasterServices.h"
#include "platform/raster/Image.h"
#include "platform/raster/SavePicture.h"

namespace platform {

namespace {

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

// Start-up frees much of what it built on the way to the first frame; once
// that frame is painted, the heap's free pages go back to the system rather
// than idle for the program's whole life.
class TrimAfterFirstPaint : public QObject {
 public:
  TrimAfterFirstPaint() { QCoreApplication::instance()->installEventFilter(this); }

 protected:
  // A window paints inside its expose event. The trim waits a second more,
  // past the repaints and the first tick that follow at once (trimmed at
  // once, half the pages came straight back), and rides on that tick's
  // wake-up where it can. The first refreshes free more of what start-up
  // left, so once they have run (ten seconds: three memory refreshes) the
  // heap is trimmed again. The toolkit's font engines go before the first
  // trim: from the first frame on the window draws text only when a figure
  // changes, so their faces' tables, shaping plans and glyph caches would
  // stay on the heap for text drawn seldom. The next text makes again only
  // the face it needs, most often in those first refreshes, before the
  // window has been up long. Anything still holding an engine keeps it
  // until it lets go.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && watched->isWindowType() && static_cast<QWindow*>(watched)->isExposed()) {
      QCoreApplication::instance()->removeEventFilter(this);
      QTimer::singleShot(1000, Qt::CoarseTimer, this, [] {
        QFont::cleanup();
        malloc_trim(0);
      });
      QTimer::singleShot(10000, Qt::CoarseTimer, this, [this] {
        malloc_trim(0);
        deleteLater();
      });
    }
    return false;
  }
};

int Window(const StartUp& startUp) {
  // The toolkit's threads (its X event reader, the font loader, the bus)
  // would each get a heap arena of their own, whose pages stay for the
  // program's life; they allocate little and seldom, so one arena serves all.
  mallopt(M_ARENA_MAX, 1);
  if (startUp.qtEventLoop) PreferQtEventLoop();
  if (const auto problem = DisplayProblem()) {
    std::cerr << startUp.program << ": " << *problem << '\n';
    return ExitStatus::kUsage;
  }
  // The probe has chosen the platform: what the toolkit loads as it starts
  // starts loading now, beside the rest of the start.
  StartToolkitLoad();
  InstallRasterServices();
  InstallDesktopServices();
  auto form = std::make_shared<std::weak_ptr<Form>>();
  const bool caught = CatchEndingSignals([form] {
    const std::shared_ptr<Form> shown = form->lock();
    if (shown) AskToClose(*shown);
    return shown != nullptr;
  });
  if (!caught) std::cerr << startUp.program << ": signals end the program without saving\n";
  new TrimAfterFirstPaint;
  const std::shared_ptr<Form> shown = startUp.show();
  *form = shown;
  KeepWhenDisplayIsLost(shown);
  // The window's show waits in the queue for the load to end; it is sent now,
  // so the window maps before the event loop starts, and with it Qt's
  // accessibility set-up (a wait for the session bus) that otherwise came first.
  QCoreApplication::sendPostedEvents();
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
