/*
 * Keeps the shared on-top flag and changes a window's stacking; SetWindowOnTop leaves the flag
 * itself alone, so callers store it.
 */
#include "app/modWindow.h"

#include "platform/forms/Form.h"
#include "platform/forms/WindowStacking.h"

namespace modWindow {

std::int16_t bOnTop = 0;

void SetWindowOnTop(platform::Form& oForm, std::int16_t onTop) {
  const std::int64_t hWnd = oForm.hWnd();
  std::int64_t insertAfter = platform::HWND_TOP;
  if (onTop == -1) insertAfter = platform::HWND_TOPMOST;
  if (onTop == 0) insertAfter = platform::HWND_NOTOPMOST;
  // The zero coordinates and sizes are ignored because of SWP_NOMOVE and SWP_NOSIZE.
  platform::SetWindowPos(hWnd, insertAfter, 0, 0, 0, 0,
                         platform::SWP_NOSIZE | platform::SWP_NOMOVE | platform::SWP_NOACTIVATE |
                             platform::SWP_SHOWWINDOW);
}

}  // namespace modWindow
