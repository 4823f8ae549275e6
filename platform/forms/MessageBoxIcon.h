#pragma once
// The four icons of a message box, 32 x 32 pixels, drawn from their shapes:
// the critical stop (a red disc crossed in white), the exclamation (a yellow
// triangle with a black mark), and the information and question balloons (a
// white speech balloon with a blue letter). Each shape has a one-pixel
// outline: its pixels with a neighbour above, below or to either side outside
// it.
#include <string>

#include "platform/raster/Colour.h"
#include "platform/raster/Image.h"

namespace platform {

inline constexpr int kMessageBoxIconSize = 32;

// The icon that message-box flags ask for (the 0x70 bits: 16, 32, 48, 64)
// on `back`; an empty image for none.
Image MessageBoxIcon(int flags, Colour back);

// What the icon says, for assistive technologies ("Error", "Warning",
// "Question", "Information"); empty for none.
std::string MessageBoxIconName(int flags);

}  // namespace platform
