#pragma once
// A connection of the program's own to the compositor, for the forms shown
// as layers of the desktop (LayerFormView) where the compositor has a layer
// shell. Qt keeps its own connection for every other window; these surfaces
// are drawn from the form's composed pixels into shared memory, as form
// windows on X11 write their own pixels.
#include <QSocketNotifier>

#include <cstdint>
#include <memory>
#include <vector>

struct wl_compositor;
struct wl_display;
struct wl_keyboard;
struct wl_output;
struct wl_pointer;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct wl_surface;
struct zwlr_layer_shell_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace platform {

class LayerFormView;

class LayerShell {
 public:
  // The process's connection, made at the first call; null unless the
  // program runs natively on Wayland and the compositor has a layer shell.
  static LayerShell* Instance();
  // Whether the compositor of WAYLAND_DISPLAY has a layer shell, asked over
  // a connection of its own before the toolkit starts.
  static bool Offered();
  ~LayerShell();
  LayerShell(const LayerShell&) = delete;
  LayerShell& operator=(const LayerShell&) = delete;

  struct Output {
    wl_output* output = nullptr;
    zxdg_output_v1* layout = nullptr;
    std::uint32_t name = 0;
    // Place and size in the layout's pixels, and device pixels per pixel of
    // the layout. The layout's own words where the compositor has them;
    // otherwise the core output's position and its mode at its scale.
    int x = 0, y = 0, width = 0, height = 0;
    int scale = 1;
    int deviceWidth = 0, deviceHeight = 0;
    bool laidOut = false;
  };
  // In the order the compositor announced them: the first is the one a place
  // off every output comes back to.
  const std::vector<Output>& Outputs() const { return outputs_; }
  wl_compositor* Compositor() const { return compositor_; }
  wl_shm* Shm() const { return shm_; }
  zwlr_layer_shell_v1* Shell() const { return shell_; }
  std::uint32_t ShellVersion() const { return shellVersion_; }
  // Sends what was asked; a broken connection ends the program as the
  // toolkit's would.
  void Flush();

  void Add(LayerFormView* view);
  void Remove(LayerFormView* view);

 private:
  LayerShell() = default;
  bool Connect();
  void Read();
  LayerFormView* ViewOf(wl_surface* surface) const;
  void LayOut(Output& output);
  void DropKeymap();

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  wl_seat* seat_ = nullptr;
  wl_pointer* pointer_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;
  zwlr_layer_shell_v1* shell_ = nullptr;
  zxdg_output_manager_v1* layouts_ = nullptr;
  std::uint32_t shellVersion_ = 0;
  std::vector<Output> outputs_;
  std::vector<LayerFormView*> views_;
  LayerFormView* pointed_ = nullptr;
  LayerFormView* typedInto_ = nullptr;
  xkb_context* xkb_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* keys_ = nullptr;
  std::unique_ptr<QSocketNotifier> notifier_;

  friend struct LayerShellInput;
};

}  // namespace platform
