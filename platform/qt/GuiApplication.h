#pragma once
// Qt's fonts, images and windows need one application object per process.

namespace platform {

// Creates the process's QApplication if there is none yet; it lives until the
// process ends. Without a display (no DISPLAY, WAYLAND_DISPLAY or
// QT_QPA_PLATFORM) it chooses Qt's offscreen platform rather than abort.
void EnsureGuiApplication();

}  // namespace platform
