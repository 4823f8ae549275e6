// Runs one hot path COUNT times after a short warm-up: `hot_paths CASE COUNT`.
// Only RunMeasured's calls are counted (callgrind's --toggle-collect), so the
// set-up and the warm-up stay out of the figures; count_instructions.sh
// divides by COUNT. The cases use only members that builds of the last months
// share, so two builds can be held side by side.
#include <QRect>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Main.h"
#include "effects3d/C3D.h"
#include "examples/sign/SignRecorder.h"
#include "lcd/CLCD.h"
#include "bench/support/BenchSign.h"
#include "msgdisplay/CElectronicDisplay.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Recorders.h"
#include "platform/forms/Services.h"
#include "platform/os/FileContents.h"
#include "platform/os/PrivateProfile.h"
#include "platform/qt/FormBands.h"

namespace {

constexpr int kWarmUp = 3;
const platform::FormBands::Sink kSent = [](const std::uint32_t*, int, int, int, int) {};

std::filesystem::path Scratch(const char* name) {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "hot-paths.XXXXXX").string();
    return std::filesystem::path(mkdtemp(pattern.data()));
  }();
  return folder / name;
}

// The monitor's clock: a 113 x 21 box with a 3-D border, the read-out fitted
// and centred, colons blinking.
struct Clock {
  std::shared_ptr<platform::Form> form = std::make_shared<platform::Form>("frmHot");
  std::shared_ptr<platform::PictureBox> box = form->Add<platform::PictureBox>("pictime");
  std::shared_ptr<lcd::CLCD> lcd = std::make_shared<lcd::CLCD>();
  platform::FormBands bands;
  int second = 0;
  Clock() {
    form->BorderStyle(platform::FormBorder::kNone);
    form->Move(0, 0, 365 * 15.0, 295 * 15.0);
    box->SetBoundsTwips(119 * 15.0, 268 * 15.0, 113 * 15.0, 21 * 15.0);
    lcd->AutoSize(1);
    lcd->Alignment(2);
    lcd->BlinkColon(true);
    lcd->ForeColor(0x0000FF00);
    lcd->Container(box);
    lcd->Caption("12:34:56");
  }
  void Tick() {
    lcd->Container(box);
    lcd->Caption((second ^= 1) ? "12:34:57" : "12:34:56");
    bands.Present(*form, QRect(119, 268, 113, 21), 1, platform::FormBands::Content::MayHaveChanged, kSent);
  }
};

// The benchmarks' sign, scrolling every 30 ms.
struct Sign : bench::BenchSign {
  explicit Sign(std::int16_t effect) : BenchSign(effect, 30) {}
};

// A load meter's label on a form, as the monitor has them.
struct Meter {
  std::shared_ptr<platform::Form> form = std::make_shared<platform::Form>("frmHot");
  std::shared_ptr<platform::Label> label = form->Add<platform::Label>("lblMeter");
  effects3d::C3D c3d;
  Meter() {
    form->BorderStyle(platform::FormBorder::kNone);
    form->Move(0, 0, 260 * 15.0, 40 * 15.0);
    form->AutoRedraw(true);
    label->SetBoundsTwips(3 * 15.0, 4 * 15.0, 227 * 15.0, 19 * 15.0);
    label->Caption("Physical memory:");
    c3d.FontBold(true);
    c3d.FontSize(10);
    c3d.ForeColor(0);
  }
};

// The monitor in its full layout, with a view that composes and converts
// every rectangle a tick asks to repaint, as the desktop window does.
class ComposingView : public platform::FormView {
 public:
  explicit ComposingView(platform::Form& form) : form_(form) {}
  void Invalidate() override { pending_.push_back(QRect(0, 0, 4096, 4096)); }
  void InvalidateRect(int x, int y, int width, int height) override { pending_.push_back(QRect(x, y, width, height)); }
  void GeometryChanged() override {}
  void SetOnTop(bool) override {}
  void Raise() override {}
  void Repaint() {
    const QRect whole(0, 0, form_.PersistentImage().Width(), form_.PersistentImage().Height());
    for (const QRect& r : pending_) {
      const QRect clipped = r & whole;
      if (!clipped.isEmpty()) bands_.Present(form_, clipped, 1, platform::FormBands::Content::MayHaveChanged, kSent);
    }
    pending_.clear();
  }

 private:
  platform::Form& form_;
  std::vector<QRect> pending_;
  platform::FormBands bands_;
};

class ComposingViews : public platform::ViewFactory {
 public:
  std::unique_ptr<platform::FormView> CreateView(platform::Form& form) override {
    auto view = std::make_unique<ComposingView>(form);
    last = view.get();
    return view;
  }
  ComposingView* last = nullptr;
};

struct Monitor {
  ComposingViews views;
  platform::ServiceScope<platform::ViewFactory> scope{&views};
  std::shared_ptr<app::Main> main;
  Monitor() {
    platform::SetProfileFileOverride(Scratch("monitor.ini").string());
    main = std::make_shared<app::Main>();
    main->Show();
    main->Command1->Click();
    views.last->Repaint();
  }
  ~Monitor() { main->Unload(); }
  void Tick(int ticks) {
    main->nTicks = ticks;
    main->RunTicks(1);
    views.last->Repaint();
  }
};

using Step = std::function<void()>;

// Each case's state, made before any counting, and its one step.
Step MakeCase(const std::string& name) {
  if (name == "lcd_tick") {
    auto clock = std::make_shared<Clock>();
    return [clock] { clock->Tick(); };
  }
  if (name == "lcd_colour") {  // the strip recoloured through a new hidden work form
    auto clock = std::make_shared<Clock>();
    auto green = std::make_shared<bool>(false);
    return [clock, green] { clock->lcd->ForeColor((*green = !*green) ? 0x0000FF00 : 0x000000FF); };
  }
  if (name == "sign_scroll") {
    auto sign = std::make_shared<Sign>(0);
    auto step = std::make_shared<std::int16_t>(0);
    return [sign, step] {
      *step = static_cast<std::int16_t>(*step == 32767 ? 1 : *step + 1);
      sign->display->Animate(*step);
    };
  }
  if (name == "sign_move_out") {  // effect 10, out up and left by dot rows: steps 1 to 8, never finished
    auto sign = std::make_shared<Sign>(10);
    auto step = std::make_shared<std::int16_t>(0);
    return [sign, step] {
      *step = static_cast<std::int16_t>(*step % 8 + 1);
      std::int16_t s = *step;
      sign->display->Animate(s);
    };
  }
  if (name == "sign_colour") {  // the character set recoloured through the work form
    auto sign = std::make_shared<Sign>(0);
    auto red = std::make_shared<bool>(false);
    return [sign, red] { sign->display->ForeColor((*red = !*red) ? 0x000000FF : 0x00FFFFFF); };
  }
  if (name == "form_fill") {  // a meter's box filled on its form, the meter's own first step
    auto meter = std::make_shared<Meter>();
    meter->form->ScaleMode(3);
    return [meter] { meter->form->LineBy(3, 4, 227, 19, 0x0000FF00, platform::LineStyle::FilledBox); };
  }
  if (name == "c3d_meter") {
    auto meter = std::make_shared<Meter>();
    meter->c3d.SolidMeter(false);
    meter->c3d.FillColor(0x0000FF00);
    return [meter] { meter->c3d.PercentMeter(meter->label, 50); };
  }
  if (name == "c3d_caption") {
    auto meter = std::make_shared<Meter>();
    meter->c3d.Style(5);
    meter->c3d.FontBold(false);
    meter->c3d.FontSize(8);
    meter->c3d.ForeColor(0x80000002);
    return [meter] { meter->c3d.Caption(meter->label); };
  }
  if (name == "font_set") {  // a form's and a label's font members; the label redraws
    auto meter = std::make_shared<Meter>();
    auto big = std::make_shared<bool>(false);
    return [meter, big] {
      *big = !*big;
      meter->form->FontSize(*big ? 10 : 8);
      meter->form->FontBold(*big);
      meter->label->FontSize(*big ? 10 : 8);
      meter->label->FontBold(*big);
    };
  }
  if (name == "settings_save") {
    const std::string path = Scratch("tarnwick.ini").string();
    return [path] {
      const char* settings = "[Tarnwick]\nHeight=4830\nWidth=5595\nLeft=1200\nTop=900\n";
      if (!platform::ReplaceFileContents(path, settings)) std::abort();
    };
  }
  // A whole wipe recorded: file made, 39 frames, file replaced. Only this
  // thread's work is counted.
  if (name == "record_wipe_gif") {
    auto sign = std::make_shared<Sign>(21);
    const std::string path = Scratch("wipe.gif").string();
    return [sign, path] {
      sign->display->Caption("Free memory: 61 %!!");
      SignRecorder recorder(*sign->box, sign->scheduler, path);
      while (recorder.Step()) {
      }
      recorder.Finish(sign->scheduler.Now() + 1);
    };
  }
  if (name == "monitor_tick" || name == "monitor_refresh") {
    auto monitor = std::make_shared<Monitor>();
    const int ticks = name == "monitor_tick" ? 0 : 2;  // 2: the third tick reads memory
    return [monitor, ticks] { monitor->Tick(ticks); };
  }
  return {};
}

}  // namespace

// Kept out of line so callgrind can count exactly its calls.
extern "C" __attribute__((noinline)) void RunMeasured(const Step& step, long count) {
  for (long i = 0; i < count; ++i) step();
}

int main(int argc, char** argv) {
  const long count = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 0;
  Step step = argc == 3 ? MakeCase(argv[1]) : Step{};
  if (!step || count <= 0) {
    std::fprintf(stderr,
                 "usage: %s CASE COUNT; CASE is lcd_tick, lcd_colour, sign_scroll, sign_move_out, sign_colour, "
                 "form_fill, c3d_meter, c3d_caption, font_set, settings_save, record_wipe_gif, monitor_tick, "
                 "monitor_refresh\n",
                 argv[0]);
    return 2;
  }
  for (int i = 0; i < kWarmUp; ++i) step();
  RunMeasured(step, count);
  step = {};
  std::filesystem::remove_all(Scratch("").parent_path());
  return 0;
}
