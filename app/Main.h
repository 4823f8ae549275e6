#pragma once
// The monitor's one window: four load meters, six memory read-outs, the date
// and the clock, six identification labels and three one-letter buttons.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Timer.h"

namespace effects3d {
class C3D;
}
namespace lcd {
class CLCD;
}

namespace app {

class FittedReadout;

// Outer sizes of the two layouts, twips.
inline constexpr double kCompactWidth = 3645, kCompactHeight = 2940;
inline constexpr double kFullWidth = 5595, kFullHeight = 4830;
// Below this outer height the window is in its compact layout.
inline constexpr double kCompactBelow = 3000;

class Main : public platform::Form {
 public:
  Main();
  ~Main() override;

  std::shared_ptr<platform::CommandButton> Command1, Command2, Command3;
  std::array<std::shared_ptr<platform::Label>, 12> Label1;
  std::array<std::shared_ptr<platform::Label>, 4> Meter;
  std::array<std::shared_ptr<platform::Label>, 6> Label2;
  std::array<std::shared_ptr<platform::PictureBox>, 6> Scan;
  std::shared_ptr<platform::PictureBox> picDate, pictime, ScanView, Picture1, Picture2;
  std::shared_ptr<platform::Timer> Timer1;

  // The display objects, created at load and kept while the window lives.
  std::shared_ptr<effects3d::C3D> o3D;
  std::shared_ptr<lcd::CLCD> oDateLCD, oTimeLCD, oMemoryLCD;

  // The tick counter and the last memory readings (64-bit cells).
  std::int16_t nTicks = 0;
  std::array<std::int64_t, 10> nReadings{};

  // Runs n ticks of Timer1 at once, each exactly as the timer runs it.
  void RunTicks(int n);

  // Asks every control of the form to repaint, passing over those that cannot.
  static void RefreshForm(platform::Form& form);

 private:
  void AddControls();
  void Form_Load();
  void Form_Resize();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Timer1_Timer();
  void RefreshMemory(bool startUp);
  void DressCaption(const std::shared_ptr<platform::Label>& label, bool setStyle);
  void DressHeadings();
  void DressIdentification();
  // The next refresh draws every read-out and meter, whatever it showed.
  void ForgetShownFigures();

  // What each read-out and meter was last drawn with: a refresh redraws only
  // those whose figure or look changed. Forgotten whenever the window's image
  // may have lost them (start-up, a resize, a layout switch).
  struct ShownReadout {
    std::string figure;
    platform::Colour fore, back;
    bool unlit;
    std::int16_t alignment;
    bool operator==(const ShownReadout&) const = default;
  };
  struct ShownMeter {
    std::int16_t percent;
    platform::Colour fill, fore, ground;
    std::string fontName;
    std::int16_t fontSize, style, shadow;
    bool bold, italic, underline, strikethru, showPercent, solid;
    bool operator==(const ShownMeter&) const = default;
  };
  std::array<std::optional<ShownReadout>, 6> shownReadouts_;
  std::array<std::optional<ShownMeter>, 4> shownMeters_;

  // Redraws a memory figure too long for its box smaller, so every digit shows.
  std::unique_ptr<FittedReadout> fittedReadout_;
  // The clock's separator, taken from the user's locale at load.
  char timeSeparator_ = ':';
  // Set once "X" or a close request has begun: a signal served while the
  // failed save's message box is up must not save and end a second time.
  bool closing_ = false;
};

}  // namespace app
