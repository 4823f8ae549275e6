// The message sign driven as a client would, with random captions (any byte),
// effects, scroll amounts, intervals, colours, borders and box widths, pauses,
// notices and ticks of the manual scheduler in between. After every step:
// - only AutomationError comes out, and the errors the class defines come
//   exactly when their condition holds (a caption before a container, a
//   container that is no picture box);
// - a box taken as the container is trimmed to whole dot columns and to the
//   height of one row of cells for its border;
// - the box shows nothing but the colours of the recoloured character set,
//   of the effects' work picture and of the background, whatever the effect
//   has done to it;
// - just after Cls the box is nothing but blank cells;
// - errors raised in ticks are only the finished-notice error.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "automation/AutomationError.h"
#include "automation/Variant.h"
#include "msgdisplay/CElectronicDisplay.h"
#include "msgdisplay/frmElectronicDisplay.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Recorders.h"
#include "platform/forms/Services.h"
#include "platform/raster/Colour.h"
#include "platform/raster/Image.h"
#include "tests/fuzz/Check.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/RecordedServices.h"

namespace {

using automation::AutomationError;
using automation::Variant;
using msgdisplay::CElectronicDisplay;
using platform::Colour;

constexpr int kStepLimit = 40;
constexpr std::int64_t kTickBudgetMs = 3000;  // of scheduler time per input

// Plain colours, system colours (known and unknown) and raw 32-bit values.
Colour MakeColour(fuzz::FuzzInput& input) {
  switch (input.Range(0, 3)) {
    case 0: return input.Bits<Colour>() & 0x00FFFFFFu;
    case 1: return 0x80000000u | static_cast<Colour>(input.Range(0, 30));
    case 2: return static_cast<Colour>(input.Range(0, 1) * 0x00FFFFFFu);
    default: return input.Bits<Colour>();
  }
}

std::int16_t SmallOrAny(fuzz::FuzzInput& input, std::int16_t low, std::int16_t high) {
  return input.Bool() ? static_cast<std::int16_t>(input.Range(low, high)) : input.Bits<std::int16_t>();
}

// Up to sixteen colours, found by a plain scan.
struct Palette {
  Colour colours[16] = {};
  int count = 0;
  FUZZ_UNGUIDED bool Has(Colour colour) const {
    for (int i = 0; i < count; ++i) {
      if (colours[i] == colour) return true;
    }
    return false;
  }
  FUZZ_UNGUIDED void Add(Colour colour) {
    if (!Has(colour) && count < 16) colours[count++] = colour;
  }
};

// The recorders come first, so they are installed before the hosts are made.
struct Stage : fuzz::RecordedServices {
  std::shared_ptr<platform::Form> form = [] {
    auto f = std::make_shared<platform::Form>("frmClient");
    f->BorderStyle(platform::FormBorder::kNone);
    f->Move(0, 0, 12000, 3000);
    return f;
  }();
  std::shared_ptr<platform::PictureBox> box = form->Add<platform::PictureBox>("picSign");
  std::shared_ptr<platform::PictureBox> other = form->Add<platform::PictureBox>("picOther");
  std::shared_ptr<platform::Label> label = form->Add<platform::Label>("lblNote");
  std::shared_ptr<CElectronicDisplay> display = CElectronicDisplay::Create();
  bool attached = false;
  // The colours of the character set, found again when the colours that
  // make it change.
  Palette characterSet;
  std::optional<std::tuple<Colour, Colour, bool>> characterSetOf;

  ~Stage() { display->Shutdown(); }
};

// What a box of that border becomes when the sign takes it.
void CheckTaken(const platform::PictureBox& box, int givenWidth) {
  const int width = static_cast<int>(box.WidthTwips() / 15.0 + 0.5);
  const int height = static_cast<int>(box.HeightTwips() / 15.0 + 0.5);
  const int expectedHeight = box.BorderStyle() == 0 ? 28 : (box.Appearance() == 0 ? 30 : 32);
  const std::string what = "box of " + std::to_string(givenWidth) + " pixels, border " +
                           std::to_string(box.BorderStyle()) + "/" + std::to_string(box.Appearance()) + " became " +
                           std::to_string(width) + " x " + std::to_string(height);
  FUZZ_CHECK(width == givenWidth / 3 * 3, what);
  FUZZ_CHECK(height == expectedHeight, what);
  // A box too narrow for any inside has an empty image.
  const platform::Image& inside = box.PersistentImage();
  if (inside.Width() > 0) FUZZ_CHECK(inside.Height() == 28, what + ", inside " + std::to_string(inside.Height()));
}

// Every pixel of the container is a colour of the recoloured character set,
// of the work picture or of the background.
FUZZ_UNGUIDED void CheckColours(Stage& stage) {
  const auto key = std::make_tuple(stage.display->ForeColor(), stage.display->BackColor(), stage.display->ShowGrid());
  if (stage.characterSetOf != key) {
    stage.characterSet = Palette();
    const platform::Image& set = msgdisplay::frmElectronicDisplay::Of(*stage.display).picSource->PersistentImage();
    for (int y = 0; y < set.Height(); ++y) {
      const std::uint32_t* row = set.Row(y);
      for (int x = 0; x < set.Width(); ++x) stage.characterSet.Add(row[x] & 0x00FFFFFFu);
    }
    stage.characterSetOf = key;
  }
  Palette palette = stage.characterSet;
  // A client stepping an effect itself may copy from a work picture laid out
  // before the last recolouring; its colours are the sign's own too.
  const platform::Image& work = msgdisplay::frmElectronicDisplay::Of(*stage.display).picDisplay->PersistentImage();
  for (int y = 0; y < work.Height(); ++y) {
    const std::uint32_t* row = work.Row(y);
    for (int x = 0; x < work.Width(); ++x) palette.Add(row[x] & 0x00FFFFFFu);
  }
  palette.Add(platform::ResolveColour(stage.display->BackColor()));
  palette.Add(platform::ResolveColour(stage.box->BackColor()));
  const platform::Image& shown = stage.box->PersistentImage();
  for (int y = 0; y < shown.Height(); ++y) {
    const std::uint32_t* row = shown.Row(y);
    for (int x = 0; x < shown.Width(); ++x) {
      if (palette.Has(row[x] & 0x00FFFFFFu)) continue;
      fuzz::Broken("the sign shows only its own colours", __FILE__, __LINE__,
                   "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(row[x]) +
                       ", effect " + std::to_string(stage.display->Effect()) + ", colours " +
                       std::to_string(stage.display->ForeColor()) + " on " + std::to_string(stage.display->BackColor()) +
                       ", grid " + std::to_string(stage.display->ShowGrid()) + ", box " + std::to_string(shown.Width()));
    }
  }
}

// Just after Cls a box is a row of blank cells: over the 27 rows of a cell
// the picture repeats every dot (3 pixels) across and down, and it shows
// only the background and, with the grid, the recoloured grey of unlit dots.
FUZZ_UNGUIDED void CheckBlank(const CElectronicDisplay& display, const platform::PictureBox& box) {
  const platform::Image& shown = box.PersistentImage();
  const Colour back = platform::ResolveColour(display.BackColor());
  const Colour fore = platform::ResolveColour(display.ForeColor());
  const Colour unlit = display.ShowGrid() ? (back & ~0xC0C0C0u) | (fore & 0xC0C0C0u) : back;
  const int rows = shown.Height() < 27 ? shown.Height() : 27;
  for (int y = 0; y < rows; ++y) {
    const std::uint32_t* row = shown.Row(y);
    const std::uint32_t* above = y >= 3 ? shown.Row(y - 3) : nullptr;
    for (int x = 0; x < shown.Width(); ++x) {
      const bool repeats = (x < 3 || row[x] == row[x - 3]) && (above == nullptr || row[x] == above[x]);
      const Colour pixel = row[x] & 0x00FFFFFFu;
      if (repeats && (pixel == back || pixel == unlit)) continue;
      fuzz::Broken("a cleared sign is blank cells", __FILE__, __LINE__,
                   "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(pixel) +
                       ", background " + std::to_string(back) + ", unlit " + std::to_string(unlit));
    }
  }
}

void Step(fuzz::FuzzInput& input, Stage& stage, std::int64_t& ticksLeft) {
  CElectronicDisplay& display = *stage.display;
  const auto op = input.Range(0, 19);
  fuzz::Trace("op " + std::to_string(op) + ", effect " + std::to_string(display.Effect()) + ", caption " +
              fuzz::Quoted(display.Caption()));
  switch (op) {
    case 0: {
      const std::string caption = input.Text(96);
      const std::string before = display.Caption();
      try {
        display.Caption(caption);
        FUZZ_CHECK(stage.attached && display.Caption() == caption, fuzz::Quoted(caption));
      } catch (const AutomationError& error) {
        FUZZ_CHECK(!stage.attached && error.Number() == CElectronicDisplay::kErrContainerNotSet,
                   std::to_string(error.Number()));
        FUZZ_CHECK(display.Caption() == before, fuzz::Quoted(caption));
      }
      break;
    }
    case 1: {
      stage.box->BorderStyle(static_cast<std::int16_t>(input.Range(0, 1)));
      stage.box->Appearance(static_cast<std::int16_t>(input.Range(0, 1)));
      const int width = static_cast<int>(input.Range(0, 700));
      stage.box->SetBoundsTwips(15.0 * static_cast<double>(input.Range(0, 40)), 0, width * 15.0,
                                15.0 * static_cast<double>(input.Range(0, 90)));
      display.Container(stage.box);
      stage.attached = true;
      CheckTaken(*stage.box, width);
      break;
    }
    case 2: {
      const std::int64_t which = input.Range(0, 2);
      const automation::ObjectRef wrong = which == 0   ? automation::ObjectRef(stage.label)
                                          : which == 1 ? automation::ObjectRef(stage.form)
                                                       : automation::ObjectRef();
      std::optional<std::int32_t> raised;
      try {
        display.Container(wrong);
      } catch (const AutomationError& error) {
        raised = error.Number();
      }
      FUZZ_CHECK(raised == CElectronicDisplay::kErrNotAPictureBox, "a container that is no picture box");
      break;
    }
    case 3:
      display.Effect(input.Bool() ? static_cast<std::int16_t>(input.Range(0, 34)) : input.Bits<std::int16_t>());
      break;
    case 4:
      display.ScrollAmount(SmallOrAny(input, -3, 40));
      break;
    case 5:
      display.Interval(SmallOrAny(input, 0, 100));
      break;
    case 6:
      display.ShowGrid(input.Bool());
      break;
    case 7:
      display.ForeColor(MakeColour(input));
      break;
    case 8:
      display.BackColor(MakeColour(input));
      break;
    case 9:
      display.FlashCount(SmallOrAny(input, -2, 12));
      break;
    case 10:
      display.NotifyWhenFinished(input.Bool());
      break;
    case 11: {
      const std::int16_t seconds = SmallOrAny(input, -40, 40);
      if (seconds >= 0 && seconds <= 32) {
        display.NotifyDelay(seconds);
        FUZZ_CHECK(display.NotifyDelay() == seconds, std::to_string(seconds));
      } else {
        display.NotifyDelay(seconds);
      }
      break;
    }
    case 12:
      switch (input.Range(0, 3)) {
        case 0: display.Pause(); break;
        case 1: display.Pause(Variant(static_cast<std::int32_t>(input.Range(0, 5)))); break;
        case 2: display.Pause(Variant(input.Text(8))); break;
        default: display.Pause(Variant(input.Bits<double>())); break;
      }
      break;
    case 13:
      display.Restart();
      break;
    case 14:
      switch (input.Range(0, 4)) {
        case 0:
          display.Cls();
          if (stage.attached) CheckBlank(display, *stage.box);
          break;
        case 1:
          display.Cls(Variant(stage.box));
          if (stage.attached) CheckBlank(display, *stage.box);
          break;
        case 2:
          display.Cls(Variant(stage.other));
          if (stage.attached) CheckBlank(display, *stage.other);
          break;
        case 3: display.Cls(Variant::Nothing()); break;
        default: display.Cls(Variant(stage.label)); break;
      }
      break;
    case 15: {
      std::int16_t count = input.Bits<std::int16_t>();
      const std::int16_t given = count;
      display.Animate(count);
      FUZZ_CHECK(count == given, "Animate changed its count");
      break;
    }
    case 16: {
      // The client resizes its box behind the sign's back.
      stage.box->SetBoundsTwips(0, 0, 15.0 * static_cast<double>(input.Range(0, 700)),
                                15.0 * static_cast<double>(input.Range(0, 90)));
      break;
    }
    case 17:
      display.Shutdown();
      break;
    case 18:
      if (input.Bool()) stage.dialogs.colourAnswers.push_back(MakeColour(input));
      if (input.Bool()) display.SelectForeColor();
      else display.SelectBackColor();
      break;
    default: {
      const std::int64_t ms = std::min(input.Range(0, 1200), ticksLeft);
      ticksLeft -= ms;
      stage.scheduler.Advance(ms);
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  Stage stage;
  std::int64_t ticksLeft = kTickBudgetMs;
  for (int step = 0; step < kStepLimit && !input.Empty(); ++step) {
    try {
      Step(input, stage, ticksLeft);
    } catch (const AutomationError& error) {
      FUZZ_CHECK(error.Number() != 0 && !error.Description().empty(), std::to_string(error.Number()));
    }
    if (stage.attached) CheckColours(stage);
    for (const AutomationError& error : stage.errors.reported) {
      FUZZ_CHECK(error.Number() == CElectronicDisplay::kErrNoFinishedRoutine,
                 "a tick raised " + std::to_string(error.Number()) + " " + fuzz::Quoted(error.Description()));
    }
  }
  return 0;
}
