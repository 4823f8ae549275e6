/*
 * Sends pixels to an X window over Qt's own connection, which it borrows and does not close.
 * ForWindow admits only windows whose visual takes the pixels as they lie in memory. The
 * constructor then makes a graphics context and the send_ callback, which Present hands to bands_.
 * Present and Fill only queue requests, so a refresh needs Flush at its end.
 */
#include "platform/qt/XcbPresenter.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <sys/socket.h>
#include <xcb/xcb.h>

#include <bit>
#include <cstdlib>

#include "platform/qt/ImageConversion.h"

namespace platform {

namespace {

constexpr std::uint32_t kRedMask = 0xFF0000, kGreenMask = 0x00FF00, kBlueMask = 0x0000FF;

struct Visual {
  std::uint8_t depth = 0;
  const xcb_visualtype_t* type = nullptr;
};

// The depth belongs to the list that holds the visual, not to the visual itself, so both are
// returned. An unknown id gives a null type, which TakesOurPixels refuses.
Visual FindVisual(const xcb_setup_t* setup, xcb_visualid_t id) {
  for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens)) {
    for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem; xcb_depth_next(&depths)) {
      for (auto types = xcb_depth_visuals_iterator(depths.data); types.rem; xcb_visualtype_next(&types)) {
        if (types.data->visual_id == id) return {depths.data->depth, types.data};
      }
    }
  }
  return {};
}

bool TakesOurPixels(const xcb_setup_t* setup, const Visual& visual) {
  if (visual.type == nullptr || std::endian::native != std::endian::little) return false;
  if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
  const xcb_visualtype_t& type = *visual.type;
  if (type._class != XCB_VISUAL_CLASS_TRUE_COLOR && type._class != XCB_VISUAL_CLASS_DIRECT_COLOR) return false;
  if (type.red_mask != kRedMask || type.green_mask != kGreenMask || type.blue_mask != kBlueMask) return false;
  for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats)) {
    if (formats.data->depth != visual.depth) continue;
    // The first format of this depth decides. Depth 24 may be stored in 32 bits or packed in 24,
    // and only the former matches our rows.
    return formats.data->bits_per_pixel == 32 && formats.data->scanline_pad == 32;
  }
  return false;
}

}  // namespace

std::unique_ptr<XcbPresenter> XcbPresenter::ForWindow(std::uintptr_t window) {
  if (!QGuiApplication::platformName().startsWith(QLatin1String("xcb"))) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return nullptr;
  xcb_connection_t* connection = x11->connection();
  const auto id = static_cast<xcb_window_t>(window);
  xcb_get_window_attributes_reply_t* attributes =
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr);
  if (attributes == nullptr) return nullptr;
  const Visual visual = FindVisual(xcb_get_setup(connection), attributes->visual);
  // The reply is ours to free. visual.type stays valid, as it points into the setup data that the
  // connection owns.
  std::free(attributes);
  if (!TakesOurPixels(xcb_get_setup(connection), visual)) return nullptr;
  return std::unique_ptr<XcbPresenter>(new XcbPresenter(connection, id, visual.depth));
}

XcbPresenter::XcbPresenter(xcb_connection_t* connection, std::uint32_t window, std::uint8_t depth)
    : connection_(connection), window_(window), depth_(depth) {
  context_ = xcb_generate_id(connection_);
  const std::uint32_t noExposures = 0;
  xcb_create_gc(connection_, context_, window_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
  // Captures this, which holds because the presenter cannot be copied. Rows go out without
  // padding: at 32 bits a pixel and a 32-bit pad, 10 x 4 pixels are exactly 160 bytes.
  send_ = [this](const std::uint32_t* pixels, int width, int height, int deviceX, int deviceY) {
    xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, context_, static_cast<std::uint16_t>(width),
                  static_cast<std::uint16_t>(height), static_cast<std::int16_t>(deviceX),
                  static_cast<std::int16_t>(deviceY), 0, depth_,
                  static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height) * sizeof *pixels,
                  reinterpret_cast<const std::uint8_t*>(pixels));
  };
  // A refresh sends several read-outs and meters at once. A local socket
  // stops taking more once a quarter of its buffer is unread, and waiting
  // for the server to read costs a wake-up; the largest buffer allowed
  // holds a refresh.
  const int fd = xcb_get_file_descriptor(connection_);
  int buffer = 0;
  socklen_t length = sizeof buffer;
  constexpr int kWanted = 1 << 20;
  // Only raises the buffer: one already at 1 << 20 bytes or more is left alone. A refusal is
  // ignored, since sending works with a smaller buffer too.
  if (getsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, &length) == 0 && buffer < kWanted) {
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &kWanted, sizeof kWanted);
  }
}

XcbPresenter::~XcbPresenter() {
  xcb_free_gc(connection_, context_);
  // Sends the queued release now rather than with some later request on the shared connection.
  xcb_flush(connection_);
}

void XcbPresenter::Present(const Form& form, const QRect& part, int scale, FormBands::Content content) {
  bands_.Present(form, part, scale, content, send_);
}

void XcbPresenter::Fill(const QRect& device, Colour colour) {
  if (device.isEmpty()) return;
  // The foreground is a raw pixel in the window's layout, so red and blue change places:
  // 0x00332211 becomes 0xFF112233.
  const std::uint32_t pixel = ToQRgb(colour);
  xcb_change_gc(connection_, context_, XCB_GC_FOREGROUND, &pixel);
  const xcb_rectangle_t rectangle{static_cast<std::int16_t>(device.x()), static_cast<std::int16_t>(device.y()),
                                  static_cast<std::uint16_t>(device.width()),
                                  static_cast<std::uint16_t>(device.height())};
  xcb_poly_fill_rectangle(connection_, window_, context_, 1, &rectangle);
}

void XcbPresenter::Flush() { xcb_flush(connection_); }

}  // namespace platform
