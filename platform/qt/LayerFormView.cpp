/*
 * Draws a form onto a layer-shell surface of its own and turns pointer and key input into button
 * clicks, drags and key presses on the form. Create makes the surface without contents; the
 * compositor's configure answer then lets Paint attach a shared-memory buffer, and later changes
 * reach Paint through SchedulePaint. Place turns the form's position into an output and margins.
 * Clicks, keys and the close request go through Later, since a handler may destroy this view.
 * Requests are only queued until a flush sends them.
 */
#include "platform/qt/LayerFormView.h"

#include <QTimer>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "automation/AutomationError.h"
#include "layer-shell-client.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Compose.h"
#include "platform/forms/Form.h"
#include "platform/forms/Keys.h"
#include "platform/forms/Units.h"
#include "platform/qt/ImageConversion.h"
#include "platform/qt/LayerAccessibleWindow.h"
#include "platform/qt/LayerShell.h"

namespace platform {

namespace {

LayerFormView& ViewOf(void* data) { return *static_cast<LayerFormView*>(data); }

void Configure(void* data, zwlr_layer_surface_v1*, std::uint32_t serial, std::uint32_t, std::uint32_t) {
  ViewOf(data).Configured(serial);
}
void Close(void* data, zwlr_layer_surface_v1*) { ViewOf(data).Closed(); }
// The Wayland library keeps a pointer to a listener table, not a copy, so the tables are constants
// that outlive the surfaces and buffers they serve.
constexpr zwlr_layer_surface_v1_listener kLayer{Configure, Close};

void Release(void* data, wl_buffer* buffer) { ViewOf(data).Released(buffer); }
constexpr wl_buffer_listener kBuffer{Release};

std::uint32_t LayerFor(bool onTop) { return onTop ? ZWLR_LAYER_SHELL_V1_LAYER_TOP : ZWLR_LAYER_SHELL_V1_LAYER_BOTTOM; }

}  // namespace

LayerFormView::LayerFormView(Form& form, LayerShell& shell) : form_(form), shell_(shell) {
  shell_.Add(this);
  // The surface is made once the current event has ended, so a place or size
  // set while the form loads is its first.
  QTimer::singleShot(0, &context_, [this] { Create(); });
  // Nothing of the accessible tree is made until an assistive technology asks.
  QAccessible::installActivationObserver(this);
  if (QAccessible::isActive()) accessibilityActiveChanged(true);
}

LayerFormView::~LayerFormView() {
  QAccessible::removeActivationObserver(this);
  if (accessible_) {
    accessible_->FormGone();
    QAccessibleEvent hidden(accessible_.get(), QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&hidden);
    accessible_.reset();
  }
  shell_.Remove(this);
  DropBuffers();
  if (layer_ != nullptr) zwlr_layer_surface_v1_destroy(layer_);
  if (surface_ != nullptr) wl_surface_destroy(surface_);
  shell_.Flush();
}

// Place comes first because the output, size and margins sent below are its results. The closing
// commit carries no buffer, as the protocol demands: the compositor replies with a configure
// event, and only after that may Paint attach pixels.
void LayerFormView::Create() {
  surface_ = wl_compositor_create_surface(shell_.Compositor());
  Place();
  const LayerShell::Output* output = nullptr;
  for (const LayerShell::Output& candidate : shell_.Outputs())
    if (candidate.x == outputX_ && candidate.y == outputY_) output = &candidate;
  layer_ = zwlr_layer_shell_v1_get_layer_surface(shell_.Shell(), surface_, output ? output->output : nullptr,
                                                 LayerFor(form_.TopMost()), "tarnwick");
  zwlr_layer_surface_v1_add_listener(layer_, &kLayer, this);
  zwlr_layer_surface_v1_set_anchor(layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT);
  zwlr_layer_surface_v1_set_size(layer_, static_cast<std::uint32_t>(width_), static_cast<std::uint32_t>(height_));
  // Margins go in the order top, right, bottom, left; the right and bottom ones have no effect on
  // a surface anchored top and left.
  zwlr_layer_surface_v1_set_margin(layer_, top_, 0, 0, left_);
  // Pushes nothing else aside.
  zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);
  // On-demand keyboard focus exists from version 4 of the protocol; below that the surface stays
  // at the default, which takes no keyboard input.
  if (shell_.ShellVersion() >= 4) {
    zwlr_layer_surface_v1_set_keyboard_interactivity(layer_, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND);
  }
  wl_surface_commit(surface_);
  shell_.Flush();
}

// The output holding the form's place (outer top-left corner), or the first.
void LayerFormView::Place() {
  // A size of 0 would ask the compositor to choose, which the protocol refuses for a surface not
  // anchored to opposite edges.
  width_ = std::max(1, form_.ClientPixelWidth());
  height_ = std::max(1, form_.ClientPixelHeight());
  const int x = PixelsFromTwips(form_.Left()), y = PixelsFromTwips(form_.Top());
  const auto& outputs = shell_.Outputs();
  // The left and top edges belong to an output, the right and bottom ones do not. With outputs at
  // 0 and 1920, both 1920 wide, a form at x 2000 falls on the second and gets a left margin of 80.
  auto holder = std::find_if(outputs.begin(), outputs.end(), [&](const LayerShell::Output& o) {
    return x >= o.x && y >= o.y && x < o.x + o.width && y < o.y + o.height;
  });
  const bool onAnOutput = holder != outputs.end();
  if (!onAnOutput) holder = outputs.begin();
  outputX_ = holder->x;
  outputY_ = holder->y;
  // Buffers are sized in device pixels, so a new scale makes the old ones the wrong size even when
  // the form's own size is unchanged.
  if (holder->scale != scale_) DropBuffers();
  scale_ = holder->scale;
  left_ = onAnOutput ? x - outputX_ : 0;
  top_ = onAnOutput ? y - outputY_ : 0;
}

void LayerFormView::accessibilityActiveChanged(bool active) {
  if (!active || accessible_) return;
  accessible_ = std::make_unique<LayerAccessibleWindow>(form_, *this);
  // As a form window tells when it is shown.
  QAccessibleEvent shown(accessible_.get(), QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

void LayerFormView::Configured(std::uint32_t serial) {
  if (layer_ == nullptr) return;
  zwlr_layer_surface_v1_ack_configure(layer_, serial);
  configured_ = true;
  Paint();
}

// The compositor takes the surface away when its output goes (a monitor
// unplugged): it comes back on the first output left, and with none left
// the desktop has closed the window.
void LayerFormView::Closed() {
  DropBuffers();
  zwlr_layer_surface_v1_destroy(layer_);
  wl_surface_destroy(surface_);
  layer_ = nullptr;
  surface_ = nullptr;
  configured_ = false;
  shell_.Flush();
  if (!shell_.Outputs().empty()) {
    QTimer::singleShot(0, &context_, [this] { Create(); });
    return;
  }
  Later([](Form& form) {
    if (form.onCloseRequest) {
      form.onCloseRequest();
    } else if (form.ControlBox()) {
      form.Unload();
    }
  });
}

// Keeps the form's handle rather than a pointer and gives the timer no context object, so the
// action still runs if only this view has gone and is dropped when the handle no longer finds a
// form.
void LayerFormView::Later(std::function<void(Form&)> action) {
  const std::int64_t hwnd = form_.hWnd();
  QTimer::singleShot(0, [hwnd, action = std::move(action)] {
    Form* form = Form::FromHwnd(hwnd);
    if (form == nullptr) return;
    // An error raised by an event handler has no caller to reach.
    try {
      action(*form);
    } catch (const automation::AutomationError& error) {
      Services::Errors().Report(error);
    }
  });
}

void LayerFormView::Invalidate() { SchedulePaint(); }

void LayerFormView::InvalidateRect(int, int, int, int) { SchedulePaint(); }

void LayerFormView::SchedulePaint() {
  if (paintPosted_) return;
  paintPosted_ = true;
  QTimer::singleShot(0, &context_, [this] {
    // Cleared before painting, so a change made while the form is composed posts another paint.
    paintPosted_ = false;
    Paint();
  });
}

void LayerFormView::GeometryChanged() {
  if (layer_ == nullptr) return;
  const int width = width_, height = height_;
  Place();
  if (width != width_ || height != height_) {
    DropBuffers();
    zwlr_layer_surface_v1_set_size(layer_, static_cast<std::uint32_t>(width_), static_cast<std::uint32_t>(height_));
  }
  zwlr_layer_surface_v1_set_margin(layer_, top_, 0, 0, left_);
  wl_surface_commit(surface_);
  shell_.Flush();
  SchedulePaint();
}

void LayerFormView::SetOnTop(bool onTop) {
  // Moving an existing surface to another layer came with version 2. Before the surface exists the
  // call can be skipped, as Create asks the form for TopMost.
  if (layer_ == nullptr || shell_.ShellVersion() < 2) return;
  zwlr_layer_surface_v1_set_layer(layer_, LayerFor(onTop));
  wl_surface_commit(surface_);
  shell_.Flush();
}

// Gives a buffer the compositor is not using, or null, on which Paint tries again later. The
// pointer holds only until buffers_ next grows or is cleared.
LayerFormView::Buffer* LayerFormView::FreeBuffer() {
  for (Buffer& buffer : buffers_)
    if (!buffer.busy) return &buffer;
  // Two are enough: one shown, one being drawn.
  if (buffers_.size() >= 2) return nullptr;
  // In bytes, four to a pixel: a form of 300 by 200 at scale 2 has a stride of 2400 and takes 2400
  // times 400, or 960000, bytes.
  const int stride = width_ * scale_ * 4;
  Buffer made;
  made.bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height_ * scale_);
  const int fd = memfd_create("tarnwick-layer", MFD_CLOEXEC);
  if (fd < 0) return nullptr;
  if (ftruncate(fd, static_cast<off_t>(made.bytes)) != 0) {
    close(fd);
    return nullptr;
  }
  made.pixels = mmap(nullptr, made.bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (made.pixels == MAP_FAILED) {
    close(fd);
    return nullptr;
  }
  wl_shm_pool* pool = wl_shm_create_pool(shell_.Shm(), fd, static_cast<std::int32_t>(made.bytes));
  made.buffer = wl_shm_pool_create_buffer(pool, 0, width_ * scale_, height_ * scale_, stride, WL_SHM_FORMAT_XRGB8888);
  // The buffer keeps the pool's memory alive at the compositor, and our mapping outlasts the
  // descriptor, so both pool and descriptor can go at once.
  wl_shm_pool_destroy(pool);
  close(fd);
  wl_buffer_add_listener(made.buffer, &kBuffer, this);
  buffers_.push_back(made);
  return &buffers_.back();
}

void LayerFormView::Released(wl_buffer* buffer) {
  for (Buffer& known : buffers_)
    if (known.buffer == buffer) known.busy = false;
}

void LayerFormView::DropBuffers() {
  for (Buffer& buffer : buffers_) {
    wl_buffer_destroy(buffer.buffer);
    munmap(buffer.pixels, buffer.bytes);
  }
  buffers_.clear();
}

// The whole client area each time: a buffer handed back may show a frame
// older than the last.
void LayerFormView::Paint() {
  if (!configured_ || layer_ == nullptr || !form_.IsLoaded()) return;
  Buffer* buffer = FreeBuffer();
  if (buffer == nullptr) {
    // Both are with the compositor: try again once one is back.
    QTimer::singleShot(16, &context_, [this] { SchedulePaint(); });
    return;
  }
  ComposeForm(form_, 0, 0, width_, height_, composed_);
  const int width = std::min(width_, composed_.Width());
  // Counted in pixels here, not in bytes as in FreeBuffer, because it steps through 32-bit values.
  const std::size_t stride = static_cast<std::size_t>(width_ * scale_);
  std::vector<std::uint32_t> scratch(static_cast<std::size_t>(width_));
  std::vector<std::uint32_t> converted(static_cast<std::size_t>(width_));
  auto* pixels = static_cast<std::uint32_t*>(buffer->pixels);
  for (int y = 0; y < height_ && y < composed_.Height(); ++y) {
    std::uint32_t* row = pixels + static_cast<std::size_t>(y * scale_) * stride;
    if (scale_ == 1) {
      ToQRgbRow(composed_.Read(y, 0, width, scratch.data()), row, width);
      continue;
    }
    // Each pixel is repeated across the first device row, which is then copied below. At scale 2,
    // form row 3 fills device row 6 and is copied to row 7.
    ToQRgbRow(composed_.Read(y, 0, width, scratch.data()), converted.data(), width);
    for (int x = 0; x < width; ++x) std::fill_n(row + x * scale_, scale_, converted[static_cast<std::size_t>(x)]);
    for (int copy = 1; copy < scale_; ++copy) std::copy_n(row, stride, row + static_cast<std::size_t>(copy) * stride);
  }
  buffer->busy = true;
  wl_surface_set_buffer_scale(surface_, scale_);
  wl_surface_attach(surface_, buffer->buffer, 0, 0);
  wl_surface_damage(surface_, 0, 0, width_, height_);
  wl_surface_commit(surface_);
  shell_.Flush();
}

// The position is kept even when nothing is dragged, because button events carry none and
// PointerButton uses the last one. In a drag begun at x 10 with a left margin of 100, a pointer at
// 35.4 gives a margin of 125.
void LayerFormView::PointerAt(double x, double y) {
  pointerX_ = x;
  pointerY_ = y;
  if (!dragging_) return;
  // While the button is held the compositor gives the pointer relative to
  // where the surface was at the press: the margins are those at the press
  // and the pointer's travel since.
  left_ = pressLeft_ + static_cast<int>(std::lround(x - pressX_));
  top_ = pressTop_ + static_cast<int>(std::lround(y - pressY_));
  if (layer_ == nullptr) return;
  zwlr_layer_surface_v1_set_margin(layer_, top_, 0, 0, left_);
  wl_surface_commit(surface_);
  shell_.Flush();
}

void LayerFormView::PointerButton(bool pressed) {
  // Rounded down, not towards zero, so that -0.5 lies outside the form and is not taken for pixel
  // 0.
  const int x = static_cast<int>(std::floor(pointerX_)), y = static_cast<int>(std::floor(pointerY_));
  if (pressed) {
    pressed_ = ButtonAt(form_, x, y);
    if (pressed_ != nullptr) {
      // A disabled button still takes the press, without being shown pressed, so pressing it does
      // not start a drag.
      if (pressed_->Enabled()) pressed_->Pressed(true);
      return;
    }
    dragging_ = true;
    pressX_ = pointerX_;
    pressY_ = pointerY_;
    pressLeft_ = left_;
    pressTop_ = top_;
    return;
  }
  if (dragging_) {
    dragging_ = false;
    form_.ViewMoved((outputX_ + left_) * kTwipsPerPixel, (outputY_ + top_) * kTwipsPerPixel);
    return;
  }
  CommandButton* button = pressed_;
  pressed_ = nullptr;
  if (button == nullptr) return;
  button->Pressed(false);
  if (ButtonAt(form_, x, y) != button) return;
  // The button may be gone before this runs, so its pointer is only compared with the form's
  // present controls until it is found among them.
  Later([button](Form& form) {
    const auto& controls = form.AllControls();
    if (std::any_of(controls.begin(), controls.end(), [button](const auto& c) { return c.get() == button; }))
      button->Click();
  });
}

// Named keys are recognised by symbol; otherwise only ASCII letters and digits pass, keypad digits
// among them by their character. Shift with Tab counts as Backtab whether the keymap reports Tab
// or ISO_Left_Tab.
void LayerFormView::KeyPressed(std::uint32_t symbol, char32_t character, bool shift) {
  Key pressed = Key::Character;
  char letter = 0;
  switch (symbol) {
    case XKB_KEY_Tab: pressed = shift ? Key::Backtab : Key::Tab; break;
    case XKB_KEY_ISO_Left_Tab: pressed = Key::Backtab; break;
    case XKB_KEY_space: pressed = Key::Space; break;
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter: pressed = Key::Return; break;
    default:
      if (character >= U'0' && character <= U'9') letter = static_cast<char>(character);
      if ((character >= U'a' && character <= U'z') || (character >= U'A' && character <= U'Z'))
        letter = static_cast<char>(character);
      if (letter == 0) return;
  }
  Later([pressed, letter](Form& form) { PressKey(form, pressed, letter); });
}

}  // namespace platform
