// Run with QT_SCALE_FACTOR set: at every ratio what the window paints is the
// form's 1:1 picture with each pixel a square of round(ratio) device pixels.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPixmap>

#include <cmath>
#include <memory>

#include "platform/forms/Compose.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/GuiApplication.h"
#include "platform/raster/Colour.h"

namespace {

using platform::Colour;

TEST(HighDpi, ScreenshotIsThePictureInWholeSquares) {
  platform::EnsureGuiApplication();
  auto form = std::make_shared<platform::Form>("frmScaled");
  form->SetClientSizeTwips(41 * 15.0, 23 * 15.0);
  auto box = form->Add<platform::PictureBox>("picPattern");
  box->SetBoundsTwips(3 * 15.0, 2 * 15.0, 30 * 15.0, 17 * 15.0);
  // Every pixel of the box's inside differs from its neighbours, so a square
  // that is too wide, too narrow or blended shows.
  platform::Image& inside = box->PersistentImage();
  for (int y = 0; y < inside.Height(); ++y) {
    for (int x = 0; x < inside.Width(); ++x) {
      inside.SetPixel(x, y, platform::Rgb(static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y * 14),
                                          static_cast<std::uint8_t>((x + y) % 2 * 255)));
    }
  }
  const platform::Image picture = platform::ComposeForm(*form);

  platform::FormWindow window(*form);
  window.show();
  QElapsedTimer waited;
  waited.start();
  while (!window.isExposed() && waited.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  QCoreApplication::processEvents();
  const QImage shot = window.StoredPixels().convertToFormat(QImage::Format_RGB32);
  const double ratio = window.devicePixelRatio();
  const int scale = std::max(1, static_cast<int>(std::lround(ratio)));
  SCOPED_TRACE("device pixel ratio " + std::to_string(ratio));
  ASSERT_GE(shot.width(), picture.Width() * scale);
  ASSERT_GE(shot.height(), picture.Height() * scale);
  // The window holds the squares and at most a device pixel's rounding more.
  EXPECT_LE(shot.width(), picture.Width() * scale + static_cast<int>(std::ceil(ratio)));
  EXPECT_LE(shot.height(), picture.Height() * scale + static_cast<int>(std::ceil(ratio)));
  for (int y = 0; y < picture.Height() * scale; ++y) {
    for (int x = 0; x < picture.Width() * scale; ++x) {
      const Colour want = picture.Pixel(x / scale, y / scale);
      const QRgb got = shot.pixel(x, y);
      ASSERT_EQ(platform::Rgb(static_cast<std::uint8_t>(qRed(got)), static_cast<std::uint8_t>(qGreen(got)),
                              static_cast<std::uint8_t>(qBlue(got))),
                want)
          << "device pixel " << x << "," << y;
    }
  }
}

}  // namespace
