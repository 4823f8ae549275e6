/*
 * Declares the label's state with plain getters and setters that do more than store: they repaint
 * or refit the label. The base class reaches the label through the overrides for its look, role,
 * text and font changes.
 */
#pragma once
// A label: windowless text drawn over its form's persistent image.
#include <cstdint>
#include <string>

#include "platform/forms/TextControl.h"
#include "platform/raster/Colour.h"

namespace platform {

class Label : public TextControl {
 public:
  Label(Form& form, Surface& holder, std::string name, int index);

  const automation::InterfaceInfo& Interface() const override;
  Look Drawn() const override { return Look::Label; }
  // A meter painted over the label makes it a progress bar.
  AccessibleRole Role() const override {
    // Zero already counts as a meter's value, so an empty meter is still a progress bar; only a
    // negative value leaves a plain label.
    return ShownValue() >= 0 ? AccessibleRole::ProgressBar : AccessibleRole::Label;
  }

  const std::string& Caption() const { return caption_; }
  void Caption(std::string text);
  std::int16_t Alignment() const { return alignment_; }  // 0 left, 1 right, 2 centre
  void Alignment(std::int16_t alignment);
  bool AutoSize() const { return autoSize_; }
  void AutoSize(bool on);
  std::int16_t BackStyle() const { return backStyle_; }  // 0 transparent, 1 opaque
  void BackStyle(std::int16_t style);
  std::int16_t BorderStyle() const { return borderStyle_; }  // 0 none, 1 fixed single
  void BorderStyle(std::int16_t style);
  std::int16_t Appearance() const { return appearance_; }
  void Appearance(std::int16_t appearance);
  Colour ForeColor() const { return foreColour_; }
  void ForeColor(Colour colour);
  Colour BackColor() const { return backColour_; }
  void BackColor(Colour colour);

  int BorderPixels() const;

 protected:
  // A new font changes the measured text, so an auto-sized label must be measured again, not just
  // repainted.
  void FontChanged() override { Fit(); }
  std::string OwnText() const override { return caption_; }

 private:
  // Ends in a repaint whether or not the label is auto-sized, so callers need no Refresh of their
  // own.
  void Fit();

  std::string caption_;
  std::int16_t alignment_ = 0;
  bool autoSize_ = false;
  std::int16_t backStyle_ = 1;
  std::int16_t borderStyle_ = 0;
  std::int16_t appearance_ = 1;
  Colour foreColour_ = 0x80000012;
  Colour backColour_ = 0x8000000F;
};

}  // namespace platform
