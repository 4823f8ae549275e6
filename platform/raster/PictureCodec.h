#pragma once
// Reading and writing picture files. The codec lives in platform/qt, which
// installs it at start-up; SavePicture and LoadPicture reach it through here.
#include <string>

namespace platform {

class Image;

class PictureCodec {
 public:
  virtual ~PictureCodec() = default;
  // Each raises the automation errors SavePicture and LoadPicture promise.
  virtual void Save(const Image& image, const std::string& path) = 0;
  virtual Image Load(const std::string& path) = 0;
};

// Installs `codec` (not owned) and returns the previous one (nullptr when none
// was installed). Without a codec a save raises 75 and a load raises 481.
PictureCodec* InstallPictureCodec(PictureCodec* codec);

}  // namespace platform
