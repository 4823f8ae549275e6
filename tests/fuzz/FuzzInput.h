#pragma once
// Reads a fuzzer's bytes as the values a target needs. Every read succeeds:
// once the bytes run out, numbers read as their lowest value and texts as
// empty, so any input, however short, is a whole run.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

namespace fuzz {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool Empty() const { return at_ >= size_; }

  std::uint8_t Byte() { return Empty() ? 0 : data_[at_++]; }
  bool Bool() { return (Byte() & 1) != 0; }

  // All bits of T from the next sizeof(T) bytes (zeros past the end).
  template <typename T>
  T Bits() {
    static_assert(std::is_trivially_copyable_v<T>);
    unsigned char bytes[sizeof(T)] = {};
    for (unsigned char& b : bytes) b = Byte();
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return value;
  }

  // A number from low to high inclusive, from as few bytes as the range needs.
  std::int64_t Range(std::int64_t low, std::int64_t high) {
    const std::uint64_t span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
    std::uint64_t value = 0;
    for (std::uint64_t reach = span; reach != 0; reach >>= 8) value = (value << 8) | Byte();
    if (span != ~std::uint64_t{0}) value %= span + 1;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + value);
  }

  // Bytes up to a NUL (consumed) or `limit` bytes. A NUL followed by 0x01
  // stands for a NUL in the text, so seeds stay readable and texts can still
  // hold any byte.
  std::string Text(std::size_t limit = 64) {
    std::string text;
    while (!Empty() && text.size() < limit) {
      const std::uint8_t b = Byte();
      if (b != 0) {
        text += static_cast<char>(b);
        continue;
      }
      if (at_ < size_ && data_[at_] == 1) {
        ++at_;
        text += '\0';
        continue;
      }
      break;
    }
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace fuzz
