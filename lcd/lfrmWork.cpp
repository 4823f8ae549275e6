#include "lcd/lfrmWork.h"

#include <memory>
#include <string>

#include "lcd/GlyphStrip.h"
#include "platform/forms/HiddenForm.h"
#include "platform/forms/Units.h"

namespace lcd {

namespace {

// A work picture of the strip's size, 226 x 50 pixels.
std::shared_ptr<platform::PictureBox> AddStripSurface(platform::Form& form, std::string name) {
  return platform::AddWorkPicture(form, std::move(name), 0, 0, GlyphStrip::kWidth * platform::kTwipsPerPixel,
                                  GlyphStrip::kHeight * platform::kTwipsPerPixel);
}

}  // namespace

lfrmWork::lfrmWork() : Form("lfrmWork") {
  platform::SetUpHiddenForm(*this);
  picOriginal_ = AddStripSurface(*this, "picOriginal");
  picOriginal_->ScaleMode(platform::ScaleMode::Pixels);
  picOriginal_->AutoSize(true);
  picOriginal_->Picture(GlyphStrip::Picture());

  // Their backgrounds here play no part: both are overwritten before use.
  picTempImage1_ = AddStripSurface(*this, "picTempImage1");
  picTempImage1_->BackColor(GlyphStrip::kWhite);
  picTempImage2_ = AddStripSurface(*this, "picTempImage2");
  picTempImage2_->BackColor(GlyphStrip::kBlack);
}

}  // namespace lcd
