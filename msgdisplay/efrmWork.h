#pragma once
// The hidden work form that holds the two character-set pictures and two
// scratch pictures for recolouring them. The originals are never written to
// and the scratch pictures are overwritten before every use, so one kept form
// serves every recolouring as a fresh one would.
#include <memory>

#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"

namespace msgdisplay {

class efrmWork : public platform::Form {
 public:
  efrmWork();

  const std::shared_ptr<platform::PictureBox> picOriginalGrid;
  const std::shared_ptr<platform::PictureBox> picOriginalNoGrid;
  const std::shared_ptr<platform::PictureBox> picTempImage1;  // starts white
  const std::shared_ptr<platform::PictureBox> picTempImage2;  // starts black

 private:
  std::shared_ptr<platform::PictureBox> AddPicture(const char* name, double leftTwips, double topTwips);
  std::shared_ptr<platform::PictureBox> AddOriginal(const char* name, double leftTwips, bool showGrid);
  std::shared_ptr<platform::PictureBox> AddScratch(const char* name, double leftTwips, platform::Colour colour);
};

}  // namespace msgdisplay
