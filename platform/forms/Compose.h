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
// One rectangle of the same (client pixels), as an image of the rectangle's
// size: only the controls that reach into it are drawn.
Image ComposeForm(const Form& form, int clipX, int clipY, int clipWidth, int clipHeight);
// The same into `into`, which takes the rectangle's size; an image already of
// that size is reused, so a repaint of one read-out allocates nothing.
void ComposeForm(const Form& form, int clipX, int clipY, int clipWidth, int clipHeight, Image& into);

// The visible button under a client-area pixel, or nullptr.
CommandButton* ButtonAt(const Form& form, int x, int y);

}  // namespace platform
