// tarnwick: the desktop memory monitor.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/Main.h"
#include "bus/AutomationServer.h"
#include "platform/forms/Compose.h"
#include "platform/os/PrivateProfile.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/StartUp.h"
#include "platform/qt/WidgetsModule.h"
#include "platform/raster/Image.h"
#include "sysinfo/modSystemInfo.h"

namespace {

// Adjacent string literals join into one text, so each line needs its own \n.
constexpr const char* kUsage =
    "Usage: tarnwick [--settings FILE] [--screenshot FILE [--ticks N] | --probe]\n"
    "       tarnwick --automation [--no-window] [--allow-dialogs]\n"
    "Shows the Tarnwick 95 memory monitor window.\n"
    "\n"
    "  --settings FILE    keep the window's place in FILE instead of ~/.config/Tarnwick.ini\n"
    "  --screenshot FILE  start without a display, run N ticks of the clock (default 0),\n"
    "                     save the window's client area as a PNG and exit (- for\n"
    "                     standard output; a pipe or a character device is written in\n"
    "                     place); the settings file is read but never written\n"
    "  --ticks N          with --screenshot: the number of one-second ticks to run,\n"
    "                     0 to 999999\n"
    "  --probe            print the seven memory readings and the six identification\n"
    "                     texts, one per line, and exit\n"
    "  --automation       also serve the display classes C3D, CLCD and CElectronicDisplay\n"
    "                     to other programs on the D-Bus session bus, under the name\n"
    "                     org.tarnwick.Tarnwick95 (exits with 1 if another server has it)\n"
    "  --no-window        with --automation: serve without the monitor window; without a\n"
    "                     display, forms of clients are off-screen (read them as images)\n"
    "  --allow-dialogs    with --automation: let remote calls open the modal colour and\n"
    "                     font dialogs (while one is open, every client waits)\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "Exit status: 0 success; 1 a failure while doing the job (a file that cannot be\n"
    "written); 2 a usage error, or no display that can be opened.\n";

// What the command line asked for. The optionals keep "not given" apart from a given value:
// --ticks 0 without --screenshot is still refused, which a plain int starting at 0 could not tell.
struct Options {
  std::optional<std::string> settings;
  std::optional<std::string> screenshot;
  std::optional<int> ticks;
  bool probe = false;
  bool automation = false;
  bool noWindow = false;
  bool allowDialogs = false;
};

// Returns the status instead of exiting, so that main can report and leave in one statement.
int UsageError(const std::string& message) {
  std::cerr << "tarnwick: " << message << "\n" << kUsage;
  return platform::ExitStatus::kUsage;
}

// Takes decimal digits only: a sign, a space or an empty text gives nothing rather than 0.
std::optional<int> ParseCount(std::string_view text) {
  // Six characters cap the value at 999999, so the sum below cannot overflow. The length counts,
  // not the value: 000007 gives 7, 0000007 is refused.
  if (text.empty() || text.size() > 6) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

// Reads all the arguments, checks which of them go together, then takes one of three ways out: the
// probe, the automation server, or platform::Start for the window and the screenshot.
int main(int argc, char** argv) {
  platform::SetProgramIdentity({"tarnwick", "Tarnwick95", "org.tarnwick.Tarnwick95", true});
  Options options;
  // Left to right, the first argument that ends the run wins: --help ahead of a misspelt option
  // returns 0, behind it the usage error comes first. A repeated value option keeps its last
  // value.
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const bool hasValue = i + 1 < argc;
    if (option == "--help" || option == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (option == "--version") {
      std::cout << "tarnwick " TARNWICK_VERSION "\n";
      return 0;
    } else if (option == "--probe") {
      options.probe = true;
    } else if (option == "--automation") {
      options.automation = true;
    } else if (option == "--no-window") {
      options.noWindow = true;
    } else if (option == "--allow-dialogs") {
      options.allowDialogs = true;
    } else if (option == "--settings" && hasValue) {
      // The increment steps over the value so that the loop does not read it as an option.
      // Whatever follows is taken, even a text that starts with dashes.
      options.settings = argv[++i];
    } else if (option == "--screenshot" && hasValue) {
      options.screenshot = argv[++i];
    } else if (option == "--ticks" && hasValue) {
      options.ticks = ParseCount(argv[++i]);
      if (!options.ticks) return UsageError("--ticks takes a whole number from 0 to 999999");
    } else if (option == "--settings" || option == "--screenshot" || option == "--ticks") {
      // Reached only when the option is the last argument; with a value behind it a branch above
      // has taken it.
      return UsageError(option + " needs a value");
    } else {
      return UsageError("unknown option '" + option + "'");
    }
  }
  // An empty name would quietly mean the user's real file.
  if (options.settings && options.settings->empty()) return UsageError("--settings needs a file name, not \"\"");
  // The combinations are checked after the loop so that order does not matter: --ticks 5 may stand
  // before --screenshot.
  if (options.ticks && !options.screenshot) return UsageError("--ticks goes with --screenshot");
  if (options.probe && options.screenshot) return UsageError("--probe and --screenshot exclude each other");
  if ((options.noWindow || options.allowDialogs) && !options.automation)
    return UsageError("--no-window and --allow-dialogs go with --automation");
  if (options.automation && (options.probe || options.screenshot))
    return UsageError("--automation excludes --probe and --screenshot");

  if (options.probe) {
    modSystemInfo::PrintProbe(std::cout);
    return 0;
  }
  // Done before either path below builds an app::Main, so the override is in place for the
  // server's window and for Start alike.
  if (options.settings) platform::SetProfileFileOverride(*options.settings);

  if (options.automation) {
    // The dialogs are Qt Widgets, loaded only where they may be shown; the
    // application object it makes is then a QApplication.
    std::string problem;
    // The module is loaded only with --allow-dialogs, and a failure ends the run before the server
    // starts.
    if (options.allowDialogs && !platform::LoadWidgetsModule(TARNWICK_DIALOGS_MODULE, problem)) {
      std::cerr << "tarnwick: --allow-dialogs: cannot load the colour and font dialogs: " << problem << "\n";
      return platform::ExitStatus::kFailure;
    }
    bus::ServerOptions server;
    server.allowDialogs = options.allowDialogs;
    if (!options.noWindow) {
      // Captures nothing, so it does not depend on this scope. The pointer it returns shares
      // ownership of the form with whoever receives it.
      server.openWindow = [] {
        auto main = std::make_shared<app::Main>();
        main->Show();
        return std::static_pointer_cast<platform::Form>(main);
      };
    }
    return bus::RunAutomationServer(server);
  }

  // Both callbacks below capture by reference and fill this pointer, so the form outlives the
  // callback that made it. It and the options must live until Start returns.
  std::shared_ptr<app::Main> main;
  platform::StartUp startUp;
  startUp.program = "tarnwick";
  startUp.screenshot = options.screenshot;
  // The form is loaded but not shown, and the ticks run before it is composed, so the picture has
  // their effect. Without --ticks it shows the form as Load left it.
  startUp.render = [&] {
    main = std::make_shared<app::Main>();
    main->Load();
    main->RunTicks(options.ticks.value_or(0));
    return platform::ComposeForm(*main);
  };
  startUp.show = [&] {
    main = std::make_shared<app::Main>();
    main->Show();
    return main;
  };
  // The monitor wakes once a second for its whole life: each wake-up's work counts.
  startUp.qtEventLoop = true;
  return platform::Start(startUp);
}
