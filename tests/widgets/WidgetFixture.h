#pragma once
// The widgets on Qt's offscreen platform, and the class's own rendering of the
// same settings on a borderless form holding one picture box of a given size.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <memory>

#include "platform/forms/Compose.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Units.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/ImageConversion.h"

namespace widgetstest {

struct ReferenceBox {
  ReferenceBox(int width, int height, int border = 0) {
    form->BorderStyle(platform::FormBorder::kNone);
    form->SetClientSizeTwips(width * platform::kTwipsPerPixel, height * platform::kTwipsPerPixel);
    box->BorderStyle(border == 0 ? 0 : 1);
    box->Appearance(border == 2 ? 1 : 0);
    box->SetBoundsTwips(0, 0, width * platform::kTwipsPerPixel, height * platform::kTwipsPerPixel);
  }
  QImage Image() const { return platform::ToQImage(platform::ComposeForm(*form)); }

  std::shared_ptr<platform::Form> form = std::make_shared<platform::Form>("frmReference");
  std::shared_ptr<platform::PictureBox> box = form->Add<platform::PictureBox>("picReference");
};

// A widget of that size, shown off screen: a hidden widget hears of a new
// size only when it is shown (or grabbed).
inline void Sized(QWidget& widget, int width, int height) {
  widget.setAttribute(Qt::WA_DontShowOnScreen);
  widget.resize(width, height);
  widget.show();
}

// What the widget paints, as an image of its own size at one device pixel per pixel.
inline QImage Grabbed(QWidget& widget) {
  return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The first differing pixel, for a readable failure.
inline ::testing::AssertionResult SamePixels(const QImage& actual, const QImage& expected) {
  if (actual.size() != expected.size()) {
    return ::testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height() << ", expected "
                                         << expected.width() << "x" << expected.height();
  }
  for (int y = 0; y < actual.height(); ++y) {
    for (int x = 0; x < actual.width(); ++x) {
      if (actual.pixel(x, y) != expected.pixel(x, y)) {
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex
                                             << actual.pixel(x, y) << ", expected " << expected.pixel(x, y);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

class WidgetTest : public ::testing::Test {
 protected:
  WidgetTest() { platform::EnsureGuiApplication(); }
};

}  // namespace widgetstest
