#include "platform/raster/DeviceContext.h"

#include <vector>

namespace platform::DeviceContexts {

namespace {

// Handles start well above 0 and small integers, so a stray count or a
// coordinate passed as a handle names nothing. They only ever grow.
constexpr HDC kFirstHandle = 0x10000;

// One slot per handle ever issued, null once unregistered: a lookup on every
// block copy is then one bounds check and one load. Surfaces register once
// each, so the table stays a few kilobytes even in a long run.
struct Registry {
  std::vector<Image*> images;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

HDC Register(Image* image) {
  if (image == nullptr) return 0;
  std::vector<Image*>& images = TheRegistry().images;
  images.push_back(image);
  return kFirstHandle + static_cast<HDC>(images.size()) - 1;
}

void Unregister(HDC handle) {
  std::vector<Image*>& images = TheRegistry().images;
  if (handle >= kFirstHandle && handle - kFirstHandle < static_cast<HDC>(images.size()))
    images[static_cast<std::size_t>(handle - kFirstHandle)] = nullptr;
}

Image* Lookup(HDC handle) {
  const std::vector<Image*>& images = TheRegistry().images;
  if (handle < kFirstHandle || handle - kFirstHandle >= static_cast<HDC>(images.size())) return nullptr;
  return images[static_cast<std::size_t>(handle - kFirstHandle)];
}

}  // namespace platform::DeviceContexts
