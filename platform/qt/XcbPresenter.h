#pragma once
// Puts a form's composed pixels straight into its X window, band by band
// (FormBands). The toolkit would otherwise keep a buffer of the whole window
// for its whole life, as large as the form's own image, only to copy a few
// small rectangles out of it each second.
#include <QRect>

#include <cstdint>
#include <memory>

#include "platform/qt/FormBands.h"
#include "platform/raster/Colour.h"

struct xcb_connection_t;

namespace platform {

class Form;

class XcbPresenter {
 public:
  // Null unless the application runs on X11 and the window's visual takes
  // 32-bit pixels with red, green and blue where 0x00RRGGBB holds them.
  static std::unique_ptr<XcbPresenter> ForWindow(std::uintptr_t window);
  ~XcbPresenter();
  XcbPresenter(const XcbPresenter&) = delete;
  XcbPresenter& operator=(const XcbPresenter&) = delete;

  // `part` in form pixels; see FormBands::Present.
  void Present(const Form& form, const QRect& part, int scale, FormBands::Content content);
  // Device pixels outside the form's squares, in one colour.
  void Fill(const QRect& device, Colour colour);
  // Forgets what was sent: the window was resized or scaled.
  void Forget() { bands_.Forget(); }
  void Flush();

 private:
  XcbPresenter(xcb_connection_t* connection, std::uint32_t window, std::uint8_t depth);

  xcb_connection_t* connection_;
  std::uint32_t window_;
  std::uint32_t context_ = 0;
  std::uint8_t depth_;
  FormBands bands_;
  FormBands::Sink send_;
};

}  // namespace platform
