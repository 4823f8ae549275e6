#pragma once
// A 32-bit RGB raster: the persistent image of a surface, a picture, a work bitmap.
// Pixels hold resolved colours as 0x00BBGGRR; (0, 0) is the top-left pixel.
// Colours handed to the constructor, Fill, FillRect, Resize and SetPixel are
// resolved first (ResolveColour), so a system colour draws as its RGB value.
// Code that writes through Row() stores resolved colours (fourth byte 0).
#include <cstdint>
#include <vector>

#include "platform/raster/Colour.h"

namespace platform {

class Image {
 public:
  Image() = default;
  Image(int width, int height, Colour fill = 0);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Out-of-range reads give 0 (black); out-of-range writes are dropped.
  Colour Pixel(int x, int y) const;
  void SetPixel(int x, int y, Colour rgb);

  void Fill(Colour rgb);
  // A rectangle of whole pixels, clipped to the image.
  void FillRect(int x, int y, int width, int height, Colour rgb);
  // Changes the size: what overlaps the old raster stays, new pixels get `fill`.
  void Resize(int width, int height, Colour fill);

  std::uint32_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
  const std::uint32_t* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }

  bool operator==(const Image&) const = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace platform
