#pragma once
// The colour and font selection dialog. Callers set Flags and the starting
// value, call ShowColor or ShowFont, then read the answer. A cancel raises
// nothing and leaves Color and every font member as they were.
#include <cstdint>
#include <string>

#include "platform/forms/Control.h"
#include "platform/forms/FontHolder.h"
#include "platform/raster/Colour.h"

namespace platform {

namespace DialogFlags {
inline constexpr std::int32_t kColourFullOpen = 0x2;  // colour dialog: open the custom part
inline constexpr std::int32_t kRgbInit = 0x1;          // colour dialog: start from Color
inline constexpr std::int32_t kPrinterFonts = 0x2;
inline constexpr std::int32_t kEffects = 0x100;
inline constexpr std::int32_t kForceFontExist = 0x10000;
}  // namespace DialogFlags

// The font members (FontHolder) are the dialog's own: no name and size 0
// until a font is chosen, and any size is taken.
class CommonDialog : public Control, public FontHolder {
 public:
  CommonDialog(Form& form, Surface& holder, std::string name, int index);

  const automation::InterfaceInfo& Interface() const override;

  std::int32_t Flags() const { return flags_; }
  void Flags(std::int32_t flags) { flags_ = flags; }
  Colour Color() const { return colour_; }
  void Color(Colour colour) { colour_ = colour; }
  const std::string& DialogTitle() const { return title_; }
  void DialogTitle(std::string title) { title_ = std::move(title); }
  bool CancelError() const { return cancelError_; }
  void CancelError(bool on) { cancelError_ = on; }

  // Modal. With CancelError set a cancel raises 32755 ("Cancel was selected.").
  void ShowColor();
  void ShowFont();
  // The colour dialog as the display classes show it: Flags become kRgbInit,
  // the dialog opens on `start`, and the answer is the colour chosen (`start`
  // again after a cancel).
  Colour PickColour(Colour start);

 private:
  std::int32_t flags_ = 0;
  Colour colour_ = 0;
  std::string title_;
  bool cancelError_ = false;
};

}  // namespace platform
