#pragma once
// What assistive technologies (screen readers, magnifiers) are told of a
// form's controls. The model keeps the facts; a desktop view that serves an
// assistive technology listens to the form and turns them into its objects
// and events. Nothing listens, and nothing is sent, while none is running.
#include <cstdint>

namespace platform {

class VisualControl;

// What a control is to a screen reader.
enum class AccessibleRole : std::uint8_t {
  None,         // not offered (a Line control, a timer)
  Label,        // a label's caption
  StaticText,   // a picture box a read-out or a sign draws its text into
  Graphic,      // any other picture box
  ProgressBar,  // a control a meter is painted over, with its value
  PushButton,
};

// What changed, as one notice per change.
enum class AccessibleChange : std::uint8_t {
  Name,
  Description,
  Text,
  Value,
  Focus,
  // Which controls the form shows, or where: a control shown or hidden,
  // moved, or the form resized. Sent for the form (no control).
  Controls,
};

class AccessibleListener {
 public:
  virtual ~AccessibleListener() = default;
  // `control` is nullptr for a change of the form itself (its caption, its controls).
  virtual void AccessibleChanged(const VisualControl* control, AccessibleChange change) = 0;
};

}  // namespace platform
