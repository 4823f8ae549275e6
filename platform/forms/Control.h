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

 protected:
  virtual void SizeChanged() {}
  // Control members plus Left, Top, Width, Height, Visible and Move (not Refresh).
  template <typename T>
  static void AddVisualMembers(automation::InterfaceBuilder<T>& b);

 private:
  void StoreBounds(double left, double top, double width, double height);

  double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  int pixelLeft_ = 0, pixelTop_ = 0, pixelWidth_ = 0, pixelHeight_ = 0;
  bool visible_ = true;
};

}  // namespace platform

#include "platform/forms/ControlMembers.h"
