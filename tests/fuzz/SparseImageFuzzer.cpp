// A sparse image against a dense one: two pairs of images (each a sparse and
// a dense image of one size), the same operations in any order on both of a
// pair, and after every step the two must be the same image: size, every
// pixel through Pixel and through Read, equality both ways, and storage no
// larger than the raster. A copy with one pixel changed must compare unequal.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/fuzz/Check.h"
#include "tests/fuzz/FuzzInput.h"
#include "platform/raster/Blit.h"
#include "platform/raster/Colour.h"
#include "platform/raster/DeviceContext.h"
#include "platform/raster/Draw.h"
#include "platform/raster/Image.h"

namespace {

using platform::Colour;
using platform::Image;

// Caps the operations per input; the loop ends sooner when the input runs out. Each step is
// followed by a comparison of both pairs pixel by pixel, so this also bounds the time of one run.
constexpr int kSteps = 48;
constexpr int kLargest = 48;  // pixels across and down

// Both images start out 0 by 0 and are replaced before the first step. Whatever is done to one
// must be done to the other with the same, already decoded arguments, and each must keep its kind,
// or the comparison means nothing.
struct Pair {
  Image sparse{0, 0, 0, Image::Storage::Sparse};
  Image dense;
};

// A few colours most of the time, so that writes often match the ground
// colour; sometimes any bits, system colours included.
Colour AnyColour(fuzz::FuzzInput& input) {
  static constexpr Colour kFew[] = {0x000000, 0xFFFFFF, 0x00C0C0C0, 0x80000005, 0x00123456};
  const std::uint8_t pick = input.Byte();
  // 200 is a multiple of the five entries, so each gets 40 of the byte values; 7, for instance,
  // picks entry 2, 0x00C0C0C0.
  if (pick < 200) return kFew[pick % std::size(kFew)];
  return input.Bits<Colour>();
}

// A coordinate mostly inside the images, sometimes a little or far outside.
int Coordinate(fuzz::FuzzInput& input) {
  const std::uint8_t pick = input.Byte();
  // For an image 48 pixels wide the columns are 0 to 47, so -4 to -1 and 48 to 52 fall just
  // outside. The same numbers serve as widths and heights, which can therefore be zero or
  // negative.
  if (pick < 240) return static_cast<int>(input.Range(-4, kLargest + 4));
  return input.Bits<int>();
}

// Zero is allowed, so images without any pixels, or with a height but no width, take part as well.
int Extent(fuzz::FuzzInput& input) { return static_cast<int>(input.Range(0, kLargest)); }

FUZZ_UNGUIDED void CheckSame(const Pair& pair, const std::string& step) {
  const Image& s = pair.sparse;
  const Image& d = pair.dense;
  FUZZ_CHECK(s.Kind() == Image::Storage::Sparse && d.Kind() == Image::Storage::Dense, step + ": kind changed");
  // Sizes are compared ahead of the loops because those take their bounds from the sparse image
  // and index the dense one with them.
  FUZZ_CHECK(s.Width() == d.Width() && s.Height() == d.Height(),
             step + ": sizes " + std::to_string(s.Width()) + "x" + std::to_string(s.Height()) + " and " +
                 std::to_string(d.Width()) + "x" + std::to_string(d.Height()));
  FUZZ_CHECK(s.HeldPixels() <= std::int64_t{s.Width()} * s.Height(), step + ": sparse image holds too much");
  // The extra element keeps the buffer from being empty when the width is 0.
  std::vector<std::uint32_t> scratch(static_cast<std::size_t>(s.Width()) + 1);
  for (int y = 0; y < s.Height() && s.Width() > 0; ++y) {
    // The result may point at the scratch buffer or elsewhere, so only the returned pointer is
    // used. It starts at the column asked for, here 0, so row[x] is column x.
    const std::uint32_t* row = s.Read(y, 0, s.Width(), scratch.data());
    for (int x = 0; x < s.Width(); ++x) {
      if (s.Pixel(x, y) != d.Pixel(x, y) || row[x] != d.Row(y)[x]) {
        fuzz::Broken("same pixel", __FILE__, __LINE__,
                     step + ": pixel " + std::to_string(x) + "," + std::to_string(y) + " sparse " +
                         std::to_string(s.Pixel(x, y)) + " dense " + std::to_string(d.Pixel(x, y)));
      }
    }
  }
  // Asked in both orders, since each order puts a different kind on the left.
  FUZZ_CHECK(s == d && d == s, step + ": equal pixels compare unequal");
}

// The counterpart of the equality test in CheckSame: a comparison that answered true for
// everything would pass there and fail here. It works on a copy, so the pair goes on unchanged.
void CheckChangeIsSeen(fuzz::FuzzInput& input, const Pair& pair) {
  if (pair.dense.Empty()) return;
  const int x = static_cast<int>(input.Range(0, pair.dense.Width() - 1));
  const int y = static_cast<int>(input.Range(0, pair.dense.Height() - 1));
  Image changed(pair.sparse);
  // Flipping one bit within the 24 colour bits gives a different colour whatever was there:
  // 0x000000 becomes 0x010000 and 0xFFFFFF becomes 0xFEFFFF.
  changed.SetPixel(x, y, pair.dense.Pixel(x, y) ^ 0x00010000);
  FUZZ_CHECK(!(changed == pair.dense) && !(pair.dense == changed), "a changed pixel went unseen");
}

// The same block copy on both kinds: sparse onto sparse, dense onto dense.
void Copy(fuzz::FuzzInput& input, Pair& to, Pair& from, bool stretch) {
  // Read into locals once, so both kinds get the same numbers, and in a fixed order; calls placed
  // directly in an argument list could be evaluated in any order, and an input would not replay
  // alike everywhere.
  const int x = Coordinate(input), y = Coordinate(input), w = Coordinate(input), h = Coordinate(input);
  const int sx = Coordinate(input), sy = Coordinate(input);
  const int sw = stretch ? Coordinate(input) : 0, sh = stretch ? Coordinate(input) : 0;
  // The byte lands in bits 16 to 23, where a ternary raster operation is coded, so all 256 can
  // occur; 0xCC gives 0x00CC0020, the plain source copy.
  const std::uint32_t rop = std::uint32_t{input.Byte()} << 16 | 0x20;
  const auto run = [&](Image& target, Image& source) {
    platform::ScopedDeviceContext t(target);
    platform::ScopedDeviceContext s(source);
    // When a pair is copied onto itself, source and target are one image and go through one
    // handle, so overlapping areas are exercised too.
    const platform::HDC sourceHandle = &source == &target ? t.Handle() : s.Handle();
    return stretch ? platform::StretchBlt(t.Handle(), x, y, w, h, sourceHandle, sx, sy, sw, sh, rop)
                   : platform::BitBlt(t.Handle(), x, y, w, h, sourceHandle, sx, sy, rop);
  };
  const int sparseResult = run(to.sparse, from.sparse);
  const int denseResult = run(to.dense, from.dense);
  // Only success or failure is compared here; the pixels are compared after the step.
  FUZZ_CHECK((sparseResult != 0) == (denseResult != 0), "a block copy succeeded on one kind only");
}

// Changes only the first pair; the other serves as a source for copies and assignments.
void Step(fuzz::FuzzInput& input, Pair& pair, Pair& other) {
  switch (input.Range(0, 12)) {
    case 0: {
      const int x = Coordinate(input), y = Coordinate(input);
      const Colour c = AnyColour(input);
      pair.sparse.SetPixel(x, y, c);
      pair.dense.SetPixel(x, y, c);
      break;
    }
    case 1: {
      const Colour c = AnyColour(input);
      pair.sparse.Fill(c);
      pair.dense.Fill(c);
      break;
    }
    case 2: {
      const int x = Coordinate(input), y = Coordinate(input), w = Coordinate(input), h = Coordinate(input);
      const Colour c = AnyColour(input);
      pair.sparse.FillRect(x, y, w, h, c);
      pair.dense.FillRect(x, y, w, h, c);
      break;
    }
    case 3: {
      const int w = Extent(input), h = Extent(input);
      const Colour c = AnyColour(input);
      pair.sparse.Resize(w, h, c);
      pair.dense.Resize(w, h, c);
      break;
    }
    case 4: {
      // A run of raw pixels through Write, as the raster loops write them.
      if (pair.dense.Empty()) break;
      const int y = static_cast<int>(input.Range(0, pair.dense.Height() - 1));
      const int x = static_cast<int>(input.Range(0, pair.dense.Width() - 1));
      // The run stays within its row: at width 48 and x 40 it has at most 8 pixels.
      const int count = static_cast<int>(input.Range(1, pair.dense.Width() - x));
      // Resolved first because raw pixels are masked to 24 bits below, which would cut the system
      // colour 0x80000005 down to 0x000005.
      const Colour start = platform::ResolveColour(AnyColour(input));
      // Step 0 writes a run of one colour, 1 and 2 a new colour at each pixel. The mask makes it
      // wrap: from 0xFFFFFF by 1 comes 0x000000, then 0x000001.
      const auto step = static_cast<std::uint32_t>(input.Range(0, 2));
      std::uint32_t* s = pair.sparse.Write(y, x, count);
      for (int i = 0; i < count; ++i) s[i] = (start + step * static_cast<std::uint32_t>(i)) & 0x00FFFFFF;
      std::uint32_t* d = pair.dense.Write(y, x, count);
      for (int i = 0; i < count; ++i) d[i] = (start + step * static_cast<std::uint32_t>(i)) & 0x00FFFFFF;
      break;
    }
    case 5: {
      // A part of a row through Read, which may hand back a copy.
      if (pair.dense.Empty()) break;
      const int y = static_cast<int>(input.Range(0, pair.dense.Height() - 1));
      const int x = static_cast<int>(input.Range(0, pair.dense.Width() - 1));
      const int count = static_cast<int>(input.Range(1, pair.dense.Width() - x));
      std::vector<std::uint32_t> scratch(static_cast<std::size_t>(count));
      const std::uint32_t* s = pair.sparse.Read(y, x, count, scratch.data());
      // No scratch buffer is given, so this relies on a dense image handing back its own row.
      const std::uint32_t* d = pair.dense.Read(y, x, count, nullptr);
      for (int i = 0; i < count; ++i) FUZZ_CHECK(s[i] == d[i], "a read run differs at " + std::to_string(x + i));
      break;
    }
    case 6: {
      // Copies between the kinds, assignment and moves.
      switch (input.Range(0, 3)) {
        // The kind is named in each conversion, so the pair keeps one image of each.
        case 0: pair.sparse = Image(pair.dense, Image::Storage::Sparse); break;
        case 1: pair.dense = Image(pair.sparse, Image::Storage::Dense); break;
        case 2: {
          Image sparse(pair.sparse);
          Image dense = pair.dense;
          pair.sparse = std::move(sparse);
          pair.dense = std::move(dense);
          break;
        }
        default: {
          // From here both pairs hold the same picture, and a later write to one must not show in
          // the other.
          pair.sparse = other.sparse;
          pair.dense = other.dense;
          break;
        }
      }
      break;
    }
    case 7: {
      const int x1 = Coordinate(input), y1 = Coordinate(input), x2 = Coordinate(input), y2 = Coordinate(input);
      const Colour c = AnyColour(input);
      const int width = static_cast<int>(input.Range(-1, 6));
      switch (input.Range(0, 2)) {
        case 0:
          platform::DrawLine(pair.sparse, x1, y1, x2, y2, c, width);
          platform::DrawLine(pair.dense, x1, y1, x2, y2, c, width);
          break;
        case 1:
          platform::DrawBox(pair.sparse, x1, y1, x2, y2, c, width);
          platform::DrawBox(pair.dense, x1, y1, x2, y2, c, width);
          break;
        default:
          platform::FillBox(pair.sparse, x1, y1, x2, y2, c);
          platform::FillBox(pair.dense, x1, y1, x2, y2, c);
          break;
      }
      break;
    }
    case 8: Copy(input, pair, input.Bool() ? other : pair, false); break;
    case 9: Copy(input, pair, input.Bool() ? other : pair, true); break;
    case 10: {
      if (pair.dense.Empty()) break;
      const int y = static_cast<int>(input.Range(0, pair.dense.Height() - 1));
      const Colour c = platform::ResolveColour(AnyColour(input));
      // Unlike the pointer from Write, this one is indexed by the column itself; pixels left of
      // the starting column must keep their values.
      std::uint32_t* s = pair.sparse.WritableRow(y);
      std::uint32_t* d = pair.dense.WritableRow(y);
      const int from = static_cast<int>(input.Range(0, pair.dense.Width() - 1));
      for (int x = from; x < pair.dense.Width(); ++x) s[x] = d[x] = c;
      break;
    }
    // Packing may change only how pixels are held, never what they are, and later steps must still
    // be able to write into packed rows.
    case 11:
      // Rows nothing wrote into lately packed: a dense image has none.
      pair.sparse.Pack(static_cast<int>(input.Range(0, 2)));
      pair.dense.Pack(0);
      break;
    default: CheckChangeIsSeen(input, pair); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  Pair pairs[2];
  for (Pair& pair : pairs) {
    // Each pair draws its own size, so copies between pairs also meet unequal images.
    const int w = Extent(input), h = Extent(input);
    const Colour c = AnyColour(input);
    pair.sparse = Image(w, h, c, Image::Storage::Sparse);
    pair.dense = Image(w, h, c, Image::Storage::Dense);
  }
  for (int step = 0; step < kSteps && !input.Empty(); ++step) {
    const int which = input.Bool() ? 1 : 0;
    Step(input, pairs[which], pairs[1 - which]);
    const std::string name = "step " + std::to_string(step);
    CheckSame(pairs[0], name);
    // The pair that was not stepped is checked as well, which catches an operation that altered
    // its source or storage shared after an assignment.
    CheckSame(pairs[1], name);
  }
  return 0;
}
