#pragma once
// The hidden work forms of the display classes and the monitor: forms that
// are never shown and only hold dialogs, timers and off-screen pictures.
#include <memory>
#include <string>

#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"

namespace platform {

// No border, no control box or buttons, not in the taskbar. Never shown and
// never drawn on: only its picture boxes hold pixels, so the form keeps its
// empty client area and no image of its own.
void SetUpHiddenForm(Form& form);

// A borderless picture box with a persistent image at the given bounds: an
// off-screen surface of a hidden form.
std::shared_ptr<PictureBox> AddWorkPicture(Form& form, std::string name, double leftTwips, double topTwips,
                                           double widthTwips, double heightTwips);

}  // namespace platform
