// tarnwick-gallery: a window showing every 3-D effect of C3D.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "automation/AutomationError.h"
#include "examples/gallery/GalleryForm.h"
#include "platform/forms/App.h"
#include "platform/forms/Compose.h"
#include "platform/qt/DesktopServices.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/RasterServices.h"
#include "platform/raster/SavePicture.h"

namespace {

constexpr const char* kUsage =
    "Usage: tarnwick-gallery [--screenshot FILE]\n"
    "Shows a window with every 3-D effect of the C3D object.\n"
    "\n"
    "  --screenshot FILE  render the window without a display, save its client\n"
    "                     area as a PNG and exit\n"
    "  --help             show this help and exit\n";

int UsageError(const std::string& message) {
  std::cerr << "tarnwick-gallery: " << message << "\n" << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  platform::SetProgramIdentity({"tarnwick-gallery", "Tarnwick95Gallery", nullptr, false});
  std::optional<std::string> screenshot;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help" || option == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (option == "--screenshot") {
      if (i + 1 >= argc) return UsageError("--screenshot needs a value");
      screenshot = argv[++i];
    } else {
      return UsageError("unknown option '" + option + "'");
    }
  }

  platform::InstallRasterServices();
  try {
    if (screenshot) {
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
      auto form = std::make_shared<gallery::GalleryForm>();
      form->Load();
      platform::SavePicture(platform::ComposeForm(*form), *screenshot);
      return 0;
    }
    if (!platform::DisplayAvailable()) {
      std::cerr << "tarnwick-gallery: no display: neither DISPLAY nor WAYLAND_DISPLAY is set "
                   "(use --screenshot FILE to render the window without one)\n";
      return 2;
    }
    platform::InstallDesktopServices();
    auto form = std::make_shared<gallery::GalleryForm>();
    form->onUnload = [] { platform::App::End(); };
    form->Show();
    return platform::RunEventLoop();
  } catch (const automation::AutomationError& error) {
    std::cerr << "tarnwick-gallery: " << error.Description() << "\n";
    return 1;
  }
}
