#pragma once
// A picture box: a windowed control that is also a drawing surface. Its inside
// is its size less its border: none, a flat single line (1 pixel each side)
// or a sunken three-dimensional edge (2 pixels each side).
#include <cstdint>

#include "platform/forms/Control.h"
#include "platform/forms/Surface.h"

namespace platform {

class PictureBox : public VisualControl, public Surface {
 public:
  PictureBox(Form& form, Surface& holder, std::string name, int index);

  const automation::InterfaceInfo& Interface() const override;
  Look Drawn() const override { return Look::PictureBox; }
  // A box a read-out or a sign draws its text into is that text.
  AccessibleRole Role() const override { return CarriesText() ? AccessibleRole::StaticText : AccessibleRole::Graphic; }
  automation::Object& SurfaceObject() override { return *this; }
  std::int64_t hWnd() const override { return hwnd_; }
  // Repaints its inside: what it draws shows only there, and its border is
  // repainted by what changes the border (its style, its bounds), so a
  // read-out's every tick does not compose the border again.
  void Refresh() override;

  std::int16_t BorderStyle() const { return borderStyle_; }
  void BorderStyle(std::int16_t style);   // 0 none, 1 fixed single
  std::int16_t Appearance() const { return appearance_; }
  void Appearance(std::int16_t appearance);  // 0 flat, 1 three-dimensional
  std::int16_t Align() const { return align_; }
  void Align(std::int16_t align);  // only 0 (none) is laid out; others are stored
  bool AutoSize() const { return autoSize_; }
  void AutoSize(bool on);
  using Surface::Picture;
  void Picture(PictureRef picture) override;

  // Border width in pixels on each side.
  int BorderPixels() const;

 protected:
  void SizeChanged() override;
  void ImageChanged() override { Refresh(); }

 private:
  void FitToPicture();

  std::int64_t hwnd_;
  std::int16_t borderStyle_ = 1;
  std::int16_t appearance_ = 1;
  std::int16_t align_ = 0;
  bool autoSize_ = false;
};

}  // namespace platform
