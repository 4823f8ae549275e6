#pragma once
// A form shown as a layer of the desktop: anchored to the top-left corner of
// the output that holds its place, with that place as its margins, on the
// top layer (above windows) while the form is on top and on the bottom layer
// (on the desktop, under windows) otherwise. Dragging its background moves
// it; a click gives it the keyboard. Its pixels are the form's composed
// client area, written into shared memory at the output's whole-number scale.
// Once an assistive technology is active a stand-in window carries its
// accessible tree (LayerAccessibleWindow).
#include <QAccessible>
#include <QObject>
#include <QPoint>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/forms/Services.h"
#include "platform/raster/Image.h"

struct wl_buffer;
struct wl_surface;
struct zwlr_layer_surface_v1;

namespace platform {

class CommandButton;
class Form;
class LayerAccessibleWindow;
class LayerShell;

class LayerFormView : public FormView, public QAccessible::ActivationObserver {
 public:
  LayerFormView(Form& form, LayerShell& shell);
  ~LayerFormView() override;
  LayerFormView(const LayerFormView&) = delete;
  LayerFormView& operator=(const LayerFormView&) = delete;

  void Invalidate() override;
  void InvalidateRect(int x, int y, int width, int height) override;
  void GeometryChanged() override;
  void SetOnTop(bool onTop) override;
  void Raise() override {}

  wl_surface* Surface() const { return surface_; }
  // The surface's top-left corner in the compositor's layout, and whether
  // the compositor shows it.
  QPoint ScreenOrigin() const { return {outputX_ + left_, outputY_ + top_}; }
  bool Shown() const { return configured_; }
  void accessibilityActiveChanged(bool active) override;
  // Input, in the surface's pixels.
  void PointerAt(double x, double y);
  void PointerButton(bool pressed);
  // A key's symbol and character in the keyboard's keymap.
  void KeyPressed(std::uint32_t symbol, char32_t character, bool shift);
  // The compositor's answers.
  void Configured(std::uint32_t serial);
  void Closed();
  void Released(wl_buffer* buffer);

 private:
  struct Buffer {
    wl_buffer* buffer = nullptr;
    void* pixels = nullptr;
    std::size_t bytes = 0;
    bool busy = false;
  };
  void Create();
  void Place();
  void Paint();
  void SchedulePaint();
  Buffer* FreeBuffer();
  void DropBuffers();
  // Runs once the current event has ended: a click may unload the form,
  // and with it this view.
  void Later(std::function<void(Form&)> action);

  Form& form_;
  LayerShell& shell_;
  QObject context_;
  wl_surface* surface_ = nullptr;
  zwlr_layer_surface_v1* layer_ = nullptr;
  bool configured_ = false;
  bool paintPosted_ = false;
  int width_ = 0, height_ = 0;
  // The output the surface is on, and its margins from that output's corner.
  int outputX_ = 0, outputY_ = 0;
  // Device pixels per form pixel: the output's scale, each form pixel drawn
  // as a square of them.
  int scale_ = 1;
  int left_ = 0, top_ = 0;
  std::vector<Buffer> buffers_;
  std::unique_ptr<LayerAccessibleWindow> accessible_;
  Image composed_;
  double pointerX_ = 0, pointerY_ = 0;
  CommandButton* pressed_ = nullptr;
  bool dragging_ = false;
  double pressX_ = 0, pressY_ = 0;
  int pressLeft_ = 0, pressTop_ = 0;
};

}  // namespace platform
