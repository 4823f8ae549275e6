#pragma once
// Between our images (0x00BBGGRR pixels) and Qt's RGB32 images (0xFFRRGGBB).
#include <QImage>
#include <algorithm>
#include <cstdint>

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

inline QImage ToQImage(const Image& image) {
  QImage picture(image.Width(), image.Height(), QImage::Format_RGB32);
  for (int y = 0; y < image.Height(); ++y) {
    const std::uint32_t* from = image.Row(y);
    auto* to = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < image.Width(); ++x) to[x] = ToQRgb(from[x]);
  }
  return picture;
}

// One rectangle of an image (clipped to it).
inline QImage ToQImage(const Image& image, int x, int y, int width, int height) {
  QImage picture(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
  picture.fill(Qt::black);
  for (int row = 0; row < height; ++row) {
    if (y + row < 0 || y + row >= image.Height()) continue;
    const std::uint32_t* from = image.Row(y + row);
    auto* to = reinterpret_cast<QRgb*>(picture.scanLine(row));
    for (int column = std::max(0, -x); column < width && x + column < image.Width(); ++column) {
      to[column] = ToQRgb(from[x + column]);
    }
  }
  return picture;
}

inline Image FromQImage(const QImage& source) {
  const QImage picture = source.convertToFormat(QImage::Format_RGB32);
  Image image(picture.width(), picture.height());
  for (int y = 0; y < image.Height(); ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    std::uint32_t* to = image.Row(y);
    for (int x = 0; x < image.Width(); ++x) to[x] = FromQRgb(from[x]);
  }
  return image;
}

}  // namespace platform
