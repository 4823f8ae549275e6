/*
 * Ties a control's bounds to the image of a drawing surface. A new border style or appearance
 * resizes the image to the inside that is left, through SizeChanged; with AutoSize on, a new
 * picture sets the bounds instead, through FitToPicture. Refresh repaints the inside alone, so
 * setters that alter the border call the base class's version.
 */
#include "platform/forms/PictureBox.h"

#include "automation/AutomationError.h"
#include "platform/forms/Form.h"
#include "platform/forms/WindowHandle.h"

namespace platform {

using automation::Variant;
using automation::VariantType;
using automation::RuntimeError::kInvalidPropertyValue;
using automation::RuntimeError::Raise;

PictureBox::PictureBox(Form& form, Surface& holder, std::string name, int index)
    : VisualControl(form, holder, std::move(name), index), hwnd_(NewWindowHandle()) {}

void PictureBox::BorderStyle(std::int16_t style) {
  if (style != 0 && style != 1) Raise(kInvalidPropertyValue, "BorderStyle");
  borderStyle_ = style;
  SizeChanged();
  // The override in this class would leave out the border, which is the very part that changed.
  VisualControl::Refresh();
}

void PictureBox::Appearance(std::int16_t appearance) {
  if (appearance != 0 && appearance != 1) Raise(kInvalidPropertyValue, "Appearance");
  appearance_ = appearance;
  // The border's width depends on the appearance as well as the style, so the inside may grow or
  // shrink here too.
  SizeChanged();
  VisualControl::Refresh();
}

void PictureBox::Align(std::int16_t align) {
  if (align < 0 || align > 4) Raise(kInvalidPropertyValue, "Align");
  align_ = align;
}

void PictureBox::AutoSize(bool on) {
  autoSize_ = on;
  // FitToPicture tests the flag itself, so turning AutoSize off leaves the bounds as they are.
  FitToPicture();
}

void PictureBox::Picture(PictureRef picture) {
  // Stored first, because FitToPicture reads the picture back from the surface.
  Surface::Picture(std::move(picture));
  FitToPicture();
}

void PictureBox::Refresh() {
  if (!Attached()) return;  // no window shows it any more
  int x, y, width, height;
  ClientRect(x, y, width, height);
  const int border = BorderPixels();
  // A box of 100 x 50 at (10, 20) with a 2-pixel border repaints 96 x 46 at (12, 22).
  ParentForm().Invalidate(x + border, y + border, width - 2 * border, height - 2 * border);
}

int PictureBox::BorderPixels() const { return platform::BorderPixels(borderStyle_, appearance_); }

void PictureBox::FitToPicture() {
  if (!autoSize_ || !Picture()) return;
  const Image& image = Picture()->GetImage();
  // Both sides' borders together: a 32-pixel picture with 2-pixel borders needs a box 36 pixels
  // wide, from which SizeChanged takes the same 4 off again.
  const double border = 2.0 * BorderPixels() * kTwipsPerPixel;
  SetBoundsTwips(LeftTwips(), TopTwips(), image.Width() * kTwipsPerPixel + border,
                 image.Height() * kTwipsPerPixel + border);
}

void PictureBox::SizeChanged() {
  const int border = 2 * BorderPixels();
  ResizeImage(PixelWidth() - border, PixelHeight() - border);
}

const automation::InterfaceInfo& PictureBox::Interface() const {
  static const automation::InterfaceInfo info = [] {
    automation::InterfaceBuilder<PictureBox> b;
    b.Names("PictureBox", "PictureBox");
    AddVisualMembers(b);
    b.Property("BorderStyle", VariantType::Integer, [](PictureBox& p) { return Variant(p.BorderStyle()); },
               [](PictureBox& p, const Variant& v) { p.BorderStyle(v.ToInteger()); })
        .Property("Appearance", VariantType::Integer, [](PictureBox& p) { return Variant(p.Appearance()); },
                  [](PictureBox& p, const Variant& v) { p.Appearance(v.ToInteger()); })
        .Property("Align", VariantType::Integer, [](PictureBox& p) { return Variant(p.Align()); },
                  [](PictureBox& p, const Variant& v) { p.Align(v.ToInteger()); })
        .Property("AutoSize", VariantType::Boolean, [](PictureBox& p) { return Variant(p.AutoSize()); },
                  [](PictureBox& p, const Variant& v) { p.AutoSize(v.ToBool()); });
    // A picture box has two bases, so its interface joins the visual control's members, its own
    // and the surface's.
    AddSurfaceMembers<PictureBox>(b);
    return b.Build();
  }();
  return info;
}

}  // namespace platform
