#include "platform/raster/Image.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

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

Image::Image(int width, int height, Colour fill, Storage storage) {
  Allocate(width, height, storage);
  groundColour_ = ResolveColour(fill);
  if (Empty()) return;
  static const PixelFill fill_pixels = PickPixelFill();
  if (sparse_)
    fill_pixels(ground_.get(), static_cast<std::size_t>(width_), groundColour_);
  else
    fill_pixels(block_.get(), static_cast<std::size_t>(width_) * rows_.size(), groundColour_);
}

Image::Image(const Image& other) : Image(other, other.Kind()) {}

Image::Image(const Image& other, Storage storage) {
  Allocate(other.width_, other.height_, storage);
  groundColour_ = other.groundColour_;
  if (Empty()) return;
  const std::size_t columns = static_cast<std::size_t>(width_);
  if (!sparse_) {
    for (int y = 0; y < height_; ++y) std::copy_n(other.Row(y), columns, rows_[static_cast<std::size_t>(y)]);
    return;
  }
  if (other.sparse_) {
    std::copy_n(other.ground_.get(), columns, ground_.get());
    for (int y = 0; y < height_; ++y)
      if (other.own_[static_cast<std::size_t>(y)]) std::copy_n(other.Row(y), columns, OwnRow(y));
    return;
  }
  std::fill_n(ground_.get(), columns, groundColour_);
  for (int y = 0; y < height_; ++y) std::copy_n(other.Row(y), columns, OwnRow(y));
}

// Sets the size and kind and places the rows, leaving the pixels unset.
void Image::Allocate(int width, int height, Storage storage) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
  sparse_ = storage == Storage::Sparse;
  const std::size_t columns = static_cast<std::size_t>(width_);
  rows_.resize(static_cast<std::size_t>(height_));
  if (Empty()) return;
  if (sparse_) {
    ground_ = std::make_unique_for_overwrite<std::uint32_t[]>(columns);
    own_.resize(rows_.size());
    std::fill(rows_.begin(), rows_.end(), ground_.get());
    return;
  }
  block_ = std::make_unique_for_overwrite<std::uint32_t[]>(columns * rows_.size());
  for (std::size_t y = 0; y < rows_.size(); ++y) rows_[y] = block_.get() + y * columns;
}

Image& Image::operator=(const Image& other) {
  if (this != &other) *this = Image(other);
  return *this;
}

Image::Image(Image&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      sparse_(other.sparse_),
      groundColour_(other.groundColour_),
      rows_(std::move(other.rows_)),
      block_(std::move(other.block_)),
      ground_(std::move(other.ground_)),
      own_(std::move(other.own_)) {
  other.rows_.clear();
  other.own_.clear();
}

Image& Image::operator=(Image&& other) noexcept {
  if (this == &other) return *this;
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  sparse_ = other.sparse_;
  groundColour_ = other.groundColour_;
  rows_ = std::move(other.rows_);
  block_ = std::move(other.block_);
  ground_ = std::move(other.ground_);
  own_ = std::move(other.own_);
  other.rows_.clear();
  other.own_.clear();
  return *this;
}

std::uint32_t* Image::OwnRow(int y) {
  const std::size_t columns = static_cast<std::size_t>(width_);
  std::unique_ptr<std::uint32_t[]>& own = own_[static_cast<std::size_t>(y)];
  own = std::make_unique_for_overwrite<std::uint32_t[]>(columns);
  std::copy_n(ground_.get(), columns, own.get());
  return rows_[static_cast<std::size_t>(y)] = own.get();
}

Colour Image::Pixel(int x, int y) const { return Contains(x, y) ? Row(y)[x] : Colour{0}; }

void Image::SetPixel(int x, int y, Colour rgb) {
  if (Contains(x, y)) WritableRow(y)[x] = ResolveColour(rgb);
}

void Image::Fill(Colour rgb) {
  static const PixelFill fill = PickPixelFill();
  const Colour value = ResolveColour(rgb);
  const std::size_t columns = static_cast<std::size_t>(width_);
  if (Empty()) return;
  if (!sparse_) {
    fill(block_.get(), columns * rows_.size(), value);
    return;
  }
  if (value != groundColour_) fill(ground_.get(), columns, value);
  groundColour_ = value;
  for (const std::unique_ptr<std::uint32_t[]>& own : own_)
    if (own) fill(own.get(), columns, value);
}

void Image::FillRect(int x, int y, int width, int height, Colour rgb) {
  const Span columns = ClipSpan(x, width, width_);
  const Span rows = ClipSpan(y, height, height_);
  if (columns.length == 0 || rows.length == 0) return;
  const Colour value = ResolveColour(rgb);
  for (int row = rows.start; row < rows.start + rows.length; ++row) {
    // A sparse row in its ground colour already is what the fill would make.
    if (value == groundColour_ && Row(row) == ground_.get()) continue;
    std::uint32_t* line = WritableRow(row) + columns.start;
    std::fill(line, line + columns.length, value);
  }
}

void Image::Resize(int width, int height, Colour fill) {
  Image resized(width, height, fill, Kind());
  const int columns = std::min(width_, resized.width_);
  const int rows = std::min(height_, resized.height_);
  for (int row = 0; row < rows; ++row) {
    // A sparse row in the ground colour the resized image has already is in place.
    if (Row(row) == ground_.get() && groundColour_ == resized.groundColour_) continue;
    std::copy_n(Row(row), columns, resized.WritableRow(row));
  }
  *this = std::move(resized);
}

std::int64_t Image::HeldPixels() const {
  if (!sparse_) return std::int64_t{width_} * height_;
  std::int64_t held = 0;
  for (const std::unique_ptr<std::uint32_t[]>& own : own_)
    if (own) held += width_;
  return held;
}

bool Image::operator==(const Image& other) const {
  if (width_ != other.width_ || height_ != other.height_) return false;
  const std::size_t bytes = static_cast<std::size_t>(width_) * sizeof(std::uint32_t);
  for (int y = 0; y < height_; ++y) {
    if (std::memcmp(Row(y), other.Row(y), bytes) != 0) return false;
  }
  return true;
}

}  // namespace platform
