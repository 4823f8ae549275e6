/*
 * Keeps the pixels of an image either as one dense block or, when sparse, as a single row of
 * ground colour shared by all rows plus at most one held run of columns per row. Reads of a sparse
 * row point straight at stored pixels where they can and are pieced together in the caller's
 * scratch otherwise; writes first unpack the row's run and widen it to cover the span. Pack ages
 * the rows and turns idle runs into a palette followed by small indices, until the next write
 * undoes it. A run's colours field tells the two layouts apart: 0 means plain pixels, otherwise it
 * is the palette length. Copying, resizing and comparing keep to the same picture whichever form
 * holds it.
 */
#include "platform/raster/Image.h"

#include <algorithm>
#include <cassert>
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

// With start -5, length 20 and limit 10 this gives start 0, length 10. A zero or negative length,
// or a span wholly outside, gives {0, 0}, so callers test length before using start.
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
  // The same loop as FillPixels; the target attribute lets it use 256-bit registers, so it must
  // not run on a processor without AVX2.
  for (std::size_t i = 0; i < count; ++i) pixels[i] = value;
}
#endif

using PixelFill = void (*)(std::uint32_t*, std::size_t, std::uint32_t);

// The choice is made at run time, so one binary serves processors with and without AVX2. Callers
// keep the result in a function-local static and so ask once.
PixelFill PickPixelFill() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  if (__builtin_cpu_supports("avx2")) return &FillPixelsAvx2;
#endif
  return &FillPixels;
}

// Pixels [from, from + count) of a run packed at kBits a pixel: a whole
// word's pixels at a time between the partly read words at the ends.
template <int kBits>
void UnpackedAt(const std::uint32_t* palette, const std::uint32_t* words, int from, int count, std::uint32_t* to) {
  // The index width divides 32, so no index straddles two words. The lowest bits of a word hold
  // its leftmost pixel, the order PackRow writes.
  constexpr unsigned kPerWord = 32 / kBits;
  constexpr std::uint32_t kMask = (1u << kBits) - 1;
  auto at = static_cast<unsigned>(from);
  const unsigned end = at + static_cast<unsigned>(count);
  const auto one = [&] {
    *to++ = palette[(words[at / kPerWord] >> (at % kPerWord * kBits)) & kMask];
    ++at;
  };
  while (at < end && at % kPerWord != 0) one();
  // At 4 bits, from 6 and count 12 read pixels 6 and 7 singly, 8 to 15 from one word, then 16 and
  // 17 singly. The subtraction is unsigned and cannot wrap, because the loop before it stops at
  // end.
  for (; end - at >= kPerWord; at += kPerWord) {
    std::uint32_t word = words[at / kPerWord];
    for (unsigned k = 0; k < kPerWord; ++k, word >>= kBits) *to++ = palette[word & kMask];
  }
  while (at < end) one();
}

// The most colours a packed run keeps; a row with more stays as it is.
constexpr int kPackedColours = 16;
// Marks a row whose packing was tried and did not pay, so that it is not
// tried again before its next write.
constexpr std::uint8_t kNotPacked = 255;

}  // namespace

// Held runs grow in steps of this many columns, so a caption drawn glyph by
// glyph copies its row a few times, not once a glyph.
constexpr int kRunStep = 16;

// Allocate leaves the pixels unset, so they are filled here before anything can read them. A
// sparse image fills just its ground row and starts with no held runs.
Image::Image(int width, int height, Colour fill, Storage storage) {
  Allocate(width, height, storage);
  groundColour_ = ResolveColour(fill);
  if (Empty()) return;
  static const PixelFill fillPixels = PickPixelFill();
  if (sparse_)
    fillPixels(ground_.get(), static_cast<std::size_t>(width_), groundColour_);
  else
    fillPixels(block_.get(), Offset(height_), groundColour_);
}

Image::Image(const Image& other) : Image(other, other.Kind()) {}

// Copies the picture into the requested storage, whatever the source uses. Sparse to sparse keeps
// packed rows packed.
Image::Image(const Image& other, Storage storage) {
  Allocate(other.width_, other.height_, storage);
  groundColour_ = other.groundColour_;
  if (Empty()) return;
  const std::size_t columns = static_cast<std::size_t>(width_);
  if (!sparse_) {
    for (int y = 0; y < height_; ++y) {
      std::uint32_t* to = block_.get() + Offset(y);
      // The destination row doubles as the scratch buffer, so a row that has to be pieced together
      // lands in place and needs no second copy.
      const std::uint32_t* from = other.Read(y, 0, width_, to);
      if (from != to) std::copy_n(from, columns, to);
    }
    return;
  }
  if (!other.sparse_) {
    std::fill_n(ground_.get(), columns, groundColour_);
    // A dense source does not say which pixels are ground, so every row becomes a full-width held
    // run; a later Pack can trim the ground at its ends.
    for (int y = 0; y < height_; ++y) std::copy_n(other.Row(y), columns, Write(y, 0, width_));
    return;
  }
  std::copy_n(other.ground_.get(), columns, ground_.get());
  for (int y = 0; y < height_; ++y) {
    const Run& run = other.runs_[static_cast<std::size_t>(y)];
    if (run.count == 0) continue;
    if (run.colours == 0) {
      std::copy_n(run.pixels.get(), run.count, Write(y, run.first, run.count));
      continue;
    }
    // A packed run is copied word for word, palette and indices together. Going through Write
    // would unpack it.
    Run& copy = runs_[static_cast<std::size_t>(y)];
    const std::size_t words = StoredWords(run);
    copy.pixels = std::make_unique_for_overwrite<std::uint32_t[]>(words);
    std::copy_n(run.pixels.get(), words, copy.pixels.get());
    copy.first = run.first;
    copy.count = run.count;
    copy.colours = run.colours;
  }
}

// When the block cannot be reused, the whole copy is built before it is moved in, so a failed
// allocation leaves this image as it was.
Image& Image::operator=(const Image& other) {
  if (this == &other) return *this;
  // A frame or a work image copied over one of its own size keeps its block.
  if (!sparse_ && !other.sparse_ && width_ == other.width_ && height_ == other.height_) {
    std::copy_n(other.block_.get(), Offset(height_), block_.get());
    groundColour_ = other.groundColour_;
    return *this;
  }
  *this = Image(other);
  return *this;
}

// The source is left as a 0 x 0 image, its size agreeing with the storage it no longer owns.
Image::Image(Image&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      sparse_(other.sparse_),
      groundColour_(other.groundColour_),
      block_(std::move(other.block_)),
      ground_(std::move(other.ground_)),
      runs_(std::move(other.runs_)) {
  other.runs_.clear();
}

Image& Image::operator=(Image&& other) noexcept {
  // Without this test a self-move would end by clearing its own runs_.
  if (this == &other) return *this;
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  sparse_ = other.sparse_;
  groundColour_ = other.groundColour_;
  block_ = std::move(other.block_);
  ground_ = std::move(other.ground_);
  runs_ = std::move(other.runs_);
  // Move assignment promises only a valid vector here, so it is emptied to match the zero height.
  other.runs_.clear();
  return *this;
}

// Sets the size and kind and makes room, leaving the pixels unset.
void Image::Allocate(int width, int height, Storage storage) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  // An image without area is stored as 0 x 0, so 5 x 0 and 0 x 7 compare equal.
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
  sparse_ = storage == Storage::Sparse;
  if (Empty()) return;
  if (sparse_) {
    ground_ = std::make_unique_for_overwrite<std::uint32_t[]>(static_cast<std::size_t>(width_));
    runs_.resize(static_cast<std::size_t>(height_));
    return;
  }
  block_ = std::make_unique_for_overwrite<std::uint32_t[]>(Offset(height_));
}

const std::uint32_t* Image::Row(int y) const {
  assert(!sparse_ && "a sparse image is read with Read");
  return block_.get() + Offset(y);
}

// The span must lie within the row and scratch must hold count pixels. The result may point into
// the ground row, the run or scratch, so it must be used before the image is next changed.
const std::uint32_t* Image::ReadSparse(int y, int x, int count, std::uint32_t* scratch) const {
  const Run& run = runs_[static_cast<std::size_t>(y)];
  const int end = x + count, runEnd = run.first + run.count;
  // The ground row is as wide as the image, so any span that misses the run can be served from it
  // without copying.
  if (run.count == 0 || end <= run.first || x >= runEnd) return ground_.get() + x;
  if (run.colours == 0 && x >= run.first && end <= runEnd) return run.pixels.get() + (x - run.first);
  // Partly held, or packed: the ground around the held part.
  const int heldFrom = std::max(x, run.first), heldTo = std::min(end, runEnd);
  std::copy(ground_.get() + x, ground_.get() + heldFrom, scratch);
  if (run.colours == 0)
    std::copy_n(run.pixels.get() + (heldFrom - run.first), heldTo - heldFrom, scratch + (heldFrom - x));
  else
    Unpacked(run, heldFrom - run.first, heldTo - heldFrom, scratch + (heldFrom - x));
  std::copy(ground_.get() + heldTo, ground_.get() + end, scratch + (heldTo - x));
  return scratch;
}

// The palette takes one word per colour, and the indices are rounded up to whole words: 100 pixels
// in 16 colours need 16 + (400 + 31) / 32 = 29 words instead of 100.
std::size_t Image::StoredWords(const Run& run) {
  const auto count = static_cast<std::size_t>(run.count);
  if (run.colours == 0) return count;
  return run.colours + (count * static_cast<std::size_t>(IndexBits(run)) + 31) / 32;
}

// Here from counts from the start of the run, not from column 0. The run must be packed, as the
// indices begin right after its palette.
void Image::Unpacked(const Run& run, int from, int count, std::uint32_t* to) {
  const std::uint32_t* palette = run.pixels.get();
  const std::uint32_t* words = palette + run.colours;
  switch (IndexBits(run)) {
    case 1: UnpackedAt<1>(palette, words, from, count, to); break;
    case 2: UnpackedAt<2>(palette, words, from, count, to); break;
    default: UnpackedAt<4>(palette, words, from, count, to); break;
  }
}

void Image::Unpack(Run& run) {
  auto pixels = std::make_unique_for_overwrite<std::uint32_t[]>(static_cast<std::size_t>(run.count));
  Unpacked(run, 0, run.count, pixels.get());
  // The old buffer holds the palette and indices being read, so it is released only after the
  // pixels are unpacked. The run's first column and count stay the same.
  run.pixels = std::move(pixels);
  run.colours = 0;
}

// Expects a non-empty, unpacked run. It ends up empty if it is all ground, packed if that takes
// fewer words, or unchanged and marked kNotPacked.
void Image::PackRow(Run& run) const {
  const std::uint32_t* pixels = run.pixels.get();
  int from = 0, to = run.count;
  while (from < to && pixels[from] == groundColour_) ++from;
  while (to > from && pixels[to - 1] == groundColour_) --to;
  if (from == to) {
    run = Run();
    return;
  }
  std::uint32_t palette[kPackedColours];
  int colours = 0;
  // The colours it uses; neighbours mostly share one, so only a change is looked up.
  std::uint32_t last = ~pixels[from];
  int lastIndex = 0;
  for (int x = from; x < to; ++x) {
    if (pixels[x] == last) continue;
    last = pixels[x];
    lastIndex = 0;
    while (lastIndex < colours && palette[lastIndex] != last) ++lastIndex;
    if (lastIndex == colours) {
      if (colours == kPackedColours) {
        run.idle = kNotPacked;
        return;
      }
      palette[colours++] = last;
    }
  }
  Run packed;
  packed.first = run.first + from;
  packed.count = to - from;
  packed.colours = static_cast<std::uint8_t>(colours);
  const std::size_t words = StoredWords(packed);
  // 16 pixels in 16 colours would take 16 + 2 = 18 words, more than the plain run.
  if (words >= static_cast<std::size_t>(run.count)) {  // a short run of many colours
    run.idle = kNotPacked;
    return;
  }
  // The words must start at zero, since the indices are merged in with OR below; an uninitialised
  // buffer would corrupt them.
  packed.pixels = std::make_unique<std::uint32_t[]>(words);
  std::copy_n(palette, colours, packed.pixels.get());
  std::uint32_t* indices = packed.pixels.get() + colours;
  const int bits = IndexBits(packed), perWord = 32 / bits;
  // The complement differs from the first pixel, which forces a palette lookup for it.
  last = ~pixels[from];
  for (int x = from; x < to; ++x) {
    if (pixels[x] != last) {
      last = pixels[x];
      // The search needs no bound: the first pass put every colour of this span in the palette.
      lastIndex = 0;
      while (palette[lastIndex] != last) ++lastIndex;
    }
    const int at = x - from;
    // At 4 bits, pixel 10 goes to word 1, shifted left by 8.
    indices[at / perWord] |= static_cast<std::uint32_t>(lastIndex) << (at % perWord * bits);
  }
  run = std::move(packed);
}

// Each call ages the plain runs by one, and a write resets the age. With idleCalls 2, a row just
// written ages on two calls and is tried on the third. Returns true if some row was packed or
// dropped as all ground.
bool Image::Pack(int idleCalls) {
  if (!sparse_) return false;
  bool packed = false;
  // Capping at 254 keeps an age from ever reaching the kNotPacked mark.
  idleCalls = std::clamp(idleCalls, 0, kNotPacked - 1);
  for (Run& run : runs_) {
    if (run.count == 0 || run.colours != 0 || run.idle == kNotPacked) continue;
    if (run.idle < idleCalls) {
      ++run.idle;
      continue;
    }
    PackRow(run);
    packed = packed || run.colours != 0 || run.count == 0;
  }
  return packed;
}

// Returns plain pixels for [x, x + count), which must lie within the row. Growing or unpacking
// replaces the buffer, so pointers from earlier reads or writes of this row become invalid.
std::uint32_t* Image::WriteSparse(int y, int x, int count) {
  Run& run = runs_[static_cast<std::size_t>(y)];
  // This also lifts a kNotPacked mark, as the new contents may pack.
  run.idle = 0;
  if (run.colours != 0) Unpack(run);
  const int end = x + count;
  if (run.count > 0 && x >= run.first && end <= run.first + run.count) return run.pixels.get() + (x - run.first);
  // Grow the run to hold [x, end), in whole steps, with the ground in what is new.
  const int oldFirst = run.first, oldEnd = run.first + run.count;
  // Writing columns 20 to 24 of an empty row holds 16 to 31. Writing 40 to 44 next widens that to
  // 16 to 47, with ground in the gap, because a row has just one run.
  const int first = (run.count > 0 ? std::min(x, oldFirst) : x) / kRunStep * kRunStep;
  const int wanted = run.count > 0 ? std::max(end, oldEnd) : end;
  // The last step is cut at the image's edge, beyond which the ground row has no pixels to copy.
  const int last = std::min(width_, (wanted + kRunStep - 1) / kRunStep * kRunStep);
  auto pixels = std::make_unique_for_overwrite<std::uint32_t[]>(static_cast<std::size_t>(last - first));
  if (run.count > 0) {
    std::copy(ground_.get() + first, ground_.get() + oldFirst, pixels.get());
    std::copy_n(run.pixels.get(), run.count, pixels.get() + (oldFirst - first));
    std::copy(ground_.get() + oldEnd, ground_.get() + last, pixels.get() + (oldEnd - first));
  } else {
    std::copy(ground_.get() + first, ground_.get() + last, pixels.get());
  }
  run.pixels = std::move(pixels);
  run.first = first;
  run.count = last - first;
  return run.pixels.get() + (x - first);
}

Colour Image::Pixel(int x, int y) const {
  if (!Contains(x, y)) return 0;
  if (!sparse_) return block_[Offset(y) + static_cast<std::size_t>(x)];
  const Run& run = runs_[static_cast<std::size_t>(y)];
  // An empty run fails this test for every column, so its row reads as ground.
  if (x < run.first || x >= run.first + run.count) return groundColour_;
  if (run.colours == 0) return run.pixels[static_cast<std::size_t>(x - run.first)];
  Colour pixel = 0;
  Unpacked(run, x - run.first, 1, &pixel);
  return pixel;
}

void Image::SetPixel(int x, int y, Colour rgb) {
  if (Contains(x, y)) *Write(y, x, 1) = ResolveColour(rgb);
}

void Image::Fill(Colour rgb) {
  static const PixelFill fill = PickPixelFill();
  const Colour value = ResolveColour(rgb);
  if (Empty()) return;
  if (!sparse_) {
    fill(block_.get(), Offset(height_), value);
    return;
  }
  // Existing ground pixels already have groundColour_, so the row is rewritten only when the
  // colour changes.
  if (value != groundColour_) fill(ground_.get(), static_cast<std::size_t>(width_), value);
  groundColour_ = value;
  for (Run& run : runs_) {
    if (run.count == 0) continue;
    // A packed row is one drawn long ago: it goes, where a row drawn often
    // keeps its room for the next drawing.
    if (run.colours != 0)
      run = Run();
    else
      fill(run.pixels.get(), static_cast<std::size_t>(run.count), value);
  }
}

void Image::FillRect(int x, int y, int width, int height, Colour rgb) {
  Span columns = ClipSpan(x, width, width_);
  const Span rows = ClipSpan(y, height, height_);
  if (columns.length == 0 || rows.length == 0) return;
  const Colour value = ResolveColour(rgb);
  for (int row = rows.start; row < rows.start + rows.length; ++row) {
    Span part = columns;
    if (sparse_ && value == groundColour_) {
      // Outside its held run a sparse row is in the ground colour already.
      const Run& run = runs_[static_cast<std::size_t>(row)];
      // Clipping is done relative to the run. For columns 10 to 29 and a run over 16 to 47,
      // ClipSpan(-6, 20, 32) gives 0 to 13, which is shifted back to columns 16 to 29. Writing the
      // full span would grow the run just to hold ground.
      part = ClipSpan(columns.start - run.first, columns.length, run.count);
      if (part.length == 0) continue;
      part.start += run.first;
    }
    std::fill_n(Write(row, part.start, part.length), part.length, value);
  }
}

// Keeps the top-left part common to both sizes and fills the rest. The new image is built
// separately because its rows have a different width.
void Image::Resize(int width, int height, Colour fill) {
  Image resized(width, height, fill, Kind());
  const int columns = std::min(width_, resized.width_);
  const int rows = std::min(height_, resized.height_);
  if (columns <= 0 || rows <= 0) {
    *this = std::move(resized);
    return;
  }
  std::vector<std::uint32_t> scratch(sparse_ ? static_cast<std::size_t>(columns) : 0);
  for (int row = 0; row < rows; ++row) {
    int from = 0, count = columns;
    // If the ground colours differ, the whole common width must be copied, or old ground pixels
    // would take on the new colour.
    if (sparse_ && groundColour_ == resized.groundColour_) {
      // Only the held run differs from the ground both images share.
      const Run& run = runs_[static_cast<std::size_t>(row)];
      const Span held = ClipSpan(run.first, run.count, columns);
      if (held.length == 0) continue;
      from = held.start;
      count = held.length;
    }
    std::copy_n(Read(row, from, count, scratch.data()), count, resized.Write(row, from, count));
  }
  *this = std::move(resized);
}

// Packed runs count by the pixels they cover, not the words they occupy.
std::int64_t Image::HeldPixels() const {
  if (!sparse_) return std::int64_t{width_} * height_;
  std::int64_t held = 0;
  for (const Run& run : runs_) held += run.count;
  return held;
}

// Compares pixels, not storage: a sparse and a dense image of the same picture are equal, and
// packing or run extents make no difference.
bool Image::operator==(const Image& other) const {
  if (width_ != other.width_ || height_ != other.height_) return false;
  if (Empty()) return true;
  if (!sparse_ && !other.sparse_) return std::memcmp(block_.get(), other.block_.get(), Offset(height_) * sizeof(std::uint32_t)) == 0;
  // Each side needs its own buffer, since both reads may have to piece a row together.
  std::vector<std::uint32_t> mine(static_cast<std::size_t>(width_)), theirs(mine.size());
  const std::size_t bytes = mine.size() * sizeof(std::uint32_t);
  for (int y = 0; y < height_; ++y) {
    if (std::memcmp(Read(y, 0, width_, mine.data()), other.Read(y, 0, width_, theirs.data()), bytes) != 0)
      return false;
  }
  return true;
}

}  // namespace platform
