/*
 * Keeps a Wayland connection beside Qt's own for the layer-shell surfaces, and routes its input to
 * the LayerFormView whose surface it concerns. Connect binds the globals and collects outputs and
 * input devices in three round trips; afterwards a socket notifier on Qt's event loop calls Read,
 * which dispatches events to the handlers of LayerShellInput. Those handlers get the shell as
 * their data and record in it the view under the pointer and the one with the keyboard. Views add
 * and remove themselves, and a broken connection goes to EndForLostDisplay.
 */
#include "platform/qt/LayerShell.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "layer-shell-client.h"
#include "output-layout-client.h"
#include "platform/qt/DisplayLoss.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/LayerFormView.h"

namespace platform {

// The seat's and the outputs' events, routed to the view they concern.
struct LayerShellInput {
  static LayerShell& Of(void* data) { return *static_cast<LayerShell*>(data); }

  // The entry position is passed on at once, because a press may follow with no motion before it
  // and button events carry no position. ViewOf gives null for a surface no view owns, and pointer
  // events are then dropped.
  static void Enter(void* data, wl_pointer*, std::uint32_t, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
    LayerShell& shell = Of(data);
    shell.pointed_ = shell.ViewOf(surface);
    if (shell.pointed_) shell.pointed_->PointerAt(wl_fixed_to_double(x), wl_fixed_to_double(y));
  }
  static void Leave(void* data, wl_pointer*, std::uint32_t, wl_surface*) { Of(data).pointed_ = nullptr; }
  static void Motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    if (LayerFormView* view = Of(data).pointed_) view->PointerAt(wl_fixed_to_double(x), wl_fixed_to_double(y));
  }
  static void Button(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button, std::uint32_t state) {
    LayerFormView* view = Of(data).pointed_;
    if (view && button == BTN_LEFT) view->PointerButton(state == WL_POINTER_BUTTON_STATE_PRESSED);
  }
  // The library aborts when an event arrives whose listener entry is null, so events that mean
  // nothing here still need an empty handler.
  static void Axis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
  static void Frame(void*, wl_pointer*) {}
  static void AxisSource(void*, wl_pointer*, std::uint32_t) {}
  static void AxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
  static void AxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}

  // The compositor's keymap gives the keys their meaning: a virtual
  // keyboard's codes are its own, not a physical keyboard's.
  static void Keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
    LayerShell& shell = Of(data);
    // The old keymap goes first, so if a step below fails keys_ stays null and Key ignores presses
    // until another keymap arrives. The descriptor is ours to close on each path, and the mapping
    // can go once the text is parsed.
    shell.DropKeymap();
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
      void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
      if (text != MAP_FAILED) {
        if (shell.xkb_ == nullptr) shell.xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        if (shell.xkb_ != nullptr) {
          shell.keymap_ = xkb_keymap_new_from_string(shell.xkb_, static_cast<const char*>(text),
                                                     XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
        }
        if (shell.keymap_ != nullptr) shell.keys_ = xkb_state_new(shell.keymap_);
        munmap(text, size);
      }
    }
    close(fd);
  }
  static void KeyboardEnter(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*) {
    Of(data).typedInto_ = Of(data).ViewOf(surface);
  }
  static void KeyboardLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface*) { Of(data).typedInto_ = nullptr; }
  static void Key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key, std::uint32_t state) {
    LayerShell& shell = Of(data);
    // Only presses count. The compositor leaves repeating to the client and none is done here, so
    // a held key acts once.
    if (shell.typedInto_ == nullptr || shell.keys_ == nullptr || state != WL_KEYBOARD_KEY_STATE_PRESSED) return;
    // The protocol's codes are the kernel's; the keymap's are 8 higher.
    const xkb_keycode_t code = key + 8;
    // The result is -1 for a modifier the keymap lacks, which the comparison counts as not held.
    const bool shift = xkb_state_mod_name_is_active(shell.keys_, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0;
    shell.typedInto_->KeyPressed(xkb_state_key_get_one_sym(shell.keys_, code),
                                 xkb_state_key_get_utf32(shell.keys_, code), shift);
  }
  static void Modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
                        std::uint32_t locked, std::uint32_t group) {
    // Key reads symbols and Shift from this state, so it must follow the compositor's modifiers;
    // the group is passed as the locked layout.
    if (xkb_state* keys = Of(data).keys_) xkb_state_update_mask(keys, depressed, latched, locked, 0, 0, group);
  }
  static void RepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}

  // Listeners carry the shell, not the entry, so an event finds its output by the Wayland object.
  // Null means the list has no such output.
  static LayerShell::Output* OutputOf(void* data, wl_output* output) {
    for (LayerShell::Output& known : Of(data).outputs_)
      if (known.output == output) return &known;
    return nullptr;
  }
  static void Geometry(void* data, wl_output* output, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t,
                       std::int32_t, const char*, const char*, std::int32_t) {
    LayerShell::Output* known = OutputOf(data, output);
    if (known && !known->laidOut) {
      known->x = x;
      known->y = y;
    }
  }
  static void Mode(void* data, wl_output* output, std::uint32_t flags, std::int32_t width, std::int32_t height,
                   std::int32_t) {
    LayerShell::Output* known = OutputOf(data, output);
    if (known && (flags & WL_OUTPUT_MODE_CURRENT)) {
      known->deviceWidth = width;
      known->deviceHeight = height;
    }
  }
  // Done closes a group of changes, so mode and scale are both in place whichever came first. A
  // 3840 by 2160 mode at scale 2 gives 1920 by 1080 layout units.
  static void Done(void* data, wl_output* output) {
    LayerShell::Output* known = OutputOf(data, output);
    if (known && !known->laidOut) {
      known->width = known->deviceWidth / known->scale;
      known->height = known->deviceHeight / known->scale;
    }
  }
  static void Scale(void* data, wl_output* output, std::int32_t scale) {
    // Held to at least 1, since Done divides by it and the views size their buffers with it.
    if (LayerShell::Output* known = OutputOf(data, output)) known->scale = std::max(1, scale);
  }

  static LayerShell::Output* LaidOut(void* data, zxdg_output_v1* layout) {
    for (LayerShell::Output& known : Of(data).outputs_)
      if (known.layout == layout) return &known;
    return nullptr;
  }
  // The extension gives the place in the compositor's own layout, and laidOut makes it win over
  // Geometry and Done in either order. That matters with fractional scaling: a 2560 by 1440 mode
  // with a whole-number scale of 2 would come out of Done as 1280 by 720, while the layout may
  // hold it larger.
  static void LogicalPosition(void* data, zxdg_output_v1* layout, std::int32_t x, std::int32_t y) {
    if (LayerShell::Output* known = LaidOut(data, layout)) {
      known->laidOut = true;
      known->x = x;
      known->y = y;
    }
  }
  static void LogicalSize(void* data, zxdg_output_v1* layout, std::int32_t width, std::int32_t height) {
    if (LayerShell::Output* known = LaidOut(data, layout)) {
      known->laidOut = true;
      known->width = width;
      known->height = height;
    }
  }
  static void LayoutDone(void*, zxdg_output_v1*) {}
  static void LayoutName(void*, zxdg_output_v1*, const char*) {}

  // Defined below the listener tables, because Global and Capabilities register them while the
  // tables are built from this struct's functions.
  static void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                     std::uint32_t version);
  static void GlobalRemoved(void* data, wl_registry* registry, std::uint32_t name);
  static void Capabilities(void* data, wl_seat* seat, std::uint32_t capabilities);
};

namespace {

constexpr wl_registry_listener kRegistry{LayerShellInput::Global, LayerShellInput::GlobalRemoved};
void SeatName(void*, wl_seat*, const char*) {}

constexpr wl_seat_listener kSeat{LayerShellInput::Capabilities, SeatName};
constexpr wl_pointer_listener kPointer{
    LayerShellInput::Enter,      LayerShellInput::Leave,    LayerShellInput::Motion,
    LayerShellInput::Button,     LayerShellInput::Axis,     LayerShellInput::Frame,
    LayerShellInput::AxisSource, LayerShellInput::AxisStop, LayerShellInput::AxisDiscrete,
    nullptr,  // not sent at the version bound
};
constexpr wl_keyboard_listener kKeyboard{LayerShellInput::Keymap, LayerShellInput::KeyboardEnter,
                                         LayerShellInput::KeyboardLeave, LayerShellInput::Key,
                                         LayerShellInput::Modifiers, LayerShellInput::RepeatInfo};
constexpr zxdg_output_v1_listener kLayout{LayerShellInput::LogicalPosition, LayerShellInput::LogicalSize,
                                          LayerShellInput::LayoutDone, LayerShellInput::LayoutName,
                                          LayerShellInput::LayoutName};

// Names and descriptions are not sent at the version bound.
constexpr wl_output_listener kOutput{LayerShellInput::Geometry, LayerShellInput::Mode, LayerShellInput::Done,
                                     LayerShellInput::Scale, nullptr, nullptr};

}  // namespace

// The answer is settled on the first call and kept, null included, so that call must come after
// the application object exists and its platform is known.
LayerShell* LayerShell::Instance() {
  static LayerShell* shell = [] {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return static_cast<LayerShell*>(nullptr);
    auto* made = new LayerShell;
    if (made->Connect()) return made;
    delete made;
    return static_cast<LayerShell*>(nullptr);
  }();
  return shell;
}

// Asks over a short-lived connection of its own, so it needs no application object. One round trip
// is enough for the list of globals to arrive, and a failed connection counts as not offered. The
// listener table and the flag can be local because the connection using them ends before the
// return.
bool LayerShell::Offered() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return false;
  bool offered = false;
  const wl_registry_listener listener{
      [](void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
        if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) *static_cast<bool*>(data) = true;
      },
      [](void*, wl_registry*, std::uint32_t) {}};
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &listener, &offered);
  wl_display_roundtrip(display);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return offered;
}

bool LayerShell::Connect() {
  display_ = wl_display_connect(nullptr);
  if (display_ == nullptr) return false;
  registry_ = wl_display_get_registry(display_);
  wl_registry_add_listener(registry_, &kRegistry, this);
  // The globals, then the outputs' places and the seat's devices.
  wl_display_roundtrip(display_);
  // The first trip's handlers bind the globals, whose own events come with the second; devices
  // made from the seat's capabilities then send theirs, such as the keymap, by the third.
  wl_display_roundtrip(display_);
  wl_display_roundtrip(display_);
  // Without any one of these no layer could be shown; Instance then deletes the shell, and the
  // destructor copes with members still null. The seat and the layout manager are optional.
  if (compositor_ == nullptr || shm_ == nullptr || shell_ == nullptr || outputs_.empty()) return false;
  notifier_ = std::make_unique<QSocketNotifier>(wl_display_get_fd(display_), QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Read(); });
  return true;
}

void LayerShell::DropKeymap() {
  if (keys_ != nullptr) xkb_state_unref(keys_);
  if (keymap_ != nullptr) xkb_keymap_unref(keymap_);
  keys_ = nullptr;
  keymap_ = nullptr;
}

// Only a connection that found no layer shell is let go; the one in use
// lasts as long as the process.
LayerShell::~LayerShell() {
  // The notifier goes before the descriptor it watches is closed, and the display goes last
  // because destroying the other objects queues requests on it.
  notifier_.reset();
  DropKeymap();
  if (xkb_ != nullptr) xkb_context_unref(xkb_);
  for (Output& output : outputs_) {
    if (output.layout != nullptr) zxdg_output_v1_destroy(output.layout);
    wl_output_destroy(output.output);
  }
  if (pointer_ != nullptr) wl_pointer_destroy(pointer_);
  if (keyboard_ != nullptr) wl_keyboard_destroy(keyboard_);
  if (seat_ != nullptr) wl_seat_destroy(seat_);
  if (layouts_ != nullptr) zxdg_output_manager_v1_destroy(layouts_);
  // Before version 3 the shell has no destroy request: only our side goes.
  if (shell_ != nullptr && shellVersion_ >= 3) zwlr_layer_shell_v1_destroy(shell_);
  if (shell_ != nullptr && shellVersion_ < 3) wl_proxy_destroy(reinterpret_cast<wl_proxy*>(shell_));
  if (shm_ != nullptr) wl_shm_destroy(shm_);
  if (compositor_ != nullptr) wl_compositor_destroy(compositor_);
  if (registry_ != nullptr) wl_registry_destroy(registry_);
  if (display_ != nullptr) wl_display_disconnect(display_);
}

void LayerShellInput::Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                        std::uint32_t version) {
  LayerShell& shell = *static_cast<LayerShell*>(data);
  // Binding above the advertised version is a protocol error, and going above highest could bring
  // events the listener tables have no handler for. An offer of 6 with highest 4 binds 4; an offer
  // of 3 binds 3.
  const auto bind = [&](const wl_interface& kind, std::uint32_t highest) {
    return wl_registry_bind(registry, name, &kind, std::min(version, highest));
  };
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    shell.compositor_ = static_cast<wl_compositor*>(bind(wl_compositor_interface, 4));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    shell.shm_ = static_cast<wl_shm*>(bind(wl_shm_interface, 1));
  } else if (std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0) {
    shell.shellVersion_ = std::min(version, 4u);
    shell.shell_ = static_cast<zwlr_layer_shell_v1*>(bind(zwlr_layer_shell_v1_interface, 4));
  } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && shell.seat_ == nullptr) {
    shell.seat_ = static_cast<wl_seat*>(bind(wl_seat_interface, 5));
    wl_seat_add_listener(shell.seat_, &kSeat, data);
  } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
    auto* output = static_cast<wl_output*>(bind(wl_output_interface, 2));
    shell.outputs_.push_back({});
    shell.outputs_.back().output = output;
    shell.outputs_.back().name = name;
    wl_output_add_listener(output, &kOutput, data);
    // Globals come in no fixed order: an output announced before the layout manager gets its
    // layout object in the manager's branch, a later one here.
    shell.LayOut(shell.outputs_.back());
  } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
    shell.layouts_ = static_cast<zxdg_output_manager_v1*>(bind(zxdg_output_manager_v1_interface, 2));
    for (LayerShell::Output& output : shell.outputs_) shell.LayOut(output);
  }
}

// The name is the registry's number for a global; names that match no output are ignored. A view
// on the lost output hears of it through its own surface's close event.
void LayerShellInput::GlobalRemoved(void* data, wl_registry*, std::uint32_t name) {
  auto& outputs = static_cast<LayerShell*>(data)->outputs_;
  const auto gone = std::find_if(outputs.begin(), outputs.end(), [name](const LayerShell::Output& o) { return o.name == name; });
  if (gone == outputs.end()) return;
  if (gone->layout != nullptr) zxdg_output_v1_destroy(gone->layout);
  wl_output_destroy(gone->output);
  outputs.erase(gone);
}

// Sent again when devices come or go, so objects are made or destroyed only on a change. A
// destroyed device object delivers no leave event, hence its view is forgotten here.
void LayerShellInput::Capabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
  LayerShell& shell = *static_cast<LayerShell*>(data);
  const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  if (pointer && shell.pointer_ == nullptr) {
    shell.pointer_ = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(shell.pointer_, &kPointer, data);
  } else if (!pointer && shell.pointer_ != nullptr) {
    wl_pointer_destroy(shell.pointer_);
    shell.pointer_ = nullptr;
    shell.pointed_ = nullptr;
  }
  const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  if (keyboard && shell.keyboard_ == nullptr) {
    shell.keyboard_ = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(shell.keyboard_, &kKeyboard, data);
  } else if (!keyboard && shell.keyboard_ != nullptr) {
    wl_keyboard_destroy(shell.keyboard_);
    shell.keyboard_ = nullptr;
    shell.typedInto_ = nullptr;
  }
}

// Preparing to read fails while events are still queued, so those are dispatched until it
// succeeds; only then may the socket be read. Reading merely queues the new events, so they are
// dispatched after it, and the flush sends the requests their handlers made.
void LayerShell::Read() {
  while (wl_display_prepare_read(display_) != 0) {
    if (wl_display_dispatch_pending(display_) < 0) EndForLostDisplay(ProgramName(), ConnectedDisplayName());
  }
  if (wl_display_read_events(display_) < 0 || wl_display_dispatch_pending(display_) < 0)
    EndForLostDisplay(ProgramName(), ConnectedDisplayName());
  Flush();
}

// EAGAIN means the socket is full for now: what is left stays queued for a later flush. Other
// failures count as a lost display.
void LayerShell::Flush() {
  if (wl_display_flush(display_) < 0 && errno != EAGAIN) EndForLostDisplay(ProgramName(), ConnectedDisplayName());
}

void LayerShell::LayOut(Output& output) {
  // An output can be reached from both branches of Global, so one that already has its layout
  // object is left alone.
  if (layouts_ == nullptr || output.layout != nullptr) return;
  output.layout = zxdg_output_manager_v1_get_xdg_output(layouts_, output.output);
  zxdg_output_v1_add_listener(output.layout, &kLayout, this);
}

void LayerShell::Add(LayerFormView* view) { views_.push_back(view); }

// Called from the view's destructor: a view left as the target of pointer or key events would be
// called after it is gone.
void LayerShell::Remove(LayerFormView* view) {
  views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
  if (pointed_ == view) pointed_ = nullptr;
  if (typedInto_ == view) typedInto_ = nullptr;
}

LayerFormView* LayerShell::ViewOf(wl_surface* surface) const {
  for (LayerFormView* view : views_)
    if (view->Surface() == surface) return view;
  return nullptr;
}

}  // namespace platform
