// PercentMeter: a label's place painted as a 3-D meter.
#include <algorithm>
#include <string>

#include "automation/Rounding.h"
#include "effects3d/C3DState.h"
#include "platform/forms/Control.h"

namespace effects3d {

namespace {
constexpr std::int64_t kSegmentWidth = 12;
constexpr std::int64_t kSegmentPitch = 15;
// A segment is cut at the interior's right edge only when fewer than this
// many pixels remain before it.
constexpr std::int64_t kSegmentCut = 10;

// " 50%" for 50, "-5%" for -5: the sign's place is a blank for 0 and up.
std::string PercentText(std::int16_t nPercent) {
  std::string text(nPercent >= 0 ? 1 : 0, ' ');
  text += std::to_string(nPercent);
  text += '%';
  return text;
}
}  // namespace

void C3D::State::PercentMeter(const automation::ObjectRef& oControl, std::int16_t nPercent) {
  Painting painting(*this);
  SetUpSurface(ParentOf(oControl));
  ReadBounds(oControl);
  if (showPercent) ApplyFont();
  automation::Object& label = ControlObject(oControl);
  if (label.Get("Visible").ToBool()) label.Let("Visible", false);
  PaintedInPlace(label);

  const std::int64_t L = controlLeft, T = controlTop, W = controlWidth, H = controlHeight;
  surface.LineBy(L - 1, T - 1, W + 2, 0, topLeft);
  surface.LineStep(0, H + 2, bottomRight);
  surface.LineStep(-(W + 2), 0, bottomRight);
  surface.LineStep(0, -(H + 2), topLeft);

  if (nPercent < lastPercent) {
    surface.LineBy(L + 1, T + 1, W - 2, H - 2, surface.BackColor(), platform::LineStyle::FilledBox);
  }
  lastPercent = nPercent;

  // Values outside 0 to 100 draw as the nearer end, so the bar never leaves the interior.
  const std::int64_t drawn = std::clamp<std::int64_t>(nPercent, 0, 100);
  const std::int64_t bar = automation::IntDiv((W - 2) * drawn, 100);

  if (solidMeter) {
    surface.LineBy(L + 1, T + 1, bar, H - 2, fillColour, platform::LineStyle::FilledBox);
    const std::int64_t x = L + bar + 2;
    const std::int64_t rest = (L + W - 1) - x;
    if (rest > 0) surface.LineBy(x, T + 1, rest, H - 2, surface.BackColor(), platform::LineStyle::FilledBox);
  } else {
    surface.LineBy(L + 1, T + 1, W - 2, H - 2, surface.BackColor(), platform::LineStyle::FilledBox);
    const std::int64_t right = L + W - 1;
    std::int64_t end = L + 1 + bar;
    // Segments that would start past the image's right edge land nowhere.
    if (const int imageWidth = surface.ImagePixelWidth(); imageWidth >= 0) end = std::min<std::int64_t>(end, imageWidth);
    for (std::int64_t x = L + 1; x < end; x += kSegmentPitch) {
      const std::int64_t across = x + kSegmentCut > right ? right - x : kSegmentWidth;
      surface.LineBy(x, T + 1, across, H - 2, fillColour, platform::LineStyle::FilledBox);
    }
  }

  if (showPercent) {
    const std::string text = PercentText(nPercent);
    const std::int64_t tx =
        L + automation::IntDiv(automation::ToLong(static_cast<double>(W) - surface.TextWidth(text)), 2);
    surface.CurrentX(static_cast<double>(tx));
    surface.CurrentY(static_cast<double>(T + 1));
    surface.Print(text);
  }

  RestoreSurface();
  if (showPercent) RestoreFont();
  // Told once the meter shows the value.
  if (auto* visual = dynamic_cast<platform::VisualControl*>(&label)) visual->ShownValue(nPercent);
}

}  // namespace effects3d
