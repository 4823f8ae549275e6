#pragma once
// Where the next frame of an animation differs from the one shown: the
// smallest rectangle outside which two pictures of one size agree.
#include <optional>

#include "platform/raster/Image.h"

namespace platform {

struct ChangedArea {
  int left, top, right, bottom;  // inclusive
};

// None when the two pictures agree everywhere. Both must be dense.
std::optional<ChangedArea> FindChangedArea(const Image& shown, const Image& next);

}  // namespace platform
