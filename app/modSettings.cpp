#include "app/modSettings.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "app/modWindow.h"
#include "automation/Rounding.h"
#include "automation/Variant.h"
#include "platform/forms/Form.h"
#include "platform/os/PrivateProfile.h"

namespace modSettings {

namespace {

// A stored number as an Integer, or the current value when it does not fit.
std::int16_t ReadInteger(const std::string& section, const char* key, double current) {
  const std::int32_t fallback = automation::ToLong(current);
  const std::int32_t value = platform::GetPrivateProfileIntA(section.c_str(), key, fallback, kSettingsFile);
  if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max()) {
    return static_cast<std::int16_t>(
        std::clamp<std::int32_t>(fallback, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
  }
  return static_cast<std::int16_t>(value);
}

// A measure as the shortest decimal text of its Single value.
std::string MeasureText(double value) { return automation::Variant(static_cast<float>(value)).ToString(); }

void Write(const std::string& section, const char* key, const std::string& text) {
  platform::WritePrivateProfileStringA(section.c_str(), key, text.c_str(), kSettingsFile);
}

}  // namespace

void LoadWindowSettings(platform::Form& oForm) {
  const std::string& section = oForm.Tag();
  const std::int16_t top = ReadInteger(section, "Top", oForm.Top());
  const std::int16_t left = ReadInteger(section, "Left", oForm.Left());
  const std::int16_t height = ReadInteger(section, "Height", oForm.Height());
  const std::int16_t width = ReadInteger(section, "Width", oForm.Width());
  modWindow::bOnTop = ReadInteger(section, "OnTop", modWindow::bOnTop);

  modWindow::SetWindowOnTop(oForm, modWindow::bOnTop);

  oForm.Move(left, top);
  // A size smaller than the window's own frame would leave no window to use.
  if (height >= platform::kFrameHeightTwips) oForm.Height(height);
  if (width >= 2 * platform::kFrameSideTwips) oForm.Width(width);
}

void SaveWindowSettings(platform::Form& oForm) {
  const std::string& section = oForm.Tag();
  Write(section, "Top", MeasureText(oForm.Top()));
  Write(section, "Left", MeasureText(oForm.Left()));
  Write(section, "Height", MeasureText(oForm.Height()));
  Write(section, "Width", MeasureText(oForm.Width()));
  Write(section, "OnTop", std::to_string(modWindow::bOnTop));
}

}  // namespace modSettings
