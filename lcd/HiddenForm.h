#pragma once
// What the two hidden forms share: a window that is never shown; and the
// work form's picture boxes of the strip's size, used as off-screen surfaces.
#include <memory>
#include <string>

#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"

namespace lcd {

void MakeHidden(platform::Form& form);

// A borderless picture box of 226 x 50 pixels with a persistent image.
std::shared_ptr<platform::PictureBox> AddStripSurface(platform::Form& form, std::string name);

}  // namespace lcd
