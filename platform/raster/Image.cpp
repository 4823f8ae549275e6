#include "platform/raster/Image.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

// Clips the span [start, start + length) to [0, limit); the result may be empty.
// Works in 64 bits so that extreme coordinates cannot overflow.
struct Span {
  int start = 0;
  int length = 0;
};

Span ClipSpan(int start, int length, int limit) {
  const std::int64_t first = std::max<std::int64_t>(start, 0);
  const std::int64_t last = std::min<std::int64_t>(std::int64_t{start} + length, limit);
  if (last <= first) return {};
  return {static_cast<int>(first), static_cast<int>(last - first)};
}

void FillPixels(std::uint32_t* __restrict pixels, std::size_t count, std::uint32_t value) {
  for (std::size_t i = 0; i < count; ++i) pixels[i] = value;
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// A read-out's clear fills its whole image on every caption: 32 bytes a store
// where the processor has them.
__attribute__((target("avx2"))) void FillPixelsAvx2(std::uint32_t* __restrict pixels, std::size_t count,
                                                    std::uint32_t value) {
  for (std::size_t i = 0; i < count; ++i) pixels[i] = value;
}
#endif

using PixelFill = void (*)(std::uint32_t*, std::size_t, std::uint32_t);

PixelFill PickPixelFill() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  if (__builtin_cpu_supports("avx2")) return &FillPixelsAvx2;
#endif
  return &FillPixels;
}

}  // namespace

Image::Image(int width, int height, Colour fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
  pixels_.assign(static_cast<std::size_t>(width_) * height_, ResolveColour(fill));
}

Colour Image::Pixel(int x, int y) const {
  return Contains(x, y) ? pixels_[static_cast<std::size_t>(y) * width_ + x] : Colour{0};
}

void Image::SetPixel(int x, int y, Colour rgb) {
  if (Contains(x, y)) pixels_[static_cast<std::size_t>(y) * width_ + x] = ResolveColour(rgb);
}

void Image::Fill(Colour rgb) {
  static const PixelFill fill = PickPixelFill();
  fill(pixels_.data(), pixels_.size(), ResolveColour(rgb));
}

void Image::FillRect(int x, int y, int width, int height, Colour rgb) {
  const Span columns = ClipSpan(x, width, width_);
  const Span rows = ClipSpan(y, height, height_);
  if (columns.length == 0 || rows.length == 0) return;
  const Colour value = ResolveColour(rgb);
  for (int row = rows.start; row < rows.start + rows.length; ++row) {
    std::uint32_t* line = Row(row) + columns.start;
    std::fill(line, line + columns.length, value);
  }
}

void Image::Resize(int width, int height, Colour fill) {
  Image resized(width, height, fill);
  const int columns = std::min(width_, resized.width_);
  const int rows = std::min(height_, resized.height_);
  for (int row = 0; row < rows; ++row) std::copy_n(Row(row), columns, resized.Row(row));
  *this = std::move(resized);
}

}  // namespace platform
