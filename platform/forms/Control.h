#pragma once
// A control on a form. Every control knows its form (Parent) and the surface
// that holds it (Container: the form itself or a picture box); a control's
// measures count in the scale of that holder. A control that outlives its
// form (a client kept a reference) is detached: whatever needs the form or
// the holder then raises 91 instead of reaching a form that is gone.
#include <cstdint>
#include <functional>
#include <string>

#include "automation/InterfaceBuilder.h"
#include "automation/Object.h"
#include "platform/forms/Accessible.h"

namespace platform {

class Form;
class Surface;

// The width in pixels, on each side, of the border a picture box or label
// draws: none for BorderStyle 0; for a single border 2 when it is drawn
// three-dimensionally (Appearance 1), else 1.
constexpr int BorderPixels(std::int16_t borderStyle, std::int16_t appearance) {
  if (borderStyle != 1) return 0;
  return appearance == 1 ? 2 : 1;
}

class Control : public automation::Object {
 public:
  Control(Form& form, Surface& holder, std::string name, int index);
  ~Control() override;

  const std::string& Name() const { return name_; }
  int Index() const { return index_; }  // -1 outside a control array
  Form& ParentForm() const;
  // Asked by every repaint of every control, so it stays inline.
  Surface& Holder() const {
    if (!holder_) RaiseDetached();
    return *holder_;
  }
  bool Attached() const { return form_ != nullptr; }
  // Moves the control into another holder (a picture box on the same form).
  void SetHolder(Surface& holder) { holder_ = &holder; }
  automation::ObjectRef Parent() const;
  automation::ObjectRef Container() const;
  const std::string& Tag() const { return tag_; }
  void Tag(std::string tag) { tag_ = std::move(tag); }

  // What the form's window draws for the control, so that a repaint can sort
  // its controls without a type test on each.
  enum class Look : std::uint8_t { None, Label, Line, PictureBox, Button };
  virtual Look Drawn() const { return Look::None; }

 protected:
  // Name, Index, Tag, Parent and Container.
  template <typename T>
  static void AddControlMembers(automation::InterfaceBuilder<T>& b);

 private:
  // 91 (Object variable not set) for a control whose form has unloaded.
  [[noreturn]] void RaiseDetached() const;
  friend class Form;
  void Detach() {
    form_ = nullptr;
    holder_ = nullptr;
  }

  Form* form_;
  Surface* holder_;
  std::string name_;
  int index_;
  std::string tag_;
};

// A control with a place and a size: labels, picture boxes, buttons.
class VisualControl : public Control {
 public:
  using Control::Control;

  // In the holder's scale.
  double Left() const;
  void Left(double value);
  double Top() const;
  void Top(double value);
  double Width() const;
  void Width(double value);
  double Height() const;
  void Height(double value);
  void Move(double left, double top);
  void Move(double left, double top, double width, double height);

  // In twips, whatever the holder's scale.
  double LeftTwips() const { return left_; }
  double TopTwips() const { return top_; }
  double WidthTwips() const { return width_; }
  double HeightTwips() const { return height_; }
  void SetBoundsTwips(double left, double top, double width, double height);

  // The outer rectangle in whole pixels of the holder's inside.
  int PixelLeft() const { return pixelLeft_; }
  int PixelTop() const { return pixelTop_; }
  int PixelWidth() const { return pixelWidth_; }
  int PixelHeight() const { return pixelHeight_; }

  bool Visible() const { return visible_; }
  void Visible(bool on);
  // Repaints the control's rectangle of its form's window.
  virtual void Refresh();
  // The outer rectangle in pixels of the form's client area, through every holder.
  void ClientRect(int& x, int& y, int& width, int& height) const;

  // What assistive technologies are told. A program may give a control a
  // name and say what it does; without a name of its own (an empty one) a
  // control is named from its own text: a caption, a read-out's figure.
  const std::string& AccessibleName() const { return accessibleName_; }
  void AccessibleName(std::string name);
  const std::string& AccessibleDescription() const { return accessibleDescription_; }
  void AccessibleDescription(std::string description);
  std::string SpokenName() const { return accessibleName_.empty() ? OwnText() : accessibleName_; }
  virtual AccessibleRole Role() const { return AccessibleRole::None; }
  // The text a display class drew into the control, exactly as it shows it
  // (a read-out's figure, a sign's whole caption).
  const std::string& ShownText() const { return shownText_; }
  void ShownText(std::string text);
  bool CarriesText() const { return carriesText_; }
  // What a display class says of its state ("Paused"), told after the
  // description; empty for nothing to say.
  const std::string& ShownStatus() const { return shownStatus_; }
  void ShownStatus(std::string status);
  // The percentage a meter painted in the control's place shows, 0 to 100;
  // -1 while none is.
  int ShownValue() const { return shownValue_; }
  void ShownValue(int percent);
  // A painter hides the control and paints in its place (a 3-D caption, a
  // meter, a frame): the control still stands for what the window shows there.
  void PaintedInPlace();
  bool Shown() const { return visible_ || paintedInPlace_; }

 protected:
  virtual void SizeChanged() {}
  // What the control is named from when it has no name of its own.
  virtual std::string OwnText() const { return shownText_; }
  // Tells the form's listener, if one listens.
  void NotifyAccessible(AccessibleChange change) const;
  // Its own text changed: a control named from it has a new name.
  void OwnTextChanged() const {
    if (accessibleName_.empty()) NotifyAccessible(AccessibleChange::Name);
  }
  // Control members plus Left, Top, Width, Height, Visible, AccessibleName,
  // AccessibleDescription and Move (not Refresh).
  template <typename T>
  static void AddVisualMembers(automation::InterfaceBuilder<T>& b);

 private:
  void StoreBounds(double left, double top, double width, double height);

  double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  int pixelLeft_ = 0, pixelTop_ = 0, pixelWidth_ = 0, pixelHeight_ = 0;
  bool visible_ = true;
  bool paintedInPlace_ = false;
  bool carriesText_ = false;
  int shownValue_ = -1;
  std::string accessibleName_, accessibleDescription_, shownText_, shownStatus_;
};

}  // namespace platform

#include "platform/forms/ControlMembers.h"
