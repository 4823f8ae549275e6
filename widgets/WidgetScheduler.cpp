#include "widgets/WidgetScheduler.h"

namespace tarnwick {

void WidgetScheduler::EnsureInstalled() {
  static WidgetScheduler scheduler;
  using platform::Scheduler;
  namespace Services = platform::Services;
  // Putting the default back shows which one the default is.
  Scheduler* installed = Services::Install(static_cast<Scheduler*>(nullptr));
  Scheduler* headless = &Services::CurrentScheduler();
  Services::Install(installed == headless ? &scheduler : installed);
}

}  // namespace tarnwick
