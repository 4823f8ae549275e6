/*
 * Applies a Win32-style placement request to the form behind a handle, in the order position,
 * size, stacking, visibility, turning pixels into twips on the way.
 */
#include "platform/forms/WindowStacking.h"

#include "platform/forms/Form.h"
#include "platform/forms/Services.h"

namespace platform {

int SetWindowPos(std::int64_t hWnd, std::int64_t hWndInsertAfter, int x, int y, int cx, int cy, std::uint32_t flags) {
  Form* form = Form::FromHwnd(hWnd);
  if (!form) return 0;
  if (!(flags & SWP_NOMOVE)) form->Move(x * kTwipsPerPixel, y * kTwipsPerPixel);
  if (!(flags & SWP_NOSIZE)) {
    // Left and Top are read back after any move above, so resizing keeps the new position.
    form->Move(form->Left(), form->Top(), cx * kTwipsPerPixel, cy * kTwipsPerPixel);
  }
  if (hWndInsertAfter == HWND_TOPMOST) {
    form->TopMost(true);
  } else if (hWndInsertAfter == HWND_NOTOPMOST) {
    form->TopMost(false);
  } else if (hWndInsertAfter == HWND_TOP && form->View()) {
    form->View()->Raise();
  }
  if (flags & SWP_SHOWWINDOW) form->Show();
  return 1;
}

}  // namespace platform
