// libwayland-client, loaded when the program first connects to a compositor
// itself (LayerShell) rather than with the program: on X11 the monitor maps
// neither it nor libffi. The client calls the layer shell makes are defined
// here, under their own names, and handed to the loaded library; a call the
// tree starts to make and this file does not forward fails to link, since
// nothing else provides it.
#include <dlfcn.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

namespace {

struct WaylandLibrary {
  wl_display* (*DisplayConnect)(const char*);
  void (*DisplayDisconnect)(wl_display*);
  int (*DisplayDispatchPending)(wl_display*);
  int (*DisplayFlush)(wl_display*);
  int (*DisplayGetFd)(wl_display*);
  int (*DisplayPrepareRead)(wl_display*);
  int (*DisplayReadEvents)(wl_display*);
  int (*DisplayRoundtrip)(wl_display*);
  int (*ProxyAddListener)(wl_proxy*, void (**)(void), void*);
  void (*ProxyDestroy)(wl_proxy*);
  std::uint32_t (*ProxyGetVersion)(wl_proxy*);
  wl_proxy* (*ProxyMarshalArrayFlags)(wl_proxy*, std::uint32_t, const wl_interface*, std::uint32_t, std::uint32_t,
                                      wl_argument*);
};

template <typename F>
bool Find(void* handle, const char* name, F& into) {
  into = reinterpret_cast<F>(::dlsym(handle, name));
  return into != nullptr;
}

std::optional<WaylandLibrary> Open() {
  void* handle = ::dlopen(TARNWICK_WAYLAND_CLIENT_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (!handle) return std::nullopt;
  WaylandLibrary l{};
  const bool all = Find(handle, "wl_display_connect", l.DisplayConnect) &&
                   Find(handle, "wl_display_disconnect", l.DisplayDisconnect) &&
                   Find(handle, "wl_display_dispatch_pending", l.DisplayDispatchPending) &&
                   Find(handle, "wl_display_flush", l.DisplayFlush) &&
                   Find(handle, "wl_display_get_fd", l.DisplayGetFd) &&
                   Find(handle, "wl_display_prepare_read", l.DisplayPrepareRead) &&
                   Find(handle, "wl_display_read_events", l.DisplayReadEvents) &&
                   Find(handle, "wl_display_roundtrip", l.DisplayRoundtrip) &&
                   Find(handle, "wl_proxy_add_listener", l.ProxyAddListener) &&
                   Find(handle, "wl_proxy_destroy", l.ProxyDestroy) &&
                   Find(handle, "wl_proxy_get_version", l.ProxyGetVersion) &&
                   Find(handle, "wl_proxy_marshal_array_flags", l.ProxyMarshalArrayFlags);
  // The library stays for the rest of the program: its functions are held.
  if (!all) return std::nullopt;
  return l;
}

// The library, loaded on the first call; nothing when it cannot be (the
// same answer every time), which the layer shell takes as no compositor.
const WaylandLibrary* Load() {
  static const std::optional<WaylandLibrary> library = Open();
  return library ? &*library : nullptr;
}

// Every call but the connection's comes after a connection was made.
const WaylandLibrary& Loaded() { return *Load(); }

// A request's arguments come as the C variadic list the generated requests
// pass; the library takes them as an array, read by the request's
// signature. That signature belongs to the interface of the object the
// request is sent to, which the library does not tell: each object made
// here is noted with its interface until it is destroyed. Only the thread
// of the layer shell's connection makes and sends them.
std::vector<std::pair<wl_proxy*, const wl_interface*>>& Objects() {
  static std::vector<std::pair<wl_proxy*, const wl_interface*>> objects;
  return objects;
}

void Forget(wl_proxy* proxy) {
  auto& objects = Objects();
  std::erase_if(objects, [proxy](const auto& object) { return object.first == proxy; });
}

// An address can come back for a new object once the library has freed the
// old one (a connection's objects go with it without a destroy of their own).
void Note(wl_proxy* proxy, const wl_interface* interface) {
  Forget(proxy);
  Objects().emplace_back(proxy, interface);
}

const wl_interface* InterfaceOf(wl_proxy* proxy) {
  for (const auto& [object, interface] : Objects())
    if (object == proxy) return interface;
  return nullptr;
}

// The most arguments a request has (the library's own limit).
constexpr int kMostArguments = 20;

}  // namespace

}  // namespace platform

using platform::Loaded;

extern "C" {

wl_display* wl_display_connect(const char* name) {
  const platform::WaylandLibrary* library = platform::Load();
  if (library == nullptr) return nullptr;
  wl_display* display = library->DisplayConnect(name);
  if (display != nullptr) platform::Note(reinterpret_cast<wl_proxy*>(display), &wl_display_interface);
  return display;
}

void wl_display_disconnect(wl_display* display) {
  platform::Forget(reinterpret_cast<wl_proxy*>(display));
  Loaded().DisplayDisconnect(display);
}

int wl_display_dispatch_pending(wl_display* display) { return Loaded().DisplayDispatchPending(display); }
int wl_display_flush(wl_display* display) { return Loaded().DisplayFlush(display); }
int wl_display_get_fd(wl_display* display) { return Loaded().DisplayGetFd(display); }
int wl_display_prepare_read(wl_display* display) { return Loaded().DisplayPrepareRead(display); }
int wl_display_read_events(wl_display* display) { return Loaded().DisplayReadEvents(display); }
int wl_display_roundtrip(wl_display* display) { return Loaded().DisplayRoundtrip(display); }

int wl_proxy_add_listener(wl_proxy* proxy, void (**implementation)(void), void* data) {
  return Loaded().ProxyAddListener(proxy, implementation, data);
}

void wl_proxy_destroy(wl_proxy* proxy) {
  platform::Forget(proxy);
  Loaded().ProxyDestroy(proxy);
}

std::uint32_t wl_proxy_get_version(wl_proxy* proxy) { return Loaded().ProxyGetVersion(proxy); }

wl_proxy* wl_proxy_marshal_flags(wl_proxy* proxy, std::uint32_t opcode, const wl_interface* interface,
                                 std::uint32_t version, std::uint32_t flags, ...) {
  const wl_interface* own = platform::InterfaceOf(proxy);
  if (own == nullptr || opcode >= static_cast<std::uint32_t>(own->method_count)) {
    std::fprintf(stderr, "a Wayland request to an object the program did not make\n");
    std::abort();
  }
  wl_argument arguments[platform::kMostArguments] = {};
  int count = 0;
  std::va_list list;
  va_start(list, flags);
  for (const char* type = own->methods[opcode].signature; *type != '\0' && count < platform::kMostArguments; ++type) {
    switch (*type) {
      case 'i': arguments[count++].i = va_arg(list, std::int32_t); break;
      case 'u': arguments[count++].u = va_arg(list, std::uint32_t); break;
      case 'f': arguments[count++].f = va_arg(list, wl_fixed_t); break;
      case 's': arguments[count++].s = va_arg(list, const char*); break;
      case 'o': arguments[count++].o = va_arg(list, wl_object*); break;
      case 'n': arguments[count++].o = va_arg(list, wl_object*); break;  // the new object's place
      case 'a': arguments[count++].a = va_arg(list, wl_array*); break;
      case 'h': arguments[count++].h = va_arg(list, std::int32_t); break;
      default: break;  // a version ("2") or "may be null" ("?")
    }
  }
  va_end(list);
  wl_proxy* made = Loaded().ProxyMarshalArrayFlags(proxy, opcode, interface, version, flags, arguments);
  if (made != nullptr) platform::Note(made, interface);
  if ((flags & WL_MARSHAL_FLAG_DESTROY) != 0) platform::Forget(proxy);
  return made;
}

}  // extern "C"
