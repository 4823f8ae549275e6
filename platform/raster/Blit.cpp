#include "platform/raster/Blit.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/raster/Image.h"
#include "platform/raster/RasterOp.h"
#include "platform/raster/RasterOpKernel.h"

namespace platform {

namespace {

using detail::RowKernel;

// The source block a copy reads: the image itself, or a snapshot of the block
// when the copy writes into the image it reads from.
class SourceBlock {
 public:
  SourceBlock(const Image& image, bool snapshot, int left, int top, int width, int height)
      : image_(image), left_(left), top_(top), width_(width) {
    if (!snapshot) {
      if (image.Kind() == Image::Storage::Sparse) scratch_.resize(static_cast<std::size_t>(width));
      return;
    }
    copy_ = Image(width, height);
    for (int row = 0; row < height; ++row) {
      std::uint32_t* to = copy_.WritableRow(row);
      const std::uint32_t* from = image.Read(top + row, left, width, to);
      if (from != to) std::copy_n(from, width, to);
    }
  }

  // Row `row` of the block (0 is its top), from its left column; valid until
  // the next row is asked for.
  const std::uint32_t* Row(int row) {
    return copy_.Empty() ? image_.Read(top_ + row, left_, width_, scratch_.data()) : copy_.Row(row);
  }

 private:
  const Image& image_;
  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  Image copy_;
  std::vector<std::uint32_t> scratch_;  // for a sparse image's rows
};

bool Overlap(int a, int aLength, int b, int bLength) { return a < b + bLength && b < a + aLength; }

// Stretch sampling along one axis: destination index i of a block of `size`
// reads source index sourceStart + floor((2i + 1) * sourceSize / (2 * size)).
// Writes those offsets (without sourceStart) for i in [lo, hi) to `out`,
// stepping the numerator rather than dividing for each index.
void SampleOffsets(std::int64_t lo, std::int64_t hi, int size, int sourceSize, int* out) {
  const std::int64_t denominator = 2 * std::int64_t{size};
  const std::int64_t numerator = (2 * lo + 1) * sourceSize;
  std::int64_t offset = numerator / denominator, remainder = numerator % denominator;
  const std::int64_t stepQuotient = 2 * std::int64_t{sourceSize} / denominator;
  const std::int64_t stepRemainder = 2 * std::int64_t{sourceSize} % denominator;
  for (std::int64_t i = lo; i < hi; ++i) {
    *out++ = static_cast<int>(offset);
    offset += stepQuotient;
    remainder += stepRemainder;
    if (remainder >= denominator) {
      remainder -= denominator;
      ++offset;
    }
  }
}

// The kept samples of one axis: destination indices first .. first + count - 1,
// whose places lie in the destination and whose samples sourceStart +
// offsets[k] lie in the source. Samples grow with the index, so they are one run.
struct Samples {
  int first = 0;
  int count = 0;
  const int* offsets = nullptr;
  int sourceStart = 0;
  int Source(int k) const { return sourceStart + offsets[k]; }
};

// Offsets for whole blocks, kept for the last few sizes: a caption stretches
// cell after cell of the same size, so it computes them once. A lookup may
// replace an entry, so only the latest answer stays valid.
class SampleCache {
 public:
  static constexpr int kLargest = 4096;  // larger blocks are sampled afresh each time

  const std::vector<int>& For(int size, int sourceSize) {
    Entry& latest = entries_[last_];
    if (latest.size == size && latest.sourceSize == sourceSize) return latest.offsets;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      Entry& entry = entries_[i];
      if (entry.size == size && entry.sourceSize == sourceSize) {
        last_ = i;
        return entry.offsets;
      }
    }
    last_ = next_;
    return Fill(size, sourceSize);
  }

 private:
  const std::vector<int>& Fill(int size, int sourceSize) {
    Entry& entry = entries_[next_];
    next_ = (next_ + 1) % entries_.size();
    entry.size = size;
    entry.sourceSize = sourceSize;
    entry.offsets.resize(static_cast<std::size_t>(size));
    SampleOffsets(0, size, size, sourceSize, entry.offsets.data());
    return entry.offsets;
  }

  struct Entry {
    int size = 0;
    int sourceSize = 0;
    std::vector<int> offsets;
  };
  std::array<Entry, 4> entries_;
  std::size_t next_ = 0;
  std::size_t last_ = 0;  // the entry of the latest answer, tried first
};

// `scratch` holds the offsets when the block is too large to cache.
Samples SampleAxis(int start, int size, int limit, int sourceStart, int sourceSize, int sourceLimit,
                   SampleCache& cache, std::vector<int>& scratch) {
  const std::int64_t lo = std::max<std::int64_t>(0, -std::int64_t{start});
  const std::int64_t hi = std::min<std::int64_t>(size, std::int64_t{limit} - start);
  if (lo >= hi) return {};
  const int* offsets = nullptr;  // offsets[i - lo] for i in [lo, hi)
  if (size <= SampleCache::kLargest) {
    offsets = cache.For(size, sourceSize).data() + lo;
  } else {
    scratch.resize(static_cast<std::size_t>(hi - lo));
    SampleOffsets(lo, hi, size, sourceSize, scratch.data());
    offsets = scratch.data();
  }
  // Trim the ends whose samples fall outside the source (in 64 bits: start
  // plus offset can leave the int range).
  const int* begin = offsets;
  const int* end = offsets + (hi - lo);
  begin = std::partition_point(begin, end, [&](int offset) { return std::int64_t{sourceStart} + offset < 0; });
  end = std::partition_point(begin, end, [&](int offset) { return std::int64_t{sourceStart} + offset < sourceLimit; });
  if (begin == end) return {};
  return {static_cast<int>(lo + (begin - offsets)), static_cast<int>(end - begin), begin, sourceStart};
}

// One destination row of a plain stretch: pixel i is from[offsets[i]].
// Four pixels a step: a cell row is a few pixels wide, so the loop's own
// counting would otherwise cost as much as the copying.
void SampleRow(const std::uint32_t* __restrict from, std::uint32_t* __restrict to, const int* __restrict offsets,
               int count) {
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const std::uint32_t a = from[offsets[i]], b = from[offsets[i + 1]];
    const std::uint32_t c = from[offsets[i + 2]], d = from[offsets[i + 3]];
    to[i] = a;
    to[i + 1] = b;
    to[i + 2] = c;
    to[i + 3] = d;
  }
  for (; i < count; ++i) to[i] = from[offsets[i]];
}

struct Operands {
  Image* destination = nullptr;
  Image* source = nullptr;
  RowKernel kernel = nullptr;
  bool sourceCopy = false;  // the result is the source alone
};

std::optional<Operands> Resolve(HDC destination, HDC source, std::uint32_t rop) {
  const std::optional<std::uint8_t> table = TruthTableOf(rop);
  if (!table) return std::nullopt;
  Operands operands{DeviceContexts::Lookup(destination), DeviceContexts::Lookup(source),
                    detail::RowKernelFor(*table), (*table & 0x0F) == 0x0C};
  if (operands.destination == nullptr || operands.source == nullptr) return std::nullopt;
  return operands;
}

}  // namespace

int BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
           int sourceY, std::uint32_t rop) {
  if (width <= 0 || height <= 0) return 0;
  const std::optional<Operands> operands = Resolve(destination, source, rop);
  if (!operands) return 0;
  Image& target = *operands->destination;
  const Image& origin = *operands->source;

  // Clip the block against the destination's and then the source's top-left
  // edges, moving both corners together, then against both far edges.
  std::int64_t dx = x, dy = y, sx = sourceX, sy = sourceY, w = width, h = height;
  auto clipLeading = [](std::int64_t& a, std::int64_t& b, std::int64_t& length) {
    if (a < 0) { b -= a; length += a; a = 0; }
    if (b < 0) { a -= b; length += b; b = 0; }
  };
  clipLeading(dx, sx, w);
  clipLeading(dy, sy, h);
  w = std::min({w, target.Width() - dx, origin.Width() - sx});
  h = std::min({h, target.Height() - dy, origin.Height() - sy});
  if (w <= 0 || h <= 0) return 0;

  const int left = static_cast<int>(dx), top = static_cast<int>(dy);
  const int sourceLeft = static_cast<int>(sx), sourceTop = static_cast<int>(sy);
  const int columns = static_cast<int>(w), rows = static_cast<int>(h);
  const bool overlapping = &target == &origin && Overlap(left, columns, sourceLeft, columns) &&
                           Overlap(top, rows, sourceTop, rows);
  thread_local std::vector<std::uint32_t> line;
  line.resize(static_cast<std::size_t>(columns));
  // The target row is asked for before the source row is read: making room
  // in a sparse row moves the pixels held there.
  const auto combineRow = [&](int row) {
    std::uint32_t* to = target.Write(top + row, left, columns);
    operands->kernel(to, origin.Read(sourceTop + row, sourceLeft, columns, line.data()), columns);
  };
  if (!overlapping) {
    for (int row = 0; row < rows; ++row) combineRow(row);
    return 1;
  }
  // Within one image every source row is read before it is written: a block
  // moving up goes top to bottom, one moving down bottom to top, and one
  // moving along its own rows reads each row aside first.
  if (top != sourceTop) {
    const bool upward = top < sourceTop;
    for (int i = 0; i < rows; ++i) combineRow(upward ? i : rows - 1 - i);
    return 1;
  }
  for (int row = 0; row < rows; ++row) {
    const std::uint32_t* from = origin.Read(sourceTop + row, sourceLeft, columns, line.data());
    if (from != line.data()) std::copy_n(from, columns, line.data());
    operands->kernel(target.Write(top + row, left, columns), line.data(), columns);
  }
  return 1;
}

int StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
               int sourceY, int sourceWidth, int sourceHeight, std::uint32_t rop) {
  if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return 0;
  const std::optional<Operands> operands = Resolve(destination, source, rop);
  if (!operands) return 0;
  Image& target = *operands->destination;
  const Image& origin = *operands->source;

  // Kept from call to call: a caption draws one stretch per character.
  // Each axis has its own cache, so sampling one never evicts the other's offsets.
  struct Scratch {
    SampleCache columnCache, rowCache;
    std::vector<int> columns, rows;  // offsets of blocks too large to cache
    std::vector<std::uint32_t> offsets, line;
    std::vector<std::uint32_t> sourceRow;  // a sparse source's row, where it is not held whole
  };
  thread_local Scratch scratch;

  // The usual case, a cell drawn from a strip into a box: a plain copy
  // between two images, the whole source block inside its image and the
  // whole destination block inside its own. Nothing to clip or trim then;
  // each pixel is one indexed load and one store.
  const auto fits = [](std::int64_t start, std::int64_t size, int limit) { return start >= 0 && start + size <= limit; };
  if (operands->sourceCopy && &target != &origin && width <= SampleCache::kLargest &&
      height <= SampleCache::kLargest && fits(x, width, target.Width()) && fits(y, height, target.Height()) &&
      fits(sourceX, sourceWidth, origin.Width()) && fits(sourceY, sourceHeight, origin.Height())) {
    const int* const columnOffsets = scratch.columnCache.For(width, sourceWidth).data();
    const int* const rowOffsets = scratch.rowCache.For(height, sourceHeight).data();
    scratch.sourceRow.resize(static_cast<std::size_t>(sourceWidth));
    for (int k = 0; k < height; ++k) {
      const std::uint32_t* from = origin.Read(sourceY + rowOffsets[k], sourceX, sourceWidth, scratch.sourceRow.data());
      SampleRow(from, target.Write(y + k, x, width), columnOffsets, width);
    }
    return 1;
  }

  const Samples columns = SampleAxis(x, width, target.Width(), sourceX, sourceWidth, origin.Width(),
                                     scratch.columnCache, scratch.columns);
  const Samples rows = SampleAxis(y, height, target.Height(), sourceY, sourceHeight, origin.Height(),
                                  scratch.rowCache, scratch.rows);
  if (columns.count == 0 || rows.count == 0) return 0;

  const int sourceLeft = columns.Source(0);
  const int sourceTop = rows.Source(0);
  const int sourceColumns = columns.Source(columns.count - 1) - sourceLeft + 1;
  const int sourceRows = rows.Source(rows.count - 1) - sourceTop + 1;
  SourceBlock read(origin, &target == &origin, sourceLeft, sourceTop, sourceColumns, sourceRows);

  const int count = columns.count;
  // Column offsets from the block's left edge, copied so the inner loop is
  // one indexed load and one store a pixel.
  scratch.offsets.resize(static_cast<std::size_t>(count));
  std::uint32_t* const offsets = scratch.offsets.data();
  for (int i = 0; i < count; ++i) offsets[i] = static_cast<std::uint32_t>(columns.Source(i) - sourceLeft);
  if (!operands->sourceCopy) scratch.line.resize(static_cast<std::size_t>(count));
  std::uint32_t* const line = scratch.line.data();

  int sampledRow = -1;
  for (int k = 0; k < rows.count; ++k) {
    std::uint32_t* const to = target.Write(y + rows.first + k, x + columns.first, count);
    const int sourceRow = rows.Source(k) - sourceTop;
    const std::uint32_t* from = read.Row(sourceRow);
    // A plain copy samples straight into the destination; any other code
    // samples the row once into a line and combines it from there.
    if (operands->sourceCopy) {
      for (int i = 0; i < count; ++i) to[i] = from[offsets[i]];
      continue;
    }
    if (sourceRow != sampledRow) {
      for (int i = 0; i < count; ++i) line[i] = from[offsets[i]];
      sampledRow = sourceRow;
    }
    operands->kernel(to, line, count);
  }
  return 1;
}

}  // namespace platform
