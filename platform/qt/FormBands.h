#pragma once
// A form's composed pixels turned into the bands an X window is sent: the
// rectangle to show, a band of rows at a time in one small buffer, each form
// pixel a scale x scale square of 0x..RRGGBB device pixels.
//
// A rectangle repainted because its content may have changed is compared
// with what was last sent into it: one whose pixels are the same is not sent
// again, so a refresh that redraws read-outs with the figures they already
// show costs the X server, and this program's wake-ups, nothing. Of one that
// changed only the columns that changed are sent (in groups of
// kColumnGroup): a clock's tick changes a digit and its colons.
#include <QRect>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/raster/Image.h"

namespace platform {

class Form;

class FormBands {
 public:
  // Gets each band: `width` x `height` device pixels, rows one after another,
  // to go at (deviceX, deviceY) of the window.
  using Sink = std::function<void(const std::uint32_t* pixels, int width, int height, int deviceX, int deviceY)>;

  enum class Content { Exposed, MayHaveChanged };
  // `part` in form pixels, shown at part.topLeft() * scale. Exposed parts
  // are always sent.
  void Present(const Form& form, const QRect& part, int scale, Content content, const Sink& sink);
  // Forgets what was sent: the window was resized or scaled.
  void Forget() { sent_.clear(); }

  // Bytes of device pixels a band carries at most.
  static constexpr int kBandBytes = 64 * 1024;
  // Columns compared together with what was sent; changed groups closer
  // than one unchanged group are sent as one band.
  static constexpr int kColumnGroup = 8;
  // A digest of the pixels, every bit of every pixel reaching every bit of it
  // (that of what Present compares).
  static std::uint64_t Digest(const Image& image);

 private:
  void SendBand(const Image& composed, int scale, int deviceX, int deviceY, const Sink& sink);
  // Columns first .. first + count - 1 of the composed pixels, sent to (deviceX, deviceY).
  void SendColumns(const Image& composed, int first, int count, int scale, int deviceX, int deviceY, const Sink& sink);
  void LetGoOfLargeBuffers();
  // Notes the pixels now shown in `part`; false when they were shown already.
  bool Record(const QRect& part, std::uint64_t digest);

  struct Sent {
    QRect part;
    std::uint64_t digest;
    // A digest of each group of columns, for a part sent whole in one band.
    std::vector<std::uint64_t> columns;
  };

  Image composed_;
  std::vector<std::uint32_t> band_;
  // Separate rectangles, each with the digest of what it was last sent.
  std::vector<Sent> sent_;
};

}  // namespace platform
