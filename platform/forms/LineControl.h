#pragma once
// The Line control: a windowless line from (X1, Y1) to (X2, Y2) in its
// holder's scale. It has no Left, Top, Width or Height.
#include <cstdint>

#include "platform/forms/Control.h"
#include "platform/raster/Colour.h"

namespace platform {

class LineControl : public Control {
 public:
  LineControl(Form& form, Surface& holder, std::string name, int index);

  const automation::InterfaceInfo& Interface() const override;
  Look Drawn() const override { return Look::Line; }

  double X1() const;
  void X1(double value);
  double Y1() const;
  void Y1(double value);
  double X2() const;
  void X2(double value);
  double Y2() const;
  void Y2(double value);
  // In twips, whatever the holder's scale.
  double X1Twips() const { return x1_; }
  double Y1Twips() const { return y1_; }
  double X2Twips() const { return x2_; }
  double Y2Twips() const { return y2_; }

  Colour BorderColor() const { return borderColour_; }
  void BorderColor(Colour colour);
  std::int16_t BorderWidth() const { return borderWidth_; }
  void BorderWidth(std::int16_t width);  // at least 1, else 380
  bool Visible() const { return visible_; }
  void Visible(bool on);

 private:
  void Changed();
  double Twips(double value, const char* member) const;

  double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  Colour borderColour_ = 0x80000008;
  std::int16_t borderWidth_ = 1;
  bool visible_ = true;
};

}  // namespace platform
