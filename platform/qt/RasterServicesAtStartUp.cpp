// Linked into test and benchmark programs (as the object library
// platform_qt_raster_at_start_up): Qt's text engine and picture codec are in
// place before main runs, so every test draws real text without asking for it.
#include "platform/qt/RasterServices.h"

namespace {

[[maybe_unused]] const bool installed = [] {
  platform::InstallRasterServices();
  return true;
}();

}  // namespace
