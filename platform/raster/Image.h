#pragma once
// A 32-bit RGB raster: the persistent image of a surface, a picture, a work bitmap.
// Pixels hold resolved colours as 0x00BBGGRR; (0, 0) is the top-left pixel.
// Colours handed to the constructor, Fill, FillRect, Resize and SetPixel are
// resolved first (ResolveColour), so a system colour draws as its RGB value.
// Code that writes through Write() stores resolved colours (fourth byte 0).
//
// A dense image keeps its pixels in one block. A sparse one keeps, for each
// row, only the run of columns something was written into; every other
// pixel is the image's ground colour. A form's image is mostly its
// background and a few captions, and a hidden form's is never drawn at all,
// so theirs are sparse. Both kinds read, write and compare alike through
// Read and Write; Row and Pixels are for dense images only.
//
// A sparse row that nothing has written into for a while (a caption drawn
// once at load) can be packed: its run as indices into the few colours it
// uses, a quarter to a thirty-second of the bytes. It is read back through
// Read's scratch, and unpacked again by the next write into it.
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

  // Every pixel; a sparse image keeps the runs it holds (filled in place) so
  // that an image cleared and redrawn every second allocates nothing.
  void Fill(Colour rgb);
  // A rectangle of whole pixels, clipped to the image.
  void FillRect(int x, int y, int width, int height, Colour rgb);
  // Changes the size, keeping the kind: what overlaps the old raster stays,
  // new pixels get `fill`.
  void Resize(int width, int height, Colour fill);

  // Pixels x .. x + count - 1 of row y (all inside the image, count > 0) to
  // read. Where a sparse image does not hold them in one piece they are
  // copied into `scratch` (room for `count` pixels), and that is returned.
  // Valid until the row is next written.
  const std::uint32_t* Read(int y, int x, int count, std::uint32_t* scratch) const {
    if (!sparse_) return block_.get() + Offset(y) + x;
    return ReadSparse(y, x, count, scratch);
  }
  // The same to write (count > 0). A sparse row grows to hold them, which makes earlier
  // pointers into that row invalid.
  std::uint32_t* Write(int y, int x, int count) {
    if (!sparse_) [[likely]] return block_.get() + Offset(y) + x;
    // Into a row's held run as it is: the raster loops' usual case, a pixel at a time.
    Run& run = runs_[static_cast<std::size_t>(y)];
    if (run.colours == 0 && x >= run.first && x + count <= run.first + run.count && run.count > 0) {
      run.idle = 0;
      return run.pixels.get() + (x - run.first);
    }
    return WriteSparse(y, x, count);
  }
  std::uint32_t* WritableRow(int y) { return Write(y, 0, width_); }

  // A dense image's row y, Width() pixels; and all its pixels as one block,
  // row after row (nullptr for an empty or a sparse image).
  const std::uint32_t* Row(int y) const;
  const std::uint32_t* Pixels() const { return sparse_ ? nullptr : block_.get(); }

  // The pixels the image keeps storage for: all of a dense one's, the held
  // runs of a sparse one (its ground row aside), packed or not.
  std::int64_t HeldPixels() const;

  // Sparse only (a dense image ignores it): packs the rows that no write has
  // reached over the last `idleCalls` calls (0: every row now), and drops
  // the ends of their runs that are the ground colour. A row drawn often
  // stays as it is, so its drawing neither unpacks nor allocates. Answers
  // whether any row was packed or let go.
  bool Pack(int idleCalls);

  // Same size and the same pixels, whatever the kind.
  bool operator==(const Image& other) const;

 private:
  // The columns [first, first + count) of a sparse row that hold pixels of
  // their own; the rest of the row is the ground colour.
  // A packed run keeps, in `pixels`, its `colours` colours and then the
  // pixels' indices into them, 32 / IndexBits() to a word, the first in the
  // lowest bits.
  struct Run {
    std::unique_ptr<std::uint32_t[]> pixels;
    int first = 0;
    int count = 0;
    std::uint8_t colours = 0;  // 0 while the run holds its pixels as they are
    std::uint8_t idle = 0;     // Pack calls since the last write; 255: packing did not pay
  };
  static int IndexBits(const Run& run) { return run.colours <= 2 ? 1 : run.colours <= 4 ? 2 : 4; }
  static std::size_t StoredWords(const Run& run);
  static void Unpack(Run& run);
  void PackRow(Run& run) const;
  // Pixels [from, from + count) of a packed run (relative to its first) into `to`.
  static void Unpacked(const Run& run, int from, int count, std::uint32_t* to);

  std::size_t Offset(int y) const { return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
  void Allocate(int width, int height, Storage storage);
  const std::uint32_t* ReadSparse(int y, int x, int count, std::uint32_t* scratch) const;
  std::uint32_t* WriteSparse(int y, int x, int count);

  int width_ = 0;
  int height_ = 0;
  bool sparse_ = false;
  Colour groundColour_ = 0;                  // sparse: every pixel no run holds
  std::unique_ptr<std::uint32_t[]> block_;   // dense: every pixel
  std::unique_ptr<std::uint32_t[]> ground_;  // sparse: one row of the ground colour
  std::vector<Run> runs_;                    // sparse: one a row
};

}  // namespace platform
