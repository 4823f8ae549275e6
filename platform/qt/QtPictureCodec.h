#pragma once
// Picture files on QImage's PNG and BMP codecs. The header carries no Qt.
#include "platform/raster/PictureCodec.h"

namespace platform {

class QtPictureCodec : public PictureCodec {
 public:
  void Save(const Image& image, const std::string& path) override;
  Image Load(const std::string& path) override;
};

}  // namespace platform
