#include "lcd/HiddenForm.h"

#include "lcd/GlyphStrip.h"
#include "platform/forms/Units.h"

namespace lcd {

void MakeHidden(platform::Form& form) {
  form.BorderStyle(platform::FormBorder::kNone);
  form.ControlBox(false);
  form.ShowInTaskbar(false);
  form.Move(0, 0, GlyphStrip::kWidth * platform::kTwipsPerPixel, 3 * GlyphStrip::kHeight * platform::kTwipsPerPixel);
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
