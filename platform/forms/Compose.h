#pragma once
// What a form's window shows, as one image of its client area: the form's
// persistent image, its windowless controls (labels, lines) over it, then its
// windowed controls (picture boxes with their borders and insides, buttons).
// The desktop window paints exactly this; screenshots save exactly this.
#include "platform/raster/Image.h"

namespace platform {

class Form;
class CommandButton;

Image ComposeForm(const Form& form);
// The same, drawing only the controls that reach into the given rectangle
// (client pixels); the rest of the image is the form's persistent image alone.
Image ComposeForm(const Form& form, int clipX, int clipY, int clipWidth, int clipHeight);

// The visible button under a client-area pixel, or nullptr.
CommandButton* ButtonAt(const Form& form, int x, int y);

}  // namespace platform
