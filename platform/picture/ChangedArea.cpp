#include "platform/picture/ChangedArea.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {

std::optional<ChangedArea> FindChangedArea(const Image& shown, const Image& next) {
  const int width = next.Width(), height = next.Height();
  const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
  int top = 0, bottom = height - 1;
  while (top <= bottom && std::memcmp(shown.Row(top), next.Row(top), rowBytes) == 0) ++top;
  if (top > bottom) return std::nullopt;
  while (std::memcmp(shown.Row(bottom), next.Row(bottom), rowBytes) == 0) --bottom;
  // Each row narrows the search of the next: only columns outside what is
  // already known to differ are compared.
  int left = width, right = -1;
  for (int y = top; y <= bottom; ++y) {
    const std::uint32_t* a = shown.Row(y);
    const std::uint32_t* b = next.Row(y);
    int x = 0;
    while (x < left && a[x] == b[x]) ++x;
    left = std::min(left, x);
    int z = width - 1;
    while (z > right && a[z] == b[z]) --z;
    right = std::max(right, z);
  }
  return ChangedArea{left, top, right, bottom};
}

}  // namespace platform
