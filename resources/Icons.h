#pragma once
// The monitor's two 32 x 32 images: idle (the window's icon) and busy (shown
// while the memory figures are read).
#include "platform/forms/StdPicture.h"
#include "platform/raster/Image.h"

namespace resources {

inline constexpr int kIconSize = 32;

platform::Image IdleImage();
platform::Image BusyImage();
// The same images as picture values, shared by every control that shows them.
platform::PictureRef IdleIcon();
platform::PictureRef BusyIcon();

}  // namespace resources
