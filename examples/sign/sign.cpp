// tarnwick-sign: a window holding one dot-matrix message sign, or, with
// --screenshot, the sign after a number of ticks saved as a picture, or, with
// --record, the sign tick by tick as an animated picture.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "automation/AutomationError.h"
#include "examples/sign/SignCaption.h"
#include "examples/sign/SignRecorder.h"
#include "msgdisplay/CElectronicDisplay.h"
#include "platform/forms/App.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Recorders.h"
#include "platform/picture/AnimatedPictureWriter.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/StartUp.h"
#include "platform/raster/Image.h"

namespace {

using msgdisplay::CElectronicDisplay;

// The defaults quoted here repeat the initial values in Options and the ranges repeat the bounds
// in Parse, so a change to one needs the other.
constexpr const char* kUsage =
    "Usage: tarnwick-sign [OPTION]...\n"
    "Shows a one-line dot-matrix message sign in a window.\n"
    "\n"
    "  --caption TEXT        the message, UTF-8 (default \"Tarnwick 95 message sign\"); letters with\n"
    "                        accents show as their base letters, other characters the sign lacks as blanks\n"
    "  --effect N            0 scroll, 1 static, 2 to 33 moves, wipes and erasures, 34 flashing (default 0);\n"
    "                        10 to 17 and 26 to 33 act on what is shown, so the caption is shown still first\n"
    "  --interval MS         milliseconds between scroll steps, 0 to 32767 (default 30)\n"
    "  --scroll-amount N     0, 1 or 2: 1, 2 or 3 dot columns a step; other numbers a whole character (default 0)\n"
    "  --flash-count N       how many times effect 34 shows the message (default 3)\n"
    "  --grid on|off         show the unlit dots (default on)\n"
    "  --fore COLOUR         lit dots, as 0x00BBGGRR or #RRGGBB (default #FFFFFF)\n"
    "  --back COLOUR         background (default #000000)\n"
    "  --columns N           dot columns of the sign, 1 to 10000, 2 or more with a 3-D border (default 115);\n"
    "                        a column is 3 pixels, and a WebP recording holds at most 16383 pixels across\n"
    "                        (5461 columns without a border), a GIF 65535; a larger one is refused (status 2)\n"
    "  --border none|flat|3d the picture box's border (default none)\n"
    "  --screenshot FILE     run without a display: run K ticks at once and save the sign's inside as PNG\n"
    "                        (- for standard output; a pipe or a character device is written in place)\n"
    "  --record FILE         run without a display and record the sign's inside as an animated picture,\n"
    "                        FILE ending in .gif or .webp (lossless): a frame after every tick of the sign's\n"
    "                        timers, each shown until the next tick, so it plays at the sign's own speed;\n"
    "                        it loops for ever. A WebP recording lasts at most 2147483647 ms (24 days).\n"
    "                        Viewers play GIF delays under 20 ms slower than written, so in a GIF a frame\n"
    "                        that would last less (an --interval below 20; effects 5, 9, 13, 17, 19, 21, 23,\n"
    "                        25, 27, 29, 31 and 33) is merged into the next, the later picture shown for\n"
    "                        both; the whole lasts as long, to the hundredth. A WebP keeps every frame\n"
    "  --format gif|webp     with --record, the format when FILE's name does not end in .gif or .webp, as\n"
    "                        for - (standard output) or a pipe\n"
    "  --until-finished      with --record, the default: one showing as the window plays it, up to the\n"
    "                        completion notice 2 s after the effect has finished or the caption has scrolled\n"
    "                        through once\n"
    "  --ticks K             ticks of the scroll timer before the screenshot, or recorded with --record (a sign\n"
    "                        that stops sooner holds its last picture 2 s), 0 to 100000000 (default 0)\n"
    "  --help                show this help and exit\n"
    "  --version             show the version and exit\n"
    "\n"
    "Exit status: 0 success; 1 a failure while doing the job (a picture that cannot be written);\n"
    "2 a usage error, or no display that can be opened.\n";

// What Parse makes of the command line. An initial value stands whenever its option is not given,
// so these are the program's defaults.
struct Options {
  std::string caption = "Tarnwick 95 message sign";
  // As typed, for screen readers: the sign itself shows letters without accents.
  std::string spokenCaption = "Tarnwick 95 message sign";
  std::int16_t effect = 0;
  std::int16_t interval = 30;
  std::int16_t scrollAmount = 0;
  std::int16_t flashCount = 3;
  bool grid = true;
  platform::Colour fore = 0x00FFFFFF;
  platform::Colour back = 0x00000000;
  int columns = 115;
  int border = 0;  // 0 none, 1 flat, 2 three-dimensional
  std::string screenshot;
  std::string record;
  std::optional<platform::AnimationFormat> format;  // --format, else from the name
  bool untilFinished = false;
  long ticks = 0;
  // Tells "--ticks 0" from no --ticks at all. When recording, the first keeps just the opening
  // picture, while the second makes Parse turn untilFinished on.
  bool ticksGiven = false;
};

// How long the window holds a finished display before it shows it again.
constexpr std::int64_t kHoldMs = 2000;

// Accepts the text only when all of it is one number within low and high, both included. The check
// on end turns down "30ms", and a number too large for long long comes back as an error. The range
// is tested before the cast, so "40000" for a 16-bit option is refused instead of wrapping round;
// low and high must therefore fit T.
template <typename T>
std::optional<T> Number(std::string_view text, long long low, long long high, int base = 10) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return static_cast<T>(value);
}

// Reads two notations with opposite byte orders: "#FF8000" has red first and is the same colour as
// "0x000080FF", where red is the lowest byte.
std::optional<platform::Colour> Colour(std::string_view text) {
  if (text.size() == 7 && text[0] == '#') {
    const auto rgb = Number<std::uint32_t>(text.substr(1), 0, 0xFFFFFF, 16);
    if (!rgb) return std::nullopt;
    return platform::Rgb(static_cast<std::uint8_t>(*rgb >> 16), static_cast<std::uint8_t>(*rgb >> 8),
                         static_cast<std::uint8_t>(*rgb));
  }
  // One to eight hex digits after the prefix, over the full 32 bits, so a value with the top bit
  // set, such as 0x80000002, is accepted too.
  if (text.size() > 2 && text.size() <= 10 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    return Number<platform::Colour>(text.substr(2), 0, 0xFFFFFFFF, 16);
  }
  return std::nullopt;
}

// The options, or nothing (after a message) when one is wrong.
std::optional<Options> Parse(int argc, char** argv) {
  Options options;
  constexpr long long kLastEffect = 34;
  constexpr long long kShortMin = std::numeric_limits<std::int16_t>::min();
  constexpr long long kShortMax = std::numeric_limits<std::int16_t>::max();
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--until-finished") {
      options.untilFinished = true;
      continue;
    }
    // Every option except --until-finished takes a value. The name has not been looked at yet, so
    // an unknown option standing last ends up here as well, which is why the message allows for
    // both.
    if (i + 1 >= argc) {
      std::cerr << "tarnwick-sign: option '" << option << "' needs a value or is unknown\n";
      return std::nullopt;
    }
    const std::string_view value = argv[++i];
    bool good = true;
    // Stores a parsed value, or leaves the default alone and clears good. The message for a bad
    // value is then printed in one place, after the chain of options.
    const auto take = [&](auto parsed, auto& into) {
      if (parsed) into = *parsed; else good = false;
    };
    if (option == "--caption") {
      // Converted for the sign's limited character set, while the next line keeps the text as
      // typed for accessibility.
      options.caption = sign::SignCaption(value);
      options.spokenCaption = value;
    } else if (option == "--effect") {
      take(Number<std::int16_t>(value, 0, kLastEffect), options.effect);
    } else if (option == "--interval") {
      take(Number<std::int16_t>(value, 0, kShortMax), options.interval);
    } else if (option == "--scroll-amount") {
      // The whole 16-bit range is allowed, because numbers other than 0, 1 and 2 have a meaning
      // too: a whole character a step.
      take(Number<std::int16_t>(value, kShortMin, kShortMax), options.scrollAmount);
    } else if (option == "--flash-count") {
      take(Number<std::int16_t>(value, kShortMin, kShortMax), options.flashCount);
    } else if (option == "--grid") {
      good = value == "on" || value == "off";
      // For any other word this stores false, which does no harm because good is false as well and
      // Parse gives up below.
      options.grid = value == "on";
    } else if (option == "--fore") {
      take(Colour(value), options.fore);
    } else if (option == "--back") {
      take(Colour(value), options.back);
    } else if (option == "--columns") {
      take(Number<int>(value, 1, 10000), options.columns);
    } else if (option == "--border") {
      good = value == "none" || value == "flat" || value == "3d";
      options.border = value == "flat" ? 1 : value == "3d" ? 2 : 0;
    } else if (option == "--screenshot") {
      options.screenshot = value;
      good = !value.empty();
    } else if (option == "--record") {
      options.record = value;
      good = !value.empty();
    } else if (option == "--format") {
      good = value == "gif" || value == "webp";
      options.format = value == "webp" ? platform::AnimationFormat::WebP : platform::AnimationFormat::Gif;
    } else if (option == "--ticks") {
      take(Number<long>(value, 0, 100000000), options.ticks);
      options.ticksGiven = true;
    } else {
      std::cerr << "tarnwick-sign: unknown option '" << option << "'\n";
      return std::nullopt;
    }
    if (!good) {
      std::cerr << "tarnwick-sign: bad value '" << value << "' for " << option << '\n';
      return std::nullopt;
    }
  }
  // Checks that involve two options wait until the loop is over, since the options may come in
  // either order.
  if (options.border == 2 && options.columns < 2) {
    std::cerr << "tarnwick-sign: a 3-D border needs at least 2 dot columns\n";
    return std::nullopt;
  }
  // The path's ending is consulted only when --format was not given, so an explicit format wins
  // over the name. After this a recording is certain to have a format, and Record relies on that
  // when it dereferences it.
  if (!options.record.empty() && !options.format) {
    options.format = platform::AnimatedPictureWriter::FormatOf(options.record);
    if (!options.format) {
      std::cerr << "tarnwick-sign: cannot record '" << options.record << "': the formats are "
                << platform::AnimatedPictureWriter::Formats() << " (or name one with --format)\n";
      return std::nullopt;
    }
  }
  // Later checks overwrite earlier ones, so one message is printed even when several apply. With
  // --record, --screenshot, --until-finished and --ticks all given, it is the one about
  // --until-finished and --ticks.
  const char* clash = nullptr;
  if (options.format && options.record.empty()) clash = "--format needs --record";
  if (!options.record.empty() && !options.screenshot.empty()) clash = "--record and --screenshot do not go together";
  if (options.untilFinished && options.ticksGiven) clash = "--until-finished and --ticks do not go together";
  if (options.untilFinished && options.record.empty()) clash = "--until-finished needs --record";
  if (clash) {
    std::cerr << "tarnwick-sign: " << clash << '\n';
    return std::nullopt;
  }
  // From here on a recording has exactly one way to end: a tick count or the finish notice.
  if (!options.record.empty() && !options.ticksGiven) options.untilFinished = true;
  return options;
}

// Both ends of each range belong to it: 17 and 26 act on the picture shown, 18 and 25 do not.
bool ActsOnWhatIsShown(std::int16_t effect) { return (effect >= 10 && effect <= 17) || (effect >= 26 && effect <= 33); }

// Shows the caption with the chosen effect; the effects that act on what is
// shown start from the caption standing still.
void ShowCaption(CElectronicDisplay& display, const Options& options) {
  const bool atOnce = ActsOnWhatIsShown(options.effect);
  display.FlashCount(options.flashCount);
  // Effect 12 becomes the calls Effect(1), Caption, Effect(12), so the caption already stands
  // there when the real effect begins. Effect 2 is simply Effect(2), then Caption.
  display.Effect(atOnce ? 1 : options.effect);
  display.Caption(options.caption);
  if (atOnce) display.Effect(options.effect);
}

// Empty until MakeSign's result is assigned to it. Members are destroyed in reverse order, so this
// struct lets go of the display first, then the box and the form last.
struct Sign {
  std::shared_ptr<platform::Form> form;
  std::shared_ptr<platform::PictureBox> box;
  std::shared_ptr<CElectronicDisplay> display;
};

// Builds and configures the sign but shows no caption; the caller does that with ShowCaption once
// its own hooks are in place. Render and Record install their manual scheduler before calling
// this, so that the sign's timers run on it.
Sign MakeSign(const Options& options) {
  Sign sign;
  sign.form = std::make_shared<platform::Form>("frmSign");
  sign.form->Caption("Tarnwick Sign");
  sign.form->BorderStyle(platform::FormBorder::kFixedSingle);
  sign.form->MaxButton(false);
  sign.box = sign.form->Add<platform::PictureBox>("picSign");
  // Two properties make three looks: none is 0 and 0, flat is 1 and 0, three-dimensional is 1 and
  // 1.
  sign.box->BorderStyle(options.border == 0 ? 0 : 1);
  sign.box->Appearance(options.border == 2 ? 1 : 0);
  // A dot column is 3 pixels and a pixel 15 twips, so the default 115 columns give 345 pixels or
  // 5175 twips; the height is 32 pixels.
  sign.box->SetBoundsTwips(0, 0, options.columns * 3 * 15.0, 32 * 15.0);
  sign.box->AccessibleName(options.spokenCaption);

  sign.display = CElectronicDisplay::Create();
  sign.display->Interval(options.interval);
  sign.display->ScrollAmount(options.scrollAmount);
  sign.display->ShowGrid(options.grid);
  sign.display->ForeColor(options.fore);
  sign.display->BackColor(options.back);
  // Attached after the settings above, so the display already has its grid and colours when it
  // gets the box to draw in.
  sign.display->Container(sign.box);
  // Taken from the box, so that the window's inside is exactly as large as the sign.
  sign.form->SetClientSizeTwips(sign.box->WidthTwips(), sign.box->HeightTwips());
  return sign;
}

// Each tick as the scroll timer makes it, until the display stops its timer.
// Without the notice the scroll timer is the only one that runs, so each
// tick is the next time a timer falls due on a manual scheduler.
platform::Image Render(Sign& sign, const Options& options) {
  platform::ManualScheduler scheduler;
  platform::ServiceScope<platform::Scheduler> useScheduler(&scheduler);
  sign = MakeSign(options);
  ShowCaption(*sign.display, options);
  // The tick count is an upper limit: the loop also ends as soon as no timer is waiting.
  for (long tick = 0; tick < options.ticks; ++tick) {
    const std::optional<std::int64_t> due = scheduler.NextDue();
    if (!due) break;
    // Moves the manual clock without waiting. With a timer every 30 ms, 100 ticks carry it 3000 ms
    // on at once.
    scheduler.Advance(*due - scheduler.Now());
  }
  // The sign belongs to main and outlives the scheduler, which is local here, so the display is
  // shut down while the scheduler still exists.
  sign.display->Shutdown();
  return sign.box->PersistentImage();
}

// The sign on a manual scheduler, every tick a frame. Until finished, it runs
// as the window runs it, with the notice on, and ends when the notice comes.
// A sign larger than the format holds is not recorded: the reason is returned.
std::optional<std::string> Record(Sign& sign, const Options& options) {
  platform::ManualScheduler scheduler;
  platform::ServiceScope<platform::Scheduler> useScheduler(&scheduler);
  sign = MakeSign(options);
  const platform::Image& inside = sign.box->PersistentImage();
  // Tested before the recorder is made, so a refused sign never gets as far as a writer. At 3
  // pixels a column, 5462 columns without a border are 16386 pixels, more than the 16383 a WebP
  // holds.
  if (auto refusal = platform::AnimatedPictureWriter::SizeRefusal(*options.format, inside.Width(), inside.Height())) {
    sign.display->Shutdown();
    return "cannot record '" + options.record + "': " + *refusal;
  }
  bool finished = false;
  if (options.untilFinished) {
    // The routine writes to a local variable but is registered on a form that outlives this
    // function, so the display has to be shut down before Record returns.
    sign.form->RegisterRoutine("DorvelElectronicDisplay_Finished", [&finished](std::span<automation::Variant>) {
      finished = true;
      return automation::Variant();
    });
    // The delay is in whole seconds: 2000 becomes 2, and a hold of 2500 would be cut to 2 as well.
    sign.display->NotifyDelay(static_cast<std::int16_t>(kHoldMs / 1000));
    sign.display->NotifyWhenFinished(true);
  }
  // Comes before the recorder, whose constructor at once writes what the box shows as the first
  // frame.
  ShowCaption(*sign.display, options);
  SignRecorder recorder(*sign.box, scheduler, options.record, *options.format);
  // All the work is in the condition. Step stands last, so it runs only when another frame is
  // wanted, and its false, meaning no timer is waiting, ends the loop too. Until finished, the
  // tick count is ignored.
  while (!finished && (options.untilFinished || recorder.Steps() < options.ticks) && recorder.Step()) {
  }
  const std::optional<std::int64_t> due = scheduler.NextDue();
  // Once the notice has come, the hold is already part of the recording, so it ends now. Otherwise
  // the last picture lasts until the next timer would fall due, or 2 s if none is waiting. After
  // five ticks of 30 ms the clock is at 150: the end is 180 with a timer waiting, 2150 without.
  recorder.Finish(finished ? scheduler.Now() : due ? *due : scheduler.Now() + kHoldMs);
  sign.display->Shutdown();
  return std::nullopt;
}

// In the window the sign goes on: each finished display calls the form back
// and the caption is shown again two seconds later.
std::shared_ptr<platform::Form> Show(Sign& sign, const Options& options) {
  sign = MakeSign(options);
  // The form keeps the callbacks below, and through a weak pointer they do not keep the display
  // alive. If it is gone, lock gives null and they leave it alone.
  const std::weak_ptr<CElectronicDisplay> display = sign.display;
  // The options are copied into the routine, so it does not depend on the caller's object. Showing
  // the caption again starts a new round, which ends in the next notice, and so the sign repeats.
  sign.form->RegisterRoutine("DorvelElectronicDisplay_Finished", [display, options](std::span<automation::Variant>) {
    if (auto shown = display.lock()) ShowCaption(*shown, options);
    return automation::Variant();
  });
  sign.form->onUnload = [display] {
    // The display is shut down before the application is told to end.
    if (auto shown = display.lock()) shown->Shutdown();
    platform::App::End();
  };
  // The delay and the notice are set before the caption is shown, so that the very first round is
  // reported as well.
  sign.display->NotifyDelay(static_cast<std::int16_t>(kHoldMs / 1000));
  sign.display->NotifyWhenFinished(true);
  ShowCaption(*sign.display, options);
  sign.form->Show();
  return sign.form;
}

}  // namespace

int main(int argc, char** argv) {
  platform::SetProgramIdentity({"tarnwick-sign", "Tarnwick95Sign", nullptr, false});
  // Looked for ahead of all parsing, so help and version win over any mistake elsewhere on the
  // line. Even "--caption --help" prints the help.
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--help" || option == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (option == "--version") {
      std::cout << "tarnwick-sign " TARNWICK_VERSION "\n";
      return 0;
    }
  }
  const std::optional<Options> options = Parse(argc, argv);
  if (!options) {
    std::cerr << kUsage;
    return platform::ExitStatus::kUsage;
  }
  // Declared before the callbacks that fill it by reference, and kept here so that the sign lives
  // on after the callback that made it has returned.
  Sign sign;
  platform::StartUp startUp;
  startUp.program = "tarnwick-sign";
  if (!options->screenshot.empty()) startUp.screenshot = options->screenshot;
  startUp.render = [&] { return Render(sign, *options); };
  std::optional<std::string> refusal;
  // Set only for a recording, as the screenshot is only when named; render and show are always
  // filled in. The refusal travels out through the captured variable, because the callback's own
  // result is not used.
  if (!options->record.empty()) startUp.headless = [&] { refusal = Record(sign, *options); };
  startUp.show = [&] { return Show(sign, *options); };
  const int status = platform::Start(startUp);
  // The display is null if no callback made a sign. After Render or Record this is a second call
  // on a display already shut down.
  if (sign.display) sign.display->Shutdown();
  // A sign too large for the format counts as a usage error, so status 2 replaces whatever Start
  // returned.
  if (refusal) {
    std::cerr << "tarnwick-sign: " << *refusal << '\n';
    return platform::ExitStatus::kUsage;
  }
  return status;
}
