#pragma once
// Device-context handles: the number a surface's hDC reports, naming its
// persistent image for the block copies. Handles are never reused within a run,
// so a stale one names nothing.
#include <cstdint>

namespace platform {

class Image;

using HDC = std::int64_t;

namespace DeviceContexts {
HDC Register(Image* image);
void Unregister(HDC handle);
// The image behind a handle, or nullptr for 0, a stale or a foreign handle.
Image* Lookup(HDC handle);
}  // namespace DeviceContexts

}  // namespace platform
