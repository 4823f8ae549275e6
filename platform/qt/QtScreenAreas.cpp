/*
 * Lists each screen's available area in twips, the primary screen first and the others in Qt's
 * order; with no screens the list is empty.
 */
#include "platform/qt/QtScreenAreas.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/forms/Units.h"

namespace platform {

std::vector<ScreenArea> QtScreenAreas::Available() {
  std::vector<ScreenArea> areas;
  const QScreen* primary = QGuiApplication::primaryScreen();
  const auto add = [&areas](const QScreen* screen) {
    const QRect area = screen->availableGeometry();
    areas.push_back({area.x() * kTwipsPerPixel, area.y() * kTwipsPerPixel, area.width() * kTwipsPerPixel,
                     area.height() * kTwipsPerPixel});
  };
  if (primary != nullptr) add(primary);
  for (const QScreen* screen : QGuiApplication::screens()) {
    // The primary went in first, so it is passed over here to appear once.
    if (screen != primary) add(screen);
  }
  return areas;
}

}  // namespace platform
