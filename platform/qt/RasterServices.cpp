/*
 * Both services are function statics, built on the first call, so the installed pointers outlive
 * that call.
 */
#include "platform/qt/RasterServices.h"

#include "platform/qt/QtPictureCodec.h"
#include "platform/qt/QtTextEngine.h"
#include "platform/raster/TextEngine.h"

namespace platform {

void InstallRasterServices() {
  static QtTextEngine engine;
  static QtPictureCodec codec;
  InstallTextEngine(&engine);
  InstallPictureCodec(&codec);
}

}  // namespace platform
