#pragma once
// A display on a picture box of a borderless test form, with timers on the
// manual scheduler. Every test ends with Shutdown, which breaks the hidden
// form's hold on a running display.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "automation/AutomationError.h"
#include "msgdisplay/CElectronicDisplay.h"
#include "msgdisplay/frmElectronicDisplay.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Recorders.h"
#include "SignModel.h"

namespace signmodel {

enum class Border { None, Flat, ThreeD };

struct Raised {
  std::int32_t number = 0;
  std::string source;
  std::string description;
};

inline Raised ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const automation::AutomationError& error) {
    return {error.Number(), error.Source(), error.Description()};
  }
  return {};
}

class SignTest : public testing::Test {
 protected:
  SignTest() {
    form->BorderStyle(platform::FormBorder::kNone);
    form->Move(0, 0, 9000, 3000);
  }
  ~SignTest() override {
    if (display) display->Shutdown();
  }

  // A box of `width` x 40 pixels with the given border, set as the container.
  void Attach(int width = 345, Border border = Border::None) {
    box->BorderStyle(border == Border::None ? 0 : 1);
    box->Appearance(border == Border::ThreeD ? 1 : 0);
    box->SetBoundsTwips(0, 0, width * 15.0, 40 * 15.0);
    display->Container(box);
  }

  msgdisplay::frmElectronicDisplay& hidden() const { return msgdisplay::frmElectronicDisplay::Of(*display); }
  bool scrolling() const { return scheduler.IsRunning(*hidden().timScroll); }
  bool noticeArmed() const { return scheduler.IsRunning(*hidden().timNotify); }
  // One tick of the scroll timer, on the clock.
  void Tick() { scheduler.Advance(hidden().timScroll->Interval()); }
  // Ticks until the scroll timer stops; the number of ticks.
  int TicksUntilStopped(int limit = 100000) {
    int ticks = 0;
    while (scrolling() && ticks < limit) {
      Tick();
      ++ticks;
    }
    return ticks;
  }
  platform::Image Shown() const { return box->PersistentImage(); }
  int inside() const { return box->PersistentImage().Width(); }

  platform::ManualScheduler scheduler;
  platform::ServiceScope<platform::Scheduler> useScheduler{&scheduler};
  std::shared_ptr<platform::Form> form = std::make_shared<platform::Form>("frmClient");
  std::shared_ptr<platform::PictureBox> box = form->Add<platform::PictureBox>("picSign");
  std::shared_ptr<msgdisplay::CElectronicDisplay> display = msgdisplay::CElectronicDisplay::Create();
};

}  // namespace signmodel
