/*
 * Turns timer ticks into animation steps for one message display. A scroll tick that no pause
 * holds back advances the step counter and passes the number to the display's Animate, while the
 * pause timer counts down the seconds that hold those ticks back. All ticks reach the display
 * through the owner reference alone. Clearing that reference stops the three timers and zeroes the
 * counter, so the next run begins at step 1, where effects do their setup.
 */
#include "msgdisplay/frmElectronicDisplay.h"

#include <algorithm>
#include <limits>

#include "automation/AutomationError.h"
#include "automation/InterfaceBuilder.h"
#include "msgdisplay/CElectronicDisplay.h"
#include "msgdisplay/CElectronicDisplayState.h"
#include "platform/forms/HiddenForm.h"
#include "platform/forms/Units.h"

namespace msgdisplay {

using automation::Variant;
using automation::VariantType;

namespace {
// At 15 twips to the pixel the source is 345 x 136 pixels, the size of the character-set picture,
// and the work picture is 28 pixels high, one more than a 27-pixel cell.
constexpr double kPictureWidthTwips = 5175;
constexpr double kSourceHeightTwips = 2040;
constexpr double kDisplayTopTwips = 2160;
constexpr double kDisplayHeightTwips = 420;
}  // namespace

frmElectronicDisplay::frmElectronicDisplay()
    : Form("frmElectronicDisplay"),
      timScroll(AddTimer("timScroll", 20)),
      timPause(AddTimer("timPause", 1000)),
      timNotify(AddTimer("timNotify", 1000)),
      picSource(AddPicture("picSource", 0, kSourceHeightTwips)),
      picDisplay(AddPicture("picDisplay", kDisplayTopTwips, kDisplayHeightTwips)),
      CommonDialog1(Add<platform::CommonDialog>("CommonDialog1")) {
  platform::SetUpHiddenForm(*this);
  ScaleMode(platform::ScaleMode::Pixels);
  BackColor(0x80000005);
  Move(0, 0, kPictureWidthTwips, kDisplayTopTwips + kDisplayHeightTwips);
  CommonDialog1->DialogTitle("Select Color");
  timScroll->onTimer = [this] { timScroll_Timer(); };
  timPause->onTimer = [this] { timPause_Timer(); };
  timNotify->onTimer = [this] { timNotify_Timer(); };
}

frmElectronicDisplay& frmElectronicDisplay::Of(const CElectronicDisplay& display) { return *display.state_->oForm; }

// Timers start disabled, so no handler runs during construction. The interval is just a starting
// value; flashing, for one, sets timScroll's again.
std::shared_ptr<platform::Timer> frmElectronicDisplay::AddTimer(const char* name, std::int32_t interval) {
  auto timer = Add<platform::Timer>(name);
  timer->Enabled(false);
  timer->Interval(interval);
  return timer;
}

std::shared_ptr<platform::PictureBox> frmElectronicDisplay::AddPicture(const char* name, double topTwips,
                                                                      double heightTwips) {
  auto box = platform::AddWorkPicture(*this, name, 0, topTwips, kPictureWidthTwips, heightTwips);
  box->ScaleMode(platform::ScaleMode::Pixels);
  return box;
}

// The display owns this form and the form holds the display, a cycle that lasts until the owner is
// set to nothing.
void frmElectronicDisplay::Owner(std::shared_ptr<CElectronicDisplay> owner) {
  // The old reference goes last, once the timers are stopped.
  const std::shared_ptr<CElectronicDisplay> previous = std::move(owner_);
  owner_ = std::move(owner);
  // Swapping one display for another leaves the timers and the step counter as they are.
  if (owner_) return;
  timScroll->Enabled(false);
  timPause->Enabled(false);
  timNotify->Enabled(false);
  nStepCount_ = 0;
}

// With 3, timPause ticks take it to 2, 1 and 0, and scrolling resumes at 0. A negative value holds
// nothing back.
void frmElectronicDisplay::PauseInterval(std::int32_t seconds) {
  pauseInterval_ = seconds;
  timPause->Enabled(seconds != 0);
}

// Each tick that is not paused is the next step; the counter wraps from
// 32767 to 1 so that a step number is never 0 or negative. The tick holds
// its display, since a step that stops the timers lets go of the owner.
void frmElectronicDisplay::timScroll_Timer() {
  // Tested before the counter moves, so a pause delays steps without skipping them.
  if (pauseInterval_ >= 1) return;
  nStepCount_ = nStepCount_ == std::numeric_limits<std::int16_t>::max() ? std::int16_t{1}
                                                                         : static_cast<std::int16_t>(nStepCount_ + 1);
  const std::shared_ptr<CElectronicDisplay> owner = owner_;
  if (!owner) return;
  std::int16_t step = nStepCount_;
  owner->Animate(step);
}

void frmElectronicDisplay::timPause_Timer() {
  // Subtracting in 64 bits and clamping keeps the lowest 32-bit value from overflowing.
  pauseInterval_ = static_cast<std::int32_t>(
      std::max<std::int64_t>(std::int64_t{pauseInterval_} - 1, std::numeric_limits<std::int32_t>::min()));
  if (pauseInterval_ < 1) timPause->Enabled(false);
}

void frmElectronicDisplay::timNotify_Timer() {
  // Held for the length of the call, as in the scroll tick. The handler itself leaves timNotify
  // enabled.
  const std::shared_ptr<CElectronicDisplay> owner = owner_;
  if (owner) owner->NotifyDisplayFinishedEvent();
}

const automation::InterfaceInfo& frmElectronicDisplay::Interface() const {
  static const automation::InterfaceInfo info = [] {
    automation::InterfaceBuilder<frmElectronicDisplay> b(FormInterface("frmElectronicDisplay"));
    b.SetRef("Owner",
             [](frmElectronicDisplay& form, const Variant& v) {
               const automation::ObjectRef object = v.ToObject();
               auto display = std::dynamic_pointer_cast<CElectronicDisplay>(object);
               // Nothing passes and clears the owner; an object of another class is refused before
               // the current owner is touched.
               if (object && !display) {
                 automation::RuntimeError::Raise(automation::RuntimeError::kTypeMismatch, "Owner");
               }
               form.Owner(std::move(display));
             })
        .Property("PauseInterval", VariantType::Long,
                  [](frmElectronicDisplay& form) { return Variant(form.PauseInterval()); },
                  [](frmElectronicDisplay& form, const Variant& v) { form.PauseInterval(v.ToLong()); });
    return b.Build();
  }();
  return info;
}

}  // namespace msgdisplay
