#include "msgdisplay/efrmWork.h"

#include "msgdisplay/CharacterSet.h"
#include "platform/forms/HiddenForm.h"
#include "platform/forms/StdPicture.h"
#include "platform/forms/Units.h"

namespace msgdisplay {

namespace {

constexpr double kPictureWidthTwips = CharacterSet::kWidth * platform::kTwipsPerPixel;    // 5175
constexpr double kPictureHeightTwips = CharacterSet::kHeight * platform::kTwipsPerPixel;  // 2040
constexpr double kRightColumnTwips = 5160;

// The stored pictures are shared by every work form: they never change.
const platform::PictureRef& StoredPicture(bool showGrid) {
  static const platform::PictureRef grid = platform::StdPicture::FromImage(CharacterSet::Grid());
  static const platform::PictureRef noGrid = platform::StdPicture::FromImage(CharacterSet::NoGrid());
  return showGrid ? grid : noGrid;
}

}  // namespace

efrmWork::efrmWork()
    : Form("efrmWork"),
      picOriginalGrid(AddOriginal("picOriginalGrid", 0, true)),
      picOriginalNoGrid(AddOriginal("picOriginalNoGrid", kRightColumnTwips, false)),
      picTempImage1(AddScratch("picTempImage1", 0, 0x00FFFFFF)),
      picTempImage2(AddScratch("picTempImage2", kRightColumnTwips, 0x00000000)) {
  platform::SetUpHiddenForm(*this);
  ScaleMode(platform::ScaleMode::Pixels);
}

std::shared_ptr<platform::PictureBox> efrmWork::AddPicture(const char* name, double leftTwips, double topTwips) {
  return platform::AddWorkPicture(*this, name, leftTwips, topTwips, kPictureWidthTwips, kPictureHeightTwips);
}

// The picture goes in after the box has its size: a box repaints its picture
// when the picture is assigned, not when it is resized.
std::shared_ptr<platform::PictureBox> efrmWork::AddOriginal(const char* name, double leftTwips, bool showGrid) {
  auto box = AddPicture(name, leftTwips, 0);
  box->ScaleMode(platform::ScaleMode::Pixels);
  box->AutoSize(true);
  box->Picture(StoredPicture(showGrid));
  return box;
}

std::shared_ptr<platform::PictureBox> efrmWork::AddScratch(const char* name, double leftTwips,
                                                           platform::Colour colour) {
  auto box = AddPicture(name, leftTwips, kPictureHeightTwips);
  box->BackColor(colour);
  return box;
}

}  // namespace msgdisplay
