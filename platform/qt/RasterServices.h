#pragma once
// Qt's text engine and picture codec, installed into the raster layer, which
// knows them only through its TextEngine and PictureCodec interfaces.
// No Qt in this header.

namespace platform {

// Installs both for the rest of the process (again is harmless).
void InstallRasterServices();

}  // namespace platform
