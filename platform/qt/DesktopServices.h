#pragma once
// The program's services on the desktop: Qt's event loop for timers, real
// windows for shown forms, modal message boxes and, where the Qt Widgets
// part is registered (WidgetsPart.h), colour and font dialogs.
// No Qt in this header, so the app layer can call it.

namespace platform {

// Installs the desktop services for the rest of the process.
void InstallDesktopServices();

// Runs the event loop until the system ends; returns its exit code.
int RunEventLoop();

}  // namespace platform
