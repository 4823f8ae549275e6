#pragma once
// The hidden work form of the recolouring: the glyph strip and two scratch
// surfaces of its size. A new instance is made for each recolouring and
// dropped after it, so every run starts from the form as defined here.
#include <memory>

#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"

namespace lcd {

class lfrmWork : public platform::Form {
 public:
  lfrmWork();

  // The strip as its picture, sized to it, counting in pixels.
  platform::PictureBox& picOriginal() const { return *picOriginal_; }
  platform::PictureBox& picTempImage1() const { return *picTempImage1_; }
  platform::PictureBox& picTempImage2() const { return *picTempImage2_; }

 private:
  std::shared_ptr<platform::PictureBox> picOriginal_;
  std::shared_ptr<platform::PictureBox> picTempImage1_;
  std::shared_ptr<platform::PictureBox> picTempImage2_;
};

}  // namespace lcd
