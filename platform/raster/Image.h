#pragma once
// A 32-bit RGB raster: the persistent image of a surface, a picture, a work bitmap.
// Pixels hold resolved colours as 0x00BBGGRR; (0, 0) is the top-left pixel.
// Colours handed to the constructor, Fill, FillRect, Resize and SetPixel are
// resolved first (ResolveColour), so a system colour draws as its RGB value.
// Code that writes through WritableRow() stores resolved colours (fourth byte 0).
//
// A dense image keeps its pixels in one block. A sparse one keeps only the
// rows something was written into; every other row is its ground colour,
// read from one shared row. A form's image is mostly its background, and a
// hidden form's is never drawn at all, so theirs are sparse. Both kinds read
// and compare alike; only WritableRow may allocate.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/raster/Colour.h"

namespace platform {

class Image {
 public:
  enum class Storage { Dense, Sparse };

  Image() = default;
  Image(int width, int height, Colour fill = 0, Storage storage = Storage::Dense);
  Image(const Image& other);
  // A copy of another kind: the same size and pixels.
  Image(const Image& other, Storage storage);
  Image& operator=(const Image& other);
  // A moved-from image is empty.
  Image(Image&& other) noexcept;
  Image& operator=(Image&& other) noexcept;
  ~Image() = default;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  Storage Kind() const { return sparse_ ? Storage::Sparse : Storage::Dense; }

  // Out-of-range reads give 0 (black); out-of-range writes are dropped.
  Colour Pixel(int x, int y) const;
  void SetPixel(int x, int y, Colour rgb);

  // Every pixel; a sparse image keeps the rows it holds (filled in place) so
  // that an image cleared and redrawn every second allocates nothing.
  void Fill(Colour rgb);
  // A rectangle of whole pixels, clipped to the image.
  void FillRect(int x, int y, int width, int height, Colour rgb);
  // Changes the size, keeping the kind: what overlaps the old raster stays,
  // new pixels get `fill`.
  void Resize(int width, int height, Colour fill);

  // Row y (0 <= y < Height()), Width() pixels. A pointer stays valid until
  // the image is filled in another colour, resized, assigned or destroyed;
  // for a row of a sparse image that holds no pixels of its own, also until
  // that row is written.
  const std::uint32_t* Row(int y) const { return rows_[static_cast<std::size_t>(y)]; }
  // The same for writing: a sparse image's row gets pixels of its own here.
  std::uint32_t* WritableRow(int y) {
    std::uint32_t* row = rows_[static_cast<std::size_t>(y)];
    return row == ground_.get() ? OwnRow(y) : row;
  }
  // All pixels as one block, row after row; only a dense image has one
  // (nullptr otherwise, and for an empty image).
  const std::uint32_t* Pixels() const { return sparse_ ? nullptr : block_.get(); }

  // The pixels the image keeps storage for: all of a dense one's, the
  // written rows of a sparse one (its ground row aside).
  std::int64_t HeldPixels() const;

  // Same size and the same pixels, whatever the kind.
  bool operator==(const Image& other) const;

 private:
  void Allocate(int width, int height, Storage storage);
  std::uint32_t* OwnRow(int y);

  int width_ = 0;
  int height_ = 0;
  bool sparse_ = false;
  Colour groundColour_ = 0;
  // Where each row's pixels are: in block_ (dense), or in own_[y] or
  // ground_ (sparse).
  std::vector<std::uint32_t*> rows_;
  std::unique_ptr<std::uint32_t[]> block_;
  std::unique_ptr<std::uint32_t[]> ground_;
  std::vector<std::unique_ptr<std::uint32_t[]>> own_;
};

}  // namespace platform
