#pragma once
// Qt's fonts, images and windows need one application object per process.
#include <string>

namespace platform {

// How the desktop tells the program's windows apart: X11's WM_CLASS is
// (name, windowClass), and the desktop entry's name (without ".desktop", or
// null for a program without one) is the Wayland app id.
struct ProgramIdentity {
  const char* name;
  const char* windowClass;
  const char* desktopFileName;
  // Whether the program keeps its windows' places and on-top state, which a
  // native Wayland client cannot.
  bool keepsPlace;
};

// Before the application object exists.
void SetProgramIdentity(const ProgramIdentity& identity);

// Creates the process's application object if there is none yet (the Qt
// Widgets part's QApplication where one is registered, WidgetsPart.h); it
// lives until the process ends. Without a display (no DISPLAY, WAYLAND_DISPLAY or
// QT_QPA_PLATFORM) it chooses Qt's offscreen platform rather than abort; with
// both a Wayland and an X display and no forced platform it chooses X11
// (XWayland), where windows can be placed and kept on top.
void EnsureGuiApplication();

// Before the application object exists: where the platform is already
// certain to be X11, its plug-in and Xlib's locale tables start loading on a
// thread of its own; fontconfig's configuration follows there once
// EnsureGuiApplication asks for it, which waits for all of it after the
// toolkit has started (and starts the load itself when this was not called).
// Where the platform is X11 the thread reads the environment from the start,
// and everywhere once the fonts are asked for: the program makes its own
// changes to it before then (the display probed, the platform chosen).
void StartToolkitLoad();

// Before the application object exists: its event loop is to be Qt's own
// rather than glib's, which does less on each wake-up. Where the desktop's
// platform theme may be GTK's, whose native colour and font dialogs run on
// glib's loop, the loop stays glib's; a QT_NO_GLIB already set is left as it is.
void PreferQtEventLoop();
// Whether Qt may choose GTK's platform theme: named in QT_QPA_PLATFORMTHEME,
// or, with none named, on the desktops Qt gives it to (by
// XDG_CURRENT_DESKTOP, or the older variables Qt falls back on).
bool ThemeMayBeGtks();

// False on a native Wayland connection: the compositor places windows and
// reports no position.
bool WindowsCanBePlaced();

// The program's name, as it starts every line it prints, and the display
// the application is connected to, as the user would name it.
const char* ProgramName();
const std::string& ConnectedDisplayName();

}  // namespace platform
