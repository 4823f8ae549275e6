#pragma once
// The hidden form each message display owns: its three timers, the
// recoloured character set, the work picture of the effects and the colour
// dialog. While a timer is meant to run, the form holds its display through
// Owner, so a display whose client let it go keeps running until it stops.
#include <cstdint>
#include <memory>

#include "platform/forms/CommonDialog.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Timer.h"

namespace msgdisplay {

class CElectronicDisplay;

class frmElectronicDisplay : public platform::Form {
 public:
  frmElectronicDisplay();

  // The form a display owns, for hosts in the tree that drive or watch its
  // timers and pictures themselves. Not part of the SDK.
  static frmElectronicDisplay& Of(const CElectronicDisplay& display);

  const automation::InterfaceInfo& Interface() const override;

  // Set only. Nothing also stops timScroll, timPause and timNotify, in that
  // order, and clears the step counter; it leaves PauseInterval alone.
  void Owner(std::shared_ptr<CElectronicDisplay> owner);

  // Seconds of timed pause left; while it is 1 or more, scroll ticks are ignored.
  std::int32_t PauseInterval() const { return pauseInterval_; }
  void PauseInterval(std::int32_t seconds);

  const std::shared_ptr<platform::Timer> timScroll;   // drives scrolling and effects
  const std::shared_ptr<platform::Timer> timPause;    // counts a timed pause down
  const std::shared_ptr<platform::Timer> timNotify;   // delays the completion notice
  const std::shared_ptr<platform::PictureBox> picSource;   // the character set in the display's colours
  const std::shared_ptr<platform::PictureBox> picDisplay;  // the effects' work picture
  const std::shared_ptr<platform::CommonDialog> CommonDialog1;

 private:
  std::shared_ptr<platform::Timer> AddTimer(const char* name, std::int32_t interval);
  std::shared_ptr<platform::PictureBox> AddPicture(const char* name, double topTwips, double heightTwips);
  void timScroll_Timer();
  void timPause_Timer();
  void timNotify_Timer();

  std::shared_ptr<CElectronicDisplay> owner_;
  std::int32_t pauseInterval_ = 0;
  std::int16_t nStepCount_ = 0;
};

}  // namespace msgdisplay
