#pragma once
// The variable-length LZW code of GIF image data, written as the format's
// sub-blocks (a length byte, up to 255 bytes, a zero block at the end).
//
// A pixel may be given two indices that show the same colour (its own, and
// the transparent index when the pixel is what the frame before showed):
// the coder takes whichever continues the string it is matching, so an
// unchanged pixel joins a run of either kind. Matching is greedy; the code
// table starts over (a clear code) as soon as it is full, as every decoder
// expects.
#include <cstdint>
#include <vector>

namespace platform {

class GifLzw {
 public:
  // Indices of `minCodeSize` bits (2 to 8); `first` and `second` are a
  // pixel's preferred and other index (equal when it has one only).
  // Appends the code size byte, the sub-blocks and their terminator to `out`;
  // false, with `out` unfinished, once the codes alone pass `limit` bytes.
  bool Encode(int minCodeSize, const std::uint8_t* first, const std::uint8_t* second, std::size_t count,
              std::vector<std::uint8_t>& out, std::size_t limit = SIZE_MAX);

 private:
  static constexpr int kLargestCode = 4095;

  void Reset();

  // child_[code << bits_ | index]: the code of that string followed by
  // that index, 0 for none (no string's code is 0: codes below the clear
  // code are single indices, never children).
  std::vector<std::uint16_t> child_;
  // The entries of child_ set since the last reset, to clear only those.
  std::vector<std::uint32_t> used_;
  std::vector<std::uint8_t> raw_;  // the packed codes before they are cut into sub-blocks
  int bits_ = 0;
};

}  // namespace platform
