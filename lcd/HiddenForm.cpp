#include "lcd/HiddenForm.h"

#include "lcd/GlyphStrip.h"
#include "platform/forms/Units.h"

namespace lcd {

void MakeHidden(platform::Form& form) {
  form.BorderStyle(platform::FormBorder::kNone);
  form.ControlBox(false);
  form.ShowInTaskbar(false);
  // Never shown and never drawn on: only its picture boxes hold pixels, so
  // the form keeps its empty client area and no image of its own.
}

std::shared_ptr<platform::PictureBox> AddStripSurface(platform::Form& form, std::string name) {
  auto box = form.Add<platform::PictureBox>(std::move(name));
  box->BorderStyle(0);
  box->AutoRedraw(true);
  box->SetBoundsTwips(0, 0, GlyphStrip::kWidth * platform::kTwipsPerPixel,
                      GlyphStrip::kHeight * platform::kTwipsPerPixel);
  return box;
}

}  // namespace lcd
