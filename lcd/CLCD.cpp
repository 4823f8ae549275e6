/*
 * Turns calls on the read-out into changes of one shared state object, then has that state
 * measure, recolour and draw. A container must be set before a caption can appear; without one,
 * the other setters just store their values, while a caption update shows a message. Sizes are
 * worked out lazily at the next caption update, and the blink phases advance only there, so
 * redraws caused by a setter leave them alone.
 */
#include "lcd/CLCD.h"

#include "automation/Rounding.h"
#include "lcd/CLCDState.h"
#include "platform/forms/MsgBox.h"

namespace lcd {

namespace {

using platform::Colour;
using platform::PictureBox;

constexpr const char* kNoContainer = "The Container property has not been set!";
constexpr const char* kNotAPictureBox = "LCD container is not a PictureBox!";

void Message(const char* text, int icon) { platform::MsgBox(text, platform::MsgBoxFlags::kOkOnly | icon); }

}  // namespace

CLCD::CLCD() : state_(std::make_unique<State>()) {}

CLCD::~CLCD() {
  if (PictureBox* box = state_->LiveContainer()) {
    box->Cls();
    box->Refresh();
  }
  state_->container.reset();
  state_->dialogForm->Unload();
  state_->dialogForm.reset();
}

void CLCD::Caption(std::string text) {
  State& s = *state_;
  PictureBox* box = s.LiveContainer();
  if (!box) {
    Message(kNoContainer, platform::MsgBoxFlags::kExclamation);
    return;
  }
  const double height = box->Height();
  // Only this mode takes the glyph height from the box, so only here does a resized box make the
  // cell sizes stale.
  if (s.autoSizeMode == kFitLcdToContainer && height != s.rememberedHeight) s.sizeValid = false;
  s.rememberedHeight = automation::RoundHalfEven(height);
  if (!s.sizeValid) s.SizeDigits(*box);
  // Flipped before drawing, so with blinking on, two updates a second give a colon lit for half a
  // second and dark for the next.
  if (s.blinkColon) s.colonPhase = !s.colonPhase;
  if (s.flashDigits) s.digitPhase = !s.digitPhase;
  s.DrawCaption(text);
}

const std::string& CLCD::Caption() const { return state_->caption; }

void CLCD::Redisplay() { Caption(state_->caption); }

void CLCD::Container(const automation::ObjectRef& object) {
  auto box = std::dynamic_pointer_cast<PictureBox>(object);
  if (!box) {
    Message(kNotAPictureBox, platform::MsgBoxFlags::kCritical);
    return;
  }
  // A box whose form has gone raises here, before anything is changed.
  std::weak_ptr<automation::Object> form = box->ParentForm().Self();
  State& s = *state_;
  s.container = box;
  s.containerForm = std::move(form);
  box->AutoRedraw(true);
  box->ScaleMode(platform::ScaleMode::Pixels);
  // Needs the container stored above, as recolouring returns early without a live box.
  s.ColorizeDigits();
}

void CLCD::AutoSize(std::int16_t mode) {
  state_->autoSizeMode = mode;
  state_->sizeValid = false;
}

// Counts as an update, so the phases still flip; the empty text is never stored, and Redisplay
// brings the old caption back.
void CLCD::Cls() { Caption(std::string()); }

bool CLCD::ShowUnlitSegments() const { return state_->showUnlit; }

void CLCD::ShowUnlitSegments(bool on) {
  State& s = *state_;
  s.showUnlit = on;
  // Both forms lie in the same recoloured strip, so switching only moves the source row and needs
  // no recolouring.
  s.bandOffset = on ? GlyphStrip::kUnlitShownBand : GlyphStrip::kUnlitHiddenBand;
  s.DrawCaption(s.caption);
}

std::int16_t CLCD::Alignment() const { return state_->alignment; }

void CLCD::Alignment(std::int16_t alignment) {
  state_->alignment = alignment;
  state_->DrawCaption(state_->caption);
}

bool CLCD::BlinkColon() const { return state_->blinkColon; }

void CLCD::BlinkColon(bool on) {
  state_->blinkColon = on;
  // Left dark, the colon would stay so, since nothing flips the phase any more.
  if (!on) state_->colonPhase = true;
}

bool CLCD::FlashDigits() const { return state_->flashDigits; }

void CLCD::FlashDigits(bool on) {
  state_->flashDigits = on;
  if (!on) state_->digitPhase = true;
}

Colour CLCD::ForeColor() const { return state_->foreColour; }

void CLCD::ForeColor(Colour colour) {
  state_->foreColour = colour;
  state_->ColorizeDigits();
}

Colour CLCD::BackColor() const { return state_->backColour; }

void CLCD::BackColor(Colour colour) {
  state_->backColour = colour;
  state_->ColorizeDigits();
}

void CLCD::SelectForeColor() {
  State& s = *state_;
  const Colour chosen = s.DialogForm().CommonDialog1().PickColour(s.foreColour);
  // A cancel hands back the colour it was given, so nothing happens.
  if (chosen == s.foreColour) return;
  ForeColor(chosen);
  // Recolouring sets the box's background, which clears the image, so the caption has to be drawn
  // again.
  s.DrawCaption(s.caption);
}

void CLCD::SelectBackColor() {
  State& s = *state_;
  const Colour chosen = s.DialogForm().CommonDialog1().PickColour(s.backColour);
  if (chosen == s.backColour) return;
  BackColor(chosen);
  s.DrawCaption(s.caption);
}

}  // namespace lcd
