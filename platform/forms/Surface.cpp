#include "platform/forms/Surface.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "automation/AutomationError.h"
#include "automation/Rounding.h"
#include "platform/raster/Draw.h"
#include "platform/raster/TextEngine.h"

namespace platform {

using automation::RuntimeError::kInvalidPropertyValue;
using automation::RuntimeError::Raise;

int PixelsFromTwips(double twips) {
  const double pixels = automation::RoundHalfEven(twips / kTwipsPerPixel);
  // Converting a double beyond int's range is undefined, so the value is limited first; PixelX and
  // PixelY do the same.
  return static_cast<int>(std::clamp(pixels, -1.0e9, 1.0e9));
}

namespace {

// A point that is not a number, or infinitely far, has no pixel.
void RequireFinite(std::initializer_list<double> coordinates, const char* member) {
  for (double coordinate : coordinates) {
    if (!std::isfinite(coordinate)) Raise(kInvalidPropertyValue, member);
  }
}

}  // namespace

void Surface::PixelBudget(std::int64_t pixels) { platform::PixelBudget::Limit(pixels); }

// The device context keeps the address of image_, which is declared before hdc_ and so exists by
// then.
Surface::Surface(Image::Storage storage) : image_(0, 0, 0, storage), hdc_(DeviceContexts::Register(&image_)) {}

Surface::~Surface() {
  DeviceContexts::Unregister(hdc_);
}

void Surface::ScaleMode(std::int16_t mode) {
  if (!IsScaleMode(mode)) Raise(kInvalidPropertyValue, "ScaleMode");
  // The current point is not converted: a CurrentX of 100 stays 100 and now means 100 of the new
  // units.
  scaleMode_ = static_cast<platform::ScaleMode>(mode);
}

double Surface::ScaleWidth() const { return image_.Width() * kTwipsPerPixel / TwipsPerScaleUnit(); }
double Surface::ScaleHeight() const { return image_.Height() * kTwipsPerPixel / TwipsPerScaleUnit(); }

void Surface::DrawMode(std::int16_t mode) {
  if (mode < 1 || mode > 16) Raise(kInvalidPropertyValue, "DrawMode");
  drawMode_ = mode;
}

void Surface::DrawWidth(std::int16_t width) {
  // The upper limit of 32767 comes from the 16-bit type.
  if (width < 1) Raise(kInvalidPropertyValue, "DrawWidth");
  drawWidth_ = width;
}

void Surface::BackColor(Colour colour) {
  backColour_ = colour;
  Repaint();
}

void Surface::Picture(PictureRef picture) {
  picture_ = std::move(picture);
  Repaint();
}

void Surface::Cls() {
  Repaint();
  currentX_ = 0;
  currentY_ = 0;
}

void Surface::Repaint() {
  image_.Fill(ResolveColour(backColour_));
  if (picture_) {
    const Image& source = picture_->GetImage();
    for (int y = 0; y < std::min(source.Height(), image_.Height()); ++y) {
      const int columns = std::min(source.Width(), image_.Width());
      std::copy_n(source.Row(y), columns, image_.Write(y, 0, columns));
    }
  }
  ImageChanged();
}

// What was drawn stays; the new area shows the background and, where it
// reaches, the picture.
void Surface::ResizeImage(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  const int oldWidth = image_.Width(), oldHeight = image_.Height();
  if (width == oldWidth && height == oldHeight) return;
  held_.Hold(width, height);
  image_.Resize(width, height, ResolveColour(backColour_));
  if (!picture_) return;
  const Image& source = picture_->GetImage();
  const int columns = std::min(source.Width(), width);
  for (int y = 0; y < std::min(source.Height(), height); ++y) {
    const int from = y < oldHeight ? std::min(oldWidth, columns) : 0;
    if (from < columns) std::copy(source.Row(y) + from, source.Row(y) + columns, image_.Write(y, from, columns - from));
  }
}

int Surface::PixelX(double x) const {
  const double pixels = automation::RoundHalfEven((x - ScaleLeft()) * TwipsPerScaleUnit() / kTwipsPerPixel);
  return static_cast<int>(std::clamp(pixels, -1.0e9, 1.0e9));
}

int Surface::PixelY(double y) const {
  const double pixels = automation::RoundHalfEven((y - ScaleTop()) * TwipsPerScaleUnit() / kTwipsPerPixel);
  return static_cast<int>(std::clamp(pixels, -1.0e9, 1.0e9));
}

void Surface::CurrentX(double x) {
  RequireFinite({x}, "CurrentX");
  currentX_ = x;
}

void Surface::CurrentY(double y) {
  RequireFinite({y}, "CurrentY");
  currentY_ = y;
}

// The end point of a Step form is a sum, which may overflow to infinity.
void Surface::DrawShape(double x1, double y1, double x2, double y2, Colour colour, LineStyle style) {
  RequireFinite({x1, y1, x2, y2}, "Line");
  const Colour rgb = ResolveColour(colour);
  const int px1 = PixelX(x1), py1 = PixelY(y1), px2 = PixelX(x2), py2 = PixelY(y2);
  switch (style) {
    case LineStyle::Line: DrawLine(image_, px1, py1, px2, py2, rgb, drawWidth_); break;
    case LineStyle::Box: DrawBox(image_, px1, py1, px2, py2, rgb, drawWidth_); break;
    case LineStyle::FilledBox: FillBox(image_, px1, py1, px2, py2, rgb); break;
  }
  currentX_ = x2;
  currentY_ = y2;
  // A wide pen reaches past the end points by up to its width on each side.
  const int reach = drawWidth_;
  AreaChanged(std::min(px1, px2) - reach, std::min(py1, py2) - reach, std::abs(px2 - px1) + 1 + 2 * reach,
              std::abs(py2 - py1) + 1 + 2 * reach);
}

void Surface::Line(double x1, double y1, double x2, double y2, Colour colour, LineStyle style) {
  DrawShape(x1, y1, x2, y2, colour, style);
}

void Surface::LineBy(double x1, double y1, double dx, double dy, Colour colour, LineStyle style) {
  DrawShape(x1, y1, x1 + dx, y1 + dy, colour, style);
}

void Surface::LineStep(double dx, double dy, Colour colour, LineStyle style) {
  DrawShape(currentX_, currentY_, currentX_ + dx, currentY_ + dy, colour, style);
}

void Surface::PSet(double x, double y, Colour colour) {
  RequireFinite({x, y}, "PSet");
  const int px = PixelX(x), py = PixelY(y);
  image_.SetPixel(px, py, ResolveColour(colour));
  currentX_ = x;
  currentY_ = y;
  AreaChanged(px, py, 1, 1);
}

std::int64_t Surface::Point(double x, double y) const {
  RequireFinite({x, y}, "Point");
  const int px = PixelX(x), py = PixelY(y);
  if (!image_.Contains(px, py)) return -1;
  return image_.Pixel(px, py);
}

void Surface::Print(std::string_view text) {
  TextEngine& engine = CurrentTextEngine();
  const TextExtent extent = engine.Measure(GetFont(), text);
  const int px = PixelX(currentX_), py = PixelY(currentY_);
  engine.Draw(image_, px, py, GetFont(), text, ResolveColour(foreColour_), fontTransparent_, ResolveColour(backColour_));
  currentX_ = ScaleLeft();
  currentY_ += extent.height * kTwipsPerPixel / TwipsPerScaleUnit();
  // Slanted and overhanging glyphs may reach past the advance: a line's
  // height of room on either side covers them.
  const std::int64_t margin = extent.height;
  AreaChanged(static_cast<int>(std::clamp<std::int64_t>(px - margin, INT32_MIN / 2, INT32_MAX / 2)),
              static_cast<int>(std::clamp<std::int64_t>(py - margin, INT32_MIN / 2, INT32_MAX / 2)),
              static_cast<int>(std::min<std::int64_t>(extent.width + 2 * margin, INT32_MAX / 2)),
              static_cast<int>(std::min<std::int64_t>(extent.height + 2 * margin, INT32_MAX / 2)));
}

double Surface::TextWidth(std::string_view text) const {
  return CurrentTextEngine().Measure(GetFont(), text).width * kTwipsPerPixel / TwipsPerScaleUnit();
}

double Surface::TextHeight(std::string_view text) const {
  return CurrentTextEngine().Measure(GetFont(), text).height * kTwipsPerPixel / TwipsPerScaleUnit();
}

}  // namespace platform
