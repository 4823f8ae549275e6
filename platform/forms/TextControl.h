#pragma once
// A control that shows text in its own font: labels and buttons.
#include <string>

#include "platform/forms/Control.h"
#include "platform/forms/FontHolder.h"

namespace platform {

// The font members (FontHolder) start as the form's.
class TextControl : public VisualControl, public FontHolder {
 public:
  TextControl(Form& form, Surface& holder, std::string name, int index);

 protected:
  // Any font member's change is drawn.
  void FontChanged() override { Refresh(); }
};

}  // namespace platform
