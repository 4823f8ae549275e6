#pragma once
// The sign the benchmarks drive: a borderless sign of 115 dot columns
// (345 x 28 pixels) showing a 19-character caption, its timer on a manual
// scheduler so that only the benchmark moves it.
#include <cstdint>
#include <memory>
#include <optional>

#include "msgdisplay/CElectronicDisplay.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Recorders.h"
#include "platform/forms/Services.h"

namespace bench {

inline constexpr const char* kSignCaption = "Free memory: 61 %!!";  // 19 characters, a full 115-column display

struct BenchSign {
  explicit BenchSign(std::int16_t effect, std::optional<std::int16_t> interval = std::nullopt) {
    form->BorderStyle(platform::FormBorder::kNone);
    form->Move(0, 0, 6000, 1500);
    box->BorderStyle(0);
    box->SetBoundsTwips(0, 0, 345 * 15.0, 40 * 15.0);
    if (interval) display->Interval(*interval);
    display->Effect(effect);
    display->Container(box);
    display->Caption(kSignCaption);
  }
  ~BenchSign() { display->Shutdown(); }
  BenchSign(const BenchSign&) = delete;
  BenchSign& operator=(const BenchSign&) = delete;

  platform::ManualScheduler scheduler;
  platform::ServiceScope<platform::Scheduler> useScheduler{&scheduler};
  std::shared_ptr<platform::Form> form = std::make_shared<platform::Form>("frmBench");
  std::shared_ptr<platform::PictureBox> box = form->Add<platform::PictureBox>("picSign");
  std::shared_ptr<msgdisplay::CElectronicDisplay> display = msgdisplay::CElectronicDisplay::Create();
};

}  // namespace bench
