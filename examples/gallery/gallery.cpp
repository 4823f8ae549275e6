// tarnwick-gallery: a window showing every 3-D effect of C3D.
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "examples/gallery/GalleryForm.h"
#include "platform/forms/App.h"
#include "platform/forms/Compose.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/StartUp.h"
#include "platform/raster/Image.h"

namespace {

constexpr const char* kUsage =
    "Usage: tarnwick-gallery [--screenshot FILE]\n"
    "Shows a window with every 3-D effect of the C3D object.\n"
    "\n"
    "  --screenshot FILE  render the window without a display, save its client\n"
    "                     area as a PNG and exit (- for standard output; a pipe or a\n"
    "                     character device is written in place)\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "Exit status: 0 success; 1 a failure while doing the job (a picture that cannot\n"
    "be written); 2 a usage error, or no display that can be opened.\n";

// Returns the exit status as well as printing, so that main can end with a single return
// statement.
int UsageError(const std::string& message) {
  std::cerr << "tarnwick-gallery: " << message << "\n" << kUsage;
  return platform::ExitStatus::kUsage;
}

}  // namespace

int main(int argc, char** argv) {
  platform::SetProgramIdentity({"tarnwick-gallery", "Tarnwick95Gallery", nullptr, false});
  std::optional<std::string> screenshot;
  // Arguments act in order: --help and --version end the program at once, but a wrong option
  // standing before them is reported first.
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help" || option == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (option == "--version") {
      std::cout << "tarnwick-gallery " TARNWICK_VERSION "\n";
      return 0;
    } else if (option == "--screenshot") {
      if (i + 1 >= argc) return UsageError("--screenshot needs a value");
      // Takes the next argument whatever it looks like, so "--screenshot --help" names a file
      // "--help".
      screenshot = argv[++i];
    } else {
      return UsageError("unknown option '" + option + "'");
    }
  }

  // Held outside the callbacks, which capture it by reference, so the form they make lives until
  // main returns.
  std::shared_ptr<gallery::GalleryForm> form;
  platform::StartUp startUp;
  startUp.program = "tarnwick-gallery";
  startUp.screenshot = screenshot;
  startUp.render = [&] {
    form = std::make_shared<gallery::GalleryForm>();
    // The form paints in its load handler, so it must be loaded before it is composed into a
    // picture.
    form->Load();
    return platform::ComposeForm(*form);
  };
  startUp.show = [&] {
    form = std::make_shared<gallery::GalleryForm>();
    // Hooked up before the form is shown, so closing the window ends the application from the
    // start.
    form->onUnload = [] { platform::App::End(); };
    form->Show();
    return form;
  };
  return platform::Start(startUp);
}
