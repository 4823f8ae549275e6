#pragma once
// A picture as a property value (an icon, a bitmap): an image shared by every
// control that shows it.
#include <memory>

#include "automation/Object.h"
#include "platform/raster/Image.h"

namespace platform {

class StdPicture : public automation::Object {
 public:
  explicit StdPicture(Image image) : image_(std::move(image)) {}
  static std::shared_ptr<StdPicture> FromImage(Image image) { return std::make_shared<StdPicture>(std::move(image)); }

  const Image& GetImage() const { return image_; }
  const automation::InterfaceInfo& Interface() const override;

 private:
  Image image_;
};

using PictureRef = std::shared_ptr<StdPicture>;

}  // namespace platform
