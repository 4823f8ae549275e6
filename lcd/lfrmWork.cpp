#include "lcd/lfrmWork.h"

#include "lcd/GlyphStrip.h"
#include "lcd/HiddenForm.h"

namespace lcd {

lfrmWork::lfrmWork() : Form("lfrmWork") {
  MakeHidden(*this);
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
