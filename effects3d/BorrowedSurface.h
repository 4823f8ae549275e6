#pragma once
// The surface a painting borrows: a form, a picture box, or any object that
// publishes the drawing members. A real drawing surface is driven through its
// typed members; anything else is reached by name, so an object that lacks a
// member raises 438 at exactly the read or write that needs it. An empty
// reference raises 91 at its first use.
//
// Between paintings only the surface's identity is kept, not the surface: an
// effects object held by a form must not keep that form alive.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "automation/Object.h"
#include "platform/forms/Surface.h"
#include "platform/raster/Colour.h"

namespace effects3d {

class BorrowedSurface {
 public:
  BorrowedSurface() = default;
  explicit BorrowedSurface(automation::ObjectRef object);

  // Whether `other` is the surface borrowed now or last.
  bool IsObject(const automation::ObjectRef& other) const;
  // Lets go of the surface once a painting ends, remembering which it was.
  void Release();

  std::int16_t ScaleMode() const;
  void ScaleMode(std::int16_t mode);
  std::int16_t DrawMode() const;
  void DrawMode(std::int16_t mode);
  std::int16_t DrawWidth() const;
  void DrawWidth(std::int16_t width);
  platform::Colour ForeColor() const;
  void ForeColor(platform::Colour colour);
  platform::Colour BackColor() const;
  bool FontTransparent() const;
  void FontTransparent(bool on);
  void AutoRedraw(bool on);

  std::string FontName() const;
  void FontName(const std::string& name);
  double FontSize() const;
  void FontSize(double points);
  bool FontBold() const;
  void FontBold(bool on);
  bool FontUnderline() const;
  void FontUnderline(bool on);
  bool FontItalic() const;
  void FontItalic(bool on);
  bool FontStrikethru() const;
  void FontStrikethru(bool on);

  double ScaleLeft() const;
  double ScaleTop() const;
  double ScaleWidth() const;
  double ScaleHeight() const;

  double CurrentX() const;
  void CurrentX(double x);
  double CurrentY() const;
  void CurrentY(double y);

  double TextWidth(std::string_view text) const;
  double TextHeight(std::string_view text) const;
  void Print(std::string_view text);

  // The three line forms of the surface: (x1, y1)-(x2, y2); from (x, y) by
  // (dx, dy), optionally as a filled box; and on from the current point.
  void Line(double x1, double y1, double x2, double y2, platform::Colour colour);
  void LineBy(double x, double y, double dx, double dy, platform::Colour colour,
              platform::LineStyle style = platform::LineStyle::Line);
  void LineStep(double dx, double dy, platform::Colour colour);

  // Width of the persistent image in pixels when the surface is a real one
  // (drawing beyond it lands nowhere), or -1 when that is not known.
  int ImagePixelWidth() const;

 private:
  automation::Object& ByName() const;

  automation::ObjectRef object_;
  std::weak_ptr<automation::Object> last_;
  platform::Surface* typed_ = nullptr;
};

}  // namespace effects3d
