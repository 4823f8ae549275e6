/*
 * Forwards each save and load to the codec installed at that moment, through a bare pointer that
 * must stay valid until another codec replaces it.
 */
#include "platform/raster/SavePicture.h"

#include "automation/AutomationError.h"
#include "platform/raster/Image.h"
#include "platform/raster/PictureCodec.h"

namespace platform {

namespace {
PictureCodec* installed = nullptr;
}  // namespace

PictureCodec* InstallPictureCodec(PictureCodec* codec) {
  PictureCodec* previous = installed;
  installed = codec;
  return previous;
}

void SavePicture(const Image& image, const std::string& path) {
  // Raise has to leave the function here, since the next line goes through the pointer.
  if (installed == nullptr) automation::RuntimeError::Raise(automation::RuntimeError::kPathFileAccess, path);
  installed->Save(image, path);
}

Image LoadPicture(const std::string& path) {
  if (installed == nullptr) automation::RuntimeError::Raise(automation::RuntimeError::kInvalidPicture, path);
  return installed->Load(path);
}

}  // namespace platform
