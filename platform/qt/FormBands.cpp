#include "platform/qt/FormBands.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/forms/Compose.h"
#include "platform/qt/ImageConversion.h"

namespace platform {

namespace {

// Rectangles remembered with what was sent into them: a refresh repaints a
// dozen at most.
constexpr std::size_t kRememberedParts = 32;
// Buffers of a read-out's or a meter's size are kept for the next repaint;
// those of a whole window's bands are let go, so that no memory stays idle
// after an exposure.
constexpr std::size_t kKeptPixels = 8 * 1024;

}  // namespace

namespace {

// Sixteen lanes of add, rotate and exclusive-or, which the compiler runs as
// vectors: a repaint digests a read-out's ten kilobytes every second, and
// this must cost little next to drawing it. Each step is one-to-one in the
// lane's value, so a change of any single word always changes the digest.
constexpr int kLanes = 16;
using DigestWords = void (*)(const unsigned char*, std::size_t, std::uint64_t*);

// Words are read with memcpy: the pixels are 32-bit objects.
inline std::uint64_t WordAt(const unsigned char* bytes, std::size_t index) {
  std::uint64_t word;
  std::memcpy(&word, bytes + index * sizeof word, sizeof word);
  return word;
}

inline void DigestWordsIn(const unsigned char* __restrict words, std::size_t count, std::uint64_t* __restrict lanes) {
  for (std::size_t at = 0; at + kLanes <= count; at += kLanes) {
    for (int lane = 0; lane < kLanes; ++lane) {
      const std::uint64_t word = WordAt(words, at + lane);
      lanes[lane] = ((lanes[lane] ^ word) << 23 | (lanes[lane] ^ word) >> 41) + word;
    }
  }
}

void DigestWordsBaseline(const unsigned char* words, std::size_t count, std::uint64_t* lanes) {
  DigestWordsIn(words, count, lanes);
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
__attribute__((target("avx2"))) void DigestWordsAvx2(const unsigned char* words, std::size_t count,
                                                     std::uint64_t* lanes) {
  DigestWordsIn(words, count, lanes);
}
#endif

DigestWords PickDigestWords() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  if (__builtin_cpu_supports("avx2")) return &DigestWordsAvx2;
#endif
  return &DigestWordsBaseline;
}

}  // namespace

std::uint64_t FormBands::Digest(const Image& image) {
  if (!image.Pixels() && !image.Empty()) return Digest(Image(image, Image::Storage::Dense));
  static const DigestWords digestWords = PickDigestWords();
  constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull, kPrime2 = 0xC2B2AE3D27D4EB4Full;
  std::uint64_t lanes[kLanes];
  for (int lane = 0; lane < kLanes; ++lane) lanes[lane] = kPrime1 * static_cast<std::uint64_t>(lane + 1);
  const std::size_t pixels = static_cast<std::size_t>(image.Width()) * image.Height();
  const std::size_t words = pixels / 2;
  const auto* block = reinterpret_cast<const unsigned char*>(image.Pixels());
  digestWords(block, words, lanes);
  std::uint64_t digest = pixels ^ (static_cast<std::uint64_t>(image.Width()) << 32);
  const std::size_t tail = words - words % kLanes;
  for (std::size_t at = tail; at < words; ++at) digest = std::rotl(digest + WordAt(block, at) * kPrime2, 31) * kPrime1;
  if (pixels % 2 != 0) digest = std::rotl(digest + image.Pixels()[pixels - 1] * kPrime2, 31) * kPrime1;
  for (const std::uint64_t lane : lanes) digest = std::rotl(digest ^ (lane * kPrime2), 27) * kPrime1;
  return digest ^ (digest >> 29);
}

void FormBands::Present(const Form& form, const QRect& part, int scale, Content content, const Sink& sink) {
  if (part.isEmpty()) return;
  const int rowBytes = part.width() * scale * scale * static_cast<int>(sizeof(std::uint32_t));
  const int bandRows = std::max(1, kBandBytes / rowBytes);
  if (part.height() <= bandRows) {
    ComposeForm(form, part.x(), part.y(), part.width(), part.height(), composed_);
    const bool changed = Record(part, Digest(composed_));
    if (changed || content == Content::Exposed) SendBand(composed_, scale, part.x() * scale, part.y() * scale, sink);
    LetGoOfLargeBuffers();
    return;
  }
  // Too large to remember: whatever was sent into it is covered now.
  std::erase_if(sent_, [&](const Sent& sent) { return sent.part.intersects(part); });
  for (int top = part.top(); top <= part.bottom(); top += bandRows) {
    const int rows = std::min(bandRows, part.bottom() + 1 - top);
    ComposeForm(form, part.x(), top, part.width(), rows, composed_);
    SendBand(composed_, scale, part.x() * scale, top * scale, sink);
  }
  LetGoOfLargeBuffers();
}

void FormBands::LetGoOfLargeBuffers() {
  if (static_cast<std::size_t>(composed_.Width()) * composed_.Height() > kKeptPixels) composed_ = Image();
  if (band_.capacity() > kKeptPixels) std::vector<std::uint32_t>().swap(band_);
}

bool FormBands::Record(const QRect& part, std::uint64_t digest) {
  // A rectangle that overlaps the new part no longer says what the screen
  // shows in it.
  bool shown = false;
  std::erase_if(sent_, [&](const Sent& sent) {
    if (sent.part == part) {
      shown = sent.digest == digest;
      return true;
    }
    return sent.part.intersects(part);
  });
  if (sent_.size() == kRememberedParts) sent_.erase(sent_.begin());
  sent_.push_back({part, digest});
  return !shown;
}

void FormBands::SendBand(const Image& composed, int scale, int deviceX, int deviceY, const Sink& sink) {
  const int width = composed.Width(), rows = composed.Height();
  const int deviceWidth = width * scale;
  band_.resize(static_cast<std::size_t>(deviceWidth) * rows * scale);
  for (int row = 0; row < rows; ++row) {
    std::uint32_t* to = band_.data() + static_cast<std::size_t>(row) * scale * deviceWidth;
    const std::uint32_t* from = composed.Row(row);
    if (scale == 1) {
      ToQRgbRow(from, reinterpret_cast<QRgb*>(to), width);
      continue;
    }
    for (int x = 0; x < width; ++x) std::fill_n(to + x * scale, scale, ToQRgb(from[x]));
    for (int copy = 1; copy < scale; ++copy) std::memcpy(to + copy * deviceWidth, to, deviceWidth * sizeof *to);
  }
  sink(band_.data(), deviceWidth, rows * scale, deviceX, deviceY);
}

}  // namespace platform
