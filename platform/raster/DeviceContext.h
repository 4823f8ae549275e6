#pragma once
// Device-context handles: the number a surface's hDC reports, naming its
// persistent image for the block copies. Handles are never reused within a run,
// so a stale one names nothing. Used from the user-interface thread only.
#include <cstdint>

namespace platform {

class Image;

using HDC = std::int64_t;

namespace DeviceContexts {
// A new handle for `image` (0 for nullptr). The image must outlive its registration.
HDC Register(Image* image);
void Unregister(HDC handle);
// The image behind a handle, or nullptr for 0, a stale or a foreign handle.
Image* Lookup(HDC handle);
}  // namespace DeviceContexts

// Registers an image for as long as this object lives.
class ScopedDeviceContext {
 public:
  explicit ScopedDeviceContext(Image& image) : handle_(DeviceContexts::Register(&image)) {}
  ~ScopedDeviceContext() { DeviceContexts::Unregister(handle_); }
  ScopedDeviceContext(const ScopedDeviceContext&) = delete;
  ScopedDeviceContext& operator=(const ScopedDeviceContext&) = delete;

  HDC Handle() const { return handle_; }

 private:
  HDC handle_;
};

}  // namespace platform
