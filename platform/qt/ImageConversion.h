#pragma once
// Between our images (0x00BBGGRR pixels) and Qt's RGB32 images (0xFFRRGGBB).
#include <QImage>
#include <cstdint>
#include <new>
#include <vector>

#include "platform/raster/Image.h"

namespace platform {

constexpr QRgb ToQRgb(Colour rgb) {
  return 0xFF000000u | (rgb & 0x0000FF00u) | ((rgb & 0xFFu) << 16) | ((rgb >> 16) & 0xFFu);
}
constexpr Colour FromQRgb(QRgb argb) {
  return (argb & 0x0000FF00u) | ((argb & 0xFFu) << 16) | ((argb >> 16) & 0xFFu);
}
static_assert(ToQRgb(0x00332211u) == 0xFF112233u);
static_assert(FromQRgb(0xFF112233u) == 0x00332211u);

// One row of `count` pixels; the rows must not overlap. Eight pixels a step
// where the processor has 32-byte vectors, four otherwise.
void ToQRgbRow(const std::uint32_t* from, QRgb* to, int count);

// `image` into `target` with its top-left corner at (x, y); the image must
// lie inside the target.
inline void ToQImageAt(const Image& image, QImage& target, int x, int y) {
  const int width = image.Width(), height = image.Height();
  if (image.Empty()) return;
  // A QImage that could not get its memory is null rather than raising.
  if (target.isNull()) throw std::bad_alloc();
  std::vector<std::uint32_t> scratch(image.Kind() == Image::Storage::Sparse ? static_cast<std::size_t>(width) : 0);
  for (int row = 0; row < height; ++row)
    ToQRgbRow(image.Read(row, 0, width, scratch.data()), reinterpret_cast<QRgb*>(target.scanLine(y + row)) + x, width);
}

inline QImage ToQImage(const Image& image) {
  QImage picture(image.Width(), image.Height(), QImage::Format_RGB32);
  ToQImageAt(image, picture, 0, 0);
  return picture;
}

inline Image FromQImage(const QImage& source) {
  const QImage picture = source.convertToFormat(QImage::Format_RGB32);
  Image image(picture.width(), picture.height());
  for (int y = 0; y < image.Height(); ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    std::uint32_t* to = image.WritableRow(y);
    for (int x = 0; x < image.Width(); ++x) to[x] = FromQRgb(from[x]);
  }
  return image;
}

}  // namespace platform
