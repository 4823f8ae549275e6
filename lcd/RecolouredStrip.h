#pragma once
// The glyph strip in one pair of colours, as read-outs draw their cells from
// it. Read-outs in the same colours share one (see StripCache), held as
// const: only a read-out that holds a strip alone recolours it again.
#include "platform/raster/Colour.h"
#include "platform/raster/DeviceContext.h"
#include "platform/raster/Image.h"

namespace lcd {

class RecolouredStrip {
 public:
  // The resolved colours the strip was recoloured in: the recolouring
  // depends on nothing else, so they name the strip.
  struct ColourPair {
    platform::Colour fore = 0;
    platform::Colour back = 0;
    bool operator==(const ColourPair&) const = default;
  };

  // A strip-sized image for the recolouring to write, in no colours yet.
  RecolouredStrip();
  RecolouredStrip(const RecolouredStrip&) = delete;
  RecolouredStrip& operator=(const RecolouredStrip&) = delete;

  ColourPair Colours() const { return colours_; }
  // Names the colours the recolouring has just written.
  void Colours(ColourPair colours) { colours_ = colours; }
  // The handle the block copies read the cells through; only the
  // recolouring writes through it, while one read-out holds the strip.
  platform::HDC hDC() const { return dc_.Handle(); }
  const platform::Image& Pixels() const { return image_; }

 private:
  ColourPair colours_;
  platform::Image image_;
  platform::ScopedDeviceContext dc_;
};

}  // namespace lcd
