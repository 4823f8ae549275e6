// Run with QT_SCALE_FACTOR set, on a private X server of its own: what the X
// server holds in the window is the form's picture in whole squares, after
// the first map and after every kind of repaint the window sends itself.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "platform/forms/Compose.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/GuiApplication.h"
#include "platform/raster/Colour.h"
#include "tests/desktop/Processes.h"
#include "tests/desktop/XSession.h"

namespace {

using platform::Colour;

// Made before the application, so ended after it at exit.
const desktop_test::XSession* Session() {
  static const std::unique_ptr<desktop_test::XSession> session = [] {
    if (!desktop_test::Installed("Xvfb")) return std::unique_ptr<desktop_test::XSession>();
    auto started = std::make_unique<desktop_test::XSession>(false);
    if (started->display().empty()) return std::unique_ptr<desktop_test::XSession>();
    setenv("DISPLAY", started->display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // Nothing here may reach the user's session bus.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
    return started;
  }();
  if (session) platform::EnsureGuiApplication();
  return session.get();
}

xcb_connection_t* Connection() {
  return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// Lets the server handle what it was sent, and nothing else.
void RoundTrip() { std::free(xcb_get_input_focus_reply(Connection(), xcb_get_input_focus(Connection()), nullptr)); }

// Lets the window handle what it has posted and the server what it was sent.
void Settle() {
  for (int round = 0; round < 3; ++round) {
    QCoreApplication::processEvents();
    std::free(xcb_get_input_focus_reply(Connection(), xcb_get_input_focus(Connection()), nullptr));
  }
}

class XcbWindow : public testing::Test {
 protected:
  void SetUp() override {
    if (Session() == nullptr) GTEST_SKIP() << "needs Xvfb (scripts/ensure-deps.sh test installs it)";
    form_ = std::make_shared<platform::Form>("frmShown");
    form_->SetClientSizeTwips(41 * 15.0, 23 * 15.0);
    box_ = form_->Add<platform::PictureBox>("picPattern");
    box_->SetBoundsTwips(3 * 15.0, 2 * 15.0, 30 * 15.0, 17 * 15.0);
    // Every pixel differs from its neighbours, so a square that is too wide,
    // too narrow, blended or misplaced shows.
    Paint(0);
    window_ = std::make_unique<platform::FormWindow>(*form_);
    window_->show();
    QElapsedTimer waited;
    waited.start();
    while (!window_->isExposed() && waited.elapsed() < 10000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    Settle();
  }

  void Paint(int seed, int left = 0, int top = 0, int right = 1 << 20, int bottom = 1 << 20) {
    platform::Image& inside = box_->PersistentImage();
    for (int y = std::max(top, 0); y < std::min(bottom, inside.Height()); ++y) {
      for (int x = std::max(left, 0); x < std::min(right, inside.Width()); ++x) {
        inside.SetPixel(x, y, platform::Rgb(static_cast<std::uint8_t>(x * 8 + seed), static_cast<std::uint8_t>(y * 14),
                                            static_cast<std::uint8_t>((x + y + seed) % 2 * 255)));
      }
    }
  }

  // The window's device pixels as the X server holds them, against the form.
  void ExpectShownIsTheForm(const char* when) {
    SCOPED_TRACE(when);
    const platform::Image picture = platform::ComposeForm(*form_);
    const double ratio = window_->devicePixelRatio();
    const int scale = std::max(1, static_cast<int>(std::lround(ratio)));
    const auto width = static_cast<std::uint16_t>(picture.Width() * scale);
    const auto height = static_cast<std::uint16_t>(picture.Height() * scale);
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        Connection(),
        xcb_get_image(Connection(), XCB_IMAGE_FORMAT_Z_PIXMAP, static_cast<xcb_window_t>(window_->winId()), 0, 0,
                      width, height, ~0u),
        nullptr);
    ASSERT_NE(reply, nullptr) << "the window's pixels could not be read";
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> owned(reply, &std::free);
    ASSERT_EQ(xcb_get_image_data_length(reply), width * height * 4);
    const auto* shown = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const Colour want = picture.Pixel(x / scale, y / scale);
        const std::uint32_t got = shown[y * width + x];
        ASSERT_EQ(platform::Rgb(static_cast<std::uint8_t>(got >> 16), static_cast<std::uint8_t>(got >> 8),
                                static_cast<std::uint8_t>(got)),
                  want)
            << "device pixel " << x << "," << y << " at device pixel ratio " << ratio;
      }
    }
  }

  // A form rectangle repainted the way a drawing on the form asks for it.
  void Changed(int x, int y, int width, int height) {
    window_->UpdateFormRect(x, y, width, height);
    Settle();
  }

  std::shared_ptr<platform::Form> form_;
  std::shared_ptr<platform::PictureBox> box_;
  std::unique_ptr<platform::FormWindow> window_;
};

TEST_F(XcbWindow, HoldsTheFormAfterMapAndAfterEachChange) {
  ExpectShownIsTheForm("first map");

  // The box's inside starts at form pixel (3, 2) plus its border.
  Paint(1, 4, 3, 12, 9);
  Changed(0, 0, 20, 14);
  ExpectShownIsTheForm("a changed rectangle");

  // A rectangle overlapping the one just sent changes part of it; the first
  // one's old pixels then come back, and must be sent although they are
  // what that rectangle was last sent with.
  Paint(0, 4, 3, 12, 9);
  Changed(0, 0, 20, 14);
  Paint(7, 8, 6, 14, 9);
  Changed(10, 8, 20, 10);
  Paint(0, 8, 6, 14, 9);
  Changed(0, 0, 20, 14);
  ExpectShownIsTheForm("overlapping rectangles changed back");

  window_->UpdateAll();
  Settle();
  ExpectShownIsTheForm("a whole repaint");
}

// Pixels the window already shows are not sent again: a mark drawn into the
// window behind its back stays until the window is asked to repaint all.
TEST_F(XcbWindow, SendsNoRectangleWhosePixelsItAlreadyShows) {
  Changed(0, 0, 20, 14);
  const std::uint32_t black = 0;
  xcb_gcontext_t context = xcb_generate_id(Connection());
  xcb_create_gc(Connection(), context, static_cast<xcb_window_t>(window_->winId()), XCB_GC_FOREGROUND, &black);
  const xcb_rectangle_t mark{0, 0, 4, 4};
  xcb_poly_fill_rectangle(Connection(), static_cast<xcb_window_t>(window_->winId()), context, 1, &mark);
  xcb_free_gc(Connection(), context);
  Changed(0, 0, 20, 14);
  xcb_get_image_reply_t* reply = xcb_get_image_reply(
      Connection(),
      xcb_get_image(Connection(), XCB_IMAGE_FORMAT_Z_PIXMAP, static_cast<xcb_window_t>(window_->winId()), 0, 0, 1, 1,
                    ~0u),
      nullptr);
  ASSERT_NE(reply, nullptr);
  std::uint32_t corner;
  std::memcpy(&corner, xcb_get_image_data(reply), sizeof corner);
  std::free(reply);
  EXPECT_EQ(corner & 0xFFFFFF, 0u) << "an unchanged rectangle was sent again";

  window_->UpdateAll();
  Settle();
  ExpectShownIsTheForm("a whole repaint after the mark");
}

// A timer's tick sends what it changed as it ends, with no turn of the event
// loop in between; a change made in a loop run inside the tick (a modal
// box's) is sent by that loop, not held until the tick ends.
TEST_F(XcbWindow, ATicksChangesAreSentAsTheTickEnds) {
  {
    const platform::FormWindow::SendAtEnd tick;
    Paint(3, 4, 3, 12, 9);
    window_->UpdateFormRect(0, 0, 20, 14);
  }
  RoundTrip();
  ExpectShownIsTheForm("a tick's change");

  bool checked = false;
  {
    const platform::FormWindow::SendAtEnd tick;
    QEventLoop modal;
    QTimer::singleShot(0, &modal, [&] {
      Paint(5, 4, 3, 12, 9);
      window_->UpdateFormRect(0, 0, 20, 14);
      QTimer::singleShot(0, &modal, [&] {
        modal.quit();
        RoundTrip();
        checked = true;
        ExpectShownIsTheForm("a change inside a loop the tick runs");
      });
    });
    modal.exec();
  }
  EXPECT_TRUE(checked);
}

}  // namespace
