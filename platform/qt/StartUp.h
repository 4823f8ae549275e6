#pragma once
// The one start-up of the product's programs: a screenshot rendered without a
// display, or a window on the desktop until the system ends. No Qt in this
// header, so a program's main needs none.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class Form;
class Image;

// How every program of the product ends.
namespace ExitStatus {
inline constexpr int kSuccess = 0;
inline constexpr int kFailure = 1;  // a failure while doing the job
inline constexpr int kUsage = 2;    // a usage error, or no usable display
}  // namespace ExitStatus

struct StartUp {
  // The program's name, the start of every line it prints ("tarnwick").
  std::string program;
  // With a path: render() runs on Qt's offscreen platform with the headless
  // services, and the picture it returns is saved there (PNG, or BMP for
  // ".bmp"). Without one: show() builds and shows the window.
  std::optional<std::string> screenshot;
  std::function<Image()> render;
  // Set, it runs in place of both on the offscreen platform with the headless
  // services: work without a display that writes its own files (a recording).
  std::function<void()> headless;
  // Returns the program's main form. SIGTERM, SIGINT and SIGHUP ask it to
  // close as the window manager does: its onCloseRequest runs, or, with none,
  // it unloads and the system ends. One the program was started ignoring
  // stays ignored.
  std::function<std::shared_ptr<Form>()> show;
  // The window's event loop is Qt's own rather than glib's where the desktop
  // allows (PreferQtEventLoop): less work on each of its wake-ups.
  bool qtEventLoop = false;
};

// Runs the start-up. A window's process ends when its event loop does, with
// the loop's status (App::End's), without returning. Otherwise it returns
// the exit status: kSuccess for a saved screenshot; kUsage when no display
// can be opened, after one line on stderr ("tarnwick: cannot open display
// :99"); kFailure, after one line, when an automation error ends the start-up
// or the screenshot.
int Start(const StartUp& startUp);

}  // namespace platform
