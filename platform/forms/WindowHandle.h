#pragma once
#include <cstdint>

namespace platform {

// A fresh window handle: every form and windowed control has its own, never reused.
std::int64_t NewWindowHandle();

}  // namespace platform
