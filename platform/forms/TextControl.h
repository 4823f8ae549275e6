#pragma once
// A control that shows text in its own font: labels and buttons.
#include <string>

#include "platform/forms/Control.h"
#include "platform/forms/FontHolder.h"
#include "platform/forms/PixelBudget.h"

namespace platform {

// The font members (FontHolder) start as the form's.
class TextControl : public VisualControl, public FontHolder {
 public:
  TextControl(Form& form, Surface& holder, std::string name, int index);

 protected:
  // Any font member's change is drawn.
  void FontChanged() override { Refresh(); }
  // A form draws the control in a picture of its whole size, so the size
  // counts against the pixel budget like a surface's image.
  void SizeChanged() override { cell_.Hold(PixelWidth(), PixelHeight()); }

 private:
  PixelBudget cell_;
};

}  // namespace platform
