#pragma once
// What shows a form, as the form's accessible object needs it: the object
// its events name and its presses are queued on, where its pixels are on
// the screen, and the frame's state. A form window is one; a stand-in
// window of a form shown as a layer of the desktop is the other.
#include <QAccessible>
#include <QRect>

class QObject;
class QWindow;

namespace platform {

class Form;
class FormAccessible;

class AccessibleFormHost {
 public:
  // nullptr once the form has gone.
  virtual Form* HostedForm() const = 0;
  virtual QObject* HostObject() = 0;
  virtual QWindow* HostWindow() const = 0;
  // A rectangle of the form's pixels on the screen, in the toolkit's logical pixels.
  virtual QRect ScreenRect(int x, int y, int width, int height) const = 0;
  virtual QAccessible::State HostState() const = 0;
  // Set by the accessible object while it lives.
  virtual void SetAccessible(FormAccessible* accessible) = 0;

 protected:
  ~AccessibleFormHost() = default;
};

}  // namespace platform
