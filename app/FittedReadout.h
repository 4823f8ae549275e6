#pragma once
// A memory figure wider than its read-out at the read-out's own glyph height
// is drawn again at the largest glyph height at which all its characters fit,
// aligned as the read-out is and centred vertically. It is drawn by an LCD of
// its own into a work picture box of that height and copied into the
// read-out's box, so the read-out's LCD behaves for its clients as it always
// does; a figure that fits is left exactly as that LCD drew it.
#include <memory>
#include <string>

#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"

namespace lcd {
class CLCD;
}

namespace app {

class FittedReadout {
 public:
  FittedReadout();
  ~FittedReadout();
  FittedReadout(const FittedReadout&) = delete;
  FittedReadout& operator=(const FittedReadout&) = delete;

  // Called after `shown`, whose read-out fills `box` (it fits its container),
  // has drawn `figure` there. A figure is digits and perhaps a minus sign.
  void Fit(const lcd::CLCD& shown, platform::PictureBox& box, const std::string& figure);

  // The largest glyph height, at most `designed`, at which `cells` wide
  // cells fit in `room` pixels (at least 1).
  static int FittingGlyphHeight(int designed, int cells, int room);

 private:
  std::shared_ptr<platform::Form> work_;
  std::shared_ptr<platform::PictureBox> picture_;
  std::shared_ptr<lcd::CLCD> lcd_;
  bool attached_ = false;  // whether lcd_ draws into picture_ yet
};

}  // namespace app
