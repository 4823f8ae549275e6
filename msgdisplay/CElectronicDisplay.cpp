// The display object: its settings and life cycle, the owner reference that
// keeps a running display alive, pause and restart and the completion
// notice. The interface table is in CElectronicDisplayInterface.cpp.
#include "msgdisplay/CElectronicDisplay.h"

#include <limits>
#include <vector>

#include "automation/AutomationError.h"
#include "msgdisplay/CElectronicDisplayState.h"
#include "platform/forms/Form.h"
#include "platform/forms/Units.h"

namespace msgdisplay {

using automation::AutomationError;
using automation::Variant;

namespace {

// Used both for the call and for the test whether the form has such a routine. The advice text in
// NotifyDisplayFinishedEvent spells the name out again, so the two must change together.
constexpr const char* kFinishedRoutine = "DorvelElectronicDisplay_Finished";

// Reports the display's own errors with the product name as their source. Standard run-time
// errors, such as a type mismatch, go through RuntimeError::Raise instead.
[[noreturn]] void Raise(std::int32_t number, const char* description) {
  throw AutomationError(number, automation::kProductName, description);
}

}  // namespace

CElectronicDisplay::State::State(CElectronicDisplay& display)
    : self(display), oForm(std::make_shared<frmElectronicDisplay>()) {}

// The form holds the display only while a timer is meant to run; letting go
// of it stops the three timers. A stop also ends a timed pause, so that a
// display never stands still for good after it.
void CElectronicDisplay::State::StopTimers() {
  oForm->Owner(nullptr);
  oForm->PauseInterval(0);
}

// Enabling a running timer would restart its count, so a running display is left as it is.
void CElectronicDisplay::State::StartTimer() {
  oForm->Owner(std::static_pointer_cast<CElectronicDisplay>(self.Self()));
  if (!oForm->timScroll->Enabled()) oForm->timScroll->Enabled(true);
}

bool CElectronicDisplay::State::ScheduleNotice() {
  if (bNotify != automation::AsBoolean(true)) return false;
  StopTimers();
  oForm->Owner(std::static_pointer_cast<CElectronicDisplay>(self.Self()));
  oForm->timNotify->Enabled(true);
  return true;
}

// StartTimer and ScheduleNotice pass on shared references obtained from Self(), so a display has
// to be owned by a shared pointer from its creation, which make_shared provides.
std::shared_ptr<CElectronicDisplay> CElectronicDisplay::Create() {
  return std::make_shared<CElectronicDisplay>(CreateKey());
}

CElectronicDisplay::CElectronicDisplay(CreateKey) : state_(std::make_unique<State>(*this)) { Interval(1); }

// The last reference is gone, so no timer can be running: clear the
// container to its background and let the hidden form go.
CElectronicDisplay::~CElectronicDisplay() {
  state_->StopTimers();
  if (state_->oContainer) {
    state_->oContainer->Cls();
    state_->oContainer->Refresh();
    state_->oContainer.reset();
    state_->oContainerForm.reset();
  }
  state_->oForm->Unload();
}

void CElectronicDisplay::Shutdown() { state_->StopTimers(); }

const std::string& CElectronicDisplay::Caption() const { return state_->sCaption; }

void CElectronicDisplay::Caption(const std::string& sCaption) {
  if (!state_->oContainer) Raise(kErrContainerNotSet, "The Container property has not been set!");
  state_->nCharIndex = 0;
  state_->nColumn = 0;
  state_->StoreCaption(sCaption);
  // Assistive technologies read the whole caption, not the part in view.
  state_->oContainer->ShownText(sCaption);
  state_->BeginEffect();
}

// Trims the box to whole dot columns and one row of cells: its inside is 28
// pixels high whatever its border, 27 for the cells and one spare row.
void CElectronicDisplay::Container(const automation::ObjectRef& oContainer) {
  auto box = std::dynamic_pointer_cast<platform::PictureBox>(oContainer);
  if (!box) Raise(kErrNotAPictureBox, "Container is not a PictureBox!");
  State& d = *state_;
  d.oContainer = box;
  d.oContainerForm = std::static_pointer_cast<platform::Form>(box->ParentForm().weak_from_this().lock());
  box->AutoRedraw(true);
  box->ScaleMode(platform::ScaleMode::Pixels);
  box->Align(0);
  d.nDotColumns = OuterWidth(*box) / 3;
  const int width = d.nDotColumns * 3;
  // How far left of the outer right edge scrolling draws its newest dot
  // column, by the border's width (none, flat, three-dimensional).
  constexpr int kScrollEdgeInset[] = {2, 5, 7};
  const int border = box->BorderPixels();
  d.b3DBorder = border == 2;
  const int height = 28 + 2 * border;
  constexpr double twips = platform::kTwipsPerPixel;
  box->SetBoundsTwips(box->LeftTwips(), box->TopTwips(), width * twips, height * twips);
  d.nWidth = OuterWidth(*box);
  d.nScrollEdge = width - kScrollEdgeInset[border];
  d.PrepareCharacterSet();
}

// A box given as Nothing is no box to clear; only a missing one means the container.
void CElectronicDisplay::Cls(const Variant& vContainer) {
  if (vContainer.IsMissing()) {
    state_->Cls(nullptr);
    return;
  }
  if (!vContainer.IsObject()) automation::RuntimeError::Raise(automation::RuntimeError::kTypeMismatch, "Cls");
  const automation::ObjectRef object = vContainer.ToObject();
  if (!object) return;
  auto* target = dynamic_cast<platform::PictureBox*>(object.get());
  if (!target) automation::RuntimeError::Raise(automation::RuntimeError::kTypeMismatch, "Cls");
  state_->Cls(target);
}

platform::Colour CElectronicDisplay::ForeColor() const { return state_->nForeColor; }

void CElectronicDisplay::ForeColor(platform::Colour nColour) {
  state_->nForeColor = nColour;
  state_->PrepareCharacterSet();
}

platform::Colour CElectronicDisplay::BackColor() const { return state_->nBackColor; }

void CElectronicDisplay::BackColor(platform::Colour nColour) {
  state_->nBackColor = nColour;
  state_->PrepareCharacterSet();
}

// A cancelled dialog answers the colour it started from, so nothing changes.
void CElectronicDisplay::SelectForeColor() {
  const platform::Colour chosen = state_->oForm->CommonDialog1->PickColour(state_->nForeColor);
  if (chosen != state_->nForeColor) ForeColor(chosen);
}

void CElectronicDisplay::SelectBackColor() {
  const platform::Colour chosen = state_->oForm->CommonDialog1->PickColour(state_->nBackColor);
  if (chosen != state_->nBackColor) BackColor(chosen);
}

// Calls the client's routine by name on the form that holds the container.
// Only a form without the routine gets the advice to write one; an error the
// routine raises itself is passed on under the product's name.
void CElectronicDisplay::NotifyDisplayFinishedEvent() {
  const automation::ObjectRef self = Self();
  state_->StopTimers();
  if (!state_->oContainer) {
    const AutomationError notSet = automation::RuntimeError::Make(automation::RuntimeError::kObjectNotSet);
    throw AutomationError(notSet.Number(), automation::kProductName, notSet.Description());
  }
  platform::Form& parent = state_->oContainer->ParentForm();
  std::vector<Variant> arguments{Variant(self)};
  try {
    parent.CallByRef(kFinishedRoutine, arguments);
  } catch (const AutomationError& error) {
    const bool hasRoutine = parent.HasRoutine(kFinishedRoutine) || parent.HasMember(kFinishedRoutine);
    if (error.Number() == automation::RuntimeError::kNotSupported && !hasRoutine) {
      Raise(kErrNoFinishedRoutine,
            "In order to use NotifyWhenFinished, you have to code a 'Public Sub DorvelElectronicDisplay_Finished' "
            "routine in your form.");
    }
    throw AutomationError(error.Number(), automation::kProductName, error.Description());
  }
}

std::int16_t CElectronicDisplay::Interval() const {
  return static_cast<std::int16_t>(state_->oForm->timScroll->Interval());
}

// A negative interval is kept but refused by the timer, which raises 380.
void CElectronicDisplay::Interval(std::int16_t nInterval) {
  state_->nInterval = nInterval;
  state_->oForm->timScroll->Interval(nInterval);
  state_->nTimerInterval = nInterval;
}

std::int16_t CElectronicDisplay::ScrollAmount() const { return state_->nScrollAmount; }
void CElectronicDisplay::ScrollAmount(std::int16_t nAmount) { state_->nScrollAmount = nAmount; }

bool CElectronicDisplay::NotifyWhenFinished() const { return state_->bNotify == automation::AsBoolean(true); }
void CElectronicDisplay::NotifyWhenFinished(bool bNotify) { state_->bNotify = automation::AsBoolean(bNotify); }

// An argument whose text is empty (an empty string, Empty) ends a timed pause.
void CElectronicDisplay::Pause(const Variant& vInterval) {
  if (vInterval.IsMissing()) {
    state_->StopTimers();
    if (state_->oContainer) state_->oContainer->ShownStatus("Paused");
    return;
  }
  const std::int32_t seconds = vInterval.ToString().empty() ? 0 : vInterval.ToLong();
  state_->oForm->PauseInterval(seconds);
}

void CElectronicDisplay::Restart() {
  state_->StartTimer();
  if (state_->oContainer) state_->oContainer->ShownStatus(std::string());
}

bool CElectronicDisplay::ShowGrid() const { return state_->bShowGrid; }

void CElectronicDisplay::ShowGrid(bool bShowGrid) {
  state_->bShowGrid = bShowGrid;
  state_->PrepareCharacterSet();
  state_->Cls(nullptr);
}

std::int16_t CElectronicDisplay::Effect() const { return state_->nEffect; }

// The effects that act on what is shown start at once; the others wait for the next caption.
void CElectronicDisplay::Effect(std::int16_t nEffect) {
  state_->nEffect = nEffect;
  if ((nEffect >= 10 && nEffect <= 17) || (nEffect >= 26 && nEffect <= 33)) state_->BeginEffect();
}

void CElectronicDisplay::Animate(std::int16_t& nCount) { state_->Animate(nCount); }

std::int16_t CElectronicDisplay::NotifyDelay() const { return static_cast<std::int16_t>(state_->nNotifyDelay / 1000); }

// The delay is kept in 16-bit milliseconds: more than 32 seconds overflows
// (error 6) and changes nothing; 0 becomes 1 ms.
void CElectronicDisplay::NotifyDelay(std::int16_t nSeconds) {
  const std::int32_t milliseconds = std::int32_t{nSeconds} * 1000;
  using Limits = std::numeric_limits<std::int16_t>;
  if (milliseconds > Limits::max() || milliseconds < Limits::min()) {
    automation::RuntimeError::Raise(automation::RuntimeError::kOverflow, "NotifyDelay");
  }
  state_->nNotifyDelay = static_cast<std::int16_t>(milliseconds == 0 ? 1 : milliseconds);
  state_->oForm->timNotify->Interval(state_->nNotifyDelay);
}

std::int16_t CElectronicDisplay::FlashCount() const { return state_->nFlashCount; }
void CElectronicDisplay::FlashCount(std::int16_t nCount) { state_->nFlashCount = nCount; }

}  // namespace msgdisplay
