#include "platform/raster/TextEngine.h"

#include "platform/qt/DefaultTextEngine.h"

namespace platform {

namespace {
TextEngine* installed = nullptr;  // nullptr: the default engine
}  // namespace

TextEngine& CurrentTextEngine() { return installed != nullptr ? *installed : DefaultTextEngine(); }

// Returns nullptr while the default engine was in use, so handing the result
// back to InstallTextEngine always restores what was there.
TextEngine* InstallTextEngine(TextEngine* engine) {
  TextEngine* previous = installed;
  installed = engine;
  return previous;
}

}  // namespace platform
