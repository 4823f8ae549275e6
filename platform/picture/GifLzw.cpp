/*
 * Compresses one picture's palette indices into GIF image data. Encode walks the pixels holding
 * the code of the string matched so far, packs finished codes into raw_, and cuts raw_ into
 * sub-blocks only at the end, so a coding given up for its size has added nothing to the output.
 * The string table is kept between calls, and used_ must list every entry set in it, or old
 * strings would match in the next picture.
 */
#include "platform/picture/GifLzw.h"

#include <algorithm>
#include <cassert>

namespace platform {

namespace {

// Codes go out least significant bit first, packed across byte boundaries.
class BitPacker {
 public:
  explicit BitPacker(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  // Fewer than 8 bits stay held between calls. Codes 4, 1 and 5 at 3 bits each make 0x14C in 9
  // bits: 0x4C goes out and the last bit waits for Flush.
  void Put(unsigned code, int width) {
    held_ |= static_cast<std::uint64_t>(code) << count_;
    count_ += width;
    while (count_ >= 8) {
      bytes_.push_back(static_cast<std::uint8_t>(held_));
      held_ >>= 8;
      count_ -= 8;
    }
  }
  void Flush() {
    if (count_ > 0) bytes_.push_back(static_cast<std::uint8_t>(held_));
    held_ = 0;
    count_ = 0;
  }

 private:
  std::vector<std::uint8_t>& bytes_;
  std::uint64_t held_ = 0;
  int count_ = 0;
};

}  // namespace

void GifLzw::Reset() {
  for (const std::uint32_t slot : used_) child_[slot] = 0;
  used_.clear();
}

bool GifLzw::Encode(int minCodeSize, const std::uint8_t* first, const std::uint8_t* second, std::size_t count,
                    std::vector<std::uint8_t>& out, std::size_t limit) {
  assert(minCodeSize >= 2 && minCodeSize <= 8 && count > 0);
  if (bits_ != minCodeSize) {
    bits_ = minCodeSize;
    child_.assign(static_cast<std::size_t>(kLargestCode + 1) << bits_, 0);
    used_.clear();
  } else {
    Reset();
  }
  const unsigned clear = 1u << minCodeSize;
  const unsigned end = clear + 1;

  std::vector<std::uint8_t>& raw = raw_;
  raw.clear();
  BitPacker packer(raw);
  int width = minCodeSize + 1;
  unsigned next = clear + 2;
  packer.Put(clear, width);

  // The table through a plain pointer, so the byte stores of the codes do
  // not make every look-up reload it.
  std::uint16_t* const child = child_.data();
  const int bits = bits_;
  unsigned prefix = first[0];
  for (std::size_t i = 1; i < count; ++i) {
    const unsigned a = first[i];
    const std::size_t base = static_cast<std::size_t>(prefix) << bits;
    if (const unsigned c = child[base | a]) {
      prefix = c;
      continue;
    }
    const unsigned b = second[i];
    if (b != a) {
      if (const unsigned c = child[base | b]) {
        prefix = c;
        continue;
      }
    }
    packer.Put(prefix, width);
    if (raw.size() > limit) return false;
    child[base | a] = static_cast<std::uint16_t>(next);
    used_.push_back(static_cast<std::uint32_t>(base | a));
    // The decoder makes each entry one code later than this side, so the width grows only once the
    // entry just made needs it. From a minCodeSize of 2, entries 6 and 7 keep 3 bits and entry 8
    // moves to 4.
    if (next >= (1u << width) && width < 12) ++width;
    if (++next > kLargestCode) {
      packer.Put(clear, width);
      Reset();
      width = minCodeSize + 1;
      next = clear + 2;
    }
    prefix = a;
  }
  packer.Put(prefix, width);
  packer.Put(end, width);
  packer.Flush();

  out.push_back(static_cast<std::uint8_t>(minCodeSize));
  // 600 packed bytes become blocks of 255, 255 and 90.
  for (std::size_t done = 0; done < raw.size();) {
    const std::size_t block = std::min<std::size_t>(255, raw.size() - done);
    out.push_back(static_cast<std::uint8_t>(block));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(done),
               raw.begin() + static_cast<std::ptrdiff_t>(done + block));
    done += block;
  }
  out.push_back(0);
  return true;
}

}  // namespace platform
