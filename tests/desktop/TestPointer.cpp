// tarnwick-test-pointer: a pointer for tests on a compositor with no input
// devices, made through its virtual pointer protocol. Each argument is one
// step: "layout:W,H" (the output layout's size, before any move), "move:X,Y"
// (its pixels), "press", "release" (the left button) or "wait:MS". The
// pointer exists while the program runs.
#include <linux/input-event-codes.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "virtual-pointer-client.h"

namespace {

struct Globals {
  wl_seat* seat = nullptr;
  zwlr_virtual_pointer_manager_v1* manager = nullptr;
};

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
  auto* globals = static_cast<Globals*>(data);
  if (std::strcmp(interface, wl_seat_interface.name) == 0 && globals->seat == nullptr) {
    globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
    globals->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
  }
}

void GlobalRemoved(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener kRegistry{Global, GlobalRemoved};

std::uint32_t Now() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

int main(int argc, char** argv) {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "tarnwick-test-pointer: no Wayland display\n");
    return 2;
  }
  Globals globals;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistry, &globals);
  wl_display_roundtrip(display);
  if (globals.manager == nullptr) {
    std::fprintf(stderr, "tarnwick-test-pointer: the compositor makes no virtual pointers\n");
    wl_display_disconnect(display);
    return 1;
  }
  zwlr_virtual_pointer_v1* pointer = zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.manager, globals.seat);
  wl_display_roundtrip(display);
  // Clients learn of the new pointer from the seat and bind it before the
  // first motion is meant for them.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  unsigned width = 0, height = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string step = argv[i];
    unsigned x = 0, y = 0, ms = 0;
    if (std::sscanf(step.c_str(), "layout:%u,%u", &width, &height) == 2) {
      continue;
    } else if (std::sscanf(step.c_str(), "move:%u,%u", &x, &y) == 2 && width > 0 && height > 0) {
      zwlr_virtual_pointer_v1_motion_absolute(pointer, Now(), x, y, width, height);
    } else if (step == "press" || step == "release") {
      zwlr_virtual_pointer_v1_button(pointer, Now(), BTN_LEFT,
                                     step == "press" ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED);
    } else if (std::sscanf(step.c_str(), "wait:%u", &ms) == 1) {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      continue;
    } else {
      std::fprintf(stderr, "tarnwick-test-pointer: unknown step '%s'\n", step.c_str());
      return 2;
    }
    zwlr_virtual_pointer_v1_frame(pointer);
    wl_display_roundtrip(display);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  zwlr_virtual_pointer_v1_destroy(pointer);
  zwlr_virtual_pointer_manager_v1_destroy(globals.manager);
  if (globals.seat != nullptr) wl_seat_destroy(globals.seat);
  wl_registry_destroy(registry);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
