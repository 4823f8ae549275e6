#pragma once
// A drawing surface (a form or a picture box): a persistent image in its
// BackColor, a scale, and the run time's drawing state and operations. All
// drawing lands in the persistent image; Refresh shows it.
//
// Lines and boxes cover both of their end points: a line from (x1, y1) to
// (x2, y2) draws both pixels, a box covers both corners. After every Line
// form the current point is the end point (for a box, its far corner).
#include <cstdint>
#include <string>
#include <string_view>

#include "automation/Object.h"
#include "platform/forms/FontHolder.h"
#include "platform/forms/PixelBudget.h"
#include "platform/forms/StdPicture.h"
#include "platform/forms/Units.h"
#include "platform/raster/Colour.h"
#include "platform/raster/DeviceContext.h"
#include "platform/raster/Image.h"

namespace platform {

enum class LineStyle { Line, Box, FilledBox };

class Surface : public FontHolder {
 public:
  // A form's image is mostly its background, so a form keeps it sparse.
  explicit Surface(Image::Storage storage = Image::Storage::Dense);
  virtual ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  // The object that publishes this surface's members (the form or picture box).
  virtual automation::Object& SurfaceObject() = 0;
  virtual std::int64_t hWnd() const = 0;
  // Shows the persistent image on screen.
  virtual void Refresh() = 0;

  // Scale. Setting a mode puts ScaleLeft and ScaleTop back to 0; a number
  // outside 0 to 7 raises 380.
  std::int16_t ScaleMode() const { return static_cast<std::int16_t>(scaleMode_); }
  void ScaleMode(std::int16_t mode);
  void ScaleMode(platform::ScaleMode mode) { ScaleMode(static_cast<std::int16_t>(mode)); }
  double ScaleLeft() const { return 0.0; }
  double ScaleTop() const { return 0.0; }
  double ScaleWidth() const;   // the inside, in the surface's own scale
  double ScaleHeight() const;
  double TwipsPerScaleUnit() const { return TwipsPerUnit(scaleMode_); }
  // Twips to and from this surface's scale (for the measures of what it holds).
  double ToScale(double twips) const { return twips / TwipsPerScaleUnit(); }
  double ToTwips(double units) const { return units * TwipsPerScaleUnit(); }

  bool AutoRedraw() const { return autoRedraw_; }
  void AutoRedraw(bool on) { autoRedraw_ = on; }
  std::int16_t DrawMode() const { return drawMode_; }
  void DrawMode(std::int16_t mode);    // 1 to 16, else 380
  std::int16_t DrawWidth() const { return drawWidth_; }
  void DrawWidth(std::int16_t width);  // 1 to 32767, else 380

  Colour ForeColor() const { return foreColour_; }
  void ForeColor(Colour colour) { foreColour_ = colour; }
  Colour BackColor() const { return backColour_; }
  // Clears the whole persistent image to the new colour (and its picture).
  void BackColor(Colour colour);

  bool FontTransparent() const { return fontTransparent_; }
  void FontTransparent(bool on) { fontTransparent_ = on; }
  // The font members (GetFont, FontName, FontSize, ...) are FontHolder's.

  // A coordinate that is not finite (here and in every drawing method) raises 380.
  double CurrentX() const { return currentX_; }
  void CurrentX(double x);
  double CurrentY() const { return currentY_; }
  void CurrentY(double y);

  // The three Line forms: (x1, y1)-(x2, y2); (x1, y1)-Step(dx, dy); and
  // -Step(dx, dy) from the current point. A filled box is LineBy(...,
  // LineStyle::FilledBox). The colour is always given.
  void Line(double x1, double y1, double x2, double y2, Colour colour, LineStyle style = LineStyle::Line);
  void LineBy(double x1, double y1, double dx, double dy, Colour colour, LineStyle style = LineStyle::Line);
  void LineStep(double dx, double dy, Colour colour, LineStyle style = LineStyle::Line);
  void PSet(double x, double y, Colour colour);
  // The colour of one pixel, in the surface's scale (-1 outside the image, as the run time answers).
  std::int64_t Point(double x, double y) const;

  // Prints one line at the current point, in ForeColor and the font; then
  // the current point moves to the start of the next line.
  void Print(std::string_view text);
  double TextWidth(std::string_view text) const;   // in the surface's scale
  double TextHeight(std::string_view text) const;

  // Clears the image to BackColor (and the picture) and moves the current point to (0, 0).
  void Cls();

  PictureRef Picture() const { return picture_; }
  virtual void Picture(PictureRef picture);

  HDC hDC() const { return hdc_; }
  const Image& PersistentImage() const { return image_; }
  Image& PersistentImage() { return image_; }

  // The pixels all pictures may hold together (platform::PixelBudget); a
  // resize that would pass it raises 7 (Out of memory) and leaves the image
  // as it was. A host that lets others make surfaces (the automation server)
  // sets one; by default there is none.
  static void PixelBudget(std::int64_t pixels);

  // Whole pixels of the surface for a point in its scale.
  int PixelX(double x) const;
  int PixelY(double y) const;

 protected:
  // Called after every drawing operation, so what was drawn reaches the
  // screen once the current event ends.
  virtual void ImageChanged() {}
  // The same after an operation that drew only within this rectangle of the
  // image (pixels, possibly reaching past its edges); by default the whole.
  virtual void AreaChanged(int /*x*/, int /*y*/, int /*width*/, int /*height*/) { ImageChanged(); }
  // The owner calls this whenever its inside changes size (in pixels).
  void ResizeImage(int width, int height);
  // The background the image is cleared to: BackColor, then the picture.
  void Repaint();

 private:
  void DrawShape(double x1, double y1, double x2, double y2, Colour colour, LineStyle style);

  Image image_;
  platform::PixelBudget held_;
  HDC hdc_ = 0;
  platform::ScaleMode scaleMode_ = platform::ScaleMode::Twips;
  bool autoRedraw_ = false;
  std::int16_t drawMode_ = 13;
  std::int16_t drawWidth_ = 1;
  Colour foreColour_ = 0x80000012;
  Colour backColour_ = 0x8000000F;
  bool fontTransparent_ = true;
  double currentX_ = 0;
  double currentY_ = 0;
  PictureRef picture_;
};

// Adds the surface members to a class's interface table (T derives from Surface).
template <typename T, typename Builder>
void AddSurfaceMembers(Builder& builder);

}  // namespace platform

#include "platform/forms/SurfaceMembers.h"
