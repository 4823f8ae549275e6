// tarnwick: the desktop memory monitor.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "app/Main.h"
#include "platform/forms/Compose.h"
#include "platform/qt/DesktopServices.h"
#include "platform/raster/SavePicture.h"

namespace {

constexpr const char* kUsage =
    "Usage: tarnwick [OPTION]\n"
    "Shows the Tarnwick 95 memory monitor window.\n"
    "\n"
    "  --screenshot FILE  render the window without a display and save its client area as PNG\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n";

}  // namespace

// Arguments are taken left to right and the first decisive one ends the run: "--help --bogus"
// prints the usage and returns 0, while "--bogus --help" returns 2.
int main(int argc, char** argv) {
  std::string screenshot;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help") {
      std::cout << kUsage;
      return 0;
    }
    if (option == "--version") {
      std::cout << "tarnwick 0.1.0\n";
      return 0;
    }
    // When --screenshot is the last argument there is no FILE to take, so it falls through to the
    // unknown-option report. If it is repeated, the last FILE wins.
    if (option == "--screenshot" && i + 1 < argc) {
      screenshot = argv[++i];
      continue;
    }
    std::cerr << "tarnwick: unknown option '" << option << "'\n" << kUsage;
    return 2;
  }

  // Handled ahead of the display check, so rendering to a file works with neither display variable
  // set.
  if (!screenshot.empty()) {
    auto main = std::make_shared<app::Main>();
    main->Load();
    platform::SavePicture(platform::ComposeForm(*main), screenshot);
    return 0;
  }
  if (!platform::DisplayAvailable()) {
    std::cerr << "tarnwick: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                 "use --screenshot FILE to render without one\n";
    return 2;
  }
  // The form's load handler takes the clock and the screen areas from platform::Services, so this
  // comes before the form is made and shown.
  platform::InstallDesktopServices();
  auto main = std::make_shared<app::Main>();
  main->Show();
  return platform::RunEventLoop();
}
