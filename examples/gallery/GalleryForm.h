#pragma once
// A window that shows every painter of C3D: the nine caption styles with
// light and dark shadows, solid and segmented meters, borders and panels,
// a drop shadow, the window's own form border, 3-D lines in both styles,
// frames in the three alignments engraved and raised, and a status bar.
#include <memory>

#include "effects3d/C3D.h"
#include "platform/forms/Form.h"

namespace gallery {

class GalleryForm : public platform::Form {
 public:
  GalleryForm();

  // Paints every effect into the window's persistent image.
  void Paint();

 private:
  std::shared_ptr<effects3d::C3D> c3d_;
};

}  // namespace gallery
