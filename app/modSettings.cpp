#include "app/modSettings.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "app/modWindow.h"
#include "automation/Rounding.h"
#include "automation/Variant.h"
#include "platform/forms/Form.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Services.h"
#include "platform/os/PrivateProfile.h"

namespace modSettings {

namespace {

// Above this the window would need an image of its own larger than any
// layout of it could use.
constexpr std::int32_t kLargestSize = std::numeric_limits<std::int16_t>::max();

std::int32_t ReadLong(const std::string& section, const char* key, double current) {
  return platform::GetPrivateProfileIntA(section.c_str(), key, automation::ToLong(current), kSettingsFile);
}

// A stored number as an Integer, or the current value when it does not fit.
std::int16_t ReadInteger(const std::string& section, const char* key, std::int16_t current) {
  const std::int32_t value = ReadLong(section, key, current);
  if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max()) {
    return current;
  }
  return static_cast<std::int16_t>(value);
}

bool Overlaps(const platform::ScreenArea& a, const platform::ScreenArea& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

// The window where it was, unless no screen shows any of it (a monitor
// since unplugged, a file from another machine): then the nearest place on
// the primary screen, its top-left corner kept on the screen when the window
// is larger.
platform::ScreenArea PlaceOnScreens(platform::ScreenArea window, const std::vector<platform::ScreenArea>& screens) {
  if (screens.empty()) return window;
  for (const platform::ScreenArea& screen : screens) {
    if (Overlaps(window, screen)) return window;
  }
  const platform::ScreenArea& primary = screens.front();
  window.left = std::max(primary.left, std::min(window.left, primary.left + primary.width - window.width));
  window.top = std::max(primary.top, std::min(window.top, primary.top + primary.height - window.height));
  return window;
}

// A measure as the shortest decimal text of its Single value.
std::string MeasureText(double value) { return automation::Variant(static_cast<float>(value)).ToString(); }

void ReportFailedSave(const platform::FileWrite& written, FailureReport report) {
  const std::string text =
      "Cannot save the window settings to " + written.path + ": " + std::strerror(written.error) + ".";
  std::cerr << "tarnwick: " << text << std::endl;
  if (report == FailureReport::kMessageBoxToo) platform::MsgBox(text, platform::MsgBoxFlags::kExclamation);
}

}  // namespace

void LoadWindowSettings(platform::Form& oForm) {
  const std::string& section = oForm.Tag();
  const std::int32_t top = ReadLong(section, "Top", oForm.Top());
  const std::int32_t left = ReadLong(section, "Left", oForm.Left());
  const std::int32_t height = ReadLong(section, "Height", oForm.Height());
  const std::int32_t width = ReadLong(section, "Width", oForm.Width());
  modWindow::bOnTop = ReadInteger(section, "OnTop", modWindow::bOnTop);

  modWindow::SetWindowOnTop(oForm, modWindow::bOnTop);

  // A size smaller than the window's own frame would leave no window to use.
  const bool useHeight = height >= platform::kFrameHeightTwips && height <= kLargestSize;
  const bool useWidth = width >= 2 * platform::kFrameSideTwips && width <= kLargestSize;
  const platform::ScreenArea place =
      PlaceOnScreens({static_cast<double>(left), static_cast<double>(top), useWidth ? width : oForm.Width(),
                      useHeight ? height : oForm.Height()},
                     platform::Services::Screens().Available());
  oForm.Move(place.left, place.top);
  if (useHeight) oForm.Height(height);
  if (useWidth) oForm.Width(width);
}

bool SaveWindowSettings(platform::Form& oForm, FailureReport report) {
  const std::string top = MeasureText(oForm.Top());
  const std::string left = MeasureText(oForm.Left());
  const std::string height = MeasureText(oForm.Height());
  const std::string width = MeasureText(oForm.Width());
  const std::string onTop = std::to_string(modWindow::bOnTop);
  const platform::ProfileValue values[] = {
      {"Top", top}, {"Left", left}, {"Height", height}, {"Width", width}, {"OnTop", onTop}};
  // A place the desktop chose, or never told, is not the user's: the one in
  // the file stays.
  std::span<const platform::ProfileValue> toWrite(values);
  if (!oForm.PlaceKnown()) toWrite = toWrite.subspan(2);
  const platform::FileWrite written = platform::WritePrivateProfileValues(oForm.Tag().c_str(), toWrite, kSettingsFile);
  if (!written) ReportFailedSave(written, report);
  return static_cast<bool>(written);
}

}  // namespace modSettings
