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

// Lanes of add, rotate and exclusive-or, run as vectors: a repaint digests
// a read-out's ten kilobytes every second, and this must cost little next to
// drawing it. Each step is one-to-one in the lane's value, so a change of any
// single word always changes the digest. Four lanes serve each group of
// eight columns, run down every row of the group (one vector of four words,
// held in registers down the rows), then folded into one digest a group.
// Words are read with memcpy: the pixels are 32-bit objects.
constexpr int kGroupWords = FormBands::kColumnGroup / 2;
static_assert(kGroupWords == 4, "a group's lanes are written out below");
using DigestGroups = void (*)(const unsigned char*, std::size_t, int, std::size_t, std::uint64_t*);

// The four lanes of a group as one vector (two halves without AVX2).
using GroupLanes = std::uint64_t __attribute__((vector_size(kGroupWords * sizeof(std::uint64_t))));

inline void DigestGroupsIn(const unsigned char* __restrict pixels, std::size_t rowBytes, int rows, std::size_t groups,
                           std::uint64_t* __restrict digests) {
  constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull, kPrime2 = 0xC2B2AE3D27D4EB4Full;
  for (std::size_t group = 0; group < groups; ++group) {
    GroupLanes lanes = {kPrime1, kPrime1 * 2, kPrime1 * 3, kPrime1 * 4};
    const unsigned char* words = pixels + group * sizeof(GroupLanes);
    for (int row = 0; row < rows; ++row, words += rowBytes) {
      GroupLanes word;
      std::memcpy(&word, words, sizeof word);
      const GroupLanes mixed = lanes ^ word;
      lanes = (mixed << 23 | mixed >> 41) + word;
    }
    std::uint64_t digest = kPrime2 * (group + 1);
    for (int lane = 0; lane < kGroupWords; ++lane) digest = std::rotl((digest ^ lanes[lane]) * kPrime2, 31) * kPrime1;
    digests[group] = digest;
  }
}

void DigestGroupsBaseline(const unsigned char* pixels, std::size_t rowBytes, int rows, std::size_t groups,
                          std::uint64_t* digests) {
  DigestGroupsIn(pixels, rowBytes, rows, groups, digests);
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
__attribute__((target("avx2"))) void DigestGroupsAvx2(const unsigned char* pixels, std::size_t rowBytes, int rows,
                                                      std::size_t groups, std::uint64_t* digests) {
  DigestGroupsIn(pixels, rowBytes, rows, groups, digests);
}
#endif

DigestGroups PickDigestGroups() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  if (__builtin_cpu_supports("avx2")) return &DigestGroupsAvx2;
#endif
  return &DigestGroupsBaseline;
}

// A digest of each group of kColumnGroup columns of a dense image; the last
// group, when narrower, pixel by pixel.
void DigestColumns(const Image& image, std::vector<std::uint64_t>& groups) {
  constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull, kPrime2 = 0xC2B2AE3D27D4EB4Full;
  static const DigestGroups digestGroups = PickDigestGroups();
  const int width = image.Width(), rows = image.Height();
  const auto whole = static_cast<std::size_t>(width / FormBands::kColumnGroup);
  const int rest = width % FormBands::kColumnGroup;
  groups.resize(whole + (rest != 0 ? 1 : 0));
  const std::uint32_t* pixels = image.Pixels();
  digestGroups(reinterpret_cast<const unsigned char*>(pixels), static_cast<std::size_t>(width) * sizeof *pixels, rows,
               whole, groups.data());
  if (rest == 0) return;
  std::uint64_t digest = kPrime2 * (whole + 1);
  for (int row = 0; row < rows; ++row) {
    const std::uint32_t* tail = pixels + static_cast<std::size_t>(row) * width + whole * FormBands::kColumnGroup;
    for (int x = 0; x < rest; ++x) digest = std::rotl((digest ^ tail[x]) * kPrime2, 31) * kPrime1;
  }
  groups[whole] = digest;
}

// The digest of the whole from its groups' and its size.
std::uint64_t Combined(const std::vector<std::uint64_t>& columns, int width, int height) {
  constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull, kPrime2 = 0xC2B2AE3D27D4EB4Full;
  std::uint64_t digest = static_cast<std::uint64_t>(height) ^ (static_cast<std::uint64_t>(width) << 32);
  for (const std::uint64_t column : columns) digest = std::rotl((digest ^ column) * kPrime2, 31) * kPrime1;
  return digest ^ (digest >> 29);
}

}  // namespace

std::uint64_t FormBands::Digest(const Image& image) {
  if (!image.Pixels() && !image.Empty()) return Digest(Image(image, Image::Storage::Dense));
  std::vector<std::uint64_t> columns;
  DigestColumns(image, columns);
  return Combined(columns, image.Width(), image.Height());
}

void FormBands::Present(const Form& form, const QRect& part, int scale, Content content, const Sink& sink) {
  if (part.isEmpty()) return;
  const int rowBytes = part.width() * scale * scale * static_cast<int>(sizeof(std::uint32_t));
  const int bandRows = std::max(1, kBandBytes / rowBytes);
  if (part.height() <= bandRows) {
    ComposeForm(form, part.x(), part.y(), part.width(), part.height(), composed_);
    std::vector<std::uint64_t> columns;
    DigestColumns(composed_, columns);  // composed_ is dense
    // The columns the screen shows in this very rectangle, if it was sent last on its own.
    std::vector<std::uint64_t> shown;
    for (Sent& sent : sent_) {
      if (sent.part == part) shown = std::move(sent.columns);
    }
    const bool changed = Record(part, Combined(columns, composed_.Width(), composed_.Height()));
    if (!changed && content != Content::Exposed) {
      sent_.back().columns = std::move(columns);
      LetGoOfLargeBuffers();
      return;
    }
    if (content == Content::Exposed || shown.size() != columns.size()) {
      SendBand(composed_, scale, part.x() * scale, part.y() * scale, sink);
    } else {
      const auto groups = static_cast<int>(columns.size());
      for (int group = 0; group < groups;) {
        if (columns[group] == shown[group]) {
          ++group;
          continue;
        }
        int end = group + 1;
        while (end < groups && (columns[end] != shown[end] || (end + 1 < groups && columns[end + 1] != shown[end + 1])))
          ++end;
        const int first = group * kColumnGroup;
        const int count = std::min(end * kColumnGroup, composed_.Width()) - first;
        SendColumns(composed_, first, count, scale, (part.x() + first) * scale, part.y() * scale, sink);
        group = end;
      }
    }
    sent_.back().columns = std::move(columns);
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
  sent_.push_back({part, digest, {}});
  return !shown;
}

void FormBands::SendBand(const Image& composed, int scale, int deviceX, int deviceY, const Sink& sink) {
  SendColumns(composed, 0, composed.Width(), scale, deviceX, deviceY, sink);
}

void FormBands::SendColumns(const Image& composed, int first, int count, int scale, int deviceX, int deviceY,
                            const Sink& sink) {
  const int width = count, rows = composed.Height();
  const int deviceWidth = width * scale;
  band_.resize(static_cast<std::size_t>(deviceWidth) * rows * scale);
  for (int row = 0; row < rows; ++row) {
    std::uint32_t* to = band_.data() + static_cast<std::size_t>(row) * scale * deviceWidth;
    const std::uint32_t* from = composed.Row(row) + first;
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
