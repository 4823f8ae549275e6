#pragma once
// Placing a window in the desktop's stacking order, with the Win32 call's
// shape. HWND_TOPMOST keeps the window above ordinary windows,
// HWND_NOTOPMOST releases it, HWND_TOP only raises it within its band.
#include <cstdint>

namespace platform {

inline constexpr std::int64_t HWND_TOP = 0;
inline constexpr std::int64_t HWND_TOPMOST = -1;
inline constexpr std::int64_t HWND_NOTOPMOST = -2;

inline constexpr std::uint32_t SWP_NOSIZE = 0x1;
inline constexpr std::uint32_t SWP_NOMOVE = 0x2;
inline constexpr std::uint32_t SWP_NOACTIVATE = 0x10;
inline constexpr std::uint32_t SWP_SHOWWINDOW = 0x40;

// Returns non-zero on success, 0 for a handle that names no form.
int SetWindowPos(std::int64_t hWnd, std::int64_t hWndInsertAfter, int x, int y, int cx, int cy, std::uint32_t flags);

}  // namespace platform
