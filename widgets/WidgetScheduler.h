#pragma once
// Qt timers for the display classes inside widgets, so their ticks run in the
// host program's own event loop. Installed by the first widget only when the
// host left the headless scheduler in place: a host's own scheduler (the
// desktop's, or a test's manual one) is kept.
#include "platform/qt/QtScheduler.h"

namespace tarnwick {

class WidgetScheduler : public platform::QtScheduler {
 public:
  // Installs the process's one WidgetScheduler unless a scheduler other than
  // the headless default is installed.
  static void EnsureInstalled();
};

}  // namespace tarnwick
